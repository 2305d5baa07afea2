// Neighbouring screen columns drawn together. A column touches one cache line per row, so
// drawing tall columns one after the other fetches every line again for each column; drawing
// adjacent columns a band of rows at a time writes each line many times while it is at hand.
// Walls, backdrop walls and objects' pictures are drawn through it.
// The columns of a batch never overlap, so the pixels are those of drawing them one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vavodor {

// As many columns as a cache line of a row holds: a batch fetches each line of a band once, or
// twice where it crosses a line's edge. Batches of 8 fetched a line again for every eighth
// column, at one wall pixel in eight at 640x400; batches of 64 drew frames 2 to 7 % faster.
inline constexpr int32_t kBatchColumns = 64;

// Strip: a column of rows pixels; its FillBand(stride, count) draws its next count rows and moves
// on past them, and FillColumn(stride) draws all of them.
template <typename Strip>
class ColumnBatch {
 public:
  // Rows a band: 64 rows of one or two lines for a batch, which stay in the first-level cache with
  // the texture columns and colour rows the batch reads.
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
    if (count == kBatchColumns)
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
  Strip strips[kBatchColumns];
  int32_t count = 0;
  ptrdiff_t stride;
};

}  // namespace vavodor
