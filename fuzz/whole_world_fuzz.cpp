// A whole world: the input is VAVODOR.REZ, seeded with the demo world the build makes, loaded
// through the engine and rendered for two frames. The mutator works inside the archive: it
// mostly damages one entry (the map and the lists more often than their size would give) and
// writes the archive again with sound sizes and links, so that loads get past the archive's own
// checks; now and then it damages the file as a whole, or drops, repeats or renames an entry.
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

size_t MutateEntry(ArchiveImage& archive, std::minstd_rand& dice) {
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
      // A different name: another entry's, or the same one damaged.
      Bytes& name = archive.entries[pick].header;
      const Bytes& other = archive.entries[dice() % archive.entries.size()].header;
      std::memcpy(name.data(), other.data(), 16);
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
  return pick;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand dice(seed);
  ArchiveImage archive;
  if (dice() % 16 == 0 || !archive.Parse(data, size) || archive.entries.empty())
    return LLVMFuzzerMutate(data, size, maxSize);
  MutateEntry(archive, dice);
  const Bytes joined = archive.Join();
  if (joined.size() > maxSize)
    return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, joined.data(), joined.size());
  return joined.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::fuzz::LoadAndRender(path, kWidth, kHeight);
  return 0;
}
