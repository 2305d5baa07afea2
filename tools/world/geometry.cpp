/*
 * Compiles a world source into the vertices, walls, regions and sectors of a CompiledMap by one of
 * two routes. Regions drawn as loops of corners are brought to one winding, checked alone and in
 * pairs, and only if that adds no error turned into walls, whose partners are found by looking up
 * their ends in reverse. A source with map records is instead carried over entry by entry, keeping
 * its numbering, and checked only for indices and wall lengths. On both routes problems go to the
 * shared Diagnostics, and success means that the error count did not rise.
 */
#include "geometry.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace vavodor::world {

namespace {

// Coordinates are held in 64 bits to give the products in Cross and Dot room that 32 bits would
// not.
struct Point {
  int64_t x = 0;
  int64_t z = 0;
  bool operator==(const Point& o) const { return x == o.x && z == o.z; }
};

Point operator-(const Point& a, const Point& b) {
  return Point{a.x - b.x, a.z - b.z};
}
// Positive when b points to the left of a, with x to the right and z up: (1, 0) and (0, 1) give 1.
// Zero when they are parallel or one of them has no length.
int64_t Cross(const Point& a, const Point& b) {
  return a.x * b.z - a.z * b.x;
}
int64_t Dot(const Point& a, const Point& b) {
  return a.x * b.x + a.z * b.z;
}

std::string Show(const Point& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

// A sector's record as the source gives it, without its regions.
MapSector SectorRecord(const SectorSource& s) {
  MapSector sector;
  sector.floor = s.floor;
  sector.ceiling = s.ceiling;
  sector.floorTexture = static_cast<uint32_t>(s.floorTexture);
  sector.ceilingTexture = static_cast<uint32_t>(s.ceilingTexture);
  sector.floorFlags = s.floorFlags;
  sector.ceilingFlags = s.ceilingFlags;
  sector.intensity = s.intensity;
  return sector;
}

// A region loop in its final winding, with the source corner whose edge settings apply to each
// edge (edge k runs from corner k to corner k + 1).
struct Loop {
  int32_t sector = 0;  // source indices
  int32_t region = 0;
  // Clockwise with x to the right and z up, which makes the doubled area from Cross negative: (0,
  // 0), (0, 10), (10, 10), (10, 0) gives -200. Normal and Inside depend on this winding.
  std::vector<Point> corners;
  // These point into the source's regions, so the source must stay unchanged while loops are in
  // use.
  std::vector<const PointSource*> edgeSource;
  Point min;
  Point max;

  size_t Size() const { return corners.size(); }
  // Wraps round, so callers can ask for k + 1 or k + 2 at the end of the loop.
  const Point& Corner(size_t k) const { return corners[k % corners.size()]; }
  // Outward normal of edge k, (z1 − z2, x2 − x1).
  Point Normal(size_t k) const {
    // For the edge from (0, 0) to (0, 10) of the square above this gives (-10, 0), away from the
    // square. Inside is then 50 for the point (5, 5) and -10 for (-1, 5).
    const Point& a = Corner(k);
    const Point& b = Corner(k + 1);
    return Point{a.z - b.z, b.x - a.x};
  }
  // ≥ 0 when p is on the inner side of edge k (the engine's inside test, in 64 bits).
  int64_t Inside(size_t k, const Point& p) const { return Dot(Corner(k) - p, Normal(k)); }
};

// Works in two stages that share loops: PrepareLoops fills it with the regions that pass on their
// own, and Build turns it into the map. An object is meant for one Compile, since loops and
// vertexIndex are never cleared.
class GeometryCompiler {
 public:
  GeometryCompiler(const WorldSource& source, CompiledMap& map, Diagnostics& diagnostics)
      : source(source), map(map), diagnostics(diagnostics) {}

  bool Compile() {
    // Only errors added from here on count, so problems from an earlier stage do not stop this
    // one.
    const int32_t errorsBefore = diagnostics.ErrorCount();
    PrepareLoops();
    // Every pair is compared once. Regions already refused are not in loops, so the others are
    // still checked and one run can report more problems.
    for (size_t i = 0; i < loops.size(); ++i) {
      for (size_t j = i + 1; j < loops.size(); ++j) {
        CheckOverlap(loops[i], loops[j]);
        CheckEdges(loops[i], loops[j]);
      }
    }
    if (diagnostics.ErrorCount() != errorsBefore)
      return false;
    // Until here map is untouched, so a failed check leaves its geometry as it was.
    Build();
    return true;
  }

 private:
  const RegionSource& SourceOf(const Loop& loop) const {
    return source.sectors[loop.sector].regions[loop.region];
  }
  std::string Describe(const Loop& loop) const {
    return DescribeRegion(source, loop.sector, loop.region);
  }

  // The start region first, then every other in the author's order.
  void PrepareLoops() {
    // Build keeps the order of loops, so the start region becomes region 0 of the map. Start
    // indices past the end move nothing ahead, and the author's order stands. The order also
    // decides which of two overlapping regions the message is attached to, namely the later one.
    const auto& sectors = source.sectors;
    if (source.startSector < static_cast<int32_t>(sectors.size()) &&
        source.startRegion < static_cast<int32_t>(sectors[source.startSector].regions.size())) {
      PrepareLoop(source.startSector, source.startRegion);
    }
    for (size_t s = 0; s < sectors.size(); ++s) {
      for (size_t r = 0; r < sectors[s].regions.size(); ++r) {
        if (static_cast<int32_t>(s) == source.startSector &&
            static_cast<int32_t>(r) == source.startRegion) {
          continue;
        }
        PrepareLoop(static_cast<int32_t>(s), static_cast<int32_t>(r));
      }
    }
  }

  // Adds the region to loops only when it passes all tests on its own; otherwise it reports one
  // error and leaves the region out.
  void PrepareLoop(int32_t s, int32_t r) {
    const RegionSource& region = source.sectors[s].regions[r];
    const std::string what = DescribeRegion(source, s, r);
    const size_t n = region.points.size();
    if (n < 3) {
      diagnostics.Error(region.where,
                        what + " has fewer than three corners (" + std::to_string(n) + " given)");
      return;
    }
    Loop loop;
    loop.sector = s;
    loop.region = r;
    for (const PointSource& p : region.points)
      loop.corners.push_back(Point{p.x, p.z});
    // Done first, because FindCorner later looks up corners by position and needs them to be
    // distinct. The error is tied to the later of the two points.
    for (size_t j = 1; j < n; ++j) {
      for (size_t i = 0; i < j; ++i) {
        if (loop.corners[i] == loop.corners[j]) {
          diagnostics.Error(region.points[j].where, what + ": corner " + std::to_string(j) +
                                                        " repeats corner " + std::to_string(i) +
                                                        " at " + Show(loop.corners[j]));
          return;
        }
      }
    }
    int64_t area2 = 0;
    // Counts corners where the direction changes. Points along a straight side do not count: a
    // square with one extra point on a side has five points and four turns, while points on one
    // line have none.
    int32_t turns = 0;
    for (size_t k = 0; k < n; ++k) {
      area2 += Cross(loop.Corner(k), loop.Corner(k + 1));
      if (Cross(loop.Corner(k + 1) - loop.Corner(k), loop.Corner(k + 2) - loop.Corner(k + 1)) !=
          0) {
        ++turns;
      }
    }
    if (turns < 3 || area2 == 0) {
      diagnostics.Error(region.where, what + " has fewer than three corners: its " +
                                          std::to_string(n) + " points lie on one line");
      return;
    }
    loop.edgeSource.resize(n);
    if (area2 > 0) {
      // Wound the other way round: reverse, keeping corner 0 first. Edge k now runs backwards
      // along the source edge that starts at corner n − k − 1.
      std::vector<Point> reversed(n);
      // With four corners the order 0 1 2 3 becomes 0 3 2 1. Edge 0 now runs from corner 0 to
      // corner 3, so it takes its settings from source point 3, where the edge from 3 to 0 starts;
      // edge 3, from 1 to 0, takes them from point 0.
      for (size_t k = 0; k < n; ++k) {
        reversed[k] = loop.corners[(n - k) % n];
        loop.edgeSource[k] = &region.points[(2 * n - k - 1) % n];
      }
      loop.corners = std::move(reversed);
    } else {
      for (size_t k = 0; k < n; ++k)
        loop.edgeSource[k] = &region.points[k];
    }
    if (!CheckConvex(loop, region, what))
      return;
    // The bounding box lets the pair checks skip regions that lie far apart.
    loop.min = loop.max = loop.corners[0];
    for (const Point& p : loop.corners) {
      loop.min = Point{std::min(loop.min.x, p.x), std::min(loop.min.z, p.z)};
      loop.max = Point{std::max(loop.max.x, p.x), std::max(loop.max.z, p.z)};
    }
    loops.push_back(std::move(loop));
  }

  // Seen with the final winding every corner turns the same way (or runs straight on); and
  // since a loop can still wind round twice that way, every corner must also pass the inside
  // test of every edge.
  bool CheckConvex(const Loop& loop, const RegionSource& region, const std::string& what) {
    const size_t n = loop.Size();
    for (size_t j = 0; j < n; ++j) {
      // Adding n - 1 instead of subtracting 1 keeps the unsigned index from wrapping at corner 0.
      const Point in = loop.Corner(j) - loop.Corner(j + n - 1);
      const Point out = loop.Corner(j + 1) - loop.Corner(j);
      const int64_t turn = Cross(in, out);
      // In this winding a proper corner turns right, which is negative. A zero turn is fine when
      // the loop runs straight on, but not when it doubles back, where the dot product is
      // negative.
      if (turn > 0 || (turn == 0 && Dot(in, out) < 0)) {
        // Reversing the loop may have moved the corners, so j is not an index into region.points
        // and the source corner is found by its position.
        const PointSource& corner = *FindCorner(region, loop.corners[j]);
        diagnostics.Error(corner.where, what + " is not convex: it bends inwards at its corner " +
                                            Show(loop.corners[j]));
        return false;
      }
    }
    // A five-pointed star drawn in one stroke turns the same way at every corner and passes the
    // loop above; here some of its corners fall outside an edge.
    for (size_t k = 0; k < n; ++k) {
      for (size_t j = 0; j < n; ++j) {
        if (loop.Inside(k, loop.corners[j]) >= 0)
          continue;
        diagnostics.Error(region.where, what +
                                            " is not convex: its edges wind round more than "
                                            "once (corner " +
                                            Show(loop.corners[j]) + " lies outside the edge from " +
                                            Show(loop.Corner(k)) + " to " +
                                            Show(loop.Corner(k + 1)) + ")");
        return false;
      }
    }
    return true;
  }

  static const PointSource* FindCorner(const RegionSource& region, const Point& p) {
    for (const PointSource& s : region.points) {
      if (s.x == p.x && s.z == p.z)
        return &s;
    }
    return &region.points.front();
  }

  // Two convex regions share inner points unless an edge of one has the other wholly on its
  // outer side (touching allowed).
  void CheckOverlap(const Loop& a, const Loop& b) {
    // Boxes that only touch are skipped as well, since they have no inner points in common. Boxes
    // from 0 to 10 and from 10 to 20 stop here.
    if (a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.z <= b.min.z || b.max.z <= a.min.z) {
      return;
    }
    // Both ways are needed, because the separating edge may belong to either region. This is
    // enough only for convex loops, which PrepareLoop has made sure of.
    if (Separates(a, b) || Separates(b, a))
      return;
    const RegionSource& later = SourceOf(b);
    diagnostics.Error(later.where, Describe(b) + " overlaps " + Describe(a) + " (line " +
                                       std::to_string(SourceOf(a).where.line) + ")");
  }

  static bool Separates(const Loop& edges, const Loop& other) {
    for (size_t k = 0; k < edges.Size(); ++k) {
      bool allOutside = true;
      for (const Point& p : other.corners)
        allOutside = allOutside && edges.Inside(k, p) <= 0;
      if (allOutside)
        return true;
    }
    return false;
  }

  // Edges of two regions that run along each other over some length must be one edge, walked
  // in opposite directions; anything else leaves part of an edge without its other side.
  void CheckEdges(const Loop& a, const Loop& b) {
    // Strict here, unlike in CheckOverlap: regions whose boxes just touch are the very ones that
    // can share an edge.
    if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.z < b.min.z || b.max.z < a.min.z) {
      return;
    }
    for (size_t i = 0; i < a.Size(); ++i) {
      for (size_t j = 0; j < b.Size(); ++j) {
        const Point& p = a.Corner(i);
        const Point& q = a.Corner(i + 1);
        const Point& r = b.Corner(j);
        const Point& s = b.Corner(j + 1);
        if (!OverlapAlong(p, q, r, s))
          continue;
        if (r == q && s == p)
          continue;  // a shared edge: an opening
        if (r == p && s == q)
          continue;  // same direction: the regions overlap, reported there
        diagnostics.Error(b.edgeSource[j]->where,
                          Describe(b) + ": the edge from " + Show(r) + " to " + Show(s) +
                              " meets the edge from " + Show(p) + " to " + Show(q) + " of " +
                              Describe(a) + " (line " +
                              std::to_string(a.edgeSource[i]->where.line) +
                              ") only in part (a T-junction); give both the same corners there");
      }
    }
  }

  // True when the segments pq and rs lie on one line and share more than a point.
  static bool OverlapAlong(const Point& p, const Point& q, const Point& r, const Point& s) {
    // Places r and s along pq by dot products, scaled by the length of pq so that no division is
    // needed. With p = (0, 0) and q = (0, 10), length2 is 100. For r = (0, 10) and s = (0, 5), tr
    // is 100 and ts is 50, so 50 < 100 reports an overlap; for r = (0, 15) and s = (0, 10), lo and
    // hi are both 100, and the segments merely touch.
    const Point u = q - p;
    if (Cross(u, r - p) != 0 || Cross(u, s - p) != 0)
      return false;
    const int64_t length2 = Dot(u, u);
    const int64_t tr = Dot(r - p, u);
    const int64_t ts = Dot(s - p, u);
    const int64_t lo = std::max<int64_t>(0, std::min(tr, ts));
    const int64_t hi = std::min(length2, std::max(tr, ts));
    return lo < hi;
  }

  // Gives equal positions the same index, adding a vertex the first time a position comes up.
  // Build relies on this when it matches walls by their vertex indices.
  uint32_t VertexIndex(const Point& p) {
    const auto key = std::make_pair(p.x, p.z);
    auto [it, added] = vertexIndex.try_emplace(key, static_cast<uint32_t>(map.vertices.size()));
    if (added) {
      map.vertices.push_back(MapVertex{static_cast<int32_t>(p.x), static_cast<int32_t>(p.z)});
    }
    return it->second;
  }

  void Build() {
    // The source's own vertices are entered first, so they come before those that only the loops
    // use, in their given order with repeats left out.
    map = CompiledMap{};
    for (const VertexSource& v : source.vertices)
      VertexIndex(Point{v.x, v.z});
    std::vector<uint32_t> sectorOfRegion;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> wallByEnds;
    for (size_t i = 0; i < loops.size(); ++i) {
      const Loop& loop = loops[i];
      const SectorSource& sector = source.sectors[loop.sector];
      MapRegion region;
      region.sector = static_cast<uint32_t>(loop.sector);
      region.sourceSector = loop.sector;
      region.sourceRegion = loop.region;
      int32_t sumX = 0;
      int32_t sumZ = 0;
      for (size_t k = 0; k < loop.Size(); ++k) {
        MapWall wall;
        wall.first = VertexIndex(loop.Corner(k));
        wall.second = VertexIndex(loop.Corner(k + 1));
        const PointSource& edge = *loop.edgeSource[k];
        // An edge's own texture and flags win; where it gives none, the sector's wall settings
        // apply.
        wall.texture = static_cast<uint32_t>(edge.texture.value_or(sector.wallTexture));
        wall.flags = edge.flags.value_or(sector.wallFlags);
        wall.region = static_cast<uint32_t>(i);
        region.walls.push_back(static_cast<uint32_t>(map.walls.size()));
        // The key includes the direction. Two regions running the same edge the same way would
        // overlap, and that has been refused by now, so an entry is not overwritten.
        wallByEnds[{wall.first, wall.second}] = static_cast<uint32_t>(map.walls.size());
        map.walls.push_back(wall);
        sumX += static_cast<int32_t>(loop.Corner(k).x);
        sumZ += static_cast<int32_t>(loop.Corner(k).z);
      }
      const auto n = static_cast<int32_t>(loop.Size());
      // The reference point is the mean of the corners, rounded toward zero: x values 0, 0, 10 and
      // 11 give 21 / 4 = 5.
      region.refX = sumX / n;
      region.refZ = sumZ / n;
      map.regions.push_back(std::move(region));
    }
    // A second pass, because a wall's partner may belong to a region that comes later and must
    // already be in wallByEnds.
    for (size_t w = 0; w < map.walls.size(); ++w) {
      MapWall& wall = map.walls[w];
      const uint32_t own = wall.region;
      const auto it = wallByEnds.find({wall.second, wall.first});
      // Nobody walks this edge the other way, so the wall is closed (type 1) and names its own
      // region and sector as those beyond.
      if (it == wallByEnds.end()) {
        wall.type = 1;
        wall.regionBeyond = own;
        wall.sectorBeyond = map.regions[own].sector;
        continue;
      }
      const uint32_t beyond = map.walls[it->second].region;
      wall.partner = static_cast<int32_t>(it->second);
      wall.regionBeyond = beyond;
      wall.sectorBeyond = map.regions[beyond].sector;
      // An opening is type 2 within one sector and type 4 into another.
      wall.type = map.regions[beyond].sector == map.regions[own].sector ? 2 : 4;
    }
    // Sectors are added in source order, empty ones included, because region.sector is an index
    // into the source's list.
    for (const SectorSource& s : source.sectors)
      map.sectors.push_back(SectorRecord(s));
    // Each sector lists its regions in the author's order.
    std::vector<std::vector<std::pair<int32_t, uint32_t>>> bySector(map.sectors.size());
    for (size_t i = 0; i < map.regions.size(); ++i) {
      const MapRegion& region = map.regions[i];
      bySector[region.sector].emplace_back(region.sourceRegion, static_cast<uint32_t>(i));
    }
    for (size_t s = 0; s < bySector.size(); ++s) {
      // Sorting by source index undoes the move of the start region. If region 2 of a sector is
      // the start, its source regions 0, 1, 2 are map regions 1, 2, 0, and they are listed in that
      // order.
      std::sort(bySector[s].begin(), bySector[s].end());
      for (const auto& [sourceIndex, index] : bySector[s])
        map.sectors[s].regions.push_back(index);
    }
  }

  const WorldSource& source;
  CompiledMap& map;
  Diagnostics& diagnostics;
  std::vector<Loop> loops;
  std::map<std::pair<int64_t, int64_t>, uint32_t> vertexIndex;
};

// The longest wall whose squared length still fits the loader's 32-bit sum.
constexpr int64_t kMaxWallLength = 46340;

// A map given record by record is taken as it is. Only what the engine's loader refuses is an
// error: an index past its array where it is used, a wall of no length or too long, a region
// without walls.
class RecordCompiler {
 public:
  // Dereferences mapRecords, so it may be built only when the source has them.
  RecordCompiler(const WorldSource& source, CompiledMap& map, Diagnostics& diagnostics)
      : source(source), records(*source.mapRecords), map(map), diagnostics(diagnostics) {}

