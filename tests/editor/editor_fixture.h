// A small world for the editor's tests, loaded by the engine from an archive in a temporary
// directory, with an editor session on it: two sectors (a 2 × 1 grid of 100-unit squares with the
// camera in it, and a square of its own at x 500 with floor 3), ten textures, two bitmap-object
// templates and two bodies, two placed pictures and one placed body.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "editor/editor_session.h"
#include "engine/engine.h"
#include "engine/engine_world.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "support/body_builder.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor::test {

inline constexpr uint32_t kOtherSector = 1;  // the square at x 500
inline constexpr uint32_t kOtherRegion = 2;
inline constexpr uint32_t kOtherWall = 8;  // its first wall
inline constexpr uint8_t kRedEntry = 77;   // the palette's one colour; the others are greys

inline MapBuilder EditorMap() {
  MapBuilder map;
  map.AddSquareGrid(2, 1, 100);
  map.AddSquareGrid(1, 1, 100, 500, 0);
  map.sectors[kOtherSector].floor = 3;
  map.sectors[kOtherSector].ceiling = 200;
  return map;
}

inline std::vector<EntrySpec> EditorEntries(int textureCount = 10) {
  std::vector<EntrySpec> entries = EngineWorld(EditorMap());
  std::string textures;
  for (const EntrySpec& e : std::vector<EntrySpec>(entries)) {
    if (e.name.size() > 1 && e.name[0] == 'T' && e.name.find(".BIN") != std::string::npos)
      RemoveEntry(entries, e.name);
  }
  for (int i = 0; i < textureCount; ++i) {
    const std::string name = "T" + std::to_string(i) + ".BIN";
    textures += name + "\r\n";
    SetEntry(entries, name, PatternTexture(static_cast<uint8_t>(i * 20)));
  }
  SetEntry(entries, "MTXTS.TXT", ToBytes(textures));
  Bytes palette;
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  palette[kRedEntry * 3] = 255;
  palette[kRedEntry * 3 + 1] = 0;
  palette[kRedEntry * 3 + 2] = 0;
  SetEntry(entries, "GLOBAL.PAL", palette);
  SetEntry(entries, "MBMPOBJS.TXT", ToBytes("STILL 0\r\nANIM A 2 0 0 7\r\n"));
  SetEntry(entries, "MPLYOBJS.TXT", ToBytes("TILE.BOD\r\nCUBE.BOD\r\n"));
  SetEntry(entries, "TILE.BOD", FloorTile(10).Encode());
  SetEntry(entries, "CUBE.BOD", Cube(5).Encode());
  SetEntry(entries, "ABMPOBJS.TXT", ToBytes("0 150 0 50 0 0\r\n1 60 5 40 5 3\r\n"));
  SetEntry(entries, "APLYOBJS.TXT", ToBytes("0 150 0 20 0 0 0 10 150 128 128 128 2\r\n"));
  return entries;
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

class EditorWorld {
 public:
  explicit EditorWorld(const std::vector<EntrySpec>& entries = EditorEntries())
      : archive(WriteArchive(dir, entries, "VAVODOR.REZ")) {
    Load();
  }

  // Loads the world from the archive on disk again, with a new session.
  void Load() {
    session.reset();
    const Status status = engine.Load(64, 40, kTopDown, archive.c_str(), 7);
    ASSERT_TRUE(status.ok()) << status.message();
    session =
        std::make_unique<EditorSession>(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
  }

  Map& map() const { return *engine.GetMap(); }
  Camera& camera() const { return *engine.GetCamera(); }
  EditorSession& editor() const { return *session; }

  // An entry of the archive on disk; empty when absent.
  Bytes Entry(const std::string& name) const {
    ResMgr res;
    EXPECT_TRUE(res.Open(archive.c_str(), kResReadOnly, 1, 99)) << res.Error();
    ResEntry* entry = res.FindEntry(name.c_str());
    Bytes data(entry != nullptr ? entry->size : 0);
    if (entry != nullptr && entry->size > 0) {
      EXPECT_TRUE(res.Seek(entry, 0));
      EXPECT_EQ(res.ReadFully(entry, data.data(), entry->size), entry->size);
    }
    res.Close();
    return data;
  }
  std::string Text(const std::string& name) const {
    const Bytes data = Entry(name);
    return std::string(data.begin(), data.end());
  }

  TempDir dir;
  std::string archive;
  Engine engine;
  std::unique_ptr<EditorSession> session;
};

// The objects of a list from the head.
template <typename T>
std::vector<T*> Listed(const ObjectList& list) {
  std::vector<T*> items;
  for (const ListNode* node = list.head; node != nullptr; node = node->next)
    items.push_back(static_cast<T*>(static_cast<WorldObject*>(node->item)));
  return items;
}

}  // namespace vavodor::test
