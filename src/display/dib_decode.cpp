/*
 * Turns the raw bytes of BMP files, packed bitmap resources and PCX files into a DecodedImage with
 * 8-bit pixels, padded rows and a blue, green, red, 0 colour table. The two bitmap forms share
 * DecodeInfoHeader, which checks the header, sizes the image and fills the colours, and CopyRows,
 * which then fills the pixels. PCX has its own header check and expands its runs row by row. Sizes
 * are checked against the input before pixel memory is allocated. A decoder can fail after out has
 * been partly filled, so out counts only when the returned Status is Ok.
 */
#include "display/dib_decode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/little_endian.h"
#include "render/canvas.h"

namespace vavodor {

namespace {

constexpr size_t kBmpFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kPcxHeaderBytes = 128;
constexpr size_t kPcxPaletteBytes = 768;
constexpr uint8_t kPcxRunMarker = 0xC0;  // both top bits set: a run of (byte & 0x3F) pixels

std::string Bytes(size_t n) {
  return std::to_string(n) + " bytes";
}

// The upper limit also keeps later arithmetic in range: 16384 x 16384 is 268,435,456 bytes, which
// still fits an int32_t, and so does width * 8 in DibStride.
Status CheckSize(int32_t width, int32_t height, const std::string& sourceName) {
  if (width <= 0 || height <= 0 || width > kMaxImageDimension || height > kMaxImageDimension) {
    return Status::Error(sourceName + ": image size " + std::to_string(width) + " x " +
                         std::to_string(height) + " is out of range (1 to " +
                         std::to_string(kMaxImageDimension) + ")");
  }
  return Status::Ok();
}

// Sizes out for the rows and clears what an earlier decode left in it. A width of 5 gives a stride
// of 8, so each row ends in 3 padding bytes. Colour entries that a short table does not supply
// stay black.
void SetSize(DecodedImage& out, int32_t width, int32_t height, int32_t rowOrder) {
  out.width = width;
  out.height = height;
  out.stride = DibStride(width);
  out.rowOrder = rowOrder;
  out.colorTable.fill(0);
  out.pixels.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(height), 0);
}

// The info header at info (of the available bytes) and what follows it: colour table and rows.
// tableEnd receives the offset just past the colour table, relative to info.
Status DecodeInfoHeader(const uint8_t* info, size_t available, const std::string& sourceName,
                        DecodedImage& out, size_t& tableEnd) {
  if (available < kInfoHeaderBytes) {
    return Status::Error(sourceName + ": too short for a bitmap info header (" + Bytes(available) +
                         ")");
  }
  const uint32_t headerSize = DecodeU32(info);
  const int32_t width = static_cast<int32_t>(DecodeU32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(DecodeU32(info + 8));
  const uint16_t bitCount = DecodeU16(info + 14);
  const uint32_t compression = DecodeU32(info + 16);
  const uint32_t colorsUsed = DecodeU32(info + 32);
  // Longer headers are accepted because the fields used here lie in the first 40 bytes; the colour
  // table then starts after headerSize. The upper bound also keeps the tableEnd sum small.
  if (headerSize < kInfoHeaderBytes || headerSize > available) {
    return Status::Error(sourceName + ": info header size " + std::to_string(headerSize) +
                         " is not valid");
  }
  if (bitCount != 8 || compression != 0) {
    return Status::Error(sourceName + ": not an uncompressed 8-bit image (bit count " +
                         std::to_string(bitCount) + ", compression " + std::to_string(compression) +
                         ")");
  }
  // Without this limit the copy of colors * 4 bytes below would run past the 1024 bytes of
  // out.colorTable.
  if (colorsUsed > 256) {
    return Status::Error(sourceName + ": " + std::to_string(colorsUsed) +
                         " colours in the colour table, at most 256 fit");
  }
  // A negative height is a top-down image.
  const int32_t height = rawHeight == INT32_MIN ? 0 : (rawHeight < 0 ? -rawHeight : rawHeight);
  // INT32_MIN has no positive counterpart in 32 bits, so it was turned into 0 above and is refused
  // here like any other empty image.
  Status status = CheckSize(width, height, sourceName);
  if (!status) {
    return status;
  }
  // A count of 0 stands for the full table of 256. With a 40-byte header and a count of 16,
  // tableEnd is 40 + 16 * 4 = 104.
  const size_t colors = colorsUsed == 0 ? 256 : colorsUsed;
  tableEnd = headerSize + colors * 4;
  if (tableEnd > available) {
    return Status::Error(sourceName + ": the colour table of " + std::to_string(colors) +
                         " entries is cut off");
  }
  // Checked before the rows are allocated: a damaged header can ask for 256 MB.
  const size_t rowBytes = static_cast<size_t>(DibStride(width)) * static_cast<size_t>(height);
  // This is a coarse test, since available still includes the header and the table. CopyRows makes
  // the exact one once the start of the rows is known.
  if (rowBytes > available) {
    return Status::Error(sourceName + ": image size " + std::to_string(width) + " x " +
                         std::to_string(height) + " needs " + Bytes(rowBytes) +
                         " of pixel data, more than the " + Bytes(available) + " there are");
  }
  SetSize(out, width, height, rawHeight < 0 ? kTopDown : kBottomUp);
  std::memcpy(out.colorTable.data(), info + headerSize, colors * 4);
  // The fourth byte of an entry can hold anything in the input; clearing it keeps the table in the
  // form DecodedImage promises.
  for (size_t i = 0; i < colors; ++i) {
    out.colorTable[i * 4 + 3] = 0;
  }
  return Status::Ok();
}

// Copies the rows in the order they are stored, without mirroring; out.rowOrder tells the reader
// which end is the top. SetSize must have run, because the size of out.pixels decides how much is
// copied. Extra bytes after the rows are ignored.
Status CopyRows(const uint8_t* rows, size_t available, const std::string& sourceName,
                DecodedImage& out) {
  const size_t needed = out.pixels.size();
  if (available < needed) {
    return Status::Error(sourceName + ": pixel data ends after " + std::to_string(available) +
                         " of " + Bytes(needed));
  }
  std::memcpy(out.pixels.data(), rows, needed);
  return Status::Ok();
}

}  // namespace

Status DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                 DecodedImage& out) {
  // At least 54 bytes are needed before the offset at byte 10 can be read and before the
  // subtraction below is free of wrapping.
  if (bytes.size() < kBmpFileHeaderBytes + kInfoHeaderBytes) {
    return Status::Error(sourceName + ": too short for a BMP file (" + Bytes(bytes.size()) + ")");
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') {
    return Status::Error(sourceName + ": not a BMP file (no \"BM\" at the start)");
  }
  size_t tableEnd = 0;
  Status status = DecodeInfoHeader(bytes.data() + kBmpFileHeaderBytes,
                                   bytes.size() - kBmpFileHeaderBytes, sourceName, out, tableEnd);
  if (!status) {
    return status;
  }
  // The rows begin where the file header says; a file that points into its own headers gets
  // the rows straight after the colour table.
  const size_t afterTable = kBmpFileHeaderBytes + tableEnd;
  // With a 40-byte info header and 256 colours, afterTable is 14 + 40 + 1024 = 1078, so a stored
  // offset of 54 would be raised to 1078.
  size_t rowsAt = DecodeU32(bytes.data() + 10);
  if (rowsAt < afterTable) {
    rowsAt = afterTable;
  }
  // Keeps bytes.size() - rowsAt from wrapping to a huge value. An offset equal to the file size
  // passes here and fails in CopyRows with 0 bytes available.
  if (rowsAt > bytes.size()) {
    return Status::Error(sourceName + ": pixel data offset " + std::to_string(rowsAt) +
                         " lies past the end of the file (" + Bytes(bytes.size()) + ")");
  }
  return CopyRows(bytes.data() + rowsAt, bytes.size() - rowsAt, sourceName, out);
}

