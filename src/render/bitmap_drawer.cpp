#include "world/bitmap_object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/render_state.h"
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
// picture rows per screen row; colour 0 leaves the pixel as it is.
void PictureColumn(const uint8_t* texels, const uint8_t* lit, uint8_t* out, ptrdiff_t stride,
                   int64_t v, int64_t dv, int32_t rows) {
  auto one = [&](uint8_t* at, int64_t row) {
    const uint8_t texel = texels[row >> 16];
    if (texel != 0) {
      *at = lit[size_t{texel} << 8];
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

}  // namespace

std::unique_ptr<BitmapObject> BitmapObject::CreateFromTemplate() const {
  auto copy = std::make_unique<BitmapObject>();
  if (kind == kStillPicture) {
    copy->map = map;
    copy->kind = kStillPicture;
    if (!frames.empty()) {
      copy->frames.assign(frames.begin(), frames.begin() + 1);
    }
  } else if (kind == kAnimatedPicture) {
    copy->map = map;
    copy->kind = kAnimatedPicture;
    copy->frames = frames;
  }
  copy->frameCount = static_cast<int32_t>(copy->frames.size());
  return copy;
}

void BitmapObject::SetFrames(Map* owner, int32_t newKind, std::vector<Bitmap*> newFrames) {
  map = owner;
  kind = newKind;
  frames = std::move(newFrames);
  frameCount = static_cast<int32_t>(frames.size());
  currentFrame = 0;
}

void BitmapObject::Transform() {
  drawn = 0;
  // Equality rather than "not older": object stamps are not reset when frameNumber wraps, and an
  // old stamp from the end of the cycle must not freeze the picture for the next one.
  if (static_cast<uint32_t>(frameStamp) == frameNumber) {
    drawn = 1;
    return;
  }
  WorldObject::Transform();
  if (viewZ <= kSpriteNearDepth || frameCount <= 0) {
    return;
  }
  // The animation advances once per projection, seen on the screen or not.
  currentFrame = currentFrame + 1 >= frameCount ? 0 : currentFrame + 1;
  if (frames[currentFrame] == nullptr || !PlaceOnScreen()) {
    return;
  }
  frameStamp = static_cast<int32_t>(frameNumber);
  drawn = 1;
}

bool BitmapObject::PlaceOnScreen() {
  const Bitmap& picture = *frames[currentFrame];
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
  spriteLeft = Saturate(left);
  spriteRight = Saturate(right);
  spriteTop = Saturate(top);
  spriteBottom = Saturate(bottom);
  uStep = PictureStep(picture.width, spriteRight - spriteLeft);
  vStep = PictureStep(picture.height, spriteBottom - spriteTop);
  return true;
}

void BitmapObject::Draw() {
  if (frameCount <= 0 || frames[currentFrame] == nullptr) {
    return;
  }
  const Bitmap& picture = *frames[currentFrame];
  const ClipWindow& window = renderState.clipWindow;
  // Cut at the window with the picture's columns and rows continuing where they would be. The
  // steps are the floors of the exact ratios, so the last column and row read stay inside.
  int32_t l = spriteLeft;
  int32_t t = spriteTop;
  int64_t u = 0;
  int64_t v0 = 0;
  if (l < window.left) {
    u = int64_t{window.left - l} * uStep;
    l = window.left;
  }
  if (t < window.top) {
    v0 = int64_t{window.top - t} * vStep;
    t = window.top;
  }
  const int32_t r = std::min(spriteRight, window.right);
  const int32_t b = std::min(spriteBottom, window.bottom);
  if (l >= r || t >= b) {
    return;
  }
  // viewZ >> 14 is the depth in units of 16 world units.
  const int32_t light = std::clamp(renderState.currentSector->intensity - (viewZ >> 14) + 128,
                                   kObjectDarkest, kObjectBrightest);
  Canvas& canvas = *renderState.canvas;
  const uint8_t* lit = canvas.colorTable + light;
  const ptrdiff_t stride = renderState.rowStride;
  // The steps as locals: the byte stores could alias this object, which would make the
  // compiler reload them after every pixel.
  const int32_t du = uStep;
  const int64_t dv = vStep;
  const int32_t rows = b - t;
  uint8_t* const firstRow = canvas.rowTable[t];
  for (int32_t x = l; x < r; ++x, u += du) {
    const uint8_t* const texels = picture.columns[u >> 16];
    PictureColumn(texels, lit, firstRow + x, stride, v0, dv, rows);
  }
}

}  // namespace vavodor
