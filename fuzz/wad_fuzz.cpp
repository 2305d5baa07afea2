// The WAD import: the input is read as a WAD, each of its maps is decoded and its pictures
// composed, and a small map is imported as a world source, outlines, convex regions and all.
// Every refusal must name the file.
#include <cstdint>
#include <string>

#include <stb/stb_image_write.h>

#include "doom_map.h"
#include "fuzz_support.h"
#include "wad_file.h"
#include "wad_textures.h"
#include "world_import.h"

namespace {

constexpr size_t kMaxImportedLines = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Compressing the imported pictures took nine tenths of every run; the least effort makes the
  // same PNGs, only larger, and leaves the time to the import.
  stbi_write_png_compression_level = 1;
  stbi_write_force_png_filter = 0;
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.WAD");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::world::WadStack wads;
  if (const vavodor::Status s = wads.Add(path); !s) {
    if (s.message().find(path) == std::string::npos)
      vavodor::fuzz::Fail("the message does not name the WAD: " + s.message());
    return 0;
  }
  vavodor::world::WadTextures pictures;
  if (pictures.Load(wads)) {
    vavodor::world::WadPicture picture;
    for (const vavodor::world::WadLump& lump : wads.Files()[0].Lumps()) {
      (void)pictures.Flat(lump.name, picture);
      (void)pictures.Texture(lump.name, picture);
    }
  }
  for (const std::string& name : vavodor::world::ListDoomMaps(wads)) {
    vavodor::world::DoomMap map;
    const vavodor::Status s = vavodor::world::ReadDoomMap(wads, name, map);
    if (!s) {
      if (s.message().find(path) == std::string::npos)
        vavodor::fuzz::Fail("the message does not name the WAD: " + s.message());
      continue;
    }
    if (map.linedefs.size() > kMaxImportedLines)
      continue;
    vavodor::world::ImportOptions options;
    options.wads = {path};
    options.mapName = name;
    options.out = vavodor::fuzz::ScratchPath("wad-import");
    vavodor::world::Diagnostics diagnostics;
    vavodor::world::ImportDoomMap(options, diagnostics);
  }
  return 0;
}
