// Writes "MAP.RAM" images for tests and benchmarks: points, walls, regions and sectors given in
// map coordinates, encoded in the file's layout (little-endian 32-bit fields, second coordinate
// negated). Free of any test framework so benchmarks can use it too.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace vavodor::test {

class MapBuilder {
 public:
  struct WallRecord {
    uint32_t texture = 0;
    uint32_t flags = 8;
    int32_t type = 1;
    uint32_t region = 0;
    uint32_t sector = 0;
    uint32_t a = 0;
    uint32_t b = 0;
  };
  struct SectorRecord {
    int32_t floor = 0;
    int32_t ceiling = 128;
    uint32_t floorTexture = 0;
    uint32_t ceilingTexture = 0;
    uint32_t floorFlags = 8;
    uint32_t ceilingFlags = 8;
    int32_t light = 128;  // as stored: intensity + 128
    std::vector<uint32_t> regions;
  };

  // A map point (x, z); stored as (x, −z).
  uint32_t AddVertex(int32_t x, int32_t z) {
    vertices.push_back({x, -z});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  uint32_t AddWall(const WallRecord& wall) {
    walls.push_back(wall);
    return static_cast<uint32_t>(walls.size() - 1);
  }
  uint32_t AddWall(uint32_t a, uint32_t b) {
    WallRecord wall;
    wall.a = a;
    wall.b = b;
    return AddWall(wall);
  }
  uint32_t AddRegion(const std::vector<uint32_t>& wallIndices) {
    regions.push_back(wallIndices);
    return static_cast<uint32_t>(regions.size() - 1);
  }
  uint32_t AddSector(const SectorRecord& sector) {
    sectors.push_back(sector);
    return static_cast<uint32_t>(sectors.size() - 1);
  }
  // A closed convex region through the points, given so that walking from each point to the
  // next keeps the inside on the right (x to the right, z forward): clockwise seen from above
  // with z pointing up. Returns the region index.
  uint32_t AddPolygon(const std::vector<std::pair<int32_t, int32_t>>& points) {
    std::vector<uint32_t> ends;
    for (const auto& [x, z] : points)
      ends.push_back(AddVertex(x, z));
    std::vector<uint32_t> sides;
    for (size_t i = 0; i < ends.size(); ++i) {
      sides.push_back(AddWall(ends[i], ends[(i + 1) % ends.size()]));
    }
    return AddRegion(sides);
  }

  // A grid of columns × rows squares of side size from (x0, z0), all in one new sector. Walls
  // between two squares are same-sector openings into the neighbour, each the partner of the
  // neighbour's wall; the outer walls are closed. Returns the first region's index; square
  // (c, r) is that + r × columns + c.
  uint32_t AddSquareGrid(int32_t columns, int32_t rows, int32_t size, int32_t x0 = 0,
                         int32_t z0 = 0) {
    const uint32_t firstVertex = static_cast<uint32_t>(vertices.size());
    for (int32_t r = 0; r <= rows; ++r) {
      for (int32_t c = 0; c <= columns; ++c)
        AddVertex(x0 + c * size, z0 + r * size);
    }
    const auto point = [&](int32_t c, int32_t r) {
      return firstVertex + static_cast<uint32_t>(r * (columns + 1) + c);
    };
    const uint32_t firstRegion = static_cast<uint32_t>(regions.size());
    const uint32_t sector = static_cast<uint32_t>(sectors.size());
    const auto region = [&](int32_t c, int32_t r) {
      return firstRegion + static_cast<uint32_t>(r * columns + c);
    };
    SectorRecord grid;
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        // Corners in wall order: (c, r) → (c, r+1) → (c+1, r+1) → (c+1, r); the neighbour
        // beyond each side: left, above, right, below.
        const uint32_t corner[4] = {point(c, r), point(c, r + 1), point(c + 1, r + 1),
                                    point(c + 1, r)};
        const int32_t dc[4] = {-1, 0, 1, 0};
        const int32_t dr[4] = {0, 1, 0, -1};
        std::vector<uint32_t> sides;
        for (int k = 0; k < 4; ++k) {
          WallRecord wall;
          wall.a = corner[k];
          wall.b = corner[(k + 1) % 4];
          const int32_t nc = c + dc[k];
          const int32_t nr = r + dr[k];
          if (nc >= 0 && nc < columns && nr >= 0 && nr < rows) {
            wall.type = 2;
            wall.region = region(nc, nr);
            wall.sector = sector;
          }
          sides.push_back(AddWall(wall));
        }
        grid.regions.push_back(AddRegion(sides));
      }
    }
    AddSector(grid);
    return firstRegion;
  }

  // count regions in one new sector, each of them the same square of side size from (x0, z0),
  // all sharing its four closed walls: a few bytes per region, and every point of the square in
  // every region. The sector lists them all. Returns the first region's index.
  uint32_t AddStackedSquares(uint32_t count, int32_t size, int32_t x0 = 0, int32_t z0 = 0) {
    const uint32_t corner[4] = {AddVertex(x0, z0), AddVertex(x0, z0 + size),
                                AddVertex(x0 + size, z0 + size), AddVertex(x0 + size, z0)};
    std::vector<uint32_t> sides;
    for (int k = 0; k < 4; ++k)
      sides.push_back(AddWall(corner[k], corner[(k + 1) % 4]));
    const uint32_t firstRegion = static_cast<uint32_t>(regions.size());
    SectorRecord stack;
    for (uint32_t i = 0; i < count; ++i)
      stack.regions.push_back(AddRegion(sides));
    AddSector(stack);
    return firstRegion;
  }

  std::vector<uint8_t> Encode() const {
    std::vector<uint8_t> out(header.begin(), header.end());
    Put(out, static_cast<uint32_t>(vertices.size()));
    Put(out, static_cast<uint32_t>(walls.size()));
    Put(out, static_cast<uint32_t>(regions.size()));
    Put(out, static_cast<uint32_t>(sectors.size()));
    for (const auto& [x, y] : vertices) {
      Put(out, static_cast<uint32_t>(x));
      Put(out, static_cast<uint32_t>(y));
    }
    for (const WallRecord& w : walls) {
      for (uint32_t v :
           {w.texture, w.flags, static_cast<uint32_t>(w.type), w.region, w.sector, w.a, w.b}) {
        Put(out, v);
      }
    }
    for (const auto& r : regions) {
      Put(out, static_cast<uint32_t>(r.size()));
      for (uint32_t w : r)
        Put(out, w);
    }
    for (const SectorRecord& s : sectors) {
      Put(out, static_cast<uint32_t>(s.regions.size()));
      for (int32_t v : {s.floor, s.ceiling})
        Put(out, static_cast<uint32_t>(v));
      for (uint32_t v : {s.floorTexture, s.ceilingTexture, s.floorFlags, s.ceilingFlags}) {
        Put(out, v);
      }
      Put(out, static_cast<uint32_t>(s.light));
      for (uint32_t r : s.regions)
        Put(out, r);
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
  }

  static constexpr uint8_t kSampleHeader[8] = {0x4D, 0x41, 0x50, 0x21, 1, 2, 3, 4};
  // The 8 uninterpreted bytes.
  std::vector<uint8_t> header =
      std::vector<uint8_t>(std::begin(kSampleHeader), std::end(kSampleHeader));
  std::vector<std::pair<int32_t, int32_t>> vertices;  // as stored: (x, −z)
  std::vector<WallRecord> walls;
  std::vector<std::vector<uint32_t>> regions;
  std::vector<SectorRecord> sectors;
  std::vector<uint8_t> trailer;  // bytes after the sectors, kept by the loader

 private:
  static void Put(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

}  // namespace vavodor::test
