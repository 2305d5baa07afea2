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

// All of these take null for "none" and give null at the text's terminating zero.
// The first non-blank byte from p on.
const char* SkipBlanks(const char* p);
// The first visible byte (0x20..0x7F) of the line after the one p is on; empty lines are passed.
const char* NextLine(const char* p);
// Copies the token at p (at most bufferSize − 1 bytes) and terminates it; "" when p is on a blank.
void CopyToken(const char* p, char* buffer, int32_t bufferSize = kTokenBufferSize);
// The token after the one at p, across line ends.
const char* NextToken(const char* p);
// The number at the start of p, read as atoi reads it: leading white space, an optional sign,
// decimal digits up to the first non-digit; 0 when p is null or holds no number. A number beyond
// the 32-bit range gives INT32_MAX or INT32_MIN.
int32_t TokenNumber(const char* p);

// Called for line n (from 0) with its first token. Returns a failure to stop the walk.
using ListLineHandler = std::function<Status(int32_t lineIndex, const char* token)>;

// Reads the whole entry, then calls handle for every line that holds a token, each once; lines
// holding only blanks are skipped. lineCount receives the number of lines handled (on failure,
// those handled before it). Fails when the entry is missing or cannot be read in full, or when a
// handler fails; a handler's message is prefixed with the entry name and the line of the file as
// a text editor counts lines ("MTXTS.TXT line 3: ..."; LF, CR LF and a lone CR end such a line).
Status WalkList(ResMgr& resMgr, const char* entryName, const ListLineHandler& handle,
                int32_t& lineCount);

}  // namespace vavodor
