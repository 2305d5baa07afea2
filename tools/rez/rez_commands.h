// The commands of vavodor-rez, the tool that lists, extracts, adds, deletes and compacts entries
// of a resource archive. Each command takes paths and names as the user gave them and returns a
// RezResult; the command-line front end only parses arguments and prints. Every failure leaves
// the archive as it was.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace vavodor::rez {

struct RezResult {
  std::string error;  // one line naming the file and the problem; empty on success
  bool ok() const { return error.empty(); }
};

// True when an entry name may serve as a file name inside a directory as it stands: not empty,
// no '/' or '\\', no "..", no leading '.', no control characters. Entry names come from the
// archive file, so a path built from one must not climb out of the target directory.
bool IsSafeFileName(const std::string& name);

// One line per entry in chain order: header offset, size, name, description, tab-separated; an
// entry hidden by a later one of the same name ends with "\tshadowed". Control characters,
// tabs and backslashes in names and descriptions are written as escapes.
RezResult ListArchive(const std::string& archive, std::ostream& out);

// outPath empty: a file named like the entry in the current directory.
RezResult ExtractEntry(const std::string& archive, const std::string& name,
                       const std::string& outPath);
// Every entry lookups can see, into dir (created when missing). Names are all checked first,
// so an unsafe one stops the command before anything is written.
RezResult ExtractAll(const std::string& archive, const std::string& dir);

// name empty: the file's base name. Without a description a replaced entry keeps its old one.
RezResult AddFile(const std::string& archive, const std::string& file, const std::string& name,
                  const std::optional<std::string>& description);

// Removes every copy of the name, so an older shadowed copy does not reappear.
RezResult DeleteEntry(const std::string& archive, const std::string& name);

// A new, empty archive with descriptions; refuses to replace an existing file.
RezResult CreateArchive(const std::string& archive);

// Rewrites the archive densely: the entries lookups see, in chain order, with the same header
// (comment, descriptions mode). The new archive is built beside the old one, synced and renamed
// over it, so a crash or a full disk leaves either the old archive or the new one.
RezResult CompactArchive(const std::string& archive);

}  // namespace vavodor::rez
