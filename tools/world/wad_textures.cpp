#include "wad_textures.h"

#include <algorithm>

#include "data/little_endian.h"

namespace vavodor::world {

namespace {

constexpr size_t kPaletteBytes = 768;
constexpr int32_t kFlatSide = 64;
constexpr size_t kTextureHeader = 22;  // name, masked, width, height, column directory, count
constexpr size_t kPatchPlaceSize = 10;
// Pixels a side; wider than any wall texture a map uses, small enough that a damaged size cannot
// ask for gigabytes.
constexpr int32_t kMaxTextureSide = 4096;
// What drawing a texture may cost, in posts and their pixels, clipped or not: this many times
// its area, and at least kLeastTextureWork. A texture of the game's covers itself with a few
// patches; a damaged one could place one patch thousands of times, each of whose columns reads
// the same long run of posts, and take days.
constexpr uint64_t kTextureWorkPerPixel = 64;
constexpr uint64_t kLeastTextureWork = 1 << 20;

}  // namespace

Status WadTextures::Load(const WadStack& stack) {
  wads = &stack;
  const WadRef pal = stack.Find("PLAYPAL");
  if (!pal)
    return Status::Error("no PLAYPAL lump: the WADs have no palette (give the IWAD too)");
  if (pal.Size() < kPaletteBytes) {
    return Status::Error(pal.Describe() + ": " + std::to_string(pal.Size()) +
                         " bytes, shorter than one palette (768 bytes)");
  }
  for (size_t i = 0; i < 256; ++i)
    palette[i] = Rgb{pal.Data()[3 * i], pal.Data()[3 * i + 1], pal.Data()[3 * i + 2]};

  const WadRef names = stack.Find("PNAMES");
  if (names) {
    if (names.Size() < 4)
      return Status::Error(names.Describe() + ": shorter than its count of names");
    const uint32_t count = DecodeU32(names.Data());
    if (uint64_t{count} * kWadNameSize + 4 > names.Size()) {
      return Status::Error(names.Describe() + ": " + std::to_string(count) +
                           " patch names do not fit in its " + std::to_string(names.Size()) +
                           " bytes");
    }
    for (uint32_t i = 0; i < count; ++i)
      patchNames.push_back(WadName(names.Data() + 4 + size_t{i} * kWadNameSize));
  }
  // TEXTURE2 first, so that TEXTURE1 wins where both define a name, as the game has it.
  for (const char* lump : {"TEXTURE2", "TEXTURE1"}) {
    if (const WadRef ref = stack.Find(lump)) {
      if (Status s = ReadTextureLump(ref); !s)
        return s;
    }
  }
  return Status::Ok();
}

Status WadTextures::ReadTextureLump(const WadRef& lump) {
  const uint8_t* d = lump.Data();
  const uint32_t size = lump.Size();
  if (size < 4)
    return Status::Error(lump.Describe() + ": shorter than its count of textures");
  const uint32_t count = DecodeU32(d);
  if (uint64_t{count} * 4 + 4 > size) {
    return Status::Error(lump.Describe() + ": the offsets of " + std::to_string(count) +
                         " textures do not fit in its " + std::to_string(size) + " bytes");
  }
  // Entries of a sound lump do not overlap, so all their patch lists fit in it once; entries
  // that share their bytes could otherwise make a small lump ask for gigabytes of patch lists.
  uint64_t placesRead = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = DecodeU32(d + 4 + size_t{i} * 4);
    const std::string what = lump.Describe() + ": texture " + std::to_string(i);
    if (uint64_t{at} + kTextureHeader > size)
      return Status::Error(what + " lies outside the lump (offset " + std::to_string(at) + ")");
    const uint8_t* t = d + at;
    TextureDef def;
    const std::string name = WadName(t);
    def.width = DecodeU16(t + 12);
    def.height = DecodeU16(t + 14);
    const int32_t places = DecodeU16(t + 20);
    if (uint64_t{at} + kTextureHeader + uint64_t(places) * kPatchPlaceSize > size)
      return Status::Error(what + " (" + name + "): its patches reach past the end of the lump");
    placesRead += places;
    if (placesRead * kPatchPlaceSize > size) {
      return Status::Error(what + " (" + name +
                           "): its patches overlap another texture's (the lump is damaged)");
    }
    for (int32_t k = 0; k < places; ++k) {
      const uint8_t* p = t + kTextureHeader + size_t(k) * kPatchPlaceSize;
      def.patches.push_back(PatchPlace{DecodeI16(p), DecodeI16(p + 2), DecodeU16(p + 4)});
    }
    def.where = what + " (" + name + ")";
    textures[name] = std::move(def);
  }
  return Status::Ok();
}

