// vavodor-map-diff: what the editor can change in a world, compared between two archives: every
// sector's heights, textures, flags and intensity, and every wall's texture and flags, one line
// per field that differs ("sector 3: floor height 0 -> 2", "wall 57: texture 1 -> 2"), in
// record order. Prints nothing when they agree. The maps must have the same records.
//   vavodor-map-diff OLD.REZ NEW.REZ
// Exits 0 after printing the differences, 1 when an archive or its map cannot be loaded or the
// two maps differ in their numbers of records.
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "engine/engine.h"
#include "world/map.h"

namespace {

using vavodor::Map;

bool Load(const char* path, vavodor::ResMgr& archive, Map& map) {
  if (!archive.Open(path, vavodor::kResReadOnly, 1, 99)) {
    std::fprintf(stderr, "vavodor-map-diff: %s\n", archive.Error().c_str());
    return false;
  }
  const vavodor::Status status = map.Load(archive, "MAP.RAM");
  if (!status) {
    std::fprintf(stderr, "vavodor-map-diff: %s: %s\n", path, status.message().c_str());
    return false;
  }
  return true;
}

void Field(const std::string& record, const char* field, int64_t before, int64_t after) {
  if (before != after) {
    std::printf("%s: %s %lld -> %lld\n", record.c_str(), field, static_cast<long long>(before),
                static_cast<long long>(after));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vavodor-map-diff OLD.REZ NEW.REZ\n");
    return 1;
  }
  vavodor::NodePool pool;
  pool.Init(vavodor::kNodePoolBytes, vavodor::kNodeCellBytes);
  vavodor::theNodePool = &pool;
  vavodor::ResMgr oldArchive;
  vavodor::ResMgr newArchive;
  Map before;
  Map after;
  if (!Load(argv[1], oldArchive, before) || !Load(argv[2], newArchive, after)) {
    return 1;
  }
  if (before.sectors.size() != after.sectors.size() || before.walls.size() != after.walls.size()) {
    std::fprintf(stderr, "vavodor-map-diff: the maps have different records\n");
    return 1;
  }
  for (size_t i = 0; i < before.sectors.size(); ++i) {
    const vavodor::Sector& a = before.sectors[i];
    const vavodor::Sector& b = after.sectors[i];
    const std::string name = "sector " + std::to_string(i);
    Field(name, "floor height", a.floorHeight, b.floorHeight);
    Field(name, "ceiling height", a.ceilingHeight, b.ceilingHeight);
    Field(name, "floor texture", a.floorTextureIndex, b.floorTextureIndex);
    Field(name, "ceiling texture", a.ceilingTextureIndex, b.ceilingTextureIndex);
    Field(name, "floor flags", a.floorFlags, b.floorFlags);
    Field(name, "ceiling flags", a.ceilingFlags, b.ceilingFlags);
    Field(name, "intensity", a.intensity, b.intensity);
  }
  for (size_t i = 0; i < before.walls.size(); ++i) {
    const std::string name = "wall " + std::to_string(i);
    Field(name, "texture", before.walls[i].textureIndex, after.walls[i].textureIndex);
    Field(name, "flags", before.walls[i].flags, after.walls[i].flags);
  }
  return 0;
}
