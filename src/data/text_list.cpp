#include "data/text_list.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "data/res_mgr.h"

namespace vavodor {

namespace {

// Bytes as unsigned: 0x80..0xFF must compare above 0x7F.
uint8_t At(const char* p) {
  return static_cast<uint8_t>(*p);
}

// 0x01..0x1F and 0x80..0xFF end a line (a TAB too).
bool IsLineBreak(uint8_t c) {
  return (c >= 0x01 && c <= 0x1F) || c >= 0x80;
}
// 0x20..0x7F: the visible rest of a line, spaces included.
bool IsVisible(uint8_t c) {
  return c >= 0x20 && c <= 0x7F;
}
bool IsTokenByte(uint8_t c) {
  return c >= 0x21 && c <= 0x7F;
}
// Everything but a token byte and the terminator.
bool IsBlank(uint8_t c) {
  return c != 0 && !IsTokenByte(c);
}

// White space as atoi skips it in the C locale.
bool IsAtoiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* NoneAtEnd(const char* p) {
  return *p != 0 ? p : nullptr;
}

// The whole entry followed by a zero byte.
Status ReadText(ResMgr& resMgr, const char* entryName, std::unique_ptr<char[]>& text) {
  ResEntry* entry = resMgr.FindEntry(entryName);
  if (entry == nullptr) {
    return Status::Error(std::string(entryName) + ": entry not found in " + resMgr.FileName());
  }
  text.reset(new (std::nothrow) char[uint64_t{entry->size} + 1]());
  if (text == nullptr) {
    return Status::Error(std::string(entryName) + ": no memory for its " +
                         std::to_string(entry->size) + " bytes");
  }
  if (entry->size == 0)
    return Status::Ok();  // nothing to seek to: an empty list
  const uint64_t done =
      resMgr.Seek(entry, 0) ? resMgr.ReadFully(entry, text.get(), entry->size) : 0;
  if (done != entry->size) {
    return Status::Error(std::string(entryName) + ": entry holds " + std::to_string(entry->size) +
                         " bytes, only " + std::to_string(done) + " could be read from " +
                         resMgr.FileName());
  }
  return Status::Ok();
}

// The line p is on as a text editor numbers lines, from 1.
int32_t EditorLineOf(const char* text, const char* p) {
  int32_t line = 1;
  for (; text < p; ++text) {
    if (*text == '\n' || (*text == '\r' && text[1] != '\n'))
      ++line;
  }
  return line;
}

}  // namespace

const char* SkipBlanks(const char* p) {
  if (p == nullptr)
    return nullptr;
  while (IsBlank(At(p)))
    ++p;
  return NoneAtEnd(p);
}

const char* NextLine(const char* p) {
  if (p == nullptr || *p == 0)
    return nullptr;
  while (IsVisible(At(p)))
    ++p;
  while (IsLineBreak(At(p)))
    ++p;
  return NoneAtEnd(p);
}

void CopyToken(const char* p, char* buffer, int32_t bufferSize) {
  if (buffer == nullptr || bufferSize <= 0)
    return;
  int32_t length = 0;
  if (p != nullptr) {
    // A token longer than the buffer is cut.
    while (length < bufferSize - 1 && IsTokenByte(At(p + length))) {
      buffer[length] = p[length];
      ++length;
    }
  }
  buffer[length] = 0;
}

const char* NextToken(const char* p) {
  if (p == nullptr)
    return nullptr;
  while (IsTokenByte(At(p)))
    ++p;
  return SkipBlanks(p);
}

int32_t TokenNumber(const char* p) {
  if (p == nullptr)
    return 0;
  while (IsAtoiSpace(*p))
    ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  // Accumulated as a magnitude up to one past INT32_MAX, so INT32_MIN reads exactly and
  // anything longer saturates.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit);
  }
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

Status WalkList(ResMgr& resMgr, const char* entryName, const ListLineHandler& handle,
                int32_t& lineCount) {
  lineCount = 0;
  if (entryName == nullptr)
    return Status::Error("list walk without an entry name");
  std::unique_ptr<char[]> text;
  Status read = ReadText(resMgr, entryName, text);
  if (!read)
    return read;

  // Each step starts from the token, not from the start of its line: the token search passes
  // lines holding only blanks (and an empty first line), and stepping from before them would land
  // on the token's line again and handle it twice.
  for (const char* token = SkipBlanks(text.get()); token != nullptr;
       token = SkipBlanks(NextLine(token))) {
    Status handled;
    // What a line makes (frames, templates, placed objects) is allocated as it is read.
    try {
      handled = handle(lineCount, token);
    } catch (const std::bad_alloc&) {
      handled = Status::Error("out of memory");
    }
    if (!handled) {
      return Status::Error(std::string(entryName) + " line " +
                           std::to_string(EditorLineOf(text.get(), token)) + ": " +
                           handled.message());
    }
    ++lineCount;
  }
  return Status::Ok();
}

}  // namespace vavodor
