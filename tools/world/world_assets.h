// Turning a world's pictures, palette and music from their source files into archive entries:
// the palette and colour lookup table, ".BIN" images mapped to the palette, and the music as a
// Standard MIDI File. Used by the world compiler; no platform library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor::world {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

using Palette = std::array<Rgb, 256>;

// A palette ramp: `count` entries from `from` to `to`, starting at palette index `first`.
struct PaletteRamp {
  int32_t first = 0;
  int32_t count = 0;
  Rgb from;
  Rgb to;
};

// Reads a palette from a PNG swatch (the first 256 pixels, row by row), a JASC .pal or a GIMP
// .gpl file, chosen by the file's ending.
Status LoadPaletteFile(const std::string& path, Palette& palette);
// Builds a palette from ramps; entries no ramp covers are black.
Status PaletteFromRamps(const std::vector<PaletteRamp>& ramps, Palette& palette);
// "GLOBAL.PAL": 768 bytes, r g b per entry.
std::vector<uint8_t> PaletteBytes(const Palette& palette);
// "GLOBAL.CLT": 65536 bytes; entry c × 256 + L is the palette index nearest to colour c scaled by
// light L: black at 0, c itself at 128, brighter toward 255.
std::vector<uint8_t> ComputeColorTable(const Palette& palette);

enum class ImageKind {
  kTexture,  // must be 128 × 128
  kSprite,   // index 0 where the picture is transparent (alpha < 128)
  kSky,      // at least 512 columns
  kPicture,  // any size, no transparency
};

// Loads a PNG (any colour type) and maps it to the palette (nearest colour; palette index 0 is
// kept for transparency in sprites and never chosen for opaque pixels); an 8-bit indexed PNG whose
// palette is exactly the world's keeps its indices, index 0 included. Fills `bin` with a
// ".BIN" entry: u16 width, u16 height, rows top first.
Status ImageToBin(const std::string& path, ImageKind kind, const Palette& palette,
                  std::vector<uint8_t>& bin);

// Reads a plain-text music score and writes it as a Standard MIDI File.
Status ScoreToMidi(const std::string& scorePath, std::vector<uint8_t>& midi);

}  // namespace vavodor::world
