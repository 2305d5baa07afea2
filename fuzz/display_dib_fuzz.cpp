// Packed bitmap resources on the display surface: the input is registered as a bitmap resource
// and loaded by name, as the view loads the title picture.
#include <cstdint>
#include <string>
#include <vector>

#include "display_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vavodor::RegisterBitmapResource("FUZZ", std::vector<uint8_t>(data, data + size));
  vavodor::DisplaySurface surface;
  vavodor::fuzz::LoadSurface("FUZZ", vavodor::kLoadResource, surface);
  return 0;
}
