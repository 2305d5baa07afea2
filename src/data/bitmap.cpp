/*
 * Fills bitmaps from archive entries and PCX files and turns their pixels from rows into columns.
 * Each load checks the sizes its header claims against the bytes there are before it touches the
 * old picture. Then Attach sets the pixels and the column table, and ToColumns reorders the pixels
 * behind that table. The table's pointers are right for columns only, so a load is complete only
 * after the reorder. Archive pixels are either read into a buffer of the bitmap's own or borrowed
 * from the memory image, where the entry's inColumnOrder flag tells whether the reorder has been
 * done.
 */
#include "data/bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "data/little_endian.h"
#include "data/res_mgr.h"

namespace vavodor {

namespace {

constexpr uint32_t kBinHeaderSize = 4;  // u16 width, u16 height

constexpr size_t kPcxHeaderSize = 128;
constexpr size_t kPcxPaletteSize = 768;  // 256 RGB triples at the end of the file
constexpr size_t kPcxYMinOffset = 6;
constexpr size_t kPcxYMaxOffset = 10;
constexpr size_t kPcxBytesPerLineOffset = 66;
constexpr uint8_t kPcxRunMarker = 0xC0;  // bytes from here up give a run length, byte − 0xC0
constexpr uint64_t kPcxLongestRun = 0xFF - kPcxRunMarker;  // pixels from one two-byte run

// The trailing () zeroes the bytes, which LoadPcx needs for pixels its data does not reach;
// nothrow turns a failed allocation into null.
std::unique_ptr<uint8_t[]> AllocateZeroed(uint64_t count) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count]());
}

std::string SizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Decodes PCX run-length data into out until out is full or the data ends. A run longer than
// the room left is cut; a run marker without its value byte ends the data.
void DecodePcxRuns(const uint8_t* data, size_t dataSize, uint8_t* out, uint64_t outSize) {
  size_t in = 0;
  uint64_t produced = 0;
  while (produced < outSize && in < dataSize) {
    const uint8_t code = data[in++];
    // A byte below 0xC0 is one pixel of that value. A pixel of 0xC0 or more must therefore come as
    // a run of one: 0xC1, then the value.
    if (code < kPcxRunMarker) {
      out[produced++] = code;
      continue;
    }
    if (in >= dataSize)
      break;
    const uint8_t value = data[in++];
    // 0xC5 0x07 writes five pixels of 7, or three when only three fit; 0xC0 is a run of 0 and
    // writes nothing, though its value byte is still consumed.
    const uint64_t run = std::min<uint64_t>(code - kPcxRunMarker, outSize - produced);
    std::memset(out + produced, value, run);
    produced += run;
  }
}

// Reads the whole file; false with errno set when it cannot be opened, read or held.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr)
    return false;
  uint8_t chunk[65536];
  size_t got = 0;
  bool held = true;
  while (held && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    try {
      bytes.insert(bytes.end(), chunk, chunk + got);
    } catch (const std::bad_alloc&) {
      held = false;
    }
  }
  const bool failed = std::ferror(file) != 0 || !held;
  // Taken before fclose, which may change errno, and put back after it for the caller's message.
  // An allocation that threw is reported as ENOMEM.
  const int readErrno = held ? errno : ENOMEM;
  std::fclose(file);
  errno = readErrno;
  return !failed;
}

}  // namespace

Bitmap::Bitmap(uint32_t newWidth, uint32_t newHeight) {
  Create(newWidth, newHeight);
}

Bitmap::~Bitmap() = default;

// Borrowed pixels are only forgotten here, since ownedPixels is null for them; the archive keeps
// them.
void Bitmap::Clear() {
  ownedPixels.reset();
  columnTable.reset();
  pixels = nullptr;
  columns = nullptr;
  width = 0;
  height = 0;
  ownsPixels = 1;
}

// The table is allocated before any member changes, so a failure leaves the members alone and
// frees the buffer passed in `owned`. With a height of 100, column 3 starts at byte 300. The
// caller has to have cleared the bitmap and checked that both sizes are above 0.
bool Bitmap::Attach(std::unique_ptr<uint8_t[]> owned, uint8_t* at, uint32_t newWidth,
                    uint32_t newHeight) {
  std::unique_ptr<uint8_t*[]> table(new (std::nothrow) uint8_t*[newWidth]);
  if (table == nullptr)
    return false;
  for (uint32_t x = 0; x < newWidth; ++x)
    table[x] = at + uint64_t{x} * newHeight;
  ownsPixels = owned != nullptr ? 1 : 0;
  ownedPixels = std::move(owned);
  columnTable = std::move(table);
  pixels = at;
  columns = columnTable.get();
  width = newWidth;
  height = newHeight;
  return true;
}

