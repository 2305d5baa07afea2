#include "convex_split.h"

#include <algorithm>
#include <numeric>

namespace vavodor::world {

namespace {

struct Candidate {
  int64_t length2 = 0;
  int32_t a = 0;  // the edge's ends, as triangle `from` runs it
  int32_t b = 0;
  int32_t from = 0;
  int32_t to = 0;
};

class Merger {
 public:
  explicit Merger(const Subdivision& s) : s(s) {
    const size_t n = s.triangles.size();
    parent.resize(n);
    std::iota(parent.begin(), parent.end(), 0);
    pieces.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const OutlineTriangle& t = s.triangles[i];
      if (t.sector == kNoSector)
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
        if (n <= static_cast<int32_t>(i) || t.fence[k] || t.sector == kNoSector ||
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
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.length2 > y.length2; });
    for (const Candidate& c : candidates)
      TryMerge(c);
    std::vector<ConvexPiece> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (Find(static_cast<int32_t>(i)) == static_cast<int32_t>(i) &&
          pieces[i].sector != kNoSector) {
        out.push_back(std::move(pieces[i]));
      }
    }
    return out;
  }

 private:
  int32_t Find(int32_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }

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
    const int64_t cross = ux * vz - uz * vx;
    return cross > 0 || (cross == 0 && ux * vx + uz * vz > 0);
  }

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
    if (!Convex(beforeA, c.a, afterAinQ) || !Convex(beforeBinQ, c.b, afterB))
      return;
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

}  // namespace

std::vector<ConvexPiece> SplitConvex(const Subdivision& subdivision) {
  return Merger(subdivision).Run();
}

}  // namespace vavodor::world
