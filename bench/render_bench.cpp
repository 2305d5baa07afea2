// Drawing frames of a fixed scene at the four reference sizes: a 12 × 12 maze of 160-unit rooms
// (textured walls, floors and ceilings; every fourth room lower, with steps up out of it, and
// open to the sky) seen from eight places along a path, against the renderer's limit: one texel
// fetch, one colour lookup and one store per pixel in memory order. Counters: ns per pixel of the
// scene and of the limit. Two more cases follow the cost of a frame with the size of the world:
// the same path through the maze alone and with ten times its regions out of sight, and through
// a grid of small rooms where a view crosses hundreds of regions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "render/sector_renderer.h"
#include "support/map_builder.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {
namespace {

constexpr int32_t kRooms = 12;
constexpr int32_t kRoomSize = 160;

std::vector<uint8_t> Text(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// A picture of width × height: squares of 16 pixels in two shades by seed, with a little grain,
// so a frame can be looked at.
std::vector<uint8_t> Image(uint16_t width, uint16_t height, uint32_t seed) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t square = ((x >> 4) + (y >> 4)) & 1;
      out.push_back(static_cast<uint8_t>(seed * 40 + square * 90 + ((x * 7 + y * 13) & 15)));
    }
  }
  return out;
}

// The grid's rooms, with some inner openings closed (both sides of each) so they form a maze,
// and every fourth room in a second sector 16 units lower and open to the sky, entered through
// openings into another sector.
//
// outOfSight: that many times the maze's regions again, in a grid of rooms far away that no
// opening leads to, so they add to the world but not to what is seen.
test::MapBuilder Maze(int32_t outOfSight = 0) {
  test::MapBuilder map;
  map.AddSquareGrid(kRooms, kRooms, kRoomSize, -kRooms * kRoomSize / 2, -kRooms * kRoomSize / 2);
  test::MapBuilder::SectorRecord open = map.sectors[0];
  open.regions.clear();
  open.floor = -16;
  open.ceilingFlags = 0;
  std::vector<uint32_t> sectorOf(map.regions.size(), 0);
  for (uint32_t r = 0; r < map.regions.size(); ++r) {
    if (r % 4 == 1) {
      open.regions.push_back(r);
      sectorOf[r] = 1;
    }
  }
  map.sectors[0].floorTexture = 1;
  map.sectors[0].ceilingTexture = 2;
  map.AddSector(open);  // listed later, so it is the sector of its regions
  uint32_t n = 0;
  for (auto& wall : map.walls) {
    wall.texture = n++ % 3;
    if (wall.type == 2 && (wall.a * 7 + wall.b * 13) % 5 == 0)
      wall.type = 1;
  }
  for (uint32_t r = 0; r < map.regions.size(); ++r) {
    for (uint32_t w : map.regions[r]) {
      auto& wall = map.walls[w];
      if (wall.type == 2 && sectorOf[wall.region] != sectorOf[r]) {
        wall.type = 4;
        wall.sector = sectorOf[wall.region];
      }
    }
  }
  if (outOfSight > 0) {
    // Rows of kRooms rooms each, a hundred thousand units east of the maze.
    map.AddSquareGrid(kRooms, kRooms * outOfSight, kRoomSize, 100000, 0);
  }
  return map;
}

class Scene {
 public:
  // world's first regions are a grid of columns × columns rooms of roomSize units centred on the
  // origin, in which the path lies.
  explicit Scene(const test::MapBuilder& world, int32_t columns = kRooms,
                 int32_t roomSize = kRoomSize)
      : columns(columns), roomSize(roomSize) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vavodor-render-bench-" + std::to_string(getpid()) + ".REZ"))
                                 .string();
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {
        {"MBMPS.TXT", Text("SPRITE.BIN\r\n")},
        {"SPRITE.BIN", Image(8, 8, 1)},
        {"MTXTS.TXT", Text("T0.BIN\r\nT1.BIN\r\nT2.BIN\r\n")},
        {"T0.BIN", Image(128, 128, 2)},
        {"T1.BIN", Image(128, 128, 3)},
        {"T2.BIN", Image(128, 128, 4)},
        {"MBMPOBJS.TXT", Text("")},
        {"MPLYOBJS.TXT", Text("")},
        {"MAP.RAM", world.Encode()}};
    ResMgr writer;
    bool ok = writer.Open(path.c_str(), kResCreate, 1, 99);
    for (const auto& [name, data] : entries) {
      ok = ok &&
           writer.Write(name.c_str(), data.data(), static_cast<uint32_t>(data.size()), nullptr);
    }
    ok = writer.Close() && ok;
    ok = ok && rez.Open(path.c_str(), kResMemory, 1, 99);
    std::filesystem::remove(path);
    pool.Init(5000, 12);
    theNodePool = &pool;
    const Status status = map.Load(rez, "MAP.RAM");
    if (!ok || !status.ok()) {
      std::fprintf(stderr, "cannot build the scene: %s %s\n", rez.Error().c_str(),
                   status.message().c_str());
    }
    const std::vector<uint8_t> sky = Image(512, 64, 5);
    map.sky.Create(512, 64);
    for (int x = 0; x < 512; ++x) {
      for (int y = 0; y < 64; ++y)
        map.sky.columns[x][y] = sky[4 + y * 512 + x];
    }
    colours.resize(kColorTableSize);
    for (int c = 0; c < 256; ++c) {
      for (int light = 0; light < 256; ++light) {
        colours[c * 256 + light] = static_cast<uint8_t>((c * light) >> 8);
      }
    }
  }

  static constexpr int kViews = 8;

  // Draws the frames of the path into a canvas of the given size; returns the pixels drawn.
  int64_t DrawPath(Canvas& canvas) {
    for (int i = 0; i < kViews; ++i)
      DrawView(i);
    ClearRenderState();
    return int64_t{kViews} * canvas.width * canvas.height;
  }

  void DrawView(int i) {
    camera.x = -700 + i * 170;
    camera.z = -720 + (i % 3) * 200;
    camera.y = 64;
    camera.yaw = i * 277;
    camera.region = &map.regions[static_cast<size_t>(Cell(camera.x) + Cell(camera.z) * columns)];
    camera.sector = camera.region->sector;
    DrawFrame(camera, *target);
  }

  void Attach(Canvas& canvas) {
    camera.map = &map;
    target = &canvas;
    canvas.AllocClipBuffers(8);
  }

  size_t Regions() const { return map.regions.size(); }

  std::vector<uint8_t> colours;

 private:
  int32_t Cell(int32_t v) const { return (v + columns * roomSize / 2) / roomSize; }

  int32_t columns;
  int32_t roomSize;  // world units

  ResMgr rez;
  NodePool pool;
  Map map;
  Camera camera;
  Canvas* target = nullptr;  // drawn into
};

