// The text lists and the image lists: the tokenizer walks the input as every list loader does,
// and the input is loaded as both image lists of the map ("MBMPS.TXT", "MTXTS.TXT") from an
// archive holding a few images, sound and damaged, that the names can reach.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "data/res_mgr.h"
#include "data/text_list.h"
#include "fuzz_support.h"
#include "world/map.h"

namespace {

using vavodor::fuzz::Bytes;
using vavodor::fuzz::Fail;

// Each step of the tokenizer must move forward inside the text, or a list could loop forever.
void WalkTokens(const char* text, size_t size) {
  const char* end = text + size;
  char token[vavodor::kTokenBufferSize];
  for (const char* p = vavodor::SkipBlanks(text); p != nullptr;) {
    if (p < text || p >= end)
      Fail("a token outside the text");
    vavodor::CopyToken(p, token);
    if (std::strlen(token) >= sizeof token)
      Fail("a token longer than its buffer");
    vavodor::TokenNumber(p);
    const char* next = vavodor::NextToken(p);
    if (next != nullptr && next <= p)
      Fail("NextToken does not move forward");
    p = next;
  }
  for (const char* p = text; p != nullptr;) {
    const char* next = vavodor::NextLine(p);
    if (next != nullptr && (next <= p || next >= end))
      Fail("NextLine does not move forward inside the text");
    p = next;
  }
}

const vavodor::fuzz::ArchiveImage& Images() {
  static const vavodor::fuzz::ArchiveImage images = [] {
    vavodor::fuzz::ArchiveImage archive = vavodor::fuzz::EmptyArchive();
    archive.Set("A.BIN", vavodor::fuzz::BinImage(1, 1, 7));
    archive.Set("SPRITE.BIN", vavodor::fuzz::BinImage(3, 5, 9));
    archive.Set("BRICK.BIN", vavodor::fuzz::BinImage(128, 128, 40));
    archive.Set("EMPTY.BIN", vavodor::fuzz::BinImage(0, 0, 0));
    archive.Set("SHORT.BIN", Bytes{4, 0, 4, 0, 1, 2});
    archive.Set("TINY.BIN", Bytes{1});
    return archive;
  }();
  return images;
}

void CheckImages(const vavodor::Bitmap* images, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const vavodor::Bitmap& image = images[i];
    if (image.width != 0)
      vavodor::fuzz::Keep(image.columns[image.width - 1][image.height - 1]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  WalkTokens(text.get(), size);

  vavodor::fuzz::ArchiveImage archive = Images();
  archive.Set("MBMPS.TXT", Bytes(data, data + size));
  archive.Set("MTXTS.TXT", Bytes(data, data + size));
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, archive.Join());
  vavodor::ResMgr resMgr;
  if (!resMgr.Open(path.c_str(), vavodor::kResMemory, 1, 99))
    Fail("the archive does not open: " + resMgr.Error());

  vavodor::Map map;
  int32_t lines = 0;
  vavodor::Status sprites = map.LoadSpriteImages(resMgr, "MBMPS.TXT", lines);
  if (sprites.ok() && map.spriteImageCount != static_cast<uint32_t>(lines))
    Fail("the sprite count is not the number of lines");
  if (!sprites.ok() && sprites.message().find("MBMPS.TXT") == std::string::npos)
    Fail("the message does not name the list: " + sprites.message());
  CheckImages(map.spriteImages.data(), map.spriteImageCount);
  vavodor::Status textures = map.LoadTextures(resMgr, "MTXTS.TXT", lines);
  if (textures.ok() != sprites.ok())
    Fail("one list read as two lists loads differently");
  CheckImages(map.textures.data(), map.textureCount);
  return 0;
}
