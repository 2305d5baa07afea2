// The plain presenter: the frame is converted through the palette on the CPU into RGBA rows,
// bottom row first as GL counts them, uploaded into a texture and copied to the screen with a
// framebuffer blit (nearest-neighbour when it stretches). It needs no shader.
#include <vector>

#include "display/frame_convert.h"
#include "display/gl_util.h"
#include "display/presenter_gl.h"

namespace vavodor {

namespace {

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

  void SetPalette(const uint8_t* rgbTriples) override { lookup = BuildRgbaLookup(rgbTriples); }

  void UploadFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                   int32_t rowOrder) override {
    if (width <= 0 || height <= 0) {
      return;
    }
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // GL's rows run bottom-up: a bottom-up frame converts row for row.
    ConvertFrameToRgba(indices, width, height, stride, rowOrder, lookup, kBottomUp, rgba.data());
    glBindTexture(GL_TEXTURE_2D, texture);
    if (width != frameWidth || height != frameHeight) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      frameWidth = width;
      frameHeight = height;
      attached = false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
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
    // Both rectangles are top-based; GL's origin is the bottom-left corner.
    const int32_t srcBottom = frameHeight - source.y - source.height;
    const int32_t dstBottom = drawableHeight - dest.y - dest.height;
    glBlitFramebuffer(source.x, srcBottom, source.x + source.width, srcBottom + source.height,
                      dest.x, dstBottom, dest.x + dest.width, dstBottom + dest.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  }

 private:
  GLuint texture = 0;
  GLuint readFramebuffer = 0;
  bool attached = false;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  RgbaLookup lookup{};
  std::vector<uint32_t> rgba;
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
