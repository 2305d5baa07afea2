// The pool of list cells every ObjectList draws from, set up once per world load.
//
// The engine initialises it as if over a 5000-byte block of 12-byte cells: 416 cells, handed out
// in the order the original block carved them. When they are all in use the pool grows by
// further blocks of cells instead of refusing, so a world may hold as many objects as memory
// allows; a list operation fails only when no memory can be had (or when a test's cell limit is
// reached). Cells never move once carved, and freed cells are handed out last-freed first.
// Single-threaded, like the lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/object_list.h"

namespace vavodor {

// NodePool::SetCellLimit: no limit but memory.
inline constexpr int64_t kNoCellLimit = INT64_MAX;

class NodePool {
 public:
  // size and cellSize in the original's bytes: carves size / cellSize cells, none when the block
  // is smaller than one cell (or cellSize is not positive); more are added as they are needed.
  // Nodes of an earlier Init are freed and the cell limit is lifted.
  void Init(int32_t size, int32_t cellSize);
  // Null only when every cell is in use and no further cells can be had.
  ListNode* Take();
  void Give(ListNode* node);
  // True when count more cells can be taken without a failure, growing the pool now if need be;
  // false, changing nothing a caller can see, when the memory for them cannot be had. Callers
  // that must list several items or none reserve first.
  bool Reserve(int64_t count);
  // The pool never holds more than limit cells (at least the cells it holds already). Tests use
  // it to stand for memory running out, and to keep the original fixed pool of 416 cells.
  void SetCellLimit(int64_t limit);

  int64_t CellCount() const { return cellCount; }  // cells carved so far
  int64_t FreeCount() const { return freeCount; }

 private:
  // Carves a block of at least `wanted` more cells; false when the limit or memory forbids it.
  bool Grow(int64_t wanted);
  // Carves exactly count more cells; false when the memory cannot be had.
  bool AddBlock(int64_t count);

  ListNode* freeHead = nullptr;
  std::vector<std::unique_ptr<ListNode[]>> blocks;  // the first block, then every growth
  int64_t cellCount = 0;
  int64_t freeCount = 0;
  int64_t cellLimit = kNoCellLimit;
  int32_t size = 0;      // bytes of the original block carved into the first cells
  int32_t cellSize = 0;  // bytes per original cell
};

// The process-wide pool every ObjectList draws from; set by the engine at world load.
extern NodePool* theNodePool;

}  // namespace vavodor
