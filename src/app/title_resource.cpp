/*
 * Converts the built-in title picture from a BMP file to a packed bitmap and registers it under
 * its resource name. Decoding comes first, and its failure is returned before the output is
 * touched; registration happens only after a successful conversion.
 */
#include "app/title_resource.h"

#include <cstring>

#include "display/dib_decode.h"
#include "display/display_surface.h"
#include "render/canvas.h"

namespace vavodor {
namespace {

// Stores the lowest byte first, whatever the machine's byte order: 1024 becomes 0, 4, 0, 0. The
// caller must have sized the buffer.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out[at + size_t(i)] = uint8_t(v >> (8 * i));
  }
}

}  // namespace

Status PackedDibFromBmp(std::span<const uint8_t> bmp, const std::string& sourceName,
                        std::vector<uint8_t>& packed) {
  DecodedImage image;
  Status status = DecodeBmp(std::vector<uint8_t>(bmp.begin(), bmp.end()), sourceName, image);
  if (!status) {
    return status;
  }
  constexpr size_t kHeader = 40;
  constexpr size_t kTable = 1024;
  const size_t rowBytes = size_t(image.stride);
  // Zero filling matters: header fields not set below stay 0, including the compression field,
  // which means uncompressed, and the high bytes of the two 16-bit fields.
  packed.assign(kHeader + kTable + rowBytes * size_t(image.height), 0);
  Put32(packed, 0, kHeader);
  Put32(packed, 4, uint32_t(image.width));
  Put32(packed, 8, uint32_t(image.height));  // positive: bottom-up
  packed[12] = 1;                            // planes
  packed[14] = 8;                            // bits per pixel
  Put32(packed, 20, uint32_t(rowBytes * size_t(image.height)));
  std::memcpy(packed.data() + kHeader, image.colorTable.data(), kTable);
  uint8_t* rows = packed.data() + kHeader + kTable;
  for (int32_t r = 0; r < image.height; ++r) {
    // Memory row r of the packed form is picture row height − 1 − r.
    const int32_t pictureRow = image.height - 1 - r;
    // For height 3 and r = 0, pictureRow is 2: a top-down source supplies row 2, a bottom-up one
    // row 0.
    const int32_t sourceRow =
        image.rowOrder == kTopDown ? pictureRow : image.height - 1 - pictureRow;
    std::memcpy(rows + size_t(r) * rowBytes, image.pixels.data() + size_t(sourceRow) * rowBytes,
                rowBytes);
  }
  return Status::Ok();
}

Status RegisterTitlePicture(std::span<const uint8_t> bmp) {
  if (bmp.empty()) {
    return Status::Error("title.bmp: the program was built without its title picture");
  }
  std::vector<uint8_t> packed;
  Status status = PackedDibFromBmp(bmp, "title.bmp", packed);
  if (status) {
    RegisterBitmapResource(kTitleBitmapName, std::move(packed));
  }
  return status;
}

}  // namespace vavodor
