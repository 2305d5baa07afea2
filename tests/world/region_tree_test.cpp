#include "world/region_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/res_mgr.h"
#include "support/archive_builder.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"
#include "world/map.h"

namespace vavodor {
namespace {

using test::MapBuilder;

class RegionTreeTest : public ::testing::Test {
 protected:
  // Loads the map, which builds its tree.
  Map& Load(const MapBuilder& built) {
    const std::string path = test::WriteArchive(dir, test::WorldEntries(built));
    EXPECT_TRUE(rez.Open(path.c_str(), kResReadOnly, 1, 99)) << rez.Error();
    const Status status = map.Load(rez, "MAP.RAM");
    EXPECT_TRUE(status.ok()) << status.message();
    return map;
  }

  test::TempDir dir;
  ResMgr rez;
  Map map;
};

// The candidates as a vector, without the final null; empty for none.
std::vector<const Region*> Candidates(const Map& map, int32_t x, int32_t z) {
  std::vector<const Region*> out;
  const Region* const* list = map.lookupTree.FindCandidates(x, z);
  for (; list != nullptr && *list != nullptr; ++list)
    out.push_back(*list);
  return out;
}

const Region* RegionAt(const Map& map, int32_t x, int32_t z) {
  for (const Region* r : Candidates(map, x, z)) {
    if (r->Contains(x, z))
      return r;
  }
  return nullptr;
}

// The tree as the algorithm states it: every node counts and collects over all the map's
// regions.
void BuildLiteral(const RegionTree& tree, Map& map, TreeNode& node, int32_t x0, int32_t z0,
                  int32_t x1, int32_t z1) {
  const uint32_t n = tree.CountTouching(map, x0, z0, x1, z1);
  if (n == 0) {
    node.isEmpty = 1;
  } else if (n <= 5) {
    node.isLeaf = 1;
    tree.CollectTouching(map, node.candidates, x0, z0, x1, z1);
  } else {
    const int32_t mx = (x1 + x0) >> 1;
    const int32_t mz = (z1 + z0) >> 1;
    const int32_t rects[4][4] = {
        {x0, z0, mx, mz}, {x0, mz, mx, z1}, {mx, z0, x1, mz}, {mx, mz, x1, z1}};
    for (int q : {0, 2, 1, 3}) {
      const int32_t* c = rects[q];
      if (c[2] - c[0] > 20 && c[3] - c[1] > 20) {
        node.children[q] = std::make_unique<TreeNode>();
        BuildLiteral(tree, map, *node.children[q], c[0], c[1], c[2], c[3]);
      }
    }
  }
  node.x0 = x0;
  node.z0 = z0;
  node.x1 = x1;
  node.z1 = z1;
}

::testing::AssertionResult SameTree(const TreeNode& a, const TreeNode& b, int& nodes) {
  ++nodes;
  const std::string at = "node (" + std::to_string(b.x0) + ", " + std::to_string(b.z0) + ")–(" +
                         std::to_string(b.x1) + ", " + std::to_string(b.z1) + ")";
  if (a.x0 != b.x0 || a.z0 != b.z0 || a.x1 != b.x1 || a.z1 != b.z1) {
    return ::testing::AssertionFailure() << at << ": rectangles differ";
  }
  if (a.isLeaf != b.isLeaf || a.isEmpty != b.isEmpty) {
    return ::testing::AssertionFailure() << at << ": kinds differ";
  }
  if (a.candidates != b.candidates) {
    return ::testing::AssertionFailure() << at << ": candidates differ";
  }
  for (int q = 0; q < 4; ++q) {
    if ((a.children[q] == nullptr) != (b.children[q] == nullptr)) {
      return ::testing::AssertionFailure() << at << ": child " << q << " differs";
    }
    if (a.children[q] != nullptr) {
      auto same = SameTree(*a.children[q], *b.children[q], nodes);
      if (!same)
        return same;
    }
  }
  return ::testing::AssertionSuccess();
}

void ExpectSameAsLiteral(Map& map) {
  const RegionTree& tree = map.lookupTree;
  TreeNode literal;
  BuildLiteral(tree, map, literal, tree.minX, tree.minZ, tree.maxX, tree.maxZ);
  int nodes = 0;
  EXPECT_TRUE(SameTree(tree.root, literal, nodes));
  EXPECT_GT(nodes, 50);  // the map is big enough to make a deep tree
}

// Convex hull of the points, clockwise (inside on the right walking x right, z forward).
std::vector<std::pair<int32_t, int32_t>> ClockwiseHull(std::vector<std::pair<int32_t, int32_t>> p) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3)
    return {};
  const auto cross = [](auto o, auto a, auto b) {
    return int64_t{a.first - o.first} * (b.second - o.second) -
           int64_t{a.second - o.second} * (b.first - o.first);
  };
  std::vector<std::pair<int32_t, int32_t>> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
      --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
      --k;
    hull[k++] = p[i - 1];
  }
  hull.resize(k - 1);  // counter-clockwise, last point repeated the first
  if (hull.size() < 3)
    return {};
  std::reverse(hull.begin(), hull.end());
  return hull;
}

