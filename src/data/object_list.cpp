#include "data/object_list.h"

#include <limits>
#include <utility>

#include "data/node_pool.h"

namespace vavodor {

int32_t ObjectList::AddHead(ListItem* item) {
  ListNode* node = theNodePool != nullptr ? theNodePool->Take() : nullptr;
  if (node == nullptr) {
    return 0;
  }
  node->item = item;
  node->prev = nullptr;
  node->next = head;
  if (head == nullptr) {
    tail = node;
  } else {
    head->prev = node;
  }
  head = node;
  return 1;
}

int32_t ObjectList::RemoveNode(ListNode* node) {
  // Stepping the cursor back lets the next Next() continue with the node after this one.
  if (cursor == node) {
    cursor = node->prev;
  }
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    head = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    tail = node->prev;
  }
  theNodePool->Give(node);
  return 1;
}

int32_t ObjectList::Remove(ListItem* item) {
  // The search walks with the cursor itself, so a miss leaves it null.
  cursor = head;
  while (cursor != nullptr && cursor->item != item) {
    cursor = cursor->next;
  }
  if (cursor == nullptr) {
    return 0;
  }
  return RemoveNode(cursor);
}

ListNode* ObjectList::First() {
  cursor = head;
  return cursor;
}

ListNode* ObjectList::Next() {
  cursor = cursor != nullptr ? cursor->next : head;
  return cursor;
}

void ObjectList::Sort() {
  // Each pass stops one pair short of the last, where the previous pass sank its smallest item;
  // a pass without an exchange ends the sort.
  int32_t limit = std::numeric_limits<int32_t>::max();
  bool swapped = true;
  while (swapped) {
    swapped = false;
    int32_t count = 0;
    for (ListNode* node = head; node != nullptr && node->next != nullptr; node = node->next) {
      if (node->next->item->distanceKey > node->item->distanceKey) {
        std::swap(node->item, node->next->item);
        swapped = true;
      }
      ++count;
      if (count >= limit) {
        break;
      }
    }
    limit = count - 1;
  }
}

}  // namespace vavodor