bool Bitmap::Create(uint32_t newWidth, uint32_t newHeight) {
  // The old picture goes first, so it is lost even when the new one cannot be allocated.
  Clear();
  if (newWidth == 0 || newHeight == 0)
    return true;
  std::unique_ptr<uint8_t[]> buffer = AllocateZeroed(uint64_t{newWidth} * newHeight);
  if (buffer == nullptr)
    return false;
  // Fetched before the call, because the move empties buffer.
  uint8_t* at = buffer.get();
  return Attach(std::move(buffer), at, newWidth, newHeight);
}

// Gathers every width-th byte for each column: the 3 × 2 rows a b c, d e f become a d b e c f.
// Nothing in the bitmap records the order, so a second call would scramble the pixels. An empty
// bitmap counts as done.
bool Bitmap::ToColumns() {
  if (pixels == nullptr)
    return true;
  // Every world load reorders all its textures, sprites and the sky: one pass writing through a
  // pointer, no per-pixel push_back.
  const uint64_t count = uint64_t{width} * height;
  std::unique_ptr<uint8_t[]> reordered(new (std::nothrow) uint8_t[count]);
  if (reordered == nullptr)
    return false;
  uint8_t* out = reordered.get();
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* in = pixels + x;
    for (uint32_t y = 0; y < height; ++y, in += width)
      *out++ = *in;
  }
  // Copied back rather than swapped in, so the column table stays valid and borrowed pixels change
  // in the archive's memory, where other bitmaps of the entry see them.
  std::memcpy(pixels, reordered.get(), count);
  return true;
}

Status Bitmap::Load(ResMgr& resMgr, const char* name) {
  if (name == nullptr)
    return Status::Error("image load without an entry name");
  ResEntry* entry = resMgr.FindEntry(name);
  if (entry == nullptr) {
    return Status::Error(std::string(name) + ": entry not found in " + resMgr.FileName());
  }
  if (entry->size < kBinHeaderSize) {
    return Status::Error(std::string(name) + ": entry holds " + std::to_string(entry->size) +
                         " bytes, too few for the 4-byte image header");
  }
  uint8_t header[kBinHeaderSize];
  // These reads leave the entry's position just after the header; ReadOwnedPixels reads on from
  // there without a seek.
  if (!resMgr.Seek(entry, 0) || resMgr.Read(entry, header, 2) != 2 ||
      resMgr.Read(entry, header + 2, 2) != 2) {
    return Status::Error(std::string(name) + ": cannot read the image header from " +
                         resMgr.FileName());
  }
  const uint32_t newWidth = DecodeU16(header);
  const uint32_t newHeight = DecodeU16(header + 2);
  // A 64 × 64 image needs 4 + 4096 = 4100 bytes; a longer entry is accepted and its tail ignored.
  const uint64_t needed = kBinHeaderSize + uint64_t{newWidth} * newHeight;
  if (entry->size < needed) {
    return Status::Error(std::string(name) + ": image of " + SizeText(newWidth, newHeight) +
                         " needs " + std::to_string(needed) + " bytes, entry holds " +
                         std::to_string(entry->size));
  }
  if (newWidth == 0 || newHeight == 0) {
    Clear();
    return Status::Ok();
  }
  if (resMgr.Mode() == kResMemory)
    return UseArchivePixels(resMgr, *entry, newWidth, newHeight);
  return ReadOwnedPixels(resMgr, *entry, newWidth, newHeight);
}

Status Bitmap::ReadOwnedPixels(ResMgr& resMgr, ResEntry& entry, uint32_t newWidth,
                               uint32_t newHeight) {
  const std::string name = entry.Name();
  const uint64_t count = uint64_t{newWidth} * newHeight;
  std::unique_ptr<uint8_t[]> buffer = AllocateZeroed(count);
  if (buffer == nullptr) {
    return Status::Error(name + ": no memory for an image of " + SizeText(newWidth, newHeight));
  }
  const uint64_t done = resMgr.ReadFully(&entry, buffer.get(), count);
  if (done != count) {
    return Status::Error(name + ": image of " + SizeText(newWidth, newHeight) + " needs " +
                         std::to_string(count) + " pixel bytes, only " + std::to_string(done) +
                         " could be read from " + resMgr.FileName());
  }
  // The old picture is dropped only once all new pixels have been read. A failure up to here
  // leaves it in place, one after here leaves the bitmap empty.
  Clear();
  uint8_t* at = buffer.get();
  if (!Attach(std::move(buffer), at, newWidth, newHeight)) {
    return Status::Error(name + ": no memory for the columns of an image of " +
                         SizeText(newWidth, newHeight));
  }
  if (!ToColumns()) {
    Clear();
    return Status::Error(name + ": no memory to reorder an image of " +
                         SizeText(newWidth, newHeight) + " into columns");
  }
  return Status::Ok();
}

