/*
 * Checks ObjectList, a doubly linked list with a cursor of its own, and NodePool, which hands out
 * the cells for its nodes. The lists draw on the pool that the global theNodePool points to, so
 * the fixture installs its own there and puts the old one back afterwards. Adds go to the head,
 * removals give cells back for the next add, and First and Next move the cursor, which removals
 * have to adjust. The NodePool tests use a local pool and leave the global alone.
 */
#include "data/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/node_pool.h"

namespace vavodor {
namespace {

// A pool of the engine's size installed as theNodePool for the test.
class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = theNodePool;
    // 5000 bytes in cells of 12 make 416 whole cells, with 8 bytes left over.
    pool.Init(5000, 12);
    theNodePool = &pool;
  }
  void TearDown() override { theNodePool = saved; }

  // The items from head to tail.
  static std::vector<ListItem*> Items(const ObjectList& list) {
    std::vector<ListItem*> items;
    for (ListNode* node = list.head; node != nullptr; node = node->next) {
      items.push_back(node->item);
    }
    return items;
  }

  // Lists the items so that they read in the given order from the head.
  static void ListInOrder(ObjectList& list, const std::vector<ListItem*>& items) {
    // AddHead puts each item before the earlier ones, so the items are added from back to front.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      ASSERT_EQ(list.AddHead(*it), 1);
    }
  }

  NodePool pool;
  NodePool* saved = nullptr;
  ListItem a{1};
  ListItem b{2};
  ListItem c{3};
  ListItem d{4};
};

TEST_F(ObjectListTest, EngineSizedPoolStartsWith416CellsAndGrows) {
  EXPECT_EQ(pool.CellCount(), 416);
  ObjectList list;
  std::vector<ListItem> items(2000);
  std::vector<ListNode*> nodes;
  for (ListItem& item : items) {
    ASSERT_EQ(list.AddHead(&item), 1);
    // The node just added is the head; its address is kept to compare after the pool has grown.
    nodes.push_back(list.head);
  }
  EXPECT_GE(pool.CellCount(), 2000);
  // Growing never moves a cell: every node is still where it was listed, holding its item.
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(nodes[i]->item, &items[i]) << i;
  }
  EXPECT_EQ(list.head->item, &items.back());
  EXPECT_EQ(list.tail->item, &items.front());
}

TEST_F(ObjectListTest, ACellLimitKeepsTheFixedPoolOf416) {
  // With the limit at the starting count the pool cannot grow, so the 417th add is refused.
  pool.SetCellLimit(416);
  ObjectList list;
  std::vector<ListItem> items(417);
  for (int i = 0; i < 416; ++i) {
    ASSERT_EQ(list.AddHead(&items[i]), 1) << i;
  }
  EXPECT_EQ(list.AddHead(&items[416]), 0);
  EXPECT_EQ(list.head->item, &items[415]);  // unchanged by the failed add
  EXPECT_EQ(list.tail->item, &items[0]);
  EXPECT_EQ(pool.CellCount(), 416);

  // Cells come back: one removal makes room for exactly one more.
  EXPECT_EQ(list.Remove(&items[200]), 1);
  EXPECT_EQ(list.AddHead(&items[416]), 1);
  EXPECT_EQ(list.AddHead(&items[200]), 0);
}

TEST(NodePool, CarvesWholeCellsOnly) {
  struct Case {
    int32_t size;
    int32_t cellSize;
    int32_t cells;
  };
  // Below one cell there is none: the block would otherwise get a cell running past its end.
  const Case cases[] = {{5000, 12, 416}, {24, 12, 2}, {23, 12, 1}, {12, 12, 1},
                        {11, 12, 0},     {0, 12, 0},  {100, 0, 0}, {-12, 12, 0}};
  // For example, 23 bytes hold one cell of 12, as the 11 left over do not make another. A cell
  // size of 0 and a negative block size give no cells.
  for (const Case& c : cases) {
    NodePool pool;
    pool.Init(c.size, c.cellSize);
    EXPECT_EQ(pool.CellCount(), c.cells) << c.size << "/" << c.cellSize;
    // The limit keeps Take from growing the pool, so the loop ends after the cells it started
    // with.
    pool.SetCellLimit(c.cells);
    int32_t taken = 0;
    while (pool.Take() != nullptr) {
      ++taken;
    }
    EXPECT_EQ(taken, c.cells) << c.size << "/" << c.cellSize;
  }
}

