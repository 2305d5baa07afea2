/*
 * Sets up the frame buffer and the tables the drawers address it through, and rebuilds only what a
 * change of size, pitch, colour table or pixel memory affects. Init fixes the sizes first, because
 * the row, ray, distance and angle tables are all derived from width, height and focal. Owned
 * buffers sit behind raw pointers that may instead point at a caller's memory, and the owns and
 * external flags record which case holds. A mirror canvas shares the source's pixels and colour
 * tables but keeps scratch buffers of its own.
 */
#include "render/canvas.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/res_mgr.h"

namespace vavodor {

namespace {

// A near-clipped triangle can grow to eight vertices under the four window passes, more than
// twice the wall count of a map whose largest region has three or four walls.
constexpr int32_t kClipBufferSlack = 8;

// 1/(2π), the factor the stored worlds' angle table was built with.
constexpr double kInverseTurn = 0.15915494;

// Checks the bytes left before reading, so an entry that is too short is reported without the
// buffer being touched.
Status ReadEntry(ResMgr& resMgr, const char* name, uint8_t* buffer, int32_t size) {
  ResEntry* entry = resMgr.FindEntry(name);
  if (entry == nullptr) {
    return Status::Error(std::string(name) + ": entry missing from the archive");
  }
  // A position past the end counts as nothing left; the bare subtraction would wrap to a huge
  // unsigned count and pass the check below.
  const uint32_t available = entry->position <= entry->size ? entry->size - entry->position : 0;
  if (available < static_cast<uint32_t>(size)) {
    return Status::Error(std::string(name) + ": " + std::to_string(available) +
                         " bytes left to read, " + std::to_string(size) + " needed");
  }
  const int32_t got = resMgr.Read(entry, buffer, size, -1);
  if (got != size) {
    return Status::Error(std::string(name) + ": read " + std::to_string(got) + " of " +
                         std::to_string(size) + " bytes");
  }
  return Status::Ok();
}

}  // namespace

Canvas::~Canvas() = default;

int32_t Canvas::Init(int32_t w, int32_t h, int32_t rowOrder, uint8_t* givenColorTable,
                     uint8_t* givenPalette) {
  if (initialized && !externalPixels) {
    ownPixels.reset();
    pixels = nullptr;
  }
  // Clearing the two low bits turns 643 into 640. dwordCount drops the same remainder through w /
  // 4, so dwordCount × 4 equals width × height.
  width = w & ~3;
  height = h;
  centerColumn = width / 2;
  focal = width / 2;
  pitch = 0;
  shiftedHalfHeight = h / 2;
  dwordCount = (w / 4) * h;
  if (givenColorTable != nullptr) {
    ownColorTable.reset();
    ownsColorTable = 0;
    colorTable = givenColorTable;
    ColorTableChanged();
  }
  if (givenPalette != nullptr) {
    ownPalette.reset();
    ownsPalette = 0;
    palette = givenPalette;
  }
  if (!externalPixels) {
    ownPixels = std::make_unique<uint8_t[]>(static_cast<size_t>(dwordCount) * 4);
    pixels = ownPixels.get();
  }
  const size_t rows = static_cast<size_t>(height > 0 ? height : 0);
  const size_t columns = static_cast<size_t>(width > 0 ? width : 0);
  rowTable.assign(rows, nullptr);
  columnTable.assign(columns, ColumnRay{});
  rowDistance.assign(rows, 0);
  columnAngle.assign(columns, 0);
  leftEdge.assign(rows, 0);
  rightEdge.assign(rows, 0);
  topEdge.assign(columns, 0);
  bottomEdge.assign(columns, 0);
  orientation = rowOrder;
  BuildRowDistance(h / 2);
  for (int32_t c = 0; c < width; ++c) {
    columnTable[c] = ColumnRay{c - width / 2, focal};
  }
  BuildRowTable();
  BuildAngleTable();
  // Until this is set the limit is 0, so ApplyPitch rejects every pitch other than 0.
  maxPitch = kMaxPitchAfterInit;
  initialized = 1;
  return 1;
}

int32_t Canvas::AllocClipBuffers(int32_t n) {
  const size_t room = static_cast<size_t>(n > 0 ? n : 0) + kClipBufferSlack;
  clipBufferA.assign(room, PolygonPoint{});
  clipBufferB.assign(room, PolygonPoint{});
  return 1;
}

Status Canvas::LoadPalette(ResMgr& resMgr, const char* name) {
  // A table supplied by the caller is never loaded over: the canvas switches to a buffer of its
  // own first, and later loads reuse that one.
  if (!ownsPalette) {
    ownPalette = std::make_unique<uint8_t[]>(kPaletteSize);
    palette = ownPalette.get();
    ownsPalette = 1;
  }
  return ReadEntry(resMgr, name, palette, kPaletteSize);
}

Status Canvas::LoadColorTable(ResMgr& resMgr, const char* name) {
  if (!ownsColorTable) {
    ownColorTable = std::make_unique<uint8_t[]>(kColorTableSize);
    colorTable = ownColorTable.get();
    ownsColorTable = 1;
  }
  const Status status = ReadEntry(resMgr, name, colorTable, kColorTableSize);
  // A failed read may have left a fresh buffer behind.
  ColorTableChanged();
  return status;
}

void Canvas::ColorTableChanged() {
  if (colorTable == nullptr) {
    litTable = nullptr;
    return;
  }
  // Allocated once and refilled in place, so mirrors holding this address see the new entries
  // without copying again.
  if (!ownLitTable)
    ownLitTable = std::make_unique<uint8_t[]>(kColorTableSize);
  uint8_t* const lit = ownLitTable.get();
  for (int32_t colour = 0; colour < 256; ++colour) {
    // Swaps the two indices: colour 3 at light 10 moves from colorTable[778] to litTable[2563].
    const uint8_t* const row = colorTable + colour * 256;
    for (int32_t light = 0; light < 256; ++light)
      lit[light * 256 + colour] = row[light];
  }
  litTable = lit;
}

void Canvas::UseExternalPixels(uint8_t* memory) {
  if (!externalPixels) {
    ownPixels.reset();
    externalPixels = 1;
  }
  // The row starts are absolute addresses, so they must be rebuilt after the pointer changes.
  pixels = memory;
  BuildRowTable();
}

void Canvas::BuildRowTable() {
  for (int32_t r = 0; r < height; ++r) {
    // With 400 rows stored bottom-up, screen row 0 starts at memory row 399.
    const int32_t memoryRow = orientation == kTopDown ? r : height - 1 - r;
    rowTable[r] = pixels == nullptr ? nullptr : pixels + static_cast<ptrdiff_t>(memoryRow) * width;
  }
}

void Canvas::AdjustPitch(int32_t delta) {
  ApplyPitch(pitch + delta);
}

void Canvas::SetPitch(int32_t value) {
  ApplyPitch(value);
}

// The horizon moves two rows per unit of pitch, shiftedHalfHeight only one: at height 400, pitch
// 10 gives 220 and 210.
void Canvas::ApplyPitch(int32_t value) {
  if (std::abs(value) > maxPitch) {
    return;  // a step past the limit is ignored, not clamped
  }
  pitch = value;
  shiftedHalfHeight = height / 2 + value;
  BuildRowDistance(height / 2 + 2 * value);
}

void Canvas::BuildRowDistance(int32_t horizonRow) {
  // With focal 320 this is 5242880, so the row just below the horizon holds 5242880 and the second
  // row above it −2621440. The product must fit in 32 bits, which needs focal below 131072.
  const int32_t numerator = focal * 16384;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t d = r - horizonRow;
    if (d != 0) {
      rowDistance[r] = numerator / d;
    } else {
      // The horizon row repeats the row above; on row 0 that row's value would be for d = −1.
      rowDistance[r] = r > 0 ? rowDistance[r - 1] : -numerator;
    }
  }
}

