// vavodor-render: the engine without a window. Loads a world, plays a keys file frame by frame
// and writes the last frame (raw palette indices or a PNG), a per-frame trace of the camera, or
// benchmark figures. Errors give one line on stderr and exit status 1.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "frame_bench.h"
#include "keys_script.h"
#include "png_output.h"
#include "render/canvas.h"
#include "vavodor_version.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor::render_tool {
namespace {

constexpr int32_t kMaxSide = 16384;
constexpr int32_t kMillisecondsPerFrame = 55;  // the clock a frame is given
constexpr int32_t kTextureTexels = 128 * 128;

struct Options {
  std::string dataDir = ".";
  std::string size = "320x200";
  int32_t orientation = kTopDown;
  uint32_t seed = 1;
  int64_t frames = 1;
  std::string keysPath;
  std::string rawPath;
  std::string rawFramesPath;
  std::string pngPath;
  bool trace = false;
  bool bench = false;
  bool pick = false;
  int32_t threads = 1;
  int64_t warmup = 0;
  int32_t frameRate = 0;  // frames a second; 0: one after another
};

// "WxH"; the canvas then clears the width's two low bits.
Status ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t x = text.find('x');
  const auto number = [](const std::string& s, int32_t& out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    out = std::stoi(s);
    return true;
  };
  if (x == std::string::npos || !number(text.substr(0, x), width) ||
      !number(text.substr(x + 1), height) || width < 4 || height < 1 || width > kMaxSide ||
      height > kMaxSide) {
    return Status::Error("--size " + text + ": expected WxH, a width from 4 and a height from 1 " +
                         "to " + std::to_string(kMaxSide));
  }
  return Status::Ok();
}

Status WriteRaw(const std::string& path, const Canvas& canvas) {
  std::ofstream out(path, std::ios::binary);
  for (int32_t r = 0; out && r < canvas.height; ++r) {
    out.write(reinterpret_cast<const char*>(canvas.rowTable[r]), canvas.width);
  }
  out.close();
  if (!out) {
    return Status::Error(path + ": cannot write the frame");
  }
  return Status::Ok();
}

template <typename T>
int64_t IndexIn(const std::vector<T>& array, const T* item) {
  return item == nullptr ? -1 : static_cast<int64_t>(item - array.data());
}

void PrintTrace(int64_t frame, const Engine& engine) {
  const Camera& camera = *engine.GetCamera();
  const Map& map = *engine.GetMap();
  std::printf("%lld %d %d %d %d %d %lld %lld\n", static_cast<long long>(frame), camera.x, camera.y,
              camera.z, camera.yaw, engine.GetCanvas()->pitch,
              static_cast<long long>(IndexIn(map.regions, camera.region)),
              static_cast<long long>(IndexIn(map.sectors, camera.sector)));
}

// A texture for the fill measurement: the world's first full-size texture, else a pattern.
std::vector<uint8_t> FillTexture(const Map& map) {
  for (const Bitmap& texture : map.textures) {
    if (texture.pixels != nullptr && texture.width * texture.height >= kTextureTexels) {
      return std::vector<uint8_t>(texture.pixels, texture.pixels + kTextureTexels);
    }
  }
  std::vector<uint8_t> pattern(kTextureTexels);
  for (int32_t i = 0; i < kTextureTexels; ++i) {
    pattern[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37) ^ (i >> 7));
  }
  return pattern;
}

// The fill is measured as many times as there were frames, within reason.
int32_t FillRepetitions(int64_t frames) {
  return static_cast<int32_t>(std::clamp<int64_t>(frames, 5, 101));
}

// The headline figures are means (the total time over the frames), which is what a walk costs;
// the median beside them shows how much of that is a few slow frames.
void PrintBench(const Engine& engine, std::vector<double> frameNs) {
  const Canvas& canvas = *engine.GetCanvas();
  const double pixels = static_cast<double>(canvas.width) * canvas.height;
  const FrameFigures figures = SummariseFrames(std::move(frameNs));
  const std::vector<uint8_t> texture = FillTexture(*engine.GetMap());
  std::vector<uint8_t> scratch(static_cast<size_t>(canvas.width) * canvas.height);
  const int32_t repetitions = FillRepetitions(figures.frames);
  const double fill = MeasureFillNsPerPixel(texture.data(), canvas.colorTable, scratch.data(),
                                            canvas.width, canvas.height, repetitions);
  std::printf("frames %lld\n", static_cast<long long>(figures.frames));
  std::printf("ms_per_frame %.4f\n", figures.meanNs / 1e6);
  std::printf("median_ms_per_frame %.4f\n", figures.medianNs / 1e6);
  std::printf("fps %.1f\n", figures.meanNs > 0 ? 1e9 / figures.meanNs : 0.0);
  std::printf("ns_per_pixel %.3f\n", figures.meanNs / pixels);
  std::printf("fill_ns_per_pixel %.3f\n", fill);
}

