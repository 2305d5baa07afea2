// A whole world: the input is VAVODOR.REZ, seeded with the demo world the build makes, loaded
// through the engine and rendered for two frames. The mutator works inside the archive: it
// mostly damages one entry (the map and the lists more often than their size would give) and
// writes the archive again with sound sizes and links, so that loads get past the archive's own
// checks; now and then it damages the file as a whole, or drops, repeats or renames an entry.
// Crossing two inputs swaps entries between them.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "fuzz_support.h"

namespace {

using vavodor::fuzz::ArchiveImage;
using vavodor::fuzz::Bytes;

constexpr int32_t kWidth = 320;  // the program's normal size
constexpr int32_t kHeight = 200;
// Room an entry may grow by in one mutation.
constexpr size_t kGrowth = 256;

bool IsStructured(const std::string& name) {
  static const char* const kNames[] = {"MAP.RAM",      "MBMPS.TXT",    "MTXTS.TXT",
                                       "MBMPOBJS.TXT", "MPLYOBJS.TXT", "ABMPOBJS.TXT",
                                       "APLYOBJS.TXT", "GLOBAL.PAL"};
  for (const char* n : kNames) {
    if (name == n)
      return true;
  }
  return name.ends_with(".BOD");
}

void MutateEntry(ArchiveImage& archive, std::minstd_rand& dice) {
  std::vector<size_t> structured;
  for (size_t i = 0; i < archive.entries.size(); ++i) {
    if (IsStructured(archive.entries[i].Name()))
      structured.push_back(i);
  }
  const size_t pick = !structured.empty() && dice() % 4 != 0
                          ? structured[dice() % structured.size()]
                          : dice() % archive.entries.size();
  switch (dice() % 16) {
    case 0:
      archive.entries.erase(archive.entries.begin() + static_cast<ptrdiff_t>(pick));
      break;
    case 1:
      archive.entries.push_back(archive.entries[pick]);
      break;
    case 2: {
      // A different name: another entry's, as it is or damaged.
      Bytes& name = archive.entries[pick].header;
      const Bytes& other = archive.entries[dice() % archive.entries.size()].header;
      std::memcpy(name.data(), other.data(), 16);
      if (dice() % 2 == 0)
        name[dice() % 16] = static_cast<uint8_t>(dice());
      break;
    }
    default: {
      Bytes& data = archive.entries[pick].data;
      const size_t used = data.size();
      data.resize(used + kGrowth);
      data.resize(LLVMFuzzerMutate(data.data(), used, data.size()));
      break;
    }
  }
}

// Writes archive into out when it fits; else returns 0.
size_t Store(const ArchiveImage& archive, uint8_t* out, size_t maxSize) {
  const Bytes joined = archive.Join();
  if (joined.size() > maxSize)
    return 0;
  std::memcpy(out, joined.data(), joined.size());
  return joined.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand dice(seed);
  ArchiveImage archive;
  if (dice() % 16 == 0 || !archive.Parse(data, size) || archive.entries.empty())
    return LLVMFuzzerMutate(data, size, maxSize);
  MutateEntry(archive, dice);
  const size_t stored = Store(archive, data, maxSize);
  return stored != 0 ? stored : LLVMFuzzerMutate(data, size, maxSize);
}

// Crossing two worlds: entries of the first take the data of the second's entries of the same
// name, each with even odds, so that damage found apart meets in one world.
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1,
                                            const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t maxOutSize, unsigned int seed) {
  std::minstd_rand dice(seed);
  ArchiveImage first;
  ArchiveImage second;
  if (!first.Parse(data1, size1) || !second.Parse(data2, size2))
    return 0;
  for (vavodor::fuzz::ArchiveEntryImage& entry : first.entries) {
    const vavodor::fuzz::ArchiveEntryImage* other = second.Find(entry.Name());
    if (other != nullptr && dice() % 2 == 0)
      entry.data = other->data;
  }
  return Store(first, out, maxOutSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::fuzz::LoadAndRender(path, kWidth, kHeight);
  return 0;
}
