#include "list_writer.h"

#include "placement.h"

namespace vavodor::world {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Numbers separated by single spaces, the line ended.
std::string NumberLine(std::initializer_list<int64_t> numbers) {
  std::string line;
  for (int64_t n : numbers) {
    if (!line.empty())
      line += ' ';
    line += std::to_string(n);
  }
  return line + kLineEnd;
}

std::string EntryNames(const std::vector<NamedFile>& files, const char* suffix) {
  std::string text;
  for (const NamedFile& f : files)
    text += f.name + suffix + kLineEnd;
  return text;
}

// A still picture: name and sprite index. An animation: name, "A", the frame count, the sprite
// indices and the number it carries.
std::string BitmapTemplateLine(const BitmapTemplateSource& t) {
  std::string line = t.name;
  if (t.animated) {
    line += " A " + std::to_string(t.frames.size());
    for (int32_t f : t.frames)
      line += " " + std::to_string(f);
    line += " " + std::to_string(t.tag);
  } else {
    line += " " + std::to_string(t.frames.empty() ? 0 : t.frames.front());
  }
  return line + kLineEnd;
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
    lists.polygonTemplates += b.body.name + ".BOD" + kLineEnd;
  }
  // template, x, y, z, height, flags
  for (const BitmapPlacement& o : source.bitmapObjects) {
    lists.bitmapObjects += NumberLine(
        {o.templateIndex, o.x, PlacementY(map, o.x, o.z, o.height), o.z, o.height, o.flags});
  }
  // template, x, y, z, rotation x, y, z, height, face colour, red, green, blue, flags
  for (const PolygonPlacement& o : source.polygonObjects) {
    lists.polygonObjects += NumberLine({o.templateIndex, o.x, PlacementY(map, o.x, o.z, o.height),
                                        o.z, o.rotation[0], o.rotation[1], o.rotation[2], o.height,
                                        o.color, o.rgb[0], o.rgb[1], o.rgb[2], o.flags});
  }
  return lists;
}

}  // namespace vavodor::world