  bool Compile() {
    // The steps below run in a fixed order because each checks indices against what the one before
    // has added: walls need vertices, regions need walls, and sectors need regions.
    const int32_t errorsBefore = diagnostics.ErrorCount();
    map = CompiledMap{};
    for (const VertexSource& v : records.vertices)
      map.vertices.push_back(MapVertex{v.x, v.z});
    for (size_t i = 0; i < records.walls.size(); ++i)
      AddWall(i, records.walls[i]);
    for (size_t i = 0; i < records.regions.size(); ++i)
      AddRegion(i, records.regions[i]);
    for (size_t s = 0; s < source.sectors.size(); ++s)
      AddSector(s);
    return diagnostics.ErrorCount() == errorsBefore;
  }

 private:
  static std::string Of(uint64_t index, size_t count) {
    return std::to_string(index) + " of " + std::to_string(count);
  }

  // The wall is stored before it is checked, so that wall i keeps index i even when it is refused
  // and later messages name the right one.
  void AddWall(size_t i, const WallRecordSource& w) {
    const std::string what = "map wall " + std::to_string(i);
    MapWall wall;
    wall.texture = static_cast<uint32_t>(w.texture);
    wall.flags = w.flags;
    wall.type = w.type;
    wall.regionBeyond = w.regionBeyond;
    wall.sectorBeyond = w.sectorBeyond;
    wall.first = w.first;
    wall.second = w.second;
    map.walls.push_back(wall);
    const size_t vertices = map.vertices.size();
    // With a bad vertex the length cannot be measured, so the check ends here.
    for (uint32_t v : {w.first, w.second}) {
      if (v >= vertices) {
        diagnostics.Error(w.where, what + " refers to vertex " + Of(v, vertices));
        return;
      }
    }
    const MapVertex& a = map.vertices[w.first];
    const MapVertex& b = map.vertices[w.second];
    // Widened before subtracting, as two 32-bit coordinates can lie further apart than 32 bits
    // hold. The test on each axis must come before the squares, which could overflow even 64 bits.
    // It does not replace them: 40000 by 40000 passes on each axis, but its sum, 3200000000, is
    // above INT32_MAX.
    const int64_t dx = int64_t{a.x} - b.x;
    const int64_t dz = int64_t{a.z} - b.z;
    if (dx == 0 && dz == 0) {
      diagnostics.Error(w.where, what + " has zero length: both ends lie at (" +
                                     std::to_string(a.x) + ", " + std::to_string(a.z) + ")");
    } else if (std::max(std::abs(dx), std::abs(dz)) > kMaxWallLength ||
               dx * dx + dz * dz > INT32_MAX) {
      diagnostics.Error(w.where, what + " is longer than " + std::to_string(kMaxWallLength) +
                                     " units, which the engine cannot measure");
    }
    // The renderer looks through every wall that is not closed, and walks into the sector beyond
    // every one that is not a same-sector opening.
    if (w.type != 1 && w.regionBeyond >= records.regions.size()) {
      diagnostics.Error(w.where, what + " (type " + std::to_string(w.type) +
                                     ") opens into region " +
                                     Of(w.regionBeyond, records.regions.size()));
    }
    // The limits come from the source, because map.regions and map.sectors are still empty while
    // walls are added.
    if (w.type != 1 && w.type != 2 && w.sectorBeyond >= source.sectors.size()) {
      diagnostics.Error(w.where, what + " (type " + std::to_string(w.type) +
                                     ") opens into sector " +
                                     Of(w.sectorBeyond, source.sectors.size()));
    }
  }

