// PCX files on the display surface: the input is a PCX file, loaded into a surface and a
// palette.
#include <cstdint>
#include <string>

#include "display_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.PCX");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::DisplaySurface surface;
  vavodor::fuzz::LoadSurface(path, vavodor::kLoadPcx, surface);
  vavodor::IdentityPalette palette;
  palette.Load(path, vavodor::kLoadPcx);
  return 0;
}
