#include "data/res_mgr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "data/little_endian.h"

namespace vavodor {

namespace {

constexpr char kTitle[] = "ResMgr 1.00";
constexpr int32_t kTextLineSize = 80;  // title and comment lines, space padded
constexpr int32_t kEntrySizeOffset = 16;
constexpr int32_t kEntryNextOffset = 20;
constexpr int32_t kEntryDescriptionOffset = 32;
constexpr size_t kMaxDescriptionText = kDescriptionSize - 1;  // the field keeps its terminator

// Names and descriptions come from the file: escape what would garble a one-line message.
std::string Printable(const char* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Quoted(const uint8_t name[kEntryNameSize]) {
  const char* text = reinterpret_cast<const char*>(name);
  return "\"" + Printable(text, strnlen(text, kEntryNameSize)) + "\"";
}

std::string Quoted(const char* name) {
  return "\"" + Printable(name, std::strlen(name)) + "\"";
}

std::string SystemError() {
  return std::strerror(errno);
}

// CR LF, title line, CR LF, comment line of spaces, CR LF, end-of-text, reserved, layout fields.
void BuildNewHeader(uint8_t* header, int32_t descriptionLength) {
  std::memset(header, 0, kArchiveHeaderSize);
  uint8_t* p = header;
  auto crlf = [&p] {
    *p++ = '\r';
    *p++ = '\n';
  };
  crlf();
  std::memset(p, ' ', kTextLineSize);
  std::memcpy(p, kTitle, sizeof kTitle - 1);
  p += kTextLineSize;
  crlf();
  std::memset(p, ' ', kTextLineSize);
  p += kTextLineSize;
  crlf();
  *p++ = 0x1A;
  *p++ = 0;
  EncodeU32(header + kHeaderDescriptionLengthOffset, static_cast<uint32_t>(descriptionLength));
  EncodeU32(header + kHeaderFirstEntryOffset, kArchiveHeaderSize);
}

// Length of an open stream, which is left positioned at its end; -1 when it cannot be told.
long StreamLength(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    return -1;
  }
  return std::ftell(file);
}

}  // namespace

std::string ResEntry::Name() const {
  const char* text = reinterpret_cast<const char*>(name);
  return std::string(text, strnlen(text, kEntryNameSize));
}

ResMgr::~ResMgr() {
  FreeAll();
}

// ---------------------------------------------------------------------------------------------
// Error reporting

bool ResMgr::Fail(const std::string& message) const {
  error = (fileName.empty() ? std::string("archive") : fileName) + ": " + message;
  return false;
}

bool ResMgr::Succeed() const {
  error.clear();
  return true;
}

bool ResMgr::CheckWritable(const char* operation) const {
  if (!isOpen) {
    return Fail(std::string(operation) + " refused: no archive is open");
  }
  if (mode == kResReadOnly) {
    return Fail(std::string(operation) + " refused: the archive is open read-only (mode 1)");
  }
  if (mode == kResMemory) {
    return Fail(std::string(operation) + " refused: the archive is memory-resident (mode 3)");
  }
  return true;
}

// The lookup key is the 16-byte zero-padded field. A name of 16 or more characters has no room
// for the terminator the program always writes, so it cannot name an entry.
bool ResMgr::MakeKey(const char* name, uint8_t key[kEntryNameSize]) const {
  if (name == nullptr || name[0] == '\0') {
    return Fail("empty entry name");
  }
  size_t length = strnlen(name, kEntryNameSize);
  if (length > static_cast<size_t>(kMaxEntryNameLength)) {
    return Fail("entry name " + Quoted(name) + " is longer than 15 characters");
  }
  std::memset(key, 0, kEntryNameSize);
  std::memcpy(key, name, length);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Open and Close

bool ResMgr::Open(const char* name, int32_t openMode, int32_t keepDescriptions,
                  int32_t requestedBuckets) {
  if (isOpen) {
    return Fail("already open; Close it before opening another archive");
  }
  fileName = name != nullptr ? name : "";
  mode = openMode;
  if (fileName.empty()) {
    return Fail("no archive file name given");
  }
  if (mode < kResReadWrite || mode > kResMemory) {
    return Fail("unknown open mode " + std::to_string(mode));
  }
  if (requestedBuckets <= 0) {
    return Fail("bucket count " + std::to_string(requestedBuckets) + " is not positive");
  }
  descriptionLength = keepDescriptions != 0 ? kDescriptionSize : 0;
  entryHeaderSize =
      descriptionLength != 0 ? kEntryHeaderSizeWithDescriptions : kEntryHeaderSizeWithout;
  bucketCount = requestedBuckets;
  buckets.assign(static_cast<size_t>(bucketCount), nullptr);

  bool opened = mode == kResCreate   ? CreateArchive()
                : mode == kResMemory ? LoadImage()
                                     : OpenExisting();
  if (!opened) {
    std::string why = error;
    FreeAll();
    error = why;
    return false;
  }
  isOpen = true;
  return Succeed();
}

// fopen takes a directory too, whose length then reads as 0 or as 2^63 - 1 and would be
// reported as a short or a huge archive.
bool ResMgr::OpenFile(const char* how) {
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) {
    return Fail("is a directory, not an archive");
  }
  file = std::fopen(fileName.c_str(), how);
  if (file == nullptr) {
    return Fail("cannot open: " + SystemError());
  }
  return true;
}

bool ResMgr::OpenExisting() {
  if (!OpenFile(mode == kResReadWrite ? "r+b" : "rb")) {
    return false;
  }
  long length = StreamLength(file);
  if (length < 0) {
    return Fail("cannot tell the file's length: " + SystemError());
  }
  size_t got = 0;
  if (!ReadAt(0, header, kArchiveHeaderSize, &got) || got != kArchiveHeaderSize) {
    return Fail("too short for an archive: " + std::to_string(got) + " of 184 header bytes");
  }
  return AdoptHeaderLayout() && LoadDirectory(static_cast<uint64_t>(length));
}

bool ResMgr::CreateArchive() {
  file = std::fopen(fileName.c_str(), "w+b");
  if (file == nullptr) {
    return Fail("cannot create: " + SystemError());
  }
  BuildNewHeader(header, descriptionLength);
  if (!WriteAt(0, header, kArchiveHeaderSize) || std::fflush(file) != 0) {
    return Fail("writing the archive header failed: " + SystemError());
  }
  return true;
}

// Memory-resident: the whole file in one read, then the file is closed for good.
bool ResMgr::LoadImage() {
  if (!OpenFile("rb")) {
    return false;
  }
  // Unbuffered, the whole file arrives in one read straight into the image, and finding the
  // length reads nothing.
  std::setvbuf(file, nullptr, _IONBF, 0);
  long length = StreamLength(file);
  if (length < 0) {
    return Fail("cannot tell the file's length: " + SystemError());
  }
  if (length == 0) {
    return Fail("the file is empty");
  }
  if (length > INT32_MAX) {
    return Fail("too large to hold in memory (" + std::to_string(length) + " bytes)");
  }
  image.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
  if (image == nullptr) {
    return Fail("cannot allocate " + std::to_string(length) + " bytes for the memory image");
  }
  std::rewind(file);
  size_t got = std::fread(image.get(), 1, static_cast<size_t>(length), file);
  std::fclose(file);
  file = nullptr;
  if (got != static_cast<size_t>(length)) {
    return Fail("short read: got " + std::to_string(got) + " of " + std::to_string(length) +
                " bytes");
  }
  imageSize = static_cast<int32_t>(length);
  if (imageSize < kArchiveHeaderSize) {
    return Fail("too short for an archive: " + std::to_string(imageSize) + " of 184 header bytes");
  }
  std::memcpy(header, image.get(), kArchiveHeaderSize);
  return AdoptHeaderLayout() && LoadDirectory(static_cast<uint64_t>(imageSize));
}

// An existing archive is read with the layout it was written with: a caller whose
// keepDescriptions does not match would otherwise read every header at the wrong size.
bool ResMgr::AdoptHeaderLayout() {
  uint32_t declared = DecodeU32(header + kHeaderDescriptionLengthOffset);
  if (declared != 0 && declared != static_cast<uint32_t>(kDescriptionSize)) {
    return Fail("not a resource archive: description length field is " + std::to_string(declared) +
                ", expected 0 or 80");
  }
  descriptionLength = static_cast<int32_t>(declared);
  entryHeaderSize =
      descriptionLength != 0 ? kEntryHeaderSizeWithDescriptions : kEntryHeaderSizeWithout;
  return true;
}

// Walks the chain from firstEntryOffset to the end of the file. An entry whose nextOffset is
// exactly the file's length is the last one.
bool ResMgr::LoadDirectory(uint64_t length) {
  uint32_t offset = DecodeU32(header + kHeaderFirstEntryOffset);
  if (offset < static_cast<uint32_t>(kArchiveHeaderSize)) {
    return Fail("corrupt archive: first entry offset " + std::to_string(offset) +
                " lies inside the archive header");
  }
  if (offset > length) {
    return Fail("corrupt archive: first entry offset " + std::to_string(offset) +
                " points past the end of the file (" + std::to_string(length) + " bytes)");
  }
  std::vector<uint8_t> raw(static_cast<size_t>(entryHeaderSize));
  for (int64_t index = 0; offset < length; ++index) {
    if (!ReadEntryHeader(index, offset, length, raw.data()) ||
        !AddLoadedRecord(index, offset, raw.data())) {
      return false;
    }
    offset = DecodeU32(raw.data() + kEntryNextOffset);
  }
  return true;
}

// Reads the header at offset and checks it against the file: the data must lie inside it, and
// the link must move forward, past the data, without passing the end. So a damaged archive can
// neither loop nor send a later read outside the file.
bool ResMgr::ReadEntryHeader(int64_t index, uint32_t offset, uint64_t length, uint8_t* raw) {
  auto where = [index, offset] {  // only a failure pays for the text
    return "entry " + std::to_string(index) + " at offset " + std::to_string(offset);
  };
  if (length - offset < static_cast<uint64_t>(entryHeaderSize)) {
    return Fail("truncated archive: " + where() + " has only " + std::to_string(length - offset) +
                " of " + std::to_string(entryHeaderSize) + " header bytes");
  }
  size_t got = 0;
  if (!ReadAt(offset, raw, static_cast<size_t>(entryHeaderSize), &got) ||
      got != static_cast<size_t>(entryHeaderSize)) {
    return Fail("short read of the header of " + where());
  }
  uint32_t size = DecodeU32(raw + kEntrySizeOffset);
  uint32_t next = DecodeU32(raw + kEntryNextOffset);
  uint64_t dataEnd = uint64_t{offset} + static_cast<uint64_t>(entryHeaderSize) + size;
  if (dataEnd > length) {
    return Fail("truncated archive: " + where() + " (" + Quoted(raw) + ") declares " +
                std::to_string(size) + " bytes of data, reaching past the end of the file (" +
                std::to_string(length) + " bytes)");
  }
  if (next <= offset || next > length) {
    return Fail("corrupt archive: " + where() + " points to " + std::to_string(next));
  }
  if (next < dataEnd) {
    return Fail("corrupt archive: " + where() + " points to " + std::to_string(next) +
                ", inside its own data");
  }
  return true;
}

bool ResMgr::AddLoadedRecord(int64_t index, uint32_t offset, const uint8_t* raw) {
  ResEntry* entry = new (std::nothrow) ResEntry;
  if (entry != nullptr && descriptionLength != 0) {
    entry->description = CopyDescription(
        reinterpret_cast<const char*>(raw + kEntryDescriptionOffset), kDescriptionSize);
    if (entry->description == nullptr) {
      FreeRecord(entry);
      entry = nullptr;
    }
  }
  if (entry == nullptr) {
    return Fail("out of memory loading entry " + std::to_string(index) + " at offset " +
                std::to_string(offset));
  }
  std::memcpy(entry->name, raw, kEntryNameSize);
  entry->size = DecodeU32(raw + kEntrySizeOffset);
  entry->headerOffset = offset;
  entry->nextOffset = DecodeU32(raw + kEntryNextOffset);
  LinkRecord(entry);
  return true;
}

bool ResMgr::Close() {
  bool closed = true;
  std::string why;
  if (file != nullptr) {
    closed = std::fclose(file) == 0;
    why = SystemError();
    file = nullptr;
  }
  FreeAll();
  return closed ? Succeed() : Fail("closing the file failed: " + why);
}

// Releases records, buckets, image and stream; leaves fileName and error for messages.
void ResMgr::FreeAll() {
  for (ResEntry* entry = firstEntry; entry != nullptr;) {
    ResEntry* next = entry->next;
    FreeRecord(entry);
    entry = next;
  }
  firstEntry = lastEntry = nullptr;
  buckets.clear();
  bucketCount = 0;
  image.reset();
  imageSize = 0;
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  isOpen = false;
}

// ---------------------------------------------------------------------------------------------
// Directory

// The bytes are summed as signed 8-bit values, so a name with bytes above 0x7F lowers the sum.
// The bucket only affects speed: equal names always share one.
uint32_t ResMgr::HashName(const uint8_t name[kEntryNameSize]) const {
  int32_t sum = 0;
  for (int32_t i = 0; i < kEntryNameSize; ++i) {
    sum += static_cast<int8_t>(name[i]);
  }
  return static_cast<uint32_t>(sum) % static_cast<uint32_t>(bucketCount);
}

// Added at the head of its bucket, so of two entries with one name the later in the file wins.
void ResMgr::LinkRecord(ResEntry* entry) {
  ResEntry*& head = buckets[HashName(entry->name)];
  entry->bucketPrev = nullptr;
  entry->bucketNext = head;
  if (head != nullptr) {
    head->bucketPrev = entry;
  }
  head = entry;

  entry->next = nullptr;
  entry->prev = lastEntry;
  if (lastEntry != nullptr) {
    lastEntry->next = entry;
  } else {
    firstEntry = entry;
  }
  lastEntry = entry;
}

void ResMgr::UnlinkRecord(ResEntry* entry) {
  (entry->prev != nullptr ? entry->prev->next : firstEntry) = entry->next;
  (entry->next != nullptr ? entry->next->prev : lastEntry) = entry->prev;
  if (entry->bucketPrev != nullptr) {
    entry->bucketPrev->bucketNext = entry->bucketNext;
  } else {
    buckets[HashName(entry->name)] = entry->bucketNext;
  }
  if (entry->bucketNext != nullptr) {
    entry->bucketNext->bucketPrev = entry->bucketPrev;
  }
  entry->next = entry->prev = entry->bucketNext = entry->bucketPrev = nullptr;
}

void ResMgr::FreeRecord(ResEntry* entry) {
  delete[] entry->description;
  delete entry;
}

// One byte longer than the field, always zero, so a description read from a file whose field
// lacks the terminator is still a safe string.
char* ResMgr::CopyDescription(const char* text, size_t maxLength) const {
  char* copy = new (std::nothrow) char[kDescriptionSize + 1]();
  if (copy != nullptr) {
    std::memcpy(copy, text, strnlen(text, maxLength));
  }
  return copy;
}

ResEntry* ResMgr::Lookup(const uint8_t key[kEntryNameSize]) const {
  if (buckets.empty()) {
    return nullptr;
  }
  for (ResEntry* entry = buckets[HashName(key)]; entry != nullptr; entry = entry->bucketNext) {
    if (std::memcmp(entry->name, key, kEntryNameSize) == 0) {
      return entry;
    }
  }
  return nullptr;
}

ResEntry* ResMgr::FindEntry(const char* name) const {
  uint8_t key[kEntryNameSize];
  if (!MakeKey(name, key)) {
    return nullptr;
  }
  if (!isOpen) {
    Fail("no archive is open");
    return nullptr;
  }
  ResEntry* entry = Lookup(key);
  if (entry == nullptr) {
    Fail("no such entry " + Quoted(key));
    return nullptr;
  }
  Succeed();
  return entry;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool ResMgr::ReadAt(uint64_t offset, void* buffer, size_t count, size_t* got) {
  *got = 0;
  if (image != nullptr) {
    if (offset > static_cast<uint64_t>(imageSize)) {
      return false;
    }
    *got = std::min<uint64_t>(count, static_cast<uint64_t>(imageSize) - offset);
    std::memcpy(buffer, image.get() + offset, *got);
    return true;
  }
  if (offset > LONG_MAX || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  *got = std::fread(buffer, 1, count, file);
  return true;
}

bool ResMgr::Seek(const char* name, uint32_t position) {
  ResEntry* entry = FindEntry(name);
  return entry != nullptr && Seek(entry, position);
}

// The position must lie inside the data, so an empty entry cannot be positioned at all.
bool ResMgr::Seek(ResEntry* entry, uint32_t position) {
  if (entry == nullptr) {
    return Fail("Seek: no entry given");
  }
  if (position >= entry->size) {
    return Fail("Seek: position " + std::to_string(position) + " is outside entry " +
                Quoted(entry->name) + " of " + std::to_string(entry->size) + " bytes");
  }
  entry->position = position;
  return Succeed();
}

int32_t ResMgr::Read(const char* name, void* buffer, int32_t count, int32_t position) {
  ResEntry* entry = FindEntry(name);
  return entry != nullptr ? Read(entry, buffer, count, position) : 0;
}

int32_t ResMgr::Read(ResEntry* entry, void* buffer, int32_t count, int32_t position) {
  if (entry == nullptr) {
    Fail("Read: no entry given");
    return 0;
  }
  if (!isOpen) {
    Fail("Read refused: no archive is open");
    return 0;
  }
  if (position != -1 && static_cast<uint32_t>(position) != entry->position) {
    if (static_cast<uint32_t>(position) >= entry->size) {
      Fail("Read: position " + std::to_string(position) + " is outside entry " +
           Quoted(entry->name) + " of " + std::to_string(entry->size) + " bytes");
      return 0;
    }
    entry->position = static_cast<uint32_t>(position);
  }
  if (count < 0) {
    Fail("Read of " + Quoted(entry->name) + ": negative byte count " + std::to_string(count));
    return 0;
  }
  // Should the position ever stand past the end, read nothing rather than let size - position
  // wrap around.
  uint32_t left = entry->position < entry->size ? entry->size - entry->position : 0;
  size_t wanted = std::min<uint32_t>(static_cast<uint32_t>(count), left);
  if (wanted > 0 && buffer == nullptr) {
    Fail("Read of " + Quoted(entry->name) + ": no buffer given");
    return 0;
  }
  uint64_t offset =
      uint64_t{entry->headerOffset} + static_cast<uint64_t>(entryHeaderSize) + entry->position;
  size_t got = 0;
  if (wanted > 0 && !ReadAt(offset, buffer, wanted, &got)) {
    Fail("Read of " + Quoted(entry->name) + ": cannot seek to offset " + std::to_string(offset));
    return 0;
  }
  entry->position += static_cast<uint32_t>(got);
  if (got < wanted) {
    Fail("short read of " + Quoted(entry->name) + " at offset " + std::to_string(offset) +
         ": got " + std::to_string(got) + " of " + std::to_string(wanted) + " bytes");
  } else {
    Succeed();
  }
  return static_cast<int32_t>(got);
}

uint64_t ResMgr::ReadFully(ResEntry* entry, void* buffer, uint64_t count) {
  constexpr uint64_t kPiece = uint64_t{1} << 30;
  auto* at = static_cast<uint8_t*>(buffer);
  uint64_t done = 0;
  while (done < count) {
    const int32_t got =
        Read(entry, at + done, static_cast<int32_t>(std::min(count - done, kPiece)));
    if (got <= 0) {
      break;
    }
    done += static_cast<uint64_t>(got);
  }
  return done;
}

uint8_t* ResMgr::GetEntryData(const char* name) {
  ResEntry* entry = FindEntry(name);
  return entry != nullptr ? GetEntryData(entry) : nullptr;
}

uint8_t* ResMgr::GetEntryData(ResEntry* entry) {
  if (entry == nullptr) {
    Fail("GetEntryData: no entry given");
    return nullptr;
  }
  if (mode != kResMemory || image == nullptr) {
    Fail("GetEntryData of " + Quoted(entry->name) + " needs a memory-resident archive (mode 3)");
    return nullptr;
  }
  Succeed();
  return image.get() + entry->headerOffset + entryHeaderSize;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool ResMgr::WriteAt(uint64_t offset, const void* data, size_t count) {
  if (offset > LONG_MAX || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  return std::fwrite(data, 1, count, file) == count;
}

// Name zero-padded, size, nextOffset, eight reserved zero bytes, then the description text
// zero-filled to the end of its field.
void ResMgr::EncodeEntryHeader(const ResEntry& entry, uint8_t* out) const {
  std::memset(out, 0, static_cast<size_t>(entryHeaderSize));
  std::memcpy(out, entry.name, kEntryNameSize);
  EncodeU32(out + kEntrySizeOffset, entry.size);
  EncodeU32(out + kEntryNextOffset, entry.nextOffset);
  if (descriptionLength != 0 && entry.description != nullptr) {
    std::memcpy(out + kEntryDescriptionOffset, entry.description,
                strnlen(entry.description, kDescriptionSize));
  }
}

// Header and data in one go, flushed, so a full disk shows up here and not at Close.
bool ResMgr::WriteEntry(const ResEntry& entry, const void* data) {
  uint8_t raw[kEntryHeaderSizeWithDescriptions];
  EncodeEntryHeader(entry, raw);
  if (!WriteAt(entry.headerOffset, raw, static_cast<size_t>(entryHeaderSize))) {
    return false;
  }
  if (entry.size > 0 && std::fwrite(data, 1, entry.size, file) != entry.size) {
    return false;
  }
  return std::fflush(file) == 0;
}

bool ResMgr::Write(const char* name, const void* data, uint32_t size, const char* description) {
  if (!CheckWritable("Write")) {
    return false;
  }
  uint8_t key[kEntryNameSize];
  if (!MakeKey(name, key)) {
    return false;
  }
  if (size > 0 && data == nullptr) {
    return Fail("Write of " + Quoted(key) + ": no data given");
  }
  ResEntry* existing = Lookup(key);
  if (existing != nullptr && size <= existing->size) {
    return RewriteInPlace(existing, data, size, description);
  }
  if (Append(key, data, size, description) == nullptr) {
    return false;
  }
  if (existing != nullptr && !Delete(existing)) {
    // The new copy is stored and is the one lookups find; only the old bytes stay reachable.
    std::string why = error.substr(fileName.size() + 2);
    return Fail("stored " + Quoted(key) + " but could not unlink its old copy at offset " +
                std::to_string(existing->headerOffset) + ": " + why);
  }
  return Succeed();
}

// Compared against the current size, not the room up to nextOffset: slack is never reused.
bool ResMgr::RewriteInPlace(ResEntry* entry, const void* data, uint32_t size,
                            const char* description) {
  char* copy = nullptr;
  if (descriptionLength != 0 && description != nullptr) {
    copy = CopyDescription(description, kMaxDescriptionText);
    if (copy == nullptr) {
      return Fail("out of memory writing " + Quoted(entry->name));
    }
  }
  delete[] entry->description;
  entry->description = copy;
  entry->size = size;
  // The old position may lie past the new end; the data is new, so reading starts afresh.
  entry->position = 0;
  if (!WriteEntry(*entry, data)) {
    std::string why = SystemError();
    std::clearerr(file);
    return Fail("rewriting " + Quoted(entry->name) + " in place at offset " +
                std::to_string(entry->headerOffset) + " failed (" + why +
                "); the entry may be damaged");
  }
  return Succeed();
}

// Appends at the file's end, which is also the chain's end: the last entry's nextOffset already
// points there, so no other header changes. The record joins the directory only once its bytes
// are on disk; a failed append cuts the file back so the archive still opens.
ResEntry* ResMgr::Append(const uint8_t key[kEntryNameSize], const void* data, uint32_t size,
                         const char* description) {
  long end = StreamLength(file);
  if (end < 0) {
    Fail("cannot find the end of the file: " + SystemError());
    return nullptr;
  }
  uint64_t next = static_cast<uint64_t>(end) + static_cast<uint64_t>(entryHeaderSize) + size;
  if (next > UINT32_MAX) {
    Fail(Quoted(key) + " does not fit: the archive would pass 4 GiB");
    return nullptr;
  }
  ResEntry* entry = new (std::nothrow) ResEntry;
  if (entry == nullptr) {
    Fail("out of memory writing " + Quoted(key));
    return nullptr;
  }
  std::memcpy(entry->name, key, kEntryNameSize);
  entry->size = size;
  entry->headerOffset = static_cast<uint32_t>(end);
  entry->nextOffset = static_cast<uint32_t>(next);
  if (descriptionLength != 0 && description != nullptr) {
    entry->description = CopyDescription(description, kMaxDescriptionText);
    if (entry->description == nullptr) {
      FreeRecord(entry);
      Fail("out of memory writing " + Quoted(key));
      return nullptr;
    }
  }
  if (!WriteEntry(*entry, data)) {
    std::string why = SystemError();
    FreeRecord(entry);
    Fail("appending " + Quoted(key) + " at offset " + std::to_string(end) + " failed (" + why +
         ")" + CutBack(static_cast<uint64_t>(end)));
    return nullptr;
  }
  LinkRecord(entry);
  return entry;
}

// Drops a partly written tail; returns "" or the reason the file could not be cut back.
std::string ResMgr::CutBack(uint64_t length) {
  std::clearerr(file);
  std::fflush(file);  // a failed flush has already dropped the unwritten bytes
  std::error_code ec;
  std::filesystem::resize_file(fileName, length, ec);
  if (ec) {
    return "; cutting the file back to " + std::to_string(length) +
           " bytes failed too: " + ec.message();
  }
  return "";
}

bool ResMgr::Delete(const char* name) {
  if (!CheckWritable("Delete")) {
    return false;
  }
  ResEntry* entry = FindEntry(name);
  return entry != nullptr && Delete(entry);
}

// The entry's bytes stay in the file, unreachable: only the link that led to it changes, in the
// archive header when it is first, else in its predecessor's header.
bool ResMgr::Delete(ResEntry* entry) {
  if (!CheckWritable("Delete")) {
    return false;
  }
  if (entry == nullptr) {
    return Fail("Delete: no entry given");
  }
  if (entry == firstEntry) {
    uint32_t before = DecodeU32(header + kHeaderFirstEntryOffset);
    EncodeU32(header + kHeaderFirstEntryOffset, entry->nextOffset);
    if (!WriteAt(0, header, kArchiveHeaderSize) || std::fflush(file) != 0) {
      std::string why = SystemError();
      std::clearerr(file);
      EncodeU32(header + kHeaderFirstEntryOffset, before);
      return Fail("Delete of " + Quoted(entry->name) + ": rewriting the archive header failed (" +
                  why + ")");
    }
  } else {
    ResEntry* prev = entry->prev;
    uint8_t raw[kEntryHeaderSizeWithDescriptions];
    uint32_t before = prev->nextOffset;
    prev->nextOffset = entry->nextOffset;
    EncodeEntryHeader(*prev, raw);
    if (!WriteAt(prev->headerOffset, raw, static_cast<size_t>(entryHeaderSize)) ||
        std::fflush(file) != 0) {
      std::string why = SystemError();
      std::clearerr(file);
      prev->nextOffset = before;
      return Fail("Delete of " + Quoted(entry->name) + ": rewriting the header of " +
                  Quoted(prev->name) + " at offset " + std::to_string(prev->headerOffset) +
                  " failed (" + why + ")");
    }
  }
  UnlinkRecord(entry);
  FreeRecord(entry);
  return Succeed();
}

}  // namespace vavodor
