// Reading Doom-format WAD files: the 12-byte header ("IWAD" or "PWAD", lump count, directory
// offset), the directory of 16-byte entries (offset, size, an 8-character name padded with NULs)
// and the lumps it points at. The whole file is read into memory and checked once, so that every
// lump handed out lies inside it; later readers only check a lump's own layout.
//
// A WadStack holds an IWAD and the PWADs loaded after it; a lump is looked up from the last file
// loaded to the first, as a game that loads PWADs over its IWAD finds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor::world {

inline constexpr size_t kWadHeaderSize = 12;
inline constexpr size_t kWadEntrySize = 16;
inline constexpr size_t kWadNameSize = 8;

struct WadLump {
  std::string name;  // upper case, without the padding
  uint32_t offset = 0;
  uint32_t size = 0;
};

class WadFile {
 public:
  // Reads and checks the file. Messages name the file, the lump (by directory index and name)
  // and what is wrong with it.
  Status Load(const std::filesystem::path& file);
  // The same from bytes in memory; name stands for the file in messages.
  Status LoadBytes(std::vector<uint8_t> bytes, const std::string& name);

  const std::string& Name() const { return fileName; }
  bool IsIwad() const { return iwad; }
  const std::vector<WadLump>& Lumps() const { return lumps; }
  // Index of the last lump of that name at or after from, else -1.
  int32_t Find(const std::string& name, int32_t from = 0) const;
  const uint8_t* Data(int32_t lump) const { return bytes.data() + lumps[lump].offset; }
  uint32_t Size(int32_t lump) const { return lumps[lump].size; }
  std::vector<uint8_t> Read(int32_t lump) const {
    return std::vector<uint8_t>(Data(lump), Data(lump) + Size(lump));
  }
  // "freedoom2.wad lump 12 (LINEDEFS)", for messages.
  std::string Describe(int32_t lump) const;

 private:
  std::string fileName;
  bool iwad = false;
  std::vector<uint8_t> bytes;
  std::vector<WadLump> lumps;
};

// A lump found in one of the files of a stack.
struct WadRef {
  const WadFile* file = nullptr;
  int32_t lump = -1;

  explicit operator bool() const { return file != nullptr; }
  const uint8_t* Data() const { return file->Data(lump); }
  uint32_t Size() const { return file->Size(lump); }
  std::string Describe() const { return file->Describe(lump); }
};

class WadStack {
 public:
  Status Add(const std::filesystem::path& file);
  const std::vector<WadFile>& Files() const { return files; }
  // The lump of that name in the last file that has one.
  WadRef Find(const std::string& name) const;
  // The lump of that name between the markers START and END (the flats between F_START and
  // F_END, FF_START and FF_END), in the last file that has one there.
  WadRef FindBetween(const std::string& name, const std::string& startSuffix,
                     const std::string& endSuffix) const;

 private:
  std::vector<WadFile> files;
};

// The name as stored in 8 bytes, cut at the first NUL and upper-cased.
std::string WadName(const uint8_t* p);

}  // namespace vavodor::world
