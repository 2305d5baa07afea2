// The plain presenter: the frame is converted through the palette on the CPU into pixels,
// uploaded into a texture and copied to the screen with a framebuffer blit (nearest-neighbour
// when it stretches). It needs no shader.
//
// The layout is chosen for software OpenGL, where this path runs most: the pixels are blue,
// green, red, alpha, the window's own byte order, in a texture whose format is left to the
// driver (so it keeps that order), and texture row 0 holds the picture's top row, as a window
// keeps its top row first in memory. The blit reads the texture with its rows reversed, so
// that on screen the picture is upright and in memory the copy is a straight one. Any other
// layout makes llvmpipe convert on upload or draw the blit through a shader, several times
// the cost (see bench/present_bench.cpp). The frame is converted and uploaded a band of rows at
// a time, so the converted pixels are still in the cache when the upload copies them.
#include <algorithm>
#include <vector>

#include "display/frame_convert.h"
#include "display/gl_util.h"
#include "display/presenter_gl.h"

namespace vavodor {

namespace {

// A band of converted rows that stays in a core's second-level cache.
constexpr int32_t kBandBytes = 128 * 1024;

class PlainPresenter : public Presenter {
 public:
  ~PlainPresenter() override {
    glDeleteFramebuffers(1, &readFramebuffer);
    glDeleteTextures(1, &texture);
  }

  bool Start(std::string* error) {
    gl::ClearErrors();
    glGenTextures(1, &texture);
    glGenFramebuffers(1, &readFramebuffer);
    const GLenum failure = glGetError();
    if (failure != GL_NO_ERROR || texture == 0 || readFramebuffer == 0) {
      *error = "no framebuffer objects (GL error " + std::to_string(failure) + ")";
      return false;
    }
    return true;
  }

  bool IsAccelerated() const override { return false; }

  void SetPalette(const uint8_t* rgbTriples) override { lookup = BuildBgraLookup(rgbTriples); }

  void UploadFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                   int32_t rowOrder) override {
    if (width <= 0 || height <= 0) {
      return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (width != frameWidth || height != frameHeight) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      frameWidth = width;
      frameHeight = height;
      attached = false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const int32_t bandRows = std::clamp(kBandBytes / (width * 4), int32_t{1}, height);
    band.resize(static_cast<size_t>(width) * static_cast<size_t>(bandRows));
    for (int32_t top = 0; top < height; top += bandRows) {
      const int32_t rows = std::min(bandRows, height - top);
      // Rows top to top + rows - 1 of the picture, wherever they lie in the frame's memory.
      const int32_t firstInMemory = rowOrder == kTopDown ? top : height - top - rows;
      ConvertFrameToPixels(indices + static_cast<int64_t>(firstInMemory) * stride, width, rows,
                           stride, rowOrder, lookup, kTopDown, band.data());
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_BGRA, GL_UNSIGNED_BYTE,
                      band.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void Present(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
               int32_t drawableHeight) override {
    if (frameWidth == 0 || !gl::Drawable(source, dest, drawableWidth, drawableHeight)) {
      return;
    }
    gl::StateGuard guard;
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    if (!attached) {
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      attached = true;
    }
    // Both rectangles are top-based. The texture's rows are too; the drawable's origin is its
    // bottom-left corner, so the source's bottom edge goes to the destination's bottom edge.
    const int32_t dstBottom = drawableHeight - dest.y - dest.height;
    glBlitFramebuffer(source.x, source.y + source.height, source.x + source.width, source.y, dest.x,
                      dstBottom, dest.x + dest.width, dstBottom + dest.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  }

 private:
  GLuint texture = 0;
  GLuint readFramebuffer = 0;
  bool attached = false;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  PixelLookup lookup{};
  std::vector<uint32_t> band;  // converted pixels of one band of rows
};

}  // namespace

std::unique_ptr<Presenter> CreatePlainPresenter(std::string* error) {
  std::string reason;
  auto presenter = std::make_unique<PlainPresenter>();
  if (!presenter->Start(&reason)) {
    if (error != nullptr) {
      *error = "plain presentation: " + reason;
    }
    return nullptr;
  }
  return presenter;
}

}  // namespace vavodor
