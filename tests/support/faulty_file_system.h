// A file system for tests that does what the real one does, except where a test tells it to
// fail: a read-only directory, a disk that fills up half-way through a file, a refused rename,
// a flush that fails. It runs the same whether or not the test runs as root, whom permissions
// would not stop.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/file_system.h"

namespace vavodor::test {

class FaultyFileSystem : public FileSystem {
 public:
  enum class Op { kWrite, kCopy, kSyncFile, kRename, kSyncDirectory };

  // Every later op on a path for which matches holds fails with the reason. A failing write or
  // copy first puts half of the bytes into the file, as a disk that fills up would.
  void Fail(Op op, std::function<bool(const std::string&)> matches, std::string reason) {
    rules.push_back({op, std::move(matches), std::move(reason)});
  }
  // Nothing can be created, written or renamed into directory.
  void MakeReadOnly(const std::filesystem::path& directory) {
    const auto inside = [directory](const std::string& path) {
      return std::filesystem::path(path).parent_path() == directory;
    };
    for (Op op : {Op::kWrite, Op::kCopy, Op::kRename})
      Fail(op, inside, "Read-only file system");
  }
  // The file whose name is name, in any directory.
  static std::function<bool(const std::string&)> Named(const std::string& name) {
    return
        [name](const std::string& path) { return std::filesystem::path(path).filename() == name; };
  }
  static std::function<bool(const std::string&)> Any() {
    return [](const std::string&) { return true; };
  }

  Status WriteFile(const std::string& path, const void* data, size_t size) override {
    log.push_back("write " + Leaf(path));
    if (const Rule* rule = Find(Op::kWrite, path)) {
      if (!Reaches(path))
        return Refused(path, "cannot create", *rule);
      RealFileSystem().WriteFile(path, data, size / 2);
      return Refused(path, "write failed", *rule);
    }
    return RealFileSystem().WriteFile(path, data, size);
  }
  Status CopyFile(const std::string& from, const std::string& to) override {
    log.push_back("copy " + Leaf(from) + " " + Leaf(to));
    if (const Rule* rule = Find(Op::kCopy, to)) {
      if (!Reaches(to))
        return Refused(to, "cannot create", *rule);
      std::ifstream in(from, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
      RealFileSystem().WriteFile(to, bytes.data(), bytes.size() / 2);
      return Refused(to, "write failed", *rule);
    }
    return RealFileSystem().CopyFile(from, to);
  }
  Status SyncFile(const std::string& path) override {
    log.push_back("sync " + Leaf(path));
    if (const Rule* rule = Find(Op::kSyncFile, path))
      return Refused(path, "flushing to the disk failed", *rule);
    return RealFileSystem().SyncFile(path);
  }
  Status Rename(const std::string& from, const std::string& to) override {
    log.push_back("rename " + Leaf(from) + " " + Leaf(to));
    if (const Rule* rule = Find(Op::kRename, to))
      return Refused(to, "cannot be replaced by " + from, *rule);
    return RealFileSystem().Rename(from, to);
  }
  Status SyncDirectory(const std::string& directory) override {
    log.push_back("sync directory");
    if (const Rule* rule = Find(Op::kSyncDirectory, directory))
      return Refused(directory, "flushing to the disk failed", *rule);
    return RealFileSystem().SyncDirectory(directory);
  }
  void Remove(const std::string& path) override {
    log.push_back("remove " + Leaf(path));
    RealFileSystem().Remove(path);
  }

  std::vector<std::string> log;  // every op, with file names only

 private:
  struct Rule {
    Op op;
    std::function<bool(const std::string&)> matches;
    std::string reason;
  };
  const Rule* Find(Op op, const std::string& path) const {
    for (const Rule& rule : rules) {
      if (rule.op == op && rule.matches(path))
        return &rule;
    }
    return nullptr;
  }
  // A read-only directory refuses to create the file at all; a full disk takes part of it.
  bool Reaches(const std::string& path) const {
    return std::none_of(rules.begin(), rules.end(), [&](const Rule& rule) {
      return rule.reason == "Read-only file system" && rule.matches(path);
    });
  }
  static Status Refused(const std::string& path, const std::string& what, const Rule& rule) {
    return Status::Error(path + ": " + what + ": " + rule.reason);
  }
  static std::string Leaf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
  }

  std::vector<Rule> rules;
};

}  // namespace vavodor::test
