// The map's lookup tree: a quadtree over the rectangle of all map points whose leaves list the
// few regions touching them, so that finding the region that contains a point (MoveTo) costs a
// walk down the tree and at most five inside tests.
//
// Built once at the end of Map::Load and read-only afterwards. The tree owns its nodes and their
// candidate lists; the regions belong to the map.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

class Map;
struct Region;

// A leaf lists at most this many regions.
inline constexpr uint32_t kLeafRegionLimit = 5;
// A quadrant gets a child node only when its width and depth both exceed this, world units.
inline constexpr int32_t kSmallestQuadrant = 20;

// Where regions overlap, every quadrant down to the smallest keeps six or more of them, and the
// tree grows with the square of the map's extent: a few kilobytes of overlapping regions would
// take gigabytes and minutes. Build gives up past this many nodes, or this many region tests
// (one region tried against one node), plus so many per region of the map. Maps whose regions
// tile the ground use a small fraction of either.
inline constexpr uint64_t kTreeNodeBudget = 65536;
inline constexpr uint64_t kTreeNodesPerRegion = 16;
inline constexpr uint64_t kTreeTestBudget = uint64_t{1} << 22;
inline constexpr uint64_t kTreeTestsPerRegion = 256;

// Exactly one of: a leaf (isLeaf, 1 to 5 candidates), an empty leaf (isEmpty), or an inner node
// (neither mark, up to four children).
struct TreeNode {
  int32_t x0 = 0;  // the node's rectangle, world units, ends included
  int32_t z0 = 0;
  int32_t x1 = 0;
  int32_t z1 = 0;
  // [0] (x0, z0)–(mx, mz), [1] (x0, mz)–(mx, z1), [2] (mx, z0)–(x1, mz), [3] (mx, mz)–(x1, z1)
  // with mx = (x0 + x1) >> 1, mz = (z0 + z1) >> 1; null where the quadrant is too small.
  std::unique_ptr<TreeNode> children[4];
  std::vector<Region*> candidates;  // leaves only; in map order, ending in a null entry
  int32_t isLeaf = 0;
  int32_t isEmpty = 0;
};

class RegionTree {
 public:
  // Fails, leaving the tree as after construction, when the tree would outgrow its budget; the
  // message names six regions that overlap and where. Within the budget the tree is the one the
  // quadtree rules give.
  Status Build(Map& map);
  // The null-terminated candidate list of the leaf containing (x, z), or null. The candidates
  // touch the leaf's rectangle but need not contain the point: the caller takes the first one
  // whose Region::Contains holds.
  Region* const* FindCandidates(int32_t x, int32_t z) const;

  // The regions of the map touching the rectangle, in map order.
  uint32_t CountTouching(const Map& map, int32_t x0, int32_t z0, int32_t x1, int32_t z1) const;
  // Fills list with them and a final null entry.
  void CollectTouching(Map& map, std::vector<Region*>& list, int32_t x0, int32_t z0, int32_t x1,
                       int32_t z1) const;
  static bool RegionTouches(const Region& region, int32_t x0, int32_t z0, int32_t x1, int32_t z1);

  // Back to the state after construction.
  void Clear();

  // Least and greatest x and z over all map points, world units, ends included.
  int32_t minX = 0;
  int32_t minZ = 0;
  int32_t maxX = 0;
  int32_t maxZ = 0;
  TreeNode root;

 private:
  // Halving any 32-bit range reaches 20 units in fewer levels; the limit only stops rectangles
  // whose midpoints wrapped from being divided without end.
  static constexpr int kMaxDepth = 40;

  // False when the budget ran out, with overflow describing the node that exceeded it.
  bool BuildNode(TreeNode& node, const std::vector<Region*>& tested, int depth, int32_t x0,
                 int32_t z0, int32_t x1, int32_t z1);

  // During Build only: the map's regions, per depth the regions whose boxes meet the node, and
  // what is left of the budget.
  std::vector<Region*> allRegions;
  std::vector<std::vector<Region*>> scratch;
  uint64_t nodesLeft = 0;
  uint64_t testsLeft = 0;
  std::string overflow;
};

}  // namespace vavodor
