// The text rules shared by the six world lists (images, textures, object templates, placements)
// and by the editor's dialogs.
//
// A line ends at any byte 0x01..0x1F or 0x80..0xFF; a token is a run of bytes 0x21..0x7F and
// everything else is a blank, so tokens may run on across line ends (NextToken does). The n-th
// line that holds a token becomes entry n of its list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/status.h"

namespace vavodor {

class ResMgr;

inline constexpr int32_t kTokenBufferSize = 32;

const char* SkipBlanks(const char* p);
const char* NextLine(const char* p);
// Copies the token at p (at most bufferSize − 1 bytes) and terminates it; "" when p is on a blank.
void CopyToken(const char* p, char* buffer, int32_t bufferSize = kTokenBufferSize);
const char* NextToken(const char* p);
// The number at the start of p, read as atoi reads it (0 when p is null or holds no number).
int32_t TokenNumber(const char* p);

// Called for line n (from 0) with its first token. Returns a failure to stop the walk.
using ListLineHandler = std::function<Status(int32_t lineIndex, const char* token)>;

// Reads the whole entry, then calls handle for every line that holds a token. Lines holding only
// blanks are skipped. lineCount receives the number of lines handled. Fails when the entry is
// missing or a handler fails; the message names the entry (and the line, for a handler's failure).
Status WalkList(ResMgr& resMgr, const char* entryName, const ListLineHandler& handle,
                int32_t& lineCount);

}  // namespace vavodor