// There is no file header and no stored offset, so the rows follow the colour table directly.
// DecodeInfoHeader succeeds only when tableEnd is within the input, which keeps the subtraction in
// the CopyRows call from wrapping.
Status DecodePackedDib(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                       DecodedImage& out) {
  size_t tableEnd = 0;
  Status status = DecodeInfoHeader(bytes.data(), bytes.size(), sourceName, out, tableEnd);
  if (!status) {
    return status;
  }
  return CopyRows(bytes.data() + tableEnd, bytes.size() - tableEnd, sourceName, out);
}

Status DecodePcx(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                 DecodedImage& out) {
  if (bytes.size() < kPcxHeaderBytes + kPcxPaletteBytes) {
    return Status::Error(sourceName + ": too short for a 256-colour PCX file (" +
                         Bytes(bytes.size()) + ")");
  }
  const uint8_t* header = bytes.data();
  const uint8_t bitsPerPixel = header[3];
  const uint8_t planes = header[65];
  if (bitsPerPixel != 8 || planes != 1) {
    return Status::Error(sourceName + ": not a 256-colour PCX file (" +
                         std::to_string(bitsPerPixel) + " bits per pixel, " +
                         std::to_string(planes) + " planes)");
  }
  // The header stores inclusive corners: 0 to 319 gives 319 - 0 + 1 = 320. Corners in the wrong
  // order give zero or less, for example 0 - 5 + 1 = -4, and CheckSize refuses that.
  const int32_t width = DecodeU16(header + 8) - DecodeU16(header + 4) + 1;
  const int32_t height = DecodeU16(header + 10) - DecodeU16(header + 6) + 1;
  const int32_t bytesPerLine = DecodeU16(header + 66);
  Status status = CheckSize(width, height, sourceName);
  if (!status) {
    return status;
  }
  // With 0 the row loop would read nothing, and an all-zero image would be reported as a success.
  if (bytesPerLine == 0) {
    return Status::Error(sourceName + ": 0 bytes per line");
  }
  // A run of two bytes gives at most 63 pixels: a file too short for that is refused before the
  // rows are allocated, since a damaged header can ask for 256 MB.
  const size_t encoded = bytes.size() - kPcxHeaderBytes - kPcxPaletteBytes;
  // Adding 62 rounds the division up. For 320 bytes per line and 200 rows this is (128000 + 62) /
  // 63 = 2032 bytes at the very least.
  const uint64_t leastEncoded =
      (uint64_t{static_cast<uint32_t>(bytesPerLine)} * static_cast<uint32_t>(height) * 2 + 62) / 63;
  if (leastEncoded > encoded) {
    return Status::Error(sourceName + ": image size " + std::to_string(width) + " x " +
                         std::to_string(height) + " needs at least " +
                         std::to_string(leastEncoded) + " bytes of image data, more than the " +
                         Bytes(encoded) + " there are");
  }
  SetSize(out, width, height, kTopDown);
  // The palette is found from the end of the file because the length of the run data is not known
  // beforehand.
  const uint8_t* palette = bytes.data() + bytes.size() - kPcxPaletteBytes;
  for (int32_t i = 0; i < 256; ++i) {
    // The file keeps red, green, blue triples; the colour table wants blue first, so the outer two
    // bytes swap places.
    out.colorTable[i * 4] = palette[i * 3 + 2];
    out.colorTable[i * 4 + 1] = palette[i * 3 + 1];
    out.colorTable[i * 4 + 2] = palette[i * 3];
    out.colorTable[i * 4 + 3] = 0;
  }

  // Each row decodes bytesPerLine pixels; a run does not carry into the next row. Pixels past
  // the row's stride are dropped, so no row is written past its own memory.
  const uint8_t* data = bytes.data() + kPcxHeaderBytes;
  // Run data stops where the palette begins, so palette bytes are never taken for pixels.
  const uint8_t* end = palette;
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* dst = out.pixels.data() + static_cast<size_t>(row) * out.stride;
    int32_t count = 0;
    // Counts up to bytesPerLine and not width, because the padding of a line is encoded as well.
    // When a line is shorter than the stride, the rest of the row keeps the zeros from SetSize.
    while (count < bytesPerLine) {
      if (data >= end) {
        return Status::Error(sourceName + ": image data ends in row " + std::to_string(row) +
                             " of " + std::to_string(height));
      }
      uint8_t value = *data++;
      int32_t run = 1;
      // The bytes 0xC5 0x10 give five pixels of 0x10. A colour of 0xC0 or more can only appear as
      // the second byte of a run, such as 0xC1 0xE0 for one pixel. A run length of 0 uses up two
      // bytes and writes nothing.
      if (value >= kPcxRunMarker) {
        run = value & 0x3F;
        if (data >= end) {
          return Status::Error(sourceName + ": image data ends in row " + std::to_string(row) +
                               " of " + std::to_string(height));
        }
        value = *data++;
      }
      // With a stride of 8, a run of 5 starting at pixel 6 writes only pixels 6 and 7. The count
      // still advances by the full 5, so the row ends on time.
      const int32_t from = std::min(count, out.stride);
      const int32_t to = std::min(count + run, out.stride);
      if (to > from) {
        std::memset(dst + from, value, static_cast<size_t>(to - from));
      }
      count += run;
    }
  }
  return Status::Ok();
}

// Measures the file by seeking to its end, then reads it in one go. An empty file gives an empty
// vector and Ok; the decoders refuse it by their length checks. A failed read can leave out
// resized.
Status ReadWholeFile(const std::string& fileName, std::vector<uint8_t>& out) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    return Status::Error(fileName + ": cannot be opened");
  }
  // A folder opens too, and its end lies at the largest offset: the buffer would be sized by it.
  std::error_code ec;
  // The form with ec reports errors by returning false instead of throwing, so such a failure also
  // ends as a Status.
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    return Status::Error(fileName + ": not a file");
  }
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  if (length < 0) {
    return Status::Error(fileName + ": cannot be read");
  }
  file.seekg(0);
  out.resize(static_cast<size_t>(length));
  file.read(reinterpret_cast<char*>(out.data()), length);
  // Catches a read that delivers fewer bytes than were measured, which would leave zeros at the
  // end of out.
  if (file.gcount() != length) {
    return Status::Error(fileName + ": cannot be read");
  }
  return Status::Ok();
}

}  // namespace vavodor
