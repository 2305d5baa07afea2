#include "data/replace_file.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vavodor {

Status ReplaceFile(FileSystem& fs, const std::string& path, const FileBuilder& build,
                   bool* replaced) {
  namespace stdfs = std::filesystem;
  if (replaced != nullptr) {
    *replaced = false;
  }
  // Replace the file a symbolic link points to, not the link. A missing file is left to build to
  // report, as it opens the old contents.
  std::error_code ec;
  stdfs::path target = path;
  if (stdfs::is_symlink(stdfs::symlink_status(path, ec))) {
    target = stdfs::canonical(path, ec);
    if (ec) {
      return Status::Error(path + ": " + ec.message());
    }
  }
  const std::string temp = target.string() + ".new-" + std::to_string(::getpid());
  Status status = build(temp);
  if (status.ok()) {
    status = fs.SyncFile(temp);
  }
  if (status.ok()) {
    // The new file should open for whoever could open the old one; failing that is no reason
    // to lose the save.
    stdfs::permissions(temp, stdfs::status(target, ec).permissions(), ec);
    status = fs.Rename(temp, target.string());
  }
  if (!status.ok()) {
    fs.Remove(temp);
    return status;
  }
  if (replaced != nullptr) {
    *replaced = true;
  }
  const stdfs::path directory =
      target.parent_path().empty() ? stdfs::path(".") : target.parent_path();
  if (Status synced = fs.SyncDirectory(directory.string()); !synced.ok()) {
    return Status::Error(path + ": replaced, but the directory could not be flushed to the disk (" +
                         synced.message() + ")");
  }
  return Status::Ok();
}

}  // namespace vavodor
