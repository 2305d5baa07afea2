// The object template and placement lists: the input holds "MBMPOBJS.TXT", "MPLYOBJS.TXT",
// "ABMPOBJS.TXT" and "APLYOBJS.TXT", in this order, separated by zero bytes (which no list can
// hold: a list's text ends at its first zero). They replace the demo world's, which is loaded
// through the engine and rendered, so every template and placement lands in a real map.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;
constexpr const char* kLists[] = {"MBMPOBJS.TXT", "MPLYOBJS.TXT", "ABMPOBJS.TXT", "APLYOBJS.TXT"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vavodor::fuzz::ArchiveImage world = vavodor::fuzz::DemoWorld();
  const auto pieces = vavodor::fuzz::SplitInput(data, size, '\0', 4);
  for (size_t i = 0; i < pieces.size(); ++i)
    world.Set(kLists[i], vavodor::fuzz::Bytes(pieces[i].begin(), pieces[i].end()));
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, world.Join());
  vavodor::fuzz::LoadAndRender(path, kWidth, kHeight);
  return 0;
}
