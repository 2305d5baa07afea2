// Loading a world of 100,000 walls from a memory-resident archive: a 250 × 100 grid of square
// regions whose shared sides are openings with partners both ways, one sector, one sprite image
// and one texture. Covers the image checks, the derived geometry, the partner search and the
// lookup tree; the tree alone is measured too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/res_mgr.h"
#include "support/map_builder.h"
#include "world/map.h"

namespace vavodor {
namespace {

constexpr int32_t kColumns = 250;
constexpr int32_t kRows = 100;
constexpr int32_t kSquareSize = 64;

std::vector<uint8_t> Text(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> Image(uint16_t width, uint16_t height) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  out.resize(out.size() + size_t{width} * height, 42);
  return out;
}

// Writes the world archive once per process and opens it memory-resident.
class World {
 public:
  World() {
    path = (std::filesystem::temp_directory_path() /
            ("vavodor-map-bench-" + std::to_string(getpid()) + ".REZ"))
               .string();
    test::MapBuilder map;
    map.AddSquareGrid(kColumns, kRows, kSquareSize);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {
        {"MBMPS.TXT", Text("SPRITE.BIN\r\n")},
        {"SPRITE.BIN", Image(8, 8)},
        {"MTXTS.TXT", Text("WALL.BIN\r\n")},
        {"WALL.BIN", Image(64, 64)},
        {"MBMPOBJS.TXT", Text("")},
        {"MPLYOBJS.TXT", Text("")},
        {"MAP.RAM", map.Encode()}};
    ResMgr writer;
    bool ok = writer.Open(path.c_str(), kResCreate, 1, 99);
    for (const auto& [name, data] : entries) {
      ok = ok &&
           writer.Write(name.c_str(), data.data(), static_cast<uint32_t>(data.size()), nullptr);
    }
    ok = writer.Close() && ok;
    ok = ok && rez.Open(path.c_str(), kResMemory, 1, 99);
    if (!ok)
      std::fprintf(stderr, "cannot build %s: %s\n", path.c_str(), rez.Error().c_str());
    std::filesystem::remove(path);
  }

  std::string path;
  ResMgr rez;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_MapLoad(benchmark::State& state) {
  World& world = TheWorld();
  Map map;
  for (auto _ : state) {
    const Status status = map.Load(world.rez, "MAP.RAM");
    if (!status) {
      state.SkipWithError(status.message().c_str());
      break;
    }
    benchmark::DoNotOptimize(map.walls.data());
  }
  state.counters["walls"] = map.wallCount;
  state.counters["regions"] = map.regionCount;
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

void BM_RegionTreeBuild(benchmark::State& state) {
  World& world = TheWorld();
  Map map;
  const Status status = map.Load(world.rez, "MAP.RAM");
  if (!status) {
    state.SkipWithError(status.message().c_str());
    return;
  }
  RegionTree tree;
  for (auto _ : state) {
    if (const Status built = tree.Build(map); !built) {
      state.SkipWithError(built.message().c_str());
      break;
    }
    benchmark::DoNotOptimize(tree.root.children[0].get());
  }
}
BENCHMARK(BM_RegionTreeBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vavodor
