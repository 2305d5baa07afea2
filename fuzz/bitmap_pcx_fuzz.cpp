// PCX pictures read into a bitmap: the input is the file.
#include <cstdint>
#include <string>

#include "data/bitmap.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.PCX");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::Bitmap image;
  uint8_t palette[768];
  const vavodor::Status status = image.LoadPcx(path.c_str(), palette);
  if (!status.ok()) {
    // A refused file is an acceptable outcome, as long as the message contains the path that was
    // passed in.
    if (status.message().find(path) == std::string::npos)
      vavodor::fuzz::Fail("the message does not name the file: " + status.message());
    return 0;
  }
  // Reading each pixel through the column table, and all 768 palette bytes, lets a sanitizer
  // notice a stray column pointer or colours left unset by a successful load.
  uint32_t sum = 0;
  for (uint32_t x = 0; x < image.width; ++x) {
    for (uint32_t y = 0; y < image.height; ++y)
      sum += image.columns[x][y];
  }
  for (uint8_t c : palette)
    sum += c;
  vavodor::fuzz::Keep(sum);
  return 0;
}
