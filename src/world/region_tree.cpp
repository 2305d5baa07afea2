#include "world/region_tree.h"

#include <algorithm>
#include <new>
#include <string>

#include "world/fixed_math.h"
#include "world/map.h"

namespace vavodor {

namespace {

struct Rect {
  int32_t x0;
  int32_t z0;
  int32_t x1;
  int32_t z1;
};

// Lower ends included, upper ends excluded.
bool HalfOpenContains(const Rect& r, int32_t x, int32_t z) {
  return r.x0 <= x && x < r.x1 && r.z0 <= z && z < r.z1;
}

// The region's bounding box reaches one unit past its greatest point.
bool BoxTouches(const Region& region, const Rect& r) {
  return BoxesOverlap(Box{region.minX, region.minZ, region.maxX + 1, region.maxZ + 1},
                      Box{r.x0, r.z0, r.x1, r.z1}) != 0;
}

bool WallCrossesEdge(const Wall& w, int32_t ax, int32_t az, int32_t bx, int32_t bz) {
  return SegmentsIntersect(w.x1, w.z1, w.x2, w.z2, ax, az, bx, bz) != 0;
}

// The part of the touching test after the bounding boxes.
bool ShapeTouches(const Region& region, const Rect& r) {
  if (HalfOpenContains(r, region.refX, region.refZ))
    return true;
  if (region.Contains(r.x0, r.z0) || region.Contains(r.x1, r.z0) || region.Contains(r.x1, r.z1) ||
      region.Contains(r.x0, r.z1)) {
    return true;
  }
  for (const Wall* w : region.walls) {
    if (HalfOpenContains(r, w->x1, w->z1) || HalfOpenContains(r, w->x2, w->z2) ||
        WallCrossesEdge(*w, r.x0, r.z0, r.x1, r.z0) ||
        WallCrossesEdge(*w, r.x1, r.z0, r.x1, r.z1) ||
        WallCrossesEdge(*w, r.x1, r.z1, r.x0, r.z1) ||
        WallCrossesEdge(*w, r.x0, r.z1, r.x0, r.z0)) {
      return true;
    }
  }
  return false;
}

bool Within(const Rect& inner, const Rect& outer) {
  return outer.x0 <= inner.x0 && inner.x0 <= inner.x1 && inner.x1 <= outer.x1 &&
         outer.z0 <= inner.z0 && inner.z0 <= inner.z1 && inner.z1 <= outer.z1;
}

std::string RectText(const Rect& r) {
  return "(" + std::to_string(r.x0) + ", " + std::to_string(r.z0) + ")-(" + std::to_string(r.x1) +
         ", " + std::to_string(r.z1) + ")";
}

}  // namespace

bool RegionTree::RegionTouches(const Region& region, int32_t x0, int32_t z0, int32_t x1,
                               int32_t z1) {
  const Rect r{x0, z0, x1, z1};
  return BoxTouches(region, r) && ShapeTouches(region, r);
}

uint32_t RegionTree::CountTouching(const Map& map, int32_t x0, int32_t z0, int32_t x1,
                                   int32_t z1) const {
  uint32_t n = 0;
  for (const Region& region : map.regions) {
    if (RegionTouches(region, x0, z0, x1, z1))
      ++n;
  }
  return n;
}

void RegionTree::CollectTouching(Map& map, std::vector<Region*>& list, int32_t x0, int32_t z0,
                                 int32_t x1, int32_t z1) const {
  list.clear();
  for (Region& region : map.regions) {
    if (RegionTouches(region, x0, z0, x1, z1))
      list.push_back(&region);
  }
  list.push_back(nullptr);
}

void RegionTree::Clear() {
  root = TreeNode{};  // frees the nodes below, children first
  minX = minZ = maxX = maxZ = 0;
  allRegions = {};
  scratch = {};
  overflow = {};
}

Status RegionTree::Build(Map& map) {
  Clear();
  minX = minZ = kBoundsStart;
  maxX = maxZ = -kBoundsStart;
  for (const Vertex& v : map.vertices) {
    minX = std::min(minX, v.x);
    minZ = std::min(minZ, v.z);
    maxX = std::max(maxX, v.x);
    maxZ = std::max(maxZ, v.z);
  }
  const uint64_t regionCount = map.regions.size();
  nodesLeft = kTreeNodeBudget + kTreeNodesPerRegion * regionCount;
  testsLeft = kTreeTestBudget + kTreeTestsPerRegion * regionCount;
  bool built = false;
  try {
    allRegions.reserve(map.regions.size());
    for (Region& region : map.regions)
      allRegions.push_back(&region);
    scratch.resize(kMaxDepth);
    // The root, which the budget always has room for.
    --nodesLeft;
    testsLeft -= regionCount;
    built = BuildNode(root, allRegions, 0, minX, minZ, maxX, maxZ);
  } catch (const std::bad_alloc&) {
    overflow = "out of memory for the lookup tree over " + std::to_string(regionCount) + " regions";
  }
  if (built) {
    allRegions = {};
    scratch = {};
    return Status::Ok();
  }
  const std::string why = overflow;
  Clear();
  return Status::Error(why);
}

// Every node is meant to test all the map's regions. A region whose bounding box misses a
// rectangle touches neither it nor any rectangle inside it, so a node tests only the regions
// whose boxes meet its parent's rectangle, in map order: the same regions pass, in the same
// order, at a fraction of the cost. (Passing only the regions that touch the parent would not
// do: a box reaches a unit past its region, and a wall collinear with a quadrant's inner edge
// crosses it wherever it lies, so a region can touch a quadrant without touching its parent.)
// A quadrant that is not inside its parent, which happens only when coordinates lie so far
// apart that the midpoint wraps, falls back to all the regions. Each child is paid for from
// the budget, before it is built, with one node and the regions it will test.
bool RegionTree::BuildNode(TreeNode& node, const std::vector<Region*>& tested, int depth,
                           int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  const Rect rect{x0, z0, x1, z1};
  std::vector<Region*>& boxed = scratch[depth];
  boxed.clear();
  // The first ones touching: a leaf's list, or the regions a message names.
  Region* first[kLeafRegionLimit + 1];
  size_t n = 0;
  for (Region* region : tested) {
    if (!BoxTouches(*region, rect))
      continue;
    boxed.push_back(region);
    if (!ShapeTouches(*region, rect))
      continue;
    if (n <= kLeafRegionLimit)
      first[n] = region;
    ++n;
  }
  node.x0 = x0;
  node.z0 = z0;
  node.x1 = x1;
  node.z1 = z1;
  if (n == 0) {
    node.isEmpty = 1;
    return true;
  }
  if (n <= kLeafRegionLimit) {
    node.isLeaf = 1;
    node.candidates.assign(first, first + n);
    node.candidates.push_back(nullptr);
    return true;
  }
  if (depth + 1 >= kMaxDepth)
    return true;
  const int32_t mx = (x1 + x0) >> 1;
  const int32_t mz = (z1 + z0) >> 1;
  const Rect quadrants[4] = {
      {x0, z0, mx, mz}, {x0, mz, mx, z1}, {mx, z0, x1, mz}, {mx, mz, x1, z1}};
  for (int q : {0, 2, 1, 3}) {
    const Rect& c = quadrants[q];
    if (c.x1 - c.x0 <= kSmallestQuadrant || c.z1 - c.z0 <= kSmallestQuadrant)
      continue;
    const std::vector<Region*>& childTested = Within(c, rect) ? boxed : allRegions;
    if (nodesLeft == 0 || testsLeft < childTested.size()) {
      std::string some;
      for (const Region* region : first)
        some += std::to_string(region - allRegions.front()) + ", ";
      overflow =
          "regions overlap too much for the lookup tree: " + std::to_string(n) + " regions (" +
          some + "...) all touch " + RectText(rect) + ", and dividing it further would pass " +
          std::to_string(kTreeNodeBudget + kTreeNodesPerRegion * allRegions.size()) + " nodes or " +
          std::to_string(kTreeTestBudget + kTreeTestsPerRegion * allRegions.size()) +
          " region tests";
      return false;
    }
    --nodesLeft;
    testsLeft -= childTested.size();
    node.children[q] = std::make_unique<TreeNode>();
    if (!BuildNode(*node.children[q], childTested, depth + 1, c.x0, c.z0, c.x1, c.z1))
      return false;
  }
  return true;
}

Region* const* RegionTree::FindCandidates(int32_t x, int32_t z) const {
  if (x < minX || x > maxX || z < minZ || z > maxZ)
    return nullptr;
  const TreeNode* node = &root;
  while (node != nullptr) {
    if (node->isEmpty)
      return nullptr;
    if (node->isLeaf)
      return node->candidates.data();
    const int32_t mx = (node->x0 + node->x1) >> 1;
    const int32_t mz = (node->z0 + node->z1) >> 1;
    const int index = ((x < node->x0 || x >= mx) ? 2 : 0) + ((z < node->z0 || z >= mz) ? 1 : 0);
    node = node->children[index].get();
  }
  return nullptr;
}

}  // namespace vavodor
