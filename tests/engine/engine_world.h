// Small worlds for the engine's tests: a map built with MapBuilder plus everything the engine
// loads around it (palette, colour table, 128 × 128 textures, sky), written as an archive. The
// map loaded on its own is in support/loaded_map.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "engine/engine.h"
#include "support/archive_builder.h"
#include "support/loaded_map.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"
#include "world/map.h"

namespace vavodor::test {

inline constexpr uint16_t kTextureSide = 128;
inline constexpr uint8_t kNeverDrawn = 255;

// A texture whose texel is its column × 2 + its row, so pictures show where a texel came from.
inline Bytes PatternTexture(uint8_t seed) {
  Bytes rows;
  for (int r = 0; r < kTextureSide; ++r) {
    for (int c = 0; c < kTextureSide; ++c)
      rows.push_back(static_cast<uint8_t>(seed + c * 2 + r));
  }
  return BinImage(kTextureSide, kTextureSide, rows);
}

// Everything Engine::Load reads, with the map's geometry from map.
inline std::vector<EntrySpec> EngineWorld(const MapBuilder& map) {
  std::vector<EntrySpec> entries = WorldEntries(map, 2);
  SetEntry(entries, "T0.BIN", PatternTexture(0));
  SetEntry(entries, "T1.BIN", PatternTexture(100));
  Bytes palette;
  for (int i = 0; i < 256; ++i) {
    for (int k = 0; k < 3; ++k)
      palette.push_back(static_cast<uint8_t>(i));
  }
  SetEntry(entries, "GLOBAL.PAL", palette);
  // Colour c at light L is drawn as (c + L) mod 255, and the sky's pixels stay below 250, so
  // kNeverDrawn marks a pixel nothing painted.
  Bytes colours;
  for (int c = 0; c < 256; ++c) {
    for (int light = 0; light < 256; ++light)
      colours.push_back(static_cast<uint8_t>((c + light) % 255));
  }
  SetEntry(entries, "GLOBAL.CLT", colours);
  Bytes sky;
  for (int i = 0; i < 64 * 32; ++i)
    sky.push_back(static_cast<uint8_t>(i % 250));
  SetEntry(entries, "DUNES.BIN", BinImage(64, 32, sky));
  SetEntry(entries, "ABMPOBJS.TXT", Bytes{});
  SetEntry(entries, "APLYOBJS.TXT", Bytes{});
  return entries;
}

// One sector of floor 0 and ceiling 128 holding a grid of 100-unit squares.
inline MapBuilder GridMap(int32_t columns, int32_t rows) {
  MapBuilder map;
  map.AddSquareGrid(columns, rows, 100);
  return map;
}

}  // namespace vavodor::test
