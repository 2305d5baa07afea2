/*
 * Loads an archive through the engine, prints what the resulting map and the archive's text lists
 * contain, and ends with the problems noticed along the way. The map and the resource manager are
 * used only once Load has succeeded. CountLines and CountObjects each return a number for the line
 * being printed and append to one shared problem list, which is why the problems can only be
 * written last. A failed load gives 1; problems in a loaded world still give 0.
 */
#include "archive_info.h"

#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "data/text_list.h"
#include "engine/engine.h"
#include "render/canvas.h"
#include "world/map.h"
#include "world/world_object.h"
#include "world_check.h"

namespace vavodor::world {

namespace {

// The normal view size; the world does not depend on it.
constexpr int32_t kInfoWidth = 320;
constexpr int32_t kInfoHeight = 200;
constexpr uint32_t kInfoSeed = 1;
// The problem texts below spell out 128 and 512, so they change together with these two constants.
constexpr uint32_t kTextureSize = 128;
constexpr uint32_t kSkyColumns = 512;

// The callback accepts each line and does nothing, so WalkList is run only for the count it leaves
// in lines. A failed walk adds its message to problems, and the count reached is still returned.
int32_t CountLines(ResMgr& archive, const char* entry, std::vector<std::string>& problems) {
  int32_t lines = 0;
  const Status status = WalkList(
      archive, entry, [](int32_t, const char*) { return Status::Ok(); }, lines);
  if (!status)
    problems.push_back(status.message());
  return lines;
}

// Placed objects the engine listed but could not stand in a region.
int32_t CountObjects(ObjectList& list, const char* what, std::vector<std::string>& problems) {
  int32_t count = 0;
  for (ListNode* node = list.First(); node != nullptr; node = list.Next()) {
    // The cast is unchecked, so a list passed in here must hold WorldObject items.
    const auto* object = static_cast<const WorldObject*>(node->item);
    if (object->region == nullptr) {
      problems.push_back(std::string(what) + " at (" + std::to_string(object->x) + ", " +
                         std::to_string(object->z) + ") stands in no region");
    }
    // An object without a region is reported and counted too, so the printed number is the length
    // of the list.
    ++count;
  }
  return count;
}

}  // namespace

int PrintArchiveInfo(const std::string& archivePath, std::ostream& out) {
  Engine engine;
  const Status loaded =
      engine.Load(kInfoWidth, kInfoHeight, kTopDown, archivePath.c_str(), kInfoSeed);
  if (!loaded) {
    out << "problem: " << loaded.message() << "\n";
    return 1;
  }
  Map& map = *engine.GetMap();
  ResMgr& archive = *engine.GetResMgr();
  std::vector<std::string> problems;

  out << "vertices: " << map.vertexCount << "\n";
  out << "walls: " << map.wallCount << "\n";
  out << "regions: " << map.regionCount << "\n";
  out << "sectors: " << map.sectorCount << "\n";
  out << "textures: " << map.textureCount << "\n";
  out << "sprites: " << CountLines(archive, "MBMPS.TXT", problems) << "\n";
  out << "bitmap_templates: " << CountLines(archive, "MBMPOBJS.TXT", problems) << "\n";
  out << "polygon_templates: " << CountLines(archive, "MPLYOBJS.TXT", problems) << "\n";
  out << "bitmap_objects: " << CountObjects(map.bitmapObjects, "a bitmap object", problems) << "\n";
  out << "polygon_objects: " << CountObjects(map.polygonObjects, "a polygon object", problems)
      << "\n";
  const RegionTree& tree = map.lookupTree;
  out << "bounds: " << tree.minX << " " << tree.minZ << " " << tree.maxX << " " << tree.maxZ
      << "\n";
  // Without regions there is no reference point to read, and the start line is left out.
  if (map.regionCount > 0) {
    out << "start: " << map.regions[0].refX << " " << map.regions[0].refZ << "\n";
  }
  // The camera's Attach takes the first region of sector 16, of sector 0 in smaller maps.
  const uint32_t attach =
      map.sectorCount > static_cast<uint32_t>(kAttachSector) ? kAttachSector : 0;
  out << "attach_sector: " << attach << "\n";

  // One wrong side is enough: texture 3 at 128 by 64 is reported as "texture 3 is 128 x 64, not
  // 128 x 128".
  for (uint32_t t = 0; t < map.textureCount; ++t) {
    const Bitmap& texture = map.textures[t];
    if (texture.width != kTextureSize || texture.height != kTextureSize) {
      problems.push_back("texture " + std::to_string(t) + " is " + std::to_string(texture.width) +
                         " x " + std::to_string(texture.height) + ", not 128 x 128");
    }
  }
  // Only a narrow sky is a problem: 511 columns are reported, 512 or more pass.
  if (map.sky.width < kSkyColumns) {
    problems.push_back("the sky " + std::string(kSkyEntry) + " has " +
                       std::to_string(map.sky.width) + " columns, fewer than 512");
  }
  // Sectors count from 0, so sector 16 exists only from 17 sectors up; a map with exactly 16 ends
  // at sector 15 and is reported.
  if (map.sectorCount <= static_cast<uint32_t>(kAttachSector)) {
    problems.push_back("only " + std::to_string(map.sectorCount) +
                       " sectors: the camera is attached to sector 0 instead of 16");
  }
  for (const std::string& problem : problems)
    out << "problem: " << problem << "\n";
  return 0;
}

}  // namespace vavodor::world
