/*
 * Numbers the targets of a frame in the order they are drawn, keeps per pixel the number of the
 * last one to write it, and looks a number up again. SetTarget must come before a recorder is
 * made, as the recorder copies the current id once.
 */
#include "render/pick_buffer.h"

#include <cstddef>

namespace vavodor {

void PickBuffer::Begin(int32_t frameWidth, int32_t frameHeight) {
  width = std::max(frameWidth, 0);
  height = std::max(frameHeight, 0);
  ids.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  targets.clear();
  current = 0;
  holdsFrame = true;
}

void PickBuffer::Clear() {
  ids.clear();
  targets.clear();
  width = 0;
  height = 0;
  current = 0;
  holdsFrame = false;
}

// Only the target just before is compared, so one that returns after another gets a second id.
void PickBuffer::SetTarget(const PickResult& target) {
  // The same target drawn again straight away (the two steps of an opening) keeps its id.
  if (current == 0 || !(targets[current - 1] == target)) {
    targets.push_back(target);
    current = static_cast<uint32_t>(targets.size());
  }
}

uint32_t PickBuffer::IdAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  return ids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

PickResult PickBuffer::Target(uint32_t id) const {
  if (id == 0 || id > targets.size())
    return PickResult{};
  return targets[id - 1];
}

void PickRecorder::FlushColumns() {
  int32_t most = 0;
  for (int32_t i = 0; i < count; ++i)
    most = std::max(most, columns[i].n);
  for (int32_t from = 0; from < most; from += kBandRows) {
    // Spans of 20 and 5 rows get 16 and 5 in the first band, then 4 and none, as 5 − 16 is
    // negative.
    for (int32_t i = 0; i < count; ++i) {
      const ColumnSpan& c = columns[i];
      uint32_t* at = ids + static_cast<ptrdiff_t>(c.y + from) * width + c.x;
      for (int32_t n = std::min(kBandRows, c.n - from); n > 0; --n, at += width)
        *at = id;
    }
  }
  count = 0;
}

}  // namespace vavodor
