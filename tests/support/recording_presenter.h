// A presenter that keeps what it was given, for checking what would reach the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "display/presenter.h"

namespace vavodor::test {

// Stands in for a real display by copying the arguments of each call into public fields, so a test
// can run drawing code and then read them back. A later call overwrites what an earlier one left;
// only the count of Present calls adds up.
class RecordingPresenter : public Presenter {
 public:
  bool IsAccelerated() const override { return false; }
  void SetPalette(const uint8_t* rgbTriples) override {
    palette.assign(rgbTriples, rgbTriples + kPresenterPaletteBytes);
  }
  void UploadFrame(const uint8_t* indices, int32_t w, int32_t h, int32_t s,
                   int32_t order) override {
    // Whole rows of s bytes are kept, including those past w: with stride 4 and height 2, 8 bytes.
    frame.assign(indices, indices + size_t(s) * size_t(h));
    width = w;
    height = h;
    stride = s;
    rowOrder = order;
  }
  void Present(const PresentRect& s, const PresentRect& d, int32_t dw, int32_t dh) override {
    source = s;
    dest = d;
    drawableWidth = dw;
    drawableHeight = dh;
    ++presents;
  }

  std::vector<uint8_t> palette;
  std::vector<uint8_t> frame;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  int32_t rowOrder = 0;
  PresentRect source;
  PresentRect dest;
  int32_t drawableWidth = 0;
  int32_t drawableHeight = 0;
  int presents = 0;
};

}  // namespace vavodor::test
