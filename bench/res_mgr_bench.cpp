// Opening a 10,000-entry archive memory-resident and looking every entry up by name, with the
// engine's 99 buckets and with a table sized to the entry count. The name hash is a byte sum, so
// the counters report how many buckets the names actually reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/res_mgr.h"

namespace vavodor {
namespace {

constexpr int kEntryCount = 10000;

// Entry names in the style of the world data: 3 to 8 letters and digits and an extension.
std::vector<std::string> MakeNames() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const char* const kExtensions[] = {".BIN", ".PAL", ".TXT", ".RAM"};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  std::set<std::string> seen;
  std::vector<std::string> names;
  while (names.size() < static_cast<size_t>(kEntryCount)) {
    std::string name;
    for (uint32_t n = 3 + next() % 6; n > 0; --n) {
      name += kChars[next() % 36];
    }
    name += kExtensions[next() % 4];
    if (seen.insert(name).second) {
      names.push_back(name);
    }
  }
  return names;
}

// The archive is built once per run in a temporary file and removed at exit.
class BenchArchive {
 public:
  static const BenchArchive& Get() {
    static BenchArchive archive;
    return archive;
  }
  ~BenchArchive() { std::filesystem::remove(path); }

  std::string path;
  std::vector<std::string> names;
  uint64_t fileSize = 0;
  bool ok = false;

 private:
  BenchArchive() : names(MakeNames()) {
    path = (std::filesystem::temp_directory_path() /
            ("vavodor-res-bench-" + std::to_string(::getpid()) + ".rez"))
               .string();
    ResMgr res;
    ok = res.Open(path.c_str(), kResCreate, 1, 9973);
    std::vector<uint8_t> data(512);
    for (size_t i = 0; ok && i < names.size(); ++i) {
      std::fill(data.begin(), data.end(), static_cast<uint8_t>(i));
      std::string description = "entry " + std::to_string(i);
      ok = res.Write(names[i].c_str(), data.data(), static_cast<uint32_t>(16 + i % 497),
                     description.c_str());
    }
    ok = res.Close() && ok;
    if (ok) {
      fileSize = std::filesystem::file_size(path);
    }
  }
};

// Buckets reached and the longest chain, hashing as ResMgr does.
void CountBuckets(benchmark::State& state, const std::vector<std::string>& names, int32_t buckets) {
  std::vector<int32_t> chains(static_cast<size_t>(buckets), 0);
  for (const std::string& name : names) {
    int32_t sum = 0;
    for (char c : name) {
      sum += static_cast<int8_t>(c);
    }
    ++chains[static_cast<uint32_t>(sum) % static_cast<uint32_t>(buckets)];
  }
  state.counters["buckets_used"] =
      static_cast<double>(std::count_if(chains.begin(), chains.end(), [](int32_t n) { return n; }));
  state.counters["longest_chain"] = *std::max_element(chains.begin(), chains.end());
}

void BM_ResOpenMemory(benchmark::State& state) {
  const BenchArchive& archive = BenchArchive::Get();
  if (!archive.ok) {
    state.SkipWithError("building the archive failed");
    return;
  }
  auto buckets = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    ResMgr res;
    if (!res.Open(archive.path.c_str(), kResMemory, 1, buckets)) {
      state.SkipWithError(res.Error().c_str());
      return;
    }
    benchmark::DoNotOptimize(res.LastEntry());
    res.Close();
  }
  state.SetItemsProcessed(state.iterations() * kEntryCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(archive.fileSize));
  CountBuckets(state, archive.names, buckets);
}
BENCHMARK(BM_ResOpenMemory)->Arg(99)->Arg(kEntryCount)->Unit(benchmark::kMicrosecond);

void BM_ResFindEveryEntry(benchmark::State& state) {
  const BenchArchive& archive = BenchArchive::Get();
  auto buckets = static_cast<int32_t>(state.range(0));
  ResMgr res;
  if (!archive.ok || !res.Open(archive.path.c_str(), kResMemory, 1, buckets)) {
    state.SkipWithError("opening the archive failed");
    return;
  }
  for (auto _ : state) {
    for (const std::string& name : archive.names) {
      benchmark::DoNotOptimize(res.FindEntry(name.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntryCount);
  CountBuckets(state, archive.names, buckets);
}
BENCHMARK(BM_ResFindEveryEntry)->Arg(99)->Arg(kEntryCount)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vavodor