// What the pool can do at this size at all: the fill of the fill figure drawn by the pool in its
// pieces, frame after frame (strips_fill_ms_per_frame). Work that needs no walk, splits evenly and
// shares nothing it writes, yet pays for the waking, the waits and the slowest core, as the
// frames do: against the fill on one thread, a speed-up the renderer's cannot be expected to
// pass (bench/threads/speedup.sh). Nothing where the pool does not draw frames of this size.
// Overwrites the picture.
void PrintPoolFill(const Engine& engine, int64_t frames) {
  FrameThreads* pool = engine.GetFrameThreads();
  if (pool == nullptr)
    return;
  const std::vector<uint8_t> texture = FillTexture(*engine.GetMap());
  const double ns =
      MeasurePoolFillNs(*pool, *engine.GetCanvas(), texture.data(), FillRepetitions(frames));
  if (ns <= 0.0)
    return;
  std::printf("strips_fill_ms_per_frame %.4f\n", ns / 1e6);
}

// Frame `frame` of the walk: its clock, the keys held during it, and the engine's frame.
void StepWalk(Engine& engine, KeyboardControls& controls, const KeysScript& keys, int64_t frame) {
  engine.SetTime(static_cast<int32_t>(frame * kMillisecondsPerFrame));
  controls.ReadKeyboard(keys.ForFrame(frame), engine);
  engine.Frame();
}

// Draws frames of the walk untimed, so that the timed frames begin on running cores and a pool
// whose threads have settled: the first hundred or so frames on a new pool of 8 threads were seen
// to take twice to three times as long as the rest (its threads being placed on cores, cores
// waking up), a third of a 640x400 walk's time. The caller loads the world again afterwards,
// which puts the world and the random numbers back as they were; the clock goes back here.
void WarmUp(Engine& engine, const KeysScript& keys, int64_t frames) {
  KeyboardControls controls;
  for (int64_t frame = 0; frame < frames; ++frame)
    StepWalk(engine, controls, keys, frame);
  // The next time given is 0 again, and the engine counts a frame's step from the last one.
  engine.SetTime(0);
}

// Sleeps until a paced frame is due, as the window does: the drawing threads, which have gone to
// sleep since the last frame, are woken ahead of it.
void WaitForFrame(Engine& engine, std::chrono::steady_clock::time_point due) {
  const std::chrono::microseconds lead(engine.FrameLeadMicroseconds());
  if (lead.count() > 0) {
    std::this_thread::sleep_until(due - lead);
    engine.PrepareFrame();
  }
  std::this_thread::sleep_until(due);
}

Status Run(const Options& options) {
  int32_t width = 0;
  int32_t height = 0;
  if (Status s = ParseSize(options.size, width, height); !s.ok()) {
    return s;
  }
  KeysScript keys;
  if (!options.keysPath.empty()) {
    if (Status s = keys.Load(options.keysPath); !s.ok()) {
      return s;
    }
  }
  // A missing or unreadable archive is reported by the load, naming the file and the reason.
  const std::string archive = (std::filesystem::path(options.dataDir) / "VAVODOR.REZ").string();
  Engine engine;
  const auto load = [&] {
    return engine.Load(width, height, options.orientation, archive.c_str(), options.seed);
  };
  if (Status s = load(); !s.ok()) {
    return s;
  }
  engine.SetPicking(options.pick);
  engine.SetRenderThreads(options.threads);
  if (options.warmup > 0) {
    WarmUp(engine, keys, options.warmup);
    if (Status s = load(); !s.ok()) {
      return s;
    }
  }
  const FrameThreads::Totals warmupStrips = engine.GetStripTotals();
  KeyboardControls controls;
  std::vector<double> frameNs;
  if (options.bench) {
    // Enough for any usual run; a longer one grows the vector as it goes.
    frameNs.reserve(static_cast<size_t>(std::min<int64_t>(options.frames, 1 << 20)));
  }
  std::ofstream rawFrames;
  if (!options.rawFramesPath.empty()) {
    rawFrames.open(options.rawFramesPath, std::ios::binary | std::ios::trunc);
  }
  using Clock = std::chrono::steady_clock;
  const auto firstFrame = Clock::now();
  for (int64_t frame = 0; frame < options.frames; ++frame) {
    if (options.frameRate > 0)
      WaitForFrame(engine,
                   firstFrame + std::chrono::microseconds(frame * 1'000'000 / options.frameRate));
    const auto begin = Clock::now();
    StepWalk(engine, controls, keys, frame);
    if (options.bench) {
      frameNs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - begin).count());
    }
    if (options.trace) {
      PrintTrace(frame, engine);
    }
    if (rawFrames.is_open()) {
      const Canvas& canvas = *engine.GetCanvas();
      for (int32_t r = 0; r < canvas.height; ++r) {
        rawFrames.write(reinterpret_cast<const char*>(canvas.rowTable[r]), canvas.width);
      }
    }
  }
  if (rawFrames.is_open()) {
    rawFrames.close();
  }
  if (!options.rawFramesPath.empty() && !rawFrames) {
    return Status::Error(options.rawFramesPath + ": cannot write the frames");
  }
  const Canvas& canvas = *engine.GetCanvas();
  if (!options.rawPath.empty()) {
    if (Status s = WriteRaw(options.rawPath, canvas); !s.ok()) {
      return s;
    }
  }
  if (!options.pngPath.empty()) {
    // The row table already runs top row first.
    if (Status s = WritePalettePng(options.pngPath, canvas.rowTable.data(), canvas.width,
                                   canvas.height, canvas.palette);
        !s.ok()) {
      return s;
    }
  }
  if (options.bench) {
    const auto timedFrames = static_cast<int64_t>(frameNs.size());
    PrintBench(engine, std::move(frameNs));
    std::printf("threads %d\n", engine.GetRenderThreads());
    // All strips' drawing time a frame, without waits: against one thread's ms_per_frame it
    // shows what drawing in strips costs more (each strip sets up what it shows, and a core
    // runs slower while the others are busy); against threads × ms_per_frame, what is waited.
    const FrameThreads::Totals t = engine.GetStripTotals();
    if (const int64_t frames = t.frames - warmupStrips.frames; frames > 0) {
      std::printf(
          "strips_draw_ms_per_frame %.4f\n",
          static_cast<double>(t.drawNs - warmupStrips.drawNs) / 1e6 / static_cast<double>(frames));
      // How the pool cut the last frame: it tries a few ways and keeps to the fastest.
      if (t.last.bands > 1 && t.last.whole > 0)
        std::printf("strips_layout %dx%d, %d whole\n", t.last.strips, t.last.bands, t.last.whole);
      else
        std::printf("strips_layout %dx%d\n", t.last.strips, t.last.bands);
    }
    PrintPoolFill(engine, timedFrames);
    // Paced frames: how long ahead of each frame its threads were last woken.
    if (options.frameRate > 0)
      std::printf("wake_ahead_ms %.3f\n",
                  static_cast<double>(engine.FrameLeadMicroseconds()) / 1e3);
  }
  return Status::Ok();
}

}  // namespace
}  // namespace vavodor::render_tool

