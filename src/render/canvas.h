// The renderer's drawing target: an 8-bit palette-indexed frame buffer with the tables every
// drawer addresses it through (row starts, the colour lookup table, the per-row depth and
// per-column ray tables that depend only on the size and the pitch), and the scratch buffers of
// the region polygon clipper and the span fillers.
//
// One canvas exists. The engine creates it, calls Init at the render size, loads the palette and
// the colour lookup table, and hands it the display surface's pixel memory (UseExternalPixels);
// it sizes the clip buffers for the map once the map is loaded (SizeClipBuffers). The sector
// renderer and the object drawers read the fields directly. A frame drawn in strips draws each
// strip through a canvas of its own that mirrors this one (MirrorOf).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/status.h"
#include "world/map_records.h"

namespace vavodor {

class Bitmap;
class ResMgr;
struct ClipWindow;

inline constexpr int32_t kColorTableSize = 65536;  // 256 colours × 256 light levels
inline constexpr int32_t kPaletteSize = 768;       // 256 × (red, green, blue)
inline constexpr int32_t kMaxPitchAfterInit = 60;

// Row orders of the frame buffer, the display surface's values.
inline constexpr int32_t kBottomUp = 1;  // the top row is the last in memory
inline constexpr int32_t kTopDown = 2;

// The direction of one column's ray in camera space: cx = column − centre column, f = focal.
struct ColumnRay {
  int32_t cx = 0;
  int32_t f = 0;
};

class Canvas {
 public:
  Canvas() = default;
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Builds the canvas for w × h (the width's two low bits are cleared). A given colour table or
  // palette replaces the current one and stays the caller's (see ColorTableChanged). The
  // palette, the colour table, the clip buffers and an external frame buffer survive a second
  // Init; the pitch returns to 0.
  int32_t Init(int32_t w, int32_t h, int32_t rowOrder, uint8_t* givenColorTable,
               uint8_t* givenPalette);
  // Room for n vertices in each clip buffer (plus the few a window clip of a near-clipped
  // triangle adds). SizeClipBuffers passes twice the largest wall count of the map's regions.
  int32_t AllocClipBuffers(int32_t n);
  // Read "GLOBAL.PAL" (768 bytes) and "GLOBAL.CLT" (65536 bytes) from the entry's current read
  // position. Fails, naming the entry, when it is missing or shorter than that; the buffer is
  // then left as it was.
  Status LoadPalette(ResMgr& resMgr, const char* name);
  Status LoadColorTable(ResMgr& resMgr, const char* name);
  // Rebuilds litTable from the colour table. Init and LoadColorTable do so themselves; whoever
  // changes the entries of a colour table it gave to Init calls this before drawing again.
  void ColorTableChanged();
  // Makes memory (width × height bytes, owned by the display surface) the frame buffer, freeing
  // the canvas's own buffer, and rebuilds the row table. Every later Init keeps it.
  void UseExternalPixels(uint8_t* memory);
  void BuildRowTable();
  // Makes this canvas draw into source's frame buffer with source's tables, sizes and colour
  // table, with scratch buffers of its own of source's sizes, so that another thread can draw a
  // strip of the same frame (render/frame_threads.h). It owns none of what it shares; the
  // tables are copied again only when source's size, pitch or buffers have changed.
  void MirrorOf(const Canvas& source);
  // Look up (+) or down (−): ignored when |pitch + delta| would pass maxPitch.
  void AdjustPitch(int32_t delta);
  void SetPitch(int32_t value);

  // Region polygons (floors, ceilings and sky) through the polygon clipper
  // (render/polygon_clip.h), each edge cut from its lower end. The polygon is clockwise on the
  // screen, in 22.10. 1 when at least three vertices survive clipping to the window (the result
  // in clipBufferA, clippedCount of them), else 0.
  int32_t ClipRegionPolygon(const PolygonPoint* vertices, int32_t count, const ClipWindow& window);
  // Fills the clipped polygon row by row with a 128 × 128 column-major texture lying in the
  // plane heightRel whole units above the eye (negative for floors), lit by the row's depth
  // limited to nearLimit … farLimit (units of 16 world units).
  void DrawFloorSpans(const uint8_t* texture, int32_t heightRel, int32_t nearLimit,
                      int32_t farLimit);
  // Fills the clipped polygon column by column with the sky.
  void DrawSkyPolygon(const Bitmap& sky);

  uint8_t* pixels = nullptr;      // dwordCount × 4 bytes, rows width bytes apart
  uint8_t* colorTable = nullptr;  // colorTable[colour × 256 + light] = palette index
  // The colour table light-major, for the drawers' pixel loops: litTable[light × 256 + colour]
  // = colorTable[colour × 256 + light], so that a light level's row is indexed by the texel
  // itself. Null until there is a colour table.
  const uint8_t* litTable = nullptr;
  uint8_t* palette = nullptr;             // 256 × (red, green, blue), 0–255 each
  std::vector<uint8_t*> rowTable;         // start of each row, row 0 the top of the picture
  std::vector<ColumnRay> columnTable;     // ray direction of each column
  std::vector<int32_t> rowDistance;       // (focal << 14) / (row − horizon row)
  std::vector<int32_t> columnAngle;       // 1/2048 turn, meaningful modulo 512
  std::vector<PolygonPoint> clipBufferA;  // 22.10 screen; holds the clipped polygon
  std::vector<PolygonPoint> clipBufferB;
  std::vector<int32_t> leftEdge;  // per row, 22.10 x of the filled polygon's edges
  std::vector<int32_t> rightEdge;
  std::vector<int32_t> topEdge;  // per column, 22.10 y of the filled polygon's edges
  std::vector<int32_t> bottomEdge;
  int32_t clippedCount = 0;
  int32_t width = 0;  // pixels, a multiple of 4
  int32_t height = 0;
  int32_t centerColumn = 0;        // width / 2
  int32_t shiftedHalfHeight = 0;   // height / 2 + pitch
  int32_t pitch = 0;               // the horizon row is height / 2 + 2 × pitch
  int32_t maxPitch = 0;            // limit of |pitch|
  int32_t focal = 0;               // projection distance in pixels, width / 2
  int32_t orientation = kTopDown;  // kBottomUp or kTopDown
  int32_t dwordCount = 0;          // (width / 4) × height
  int32_t initialized = 0;
  int32_t ownsColorTable = 0;
  int32_t ownsPalette = 0;
  int32_t externalPixels = 0;  // pixels belong to the display surface

 private:
  void BuildRowDistance(int32_t horizonRow);
  void BuildAngleTable();
  void ApplyPitch(int32_t value);
  void BuildRowEdges(int32_t& yMin, int32_t& yMax);
  void BuildColumnEdges(int32_t& xMin, int32_t& xMax);

  // What MirrorOf last copied: the source's buffers, size and pitch.
  struct MirrorKey {
    const uint8_t* pixels = nullptr;
    const uint8_t* colorTable = nullptr;
    const uint8_t* litTable = nullptr;
    int32_t width = -1;
    int32_t height = -1;
    int32_t pitch = 0;
    int32_t orientation = 0;
    size_t clipRoom = 0;
    bool operator==(const MirrorKey&) const = default;
  };
  MirrorKey mirrored;
  std::unique_ptr<uint8_t[]> ownPixels;
  std::unique_ptr<uint8_t[]> ownColorTable;
  std::unique_ptr<uint8_t[]> ownLitTable;  // kColorTableSize bytes once made, never moved
  std::unique_ptr<uint8_t[]> ownPalette;
};

}  // namespace vavodor
