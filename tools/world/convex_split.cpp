/*
 * Turns a labelled triangulation into convex polygons in two passes. Merger starts with one piece
 * per triangle, joins pieces over shared edges and notes in pieceOf where each triangle went.
 * Refine then floods over the same triangles to rebuild each floor's outline, learns from pieceOf
 * which greedy pieces cover it, and swaps them for the optimal partition when that has fewer
 * parts. Both passes cross an edge only when it has no fence and the same sector on both sides, so
 * a greedy piece lies within one floor and can be replaced with it.
 */
#include "convex_split.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Partition_traits_2.h>
#include <CGAL/partition_2.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <list>
#include <map>
#include <numeric>

namespace vavodor::world {

namespace {

// A shared edge that a merge may remove. length2 is the squared length, which is enough for
// sorting and needs no root.
struct Candidate {
  int64_t length2 = 0;
  int32_t a = 0;  // the edge's ends, as triangle `from` runs it
  int32_t b = 0;
  int32_t from = 0;
  int32_t to = 0;
};

// A union-find over the triangles: the piece stored at a root is the polygon of its whole group,
// and the entries merged into it are empty. Run moves the pieces out, so a Merger is good for one
// run.
class Merger {
 public:
  explicit Merger(const Subdivision& s) : s(s) {
    const size_t n = s.triangles.size();
    parent.resize(n);
    std::iota(parent.begin(), parent.end(), 0);
    pieces.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const OutlineTriangle& t = s.triangles[i];
      // An outside triangle keeps its default piece, and the sector kOutside in it keeps it out of
      // the result.
      if (t.sector == kOutside)
        continue;
      pieces[i].sector = t.sector;
      pieces[i].corners.assign(t.corner.begin(), t.corner.end());
      pieces[i].line.assign(t.line.begin(), t.line.end());
    }
  }

  std::vector<ConvexPiece> Run() {
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < s.triangles.size(); ++i) {
      const OutlineTriangle& t = s.triangles[i];
      for (int k = 0; k < 3; ++k) {
        const int32_t n = t.neighbour[k];
        // Taking only n > i lists a shared edge once, from its lower triangle, and drops a
        // negative neighbour before it is used as an index.
        if (n <= static_cast<int32_t>(i) || t.fence[k] || t.sector == kOutside ||
            s.triangles[n].sector != t.sector) {
          continue;
        }
        const OutlinePoint& p = s.points[t.corner[k]];
        const OutlinePoint& q = s.points[t.corner[(k + 1) % 3]];
        candidates.push_back(Candidate{(q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z),
                                       t.corner[k], t.corner[(k + 1) % 3], static_cast<int32_t>(i),
                                       n});
      }
    }
    // Stable, so edges of equal length keep the order of their triangles and the same input gives
    // the same pieces.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.length2 > y.length2; });
    // One try per edge is enough: later merges only widen the angles at its ends, so an edge
    // refused for a bend would be refused again.
    for (const Candidate& c : candidates)
      TryMerge(c);
    std::vector<ConvexPiece> out;
    // Maps a root to its place in out. Triangles go through their root to get there, because
    // merged pieces leave gaps in the old numbering.
    std::vector<int32_t> outOf(pieces.size(), -1);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (Find(static_cast<int32_t>(i)) == static_cast<int32_t>(i) &&
          pieces[i].sector != kOutside) {
        outOf[i] = static_cast<int32_t>(out.size());
        out.push_back(std::move(pieces[i]));
      }
    }
    pieceOf.assign(s.triangles.size(), -1);
    for (size_t i = 0; i < s.triangles.size(); ++i) {
      if (s.triangles[i].sector != kOutside)
        pieceOf[i] = outOf[Find(static_cast<int32_t>(i))];
    }
    return out;
  }

  std::vector<int32_t> pieceOf;  // after Run: the piece each triangle went into, or -1

 private:
  // Walks up to the entry that is its own parent, pointing visited entries at their grandparents
  // on the way so that later walks are shorter.
  int32_t Find(int32_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }

  // Returns k when the edge leaves corner k, else -1. The direction matters: two anticlockwise
  // neighbours run the edge they share in opposite ways.
  static int32_t IndexOf(const ConvexPiece& p, int32_t from, int32_t to) {
    const size_t n = p.corners.size();
    for (size_t k = 0; k < n; ++k) {
      if (p.corners[k] == from && p.corners[(k + 1) % n] == to)
        return static_cast<int32_t>(k);
    }
    return -1;
  }

  // True when prev → at → next turns left or runs straight on.
  bool Convex(int32_t prev, int32_t at, int32_t next) const {
    const OutlinePoint& a = s.points[prev];
    const OutlinePoint& b = s.points[at];
    const OutlinePoint& c = s.points[next];
    const int64_t ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
    // Positive for a left turn. Zero means either straight on or doubling back, which the dot
    // product tells apart: (1, 0) then (2, 0) gives 2, but (1, 0) then (-1, 0) gives -1.
    const int64_t cross = ux * vz - uz * vx;
    return cross > 0 || (cross == 0 && ux * vx + uz * vz > 0);
  }

  // Joins the pieces on both sides of an edge if both its ends stay convex. With p = 0 1 2, q = 0
  // 2 3 and the edge from 2 to 0, kp is 2 and kq is 0; the turns tested are 1 2 3 and 3 0 1, and
  // the result is 0 1 2 3.
  void TryMerge(const Candidate& c) {
    const int32_t pi = Find(c.from), qi = Find(c.to);
    if (pi == qi)
      return;
    ConvexPiece& p = pieces[pi];
    ConvexPiece& q = pieces[qi];
    const int32_t kp = IndexOf(p, c.a, c.b);
    const int32_t kq = IndexOf(q, c.b, c.a);
    if (kp < 0 || kq < 0)
      return;
    const size_t np = p.corners.size(), nq = q.corners.size();
    // Merged, anticlockwise: p from b round to a, then q's corners strictly between a and b.
    const int32_t beforeA = p.corners[(kp + np - 1) % np];
    const int32_t afterB = p.corners[(kp + 2) % np];
    const int32_t afterAinQ = q.corners[(kq + 2) % nq];
    const int32_t beforeBinQ = q.corners[(kq + nq - 1) % nq];
    // Only the corners at a and b change their angle, so testing these two keeps the whole polygon
    // convex.
    if (!Convex(beforeA, c.a, afterAinQ) || !Convex(beforeBinQ, c.b, afterB))
      return;
    // Built apart, because p and q are still read while it fills. It gets np + nq - 2 corners, as
    // a and b belong to both.
    ConvexPiece merged;
    merged.sector = p.sector;
    for (size_t k = 0; k < np; ++k) {
      const size_t at = (kp + 1 + k) % np;  // from b round to a; a's edge now leads into q
      merged.corners.push_back(p.corners[at]);
      merged.line.push_back(k + 1 == np ? q.line[(kq + 1) % nq] : p.line[at]);
    }
    for (size_t k = 2; k < nq; ++k) {
      const size_t at = (kq + k) % nq;  // q's corners after a, up to the one before b
      merged.corners.push_back(q.corners[at]);
      merged.line.push_back(q.line[at]);
    }
    parent[qi] = pi;
    p = std::move(merged);
    q = ConvexPiece{};
  }

  const Subdivision& s;
  std::vector<int32_t> parent;
  std::vector<ConvexPiece> pieces;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Partition_traits_2<Kernel>;

