// The two OpenGL presenters against the CPU's idea of the picture, pixel for pixel, drawing into
// an off-screen framebuffer. Skipped where no display is available (run under xvfb-run).
#include "display/presenter_gl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_probe.h"
#include "display/display_surface.h"
#include "display/frame_convert.h"
#include "display/identity_palette.h"
#include "display_fixtures.h"
#include "hidden_gl_window.h"
#include "render/view_mapping.h"

// SDL's video start-up opens the session bus, and libdbus keeps a buffer it no longer points
// to; the leak checker of sanitizer builds would blame it on whichever test ran.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace vavodor {
namespace {

constexpr int32_t kDrawableWidth = 48;
constexpr int32_t kDrawableHeight = 24;
constexpr uint32_t kClear = 0xFF332211;  // bytes 11 22 33 FF

class PresenterGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!window.ok()) {
      GTEST_SKIP() << window.why();
    }
    window.MakeCurrent();
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kDrawableWidth, kDrawableHeight);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  void TearDown() override {
    if (window.ok()) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &target);
      glDeleteRenderbuffers(1, &colour);
    }
  }

  void Clear() {
    glClearColor(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Clears the drawable, presents source of dib into dest and compares every drawable pixel with
  // the CPU's idea of it; what names the case in a failure.
  void ExpectPresented(DisplaySurface& dib, PresentTarget& presentTarget, const PixelLookup& lookup,
                       const PresentRect& source, const PresentRect& dest, const std::string& what);

  // The drawable as RGBA rows, top row first.
  std::vector<uint32_t> ReadBack() {
    std::vector<uint32_t> rows(kDrawableWidth * kDrawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glReadPixels(0, 0, kDrawableWidth, kDrawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint32_t> top(rows.size());
    for (int32_t y = 0; y < kDrawableHeight; ++y) {
      std::copy_n(rows.begin() + (kDrawableHeight - 1 - y) * kDrawableWidth, kDrawableWidth,
                  top.begin() + y * kDrawableWidth);
    }
    return top;
  }

  testing::HiddenGlWindow& window = testing::HiddenGlWindow::Shared();
  GLuint colour = 0;
  GLuint target = 0;
};

// What a nearest-neighbour stretch of source into dest shows at drawable pixel (x, y).
uint32_t Expected(const DisplaySurface& dib, const PixelLookup& lookup, const PresentRect& source,
                  const PresentRect& dest, int32_t x, int32_t y) {
  if (x < dest.x || x >= dest.x + dest.width || y < dest.y || y >= dest.y + dest.height) {
    return kClear;
  }
  const int32_t sx = source.x + ((x - dest.x) * 2 + 1) * source.width / (2 * dest.width);
  const int32_t sy = source.y + ((y - dest.y) * 2 + 1) * source.height / (2 * dest.height);
  return lookup[dib.GetPixel(sx, sy)];
}

void PresenterGlTest::ExpectPresented(DisplaySurface& dib, PresentTarget& presentTarget,
                                      const PixelLookup& lookup, const PresentRect& source,
                                      const PresentRect& dest, const std::string& what) {
  Clear();
  dib.StretchBlt(presentTarget, dest.x, dest.y, dest.width, dest.height, source.x, source.y,
                 source.width, source.height);
  const std::vector<uint32_t> picture = ReadBack();
  for (int32_t y = 0; y < kDrawableHeight; ++y) {
    for (int32_t x = 0; x < kDrawableWidth; ++x) {
      ASSERT_EQ(picture[y * kDrawableWidth + x], Expected(dib, lookup, source, dest, x, y))
          << what << ", at " << x << "," << y;
    }
  }
}

TEST_F(PresenterGlTest, BothPathsShowTheFrameUprightInEitherRowOrder) {
  const auto rgb = testing::RampTriples();
  const PixelLookup lookup = BuildRgbaLookup(rgb.data());
  struct Case {
    PresentRect source;
    PresentRect dest;
  };
  // 1:1 at an offset, doubled, and a part of the frame enlarged three times.
  const Case cases[] = {{{0, 0, 10, 5}, {3, 2, 10, 5}},
                        {{0, 0, 10, 5}, {5, 4, 20, 10}},
                        {{2, 1, 4, 3}, {0, 0, 12, 9}}};
  for (bool accelerated : {true, false}) {
    std::string error;
    std::unique_ptr<Presenter> presenter =
        accelerated ? CreateAcceleratedPresenter(&error) : CreatePlainPresenter(&error);
    ASSERT_NE(presenter, nullptr) << error;
    EXPECT_EQ(presenter->IsAccelerated(), accelerated);
    for (int32_t orientation : {kBottomUp, kTopDown}) {
      testing::DisplayStateGuard guard(orientation, accelerated);
      IdentityPalette palette;
      palette.CreateFromTriples(rgb.data());
      DisplaySurface dib;
      dib.Create(10, 5, &palette);  // stride 12: the padding must not show
      for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
          dib.SetPixel(x, y, testing::TestPixel(x, y));
        }
      }
      PresentTarget presentTarget{*presenter, kDrawableWidth, kDrawableHeight};
      for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(ExpectPresented(dib, presentTarget, lookup, c.source, c.dest,
                                                std::string(accelerated ? "accelerated" : "plain") +
                                                    ", orientation " + std::to_string(orientation) +
                                                    ", dest x " + std::to_string(c.dest.x) +
                                                    " width " + std::to_string(c.dest.width)));
      }
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
  }
}

// Picking under the mouse maps a view pixel to a canvas pixel with ViewToCanvas: at sizes that are
// no whole multiple of the frame, enlarged and shrunk, and at the program's own 1 and 2 times,
// each view pixel shows the frame pixel it names, on both paths. (None of these sizes puts a view
// pixel's centre exactly on the edge between two frame pixels, where the presenters' floating
// point may sample either.)
TEST_F(PresenterGlTest, EachViewPixelShowsTheCanvasPixelViewToCanvasNames) {
  // A colour of its own for each pixel of a frame of up to 250 pixels.
  const auto Distinct = [](int32_t x, int32_t y, int32_t width) {
    return static_cast<uint8_t>(1 + x + width * y);
  };
  const auto rgb = testing::RampTriples();
  const PixelLookup lookup = BuildRgbaLookup(rgb.data());
  struct Case {
    int32_t frameWidth;
    int32_t frameHeight;
    PresentRect view;
  };
  const Case cases[] = {{12, 6, {0, 0, 20, 10}}, {12, 6, {3, 5, 28, 14}}, {12, 6, {1, 1, 12, 6}},
                        {12, 6, {2, 0, 24, 12}}, {20, 10, {4, 3, 12, 6}}, {12, 6, {0, 2, 44, 22}}};
  for (bool accelerated : {true, false}) {
    std::string error;
    std::unique_ptr<Presenter> presenter =
        accelerated ? CreateAcceleratedPresenter(&error) : CreatePlainPresenter(&error);
    ASSERT_NE(presenter, nullptr) << error;
    for (int32_t orientation : {kBottomUp, kTopDown}) {
      testing::DisplayStateGuard guard(orientation, accelerated);
      IdentityPalette palette;
      palette.CreateFromTriples(rgb.data());
      PresentTarget presentTarget{*presenter, kDrawableWidth, kDrawableHeight};
      for (const Case& c : cases) {
        DisplaySurface dib;
        dib.Create(c.frameWidth, c.frameHeight, &palette);
        for (int32_t y = 0; y < c.frameHeight; ++y) {
          for (int32_t x = 0; x < c.frameWidth; ++x)
            dib.SetPixel(x, y, Distinct(x, y, c.frameWidth));
        }
        const PresentRect& view = c.view;
        Clear();
        dib.StretchBlt(presentTarget, view.x, view.y, view.width, view.height, 0, 0, c.frameWidth,
                       c.frameHeight);
        const std::vector<uint32_t> picture = ReadBack();
        for (int32_t y = 0; y < view.height; ++y) {
          for (int32_t x = 0; x < view.width; ++x) {
            const CanvasPixel at =
                ViewToCanvas(x, y, view.width, view.height, c.frameWidth, c.frameHeight);
            ASSERT_TRUE(at.inside);
            ASSERT_EQ(picture[(view.y + y) * kDrawableWidth + view.x + x],
                      lookup[Distinct(at.x, at.y, c.frameWidth)])
                << (accelerated ? "accelerated" : "plain") << ", orientation " << orientation
                << ", frame " << c.frameWidth << "x" << c.frameHeight << " in " << view.width << "x"
                << view.height << ", at " << x << "," << y;
          }
        }
      }
    }
  }
}

// A wide frame is converted a band of rows at a time: windows onto it across the band edges,
// including the short last band, show the right rows in either row order.
TEST_F(PresenterGlTest, AWideFrameShowsEveryBandInPlace) {
  const auto rgb = testing::RampTriples();
  const PixelLookup lookup = BuildRgbaLookup(rgb.data());
  const PresentRect dest{0, 0, kDrawableWidth, kDrawableHeight};
  const PresentRect sources[] = {{1000, 5, kDrawableWidth, kDrawableHeight},
                                 {2000, 16, kDrawableWidth, kDrawableHeight}};
  for (bool accelerated : {false, true}) {
    std::string error;
    std::unique_ptr<Presenter> presenter =
        accelerated ? CreateAcceleratedPresenter(&error) : CreatePlainPresenter(&error);
    ASSERT_NE(presenter, nullptr) << error;
    for (int32_t orientation : {kBottomUp, kTopDown}) {
      testing::DisplayStateGuard guard(orientation, accelerated);
      IdentityPalette palette;
      palette.CreateFromTriples(rgb.data());
      DisplaySurface dib;
      dib.Create(2048, 40, &palette);  // 16 rows a band: bands of 16, 16 and 8 rows
      for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 2048; ++x) {
          dib.SetPixel(x, y, static_cast<uint8_t>(x * 3 + y * 37));  // no two rows alike
        }
      }
      PresentTarget presentTarget{*presenter, kDrawableWidth, kDrawableHeight};
      for (const PresentRect& source : sources) {
        ASSERT_NO_FATAL_FAILURE(ExpectPresented(dib, presentTarget, lookup, source, dest,
                                                std::string(accelerated ? "accelerated" : "plain") +
                                                    ", orientation " + std::to_string(orientation) +
                                                    ", source row " + std::to_string(source.y)));
      }
    }
  }
}

