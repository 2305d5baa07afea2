// The pictures of a Doom-format WAD: the palette (the first of PLAYPAL's palettes), wall
// textures composed of patches (PNAMES, TEXTURE1, TEXTURE2 and the patches in the column format:
// u16 width and height, i16 offsets, u32 column offsets, posts of top row, length, pixels) and
// flats (64 × 64 bytes between F_START and F_END). Every picture comes out as palette indices,
// rows top first; pixels no patch covers are index kNoPixel's colour, black.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/status.h"
#include "wad_file.h"
#include "world_assets.h"

namespace vavodor::world {

struct WadPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> indices;  // width × height palette indices, rows top first
  std::vector<uint8_t> opaque;   // 1 where a patch covered the pixel
};

class WadTextures {
 public:
  // Reads PLAYPAL, PNAMES and the TEXTURE lumps. A missing palette is an error; missing texture
  // lumps leave no wall textures (a PWAD of maps alone, without its IWAD).
  Status Load(const WadStack& wads);

  const Palette& Colours() const { return palette; }
  bool HasTexture(const std::string& name) const { return textures.count(name) != 0; }
  // Composes the wall texture; false with a message when it or one of its patches is damaged.
  Status Texture(const std::string& name, WadPicture& picture) const;
  // The flat of that name.
  Status Flat(const std::string& name, WadPicture& picture) const;

 private:
  struct PatchPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t patch = 0;  // index into patchNames
  };
  struct TextureDef {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<PatchPlace> patches;
    std::string where;  // the lump, for messages
  };
  Status ReadTextureLump(const WadRef& lump);
  // work: what drawing may still cost, in posts and their pixels; a patch that would cost more
  // is refused.
  Status DrawPatch(const std::string& name, int32_t x0, int32_t y0, WadPicture& picture,
                   uint64_t& work) const;

  const WadStack* wads = nullptr;
  Palette palette{};
  std::vector<std::string> patchNames;
  std::map<std::string, TextureDef> textures;
};

// The picture scaled to w × h by taking the nearest source pixel.
WadPicture Resample(const WadPicture& picture, int32_t w, int32_t h);

// The picture's mean colour, over its opaque pixels.
Rgb MeanColour(const WadPicture& picture, const Palette& palette);

}  // namespace vavodor::world