  void AddRegion(size_t i, const RegionRecordSource& r) {
    const std::string what = "map region " + std::to_string(i);
    MapRegion region;
    region.walls = r.walls;
    // Stays so unless a sector claims the region in AddSector.
    region.sector = kNoSector;
    region.sourceRegion = static_cast<int32_t>(i);
    // Stored before the checks, like the walls, to keep record numbers and map indices equal.
    map.regions.push_back(region);
    if (r.walls.empty()) {
      diagnostics.Error(r.where, what + " has no walls");
      return;
    }
    // The engine's 32-bit sums, wrapping.
    uint32_t sumX = 0;
    uint32_t sumZ = 0;
    for (uint32_t w : r.walls) {
      // A wall whose first vertex is out of range has already been reported by AddWall, so only a
      // bad wall index gets a message here. Either way the reference point is not computed.
      if (w >= map.walls.size() || map.walls[w].first >= map.vertices.size()) {
        if (w >= map.walls.size())
          diagnostics.Error(r.where, what + " refers to wall " + Of(w, map.walls.size()));
        return;
      }
      sumX += static_cast<uint32_t>(map.vertices[map.walls[w].first].x);
      sumZ += static_cast<uint32_t>(map.vertices[map.walls[w].first].z);
    }
    const auto n = static_cast<int32_t>(r.walls.size());
    // The sums are unsigned because signed overflow is undefined, and they become signed again
    // before the division: two corners at x = 2000000000 add up to 4000000000, which reads as
    // -294967296.
    map.regions.back().refX = static_cast<int32_t>(sumX) / n;
    map.regions.back().refZ = static_cast<int32_t>(sumZ) / n;
  }

