/*
 * Loads WAD archives into memory and finds their lumps by name. Loading checks the header, then
 * the directory, then the extent of each lump, so the lump list is filled only when all of them
 * fit the file. A stack searches its files from the last added to the first, so a later file
 * overrides an earlier one.
 */
#include "wad_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "data/little_endian.h"

namespace vavodor::world {

// A name that fills the whole field has no terminating zero, so the loop also stops at
// kWadNameSize. Names are stored in upper case and compared exactly, so a lookup must pass upper
// case too.
std::string WadName(const uint8_t* p) {
  std::string name;
  for (size_t i = 0; i < kWadNameSize && p[i] != 0; ++i)
    name += static_cast<char>(std::toupper(p[i]));
  return name;
}

Status WadFile::Load(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream)
    return Status::Error(file.string() + ": cannot open the file");
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
  if (stream.bad())
    return Status::Error(file.string() + ": cannot read the file");
  return LoadBytes(std::move(data), file.string());
}

Status WadFile::LoadBytes(std::vector<uint8_t> data, const std::string& name) {
  fileName = name;
  bytes = std::move(data);
  // Cleared before the checks, so a failed reload keeps no lumps of the previous file.
  lumps.clear();
  if (bytes.size() < kWadHeaderSize) {
    return Status::Error(name + ": the file is " + std::to_string(bytes.size()) +
                         " bytes long, shorter than a WAD header (12 bytes)");
  }
  const std::string magic(bytes.begin(), bytes.begin() + 4);
  if (magic != "IWAD" && magic != "PWAD")
    return Status::Error(name + ": not a WAD file (it does not start with IWAD or PWAD)");
  iwad = magic == "IWAD";
  const uint32_t count = DecodeU32(bytes.data() + 4);
  const uint32_t directory = DecodeU32(bytes.data() + 8);
  // Computed in 64 bits, because a damaged count or offset could wrap around in 32 bits and seem
  // to fit.
  const uint64_t directoryEnd = uint64_t{directory} + uint64_t{count} * kWadEntrySize;
  if (directory < kWadHeaderSize || directoryEnd > bytes.size()) {
    return Status::Error(name + ": the directory of " + std::to_string(count) +
                         " lumps at offset " + std::to_string(directory) +
                         " does not fit in the file's " + std::to_string(bytes.size()) +
                         " bytes (the file is truncated or damaged)");
  }
  lumps.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes.data() + directory + size_t{i} * kWadEntrySize;
    WadLump lump;
    lump.offset = DecodeU32(e);
    lump.size = DecodeU32(e + 4);
    lump.name = WadName(e + 8);
    if (uint64_t{lump.offset} + lump.size > bytes.size()) {
      // Describe reads the name from lumps, so the bad entry goes in just for the message and the
      // list is emptied afterwards.
      lumps.push_back(lump);
      const std::string what = Describe(static_cast<int32_t>(i));
      lumps.clear();
      return Status::Error(what + ": the lump's " + std::to_string(lump.size) +
                           " bytes at offset " + std::to_string(lump.offset) +
                           " reach past the end of the file (" + std::to_string(bytes.size()) +
                           " bytes)");
    }
    lumps.push_back(std::move(lump));
  }
  return Status::Ok();
}

int32_t WadFile::Find(const std::string& name, int32_t from) const {
  // Runs backwards, so the last of several lumps with the same name wins; from is the lowest index
  // considered.
  for (int32_t i = static_cast<int32_t>(lumps.size()) - 1; i >= from && i >= 0; --i) {
    if (lumps[i].name == name)
      return i;
  }
  return -1;
}

std::string WadFile::Describe(int32_t lump) const {
  return fileName + " lump " + std::to_string(lump) + " (" + lumps[lump].name + ")";
}

Status WadStack::Add(const std::filesystem::path& file) {
  WadFile wad;
  // A file that fails to load is never added, so the stack stays as it was.
  if (Status s = wad.Load(file); !s)
    return s;
  files.push_back(std::move(wad));
  return Status::Ok();
}

WadRef WadStack::Find(const std::string& name) const {
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    const int32_t lump = it->Find(name);
    // The reference points at the stack's own element and is valid only while that element stays
    // in place.
    if (lump >= 0)
      return WadRef{&*it, lump};
  }
  return WadRef{};
}

WadRef WadStack::FindBetween(const std::string& name, const std::string& startSuffix,
                             const std::string& endSuffix) const {
  const auto endsWith = [](const std::string& s, const std::string& suffix) {
    // Allows at most one character before the suffix: for "_START", both "_START" and "F_START"
    // match, but "F1_START" does not.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           s.size() <= suffix.size() + 1;
  };
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    const std::vector<WadLump>& lumps = it->Lumps();
    bool inside = false;
    int32_t found = -1;
    for (size_t i = 0; i < lumps.size(); ++i) {
      if (endsWith(lumps[i].name, startSuffix))
        inside = true;
      else if (endsWith(lumps[i].name, endSuffix))
        inside = false;
      else if (inside && lumps[i].name == name)
        found = static_cast<int32_t>(i);
    }
    if (found >= 0)
      return WadRef{&*it, found};
  }
  return WadRef{};
}

}  // namespace vavodor::world
