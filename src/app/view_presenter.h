// The view as a drawing target: a presenter whose destination rectangles are in the view's own
// coordinates, passed on to the window's presenter moved to where the view sits and scaled from
// window to drawable pixels.
#pragma once

#include <cstdint>

#include "display/presenter.h"

namespace vavodor {

class ViewPresenter : public Presenter {
 public:
  // originX, originY: the view's top-left corner in window pixels; scale: drawable pixels per
  // window pixel.
  ViewPresenter(Presenter& windowPresenter, int32_t originX, int32_t originY, float scaleX = 1.0f,
                float scaleY = 1.0f)
      : inner(windowPresenter), x(originX), y(originY), sx(scaleX), sy(scaleY) {}

  bool IsAccelerated() const override { return inner.IsAccelerated(); }
  void SetPalette(const uint8_t* rgbTriples) override { inner.SetPalette(rgbTriples); }
  void UploadFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                   int32_t rowOrder) override {
    inner.UploadFrame(indices, width, height, stride, rowOrder);
  }
  void Present(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
               int32_t drawableHeight) override;

 private:
  Presenter& inner;
  int32_t x;
  int32_t y;
  float sx;
  float sy;
};

}  // namespace vavodor
