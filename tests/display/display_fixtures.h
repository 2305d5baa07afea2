// Small images built in the tests: BMP and PCX files and packed bitmaps, and a guard that sets
// the process's row order for one test.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "display/display_state.h"

namespace vavodor::testing {

// Sets displayState for the life of the guard.
class DisplayStateGuard {
 public:
  explicit DisplayStateGuard(int32_t orientation, bool accelerated = false) : saved(displayState) {
    displayState.orientation = orientation;
    displayState.accelerated = accelerated;
  }
  ~DisplayStateGuard() { displayState = saved; }

 private:
  DisplayState saved;
};

inline void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// Colour i = (red i, green 255 − i, blue i / 2).
inline std::array<uint8_t, 768> RampTriples() {
  std::array<uint8_t, 768> rgb{};
  for (int i = 0; i < 256; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(i);
    rgb[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    rgb[i * 3 + 2] = static_cast<uint8_t>(i / 2);
  }
  return rgb;
}

// The picture's pixel (x, y), y = 0 the top row, of the test images: distinct per position.
inline uint8_t TestPixel(int32_t x, int32_t y) {
  return static_cast<uint8_t>(1 + x + 16 * y);
}

// An info header, 256 RGBQUADs of the ramp, then the rows: bottom-up when height > 0, top-down
// when negative, each padded to a multiple of 4 with 0xEE.
inline std::vector<uint8_t> MakePackedDib(int32_t width, int32_t height) {
  const int32_t rows = height < 0 ? -height : height;
  const int32_t stride = (width + 3) & ~3;
  std::vector<uint8_t> out(40 + 1024 + static_cast<size_t>(stride * rows), 0xEE);
  std::fill(out.begin(), out.begin() + 40 + 1024, 0);
  PutU32(out, 0, 40);
  PutU32(out, 4, static_cast<uint32_t>(width));
  PutU32(out, 8, static_cast<uint32_t>(height));
  PutU16(out, 12, 1);
  PutU16(out, 14, 8);
  const auto rgb = RampTriples();
  for (int i = 0; i < 256; ++i) {
    out[40 + i * 4] = rgb[i * 3 + 2];
    out[40 + i * 4 + 1] = rgb[i * 3 + 1];
    out[40 + i * 4 + 2] = rgb[i * 3];
    out[40 + i * 4 + 3] = 0x77;  // reserved bytes are not colours
  }
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t y = height > 0 ? rows - 1 - row : row;
    for (int32_t x = 0; x < width; ++x) {
      out[40 + 1024 + static_cast<size_t>(row * stride + x)] = TestPixel(x, y);
    }
  }
  return out;
}

// A BMP file of the packed bitmap above.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height) {
  std::vector<uint8_t> dib = MakePackedDib(width, height);
  std::vector<uint8_t> out(14 + dib.size(), 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<uint32_t>(out.size()));
  PutU32(out, 10, 14 + 40 + 1024);
  std::copy(dib.begin(), dib.end(), out.begin() + 14);
  return out;
}

// A 256-colour PCX file header for width × height with bytesPerLine, then the given run-length
// data, then the marker 12 and the ramp palette.
inline std::vector<uint8_t> MakePcx(int32_t width, int32_t height, int32_t bytesPerLine,
                                    const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(128 + data.size() + 1 + 768, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  PutU16(out, 4, 2);  // xmin, ymin not at 0: the size is max − min + 1
  PutU16(out, 6, 3);
  PutU16(out, 8, static_cast<uint32_t>(2 + width - 1));
  PutU16(out, 10, static_cast<uint32_t>(3 + height - 1));
  out[65] = 1;
  PutU16(out, 66, static_cast<uint32_t>(bytesPerLine));
  std::copy(data.begin(), data.end(), out.begin() + 128);
  out[128 + data.size()] = 12;
  const auto rgb = RampTriples();
  std::copy(rgb.begin(), rgb.end(), out.end() - 768);
  return out;
}

// Each row of TestPixel literally, a pixel of 0xC0 or more written as a run of one.
inline std::vector<uint8_t> LiteralPcxData(int32_t width, int32_t height, int32_t bytesPerLine) {
  std::vector<uint8_t> data;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < bytesPerLine; ++x) {
      const uint8_t v = x < width ? TestPixel(x, y) : 0;
      if (v >= 0xC0) {
        data.push_back(0xC1);
      }
      data.push_back(v);
    }
  }
  return data;
}

// A file in the test's temporary directory, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
      : path((std::filesystem::temp_directory_path() /
              ("vavodor_display_" + std::to_string(getpid()) + "_" + name))
                 .string()) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ~TempFile() { std::filesystem::remove(path); }
  const std::string path;
};

}  // namespace vavodor::testing
