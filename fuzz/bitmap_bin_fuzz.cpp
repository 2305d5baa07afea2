// ".BIN" images: the input is the entry FUZZ.BIN of an archive, loaded as the map loads its
// textures and sprites, from the memory image (twice, as two lists may name one image) and from
// the file. All three must show the same picture.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/bitmap.h"
#include "data/res_mgr.h"
#include "fuzz_support.h"

namespace {

using vavodor::Bitmap;
using vavodor::ResMgr;
using vavodor::fuzz::Fail;

constexpr char kEntry[] = "FUZZ.BIN";

// Every pixel through the column table, so a table pointing outside the pixels is caught.
uint32_t Checksum(const Bitmap& image) {
  uint32_t sum = 0;
  for (uint32_t x = 0; x < image.width; ++x) {
    for (uint32_t y = 0; y < image.height; ++y)
      sum = sum * 31 + image.columns[x][y];
  }
  return sum;
}

bool SamePicture(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height)
    return false;
  for (uint32_t x = 0; x < a.width; ++x) {
    if (std::memcmp(a.columns[x], b.columns[x], a.height) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vavodor::fuzz::ArchiveImage archive = vavodor::fuzz::EmptyArchive();
  archive.Set("OTHER.BIN", vavodor::fuzz::BinImage(2, 3, 7));
  archive.Set(kEntry, vavodor::fuzz::Bytes(data, data + size));
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, archive.Join());

  ResMgr fromFile;
  if (!fromFile.Open(path.c_str(), vavodor::kResReadOnly, 1, 99))
    Fail("the archive does not open: " + fromFile.Error());
  Bitmap owned;
  const vavodor::Status ownedStatus = owned.Load(fromFile, kEntry);

  ResMgr inMemory;
  if (!inMemory.Open(path.c_str(), vavodor::kResMemory, 1, 99))
    Fail("the archive does not open in memory: " + inMemory.Error());
  Bitmap first;
  Bitmap second;
  const vavodor::Status firstStatus = first.Load(inMemory, kEntry);
  const vavodor::Status secondStatus = second.Load(inMemory, kEntry);

  if (ownedStatus.ok() != firstStatus.ok() || firstStatus.ok() != secondStatus.ok())
    Fail("the file and the memory image disagree on loading: \"" + ownedStatus.message() +
         "\" / \"" + firstStatus.message() + "\"");
  if (!firstStatus.ok()) {
    if (firstStatus.message().find(kEntry) == std::string::npos)
      Fail("the message does not name the entry: " + firstStatus.message());
    return 0;
  }
  vavodor::fuzz::Keep(Checksum(owned));
  if (!SamePicture(owned, first) || !SamePicture(first, second))
    Fail("the image loads differently from the file and from memory");
  if (first.width != 0 && (first.ownsPixels != 0 || second.pixels != first.pixels))
    Fail("a second load of one entry does not share its pixels");
  return 0;
}
