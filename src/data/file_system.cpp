/*
 * Carries out the file operations with POSIX calls and turns each failure into a Status holding
 * the path, the step and the system's reason. Writes go through one loop that finishes short
 * writes, and descriptors that were written or flushed are closed through CloseAfter, so that a
 * failing close is reported too. A failed write or copy leaves the partial file behind; removing
 * it is up to the caller.
 */
#include "data/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vavodor {

namespace {

// Reads errno, so it has to run before any other call that could change it.
Status SystemFailure(const std::string& path, const char* what) {
  return Status::Error(path + ": " + what + ": " + std::strerror(errno));
}

// Writes all of data to fd, taking short writes and interruptions in its stride.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // Had write taken 60 of 100 bytes, the loop would go on with the other 40. A result of 0
    // counts as failure, or the loop might never end.
    if (n <= 0) {
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Closes fd; a close that fails after a failure keeps the first reason.
Status CloseAfter(int fd, const std::string& path, Status status) {
  if (::close(fd) != 0 && status.ok()) {
    return SystemFailure(path, "closing failed");
  }
  return status;
}

class PosixFileSystem : public FileSystem {
 public:
  Status WriteFile(const std::string& path, const void* data, size_t size) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      return SystemFailure(path, "cannot create");
    }
    Status status;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size)) {
      status = SystemFailure(path, "write failed");
    } else if (::fsync(fd) != 0) {
      // Flushed before the close, because a successful write may have reached only the system's
      // cache.
      status = SystemFailure(path, "flushing to the disk failed");
    }
    return CloseAfter(fd, path, std::move(status));
  }

  Status CopyFile(const std::string& from, const std::string& to) override {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      return SystemFailure(from, "cannot open");
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
      // The message is built before in is closed, since close may overwrite errno.
      Status status = SystemFailure(to, "cannot create");
      ::close(in);
      return status;
    }
    Status status;
    uint8_t buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        status = SystemFailure(from, "read failed");
        break;
      }
      // A read of 0 bytes is the end of the file, which leaves status at its initial value.
      if (n == 0) {
        break;
      }
      if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
        status = SystemFailure(to, "write failed");
        break;
      }
    }
    ::close(in);
    return CloseAfter(out, to, std::move(status));
  }

  Status SyncFile(const std::string& path) override { return Sync(path, O_RDONLY); }

  Status Rename(const std::string& from, const std::string& to) override {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      return SystemFailure(to, ("cannot be replaced by " + from).c_str());
    }
    return Status::Ok();
  }

  Status SyncDirectory(const std::string& directory) override {
    // O_DIRECTORY makes the open fail when the path is not a directory.
    return Sync(directory, O_RDONLY | O_DIRECTORY);
  }

  // The result is dropped, so a file that does not exist is no error.
  void Remove(const std::string& path) override { ::unlink(path.c_str()); }

 private:
  // fsync acts on the file, not on what this descriptor wrote, so a fresh read-only one can flush
  // data written earlier through another.
  static Status Sync(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
      return SystemFailure(path, "cannot open to flush it to the disk");
    }
    Status status;
    if (::fsync(fd) != 0) {
      status = SystemFailure(path, "flushing to the disk failed");
    }
    return CloseAfter(fd, path, std::move(status));
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  // Built on the first call and shared by all callers; it has no data members.
  static PosixFileSystem real;
  return real;
}

}  // namespace vavodor