// Computes the right half, then negates it into the left, so the order of the loops matters. At
// width 640 the last column gets −256 and column 0 gets 256; both middle columns, 319 and 320, get
// 0.
void Canvas::BuildAngleTable() {
  const int32_t half = width / 2;
  for (int32_t i = width - 1; i >= half; --i) {
    const int32_t x = i - half;
    if (x > 0) {
      const double ray = std::atan(static_cast<double>(focal) / static_cast<double>(x));
      const float angle = static_cast<float>(ray * 2048.0 * kInverseTurn);
      columnAngle[i] = -static_cast<int32_t>(angle);
    } else {
      columnAngle[i] = 0;
    }
  }
  for (int32_t j = 0; j < half; ++j) {
    columnAngle[j] = -columnAngle[width - 1 - j];
  }
}

void Canvas::MirrorOf(const Canvas& source) {
  // The key compares buffer addresses, not contents: shared pixels and colours are read through
  // the pointers, while the copied row table and distances go stale when an address, the size or
  // the pitch changes.
  const MirrorKey key{
      source.pixels, source.colorTable, source.litTable,    source.width,
      source.height, source.pitch,      source.orientation, source.clipBufferA.size()};
  if (key == mirrored && initialized)
    return;
  ownPixels.reset();
  ownColorTable.reset();
  ownLitTable.reset();
  ownPalette.reset();
  externalPixels = 1;
  ownsColorTable = 0;
  ownsPalette = 0;
  pixels = source.pixels;
  colorTable = source.colorTable;
  litTable = source.litTable;
  palette = source.palette;
  rowTable = source.rowTable;
  columnTable = source.columnTable;
  rowDistance = source.rowDistance;
  columnAngle = source.columnAngle;
  // Clipping and span filling write to these buffers, so they are sized like the source's but
  // never shared between canvases.
  clipBufferA.assign(source.clipBufferA.size(), PolygonPoint{});
  clipBufferB.assign(source.clipBufferB.size(), PolygonPoint{});
  leftEdge.assign(source.leftEdge.size(), 0);
  rightEdge.assign(source.rightEdge.size(), 0);
  topEdge.assign(source.topEdge.size(), 0);
  bottomEdge.assign(source.bottomEdge.size(), 0);
  clippedCount = 0;
  width = source.width;
  height = source.height;
  centerColumn = source.centerColumn;
  shiftedHalfHeight = source.shiftedHalfHeight;
  pitch = source.pitch;
  maxPitch = source.maxPitch;
  focal = source.focal;
  orientation = source.orientation;
  dwordCount = source.dwordCount;
  initialized = 1;
  mirrored = key;
}

}  // namespace vavodor
