// The outlines of a map's sectors, holes and all, as one labelled triangulation of the plane:
// every line of the map is a constraint of a constrained Delaunay triangulation, and each
// triangle is given the sector that the lines around it say it lies in. Triangles reached from
// one another without crossing a line form one piece of floor; each piece takes the sector its
// bounding lines claim for that side, weighted by length, so a sector whose lines do not close
// (a common slip in hand-made maps) still gets its floor, and the outside of the map (the side of
// a line without a sidedef, and whatever reaches the triangulation's hull) is no sector at all.
//
// Points are whole world units. Lines that cross are cut where they cross; the crossing becomes a
// point of its own, rounded to whole units (a triangle that rounding turns over or flattens is
// dropped, leaving a sliver of no sector).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/status.h"

namespace vavodor::world {

inline constexpr int32_t kNoSector = -1;

struct OutlinePoint {
  int64_t x = 0;  // world units
  int64_t z = 0;
};

// A line of the map from point a to point b, with the sector on each side (kNoSector where the
// line has no side there). "Right" is the right of a → b seen with x to the east and z to the
// north.
struct OutlineLine {
  int32_t a = 0;
  int32_t b = 0;
  int32_t right = kNoSector;
  int32_t left = kNoSector;
};

// Triangle corners run anticlockwise; edge k runs from corner k to corner k + 1.
struct OutlineTriangle {
  std::array<int32_t, 3> corner{};
  int32_t sector = kNoSector;
  std::array<int32_t, 3> neighbour{-1, -1, -1};  // triangle across edge k, or -1
  std::array<int32_t, 3> line{-1, -1, -1};       // map line that edge k lies on, or -1
  std::array<bool, 3> fence{};                   // edge k lies on an extra boundary
};

struct Subdivision {
  std::vector<OutlinePoint> points;  // the given points, then the crossings
  std::vector<OutlineTriangle> triangles;
  int32_t crossings = 0;  // points added where lines cross
};

// Triangulates the lines and labels the triangles. fences are extra segments (point index
// pairs) that bound regions without being map lines: pieces of floor are not separated by them,
// but the triangles on either side are marked so that no region is made across them.
Status BuildSubdivision(const std::vector<OutlinePoint>& points,
                        const std::vector<OutlineLine>& lines,
                        const std::vector<std::array<int32_t, 2>>& fences,
                        Subdivision& subdivision);

}  // namespace vavodor::world
