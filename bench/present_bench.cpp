// Presenting one frame on each path at the four usual render sizes, shown 1:1: the surface's
// StretchBlt (palette, upload of the frame, draw) and a glFinish, so the GPU's share is counted
// too. The picture goes to an off-screen framebuffer of a hidden window; without a display the
// GL cases are skipped (run under xvfb-run). The CPU conversion of the plain path is measured on
// its own as well. The figure to compare with rendering is ns_per_pixel.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/dib_g.h"
#include "display/display_state.h"
#include "display/frame_convert.h"
#include "display/hidden_gl_window.h"
#include "display/pal_id.h"
#include "display/presenter_gl.h"

namespace vavodor {
namespace {

constexpr int32_t kMaxWidth = 1920;
constexpr int32_t kMaxHeight = 1200;

std::array<uint8_t, 768> BenchPalette() {
  std::array<uint8_t, 768> rgb{};
  for (int32_t i = 0; i < 256; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(i);
    rgb[i * 3 + 1] = static_cast<uint8_t>(i * 7);
    rgb[i * 3 + 2] = static_cast<uint8_t>(255 - i);
  }
  return rgb;
}

// A frame that is not flat, so that nothing can be skipped.
void PaintFrame(CDibG& dib) {
  for (int32_t y = 0; y < dib.GetHeight(); ++y) {
    uint8_t* row = dib.GetRowPtr(y);
    for (int32_t x = 0; x < dib.GetWidth(); ++x) {
      row[x] = static_cast<uint8_t>(x * 3 + y * 5);
    }
  }
}

void SetPixelCounter(benchmark::State& state, int64_t pixels) {
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(pixels) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The hidden window and an off-screen target as large as the largest frame, made once.
struct GlBench {
  GlBench() {
    if (!window.ok()) {
      return;
    }
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kMaxWidth, kMaxHeight);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  testing::HiddenGlWindow& window = testing::HiddenGlWindow::Shared();
  GLuint colour = 0;
  GLuint target = 0;
  bool ready = false;
};

GlBench& TheGlBench() {
  static GlBench bench;
  return bench;
}

void BM_Present(benchmark::State& state, bool accelerated) {
  GlBench& gl = TheGlBench();
  if (!gl.ready) {
    state.SkipWithError(("no OpenGL here (" + gl.window.why() + "); run under xvfb-run").c_str());
    return;
  }
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  std::string error;
  std::unique_ptr<Presenter> presenter =
      accelerated ? CreateAcceleratedPresenter(&error) : CreatePlainPresenter(&error);
  if (presenter == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Each path with the row order it runs with in the program.
  const DisplayState saved = displayState;
  displayState.accelerated = accelerated;
  displayState.orientation = accelerated ? kTopDown : kBottomUp;
  const auto rgb = BenchPalette();
  CPalId palette;
  palette.CreateFromTriples(rgb.data());
  CDibG dib;
  dib.Create(width, height, &palette);
  PaintFrame(dib);
  PresentTarget target{*presenter, kMaxWidth, kMaxHeight};
  for (auto _ : state) {
    dib.StretchBlt(target, 0, 0, width, height, 0, 0, width, height);
    glFinish();
  }
  displayState = saved;
  SetPixelCounter(state, int64_t{width} * height);
}

void BM_PresentAccelerated(benchmark::State& state) {
  BM_Present(state, true);
}
void BM_PresentPlain(benchmark::State& state) {
  BM_Present(state, false);
}

void BM_ConvertFrameToRgba(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  const auto rgb = BenchPalette();
  const RgbaLookup lookup = BuildRgbaLookup(rgb.data());
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < frame.size(); ++i) {
    frame[i] = static_cast<uint8_t>(i * 7);
  }
  std::vector<uint32_t> out(frame.size());
  for (auto _ : state) {
    ConvertFrameToRgba(frame.data(), width, height, width, kBottomUp, lookup, kBottomUp,
                       out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetPixelCounter(state, int64_t{width} * height);
}

void RenderSizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Args({1920, 1200});
  b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_PresentAccelerated)->Apply(RenderSizes);
BENCHMARK(BM_PresentPlain)->Apply(RenderSizes);
BENCHMARK(BM_ConvertFrameToRgba)->Apply(RenderSizes);

}  // namespace
}  // namespace vavodor
