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
struct ResEntry;

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(uint32_t width, uint32_t height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Allocates a zeroed width × height image owned by the bitmap, replacing what it held. A width
  // or height of 0 gives the empty image (0 × 0, no pixels, no column table). False when the
  // memory cannot be had; the bitmap is then empty.
  bool Create(uint32_t width, uint32_t height);
  // Loads a ".BIN" entry: u16 width, u16 height, then the rows top first. Fails, with a message
  // naming the entry, when it is missing or shorter than 4 + width × height bytes; the bitmap is
  // then unchanged. A width or height of 0 gives the empty image.
  Status Load(ResMgr& resMgr, const char* name);
  // Loads a 256-colour PCX file; palette (768 bytes) receives its palette when not null. The
  // width is the header's bytes per line. Pixels the encoded data does not reach stay 0, but a
  // picture larger than its data could give even in the longest runs is refused, the bitmap
  // unchanged.
  Status LoadPcx(const char* path, uint8_t* palette);
  // Rewrites the pixels from row order into column order. False, the pixels unchanged, when the
  // memory to reorder them cannot be had.
  bool ToColumns();

  uint8_t* pixels = nullptr;    // width × height bytes, column x at x × height
  uint8_t** columns = nullptr;  // width pointers into pixels
  uint32_t width = 0;           // columns
  uint32_t height = 0;          // pixels per column
  int32_t ownsPixels = 1;       // 0 when the pixels lie in a memory-resident archive

 private:
  // Back to the empty state, freeing what the bitmap owns.
  void Clear();
  // Takes the pixels of a cleared bitmap, owned when `owned` holds them, else borrowed at `at`,
  // and builds the column table. False (bitmap left empty) when the table cannot be allocated.
  bool Attach(std::unique_ptr<uint8_t[]> owned, uint8_t* at, uint32_t newWidth, uint32_t newHeight);
  Status ReadOwnedPixels(ResMgr& resMgr, ResEntry& entry, uint32_t newWidth, uint32_t newHeight);
  Status UseArchivePixels(ResMgr& resMgr, ResEntry& entry, uint32_t newWidth, uint32_t newHeight);

  std::unique_ptr<uint8_t[]> ownedPixels;   // the buffer pixels points at when ownsPixels is 1
  std::unique_ptr<uint8_t*[]> columnTable;  // the table columns points at
};

}  // namespace vavodor
