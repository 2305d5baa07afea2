#include "render/bitmap_drawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/column_batch.h"
#include "render/pick_buffer.h"
#include "render/render_state.h"
#include "world/bitmap_object.h"
#include "world/fixed_math.h"
#include "world/map_records.h"

namespace vavodor {

namespace {

// Screen extents are worked out in 64 bits; a picture reaching this far off the screen (a few
// units ahead and thousands to the side) is cut here rather than wrapping round onto it.
constexpr int64_t kFarOffScreen = int64_t{1} << 30;

// ((offset × focalScaled) / depth) >> 10: a camera-space offset (22.10) projected to whole
// pixels from the centre, the product in 64 bits.
int64_t ProjectToPixels(int32_t offset, int32_t focalScaled, int32_t depth) {
  return ((int64_t{offset} * focalScaled) / depth) >> 10;
}

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp(v, -kFarOffScreen, kFarOffScreen));
}

// (size × 65536) / span, the 16.16 step that spreads size picture pixels over span screen
// pixels; limited to the 32-bit range for pictures wider than half a 16.16 unit allows.
int32_t PictureStep(uint32_t size, int32_t span) {
  const int64_t step = (int64_t{size} << 16) / span;
  return static_cast<int32_t>(std::min<int64_t>(step, std::numeric_limits<int32_t>::max()));
}

// rows pixels of one picture column from out down, the first at picture row v (16.16), dv
// picture rows per screen row; colour 0 leaves the pixel as it is. Inlined into the plain and
// the picked drawing alike (render/pick_buffer.h), as into a single caller.
[[gnu::always_inline]] inline void PictureColumn(const uint8_t* texels, const uint8_t* lit,
                                                 uint8_t* out, ptrdiff_t stride, int64_t v,
                                                 int64_t dv, int32_t rows) {
  auto one = [&](uint8_t* at, int64_t row) {
    const uint8_t texel = texels[row >> 16];
    if (texel != 0) {
      *at = lit[texel];
    }
  };
  if (rows < 4) {
    for (; rows > 0; --rows, v += dv, out += stride) {
      one(out, v);
    }
    return;
  }
  auto four = [&](uint8_t* at, int64_t v0) {
    one(at, v0);
    one(at + stride, v0 + dv);
    one(at + 2 * stride, v0 + 2 * dv);
    one(at + 3 * stride, v0 + 3 * dv);
  };
  // The last four pixels are one group, which may overlap the group before it. Whether a pixel
  // is written, and with what, depends only on its own row's texel, never on what the pixel
  // holds, so a shared pixel gets the same decision twice: skipped twice or given the same value
  // twice. No remainder loop mispredicts at the end of every column.
  uint8_t* const lastGroup = out + (rows - 4) * stride;
  const int64_t lastV = v + (rows - 4) * dv;
  for (; rows > 4; rows -= 4, v += 4 * dv, out += 4 * stride) {
    four(out, v);
  }
  four(lastGroup, lastV);
}

// A picture column as ColumnBatch draws it (render/column_batch.h): a near object's tall columns
// a band of rows at a time, several columns together.
struct PictureStrip {
  uint8_t* out;
  int32_t rows;
  const uint8_t* texels;
  const uint8_t* lit;
  int64_t v;  // 16.16 picture row of the next pixel
  int64_t dv;

  void FillBand(ptrdiff_t stride, int32_t count) {
    PictureColumn(texels, lit, out, stride, v, dv, count);
    out += count * stride;
    v += count * dv;
  }
  void FillColumn(ptrdiff_t stride) const { PictureColumn(texels, lit, out, stride, v, dv, rows); }
};

// Records the pixels PictureColumn writes: those of column x from row y down whose texel is not
// colour 0, with the same rows of the picture.
void PickPictureColumn(const PickRecorder& pick, const uint8_t* texels, int32_t x, int32_t y,
                       int64_t v, int64_t dv, int32_t rows) {
  for (int32_t i = 0; i < rows; ++i, v += dv) {
    if (texels[v >> 16] != 0)
      pick.Pixel(x, y + i);
  }
}

void PickPictureColumn(const NoPick&, const uint8_t*, int32_t, int32_t, int64_t, int64_t, int32_t) {
}

