// The display surface's loaders: bitmap resources, BMP files and PCX files.
#include <algorithm>
#include <cctype>
#include <map>

#include "display/display_surface.h"
#include "display/identity_palette.h"

namespace vavodor {

namespace {

// Names are compared in upper case, so "Title" and "TITLE" name the same resource. The lambda
// takes unsigned char because std::toupper is undefined for negative values, which a plain char
// above 127 can be.
std::string UpperCase(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// A function-local static is built on the first call, so a registration that runs during the
// start-up of another source file still finds a live map.
std::map<std::string, std::vector<uint8_t>>& BitmapResources() {
  static std::map<std::string, std::vector<uint8_t>> resources;
  return resources;
}

using Decoder = Status (*)(const std::vector<uint8_t>&, const std::string&, DecodedImage&);

// The decoder runs only on a complete read. It also gets the file name, to say in its messages
// which file failed.
Status DecodeFile(const std::string& fileName, Decoder decode, DecodedImage& image) {
  std::vector<uint8_t> bytes;
  Status status = ReadWholeFile(fileName, bytes);
  if (!status) {
    return status;
  }
  return decode(bytes, fileName, image);
}

Status DecodeResource(const std::string& name, DecodedImage& image) {
  const std::vector<uint8_t>* bytes = FindBitmapResource(name);
  if (bytes == nullptr) {
    return Status::Error("bitmap resource \"" + name + "\": not found");
  }
  return DecodePackedDib(*bytes, "bitmap resource \"" + name + "\"", image);
}

}  // namespace

// Registering a name again, in whatever case, replaces the earlier bytes.
void RegisterBitmapResource(const std::string& name, std::vector<uint8_t> packedDib) {
  BitmapResources()[UpperCase(name)] = std::move(packedDib);
}

// The pointer refers to the map's own entry. Map entries do not move, so it survives later
// registrations, but registering the same name again changes the bytes behind it.
const std::vector<uint8_t>* FindBitmapResource(const std::string& name) {
  const auto& resources = BitmapResources();
  const auto it = resources.find(UpperCase(name));
  return it == resources.end() ? nullptr : &it->second;
}

// Only a palette that has not been created yet takes the image's colours; a created one keeps its
// own. CreateFromQuads reads 256 × 4 bytes, so the colour table must hold at least 1024.
void DisplaySurface::AdoptSourceColors(IdentityPalette* givenPalette, const DecodedImage& image) {
  if (givenPalette != nullptr && !givenPalette->IsCreated()) {
    givenPalette->CreateFromQuads(image.colorTable.data());
  }
}

// The palette is filled before CreateDib receives it, so a palette that arrives empty already
// carries the image's colours there. The qualified Destroy runs this class's own version, even if
// a derived class overrides it.
Status DisplaySurface::LoadDecoded(const DecodedImage& image, IdentityPalette* givenPalette) {
  AdoptSourceColors(givenPalette, image);
  // A surface that already holds an image is emptied first: its memory has the old size.
  DisplaySurface::Destroy();
  CreateDib(image.width, image.height, givenPalette);
  // With no palette to supply colours, the image's own table goes into the surface.
  if (givenPalette == nullptr) {
    info.colorTable = image.colorTable;
  }
  SetBits(image.pixels.data(), image.rowOrder);
  return Status::Ok();
}

// The size check comes before anything is changed, so a refused image leaves both the pixels and
// the palette as they were. For example, a 320 x 200 image is refused by a 640 x 480 surface.
Status DisplaySurface::LoadDecodedInto(const DecodedImage& image, IdentityPalette* givenPalette,
                                       const std::string& name) {
  if (!IsValid() || image.width != GetWidth() || image.height != GetHeight()) {
    return Status::Error(name + ": the image is " + std::to_string(image.width) + " x " +
                         std::to_string(image.height) + ", the surface " +
                         std::to_string(GetWidth()) + " x " + std::to_string(GetHeight()));
  }
  AdoptSourceColors(givenPalette, image);
  SetBits(image.pixels.data(), image.rowOrder);
  return Status::Ok();
}

// An unknown kind succeeds without touching the surface, so Ok alone does not prove that an image
// was loaded. Kinds are compared as whole values: 3 is not BMP and PCX together but falls to the
// default.
Status DisplaySurface::Load(const std::string& name, IdentityPalette* givenPalette, int32_t kind) {
  switch (kind) {
    case kLoadBmp:
      return LoadFromBmp(name, givenPalette);
    case kLoadPcx:
      return LoadFromPcx(name, givenPalette);
    case kLoadResource:
      return LoadFromResource(name, givenPalette);
    default:
      return Status::Ok();
  }
}

// Takes the same kinds as Load, but keeps the existing surface and needs an image of exactly its
// size.
Status DisplaySurface::LoadInto(const std::string& name, IdentityPalette* givenPalette,
                                int32_t kind) {
  switch (kind) {
    case kLoadBmp:
      return LoadBmpInto(name, givenPalette);
    case kLoadPcx:
      return LoadPcxInto(name, givenPalette);
    case kLoadResource:
      return LoadResourceInto(name, givenPalette);
    default:
      return Status::Ok();
  }
}

// Decoding goes into a local image first, so a missing or undecodable resource returns its error
// before LoadDecoded destroys the current surface.
Status DisplaySurface::LoadFromResource(const std::string& name, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeResource(name, image);
  return status ? LoadDecoded(image, givenPalette) : status;
}

Status DisplaySurface::LoadFromBmp(const std::string& fileName, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeFile(fileName, DecodeBmp, image);
  return status ? LoadDecoded(image, givenPalette) : status;
}

Status DisplaySurface::LoadFromPcx(const std::string& fileName, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeFile(fileName, DecodePcx, image);
  return status ? LoadDecoded(image, givenPalette) : status;
}

// The label has the same form as the one in DecodeResource, so size errors and decoding errors
// name the resource alike.
Status DisplaySurface::LoadResourceInto(const std::string& name, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeResource(name, image);
  return status ? LoadDecodedInto(image, givenPalette, "bitmap resource \"" + name + "\"") : status;
}

Status DisplaySurface::LoadBmpInto(const std::string& fileName, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeFile(fileName, DecodeBmp, image);
  return status ? LoadDecodedInto(image, givenPalette, fileName) : status;
}

Status DisplaySurface::LoadPcxInto(const std::string& fileName, IdentityPalette* givenPalette) {
  DecodedImage image;
  Status status = DecodeFile(fileName, DecodePcx, image);
  return status ? LoadDecodedInto(image, givenPalette, fileName) : status;
}

}  // namespace vavodor
