// BMP files on the display surface: the input is a BMP file, loaded into a surface and a
// palette, and registered as the program's title picture, which the view then loads as the
// bitmap resource "TITLE". Both ways must give the same picture.
#include <cstdint>
#include <span>
#include <string>

#include "app/title_resource.h"
#include "display_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.BMP");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::DisplaySurface fromFile;
  const bool loaded = vavodor::fuzz::LoadSurface(path, vavodor::kLoadBmp, fromFile);
  vavodor::IdentityPalette palette;
  palette.Load(path, vavodor::kLoadBmp);

  const vavodor::Status registered =
      vavodor::RegisterTitlePicture(std::span<const uint8_t>(data, size));
  if (!registered.ok())
    return 0;
  vavodor::DisplaySurface title;
  if (!vavodor::fuzz::LoadSurface(vavodor::kTitleBitmapName, vavodor::kLoadResource, title))
    vavodor::fuzz::Fail("a registered title picture does not load");
  if (!loaded)
    return 0;
  if (title.GetSize() != fromFile.GetSize())
    vavodor::fuzz::Fail("the title picture has another size than the BMP file");
  for (int32_t y = 0; y < title.GetHeight(); ++y) {
    for (int32_t x = 0; x < title.GetWidth(); ++x) {
      if (title.GetPixel(x, y) != fromFile.GetPixel(x, y))
        vavodor::fuzz::Fail("the title picture differs from the BMP file");
    }
  }
  return 0;
}