// Places the projected picture on the screen (spriteLeft … vStep); false when it lies wholly off
// the screen.
bool PlaceOnScreen(BitmapObject& object) {
  const Bitmap& picture = *object.frames[object.currentFrame];
  const int32_t viewX = object.viewX;
  const int32_t viewY = object.viewY;
  const int32_t viewZ = object.viewZ;
  const RenderState& rs = renderState;
  const int32_t f = rs.focalScaled;
  const int32_t w = static_cast<int32_t>(picture.width);
  const int32_t h = static_cast<int32_t>(picture.height);
  // One picture pixel is one world unit; the foot is at y, the middle at x and z.
  const int32_t half = (w * kFixed10One) >> 1;
  const int64_t left = ProjectToPixels(viewX - half, f, viewZ) + rs.centerColumn;
  if (left >= rs.canvas->width) {
    return false;
  }
  const int64_t right = ProjectToPixels(viewX + half, f, viewZ) + rs.centerColumn;
  if (right <= 0 || right <= left) {
    return false;
  }
  const int64_t top = rs.horizonRow - ProjectToPixels(viewY + h * kFixed10One, f, viewZ);
  if (top >= rs.canvas->height) {
    return false;
  }
  const int64_t bottom = rs.horizonRow - ProjectToPixels(viewY, f, viewZ);
  if (bottom <= 0 || bottom <= top) {
    return false;
  }
  object.spriteLeft = Saturate(left);
  object.spriteRight = Saturate(right);
  object.spriteTop = Saturate(top);
  object.spriteBottom = Saturate(bottom);
  object.uStep = PictureStep(picture.width, object.spriteRight - object.spriteLeft);
  object.vStep = PictureStep(picture.height, object.spriteBottom - object.spriteTop);
  return true;
}

}  // namespace

void ProjectBitmapObject(BitmapObject& object, const Camera* viewer) {
  object.drawn = 0;
  // Equality rather than "not older": object stamps are not reset when frameNumber wraps, and an
  // old stamp from the end of the cycle must not freeze the picture for the next one.
  if (static_cast<uint32_t>(object.frameStamp) == frameNumber) {
    object.drawn = 1;
    return;
  }
  object.Transform(viewer);
  if (object.viewZ <= kSpriteNearDepth || object.frameCount <= 0) {
    return;
  }
  // The animation advances once per projection, seen on the screen or not.
  object.AdvanceFrame();
  if (object.frames[object.currentFrame] == nullptr || !PlaceOnScreen(object)) {
    return;
  }
  object.frameStamp = static_cast<int32_t>(frameNumber);
  object.drawn = 1;
}

void DrawBitmapObject(const BitmapObject& object) {
  if (object.frameCount <= 0 || object.frames[object.currentFrame] == nullptr) {
    return;
  }
  const Bitmap& picture = *object.frames[object.currentFrame];
  const ClipWindow& window = renderState.clipWindow;
  // Cut at the window with the picture's columns and rows continuing where they would be. The
  // steps are the floors of the exact ratios, so the last column and row read stay inside.
  int32_t l = object.spriteLeft;
  int32_t t = object.spriteTop;
  int64_t u = 0;
  int64_t v0 = 0;
  if (l < window.left) {
    u = int64_t{window.left - l} * object.uStep;
    l = window.left;
  }
  if (t < window.top) {
    v0 = int64_t{window.top - t} * object.vStep;
    t = window.top;
  }
  // A strip of the frame: the picture's columns continue where they would be.
  if (l < renderState.columnsLeft) {
    u += int64_t{renderState.columnsLeft - l} * object.uStep;
    l = renderState.columnsLeft;
  }
  if (t < renderState.rowsTop) {
    v0 += int64_t{renderState.rowsTop - t} * object.vStep;
    t = renderState.rowsTop;
  }
  const int32_t r = std::min({object.spriteRight, window.right, renderState.columnsRight});
  const int32_t b = std::min({object.spriteBottom, window.bottom, renderState.rowsBottom});
  if (l >= r || t >= b) {
    return;
  }
  // viewZ >> 14 is the depth in units of 16 world units.
  const int32_t light =
      std::clamp(renderState.currentSector->intensity - (object.viewZ >> 14) + 128, kObjectDarkest,
                 kObjectBrightest);
  Canvas& canvas = *renderState.canvas;
  const uint8_t* lit = canvas.litTable + light * 256;
  const ptrdiff_t stride = renderState.rowStride;
  // The steps as locals: the byte stores could alias the object, which would make the compiler
  // reload them after every pixel.
  const int32_t du = object.uStep;
  const int64_t dv = object.vStep;
  const int32_t rows = b - t;
  uint8_t* const firstRow = canvas.rowTable[t];
  ColumnBatch<PictureStrip> batch(stride);
  WithPickRecorder([&](auto& pick) {
    for (int32_t x = l; x < r; ++x, u += du) {
      const uint8_t* const texels = picture.columns[u >> 16];
      batch.Add(PictureStrip{firstRow + x, rows, texels, lit, v0, dv});
      PickPictureColumn(pick, texels, x, t, v0, dv, rows);
    }
  });
}

}  // namespace vavodor
