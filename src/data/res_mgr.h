// The resource archive: one file of named entries (palette, map, lists, images, bodies).
//
// ResMgr opens an archive in one of four modes, keeps its directory in a hash table keyed by the
// 16-byte entry name, reads entries from the open file or from a memory image of the whole file,
// and stores entries back (rewrite in place or append) or unlinks them. Every loader goes through
// it by entry name. Failures come back through the result; Error() then says what went wrong,
// naming the file. Single-threaded: one stream is shared by all entries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vavodor {

// Byte layout of the file, all integers 32-bit unsigned little-endian.
inline constexpr int32_t kArchiveHeaderSize = 184;
inline constexpr int32_t kEntryNameSize = 16;
inline constexpr int32_t kMaxEntryNameLength = 15;
inline constexpr int32_t kDescriptionSize = 80;
inline constexpr int32_t kEntryHeaderSizeWithDescriptions = 112;
inline constexpr int32_t kEntryHeaderSizeWithout = 32;
inline constexpr int32_t kHeaderDescriptionLengthOffset = 168;
inline constexpr int32_t kHeaderFirstEntryOffset = 172;

enum ResMode : int32_t {
  kResReadWrite = 0,  // existing file, "r+b"
  kResReadOnly = 1,   // existing file, "rb"; Write and Delete refused
  kResCreate = 2,     // new or truncated file with a fresh header
  kResMemory = 3,     // whole file read into memory and closed; Write and Delete refused
};

// One directory record. Owned by the ResMgr.
struct ResEntry {
  uint8_t name[kEntryNameSize] = {};  // zero-padded
  uint32_t size = 0;                  // data length in bytes
  char* description = nullptr;        // kDescriptionSize + 1 bytes, always terminated; null if none
  uint32_t headerOffset = 0;          // file offset of the entry header
  uint32_t nextOffset = 0;            // file offset of the next entry header
  uint32_t position = 0;              // read position within the data, shared by all readers
  // Set by the bitmap loader once it has reordered this entry's pixels into columns in the
  // memory image, so the picture is never reordered twice.
  bool inColumnOrder = false;
  ResEntry* next = nullptr;  // file order
  ResEntry* prev = nullptr;
  ResEntry* bucketNext = nullptr;  // hash chain
  ResEntry* bucketPrev = nullptr;

  std::string Name() const;  // the name up to its first zero byte
};

class ResMgr {
 public:
  ResMgr() = default;
  ~ResMgr();  // releases whatever is still open, so a forgotten Close leaks nothing
  ResMgr(const ResMgr&) = delete;
  ResMgr& operator=(const ResMgr&) = delete;

  // Modes 0, 1 and 3 follow the archive's own descriptionLength (0 or 80; anything else is not an
  // archive), whatever keepDescriptions says, so an existing archive always reads correctly;
  // keepDescriptions only decides the layout of a new archive (mode 2). The directory is checked
  // while it loads: a chain link that does not move forward or points past the end of the file,
  // an entry whose data reaches past the end, or a cut-off entry header fails the Open (entries
  // numbered from 0 in the message). A failed Open releases everything it took.
  bool Open(const char* fileName, int32_t mode, int32_t keepDescriptions, int32_t bucketCount);
  bool Close();  // true unless closing the file failed; harmless when nothing is open

  ResEntry* FindEntry(const char* name) const;

  bool Seek(const char* name, uint32_t position);
  bool Seek(ResEntry* entry, uint32_t position);

  // position −1 reads from the entry's current position. Returns the bytes read.
  int32_t Read(const char* name, void* buffer, int32_t count, int32_t position = -1);
  int32_t Read(ResEntry* entry, void* buffer, int32_t count, int32_t position = -1);
  // Reads count bytes from the entry's current position, in pieces that Read's 32-bit count can
  // carry, and returns how many arrived: fewer when the entry ends or a read fails (Error() says
  // why).
  uint64_t ReadFully(ResEntry* entry, void* buffer, uint64_t count);

  // Address of the entry's data inside the memory image (mode 3 only), else null. The caller may
  // change the bytes in place.
  uint8_t* GetEntryData(const char* name);
  uint8_t* GetEntryData(ResEntry* entry);

  // description may be null; a longer one keeps its first 79 characters so the field stays
  // zero-terminated. Rewrites in place when not larger; else appends the new copy first and then
  // unlinks the old one, so a failed append leaves the old copy in place (and the file cut back).
  // Names are 1 to 15 characters.
  bool Write(const char* name, const void* data, uint32_t size, const char* description);

  bool Delete(const char* name);
  bool Delete(ResEntry* entry);

  bool IsOpen() const { return isOpen; }
  // Why the last failing operation failed, naming the archive; empty after success.
  const std::string& Error() const { return error; }

  const char* FileName() const { return fileName.c_str(); }
  int32_t Mode() const { return mode; }
  int32_t DescriptionLength() const { return descriptionLength; }
  int32_t EntryHeaderSize() const { return entryHeaderSize; }
  const uint8_t* Header() const { return header; }
  ResEntry* FirstEntry() const { return firstEntry; }
  ResEntry* LastEntry() const { return lastEntry; }

 private:
  bool Fail(const std::string& message) const;  // sets Error() to "FILE: message"; returns false
  bool Succeed() const;                         // clears Error(); returns true
  bool CheckWritable(const char* operation) const;
  bool MakeKey(const char* name, uint8_t key[kEntryNameSize]) const;
  ResEntry* Lookup(const uint8_t key[kEntryNameSize]) const;

  bool OpenFile(const char* how);
  bool OpenExisting();
  bool CreateArchive();
  bool LoadImage();
  bool AdoptHeaderLayout();
  bool LoadDirectory(uint64_t length);
  bool ReadEntryHeader(int64_t index, uint32_t offset, uint64_t length, uint8_t* raw);
  bool AddLoadedRecord(int64_t index, uint32_t offset, const uint8_t* raw);
  bool ReadAt(uint64_t offset, void* buffer, size_t count, size_t* got);
  bool WriteAt(uint64_t offset, const void* data, size_t count);
  bool WriteEntry(const ResEntry& entry, const void* data);
  bool RewriteInPlace(ResEntry* entry, const void* data, uint32_t size, const char* description);
  ResEntry* Append(const uint8_t key[kEntryNameSize], const void* data, uint32_t size,
                   const char* description);
  std::string CutBack(uint64_t length);

  char* CopyDescription(const char* text, size_t maxLength) const;
  void EncodeEntryHeader(const ResEntry& entry, uint8_t* out) const;
  void LinkRecord(ResEntry* entry);
  void UnlinkRecord(ResEntry* entry);
  static void FreeRecord(ResEntry* entry);
  void FreeAll();
  uint32_t HashName(const uint8_t name[kEntryNameSize]) const;

  std::string fileName;
  std::FILE* file = nullptr;
  int32_t mode = 0;
  int32_t bucketCount = 0;
  std::vector<ResEntry*> buckets;
  ResEntry* firstEntry = nullptr;
  ResEntry* lastEntry = nullptr;
  uint8_t header[kArchiveHeaderSize] = {};
  int32_t descriptionLength = 0;
  int32_t entryHeaderSize = kEntryHeaderSizeWithout;
  std::unique_ptr<uint8_t[]> image;
  int32_t imageSize = 0;
  bool isOpen = false;
  mutable std::string error;  // FindEntry is a const query but still reports why it failed
};

}  // namespace vavodor
