#include "display/identity_palette.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace vavodor {

namespace {

// Reads count bytes at offset (from the end when fromEnd) of the file; the message names the
// file and what is missing.
Status ReadFileBytes(const std::string& fileName, int64_t offset, bool fromEnd, size_t count,
                     std::vector<uint8_t>& out) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    return Status::Error(fileName + ": cannot be opened");
  }
  // A folder opens too, with the largest offset as its end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    return Status::Error(fileName + ": not a file");
  }
  file.seekg(0, std::ios::end);
  const int64_t length = static_cast<int64_t>(file.tellg());
  const int64_t start = fromEnd ? length - offset : offset;
  if (start < 0 || start + static_cast<int64_t>(count) > length) {
    return Status::Error(fileName + ": too short for a palette (" + std::to_string(length) +
                         " bytes, the palette needs " + std::to_string(count) + " bytes at " +
                         (fromEnd ? "the end" : "byte " + std::to_string(offset)) + ")");
  }
  out.resize(count);
  file.seekg(start);
  file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  if (file.gcount() != static_cast<std::streamsize>(count)) {
    return Status::Error(fileName + ": the palette cannot be read");
  }
  return Status::Ok();
}

}  // namespace

void IdentityPalette::Build(const std::array<PaletteEntry, kPaletteEntries>& colors) {
  // On a palette display the static colours would replace both ends here and the rest would be
  // marked reserved; without one the palette keeps the given colours and flags.
  entries = colors;
  created = true;
}

void IdentityPalette::CreateFromTriples(const uint8_t* triples) {
  std::array<PaletteEntry, kPaletteEntries> colors{};
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    colors[i] = {triples[i * 3], triples[i * 3 + 1], triples[i * 3 + 2], 0};
  }
  Build(colors);
}

void IdentityPalette::CreateFromQuads(const uint8_t* quads) {
  std::array<PaletteEntry, kPaletteEntries> colors{};
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    colors[i] = {quads[i * 4 + 2], quads[i * 4 + 1], quads[i * 4], 0};
  }
  Build(colors);
}

void IdentityPalette::CreateFromBgrTriples(const uint8_t* triples) {
  std::array<PaletteEntry, kPaletteEntries> colors{};
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    colors[i] = {triples[i * 3 + 2], triples[i * 3 + 1], triples[i * 3], 0};
  }
  Build(colors);
}

Status IdentityPalette::Load(const std::string& fileName, int32_t kind) {
  switch (kind) {
    case kLoadBmp:
      return LoadFromBmp(fileName);
    case kLoadPcx:
      return LoadFromPcx(fileName);
    default:
      return Status::Ok();
  }
}

void IdentityPalette::CreateFromSystem() {
  Build({});
}

void IdentityPalette::Destroy() {
  created = false;
}

void IdentityPalette::GetColorTable(uint8_t* out) const {
  if (!created) {
    return;
  }
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    out[i * 4] = entries[i].blue;
    out[i * 4 + 1] = entries[i].green;
    out[i * 4 + 2] = entries[i].red;
    out[i * 4 + 3] = 0;
  }
}

void IdentityPalette::GetRgbTriples(uint8_t* out) const {
  if (!created) {
    return;
  }
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    out[i * 3] = entries[i].red;
    out[i * 3 + 1] = entries[i].green;
    out[i * 3 + 2] = entries[i].blue;
  }
}

Status IdentityPalette::LoadFromBmp(const std::string& fileName) {
  // Just past the 14-byte file header and the 40-byte info header.
  constexpr int64_t kColorTableOffset = 54;
  std::vector<uint8_t> quads;
  Status status = ReadFileBytes(fileName, kColorTableOffset, false, kColorTableBytes, quads);
  if (!status) {
    return status;
  }
  CreateFromQuads(quads.data());
  return Status::Ok();
}

Status IdentityPalette::LoadFromPcx(const std::string& fileName) {
  std::vector<uint8_t> triples;
  Status status = ReadFileBytes(fileName, kPaletteEntries * 3, true, kPaletteEntries * 3, triples);
  if (!status) {
    return status;
  }
  CreateFromTriples(triples.data());
  return Status::Ok();
}

}  // namespace vavodor
