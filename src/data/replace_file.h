// Replacing a file so that nothing is ever lost: the new contents are written beside the old
// file, flushed to the disk and renamed over it, so a crash, a full disk or a failure at any
// moment leaves either the old file or the new one, whole. The archive tool's compaction and the
// editor's Save All store archives this way.
#pragma once

#include <functional>
#include <string>

#include "data/file_system.h"
#include "data/status.h"

namespace vavodor {

// Writes the new contents of the file.
using FileBuilder = std::function<Status(const std::string& temporaryPath)>;

// Replaces the file at path by what build writes at a temporary path in the same directory
// (path + ".new-" + the process id): build, flush it, give it path's permissions, rename it over
// path, flush the directory. A symbolic link is followed, so the file it points to is replaced.
// Until the rename a failure removes the temporary file and leaves path as it was; the message
// is build's own, or names path and what failed. replaced, when given, tells whether the rename
// happened: a failure to flush the directory afterwards still fails the call.
Status ReplaceFile(FileSystem& fs, const std::string& path, const FileBuilder& build,
                   bool* replaced = nullptr);

}  // namespace vavodor
