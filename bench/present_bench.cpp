// Presenting one frame on each path at the four usual render sizes, shown 1:1 in a window as
// the program shows it: the surface's StretchBlt (palette, upload of the frame, copy into the
// window's back buffer) and a glFinish, so the GPU's share is counted too. The buffer swap is
// left out: it is the window system's, the same on every path. Run under
// `xvfb-run -a -s "-screen 0 1920x1200x24"`; without a display the GL cases are skipped. The
// CPU conversion of the plain path is measured on its own as well. The figure to compare with
// rendering is ns_per_pixel.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_engine.h"
#include "display/display_state.h"
#include "display/display_surface.h"
#include "display/frame_convert.h"
#include "display/identity_palette.h"
#include "display/presenter_gl.h"
#include "engine/keyboard_controls.h"
#include "keys_script.h"

namespace vavodor {
namespace {

constexpr int32_t kMaxWidth = 1920;
constexpr int32_t kMaxHeight = 1200;
constexpr const char* kDemoArchive = VAVODOR_DEMO_DIR "/VAVODOR.REZ";
constexpr const char* kDemoKeys = VAVODOR_SOURCE_DIR "/worlds/demo/bench.keys";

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
void PaintFrame(DisplaySurface& dib) {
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

// A window as large as the largest frame, with an OpenGL 3.0 context as the program asks
// for, made once and kept: the frames go to its default framebuffer. A window's framebuffer
// is not an off-screen one: software GL keeps its rows the other way up and in the display's
// byte order, and what a copy into it costs depends on that.
struct GlBench {
  GlBench() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      why = std::string("no display: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("vavodor-present-bench", 0, 0, kMaxWidth, kMaxHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
      why = std::string("no OpenGL window: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready = true;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int drawableWidth = 0;
  int drawableHeight = 0;
  std::string why;
  bool ready = false;
};

GlBench& TheGlBench() {
  static GlBench bench;
  return bench;
}

void BM_Present(benchmark::State& state, bool accelerated) {
  GlBench& gl = TheGlBench();
  if (!gl.ready) {
    state.SkipWithError((gl.why + "; run under xvfb-run").c_str());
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
  IdentityPalette palette;
  palette.CreateFromTriples(rgb.data());
  DisplaySurface dib;
  dib.Create(width, height, &palette);
  PaintFrame(dib);
  PresentTarget target{*presenter, gl.drawableWidth, gl.drawableHeight};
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

void BM_ConvertFrameToPixels(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  const auto rgb = BenchPalette();
  const PixelLookup lookup = BuildBgraLookup(rgb.data());
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < frame.size(); ++i) {
    frame[i] = static_cast<uint8_t>(i * 7);
  }
  std::vector<uint32_t> out(frame.size());
  for (auto _ : state) {
    ConvertFrameToPixels(frame.data(), width, height, width, kBottomUp, lookup, kTopDown,
                         out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetPixelCounter(state, int64_t{width} * height);
}

// The program's own loop at each size: a frame of the demo world's benchmark walk rendered, then
// presented on the path the probe would choose here, each timed on its own, the walk started
// again at its end. Run in one process, the two figures see the same machine at the same time,
// so their ratio holds even where the machine's speed wanders from run to run.
void BM_RenderThenPresent(benchmark::State& state) {
  GlBench& gl = TheGlBench();
  if (!gl.ready) {
    state.SkipWithError((gl.why + "; run under xvfb-run").c_str());
    return;
  }
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  render_tool::KeysScript walk;
  if (Status s = walk.Load(kDemoKeys); !s.ok()) {
    state.SkipWithError(s.message().c_str());
    return;
  }
  Presentation presentation = StartPresentation(0, 0);
  if (presentation.presenter == nullptr) {
    state.SkipWithError(presentation.error.c_str());
    return;
  }
  const DisplayState saved = displayState;
  PresentTarget target{*presentation.presenter, gl.drawableWidth, gl.drawableHeight};
  auto engine = std::make_unique<ScreenEngine>();
  KeyboardControls controls;
  int64_t frame = walk.FrameCount();
  using Clock = std::chrono::steady_clock;
  double renderNs = 0;
  double presentNs = 0;
  for (auto _ : state) {
    if (frame == walk.FrameCount()) {
      state.PauseTiming();
      engine = std::make_unique<ScreenEngine>();
      if (Status s = engine->Load(width, height, displayState.orientation, kDemoArchive, 1);
          !s.ok()) {
        state.SkipWithError(s.message().c_str());
        break;
      }
      controls = KeyboardControls{};
      frame = 0;
      state.ResumeTiming();
    }
    const auto begin = Clock::now();
    engine->SetTime(static_cast<int32_t>(frame * 55));
    controls.ReadKeyboard(walk.ForFrame(frame), *engine);
    engine->Frame();
    const auto rendered = Clock::now();
    engine->Present(target);
    glFinish();
    const auto presented = Clock::now();
    renderNs += std::chrono::duration<double, std::nano>(rendered - begin).count();
    presentNs += std::chrono::duration<double, std::nano>(presented - rendered).count();
    ++frame;
  }
  displayState = saved;
  const double frames = static_cast<double>(state.iterations());
  const double pixels = frames * width * height;
  state.counters["render_ns_per_pixel"] = renderNs / pixels;
  state.counters["present_ns_per_pixel"] = presentNs / pixels;
  state.counters["present_per_render"] = presentNs / renderNs;
  state.SetLabel(presentation.state.accelerated ? "accelerated" : "plain");
}

void RenderSizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Args({1920, 1200});
  b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_PresentAccelerated)->Apply(RenderSizes);
BENCHMARK(BM_PresentPlain)->Apply(RenderSizes);
BENCHMARK(BM_ConvertFrameToPixels)->Apply(RenderSizes);
BENCHMARK(BM_RenderThenPresent)->Apply(RenderSizes);

}  // namespace
}  // namespace vavodor
