// Lists of world things (thrown balls, placed objects, the objects standing in a region).
//
// Nodes come from the one process-wide NodePool (theNodePool), never from the heap, so moving an
// object between regions costs two pointer moves. A list carries its own cursor so the current
// node can be removed during a walk, and sorts its items largest key first for the renderer.
// Lists own neither their items nor their nodes.
#pragma once

#include <cstdint>

namespace vavodor {

// Anything a list can hold. The key orders Sort: a world object's squared distance to the camera.
struct ListItem {
  int32_t distanceKey = 0;
};

struct ListNode {
  ListItem* item = nullptr;
  ListNode* next = nullptr;  // also the free-cell link while the cell is in the pool
  ListNode* prev = nullptr;
};

class ObjectList {
 public:
  // 1 when listed; 0 when the pool has no free cell (the list is unchanged).
  int32_t AddHead(ListItem* item);
  int32_t RemoveNode(ListNode* node);
  // 1 when found and removed; 0 when absent (the walk leaves the cursor null).
  int32_t Remove(ListItem* item);
  ListNode* First();
  ListNode* Next();
  // Stable bubble sort, largest key first; swaps items, not nodes.
  void Sort();

  ListNode* head = nullptr;
  ListNode* tail = nullptr;
  ListNode* cursor = nullptr;
};

}  // namespace vavodor
