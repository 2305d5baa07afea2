// An 8-bit, 256-colour device-independent bitmap: the display surface. It holds its pixels in
// one block of stride × height bytes, rows laid out in the process-wide row order of
// displayState, and addresses every row through a row table so that callers always see y = 0 at
// the top. Besides presenting (through a Presenter, display/presenter.h) it offers pixel access,
// rectangle copies, fills, colour search, vertical flipping and loading from a bitmap resource,
// a BMP file or a PCX file.
//
// The engine owns one CanvasSurface (display/canvas_surface.h) whose memory is the canvas's frame
// buffer; the view owns a plain one for the title picture. Platform-free; user-interface thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/status.h"
#include "display/dib_decode.h"

namespace vavodor {

class IdentityPalette;
struct PresentTarget;

// The 40-byte info header that describes the surface. height is positive for bottom-up and
// negative for top-down surfaces.
struct DibHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = 0;  // uncompressed
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};

// Header and colour table as one bitmap description. The table holds 256 × (blue, green, red, 0)
// or, in palette-index mode, the sixteen-bit indices 0..255 in its first 512 bytes.
struct DibInfo {
  DibHeader header;
  std::array<uint8_t, 1024> colorTable{};
};

struct DibPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct DibSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const DibSize&) const = default;
};

struct DibRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const DibRect&) const = default;
};

// A 3-byte colour in the order the colour tables keep it.
struct BgrColor {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
};

// The descriptions shared by all surfaces: every SetPalette writes the palette's colours into
// sharedRgbInfo's table and the indices 0..255 into sharedIndexInfo's. The colour search reads
// sharedRgbInfo, so it answers for the palette set last on any surface.
extern DibInfo sharedRgbInfo;
extern DibInfo sharedIndexInfo;

class DisplaySurface {
 public:
  DisplaySurface();
  virtual ~DisplaySurface();
  DisplaySurface(const DisplaySurface&) = delete;
  DisplaySurface& operator=(const DisplaySurface&) = delete;

  // Width > 0, height > 0, pixels and row table present.
  bool IsValid() const;
  bool IsCreated() const { return created; }

  // Creates the pixel memory for width × height (see CreateDib); nothing when already created.
  void Create(int32_t width, int32_t height, IdentityPalette* palette);
  void Create(DibSize size, IdentityPalette* palette) { Create(size.cx, size.cy, palette); }
  void CreateDib(int32_t width, int32_t height, IdentityPalette* palette);
  void CreateDib(DibSize size, IdentityPalette* palette) { CreateDib(size.cx, size.cy, palette); }
  // Back to empty: no pixel memory, no row table, not created. The palette stays referenced.
  virtual void Destroy();

  // kLoadBmp, kLoadPcx or kLoadResource (display/identity_palette.h); other kinds do nothing. A
  // palette that is not created yet is built from the source's colours; without a palette the
  // surface keeps the source's colours. Load replaces whatever the surface held; LoadInto needs a
  // created surface of the source's size. On failure the surface is unchanged.
  Status Load(const std::string& name, IdentityPalette* palette, int32_t kind);
  Status LoadInto(const std::string& name, IdentityPalette* palette, int32_t kind);
  Status LoadFromResource(const std::string& name, IdentityPalette* palette);
  Status LoadFromBmp(const std::string& fileName, IdentityPalette* palette);
  Status LoadFromPcx(const std::string& fileName, IdentityPalette* palette);
  Status LoadResourceInto(const std::string& name, IdentityPalette* palette);
  Status LoadBmpInto(const std::string& fileName, IdentityPalette* palette);
  Status LoadPcxInto(const std::string& fileName, IdentityPalette* palette);

  // Only between surfaces of the same size (an empty one takes the other's size first); copies
  // the rows in memory order and, with copyColors, the colour table. Fails on an invalid
  // surface.
  Status CopyBits(const DisplaySurface& other, bool copyColors = true);
  // Copies only when the other surface is not this one and has this one's size.
  DisplaySurface& CopyFrom(const DisplaySurface& other);
  // Swaps memory row i with row height − 1 − i.
  void FlipVertical();
  void Fill(uint8_t index);
  void FillRgb(BgrColor color);

  DibRect GetRect() const;  // (0, 0, width − 1, height − 1), inclusive
  DibSize GetSize() const { return {GetWidth(), GetHeight()}; }
  int32_t GetWidth() const { return info.header.width; }
  int32_t GetHeight() const;
  int32_t GetStride() const { return stride; }
  const DibInfo* GetBitmapInfo() const { return &info; }
  uint8_t* GetBits() const { return bits.get(); }
  const int32_t* GetRowTable() const { return rowTable.empty() ? nullptr : rowTable.data(); }
  int32_t GetImageSize() const { return GetHeight() * stride; }
  IdentityPalette* GetPalette() const { return palette; }

