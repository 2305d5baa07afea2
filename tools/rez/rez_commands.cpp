/*
 * Carries out the operations on an archive: listing, extracting, adding, deleting, creating and
 * compacting. Each opens the archive through a ResMgr, reaches entries by name or along their
 * linked list, and hands back a result that holds a message on failure. Several entries may share
 * a name, of which a lookup reaches one; listing marks the others as shadowed, extraction and
 * compaction pass over them, and deletion goes on until the name is no longer found. Compaction
 * writes a fresh copy to a temporary path and leaves the exchange to ReplaceFile.
 */
#include "rez/rez_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/file_system.h"
#include "data/replace_file.h"
#include "data/res_mgr.h"

namespace vavodor::rez {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Any count works; a larger table keeps lookups short in big archives.
constexpr int32_t kBucketCount = 1021;
// One byte of the field is left for the terminating zero.
constexpr size_t kMaxDescriptionText = kDescriptionSize - 1;

RezResult Failure(std::string message) {
  return RezResult{std::move(message)};
}

// Reads errno, so it has to be called before another library call can change it.
std::string SystemError() {
  return std::strerror(errno);
}

// Text from an archive or the command line, made safe for one line of output.
std::string Escaped(const std::string& text) {
  // Tabs and newlines must go because the listing separates its fields and lines with them. The
  // backslash is doubled so that a real tab, shown as \t, differs from a backslash followed by t,
  // shown as \\t. Bytes from 0x80 up pass unchanged.
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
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

std::string Quoted(const std::string& text) {
  return "\"" + Escaped(text) + "\"";
}

// The name reaches ResMgr as a C string, so a zero byte inside it would cut it short; hence the
// search for one besides the length check.
RezResult CheckEntryName(const std::string& archive, const std::string& name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxEntryNameLength) ||
      name.find('\0') != std::string::npos) {
    return Failure(archive + ": entry name " + Quoted(name) + " must be 1 to 15 characters");
  }
  return {};
}

// Shadowed entries are those a lookup by their name does not reach.
bool IsVisible(const ResMgr& res, ResEntry* entry) {
  // Compares addresses, not names: of two entries with the same name, only the one the lookup
  // returns passes.
  return res.FindEntry(entry->Name().c_str()) == entry;
}

// Resizes data to the entry, so one buffer can serve a whole loop of entries. An empty entry needs
// no seek.
RezResult ReadEntry(ResMgr& res, ResEntry* entry, Bytes& data) {
  data.resize(entry->size);
  if (entry->size > 0 && !res.Seek(entry, 0)) {
    return Failure(res.Error());
  }
  if (res.ReadFully(entry, data.data(), entry->size) != entry->size) {
    // A short read need not come with an error text from ResMgr, so one is made up here for that
    // case.
    return Failure(res.Error().empty()
                       ? res.FileName() + std::string(": short read of ") + Quoted(entry->Name())
                       : res.Error());
  }
  return {};
}

RezResult ReadWholeFile(const std::string& path, Bytes& data) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return Failure(path + ": cannot open: " + SystemError());
  }
  data.clear();
  uint8_t buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    data.insert(data.end(), buffer, buffer + got);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart, and
  // it must be asked before the file is closed.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    return Failure(path + ": read failed");
  }
  return {};
}

RezResult WriteWholeFile(const std::string& path, const Bytes& data) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return Failure(path + ": cannot create: " + SystemError());
  }
  bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // fclose stands first so that the file is closed even after a failed write. Its own result
  // counts as well, since buffered bytes may reach the disk only now.
  written = std::fclose(file) == 0 && written;
  if (!written) {
    return Failure(path + ": write failed: " + SystemError());
  }
  return {};
}

RezResult OpenArchive(ResMgr& res, const std::string& archive, int32_t mode) {
  if (!res.Open(archive.c_str(), mode, 1, kBucketCount)) {
    return Failure(res.Error());
  }
  return {};
}

RezResult CloseArchive(ResMgr& res) {
  if (!res.Close()) {
    return Failure(res.Error());
  }
  return {};
}

}  // namespace

// Decides whether an entry's name may serve as a file name. Any ".." is refused, even inside a
// name such as "a..b", and so are a leading dot, both kinds of slash and control bytes; bytes from
// 0x80 up are accepted.
bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) {
    return false;
  }
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

