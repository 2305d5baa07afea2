// Pictures to ".BIN" entries: each pixel becomes the nearest palette entry. Index 0 is the
// transparent index of sprites, so only a sprite's see-through pixels get it; every other pixel of
// every kind of picture is matched among entries 1 to 255.
#include "color_match.h"
#include "png_reader.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

constexpr int32_t kTextureSize = 128;
constexpr int32_t kMinSkyWidth = 512;
constexpr uint8_t kOpaqueAlpha = 128;

std::string SizeText(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

Status CheckSize(const std::string& path, ImageKind kind, int w, int h) {
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    return Status::Error(path + ": the picture is " + SizeText(w, h) +
                         " pixels; neither side may exceed 65535");
  }
  if (kind == ImageKind::kTexture && (w != kTextureSize || h != kTextureSize)) {
    return Status::Error(path + ": a texture must be 128 x 128 pixels, this one is " +
                         SizeText(w, h));
  }
  if (kind == ImageKind::kSky && w < kMinSkyWidth) {
    return Status::Error(path + ": the sky must be at least 512 pixels wide, this one is " +
                         SizeText(w, h));
  }
  return Status::Ok();
}

}  // namespace

Status ImageToBin(const std::string& path, ImageKind kind, const Palette& palette,
                  std::vector<uint8_t>& bin) {
  // A picture stored in the world's own palette keeps its indices as they are, so palettes with
  // twice the same colour, and index 0 in opaque pictures, come through unchanged.
  uint8_t table[768];
  for (size_t i = 0; i < 256; ++i) {
    table[3 * i] = palette[i].r;
    table[3 * i + 1] = palette[i].g;
    table[3 * i + 2] = palette[i].b;
  }
  int32_t iw = 0;
  int32_t ih = 0;
  std::vector<uint8_t> indices;
  if (ReadPngIndices(path, table, iw, ih, indices)) {
    if (Status s = CheckSize(path, kind, iw, ih); !s) {
      return s;
    }
    bin.assign(4, 0);
    bin[0] = static_cast<uint8_t>(iw);
    bin[1] = static_cast<uint8_t>(iw >> 8);
    bin[2] = static_cast<uint8_t>(ih);
    bin[3] = static_cast<uint8_t>(ih >> 8);
    bin.insert(bin.end(), indices.begin(), indices.end());
    return Status::Ok();
  }
  PngImage image;
  if (Status s = ReadPng(path, 4, image); !s) {
    return s;
  }
  const int w = image.width;
  const int h = image.height;
  if (Status s = CheckSize(path, kind, w, h); !s) {
    return s;
  }
  ColorMatcher matcher(palette, /*skipZero=*/true);
  const size_t count = size_t(w) * size_t(h);
  bin.assign(4 + count, 0);
  bin[0] = static_cast<uint8_t>(w);
  bin[1] = static_cast<uint8_t>(w >> 8);
  bin[2] = static_cast<uint8_t>(h);
  bin[3] = static_cast<uint8_t>(h >> 8);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = image.pixels.get() + i * 4;
    if (kind == ImageKind::kSprite && p[3] < kOpaqueAlpha) {
      continue;  // stays 0, the transparent index
    }
    bin[4 + i] = matcher.Nearest(Rgb{p[0], p[1], p[2]});
  }
  return Status::Ok();
}

}  // namespace vavodor::world