TEST_F(RegionTreeTest, BuildGivesTheLiteralTreeOnAGrid) {
  MapBuilder b;
  b.AddSquareGrid(20, 15, 16);  // the lattice lines fall on the quadrant lines
  b.AddSquareGrid(6, 6, 7, 325, 9);
  ExpectSameAsLiteral(Load(b));
}

TEST_F(RegionTreeTest, BuildGivesTheLiteralTreeOnScatteredPolygons) {
  MapBuilder b;
  std::mt19937 random(20240607);
  // Points on a lattice of 8 make walls lie on quadrant lines and boxes end one unit short of
  // them: the cases where a region's box meets a rectangle its shape does not.
  const auto lattice = [&](uint32_t range) { return static_cast<int32_t>(random() % range) * 8; };
  int regions = 0;
  while (regions < 400) {
    const int32_t cx = lattice(128);
    const int32_t cz = lattice(128);
    const int32_t radius = 1 + static_cast<int32_t>(random() % 8);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int i = 0; i < 6; ++i) {
      points.push_back(
          {cx + lattice(2 * radius + 1) - radius * 8, cz + lattice(2 * radius + 1) - radius * 8});
    }
    const auto hull = ClockwiseHull(points);
    if (hull.empty())
      continue;
    b.AddPolygon(hull);
    ++regions;
  }
  ExpectSameAsLiteral(Load(b));
}

// A wall collinear with a quadrant's inner edge counts as crossing it, however far apart the
// two are, and a box reaches one unit past its region: a region just outside a node can touch
// one of the node's quadrants without touching the node.
TEST_F(RegionTreeTest, ARegionOutsideANodeCanTouchItsQuadrant) {
  MapBuilder b;
  b.AddVertex(0, 0);  // bounds (0, 0)–(256, 256): the root's quadrant [1] is (0, 128)–(128, 256)
  b.AddVertex(256, 256);
  b.AddSquareGrid(3, 2, 20, 10, 200);  // six squares high in quadrant [1]
  // Ends at z 127, one short of quadrant [1]; its left wall lies on that quadrant's line x 64.
  const uint32_t outside = b.AddPolygon({{64, 100}, {64, 127}, {80, 127}, {80, 100}});
  Map& m = Load(b);
  const TreeNode* node = m.lookupTree.root.children[1].get();
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(RegionTree::RegionTouches(m.regions[outside], 0, 128, 128, 256));
  ASSERT_NE(node->children[0], nullptr);  // (0, 128)–(64, 192)
  ASSERT_EQ(node->children[0]->isLeaf, 1);
  EXPECT_EQ(node->children[0]->candidates[0], &m.regions[outside]);
  ASSERT_NE(node->children[2], nullptr);  // (64, 128)–(128, 192)
  EXPECT_EQ(node->children[2]->isLeaf, 1);
  TreeNode literal;
  BuildLiteral(m.lookupTree, m, literal, 0, 0, 256, 256);
  int nodes = 0;
  EXPECT_TRUE(SameTree(m.lookupTree.root, literal, nodes));
}

TEST_F(RegionTreeTest, FewRegionsMakeTheRootALeaf) {
  MapBuilder b;
  b.AddPolygon({{0, 0}, {0, 100}, {100, 0}});
  b.AddPolygon({{100, 100}, {100, 50}, {50, 100}});
  b.AddPolygon({{200, 0}, {200, 10}, {210, 10}, {210, 0}});
  const Map& m = Load(b);
  const TreeNode& root = m.lookupTree.root;
  EXPECT_EQ(root.isLeaf, 1);
  EXPECT_EQ(root.isEmpty, 0);
  ASSERT_EQ(root.candidates.size(), 4u);
  EXPECT_EQ(root.candidates[0], &m.regions[0]);
  EXPECT_EQ(root.candidates[2], &m.regions[2]);
  EXPECT_EQ(root.candidates[3], nullptr);
  EXPECT_EQ(root.x1, 210);
  EXPECT_EQ(root.z1, 100);
  // A candidate need not contain the point: (70, 70) lies between the two triangles.
  EXPECT_EQ(Candidates(m, 70, 70).size(), 3u);
  EXPECT_EQ(RegionAt(m, 70, 70), nullptr);
  EXPECT_EQ(RegionAt(m, 10, 10), &m.regions[0]);
}