RezResult ListArchive(const std::string& archive, std::ostream& out) {
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResReadOnly); !opened.ok()) {
    return opened;
  }
  for (ResEntry* entry = res.FirstEntry(); entry != nullptr; entry = entry->next) {
    // Fields are header offset, size, name and description, split by tabs; a fifth field appears
    // only on shadowed entries.
    out << entry->headerOffset << '\t' << entry->size << '\t' << Escaped(entry->Name()) << '\t'
        << Escaped(entry->description != nullptr ? entry->description : "");
    if (!IsVisible(res, entry)) {
      out << "\tshadowed";
    }
    out << '\n';
  }
  return CloseArchive(res);
}

RezResult ExtractEntry(const std::string& archive, const std::string& name,
                       const std::string& outPath) {
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResReadOnly); !opened.ok()) {
    return opened;
  }
  ResEntry* entry = res.FindEntry(name.c_str());
  if (entry == nullptr) {
    return Failure(res.Error());
  }
  // The name matters only when it becomes the output path; with outPath given it is used for the
  // lookup alone.
  if (outPath.empty() && !IsSafeFileName(name)) {
    return Failure(archive + ": entry name " + Quoted(name) +
                   " is not a safe file name; give an output file with -o");
  }
  Bytes data;
  if (RezResult read = ReadEntry(res, entry, data); !read.ok()) {
    return read;
  }
  return WriteWholeFile(outPath.empty() ? name : outPath, data);
}

RezResult ExtractAll(const std::string& archive, const std::string& dir) {
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResReadOnly); !opened.ok()) {
    return opened;
  }
  // All names are checked before the directory is made, shadowed ones included, so a refused name
  // leaves the disk untouched. A read or write that fails later leaves the files extracted up to
  // then.
  std::vector<ResEntry*> visible;
  for (ResEntry* entry = res.FirstEntry(); entry != nullptr; entry = entry->next) {
    if (!IsSafeFileName(entry->Name())) {
      return Failure(archive + ": entry " + Quoted(entry->Name()) + " at offset " +
                     std::to_string(entry->headerOffset) +
                     " has a name that is not a safe file name; nothing extracted");
    }
    if (IsVisible(res, entry)) {
      visible.push_back(entry);
    }
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    return Failure(dir + ": cannot create the directory: " + ec.message());
  }
  Bytes data;
  for (ResEntry* entry : visible) {
    if (RezResult read = ReadEntry(res, entry, data); !read.ok()) {
      return read;
    }
    if (RezResult written = WriteWholeFile((fs::path(dir) / entry->Name()).string(), data);
        !written.ok()) {
      return written;
    }
  }
  return {};
}

RezResult AddFile(const std::string& archive, const std::string& file, const std::string& name,
                  const std::optional<std::string>& description) {
  // Without a name the file's own is used, less its directories: "art/wall.bmp" is stored as
  // "wall.bmp".
  std::string entryName = name.empty() ? fs::path(file).filename().string() : name;
  if (RezResult checked = CheckEntryName(archive, entryName); !checked.ok()) {
    return checked;
  }
  if (description && description->size() > kMaxDescriptionText) {
    return Failure(archive + ": description for " + Quoted(entryName) +
                   " is longer than 79 characters");
  }
  if (description && description->find('\0') != std::string::npos) {
    return Failure(archive + ": description for " + Quoted(entryName) + " holds a zero byte");
  }
  // The file is read before the archive is opened for writing, so an unreadable file never gets as
  // far as the archive.
  Bytes data;
  if (RezResult read = ReadWholeFile(file, data); !read.ok()) {
    return read;
  }
  // Write takes a 32-bit size, and the cast below would silently cut a larger one.
  if (data.size() > UINT32_MAX) {
    return Failure(file + ": too large for an archive entry (" + std::to_string(data.size()) +
                   " bytes)");
  }
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResReadWrite); !opened.ok()) {
    return opened;
  }
  if (description && res.DescriptionLength() == 0) {
    return Failure(archive + ": the archive carries no descriptions");
  }
  // Write drops a description it is not given; the tool keeps the old one instead.
  std::string text;
  const char* kept = nullptr;
  if (description) {
    kept = description->c_str();
  } else if (ResEntry* old = res.FindEntry(entryName.c_str()); old && old->description) {
    // Copied so that the text does not depend on the old entry while Write works on the archive.
    text = old->description;
    kept = text.c_str();
  }
  if (!res.Write(entryName.c_str(), data.data(), static_cast<uint32_t>(data.size()), kept)) {
    return Failure(res.Error());
  }
  return CloseArchive(res);
}

