// What the fuzz harnesses share: scratch files for loaders that read from a path, archives
// taken apart and put together again in memory, and the demo world the whole-world harnesses
// start from.
//
// Every harness defines LLVMFuzzerTestOneInput. Built with VAVODOR_FUZZ it links libFuzzer; in
// the normal builds the same source links replay_main.cpp and replays the committed inputs, so
// every fault the fuzzers found stays mended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// libFuzzer's own mutator, for the harnesses that mutate inside a structure; only in fuzz builds.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace vavodor::fuzz {

using Bytes = std::vector<uint8_t>;

// A file named leaf in a folder of this process's own under the temporary directory, made on
// first use and removed at exit. Harnesses that run in parallel never share one.
std::string ScratchPath(const std::string& leaf);
// A folder of this process's own, for loaders that read several files side by side.
std::string ScratchFolder();

// Aborts with a message naming the path when the file cannot be written or read: the harness
// itself is broken then, not the code under test.
void WriteFile(const std::string& path, const void* data, size_t size);
inline void WriteFile(const std::string& path, const Bytes& bytes) {
  WriteFile(path, bytes.data(), bytes.size());
}
inline void WriteFile(const std::string& path, std::string_view text) {
  WriteFile(path, text.data(), text.size());
}
Bytes ReadFile(const std::string& path);

// Keeps a value computed from everything a loader produced, so that reading it all is not
// optimised away.
void Keep(uint32_t value);

// Stops the run with a message: a property the harness checks does not hold.
[[noreturn]] void Fail(const std::string& message);

// The pieces of the input between the separator bytes; at most `count` pieces, the last one
// taking the rest (separators included). Fewer when the input holds fewer separators.
std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, char separator,
                                         size_t count);

// An archive as bytes, entry by entry along its chain, so that entries can be changed, dropped
// or added and the file written again with fresh sizes and links.
struct ArchiveEntryImage {
  Bytes header;  // the entry header as stored: name, size, link, reserved, description
  Bytes data;
  std::string Name() const;  // up to the first zero byte of the name field
};
struct ArchiveImage {
  Bytes header;  // the archive header
  std::vector<ArchiveEntryImage> entries;

  // False when the bytes do not hold an archive whose chain can be followed to its end.
  bool Parse(const uint8_t* bytes, size_t size);
  // The file: the header, then every entry with its size and link set from its data.
  Bytes Join() const;
  ArchiveEntryImage* Find(std::string_view name);
  // Replaces the data of the entry of that name, or adds such an entry at the end.
  void Set(std::string_view name, Bytes data);
};

// An archive with descriptions and no entries, as ResMgr creates one.
const ArchiveImage& EmptyArchive();

// The demo world as the build makes it (build/worlds/demo/VAVODOR.REZ); aborts with a message
// when it has not been built.
const ArchiveImage& DemoWorld();
// The demo world's path.
std::string DemoWorldPath();

// Loads the archive at path through the engine, as the program does, at a rendered size of
// width × height, and renders two frames: one standing, one walking and turning at a run while
// looking up, jumping and throwing a ball. A failed load must say why.
void LoadAndRender(const std::string& path, int32_t width, int32_t height);

// A ".BIN" image: u16 width, u16 height, rows.
Bytes BinImage(uint16_t width, uint16_t height, uint8_t fill);

}  // namespace vavodor::fuzz