TEST_F(RegionTreeTest, BoundsAreInclusiveAndTheUpperEdgeTakesTheUpperQuadrants) {
  MapBuilder b;
  b.AddSquareGrid(4, 4, 100);
  const Map& m = Load(b);
  const RegionTree& tree = m.lookupTree;
  EXPECT_EQ(tree.minX, 0);
  EXPECT_EQ(tree.maxZ, 400);
  ASSERT_NE(tree.root.children[3], nullptr);
  EXPECT_EQ(RegionAt(m, 400, 400), &m.regions[15]);
  EXPECT_EQ(RegionAt(m, 0, 0), &m.regions[0]);
  EXPECT_EQ(RegionAt(m, 400, 0), &m.regions[3]);
  for (auto [x, z] : {std::pair{401, 0}, {0, 401}, {-1, 200}, {200, -1}}) {
    EXPECT_EQ(m.lookupTree.FindCandidates(x, z), nullptr) << x << ", " << z;
  }
  // Every point inside a square finds that square.
  for (int32_t z = 3; z < 400; z += 7) {
    for (int32_t x = 1; x < 400; x += 9) {
      if (x % 100 == 0 || z % 100 == 0)
        continue;
      const Region* found = RegionAt(m, x, z);
      ASSERT_EQ(found, &m.regions[(z / 100) * 4 + x / 100]) << x << ", " << z;
    }
  }
}

TEST_F(RegionTreeTest, QuadrantsOfTwentyUnitsOrLessAreNotSubdivided) {
  {
    MapBuilder b;
    b.AddSquareGrid(4, 4, 10);  // 40 × 40: quadrants of exactly 20
    const Map& m = Load(b);
    const TreeNode& root = m.lookupTree.root;
    EXPECT_EQ(root.isLeaf, 0);
    EXPECT_EQ(root.isEmpty, 0);
    for (const auto& child : root.children)
      EXPECT_EQ(child, nullptr);
    EXPECT_EQ(m.lookupTree.FindCandidates(5, 5), nullptr);
    EXPECT_EQ(RegionAt(m, 35, 35), nullptr);
    rez.Close();
  }
  MapBuilder b;
  b.AddSquareGrid(6, 6, 7);  // 42 × 42: quadrants of 21
  const Map& m = Load(b);
  for (const auto& child : m.lookupTree.root.children)
    EXPECT_NE(child, nullptr);
}

TEST_F(RegionTreeTest, AQuadrantTouchedByNoRegionIsAnEmptyLeaf) {
  MapBuilder b;
  b.AddSquareGrid(4, 2, 100);
  b.AddVertex(1000, 1000);  // widens the bounds; no wall uses it
  const Map& m = Load(b);
  const TreeNode* far = m.lookupTree.root.children[3].get();
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->isEmpty, 1);
  EXPECT_TRUE(far->candidates.empty());
  EXPECT_EQ(m.lookupTree.FindCandidates(900, 900), nullptr);
  EXPECT_EQ(RegionAt(m, 150, 50), &m.regions[1]);
}

// Stacked regions keep six or more in every quadrant down to the smallest, which the quadtree
// rules would divide into millions of nodes (the 600-region map, 14 KB, into 5.6 million, each
// testing all 600 regions). The load is refused, whether it is the nodes or the region tests
// that run out, and leaves nothing behind.
TEST_F(RegionTreeTest, StackedRegionsAreRefusedBeforeTheTreeOutgrowsItsBudget) {
  for (uint32_t count : {6u, 600u, 1500u}) {
    SCOPED_TRACE(count);
    MapBuilder b;
    b.AddStackedSquares(count, 46000);
    const std::string path = test::WriteArchive(dir, test::WorldEntries(b));
    ASSERT_TRUE(rez.Open(path.c_str(), kResReadOnly, 1, 99)) << rez.Error();
    const Status status = map.Load(rez, "MAP.RAM");
    rez.Close();
    ASSERT_FALSE(status.ok());
    const std::string expected =
        "MAP.RAM: regions overlap too much for the lookup tree: " + std::to_string(count) +
        " regions (0, 1, 2, 3, 4, 5, ...) all touch (";
    EXPECT_EQ(status.message().substr(0, expected.size()), expected) << status.message();
    EXPECT_TRUE(map.regions.empty());
    EXPECT_EQ(map.lookupTree.root.children[0], nullptr);
    EXPECT_EQ(map.lookupTree.FindCandidates(100, 100), nullptr);
  }
  // Within the budget the tree is the literal one, here with eleven regions stacked over a
  // 30-unit square, where six or more reach the smallest quadrants, and five over the rest.
  MapBuilder b;
  b.AddStackedSquares(5, 46000);
  b.AddStackedSquares(6, 30, 100, 100);
  Map& m = Load(b);
  int nodes = 0;
  TreeNode literal;
  BuildLiteral(m.lookupTree, m, literal, m.lookupTree.minX, m.lookupTree.minZ, m.lookupTree.maxX,
               m.lookupTree.maxZ);
  EXPECT_TRUE(SameTree(m.lookupTree.root, literal, nodes));
  EXPECT_GT(nodes, 40);
  EXPECT_EQ(RegionAt(m, 20000, 20000), &m.regions[0]);
}

}  // namespace
}  // namespace vavodor
