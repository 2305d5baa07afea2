// Neighbouring screen columns drawn together. A column touches one cache line per row, so
// drawing columns one after the other fetches every line again for each column; drawing a few
// adjacent columns a band of rows at a time writes each line several times while it is at hand.
// The columns of a batch never overlap, so the pixels are those of drawing them one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vavodor {

// Strip: a column of rows pixels; its FillBand(stride, count) draws its next count rows and moves
// on past them, and FillColumn(stride) draws all of them.
template <typename Strip>
class ColumnBatch {
 public:
  static constexpr int32_t kColumns = 8;
  // Rows a band: 64 lines of the frame for a batch, which stay in the first-level cache with the
  // texture columns and colour rows the batch reads.
  static constexpr int32_t kBandRows = 64;
  // A column shorter than this leaves its lines in the first-level cache for the next column
  // anyway; it is drawn at once.
  static constexpr int32_t kBatchedRows = 256;

  explicit ColumnBatch(ptrdiff_t rowStride) : stride(rowStride) {}
  ~ColumnBatch() { Flush(); }
  ColumnBatch(const ColumnBatch&) = delete;
  ColumnBatch& operator=(const ColumnBatch&) = delete;

  void Add(const Strip& strip) {
    if (strip.rows < kBatchedRows) {
      strip.FillColumn(stride);
      return;
    }
    strips[count++] = strip;
    if (count == kColumns)
      Flush();
  }

  void Flush() {
    int32_t most = 0;
    for (int32_t i = 0; i < count; ++i)
      most = std::max(most, strips[i].rows);
    for (int32_t from = 0; from < most; from += kBandRows) {
      for (int32_t i = 0; i < count; ++i) {
        Strip& s = strips[i];
        if (s.rows > from)
          s.FillBand(stride, std::min(kBandRows, s.rows - from));
      }
    }
    count = 0;
  }

 private:
  Strip strips[kColumns];
  int32_t count = 0;
  ptrdiff_t stride;
};

}  // namespace vavodor
