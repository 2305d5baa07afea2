// The archive: the input is opened as VAVODOR.REZ in each of the modes the program and the
// archive tool use. What an open archive shows must be the same read from memory and read from
// the file, and storing and deleting entries must keep every other entry as it was, as seen by
// opening the archive again; the archive tool's list and compact commands must cope too.
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "data/res_mgr.h"
#include "fuzz_support.h"
#include "rez/rez_commands.h"

namespace {

using vavodor::ResEntry;
using vavodor::ResMgr;
using vavodor::fuzz::Bytes;
using vavodor::fuzz::Fail;

constexpr int32_t kBuckets = 99;  // the engine's bucket count
constexpr int32_t kFewBuckets = 3;

// Every name a lookup finds, with the data it finds, read through Read in pieces.
std::map<std::string, Bytes> VisibleEntries(ResMgr& archive) {
  std::map<std::string, Bytes> visible;
  for (ResEntry* e = archive.FirstEntry(); e != nullptr; e = e->next) {
    const std::string name = e->Name();
    ResEntry* found = archive.FindEntry(name.c_str());
    if (found == nullptr || visible.count(name) != 0)
      continue;
    Bytes data(found->size);
    uint64_t got = 0;
    if (archive.Seek(found, 0))
      got = archive.ReadFully(found, data.data(), data.size());
    if (got != data.size())
      Fail("entry \"" + name + "\" of " + std::to_string(data.size()) + " bytes read " +
           std::to_string(got) + ": " + archive.Error());
    visible[name] = std::move(data);
  }
  return visible;
}

void Compare(const std::map<std::string, Bytes>& want, const std::map<std::string, Bytes>& got,
             const std::string& skip, const char* after) {
  for (const auto& [name, data] : want) {
    if (name == skip)
      continue;
    const auto it = got.find(name);
    if (it == got.end())
      Fail(std::string("entry \"") + name + "\" lost after " + after);
    if (it->second != data)
      Fail(std::string("entry \"") + name + "\" changed after " + after);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, data, size);

  // Memory-resident, as the engine opens it: entry data in place must match a read of it.
  std::map<std::string, Bytes> inMemory;
  {
    ResMgr archive;
    if (!archive.Open(path.c_str(), vavodor::kResMemory, 1, kBuckets)) {
      if (archive.Error().empty())
        Fail("a failed open gave no message");
      return 0;
    }
    inMemory = VisibleEntries(archive);
    for (const auto& [name, bytes] : inMemory) {
      const uint8_t* in = archive.GetEntryData(name.c_str());
      if (in == nullptr || (!bytes.empty() && std::memcmp(in, bytes.data(), bytes.size()) != 0))
        Fail("entry \"" + name + "\" in memory differs from what Read gives");
    }
    // Reads that run past the entry's end and from a saved position.
    if (ResEntry* first = archive.FirstEntry()) {
      uint8_t buffer[64];
      archive.Read(first, buffer, sizeof buffer, static_cast<int32_t>(first->size / 2));
      archive.Read(first, buffer, sizeof buffer);
    }
    archive.Close();
  }

  // Read-only from the file, with a different bucket count: the same entries.
  {
    ResMgr archive;
    if (!archive.Open(path.c_str(), vavodor::kResReadOnly, 0, kFewBuckets))
      Fail("opens in memory but not read-only: " + archive.Error());
    Compare(inMemory, VisibleEntries(archive), "", "opening read-only");
    if (archive.Write("X", "x", 1, nullptr) || archive.Delete("X"))
      Fail("a read-only archive took a write");
  }

  // Stored back: a new entry, then the first other entry rewritten larger and the second one
  // deleted. A damaged archive may refuse a write, but every refusal leaves it as it was.
  const Bytes added = {'f', 'u', 'z', 'z'};
  bool addedStored = false;
  std::string grown;
  std::string deleted;
  Bytes grownData;
  {
    ResMgr archive;
    if (!archive.Open(path.c_str(), vavodor::kResReadWrite, 1, kBuckets))
      Fail("opens in memory but not for writing: " + archive.Error());
    addedStored =
        archive.Write("FUZZ.NEW", added.data(), static_cast<uint32_t>(added.size()), "added");
    auto others = inMemory.begin();
    if (others != inMemory.end() && others->first == "FUZZ.NEW")
      ++others;
    if (addedStored && others != inMemory.end()) {
      grownData = others->second;
      grownData.insert(grownData.end(), 7, 0xA5);
      if (archive.Write(others->first.c_str(), grownData.data(),
                        static_cast<uint32_t>(grownData.size()), nullptr))
        grown = others->first;
      ++others;
      if (others != inMemory.end() && others->first == "FUZZ.NEW")
        ++others;
    }
    if (!grown.empty() && others != inMemory.end() && archive.Delete(others->first.c_str()))
      deleted = others->first;
    if (!archive.Close())
      Fail("closing after writes failed: " + archive.Error());
  }
  ResMgr reopened;
  if (!reopened.Open(path.c_str(), vavodor::kResMemory, 1, kBuckets))
    Fail("the archive no longer opens after writes: " + reopened.Error());
  std::map<std::string, Bytes> after = VisibleEntries(reopened);
  reopened.Close();
  if (addedStored && after["FUZZ.NEW"] != added)
    Fail("the added entry does not read back");
  if (!grown.empty() && after[grown] != grownData)
    Fail("the rewritten entry \"" + grown + "\" does not read back");
  // A deleted name may show an older copy it had shadowed; everything else is as it was.
  for (const auto& [name, bytes] : inMemory) {
    if (name == grown || name == deleted || (addedStored && name == "FUZZ.NEW"))
      continue;
    if (after.count(name) == 0 || after[name] != bytes)
      Fail("entry \"" + name + "\" lost or changed by writing others");
  }

  // The archive tool: listing, then compacting keeps what lookups see.
  std::ostringstream listing;
  vavodor::rez::ListArchive(path, listing);
  if (!vavodor::rez::CompactArchive(path).ok())
    return 0;
  ResMgr compacted;
  if (!compacted.Open(path.c_str(), vavodor::kResMemory, 1, kBuckets))
    Fail("the archive no longer opens after compacting: " + compacted.Error());
  Compare(after, VisibleEntries(compacted), "", "compacting");
  return 0;
}