  // Pixel access through the row table: y = 0 is the top row whatever the memory order. No
  // bounds are checked (asserted in debug builds).
  uint8_t GetPixel(int32_t x, int32_t y) const { return bits[Offset(x, y)]; }
  uint8_t GetPixel(DibPoint p) const { return GetPixel(p.x, p.y); }
  uint8_t* GetPixelPtr(int32_t x, int32_t y) const { return bits.get() + Offset(x, y); }
  uint8_t* GetPixelPtr(DibPoint p) const { return GetPixelPtr(p.x, p.y); }
  uint8_t* GetRowPtr(int32_t y) const { return bits.get() + Offset(0, y); }
  int32_t GetPixelOffset(int32_t x, int32_t y) const { return Offset(x, y); }
  int32_t GetPixelOffset(DibPoint p) const { return Offset(p.x, p.y); }
  int32_t GetRowOffset(int32_t y) const { return Offset(0, y); }
  void SetPixel(int32_t x, int32_t y, uint8_t index) { bits[Offset(x, y)] = index; }
  void SetPixel(DibPoint p, uint8_t index) { SetPixel(p.x, p.y, index); }

  // First entry among 1..255 of the shared colour table equal to the colour, else the nearest.
  uint8_t FindColor(BgrColor color) const;
  // Least |Δblue| + |Δgreen| + |Δred| among entries 1..255 (ties keep the lower index); 255 when
  // none is closer than 29999. Never 0.
  uint8_t FindNearestColor(BgrColor color) const;

  // Copies cx × cy pixels from source at s to this surface at d. The parts of the rectangle
  // outside either surface are left out.
  void CopyRect(const DisplaySurface& source, DibPoint s, DibPoint d, DibSize size);
  // The same, leaving the pixels where the source holds index 0.
  void CopyRectTransparent(const DisplaySurface& source, DibPoint s, DibPoint d, DibSize size);

  // Presenting: the source rectangle of the surface (top row y = 0) stretched into the
  // destination rectangle of the target. The raster operation is not used; copies are always
  // plain source copies. The engine presents its frame through the ten-argument form.
  void StretchBlt(PresentTarget& target, int32_t xDst, int32_t yDst, int32_t wDst, int32_t hDst,
                  int32_t xSrc, int32_t ySrc, int32_t wSrc, int32_t hSrc, int32_t rasterOp = 0);
  void StretchBlt(PresentTarget& target, const DibRect& dst, const DibRect& src,
                  int32_t rasterOp = 0);
  // Source (0, 0, width, height).
  void StretchBlt(PresentTarget& target, const DibRect& dst, int32_t rasterOp = 0);
  void StretchBlt(PresentTarget& target, DibPoint dstPoint, DibSize dstSize, DibPoint srcPoint,
                  DibSize srcSize);
  // The whole surface at (x, y), unscaled.
  void BitBlt(PresentTarget& target, int32_t x, int32_t y);
  void BitBlt(PresentTarget& target, DibPoint p) { BitBlt(target, p.x, p.y); }
  void BitBlt(PresentTarget& target, DibPoint dst, DibPoint src, DibSize size);
  void StretchToRect(PresentTarget& target, const DibRect& dst, int32_t rasterOp = 0);

  // The building steps of CreateDib, in its order.
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetPalette(IdentityPalette* newPalette);
  void AllocBits();
  void BuildRowTable();
  // Copies height rows of stride bytes; rows are mirrored when sourceOrientation differs from
  // the surface's row order.
  void SetBits(const uint8_t* source, int32_t sourceOrientation);

 protected:
  int32_t Offset(int32_t x, int32_t y) const;
  // The colours the presenter needs: the colour table, or the palette in palette-index mode.
  void PresenterColors(uint8_t* rgbTriples) const;

 private:
  void StretchBltCore(PresentTarget& target, int32_t xDst, int32_t yDst, int32_t wDst, int32_t hDst,
                      int32_t xSrc, int32_t ySrc, int32_t wSrc, int32_t hSrc);
  // Takes the palette from the source when it has none yet; without a palette the colour table
  // takes the source's colours.
  void AdoptSourceColors(IdentityPalette* givenPalette, const DecodedImage& image);
  Status LoadDecoded(const DecodedImage& image, IdentityPalette* givenPalette);
  Status LoadDecodedInto(const DecodedImage& image, IdentityPalette* givenPalette,
                         const std::string& name);
  template <bool kTransparent>
  void CopyRectImpl(const DisplaySurface& source, DibPoint s, DibPoint d, DibSize size);

  DibInfo info;
  int32_t stride = 0;               // bytes per row, the width brought up to a multiple of 4
  std::unique_ptr<uint8_t[]> bits;  // stride × height bytes
  std::vector<int32_t> rowTable;    // byte offset of each row from bits, row 0 the top
  bool created = false;
  IdentityPalette* palette = nullptr;  // given at creation, not owned
};

// The bitmap resources of the program, by name (compared without regard to case), each a packed
// bitmap: info header, 256-entry colour table, bottom-up rows. The application registers its
// title picture before the view loads it.
void RegisterBitmapResource(const std::string& name, std::vector<uint8_t> packedDib);
const std::vector<uint8_t>* FindBitmapResource(const std::string& name);

}  // namespace vavodor
