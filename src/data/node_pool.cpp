#include "data/node_pool.h"

#include <cassert>

namespace vavodor {

NodePool* theNodePool = nullptr;

void NodePool::Init(int32_t blockSize, int32_t bytesPerCell) {
  size = blockSize;
  cellSize = bytesPerCell;
  // The same count as carving cells at 0, cellSize, ... while a whole cell still fits after
  // the current one, plus that last one; a block smaller than a cell gets none rather than one
  // running past its end.
  cellCount = (bytesPerCell > 0 && blockSize >= bytesPerCell) ? blockSize / bytesPerCell : 0;
  cells = std::make_unique<ListNode[]>(static_cast<size_t>(cellCount));
  // Chained in address order, so the first cells handed out are the first in the block.
  freeHead = nullptr;
  for (int32_t i = cellCount - 1; i >= 0; --i) {
    cells[i].next = freeHead;
    freeHead = &cells[i];
  }
}

ListNode* NodePool::Take() {
  ListNode* node = freeHead;
  if (node != nullptr) {
    freeHead = node->next;
    node->next = nullptr;
  }
  return node;
}

void NodePool::Give(ListNode* node) {
  assert(node != nullptr);
  node->item = nullptr;
  node->prev = nullptr;
  node->next = freeHead;
  freeHead = node;
}

}  // namespace vavodor