TEST(NodePool, ReserveGrowsAllOrNothing) {
  NodePool pool;
  pool.Init(24, 12);
  EXPECT_TRUE(pool.Reserve(2));
  EXPECT_EQ(pool.CellCount(), 2);  // already there
  // Reserve asks for a number of free cells, not for extra ones: with 2 free, a request for 3 has
  // to grow the pool.
  EXPECT_TRUE(pool.Reserve(3));
  EXPECT_GE(pool.FreeCount(), 3);
  // How far the pool grew is left open, so the count is read and then made the limit.
  const int64_t cells = pool.CellCount();
  pool.SetCellLimit(cells);
  EXPECT_FALSE(pool.Reserve(cells + 1));
  EXPECT_EQ(pool.CellCount(), cells);
  EXPECT_EQ(pool.FreeCount(), cells);
  // Taking what was reserved never fails.
  for (int64_t i = 0; i < cells; ++i) {
    ASSERT_NE(pool.Take(), nullptr) << i;
  }
  EXPECT_EQ(pool.Take(), nullptr);
}

TEST_F(ObjectListTest, EmptyPoolRefusesEveryAddAtItsLimit) {
  pool.Init(11, 12);
  pool.SetCellLimit(0);
  ObjectList list;
  EXPECT_EQ(list.AddHead(&a), 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  // Without a limit even a pool that began with no cells lists.
  pool.Init(11, 12);
  // The second Init has dropped the limit of 0 as well, or this add would be refused like the one
  // above.
  EXPECT_EQ(list.AddHead(&a), 1);
}

TEST_F(ObjectListTest, AddHeadPutsTheNewestFirst) {
  ObjectList list;
  list.AddHead(&a);
  list.AddHead(&b);
  list.AddHead(&c);
  EXPECT_EQ(Items(list), (std::vector<ListItem*>{&c, &b, &a}));
  EXPECT_EQ(list.head->prev, nullptr);
  EXPECT_EQ(list.tail->item, &a);
  EXPECT_EQ(list.tail->next, nullptr);
  EXPECT_EQ(list.tail->prev->item, &b);
}

TEST_F(ObjectListTest, FreedCellIsTheNextHandedOut) {
  ObjectList first;
  ObjectList second;
  first.AddHead(&a);
  first.AddHead(&b);
  ListNode* older = first.tail;
  ListNode* newer = first.head;
  first.RemoveNode(older);
  first.RemoveNode(newer);
  // Last freed, first reused, whichever list asks.
  second.AddHead(&c);
  EXPECT_EQ(second.head, newer);
  second.AddHead(&d);
  EXPECT_EQ(second.head, older);
}

TEST_F(ObjectListTest, RemovingTheCurrentNodeKeepsTheWalkGoing) {
  ObjectList list;
  ListInOrder(list, {&a, &b, &c, &d});
  std::vector<ListItem*> seen;
  for (ListNode* node = list.First(); node != nullptr; node = list.Next()) {
    seen.push_back(node->item);
    if (node->item == &b) {
      // Removing the current node has to move the cursor back to the one before it. With b gone
      // the cursor stands on a, so that Next gives c; leaving it on the freed node would break the
      // walk.
      list.RemoveNode(node);
    } else if (node->item == &c) {
      list.Remove(&c);  // by item, as a move between regions does
    }
  }
  EXPECT_EQ(seen, (std::vector<ListItem*>{&a, &b, &c, &d}));
  EXPECT_EQ(Items(list), (std::vector<ListItem*>{&a, &d}));
  EXPECT_EQ(list.tail->item, &d);
  EXPECT_EQ(list.head->next, list.tail);
  EXPECT_EQ(list.tail->prev, list.head);
}

TEST_F(ObjectListTest, RemovingTheFirstNodeRestartsAtTheNewHead) {
  ObjectList list;
  ListInOrder(list, {&a, &b, &c});
  ListNode* first = list.First();
  list.RemoveNode(first);
  // The first node has none before it to step back to, so the cursor becomes null, and Next from a
  // null cursor starts at the head.
  EXPECT_EQ(list.cursor, nullptr);
  ASSERT_NE(list.Next(), nullptr);
  EXPECT_EQ(list.cursor->item, &b);
  EXPECT_EQ(list.head->prev, nullptr);
}

TEST_F(ObjectListTest, RemovingTheOnlyNodeEmptiesTheList) {
  ObjectList list;
  list.AddHead(&a);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.cursor, nullptr);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
}