Status WadTextures::DrawPatch(const std::string& name, int32_t x0, int32_t y0, WadPicture& picture,
                              uint64_t& work) const {
  const WadRef ref = wads->Find(name);
  if (!ref)
    return Status::Error("there is no patch lump " + name);
  const uint8_t* d = ref.Data();
  const uint32_t size = ref.Size();
  if (size < 8)
    return Status::Error(ref.Describe() + ": shorter than a picture header");
  const int32_t w = DecodeU16(d);
  if (8 + uint64_t(w) * 4 > size)
    return Status::Error(ref.Describe() + ": its column offsets reach past the end of the lump");
  const int32_t rows = DecodeU16(d + 2);
  // Posts of a sound column do not overlap, so there are at most as many as rows; the slack
  // lets empty posts that some tools write through, and the bound keeps a damaged lump whose
  // columns all share one run of empty posts from taking hours.
  const int32_t maxPosts = rows + 256;
  for (int32_t c = 0; c < w; ++c) {
    const int32_t x = x0 + c;
    if (x < 0 || x >= picture.width)
      continue;
    uint32_t at = DecodeU32(d + 8 + size_t(c) * 4);
    int32_t top = -1;
    for (int32_t posts = 0;; ++posts) {
      if (at >= size)
        return Status::Error(ref.Describe() + ": column " + std::to_string(c) +
                             " runs past the end of the lump");
      const int32_t delta = d[at];
      if (delta == 0xFF)
        break;
      if (posts == maxPosts) {
        return Status::Error(ref.Describe() + ": column " + std::to_string(c) +
                             " has more posts than its picture's " + std::to_string(rows) +
                             " rows can hold");
      }
      // Posts in tall patches count their start from the previous one when it does not grow.
      top = delta <= top ? top + delta : delta;
      if (uint64_t{at} + 4 > size || uint64_t{at} + 4 + d[at + 1] > size)
        return Status::Error(ref.Describe() + ": a post of column " + std::to_string(c) +
                             " runs past the end of the lump");
      const int32_t length = d[at + 1];
      if (uint64_t{1} + length > work)
        return Status::Error(ref.Describe() + ": drawing it would take more than " +
                             std::to_string(kTextureWorkPerPixel) +
                             " times the texture's pixels (the patches are damaged)");
      work -= uint64_t{1} + length;
      for (int32_t k = 0; k < length; ++k) {
        const int32_t y = y0 + top + k;
        if (y >= 0 && y < picture.height) {
          const size_t i = size_t(y) * picture.width + x;
          picture.indices[i] = d[at + 3 + k];
          picture.opaque[i] = 1;
        }
      }
      at += 4 + length;
    }
  }
  return Status::Ok();
}

Status WadTextures::Texture(const std::string& name, WadPicture& picture) const {
  const auto it = textures.find(name);
  if (it == textures.end())
    return Status::Error("there is no wall texture " + name);
  const TextureDef& def = it->second;
  if (def.width <= 0 || def.height <= 0)
    return Status::Error(def.where + ": it is " + std::to_string(def.width) + " x " +
                         std::to_string(def.height) + " pixels");
  if (def.width > kMaxTextureSide || def.height > kMaxTextureSide) {
    return Status::Error(def.where + ": it is " + std::to_string(def.width) + " x " +
                         std::to_string(def.height) + " pixels, larger than " +
                         std::to_string(kMaxTextureSide) + " x " + std::to_string(kMaxTextureSide));
  }
  picture.width = def.width;
  picture.height = def.height;
  picture.indices.assign(size_t(def.width) * def.height, 0);
  picture.opaque.assign(picture.indices.size(), 0);
  uint64_t work =
      std::max(kTextureWorkPerPixel * picture.indices.size(), uint64_t{kLeastTextureWork});
  for (const PatchPlace& place : def.patches) {
    if (place.patch >= static_cast<int32_t>(patchNames.size())) {
      return Status::Error(def.where + ": it uses patch " + std::to_string(place.patch) + " of " +
                           std::to_string(patchNames.size()) + " in PNAMES");
    }
    if (Status s = DrawPatch(patchNames[place.patch], place.x, place.y, picture, work); !s)
      return Status::Error(def.where + ": " + s.message());
  }
  return Status::Ok();
}

Status WadTextures::Flat(const std::string& name, WadPicture& picture) const {
  const WadRef ref = wads->FindBetween(name, "F_START", "F_END");
  if (!ref)
    return Status::Error("there is no flat " + name + " between F_START and F_END");
  if (ref.Size() < size_t(kFlatSide) * kFlatSide) {
    return Status::Error(ref.Describe() + ": " + std::to_string(ref.Size()) +
                         " bytes, shorter than a 64 x 64 flat");
  }
  picture.width = kFlatSide;
  picture.height = kFlatSide;
  picture.indices.assign(ref.Data(), ref.Data() + kFlatSide * kFlatSide);
  picture.opaque.assign(picture.indices.size(), 1);
  return Status::Ok();
}

WadPicture Resample(const WadPicture& picture, int32_t w, int32_t h) {
  WadPicture out;
  out.width = w;
  out.height = h;
  out.indices.resize(size_t(w) * h);
  out.opaque.resize(out.indices.size());
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = static_cast<int32_t>(int64_t{y} * picture.height / h);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = static_cast<int32_t>(int64_t{x} * picture.width / w);
      const size_t from = size_t(sy) * picture.width + sx;
      out.indices[size_t(y) * w + x] = picture.indices[from];
      out.opaque[size_t(y) * w + x] = picture.opaque[from];
    }
  }
  return out;
}

Rgb MeanColour(const WadPicture& picture, const Palette& palette) {
  uint64_t r = 0, g = 0, b = 0, n = 0;
  for (size_t i = 0; i < picture.indices.size(); ++i) {
    if (!picture.opaque[i])
      continue;
    const Rgb& c = palette[picture.indices[i]];
    r += c.r;
    g += c.g;
    b += c.b;
    ++n;
  }
  if (n == 0)
    return Rgb{};
  return Rgb{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
}

}  // namespace vavodor::world
