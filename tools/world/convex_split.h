// Convex regions from a labelled triangulation (sector_outline.h): the triangles of each sector
// are merged, across the edges they share, into convex polygons, longest shared edge first (the
// Hertel–Mehlhorn way: an edge goes when both its ends stay convex corners without it). Edges on
// fences are kept, so the regions they bound stay whole. A floor without holes, of a modest number
// of corners, that this leaves in several pieces is then cut again by the optimal convex
// partition of its outline (CGAL's, diagonals only), when that needs fewer: fewer regions cost the
// renderer less, and crowd the engine's lookup tree less where small sectors meet.
#pragma once

#include <cstdint>
#include <vector>

#include "sector_outline.h"

namespace vavodor::world {

struct ConvexPiece {
  int32_t sector = kOutside;
  std::vector<int32_t> corners;  // point indices, anticlockwise
  std::vector<int32_t> line;     // map line under the edge from corner k to corner k + 1, or -1
};

// The convex regions of every triangle with a sector, in the order of their first triangles.
std::vector<ConvexPiece> SplitConvex(const Subdivision& subdivision);

}  // namespace vavodor::world
