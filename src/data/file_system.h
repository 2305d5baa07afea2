// The few file operations that store an archive back and write the editor's backup files, behind
// an interface so that a test can make any one of them fail as a read-only directory, a full disk
// or a refused rename would, even where it runs as a user whom permissions do not stop.
//
// RealFileSystem() is the operating system's. Every failure is a Status whose message names the
// file and gives the system's reason ("MAP.ORG: cannot create: Read-only file system").
#pragma once

#include <cstddef>
#include <string>

#include "data/status.h"

namespace vavodor {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates or truncates path, writes size bytes and flushes them to the disk.
  virtual Status WriteFile(const std::string& path, const void* data, size_t size) = 0;
  // Copies the whole of from into to, created or truncated; not flushed yet.
  virtual Status CopyFile(const std::string& from, const std::string& to) = 0;
  // Flushes what was written to path to the disk.
  virtual Status SyncFile(const std::string& path) = 0;
  // Renames from over to, which it replaces in one step.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // Flushes the directory itself, so that a rename inside it survives a crash.
  virtual Status SyncDirectory(const std::string& directory) = 0;
  // Removes path when it exists. It only tidies up after a failure, so it reports nothing.
  virtual void Remove(const std::string& path) = 0;
};

// The operating system's files.
FileSystem& RealFileSystem();

}  // namespace vavodor