int main(int argc, char** argv) {
  using vavodor::render_tool::Options;
  Options options;
  CLI::App app("Runs the VavOdor engine without a window: renders a world headless.",
               "vavodor-render");
  app.add_option("--data", options.dataDir, "directory of VAVODOR.REZ")->capture_default_str();
  app.add_option("--size", options.size, "render size WxH")->capture_default_str();
  app.add_option("--orientation", options.orientation, "row order: 1 bottom-up, 2 top-down")
      ->check(CLI::IsMember({1, 2}))
      ->capture_default_str();
  app.add_option("--seed", options.seed, "seed of the random-number generator")
      ->capture_default_str();
  app.add_option("--frames", options.frames, "frames to render")
      ->check(CLI::Range(int64_t{1}, int64_t{100000000}))
      ->capture_default_str();
  app.add_option("--keys", options.keysPath, "keys file: lines \"<count> <key>[+<key>...]\"");
  app.add_option("--raw", options.rawPath,
                 "write the last frame as palette indices, top row first");
  app.add_option("--raw-frames", options.rawFramesPath,
                 "write every frame as palette indices, one after another");
  app.add_option("--png", options.pngPath, "write the last frame as a PNG");
  app.add_flag("--trace", options.trace, "print 'frame x y z yaw pitch region sector' per frame");
  app.add_flag("--bench", options.bench,
               "print timing figures after the frames: means over the frames (ms_per_frame, "
               "fps, ns_per_pixel), the median frame and the fill figure");
  app.add_flag("--pick", options.pick,
               "record what drew each pixel, as the level editor does (the frames stay the "
               "same; with --bench, what it costs)");
  app.add_option("--threads", options.threads,
                 "threads that draw each frame, in column strips (0: one per core); the frames "
                 "are the same whatever the count")
      ->check(CLI::Range(0, 256))
      ->capture_default_str();
  app.add_option("--warmup", options.warmup,
                 "frames of the walk drawn untimed before the frames, after which the world is "
                 "loaded again (for --bench: the cores and threads are running when the timing "
                 "starts); the frames are the same")
      ->check(CLI::Range(int64_t{0}, int64_t{100000000}))
      ->capture_default_str();
  app.add_option("--frame-rate", options.frameRate,
                 "frames a second, each drawn when it is due, as the window does (0: one after "
                 "another); with --bench the frames alone are timed")
      ->check(CLI::Range(0, 1000))
      ->capture_default_str();
  app.set_version_flag("--version", std::string("vavodor-render ") + vavodor::kVersion);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "vavodor-render: %s\n", error.what());
    return 1;
  }
  const vavodor::Status status = vavodor::render_tool::Run(options);
  if (!status.ok()) {
    std::fprintf(stderr, "vavodor-render: %s\n", status.message().c_str());
    return 1;
  }
  return 0;
}