// The pixels stay where they lie in the archive's memory image and are reordered there. The
// entry remembers that, so a second bitmap of the same entry shares the columns as they are;
// reordering them again would scramble the picture.
Status Bitmap::UseArchivePixels(ResMgr& resMgr, ResEntry& entry, uint32_t newWidth,
                                uint32_t newHeight) {
  uint8_t* data = resMgr.GetEntryData(&entry);
  if (data == nullptr) {
    return Status::Error(entry.Name() + ": no data in the memory image of " + resMgr.FileName());
  }
  Clear();
  // The null owner is what makes Attach set ownsPixels to 0. The column table is still this
  // bitmap's own, even when the pixels are shared.
  if (!Attach(nullptr, data + kBinHeaderSize, newWidth, newHeight)) {
    return Status::Error(entry.Name() + ": no memory for the columns of an image of " +
                         SizeText(newWidth, newHeight));
  }
  if (!entry.inColumnOrder) {
    if (!ToColumns()) {
      Clear();
      return Status::Error(entry.Name() + ": no memory to reorder an image of " +
                           SizeText(newWidth, newHeight) + " into columns");
    }
    // Set only after the reorder succeeded: a failed one leaves the rows as they were, and a later
    // load of the entry tries again.
    entry.inColumnOrder = true;
  }
  return Status::Ok();
}

// The file is checked in full before Create drops the old picture, and palette is written last, so
// a failed load leaves the caller's palette as it was.
Status Bitmap::LoadPcx(const char* path, uint8_t* palette) {
  if (path == nullptr)
    return Status::Error("PCX load without a file name");
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, file)) {
    return Status::Error(std::string(path) + ": cannot read (" + std::strerror(errno) + ")");
  }
  if (file.size() < kPcxHeaderSize + kPcxPaletteSize) {
    return Status::Error(std::string(path) + ": file holds " + std::to_string(file.size()) +
                         " bytes, a PCX image needs at least " +
                         std::to_string(kPcxHeaderSize + kPcxPaletteSize) +
                         " (128-byte header and 768-byte palette)");
  }
  const uint32_t yMin = DecodeU16(file.data() + kPcxYMinOffset);
  const uint32_t yMax = DecodeU16(file.data() + kPcxYMaxOffset);
  if (yMax < yMin) {
    return Status::Error(std::string(path) + ": PCX header gives rows " + std::to_string(yMin) +
                         " to " + std::to_string(yMax));
  }
  const uint32_t newWidth = DecodeU16(file.data() + kPcxBytesPerLineOffset);
  // Both rows are included: 0 to 199 gives 200. The check above keeps the subtraction from
  // wrapping round.
  const uint32_t newHeight = yMax - yMin + 1;
  // Two bytes give at most a run of 63 pixels, so data too short for the picture is refused
  // before the pixels are allocated: a damaged header can ask for 4 GB.
  const size_t encoded = file.size() - kPcxHeaderSize - kPcxPaletteSize;
  // Two bytes per 63 pixels, rounded up: 320 × 200 is 64000 pixels, and (128000 + 62) / 63 gives
  // 2032 bytes.
  const uint64_t leastEncoded =
      (uint64_t{newWidth} * newHeight * 2 + kPcxLongestRun - 1) / kPcxLongestRun;
  if (leastEncoded > encoded) {
    return Status::Error(std::string(path) + ": image of " + SizeText(newWidth, newHeight) +
                         " needs at least " + std::to_string(leastEncoded) +
                         " bytes of run-length data, the file holds " + std::to_string(encoded));
  }
  if (!Create(newWidth, newHeight)) {
    return Status::Error(std::string(path) + ": no memory for an image of " +
                         SizeText(newWidth, newHeight));
  }
  const size_t paletteOffset = file.size() - kPcxPaletteSize;
  // The data ends where the palette begins, so palette bytes are not decoded as pixels. With a
  // width of 0, pixels is null and the output size 0: nothing is decoded, and the load succeeds
  // with an empty image.
  DecodePcxRuns(file.data() + kPcxHeaderSize, paletteOffset - kPcxHeaderSize, pixels,
                uint64_t{width} * height);
  if (!ToColumns()) {
    Clear();
    return Status::Error(std::string(path) + ": no memory to reorder an image of " +
                         SizeText(newWidth, newHeight) + " into columns");
  }
  if (palette != nullptr)
    std::memcpy(palette, file.data() + paletteOffset, kPcxPaletteSize);
  return Status::Ok();
}

}  // namespace vavodor
