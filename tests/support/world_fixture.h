// A whole small world for map tests: the four template lists, a sprite image, textures and a
// "MAP.RAM" built with MapBuilder, written as an archive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/archive_builder.h"
#include "support/map_builder.h"

namespace vavodor::test {

// The list entries with one sprite image and textureCount textures of 2 × 2 pixels, "T0.BIN",
// "T1.BIN"…, without "MAP.RAM".
inline std::vector<EntrySpec> WorldLists(int textureCount) {
  std::vector<EntrySpec> entries;
  entries.push_back({"MBMPS.TXT", ToBytes("SPRITE.BIN\r\n")});
  entries.push_back({"SPRITE.BIN", BinImage(1, 1, {7})});
  std::string textures;
  for (int i = 0; i < textureCount; ++i) {
    const std::string name = "T" + std::to_string(i) + ".BIN";
    textures += name + "\r\n";
    entries.push_back({name, BinImage(2, 2, {1, 2, 3, static_cast<uint8_t>(i)})});
  }
  entries.push_back({"MTXTS.TXT", ToBytes(textures)});
  entries.push_back({"MBMPOBJS.TXT", ToBytes("STILL 0\r\n")});
  entries.push_back({"MPLYOBJS.TXT", Bytes{}});
  return entries;
}

inline std::vector<EntrySpec> WorldEntries(const MapBuilder& map, int textureCount = 2) {
  std::vector<EntrySpec> entries = WorldLists(textureCount);
  entries.push_back({"MAP.RAM", map.Encode()});
  return entries;
}

// Replaces (or adds) the entry of that name.
inline void SetEntry(std::vector<EntrySpec>& entries, const std::string& name, Bytes data) {
  for (EntrySpec& e : entries) {
    if (e.name == name) {
      e.data = std::move(data);
      return;
    }
  }
  entries.push_back({name, std::move(data)});
}

inline void RemoveEntry(std::vector<EntrySpec>& entries, const std::string& name) {
  std::erase_if(entries, [&](const EntrySpec& e) { return e.name == name; });
}

}  // namespace vavodor::test