TEST_F(ObjectListTest, RemoveOfAnAbsentItemOnlyClearsTheCursor) {
  ObjectList list;
  ListInOrder(list, {&a, &b});
  list.First();
  list.Next();
  EXPECT_EQ(list.Remove(&c), 0);
  // The walk loses its place even though nothing was removed: a Next from here would start again
  // at the head.
  EXPECT_EQ(list.cursor, nullptr);
  EXPECT_EQ(Items(list), (std::vector<ListItem*>{&a, &b}));

  ObjectList empty;
  EXPECT_EQ(empty.Remove(&a), 0);
}

TEST_F(ObjectListTest, SortIsStableLargestFirstAndMovesItemsNotNodes) {
  ListItem three{3};
  ListItem firstNine{9};
  ListItem one{1};
  ListItem secondNine{9};
  ObjectList list;
  ListInOrder(list, {&three, &firstNine, &one, &secondNine});
  ListNode* head = list.head;
  ListNode* tail = list.tail;
  list.First();
  ListNode* cursor = list.Next();

  // Sort exchanges the items between the nodes and leaves the links alone. Head, tail and cursor
  // keep their addresses while the item under them can change: the cursor's node held firstNine
  // and now holds secondNine.
  list.Sort();
  EXPECT_EQ(Items(list), (std::vector<ListItem*>{&firstNine, &secondNine, &three, &one}));
  EXPECT_EQ(list.head, head);
  EXPECT_EQ(list.tail, tail);
  EXPECT_EQ(list.cursor, cursor);
  EXPECT_EQ(list.cursor->item, &secondNine);
}

TEST_F(ObjectListTest, SortOrdersAnyList) {
  // Reverse order is the bubble sort's worst case; negative keys sort below zero.
  const std::vector<std::vector<int32_t>> inputs = {
      {}, {5}, {1, 2}, {2, 1}, {1, 2, 3, 4, 5, 6, 7}, {4, -1, 4, 0, -7, 4, 2, 2, -1}};
  for (const std::vector<int32_t>& keys : inputs) {
    std::vector<ListItem> items(keys.size());
    std::vector<ListItem*> order;
    for (size_t i = 0; i < keys.size(); ++i) {
      items[i].distanceKey = keys[i];
      order.push_back(&items[i]);
    }
    ObjectList list;
    ListInOrder(list, order);
    // The expected order comes from std::stable_sort on the same pointers. Comparing pointers
    // rather than keys also catches two items with equal keys, such as the three 4s, that have
    // changed places.
    list.Sort();
    std::stable_sort(order.begin(), order.end(),
                     [](ListItem* l, ListItem* r) { return l->distanceKey > r->distanceKey; });
    EXPECT_EQ(Items(list), order) << keys.size() << " keys";
  }
}

}  // namespace
}  // namespace vavodor
