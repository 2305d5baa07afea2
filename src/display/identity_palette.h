// A 256-colour logical palette. On a display that works through a hardware palette it was built
// as an identity palette (the static colours at both ends, the rest reserved for this program);
// no display here has one, so it is always the plain palette of the given colours, and what it
// keeps is its interface and its conversions between the colour layouts the files use.
//
// The engine's display surface owns one, built from the world palette; the view keeps one for
// the title picture. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/status.h"

namespace vavodor {

inline constexpr int32_t kPaletteEntries = 256;
inline constexpr int32_t kColorTableBytes = 1024;  // 256 × (blue, green, red, reserved)

// Entry flags of a logical palette entry.
inline constexpr uint8_t kPcReserved = 1;
inline constexpr uint8_t kPcNoCollapse = 4;

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

// Kinds of the file loaders, shared with the display surface.
inline constexpr int32_t kLoadBmp = 1;
inline constexpr int32_t kLoadPcx = 2;
inline constexpr int32_t kLoadResource = 4;

class IdentityPalette {
 public:
  IdentityPalette() = default;
  virtual ~IdentityPalette() = default;
  IdentityPalette(const IdentityPalette&) = delete;
  IdentityPalette& operator=(const IdentityPalette&) = delete;

  // 768 bytes: 256 × (red, green, blue).
  void CreateFromTriples(const uint8_t* triples);
  // 1024 bytes: 256 × (blue, green, red, reserved).
  void CreateFromQuads(const uint8_t* quads);
  // 768 bytes: 256 × (blue, green, red).
  void CreateFromBgrTriples(const uint8_t* triples);
  // kLoadBmp or kLoadPcx; any other kind does nothing and succeeds.
  Status Load(const std::string& fileName, int32_t kind);
  // Without a hardware palette there are no system entries to read: every entry is black.
  void CreateFromSystem();
  void Destroy();

  // Only if created: the 256 entries as 1024 bytes of (blue, green, red, 0); otherwise out is
  // left untouched.
  void GetColorTable(uint8_t* out) const;
  // 768 bytes of (red, green, blue), for the presenter; untouched when not created.
  void GetRgbTriples(uint8_t* out) const;
  bool IsCreated() const { return created; }
  const std::array<PaletteEntry, kPaletteEntries>& GetEntries() const { return entries; }

  // The colour table that a 256-colour BMP file with a plain 40-byte info header carries at
  // byte 54. On failure the palette is unchanged.
  Status LoadFromBmp(const std::string& fileName);
  // The 768-byte palette that ends a 256-colour PCX file. On failure the palette is unchanged.
  Status LoadFromPcx(const std::string& fileName);

 private:
  // The common end of every create: the entries become the palette, flags as they are.
  void Build(const std::array<PaletteEntry, kPaletteEntries>& colors);

  std::array<PaletteEntry, kPaletteEntries> entries{};
  bool created = false;
};

}  // namespace vavodor
