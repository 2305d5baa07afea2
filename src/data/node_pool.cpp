#include "data/node_pool.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace vavodor {

NodePool* theNodePool = nullptr;

namespace {

// The smallest growth, in cells; each growth at least doubles the pool, so listing n objects
// costs O(log n) allocations.
constexpr int64_t kMinGrowth = 64;

}  // namespace

void NodePool::Init(int32_t blockSize, int32_t bytesPerCell) {
  size = blockSize;
  cellSize = bytesPerCell;
  blocks.clear();
  freeHead = nullptr;
  cellCount = 0;
  freeCount = 0;
  cellLimit = kNoCellLimit;
  // The same count as carving cells at 0, cellSize, ... while a whole cell still fits after
  // the current one, plus that last one; a block smaller than a cell gets none rather than one
  // running past its end.
  const int64_t first =
      (bytesPerCell > 0 && blockSize >= bytesPerCell) ? blockSize / bytesPerCell : 0;
  if (first > 0) {
    AddBlock(first);
  }
}

bool NodePool::Grow(int64_t wanted) {
  const int64_t room = cellLimit - cellCount;
  if (wanted > room) {
    return false;
  }
  // When memory is short, the doubled block may not be had where the cells wanted still can.
  const int64_t doubled = std::min(std::max({wanted, cellCount, kMinGrowth}), room);
  return AddBlock(doubled) || (doubled > wanted && AddBlock(wanted));
}

bool NodePool::AddBlock(int64_t count) {
  std::unique_ptr<ListNode[]> block(new (std::nothrow) ListNode[static_cast<size_t>(count)]);
  if (block == nullptr) {
    return false;
  }
  try {
    blocks.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Chained in address order in front of the free cells, so the first cells handed out are the
  // first in the block.
  ListNode* cells = blocks.back().get();
  for (int64_t i = count - 1; i >= 0; --i) {
    cells[i].next = freeHead;
    freeHead = &cells[i];
  }
  cellCount += count;
  freeCount += count;
  return true;
}

ListNode* NodePool::Take() {
  if (freeHead == nullptr && !Grow(1)) {
    return nullptr;
  }
  ListNode* node = freeHead;
  freeHead = node->next;
  node->next = nullptr;
  --freeCount;
  return node;
}

void NodePool::Give(ListNode* node) {
  assert(node != nullptr);
  node->item = nullptr;
  node->prev = nullptr;
  node->next = freeHead;
  freeHead = node;
  ++freeCount;
}

bool NodePool::Reserve(int64_t count) {
  return count <= freeCount || Grow(count - freeCount);
}

void NodePool::SetCellLimit(int64_t limit) {
  cellLimit = std::max(limit, cellCount);
}

}  // namespace vavodor
