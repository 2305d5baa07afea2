/*
 * Gives the fuzz harnesses a scratch folder per process, whole-file reading and writing, and an
 * editable in-memory form of an archive. A harness usually copies the empty or the demo archive,
 * replaces entries by name, joins the result back to bytes and writes it to a scratch path for the
 * engine to open. Both base archives and the folder are made on first use and shared for the rest
 * of the process. Broken expectations end in an abort, while input that the loader turns down is a
 * normal return.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/res_mgr.h"
#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "render/canvas.h"

namespace vavodor::fuzz {

namespace {

// Offsets inside an entry's header of two 32-bit fields: the length of its data and the file
// offset of the next entry. Parse follows them and Join rewrites them.
constexpr size_t kEntrySizeField = 16;
constexpr size_t kEntryNextField = 20;

// Assembled byte by byte, lowest first, so neither alignment nor the host's byte order matters: 10
// 02 00 00 in hex gives 528.
uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutU32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The folder goes with the process when it ends normally; a crashed run leaves it for the
// artifact's inspection.
class Scratch {
 public:
  Scratch() {
    path = std::filesystem::temp_directory_path() /
           ("vavodor-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A folder that already exists is not an error here, so files left under the same process id
    // stay in it.
    if (ec)
      Fail(path.string() + ": cannot make the scratch folder: " + ec.message());
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

std::string ScratchFolder() {
  return TheScratch().path.string();
}

std::string ScratchPath(const std::string& leaf) {
  return (TheScratch().path / leaf).string();
}

// The volatile store makes the sum observable; otherwise the compiler could drop the reads that
// produced it.
void Keep(uint32_t value) {
  static volatile uint32_t kept;
  kept = kept + value;
}

// Aborting makes the fuzzer record the input as a crash. It also skips static destructors, so the
// scratch folder survives.
void Fail(const std::string& message) {
  std::fprintf(stderr, "fuzz harness: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

void WriteFile(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    Fail(path + ": cannot write: " + std::strerror(errno));
  // Empty input skips fwrite, since its data pointer may be null.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // Closing comes first in the condition, so the file is closed even after a short write, and an
  // error in flushing buffered bytes is still seen.
  if (std::fclose(file) != 0 || !written)
    Fail(path + ": cannot write: " + std::strerror(errno));
}

Bytes ReadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    Fail(path + ": cannot read: " + std::strerror(errno));
  Bytes bytes;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must be
  // asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed)
    Fail(path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

// Cuts off at most count - 1 pieces; the last keeps the remainder, separators included. With count
// 2, "a|b|c" split at '|' gives "a" and "b|c". Fewer separators give fewer pieces, but there is at
// least one, possibly empty. The pieces point into data and must not outlive it.
std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, char separator,
                                         size_t count) {
  std::vector<std::string_view> pieces;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (pieces.size() + 1 < count) {
    const size_t at = rest.find(separator);
    if (at == std::string_view::npos)
      break;
    pieces.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  pieces.push_back(rest);
  return pieces;
}

// The length is bounded by the name field, so a name that fills it without a terminating zero is
// not read past its end.
std::string ArchiveEntryImage::Name() const {
  const char* text = reinterpret_cast<const char*>(header.data());
  return std::string(text, strnlen(text, kEntryNameSize));
}

// On false, the entries read before the bad one remain, so the image is to be used only after
// true.
bool ArchiveImage::Parse(const uint8_t* bytes, size_t size) {
  header.clear();
  entries.clear();
  if (size < static_cast<size_t>(kArchiveHeaderSize) || size > UINT32_MAX)
    return false;
  header.assign(bytes, bytes + kArchiveHeaderSize);
  const uint32_t descriptionLength = GetU32(bytes + kHeaderDescriptionLengthOffset);
  if (descriptionLength != 0 && descriptionLength != static_cast<uint32_t>(kDescriptionSize))
    return false;
  const size_t entryHeader =
      descriptionLength != 0 ? kEntryHeaderSizeWithDescriptions : kEntryHeaderSizeWithout;
  size_t offset = GetU32(bytes + kHeaderFirstEntryOffset);
  if (offset < static_cast<size_t>(kArchiveHeaderSize))
    return false;
  while (offset < size) {
    if (size - offset < entryHeader)
      return false;
    const uint8_t* at = bytes + offset;
    const size_t dataSize = GetU32(at + kEntrySizeField);
    const size_t next = GetU32(at + kEntryNextField);
    // The header check above keeps the subtraction from wrapping. Requiring next to grow rules out
    // an endless chain, and next equal to size ends it. Bytes between an entry's data and next are
    // accepted but not kept.
    if (dataSize > size - offset - entryHeader || next <= offset || next > size)
      return false;
    ArchiveEntryImage entry;
    entry.header.assign(at, at + entryHeader);
    entry.data.assign(at + entryHeader, at + entryHeader + dataSize);
    entries.push_back(std::move(entry));
    offset = next;
  }
  return true;
}

// Lays the entries out without gaps and recomputes the links, so edited data may change length. An
// entry at 100 with a 40-byte header and 8 data bytes gets size 8 and next 148. The last next
// equals the total size, where Parse stops. The archive header must already be filled, by Parse or
// by copying a parsed image.
Bytes ArchiveImage::Join() const {
  Bytes out = header;
  PutU32(out.data() + kHeaderFirstEntryOffset, static_cast<uint32_t>(out.size()));
  for (const ArchiveEntryImage& entry : entries) {
    const size_t start = out.size();
    out.insert(out.end(), entry.header.begin(), entry.header.end());
    out.insert(out.end(), entry.data.begin(), entry.data.end());
    PutU32(out.data() + start + kEntrySizeField, static_cast<uint32_t>(entry.data.size()));
    PutU32(out.data() + start + kEntryNextField, static_cast<uint32_t>(out.size()));
  }
  return out;
}

// Where names repeat, the first entry wins, so Set replaces only that one.
ArchiveEntryImage* ArchiveImage::Find(std::string_view name) {
  for (ArchiveEntryImage& entry : entries) {
    if (entry.Name() == name)
      return &entry;
  }
  return nullptr;
}

void ArchiveImage::Set(std::string_view name, Bytes data) {
  if (ArchiveEntryImage* entry = Find(name)) {
    entry->data = std::move(data);
    return;
  }
  // A new entry takes the header size the archive's description length calls for, because Parse
  // steps over the whole chain with one size. The zero fill pads the name, which is cut at
  // kMaxEntryNameLength; Join fills in size and next.
  const uint32_t descriptionLength = GetU32(header.data() + kHeaderDescriptionLengthOffset);
  ArchiveEntryImage entry;
  entry.header.assign(
      descriptionLength != 0 ? kEntryHeaderSizeWithDescriptions : kEntryHeaderSizeWithout, 0);
  std::memcpy(entry.header.data(), name.data(),
              std::min(name.size(), static_cast<size_t>(kMaxEntryNameLength)));
  entry.data = std::move(data);
  entries.push_back(std::move(entry));
}

const ArchiveImage& EmptyArchive() {
  // ResMgr writes this archive itself, so harnesses start from a header in its own format. Callers
  // copy the shared image before changing it.
  static const ArchiveImage empty = [] {
    const std::string path = ScratchPath("EMPTY.REZ");
    ResMgr archive;
    if (!archive.Open(path.c_str(), kResCreate, 1, 1) || !archive.Close())
      Fail("cannot create an empty archive: " + archive.Error());
    const Bytes bytes = ReadFile(path);
    ArchiveImage image;
    if (!image.Parse(bytes.data(), bytes.size()))
      Fail("a new archive does not parse");
    return image;
  }();
  return empty;
}

std::string DemoWorldPath() {
  return VAVODOR_DEMO_ARCHIVE;
}

const ArchiveImage& DemoWorld() {
  static const ArchiveImage demo = [] {
    std::error_code ec;
    // With an error code passed, a failed lookup returns false instead of throwing, so it ends in
    // the message below.
    if (!std::filesystem::is_regular_file(DemoWorldPath(), ec))
      Fail(DemoWorldPath() + ": no demo world; build the target demo_world first");
    const Bytes bytes = ReadFile(DemoWorldPath());
    ArchiveImage image;
    if (!image.Parse(bytes.data(), bytes.size()))
      Fail(DemoWorldPath() + ": not an archive whose chain can be followed");
    return image;
  }();
  return demo;
}

// Frame one shows the starting state at time 0. Held keys are then applied through the controls
// before the clock moves to 33, so the second frame also runs movement and key actions on the
// loaded world.
void LoadAndRender(const std::string& path, int32_t width, int32_t height) {
  Engine engine;
  const Status status = engine.Load(width, height, kTopDown, path.c_str(), 1);
  if (!status.ok()) {
    if (status.message().empty())
      Fail("a failed load gave no message");
    return;
  }
  engine.SetTime(0);
  engine.Frame();
  KeysDown keys;
  keys.up = keys.shift = keys.left = keys.pageUp = true;
  keys.insert = keys.space = keys.spacePressed = true;
  KeyboardControls controls;
  controls.ReadKeyboard(keys, engine);
  engine.SetTime(33);
  engine.Frame();
}

Bytes BinImage(uint16_t width, uint16_t height, uint8_t fill) {
  Bytes out = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
               static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  // The size_t operand keeps the product out of int, which 65535 × 65535 would overflow. A 2 × 3
  // image filled with 7 becomes 2 0 3 0 followed by six sevens.
  out.resize(out.size() + size_t{width} * height, fill);
  return out;
}

}  // namespace vavodor::fuzz
