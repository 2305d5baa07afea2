// The fixed pool of list cells, set up once per world load.
//
// The engine initialises it as if over a 5000-byte block of 12-byte cells: 416 cells, and the
// 417th AddHead without a removal fails. On a 64-bit build a node is larger than 12 bytes, so the
// pool keeps the cell count of the original block and owns real nodes of its own size. Free cells
// are handed out last-freed first.
#pragma once

#include <cstdint>
#include <memory>

#include "data/object_list.h"

namespace vavodor {

class NodePool {
 public:
  // size and cellSize in the original's bytes: carves size / cellSize cells, none when the block
  // is smaller than one cell (or cellSize is not positive). Nodes of an earlier Init are freed.
  void Init(int32_t size, int32_t cellSize);
  ListNode* Take();  // null when exhausted
  void Give(ListNode* node);
  int32_t CellCount() const { return cellCount; }

 private:
  ListNode* freeHead = nullptr;
  std::unique_ptr<ListNode[]> cells;
  int32_t cellCount = 0;
  int32_t size = 0;      // bytes of the original block carved into cells
  int32_t cellSize = 0;  // bytes per original cell
};

// The process-wide pool every ObjectList draws from; set by the engine at world load.
extern NodePool* theNodePool;

}  // namespace vavodor
