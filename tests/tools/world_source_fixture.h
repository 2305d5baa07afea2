// Small world sources for the world compiler's tests: a valid base (palette ramps, one texture,
// one sprite, ten bitmap templates) around whatever sectors and objects a test gives, written
// into a temporary directory together with the files it names. The picture files only need to
// exist for the checks; their contents are never read.
#pragma once

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/archive_builder.h"

namespace vavodor::test {

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The line number (from 1) of the first line of text holding marker; 0 when none does.
inline int LineOf(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos)
    return 0;
  int line = 1;
  for (size_t i = 0; i < at; ++i)
    line += text[i] == '\n' ? 1 : 0;
  return line;
}

struct WorldSourceText {
  int textures = 1;
  int sprites = 1;
  int bitmapTemplates = 10;
  int polygonTemplates = 0;
  std::string textureFile = "t.png";
  std::string firstTextureName = "T0";
  std::string firstTemplateName = "B0";
  std::string firstBodyKeys;  // more keys of polygon template 0, each after ", "
  std::string sectors;        // [[sector]] tables; two rooms when empty
  std::string extra;          // more top-level keys, before the sectors

  // Two rooms side by side, enough to stand objects in.
  static std::string TwoRooms() {
    return R"(
[[sector]]
name = "a"
floor = 0
ceiling = 100
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
  [[sector.region]]
  points = [[0, 0], [100, 0], [100, 100], [0, 100]]
  [[sector.region]]
  points = [[100, 0], [200, 0], [200, 100], [100, 100]]
)";
  }

  std::string Text() const {
    std::string t =
        "palette_ramps = [{ first = 0, count = 256, from = [0, 0, 0], "
        "to = [255, 255, 255] }]\n";
    t += "sky = \"sky.png\"\n";
    t += "textures = [\n";
    for (int i = 0; i < textures; ++i) {
      const std::string name = i == 0 ? firstTextureName : "T" + std::to_string(i);
      t += "  { name = \"" + name + "\", file = \"" + textureFile + "\" },\n";
    }
    t += "]\nsprites = [\n";
    for (int i = 0; i < sprites; ++i) {
      t += "  { name = \"S" + std::to_string(i) + "\", file = \"s.png\" },\n";
    }
    t += "]\nbitmap_templates = [\n";
    for (int i = 0; i < bitmapTemplates; ++i) {
      const std::string name = i == 0 ? firstTemplateName : "B" + std::to_string(i);
      t += "  { name = \"" + name + "\", frame = \"S0\" },\n";
    }
    t += "]\npolygon_templates = [\n";
    for (int i = 0; i < polygonTemplates; ++i) {
      t += "  { name = \"P" + std::to_string(i) + "\", file = \"b.obj\"" +
           (i == 0 ? firstBodyKeys : "") + " },\n";
    }
    t += "]\n";
    t += extra;
    t += sectors.empty() ? TwoRooms() : sectors;
    return t;
  }

  // Writes world.toml and the files it names into dir; returns the source's path.
  std::string Write(const TempDir& dir) const {
    for (const char* name : {"sky.png", "t.png", "s.png", "b.obj"})
      WriteText(dir.File(name), "x");
    const std::string path = dir.File("world.toml");
    WriteText(path, Text());
    return path;
  }
};

}  // namespace vavodor::test
