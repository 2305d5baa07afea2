// The world compiler's palettes: the input is read as each kind of palette file a world may name
// (a PNG swatch, a JASC .pal, a GIMP .gpl), and a palette read is turned into the colour lookup
// table.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "world_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* leaf : {"FUZZ.png", "FUZZ.pal", "FUZZ.gpl"}) {
    const std::string path = vavodor::fuzz::ScratchPath(leaf);
    vavodor::fuzz::WriteFile(path, data, size);
    vavodor::world::Palette palette;
    const vavodor::Status status = vavodor::world::LoadPaletteFile(path, palette);
    if (!status.ok()) {
      if (status.message().find(path) == std::string::npos)
        vavodor::fuzz::Fail("the message does not name the palette: " + status.message());
      continue;
    }
    if (vavodor::world::PaletteBytes(palette).size() != 768)
      vavodor::fuzz::Fail("a palette entry that is not 768 bytes");
  }
  return 0;
}
