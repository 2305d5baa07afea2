/*
 * Loads a PNG into memory, copies its checked chunks into a second buffer and decodes from that
 * copy. ReadFile and CleanChunks run in this order for both public functions. ReadPng then leaves
 * the decoding to stb_image and passes on its reason for a failure, while ReadPngIndices walks the
 * chunks itself, borrows only the library's zlib inflation and undoes the row filters by hand.
 * That walk makes no bounds checks of its own and relies on those of CleanChunks.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include "png_reader.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vavodor::world {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;              // length, type, then after the data its CRC
constexpr uint32_t kLongestChunk = 0x7FFFFFFF;  // PNG keeps chunk lengths below 2^31
constexpr uint32_t kHeaderDataSize = 13;        // IHDR: width, height and five single bytes

uint32_t BigEndian32(const uint8_t* p) {
  // The bytes are widened before shifting because a uint8_t would promote to int, where a top byte
  // of 0x80 or more shifted by 24 does not fit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::string ChunkName(const uint8_t* type) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(type[i]);
    // A damaged file can hold arbitrary bytes here, so those that are not printable ASCII become
    // '?' in the message.
    name += (c >= 0x21 && c <= 0x7E) ? c : '?';
  }
  return name;
}

// The whole file, or false with a problem; a file too large to hold is a problem too.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
  // Binary mode matters on Windows, where text mode would alter the CR LF pair in the signature.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = "cannot open the file";
    return false;
  }
  uint8_t chunk[65536];
  size_t got = 0;
  bool ok = true;
  // Caught here and not left to the caller, so that the fclose below still runs.
  try {
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
      bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (std::ferror(file) != 0) {
      problem = "cannot read the file";
      ok = false;
    }
  } catch (const std::bad_alloc&) {
    problem = "not a readable PNG (the file is too large to hold in memory)";
    ok = false;
  }
  std::fclose(file);
  return ok;
}

// Copies the file's chunks into clean, leaving out empty image-data chunks, which carry nothing
// and which the decoder, when one comes first, copies to a null pointer. Checks that every chunk
// lies inside the file with a length PNG allows, and that the header's sides fit a ".BIN" entry.
bool CleanChunks(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& clean,
                 std::string& problem) {
  if (bytes.size() < sizeof kSignature ||
      std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    problem = "not a readable PNG (no PNG signature)";
    return false;
  }
  clean.assign(bytes.begin(), bytes.begin() + sizeof kSignature);
  size_t at = sizeof kSignature;
  // The offset never passes the end, so the subtraction cannot wrap. Fewer than 12 bytes left over
  // cannot form a chunk and are dropped without an error.
  while (bytes.size() - at >= kChunkFrame) {
    const uint32_t length = BigEndian32(bytes.data() + at);
    const uint8_t* type = bytes.data() + at + 4;
    const std::string where = "chunk " + ChunkName(type) + " at offset " + std::to_string(at);
    if (length > kLongestChunk) {
      problem = "not a readable PNG (" + where + " claims " + std::to_string(length) +
                " bytes, more than a PNG chunk may hold)";
      return false;
    }
    // Compared with the room left, so no sum can overflow: in a file of 100 bytes, a chunk at
    // offset 33 may hold at most 100 - 33 - 12 = 55 bytes of data.
    if (length > bytes.size() - at - kChunkFrame) {
      problem = "not a readable PNG (" + where + " of " + std::to_string(length) +
                " bytes runs past the end of the file)";
      return false;
    }
    const size_t end = at + kChunkFrame + length;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= kHeaderDataSize) {
      const uint32_t width = BigEndian32(type + 4);
      const uint32_t height = BigEndian32(type + 8);
      if (width > kMaxPictureSide || height > kMaxPictureSide) {
        problem = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels; neither side may exceed " + std::to_string(kMaxPictureSide);
        return false;
      }
    }
    // A chunk is copied whole, with its length, type and CRC, so the result is still a PNG stream.
    if (length != 0 || std::memcmp(type, "IDAT", 4) != 0)
      clean.insert(clean.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
    // Whatever follows the IEND chunk is left out of the copy.
    if (std::memcmp(type, "IEND", 4) == 0)
      break;
  }
  // The decoder takes its input size as an int, and the casts in ReadPng and ReadPngIndices rely
  // on this limit.
  if (clean.size() > static_cast<size_t>(INT_MAX)) {
    problem = "not a readable PNG (the file is larger than 2 GB)";
    return false;
  }
  return true;
}

// Gives stb's release function the deleter type that PngImage names. It also frees the buffer from
// stbi_zlib_decode_malloc, which comes from the same allocator.
void FreePixels(void* pixels) {
  stbi_image_free(pixels);
}

}  // namespace

Status ReadPng(const std::string& path, int channels, PngImage& image) {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> clean;
  std::string problem;
  try {
    if (!ReadFile(path, bytes, problem) || !CleanChunks(bytes, clean, problem))
      return Status::Error(path + ": " + problem);
  } catch (const std::bad_alloc&) {
    return Status::Error(path + ": not a readable PNG (the file is too large to hold in memory)");
  }
  bytes = {};
  // The decoder keeps its last reason until the next failure sets one, and not every failure
  // does: without this a stale reason from another file would be reported.
  stbi__g_failure_reason = nullptr;
  int w = 0;
  int h = 0;
  int inFile = 0;
  stbi_uc* decoded = stbi_load_from_memory(clean.data(), static_cast<int>(clean.size()), &w, &h,
                                           &inFile, channels);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Status::Error(path + ": not a readable PNG (" +
                         (reason != nullptr && *reason != '\0' ? std::string(reason)
                                                               : "the decoder gives no reason") +
                         ")");
  }
  // The image is filled in only after a successful decode, and from here it owns the decoder's
  // buffer.
  image.width = w;
  image.height = h;
  image.pixels = std::unique_ptr<uint8_t, void (*)(void*)>(decoded, FreePixels);
  return Status::Ok();
}

// Gathers the header, palette and image data in one walk, inflates the data and rebuilds the rows.
// Width and height are set only on success, but indices may already be resized and partly filled
// when an unknown filter makes it fail.
bool ReadPngIndices(const std::string& path, const uint8_t* palette, int32_t& width,
                    int32_t& height, std::vector<uint8_t>& indices) {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> clean;
  std::string problem;
  try {
    if (!ReadFile(path, bytes, problem) || !CleanChunks(bytes, clean, problem))
      return false;
    std::vector<uint8_t> data;
    bool indexed = false;
    bool samePalette = false;
    uint32_t w = 0;
    uint32_t h = 0;
    // The copy holds nothing but the signature and whole chunks, so the offset lands exactly on
    // its end and each body lies inside it.
    for (size_t at = sizeof kSignature; clean.size() - at >= kChunkFrame;) {
      const uint32_t length = BigEndian32(clean.data() + at);
      const uint8_t* type = clean.data() + at + 4;
      const uint8_t* body = type + 4;
      if (std::memcmp(type, "IHDR", 4) == 0 && length >= kHeaderDataSize) {
        w = BigEndian32(body);
        h = BigEndian32(body + 4);
        // Bit depth 8, colour type 3 (indexed), no interlacing.
        indexed = body[8] == 8 && body[9] == 3 && body[12] == 0;
      } else if (std::memcmp(type, "PLTE", 4) == 0) {
        // The length is tested first so that the comparison stays within the chunk. A palette of
        // fewer than 256 colours never matches, even if those it has agree.
        samePalette = length == 768 && std::memcmp(body, palette, 768) == 0;
      } else if (std::memcmp(type, "IDAT", 4) == 0) {
        // The image-data chunks form a single zlib stream that may be split at any byte, so they
        // are joined before inflating.
        data.insert(data.end(), body, body + length);
      }
      at += kChunkFrame + length;
    }
    if (!indexed || !samePalette || w == 0 || h == 0 || data.size() > INT_MAX)
      return false;
    const size_t stride = size_t{w} + 1;  // a filter byte, then the row
    int inflated = 0;
    char* raw = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(data.data()),
                                        static_cast<int>(data.size()), &inflated);
    if (raw == nullptr)
      return false;
    const std::unique_ptr<char, void (*)(void*)> owned(raw, FreePixels);
    // The rows below are read without further checks, so a stream that is too short is refused
    // here. A picture of 3 x 2 needs 4 * 2 = 8 bytes; surplus bytes are ignored.
    if (static_cast<size_t>(inflated) < stride * h)
      return false;
    const auto* rows = reinterpret_cast<const uint8_t*>(raw);
    indices.assign(size_t{w} * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t filter = rows[y * stride];
      const uint8_t* in = rows + y * stride + 1;
      uint8_t* out = indices.data() + size_t{y} * w;
      // Filters predict from rebuilt bytes, so the row above is taken from indices and not from
      // the inflated data. That is why rows must be done from the top and pixels from the left.
      const uint8_t* up = y > 0 ? out - w : nullptr;
      for (uint32_t x = 0; x < w; ++x) {
        // Neighbours outside the picture count as 0. One pixel is one byte here, so the left
        // neighbour is simply the byte before.
        const int a = x > 0 ? out[x - 1] : 0;
        const int b = up != nullptr ? up[x] : 0;
        const int c = x > 0 && up != nullptr ? up[x - 1] : 0;
        int predicted = 0;
        switch (filter) {
          case 0:
            predicted = 0;
            break;
          case 1:
            predicted = a;
            break;
          case 2:
            predicted = b;
            break;
          case 3:
            predicted = (a + b) / 2;
            break;
          case 4: {
            // The Paeth filter picks the neighbour closest to a + b - c, ties going to a, then b.
            // For a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
            const int p = a + b - c;
            const int pa = std::abs(p - a);
            const int pb = std::abs(p - b);
            const int pc = std::abs(p - c);
            predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            break;
          }
          default:
            return false;
        }
        // The sum is meant to wrap at 256: 250 plus a prediction of 10 gives 4.
        out[x] = static_cast<uint8_t>(in[x] + predicted);
      }
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace vavodor::world