  void AddSector(size_t s) {
    const SectorSource& from = source.sectors[s];
    MapSector sector = SectorRecord(from);
    // The list may be shorter than the sectors; those past its end get no regions.
    if (s < records.sectorRegions.size())
      sector.regions = records.sectorRegions[s];
    for (uint32_t r : sector.regions) {
      if (r >= map.regions.size()) {
        diagnostics.Error(from.where, "sector \"" + from.name + "\" refers to region " +
                                          Of(r, map.regions.size()));
        // Goes on with the next index, so every bad one in the list is reported.
        continue;
      }
      map.regions[r].sector = static_cast<uint32_t>(s);  // the later of two sectors, as loaded
    }
    map.sectors.push_back(std::move(sector));
  }

  const WorldSource& source;
  const MapRecordsSource& records;
  CompiledMap& map;
  Diagnostics& diagnostics;
};

}  // namespace

// Returns the first region in map order that contains the point, or -1. Points on an edge count as
// inside, so a point on a shared edge belongs to the region with the lower index.
int32_t CompiledMap::FindRegion(int32_t x, int32_t z) const {
  for (size_t r = 0; r < regions.size(); ++r) {
    bool inside = true;
    for (uint32_t w : regions[r].walls) {
      const MapVertex& a = vertices[walls[w].first];
      const MapVertex& b = vertices[walls[w].second];
      // The outward normal of the wall, as in Loop::Normal, so a result of zero or more means the
      // inner side. It relies on walls being wound that way.
      const int64_t nx = int64_t{a.z} - b.z;
      const int64_t nz = int64_t{b.x} - a.x;
      inside = inside && (int64_t{a.x} - x) * nx + (int64_t{a.z} - z) * nz >= 0;
    }
    if (inside)
      return static_cast<int32_t>(r);
  }
  return -1;
}

// Names a region for messages, by its own name or else its index, as in region 2 of sector "hall".
// Both indices must be in range.
std::string DescribeRegion(const WorldSource& source, int32_t sector, int32_t region) {
  const SectorSource& s = source.sectors[sector];
  const RegionSource& r = s.regions[region];
  std::string text =
      r.name.empty() ? "region " + std::to_string(region) : "region \"" + r.name + "\"";
  return text + " of sector \"" + s.name + "\"";
}

bool CompileGeometry(const WorldSource& source, CompiledMap& map, Diagnostics& diagnostics) {
  // Map records take precedence: when they are present, regions drawn in the sectors are not
  // compiled.
  const bool ok = source.mapRecords ? RecordCompiler(source, map, diagnostics).Compile()
                                    : GeometryCompiler(source, map, diagnostics).Compile();
  // Set after compiling, because both routes replace the whole map with an empty one on their way
  // and would wipe these out. They are copied even when compiling fails.
  map.header = source.mapHeader;
  map.trailer = source.mapTrailer;
  return ok;
}

}  // namespace vavodor::world
