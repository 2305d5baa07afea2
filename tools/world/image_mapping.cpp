// Pictures to ".BIN" entries: each pixel becomes the nearest palette entry. Index 0 is the
// transparent index of sprites, so only a sprite's see-through pixels get it; every other pixel of
// every kind of picture is matched among entries 1 to 255.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <memory>

#include "color_match.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

constexpr int32_t kTextureSize = 128;
constexpr int32_t kMinSkyWidth = 512;
constexpr int32_t kMaxSide = 65535;  // the entry stores width and height in 16 bits
constexpr uint8_t kOpaqueAlpha = 128;

std::string SizeText(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

Status CheckSize(const std::string& path, ImageKind kind, int w, int h) {
  if (w > kMaxSide || h > kMaxSide) {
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
  int w = 0;
  int h = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) {
    return Status::Error(path + ": cannot read the picture (" + stbi_failure_reason() + ")");
  }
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
    const stbi_uc* p = pixels.get() + i * 4;
    if (kind == ImageKind::kSprite && p[3] < kOpaqueAlpha) {
      continue;  // stays 0, the transparent index
    }
    bin[4 + i] = matcher.Nearest(Rgb{p[0], p[1], p[2]});
  }
  return Status::Ok();
}

}  // namespace vavodor::world