Scene& TheScene() {
  static Scene scene(Maze());
  return scene;
}

// The maze's ground as a grid of 48 × 48 rooms of 40 units, every opening open: views through
// hundreds of small regions, where the cost per region shows.
test::MapBuilder FineGrid() {
  test::MapBuilder map;
  map.AddSquareGrid(48, 48, 40, -960, -960);
  map.sectors[0].floorTexture = 1;
  map.sectors[0].ceilingTexture = 2;
  uint32_t n = 0;
  for (auto& wall : map.walls)
    wall.texture = n++ % 3;
  return map;
}

// The maze alone and the maze with ten times its regions out of sight.
Scene& ScaleScene(int64_t outOfSight) {
  static Scene alone(Maze());
  static Scene crowded(Maze(10));
  return outOfSight == 0 ? alone : crowded;
}

void SetSize(benchmark::State& state, Canvas& canvas) {
  canvas.Init(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), kTopDown,
              TheScene().colours.data(), nullptr);
}

// Draws the scene's path at the benchmark's size, counting ns per pixel.
void DrawPathPerPixel(benchmark::State& state, Scene& scene) {
  Canvas canvas;
  SetSize(state, canvas);
  scene.Attach(canvas);
  int64_t pixels = 0;
  for (auto _ : state) {
    pixels += scene.DrawPath(canvas);
    benchmark::DoNotOptimize(canvas.pixels[0]);
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderFrames(benchmark::State& state) {
  DrawPathPerPixel(state, TheScene());
}

// The same path inside the maze and inside the maze with ten times as many regions out of sight:
// a frame should cost what it shows, so the two differ by little. Each iteration draws the path
// in both worlds, one after the other, so that a machine whose speed wanders slows both alike;
// counters: each world's time per frame and their ratio, crowded / alone.
void BM_RenderScale(benchmark::State& state) {
  Scene& alone = ScaleScene(0);
  Scene& crowded = ScaleScene(10);
  Canvas canvas;
  canvas.Init(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(0) * 5 / 8),
              kTopDown, alone.colours.data(), nullptr);
  using Clock = std::chrono::steady_clock;
  Clock::duration aloneTime{};
  Clock::duration crowdedTime{};
  int64_t frames = 0;
  for (auto _ : state) {
    for (Scene* scene : {&alone, &crowded}) {
      scene->Attach(canvas);
      const auto begin = Clock::now();
      scene->DrawPath(canvas);
      (scene == &alone ? aloneTime : crowdedTime) += Clock::now() - begin;
      benchmark::DoNotOptimize(canvas.pixels[0]);
    }
    frames += Scene::kViews;
  }
  const auto perFrameUs = [frames](Clock::duration t) {
    return std::chrono::duration<double, std::micro>(t).count() / static_cast<double>(frames);
  };
  state.counters["alone_us"] = perFrameUs(aloneTime);
  state.counters["crowded_us"] = perFrameUs(crowdedTime);
  state.counters["crowded_per_alone"] = perFrameUs(crowdedTime) / perFrameUs(aloneTime);
  state.counters["regions_alone"] = static_cast<double>(alone.Regions());
  state.counters["regions_crowded"] = static_cast<double>(crowded.Regions());
}

void BM_RenderFineGrid(benchmark::State& state) {
  static Scene scene(FineGrid(), 48, 40);
  DrawPathPerPixel(state, scene);
}

// The limit: per pixel in memory order, one texel fetch from a 128 × 128 texture, one colour
// lookup and one store.
void BM_FillLimit(benchmark::State& state) {
  Scene& scene = TheScene();
  Canvas canvas;
  SetSize(state, canvas);
  const std::vector<uint8_t> texture = Image(128, 128, 9);
  const uint8_t* texels = texture.data() + 4;
  const uint8_t* lit = scene.colours.data() + 128;
  const int64_t count = int64_t{canvas.width} * canvas.height;
  int64_t pixels = 0;
  for (auto _ : state) {
    uint8_t* out = canvas.pixels;
    uint32_t u = 0;
    for (int64_t i = 0; i < count; ++i) {
      out[i] = lit[texels[u & 16383] << 8];
      u += 129;
    }
    benchmark::DoNotOptimize(canvas.pixels[0]);
    pixels += count;
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Args({1920, 1200});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RenderFrames)->Apply(Sizes);
BENCHMARK(BM_FillLimit)->Apply(Sizes);
BENCHMARK(BM_RenderFineGrid)->Apply(Sizes);
BENCHMARK(BM_RenderScale)->Arg(320)->Arg(640)->ArgName("width")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vavodor
