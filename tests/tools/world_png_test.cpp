// Damaged PNG files, read as a texture and as a palette swatch: each fails with a message naming
// the file and what is wrong with it, or, where the damage changes nothing the picture needs,
// reads as the intact file does.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "png_fixture.h"
#include "support/archive_builder.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

using test::TempDir;
using Bytes = std::vector<uint8_t>;

constexpr int kSide = 128;  // a texture's size

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void PutBigEndian32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Where the first chunk of the type starts (its length field), walking from the signature.
size_t FindChunk(const Bytes& png, const char* type) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    if (std::memcmp(png.data() + at + 4, type, 4) == 0)
      return at;
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                            (uint32_t{png[at + 2]} << 8) | png[at + 3];
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 8;
}

// A 128 x 128 RGB picture: red rises along x, green along y, blue is 7.
Bytes IntactPng(const TempDir& dir) {
  Bytes rgb;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x)
      rgb.insert(rgb.end(), {static_cast<uint8_t>(2 * x), static_cast<uint8_t>(2 * y), 7});
  }
  const std::string path = dir.File("intact.png");
  EXPECT_TRUE(test::WriteTestPng(path, kSide, kSide, 3, rgb));
  return ReadBytes(path);
}

Palette Greys() {
  Palette p;
  for (int i = 0; i < 256; ++i)
    p[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  return p;
}

struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  // After "PATH: "; "@" stands for the offset of the first image-data chunk. Empty: the file
  // reads as the intact one.
  std::string message;
};

std::vector<Damage> Damages() {
  const auto idat = [](const Bytes& png) { return FindChunk(png, "IDAT"); };
  // An image-data chunk of no bytes; 0x35AF061E is its CRC.
  const Bytes emptyIdat = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  return {
      // The decoder fails here without a reason.
      {"image-data length 2^31", [idat](Bytes& b) { PutBigEndian32(b, idat(b), 0x80000000u); },
       "not a readable PNG (chunk IDAT at offset @ claims 2147483648 bytes, more than a PNG chunk "
       "may hold)"},
      {"image-data length 2^32 - 1", [idat](Bytes& b) { PutBigEndian32(b, idat(b), 0xFFFFFFFFu); },
       "not a readable PNG (chunk IDAT at offset @ claims 4294967295 bytes, more than a PNG chunk "
       "may hold)"},
      {"cut inside the image data", [idat](Bytes& b) { b.resize(idat(b) + 20); },
       "not a readable PNG (chunk IDAT at offset @ of "},
      {"image data scrambled",
       [idat](Bytes& b) {
         for (size_t i = idat(b) + 10; i < idat(b) + 40; ++i)
           b[i] ^= 0x5A;
       },
       "not a readable PNG (Corrupt PNG)"},
      {"header chunk renamed", [](Bytes& b) { b[12] = 'X'; }, "not a readable PNG (Corrupt PNG)"},
      {"no signature", [](Bytes& b) { b[1] = 'Q'; }, "not a readable PNG (no PNG signature)"},
      {"header claiming 100000 x 1",
       [](Bytes& b) {
         PutBigEndian32(b, 16, 100000);
         PutBigEndian32(b, 20, 1);
       },
       "the picture is 100000 x 1 pixels; neither side may exceed 65535"},
      // The decoder copies the empty chunk's nothing to a null pointer, when it comes first.
      {"empty image-data chunk first",
       [idat, emptyIdat](Bytes& b) {
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(idat(b)), emptyIdat.begin(),
                  emptyIdat.end());
       },
       ""},
      {"empty image-data chunks around",
       [idat, emptyIdat](Bytes& b) {
         const size_t at = idat(b);
         const size_t length = (size_t{b[at + 2]} << 8) | b[at + 3];  // a small picture's
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at + 12 + length), emptyIdat.begin(),
                  emptyIdat.end());
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), emptyIdat.begin(), emptyIdat.end());
       },
       ""},
  };
}

TEST(WorldPng, DamagedFilesAreNamedAsTexturesAndAsPalettes) {
  TempDir dir;
  const Bytes intact = IntactPng(dir);
  Bytes intactBin;
  ASSERT_TRUE(ImageToBin(dir.File("intact.png"), ImageKind::kTexture, Greys(), intactBin));
  Palette intactPalette;
  ASSERT_TRUE(LoadPaletteFile(dir.File("intact.png"), intactPalette));
  const std::string offset = std::to_string(FindChunk(intact, "IDAT"));

  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    Bytes png = intact;
    damage.apply(png);
    const std::string path = dir.File("damaged.png");
    WriteBytes(path, png);
    std::string expected = damage.message;
    if (const size_t at = expected.find('@'); at != std::string::npos)
      expected.replace(at, 1, offset);

    Bytes bin;
    const Status asTexture = ImageToBin(path, ImageKind::kTexture, Greys(), bin);
    Palette palette;
    const Status asPalette = LoadPaletteFile(path, palette);
    if (expected.empty()) {
      ASSERT_TRUE(asTexture) << asTexture.message();
      EXPECT_EQ(bin, intactBin);
      ASSERT_TRUE(asPalette) << asPalette.message();
      EXPECT_EQ(PaletteBytes(palette), PaletteBytes(intactPalette));
      continue;
    }
    for (const Status* status : {&asTexture, &asPalette}) {
      ASSERT_FALSE(*status);
      EXPECT_EQ(status->message().substr(0, path.size() + 2 + expected.size()),
                path + ": " + expected);
    }
  }
}

}  // namespace
}  // namespace vavodor::world
