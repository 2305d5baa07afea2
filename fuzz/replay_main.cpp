// The normal builds' main for a fuzz harness: feeds it every file given, and every file below
// every folder given, in name order, as the fuzzer would one input at a time. A fault shows as a
// crash or (in the sanitizer build) a sanitizer report naming the input last announced.
//
//   vavodor-fuzz-NAME [--if-present] PATH...
//
// A path after --if-present may be missing (a harness without reproducers has no folder).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

// The structure-aware mutators call libFuzzer's own; a replay never mutates.
extern "C" size_t LLVMFuzzerMutate(uint8_t*, size_t size, size_t) {
  return size;
}

namespace {

namespace fs = std::filesystem;

void Replay(const fs::path& file) {
  std::fprintf(stderr, "replay: %s\n", file.c_str());
  const vavodor::fuzz::Bytes bytes = vavodor::fuzz::ReadFile(file.string());
  // Like libFuzzer, hand over a buffer of exactly the input's size, so that a read past its end
  // is caught, and never a null pointer, even for an empty input.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  LLVMFuzzerTestOneInput(exact.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr)
    LLVMFuzzerInitialize(&argc, &argv);
  bool optional = false;
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--if-present") {
      optional = true;
      continue;
    }
    std::error_code ec;
    const fs::path path(arg);
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> files;
      for (const auto& item : fs::recursive_directory_iterator(path, ec)) {
        if (item.is_regular_file(ec))
          files.push_back(item.path());
      }
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        Replay(file);
        ++replayed;
      }
    } else if (fs::is_regular_file(path, ec)) {
      Replay(path);
      ++replayed;
    } else if (!optional) {
      std::fprintf(stderr, "replay: %s: no such file or folder\n", arg.c_str());
      return 1;
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  return 0;
}
