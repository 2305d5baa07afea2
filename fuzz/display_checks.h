// The checks the display harnesses share: an image the display surface loads must load the same
// into a created surface of its size, and every pixel must be reachable through the row table.
#pragma once

#include <cstdint>
#include <string>

#include "display/display_surface.h"
#include "display/identity_palette.h"
#include "fuzz_support.h"

namespace vavodor::fuzz {

// Loads name of the kind (kLoadBmp, kLoadPcx, kLoadResource) as the program loads a picture:
// into a fresh surface with a palette not created yet, which takes the picture's colours; then
// again into a created surface of the picture's size. False when the first load fails.
inline bool LoadSurface(const std::string& name, int32_t kind, DisplaySurface& surface) {
  IdentityPalette palette;
  const Status status = surface.Load(name, &palette, kind);
  if (!status.ok()) {
    if (status.message().find(name) == std::string::npos)
      Fail("the message does not name the picture: " + status.message());
    return false;
  }
  if (!surface.IsValid() || !palette.IsCreated())
    Fail("a loaded picture left no surface or no palette");
  DisplaySurface into;
  IdentityPalette intoPalette;
  into.Create(surface.GetWidth(), surface.GetHeight(), &intoPalette);
  const Status again = into.LoadInto(name, &intoPalette, kind);
  if (!again.ok())
    Fail("a picture that loads does not load into a surface of its size: " + again.message());
  for (int32_t y = 0; y < surface.GetHeight(); ++y) {
    for (int32_t x = 0; x < surface.GetWidth(); ++x) {
      if (surface.GetPixel(x, y) != into.GetPixel(x, y))
        Fail("the picture loads into a surface of its size differently");
    }
  }
  return true;
}

}  // namespace vavodor::fuzz
