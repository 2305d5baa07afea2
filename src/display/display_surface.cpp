/*
 * Keeps a picture of palette indices in one memory block and draws into it, copies it and hands it
 * to a presenter. CreateDib fixes the size, row order, colours and memory, and the row order comes
 * from displayState, which therefore has to be settled before a surface is created. Pixel access
 * goes through the row table, with y = 0 at the top, while fills, flips and whole-surface copies
 * work on the memory directly. Colour search reads the shared table, but presenting uses the
 * surface's own colours or its palette. Every presenting call ends in StretchBltCore.
 */
#include "display/display_surface.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "display/display_state.h"
#include "display/identity_palette.h"
#include "display/presenter.h"

namespace vavodor {

namespace {

// Three bytes differ by at most 3 * 255 = 765, so entry 1 always replaces this starting value in
// the search.
constexpr int32_t kNoColorDistance = 29999;  // larger than any distance of three bytes

DibInfo MakeSharedInfo() {
  DibInfo shared;
  shared.header = DibHeader{};
  return shared;
}

// Each index takes two bytes, low byte first: index 5 is stored as 5, 0 at bytes 10 and 11. Only
// the first 512 bytes are written; the rest keep what they held.
void WriteIndexTable(std::array<uint8_t, 1024>& table) {
  for (int32_t i = 0; i < 256; ++i) {
    table[i * 2] = static_cast<uint8_t>(i);
    table[i * 2 + 1] = 0;
  }
}

// Reads the surface's own header and not displayState, so a surface is always interpreted in the
// order it was laid out in. A height of 0 counts as bottom-up.
int32_t RowOrderOf(const DibHeader& header) {
  return header.height < 0 ? kTopDown : kBottomUp;
}

}  // namespace

// Until a created palette is set on some surface these colours are all black, and a colour search
// answers 1 for every colour that is asked for.
DibInfo sharedRgbInfo = MakeSharedInfo();
DibInfo sharedIndexInfo = MakeSharedInfo();

DisplaySurface::DisplaySurface() = default;

// A destructor does not reach overrides in derived classes, and the qualified name makes that
// plain. A derived class that overrides Destroy has to do its own clean-up in its own destructor.
DisplaySurface::~DisplaySurface() {
  DisplaySurface::Destroy();
}

bool DisplaySurface::IsValid() const {
  return GetWidth() > 0 && GetHeight() > 0 && bits != nullptr && !rowTable.empty();
}

// The sign of the stored height carries only the row order, so it is removed here.
int32_t DisplaySurface::GetHeight() const {
  return std::abs(info.header.height);
}

// Turns a top-based position into a byte offset from bits. The limit for x is the stride, not the
// width, so padding bytes can be addressed too.
int32_t DisplaySurface::Offset(int32_t x, int32_t y) const {
  assert(y >= 0 && y < static_cast<int32_t>(rowTable.size()));
  assert(x >= 0 && x < stride);
  return rowTable[y] + x;
}

void DisplaySurface::Create(int32_t width, int32_t height, IdentityPalette* newPalette) {
  // Where a hardware palette had to be realised first, nothing is left to do here.
  CreateDib(width, height, newPalette);
}

// The order matters: AllocBits needs the stride from SetWidth and the height, and BuildRowTable
// needs the stride and the sign that SetHeight stores. A size of 0 still marks the surface as
// created but leaves it without memory, which IsValid reports.
void DisplaySurface::CreateDib(int32_t width, int32_t height, IdentityPalette* newPalette) {
  // A second call is ignored even when its size or palette differs; Destroy has to come first.
  if (created) {
    return;
  }
  SetWidth(width);
  SetHeight(height);
  SetPalette(newPalette);
  AllocBits();
  BuildRowTable();
  created = true;
}

// Header, stride and colours stay as they were, so GetSize still reports the old size afterwards.
// CopyFrom relies on that to recreate a destroyed surface.
void DisplaySurface::Destroy() {
  if (!created) {
    return;
  }
  bits.reset();
  rowTable.clear();
  created = false;
}

void DisplaySurface::SetWidth(int32_t width) {
  info.header.width = width;
  // A width of 5 gives 8. The 0 for an empty width makes AllocBits leave the surface without
  // memory.
  stride = width > 0 ? DibStride(width) : 0;
}

void DisplaySurface::SetHeight(int32_t height) {
  info.header.height = displayState.orientation == kTopDown ? -height : height;
}

// With a null palette the surface keeps the colours it has, unless index mode overwrites them. The
// shared tables change only for a created palette; otherwise colour searches go on answering for
// the earlier one.
void DisplaySurface::SetPalette(IdentityPalette* newPalette) {
  palette = newPalette;
  if (displayState.colorUsage == kPaletteIndexColors) {
    WriteIndexTable(info.colorTable);
  } else if (palette != nullptr) {
    palette->GetColorTable(info.colorTable.data());
  }
  if (palette != nullptr && palette->IsCreated()) {
    palette->GetColorTable(sharedRgbInfo.colorTable.data());
    WriteIndexTable(sharedIndexInfo.colorTable);
  }
}

void DisplaySurface::AllocBits() {
  // Multiplied in 64 bits so that a large size cannot overflow before it is tested.
  const int64_t bytes = static_cast<int64_t>(stride) * GetHeight();
  if (bytes <= 0) {
    bits.reset();
    return;
  }
  // Zeroed, so that a surface shows black until something is drawn into it.
  bits = std::make_unique<uint8_t[]>(static_cast<size_t>(bytes));
}

// For 3 rows with a stride of 8 the offsets are 0, 8, 16 top-down and 16, 8, 0 bottom-up. This
// must run again whenever the height, its sign or the stride changes.
void DisplaySurface::BuildRowTable() {
  const int32_t height = GetHeight();
  rowTable.assign(static_cast<size_t>(height), 0);
  const bool topDown = RowOrderOf(info.header) == kTopDown;
  for (int32_t y = 0; y < height; ++y) {
    rowTable[y] = (topDown ? y : height - 1 - y) * stride;
  }
}

// The source must hold height rows of exactly this surface's stride, padding included. Existing
// memory is overwritten; nothing is allocated.
void DisplaySurface::SetBits(const uint8_t* source, int32_t sourceOrientation) {
  if (bits == nullptr) {
    return;
  }
  const int32_t height = GetHeight();
  const bool mirror = sourceOrientation != RowOrderOf(info.header);
  for (int32_t i = 0; i < height; ++i) {
    const int32_t from = mirror ? height - 1 - i : i;
    std::memcpy(bits.get() + static_cast<size_t>(i) * stride,
                source + static_cast<size_t>(from) * stride, static_cast<size_t>(stride));
  }
}

// A copy between different sizes does nothing and still returns Ok, so the Status alone does not
// tell whether pixels were copied.
Status DisplaySurface::CopyBits(const DisplaySurface& other, bool copyColors) {
  if (&other == this) {
    return Status::Ok();
  }
  // Comes before the size comparison so that a new surface first takes the other's size and
  // palette and then passes it.
  if (!created) {
    CreateDib(other.GetWidth(), other.GetHeight(), other.GetPalette());
  }
  if (GetSize() != other.GetSize()) {
    return Status::Ok();
  }
  if (!IsValid() || !other.IsValid()) {
    return Status::Error("display surface: cannot copy between empty surfaces");
  }
  // Both surfaces share the process's row order, so memory order is picture order.
  std::memcpy(bits.get(), other.bits.get(), static_cast<size_t>(GetImageSize()));
  if (copyColors) {
    info.colorTable = other.info.colorTable;
  }
  return Status::Ok();
}

// Sizes are compared before anything is created, so unlike CopyBits this does not make a new 0 x 0
// surface take the other's size. A failed copy leaves the surface as it was, and its Status is
// dropped.
DisplaySurface& DisplaySurface::CopyFrom(const DisplaySurface& other) {
  if (&other != this && GetSize() == other.GetSize()) {
    if (!created) {
      CreateDib(other.GetSize(), other.GetPalette());
    }
    (void)CopyBits(other, true);
  }
  return *this;
}

// The row table is left alone, so swapping the memory turns the visible picture upside down. With
// 5 rows, rows 0 and 4 and rows 1 and 3 change places, and the middle one stays.
void DisplaySurface::FlipVertical() {
  const int32_t height = GetHeight();
  if (height <= 1 || bits == nullptr) {
    return;
  }
  std::vector<uint8_t> row(static_cast<size_t>(stride));
  for (int32_t i = 0; i < height / 2; ++i) {
    uint8_t* upper = bits.get() + static_cast<size_t>(i) * stride;
    uint8_t* lower = bits.get() + static_cast<size_t>(height - 1 - i) * stride;
    std::memcpy(row.data(), upper, row.size());
    std::memcpy(upper, lower, row.size());
    std::memcpy(lower, row.data(), row.size());
  }
}

void DisplaySurface::Fill(uint8_t index) {
  if (bits != nullptr) {
    std::memset(bits.get(), index, static_cast<size_t>(GetImageSize()));
  }
}

// The index comes from the shared table and is never 0, so even black is filled with an entry from
// 1 to 255.
void DisplaySurface::FillRgb(BgrColor color) {
  Fill(FindNearestColor(color));
}

DibRect DisplaySurface::GetRect() const {
  return {0, 0, GetWidth() - 1, GetHeight() - 1};
}

// An exact match has distance 0, so FindNearestColor would give the same index; this loop only
// gets there by direct comparison.
uint8_t DisplaySurface::FindColor(BgrColor color) const {
  const auto& table = sharedRgbInfo.colorTable;
  for (int32_t i = 1; i < 256; ++i) {
    if (table[i * 4] == color.blue && table[i * 4 + 1] == color.green &&
        table[i * 4 + 2] == color.red) {
      return static_cast<uint8_t>(i);
    }
  }
  return FindNearestColor(color);
}

uint8_t DisplaySurface::FindNearestColor(BgrColor color) const {
  const auto& table = sharedRgbInfo.colorTable;
  int32_t best = 255;
  int32_t bestDistance = kNoColorDistance;
  // Entry 0 is never chosen: it is the transparent index of the rectangle copies.
  for (int32_t i = 1; i < 256; ++i) {
    // The bytes are widened to int before subtracting, so differences can be negative. Entry (10,
    // 20, 30) against (12, 20, 25) gives 2 + 0 + 5 = 7.
    const int32_t distance = std::abs(table[i * 4] - color.blue) +
                             std::abs(table[i * 4 + 1] - color.green) +
                             std::abs(table[i * 4 + 2] - color.red);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

// Common body of both rectangle copies; kTransparent decides at compile time whether source pixels
// of index 0 are skipped. The rectangle is clipped first, then copied in 4-byte units when its
// position and width allow it, otherwise pixel by pixel.
template <bool kTransparent>
void DisplaySurface::CopyRectImpl(const DisplaySurface& source, DibPoint s, DibPoint d,
                                  DibSize size) {
  if (!IsValid() || !source.IsValid()) {
    return;
  }
  // Leave out what lies outside either surface; a rectangle inside both is copied whole.
  int32_t cx = size.cx;
  int32_t cy = size.cy;
  // The larger overhang at the left or top moves both points by the same amount, which keeps
  // source and destination pixels paired. With s.x = -3, d.x = 2 and cx = 10, the shift is 3,
  // giving s.x = 0, d.x = 5 and 7 columns.
  const int32_t shiftX = std::max({0, -s.x, -d.x});
  const int32_t shiftY = std::max({0, -s.y, -d.y});
  s = {s.x + shiftX, s.y + shiftY};
  d = {d.x + shiftX, d.y + shiftY};
  // Trims the right side by whichever surface ends first: with d.x = 5 in a surface 8 pixels wide,
  // 3 columns remain. A rectangle wholly outside ends at zero or below and is dropped.
  cx = std::min({cx - shiftX, source.GetWidth() - s.x, GetWidth() - d.x});
  cy = std::min({cy - shiftY, source.GetHeight() - s.y, GetHeight() - d.y});
  if (cx <= 0 || cy <= 0) {
    return;
  }

  // Both x positions and the width must be multiples of 4. The pointers then step by each
  // surface's own stride, in a direction taken from this surface alone, so this path depends on
  // both having the same row order.
  if (s.x % 4 == 0 && d.x % 4 == 0 && cx % 4 == 0) {
    // Whole 4-byte units, walking memory upward from the lowest row of the rectangle.
    const bool topDown = RowOrderOf(info.header) == kTopDown;
    const uint8_t* from = source.GetPixelPtr(s.x, topDown ? s.y : s.y + cy - 1);
    uint8_t* to = GetPixelPtr(d.x, topDown ? d.y : d.y + cy - 1);
    for (int32_t r = 0; r < cy; ++r) {
      for (int32_t k = 0; k < cx; k += 4) {
        if constexpr (kTransparent) {
          for (int32_t b = 0; b < 4; ++b) {
            if (from[k + b] != 0) {
              to[k + b] = from[k + b];
            }
          }
        } else {
          std::memcpy(to + k, from + k, 4);
        }
      }
      from += source.stride;
      to += stride;
    }
    return;
  }
  // Looks up each row through both row tables, so the order in memory does not matter here.
  for (int32_t r = cy - 1; r >= 0; --r) {
    const uint8_t* from = source.GetPixelPtr(s.x, s.y + r);
    uint8_t* to = GetPixelPtr(d.x, d.y + r);
    for (int32_t k = 0; k < cx; ++k) {
      if (!kTransparent || from[k] != 0) {
        to[k] = from[k];
      }
    }
  }
}

void DisplaySurface::CopyRect(const DisplaySurface& source, DibPoint s, DibPoint d, DibSize size) {
  CopyRectImpl<false>(source, s, d, size);
}

void DisplaySurface::CopyRectTransparent(const DisplaySurface& source, DibPoint s, DibPoint d,
                                         DibSize size) {
  CopyRectImpl<true>(source, s, d, size);
}

// Writes 256 red, green, blue triples, 768 bytes, into the caller's buffer. In index mode the
// surface's table holds indices instead of colours, so a created palette supplies them.
void DisplaySurface::PresenterColors(uint8_t* rgbTriples) const {
  if (displayState.colorUsage == kPaletteIndexColors && palette != nullptr &&
      palette->IsCreated()) {
    palette->GetRgbTriples(rgbTriples);
    return;
  }
  for (int32_t i = 0; i < 256; ++i) {
    rgbTriples[i * 3] = info.colorTable[i * 4 + 2];
    rgbTriples[i * 3 + 1] = info.colorTable[i * 4 + 1];
    rgbTriples[i * 3 + 2] = info.colorTable[i * 4];
  }
}

// Sets the colours and uploads the frame before presenting. The whole surface is uploaded on each
// call, even for a small source rectangle, and the rectangles are passed on without clipping. An
// invalid surface presents nothing.
void DisplaySurface::StretchBltCore(PresentTarget& target, int32_t xDst, int32_t yDst, int32_t wDst,
                                    int32_t hDst, int32_t xSrc, int32_t ySrc, int32_t wSrc,
                                    int32_t hSrc) {
  if (!IsValid()) {
    return;
  }
  uint8_t colors[kPresenterPaletteBytes];
  PresenterColors(colors);
  target.presenter.SetPalette(colors);
  target.presenter.UploadFrame(bits.get(), GetWidth(), GetHeight(), stride,
                               RowOrderOf(info.header));
  // The source stays top-based: the presenter knows the row order it was given.
  target.presenter.Present({xSrc, ySrc, wSrc, hSrc}, {xDst, yDst, wDst, hDst}, target.drawableWidth,
                           target.drawableHeight);
}

void DisplaySurface::StretchBlt(PresentTarget& target, int32_t xDst, int32_t yDst, int32_t wDst,
                                int32_t hDst, int32_t xSrc, int32_t ySrc, int32_t wSrc,
                                int32_t hSrc, int32_t /*rasterOp*/) {
  StretchBltCore(target, xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc);
}

// Here right and bottom are exclusive: (0, 0, 320, 200) means 320 x 200 pixels. GetRect returns
// inclusive edges, so passing its result would leave out the last column and row.
void DisplaySurface::StretchBlt(PresentTarget& target, const DibRect& dst, const DibRect& src,
                                int32_t rasterOp) {
  StretchBlt(target, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left,
             src.top, src.right - src.left, src.bottom - src.top, rasterOp);
}

void DisplaySurface::StretchBlt(PresentTarget& target, const DibRect& dst, int32_t rasterOp) {
  StretchBlt(target, dst, DibRect{0, 0, GetWidth(), GetHeight()}, rasterOp);
}

void DisplaySurface::StretchBlt(PresentTarget& target, DibPoint dstPoint, DibSize dstSize,
                                DibPoint srcPoint, DibSize srcSize) {
  StretchBltCore(target, dstPoint.x, dstPoint.y, dstSize.cx, dstSize.cy, srcPoint.x, srcPoint.y,
                 srcSize.cx, srcSize.cy);
}

void DisplaySurface::BitBlt(PresentTarget& target, int32_t x, int32_t y) {
  StretchBlt(target, x, y, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), 0);
}

// One size serves both source and destination, so nothing is scaled.
void DisplaySurface::BitBlt(PresentTarget& target, DibPoint dst, DibPoint src, DibSize size) {
  StretchBltCore(target, dst.x, dst.y, size.cx, size.cy, src.x, src.y, size.cx, size.cy);
}

void DisplaySurface::StretchToRect(PresentTarget& target, const DibRect& dst,
                                   int32_t /*rasterOp*/) {
  StretchBltCore(target, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, 0, 0,
                 GetWidth(), GetHeight());
}

}  // namespace vavodor
