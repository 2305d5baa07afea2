// The record of what drew each pixel of a frame, for picking (render/pick.h): one id per canvas
// pixel and the table of what each id names.
//
// The sector renderer names the surface or object it is about to draw (SetTarget) and every
// drawer writes the current id beside the pixels it writes, span by span, in the same order, so
// the id left at a pixel is that of the last surface that wrote it, the one on screen. Drawers
// reach the buffer through renderState.pick, which is null unless the frame is being picked;
// each drawer chooses once per call between a PickRecorder and a NoPick (WithPickRecorder), so
// without picking its pixel loops are exactly those of plain drawing. Single-threaded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/pick.h"
#include "render/render_state.h"

namespace vavodor {

class PickBuffer {
 public:
  // Starts a frame of width × height pixels: every pixel names nothing, the table is empty.
  void Begin(int32_t frameWidth, int32_t frameHeight);
  // Forgets the frame: the buffer holds no frame until the next Begin.
  void Clear();
  // What the next spans drawn are of; their id follows.
  void SetTarget(const PickResult& target);

  // Whether a frame was begun since the last Clear.
  bool HoldsFrame() const { return holdsFrame; }
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  // The id of pixel (x, y), row 0 the top of the picture; 0 (nothing) outside the frame.
  uint32_t IdAt(int32_t x, int32_t y) const;
  // What id names; nothing for 0 or an id not handed out.
  PickResult Target(uint32_t id) const;
  PickResult At(int32_t x, int32_t y) const { return Target(IdAt(x, y)); }
  // The ids handed out in this frame are 1 … TargetCount().
  uint32_t TargetCount() const { return static_cast<uint32_t>(targets.size()); }

  // Per pixel, row 0 the top of the picture whatever the canvas's row order: the id of what
  // drew it, 0 for nothing.
  std::vector<uint32_t> ids;
  uint32_t current = 0;  // id of the target being drawn

 private:
  std::vector<PickResult> targets;  // id i names targets[i − 1]
  int32_t width = 0;
  int32_t height = 0;
  bool holdsFrame = false;
};

// Records spans of the current target into a pick buffer; the drawers call it with exactly the
// pixels they write. Columns are written a few at a time, a band of rows across all of them at
// once, as the wall drawer writes its pixels (render/column_batch.h): a column touches a cache
// line of the buffer per row, and the columns of one surface lie side by side. What one drawer
// call gives its recorder never overlaps (a drawer records either columns or rows and pixels),
// so the ids left are those of writing each span as it comes; the last columns are written when
// the recorder goes, at the end of the call.
class PickRecorder {
 public:
  static constexpr bool kOn = true;
  explicit PickRecorder(PickBuffer& buffer)
      : ids(buffer.ids.data()), width(buffer.Width()), id(buffer.current) {}
  ~PickRecorder() { FlushColumns(); }
  PickRecorder(const PickRecorder&) = delete;
  PickRecorder& operator=(const PickRecorder&) = delete;

  // n pixels of row y from column x rightwards.
  void Row(int32_t x, int32_t y, int32_t n) const {
    std::fill_n(ids + static_cast<ptrdiff_t>(y) * width + x, n, id);
  }
  // n pixels of column x from row y downwards.
  void Column(int32_t x, int32_t y, int32_t n) {
    columns[count++] = ColumnSpan{x, y, n};
    if (count == kColumns)
      FlushColumns();
  }
  void Pixel(int32_t x, int32_t y) const { ids[static_cast<ptrdiff_t>(y) * width + x] = id; }

 private:
  static constexpr int32_t kColumns = 8;
  static constexpr int32_t kBandRows = 16;
  struct ColumnSpan {
    int32_t x;
    int32_t y;
    int32_t n;
  };
  void FlushColumns();

  uint32_t* ids;
  ptrdiff_t width;
  uint32_t id;
  ColumnSpan columns[kColumns];
  int32_t count = 0;
};

// The recorder of a frame that is not picked: records nothing, and compiles to nothing.
struct NoPick {
  static constexpr bool kOn = false;
  void Row(int32_t, int32_t, int32_t) const {}
  void Column(int32_t, int32_t, int32_t) const {}
  void Pixel(int32_t, int32_t) const {}
};

// Calls draw(recorder) once, with a PickRecorder of renderState.pick while the frame is picked,
// else with a NoPick; recorder is an lvalue.
template <typename Draw>
void WithPickRecorder(Draw&& draw) {
  if (renderState.pick != nullptr) {
    PickRecorder recorder(*renderState.pick);
    draw(recorder);
  } else {
    NoPick none;
    draw(none);
  }
}

// Names what the drawing that follows is of, while the frame is picked.
inline void SetPickTarget(const PickResult& target) {
  if (renderState.pick != nullptr)
    renderState.pick->SetTarget(target);
}

}  // namespace vavodor
