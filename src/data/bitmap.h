// An 8-bit palette-indexed image held column by column, so that every vertical span the renderer
// draws (a wall slab, a sprite column, the sky) is a walk along consecutive bytes.
//
// Images come from ".BIN" entries of the archive. In a memory-resident archive a bitmap uses the
// pixels where they lie, reordered into columns in place; the archive's entry remembers that it
// was reordered, so a second bitmap of the same entry shares the pixels instead of scrambling
// them. Such a bitmap must not be drawn after the archive is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/status.h"

namespace vavodor {

class ResMgr;

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(uint32_t width, uint32_t height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  bool Create(uint32_t width, uint32_t height);
  // Loads a ".BIN" entry: u16 width, u16 height, then the rows top first. Fails, with a message
  // naming the entry, when it is missing or shorter than 4 + width × height bytes.
  Status Load(ResMgr& resMgr, const char* name);
  // Loads a 256-colour PCX file; palette (768 bytes) receives its palette when not null.
  Status LoadPcx(const char* path, uint8_t* palette);
  // Rewrites the pixels from row order into column order.
  void ToColumns();

  uint8_t* pixels = nullptr;   // width × height bytes, column x at x × height
  uint8_t** columns = nullptr;  // width pointers into pixels
  uint32_t width = 0;           // columns
  uint32_t height = 0;          // pixels per column
  int32_t ownsPixels = 1;       // 0 when the pixels lie in a memory-resident archive

 private:
  void FreePixels();
  void MakeColumns();
};

}  // namespace vavodor
