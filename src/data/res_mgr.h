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
  char* description = nullptr;        // kDescriptionSize bytes when carried, else null
  uint32_t headerOffset = 0;          // file offset of the entry header
  uint32_t nextOffset = 0;            // file offset of the next entry header
  uint32_t position = 0;              // read position within the data, shared by all readers
  // Set by the bitmap loader once it has reordered this entry's pixels into columns in the
  // memory image, so the picture is never reordered twice.
  bool inColumnOrder = false;
  ResEntry* next = nullptr;           // file order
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

  bool Open(const char* fileName, int32_t mode, int32_t keepDescriptions, int32_t bucketCount);
  bool Close();

  ResEntry* FindEntry(const char* name) const;

  bool Seek(const char* name, uint32_t position);
  bool Seek(ResEntry* entry, uint32_t position);

  // position −1 reads from the entry's current position. Returns the bytes read.
  int32_t Read(const char* name, void* buffer, int32_t count, int32_t position = -1);
  int32_t Read(ResEntry* entry, void* buffer, int32_t count, int32_t position = -1);

  // Address of the entry's data inside the memory image (mode 3 only), else null. The caller may
  // change the bytes in place.
  uint8_t* GetEntryData(const char* name);
  uint8_t* GetEntryData(ResEntry* entry);

  // description may be null. Rewrites in place when not larger, else unlinks and appends.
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
  // Implementation helpers are declared here by the implementer.
  bool Fail(std::string message);
  bool LoadDirectoryFromFile();
  bool LoadDirectoryFromImage();
  ResEntry* AddRecord(const uint8_t* entryHeader, uint32_t headerOffset);
  void UnlinkRecord(ResEntry* entry);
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
  std::string error;
};

}  // namespace vavodor