// Floors without holes of at most this many corners are cut again by the optimal partition, whose
// time grows with the fourth power of the corners.
constexpr size_t kOptimalCorners = 80;

// True when the loop turns left or runs straight on at every corner.
bool IsConvex(const Subdivision& s, const std::vector<int32_t>& corners) {
  const size_t n = corners.size();
  if (n < 3)
    return false;
  for (size_t k = 0; k < n; ++k) {
    const OutlinePoint& a = s.points[corners[k]];
    const OutlinePoint& b = s.points[corners[(k + 1) % n]];
    const OutlinePoint& c = s.points[corners[(k + 2) % n]];
    const int64_t ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
    const int64_t cross = ux * vz - uz * vx;
    if (!(cross > 0 || (cross == 0 && ux * vx + uz * vz > 0)))
      return false;
  }
  return true;
}

// Where the greedy merge left a floor without holes in more pieces than it needs, the optimal
// partition of its outline (diagonals only, so no new corners) takes its place.
void Refine(const Subdivision& s, const std::vector<int32_t>& pieceOf,
            std::vector<ConvexPiece>& pieces) {
  const size_t n = s.triangles.size();
  std::vector<int32_t> component(n, -1);
  // Pieces are only marked in the loop: pieceOf holds indices into pieces as passed in, so nothing
  // may be removed until every floor is done.
  std::vector<bool> dropped(pieces.size(), false);
  std::vector<ConvexPiece> added;
  for (size_t seed = 0; seed < n; ++seed) {
    if (component[seed] >= 0 || s.triangles[seed].sector == kOutside)
      continue;
    const int32_t sector = s.triangles[seed].sector;
    // The list grows while it is walked, which makes it both the queue of the flood and the
    // floor's list of triangles.
    std::vector<int32_t> members = {static_cast<int32_t>(seed)};
    component[seed] = static_cast<int32_t>(seed);
    for (size_t i = 0; i < members.size(); ++i) {
      const OutlineTriangle& t = s.triangles[members[i]];
      for (int k = 0; k < 3; ++k) {
        const int32_t nb = t.neighbour[k];
        if (nb >= 0 && !t.fence[k] && component[nb] < 0 && s.triangles[nb].sector == sector) {
          component[nb] = static_cast<int32_t>(seed);
          members.push_back(nb);
        }
      }
    }
    std::vector<int32_t> old;
    for (int32_t m : members) {
      if (std::find(old.begin(), old.end(), pieceOf[m]) == old.end())
        old.push_back(pieceOf[m]);
    }
    // A floor that is already one piece cannot be improved.
    if (old.size() < 2)
      continue;
    // The outline: edges with no triangle of the floor beyond, each corner left once.
    std::map<std::pair<int32_t, int32_t>, int32_t> edgeLine;
    std::map<int32_t, int32_t> next;
    bool simple = true;
    size_t boundary = 0;
    for (int32_t m : members) {
      const OutlineTriangle& t = s.triangles[m];
      for (int k = 0; k < 3; ++k) {
        const int32_t a = t.corner[k], b = t.corner[(k + 1) % 3];
        // Inner edges are stored too, since a diagonal of the new partition may run along one and
        // then needs its line.
        edgeLine[{a, b}] = t.line[k];
        const int32_t nb = t.neighbour[k];
        if (nb >= 0 && !t.fence[k] && component[nb] == static_cast<int32_t>(seed))
          continue;
        // A fence on an edge, inside the floor or on its rim, or a corner left twice rules the
        // floor out, and its greedy pieces stay.
        simple = simple && t.fence[k] == false && next.emplace(a, b).second;
        ++boundary;
      }
    }
    if (!simple || boundary > kOptimalCorners)
      continue;
    std::vector<int32_t> loop = {next.begin()->first};
    // Follows the rim until it closes. With 8 outer edges and a hole of 4, boundary is 12 but the
    // walk closes after 8 or 4 corners, so the sizes differ and the floor is skipped.
    while (loop.size() <= boundary) {
      const auto it = next.find(loop.back());
      if (it == next.end() || it->second == loop.front())
        break;
      loop.push_back(it->second);
    }
    if (loop.size() != boundary)
      continue;  // holes, or an outline that touches itself
    std::list<Traits::Point_2> outline;
    std::map<std::pair<int64_t, int64_t>, int32_t> index;
    for (int32_t v : loop) {
      outline.emplace_back(double(s.points[v].x), double(s.points[v].z));
      // The partition hands back bare coordinates; this leads them back to corner numbers.
      index[{s.points[v].x, s.points[v].z}] = v;
    }
    std::list<Traits::Polygon_2> parts;
    try {
      CGAL::optimal_convex_partition_2(outline.begin(), outline.end(), std::back_inserter(parts),
                                       Traits());
    } catch (const std::exception&) {
      // CGAL throws when one of its checks fails, and the floor then keeps its greedy pieces.
      continue;
    }
    if (parts.size() >= old.size())
      continue;
    // Collected apart from added, so that one unknown vertex or one part that is not convex
    // discards the whole partition and no floor is left half replaced.
    std::vector<ConvexPiece> better;
    bool good = true;
    for (const Traits::Polygon_2& part : parts) {
      ConvexPiece piece;
      piece.sector = sector;
      for (auto v = part.vertices_begin(); v != part.vertices_end() && good; ++v) {
        const auto it = index.find({std::llround(v->x()), std::llround(v->y())});
        good = it != index.end();
        if (good)
          piece.corners.push_back(it->second);
      }
      good = good && IsConvex(s, piece.corners);
      if (!good)
        break;
      for (size_t k = 0; k < piece.corners.size(); ++k) {
        // A diagonal that was no edge of the triangulation has no entry, and so no map line.
        const auto it =
            edgeLine.find({piece.corners[k], piece.corners[(k + 1) % piece.corners.size()]});
        piece.line.push_back(it == edgeLine.end() ? -1 : it->second);
      }
      better.push_back(std::move(piece));
    }
    if (!good)
      continue;
    for (int32_t p : old)
      dropped[p] = true;
    for (ConvexPiece& piece : better)
      added.push_back(std::move(piece));
  }
  std::vector<ConvexPiece> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!dropped[i])
      kept.push_back(std::move(pieces[i]));
  }
  for (ConvexPiece& piece : added)
    kept.push_back(std::move(piece));
  pieces = std::move(kept);
}

}  // namespace

std::vector<ConvexPiece> SplitConvex(const Subdivision& subdivision) {
  Merger merger(subdivision);
  std::vector<ConvexPiece> pieces = merger.Run();
  Refine(subdivision, merger.pieceOf, pieces);
  return pieces;
}

}  // namespace vavodor::world
