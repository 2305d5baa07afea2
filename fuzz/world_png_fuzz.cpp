// The world compiler's pictures: the input is a PNG file, mapped to the demo world's palette as
// each kind of picture a world names (texture, sprite, sky, plain picture).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "world_assets.h"

namespace {

using vavodor::world::ImageKind;

const vavodor::world::Palette& DemoPalette() {
  static const vavodor::world::Palette palette = [] {
    vavodor::world::Palette p;
    const std::string path = std::string(VAVODOR_SOURCE_DIR) + "/worlds/demo/art/palette.gpl";
    if (const vavodor::Status s = vavodor::world::LoadPaletteFile(path, p); !s.ok())
      vavodor::fuzz::Fail(s.message());
    return p;
  }();
  return palette;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.png");
  vavodor::fuzz::WriteFile(path, data, size);
  for (ImageKind kind :
       {ImageKind::kTexture, ImageKind::kSprite, ImageKind::kSky, ImageKind::kPicture}) {
    std::vector<uint8_t> bin;
    const vavodor::Status status = vavodor::world::ImageToBin(path, kind, DemoPalette(), bin);
    if (!status.ok()) {
      if (status.message().find(path) == std::string::npos)
        vavodor::fuzz::Fail("the message does not name the picture: " + status.message());
      continue;
    }
    if (bin.size() < 4 ||
        bin.size() != 4 + size_t{uint16_t(bin[0] | bin[1] << 8)} * uint16_t(bin[2] | bin[3] << 8))
      vavodor::fuzz::Fail("the image entry's size does not match its header");
  }
  return 0;
}