RezResult DeleteEntry(const std::string& archive, const std::string& name) {
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResReadWrite); !opened.ok()) {
    return opened;
  }
  // Without this first lookup the loop below would report success for a name that was never there.
  if (res.FindEntry(name.c_str()) == nullptr) {
    return Failure(res.Error());
  }
  // Deleting one entry can bring a shadowed one of the same name into reach, so this repeats until
  // the lookup finds none.
  while (res.FindEntry(name.c_str()) != nullptr) {
    if (!res.Delete(name.c_str())) {
      return Failure(res.Error());
    }
  }
  return CloseArchive(res);
}

RezResult CreateArchive(const std::string& archive) {
  std::error_code ec;
  // symlink_status does not follow links, so even a link to a missing target counts as existing.
  if (fs::exists(fs::symlink_status(archive, ec))) {
    return Failure(archive + ": already exists; not replaced");
  }
  ResMgr res;
  if (RezResult opened = OpenArchive(res, archive, kResCreate); !opened.ok()) {
    return opened;
  }
  return CloseArchive(res);
}

namespace {

// The new archive starts from the old header: title, comment and reserved bytes as they were;
// only the first entry moves to right after the header.
bool CopyHeader(const std::string& path, const uint8_t* oldHeader) {
  uint8_t header[kArchiveHeaderSize];
  std::memcpy(header, oldHeader, sizeof header);
  for (int i = 0; i < 4; ++i) {
    // The offset is stored lowest byte first: a value of 0x0180 would become 80 01 00 00.
    header[kHeaderFirstEntryOffset + i] = static_cast<uint8_t>(kArchiveHeaderSize >> (8 * i));
  }
  // "r+b" overwrites the header in place; "wb" would empty the file and lose the entries already
  // written.
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) {
    return false;
  }
  bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  return std::fclose(file) == 0 && written;
}

RezResult CopyVisibleEntries(ResMgr& from, ResMgr& to) {
  Bytes data;
  for (ResEntry* entry = from.FirstEntry(); entry != nullptr; entry = entry->next) {
    if (!IsVisible(from, entry)) {
      continue;
    }
    if (RezResult read = ReadEntry(from, entry, data); !read.ok()) {
      return read;
    }
    // Entries keep their order and their descriptions, and an entry without one passes on null.
    if (!to.Write(entry->Name().c_str(), data.data(), entry->size, entry->description)) {
      return Failure(to.Error());
    }
  }
  return {};
}

RezResult BuildCompactCopy(const std::string& archive, const std::string& temp) {
  ResMgr from;
  if (RezResult opened = OpenArchive(from, archive, kResReadOnly); !opened.ok()) {
    return opened;
  }
  ResMgr to;
  // The copy carries descriptions exactly when the source does.
  if (!to.Open(temp.c_str(), kResCreate, from.DescriptionLength() != 0 ? 1 : 0, kBucketCount)) {
    return Failure(to.Error());
  }
  if (RezResult copied = CopyVisibleEntries(from, to); !copied.ok()) {
    return copied;
  }
  // The copy must be closed before CopyHeader opens the same file by its path and replaces the
  // header ResMgr gave it. The source stays open, as its header is still needed.
  if (RezResult closed = CloseArchive(to); !closed.ok()) {
    return closed;
  }
  if (!CopyHeader(temp, from.Header())) {
    return Failure(temp + ": writing the compacted archive failed: " + SystemError());
  }
  return {};
}

}  // namespace

RezResult CompactArchive(const std::string& archive) {
  // ReplaceFile supplies the temporary path and works with Status, so the builder's result is
  // converted on the way in and the outcome converted back below, keeping the message.
  const Status status = ReplaceFile(RealFileSystem(), archive, [&](const std::string& temp) {
    const RezResult built = BuildCompactCopy(archive, temp);
    return built.ok() ? Status::Ok() : Status::Error(built.error);
  });
  return status.ok() ? RezResult{} : Failure(status.message());
}

}  // namespace vavodor::rez
