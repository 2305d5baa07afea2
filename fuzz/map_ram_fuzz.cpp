// The map: the input is "MAP.RAM" of an archive that holds the smallest lists a map loads with
// (a sprite image, two textures, a bitmap-object template and no bodies). A loaded map's lookup
// tree is asked for every region's reference point and the whole map's rectangle, as the camera
// and the objects ask it when they move.
#include <cstdint>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "fuzz_support.h"
#include "world/map.h"
#include "world/region_tree.h"

namespace {

using vavodor::fuzz::Bytes;
using vavodor::fuzz::Fail;

Bytes Text(const char* text) {
  return Bytes(text, text + std::char_traits<char>::length(text));
}

const vavodor::fuzz::ArchiveImage& Lists() {
  static const vavodor::fuzz::ArchiveImage lists = [] {
    vavodor::fuzz::ArchiveImage archive = vavodor::fuzz::EmptyArchive();
    archive.Set("MBMPS.TXT", Text("SPRITE.BIN\r\n"));
    archive.Set("SPRITE.BIN", vavodor::fuzz::BinImage(1, 1, 7));
    archive.Set("MTXTS.TXT", Text("T0.BIN\r\nT1.BIN\r\n"));
    archive.Set("T0.BIN", vavodor::fuzz::BinImage(2, 2, 1));
    archive.Set("T1.BIN", vavodor::fuzz::BinImage(2, 2, 2));
    archive.Set("MBMPOBJS.TXT", Text("STILL 0\r\n"));
    archive.Set("MPLYOBJS.TXT", Bytes{});
    return archive;
  }();
  return lists;
}

void Ask(const vavodor::Map& map, int32_t x, int32_t z) {
  vavodor::Region* const* candidates = map.lookupTree.FindCandidates(x, z);
  if (candidates == nullptr)
    return;
  for (size_t i = 0; candidates[i] != nullptr; ++i) {
    if (i >= map.regions.size())
      Fail("a candidate list longer than the map's regions");
    candidates[i]->Contains(x, z);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vavodor::fuzz::ArchiveImage archive = Lists();
  archive.Set("MAP.RAM", Bytes(data, data + size));
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, archive.Join());
  vavodor::ResMgr resMgr;
  if (!resMgr.Open(path.c_str(), vavodor::kResMemory, 1, 99))
    Fail("the archive does not open: " + resMgr.Error());

  vavodor::Map map;
  const vavodor::Status status = map.Load(resMgr, "MAP.RAM");
  if (!status.ok()) {
    if (status.message().find("MAP.RAM") == std::string::npos)
      Fail("the message does not name the map: " + status.message());
    if (!map.regions.empty() || !map.walls.empty() || map.rawImage != nullptr)
      Fail("a failed load left records behind");
    return 0;
  }
  for (const vavodor::Region& region : map.regions)
    Ask(map, region.refX, region.refZ);
  const vavodor::RegionTree& tree = map.lookupTree;
  Ask(map, tree.minX, tree.minZ);
  Ask(map, tree.maxX, tree.maxZ);
  std::vector<vavodor::Region*> touching;
  tree.CollectTouching(map, touching, tree.minX, tree.minZ, tree.maxX, tree.maxZ);
  if (tree.CountTouching(map, tree.minX, tree.minZ, tree.maxX, tree.maxZ) + 1 != touching.size())
    Fail("counting and collecting the regions of the map's rectangle disagree");
  return 0;
}