TEST_F(PresenterGlTest, APaletteChangeShowsInTheNextPresent) {
  std::string error;
  std::unique_ptr<Presenter> presenter = CreateAcceleratedPresenter(&error);
  ASSERT_NE(presenter, nullptr) << error;
  const uint8_t frame[4] = {5, 5, 5, 5};
  std::array<uint8_t, 768> rgb{};
  presenter->UploadFrame(frame, 4, 1, 4, kTopDown);
  for (uint8_t red : {uint8_t{10}, uint8_t{200}}) {
    rgb[5 * 3] = red;
    presenter->SetPalette(rgb.data());
    Clear();
    presenter->Present({0, 0, 4, 1}, {0, 0, 4, 1}, kDrawableWidth, kDrawableHeight);
    EXPECT_EQ(ReadBack()[0], 0xFF000000u | red);
  }
}

TEST_F(PresenterGlTest, StartPresentationFollowsTheSettings) {
  testing::DisplayStateGuard guard(kBottomUp);
  Presentation plain = StartPresentation(1, 0);
  ASSERT_NE(plain.presenter, nullptr) << plain.error;
  EXPECT_FALSE(plain.presenter->IsAccelerated());
  EXPECT_FALSE(displayState.accelerated);
  EXPECT_EQ(PresentationAboutText(plain.state), "Accelerated presentation is not being used");

  // Under Xvfb the renderer is Mesa's software one, where the plain path is taken; on a GPU the
  // accelerated one with the forced row order.
  Presentation probed = StartPresentation(0, 1);
  ASSERT_NE(probed.presenter, nullptr) << probed.error;
  EXPECT_EQ(GpuPathAvailable(), !SoftwareRenderer());
  EXPECT_EQ(probed.presenter->IsAccelerated(), GpuPathAvailable());
  EXPECT_EQ(displayState.accelerated, GpuPathAvailable());
  EXPECT_EQ(displayState.orientation, kBottomUp);
  EXPECT_EQ(PresentationAboutText(probed.state),
            GpuPathAvailable() ? "Accelerated presentation is being used, orientation is bottom-up"
                               : "Accelerated presentation is not being used");
}

}  // namespace
}  // namespace vavodor
