/*
 * Turns a world source into the six text lists, each built as one string in memory and returned
 * together for the caller to store. Image and template lists come from the source alone. Placement
 * lists also read the compiled map, so geometry has to be compiled before WriteWorldLists runs.
 * Entries keep the order of their source vectors; nothing is sorted or merged.
 */
#include "list_writer.h"

#include "placement.h"
#include "world/map_format.h"

namespace vavodor::world {

namespace {

std::string EntryNames(const std::vector<NamedFile>& files, const char* suffix) {
  std::string text;
  for (const NamedFile& f : files)
    text += f.name + suffix + kListLineEnd;
  return text;
}

// A still picture: name and sprite index. An animation: name, "A", the frame count, the sprite
// indices and the number it carries.
std::string BitmapTemplateLine(const BitmapTemplateSource& t) {
  // An animation "torch" with frames 4, 5, 6 and tag 2 becomes "torch A 3 4 5 6 2".
  std::string line = t.name;
  if (t.animated) {
    line += " A " + std::to_string(t.frames.size());
    for (int32_t f : t.frames)
      line += " " + std::to_string(f);
    line += " " + std::to_string(t.tag);
  } else {
    // A still picture without frames falls back to sprite index 0, since front() on an empty
    // vector is undefined.
    line += " " + std::to_string(t.frames.empty() ? 0 : t.frames.front());
  }
  return line + kListLineEnd;
}

}  // namespace

WorldLists WriteWorldLists(const WorldSource& source, const CompiledMap& map) {
  WorldLists lists;
  lists.spriteImages = EntryNames(source.sprites, ".BIN");
  lists.textures = EntryNames(source.textures, ".BIN");
  for (const BitmapTemplateSource& t : source.bitmapTemplates) {
    lists.bitmapTemplates += BitmapTemplateLine(t);
  }
  for (const BodySource& b : source.polygonTemplates) {
    lists.polygonTemplates += b.body.name + ".BOD" + kListLineEnd;
  }
  for (const BitmapPlacement& o : source.bitmapObjects) {
    // A y given in the source wins, even when it is 0; only an absent one takes the height
    // PlacementY finds.
    lists.bitmapObjects += FormatPlacedBitmapLine(
        PlacedBitmapLine{.templateIndex = o.templateIndex,
                         .x = o.x,
                         .y = o.y.value_or(PlacementY(map, o.x, o.z, o.height)),
                         .z = o.z,
                         .height = o.height,
                         .flags = o.flags});
  }
  for (const PolygonPlacement& o : source.polygonObjects) {
    // Designated initialisers must follow the member order of PlacedPolygonLine, so reordering
    // that struct means reordering these too.
    lists.polygonObjects += FormatPlacedPolygonLine(
        PlacedPolygonLine{.templateIndex = o.templateIndex,
                          .x = o.x,
                          .y = o.y.value_or(PlacementY(map, o.x, o.z, o.height)),
                          .z = o.z,
                          .rotX = o.rotation[0],
                          .rotY = o.rotation[1],
                          .rotZ = o.rotation[2],
                          .height = o.height,
                          .faceColour = o.color,
                          .red = o.rgb[0],
                          .green = o.rgb[1],
                          .blue = o.rgb[2],
                          .flags = o.flags});
  }
  return lists;
}

}  // namespace vavodor::world
