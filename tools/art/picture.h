// A palette-indexed picture as the generators draw it; index 0 is transparent in sprites.
#pragma once

#include <cstdint>
#include <vector>

namespace vavodor::art {

struct Picture {
  Picture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}

  uint8_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, uint8_t index) {
    if (Inside(x, y)) {
      At(x, y) = index;
    }
  }

  int width;
  int height;
  std::vector<uint8_t> pixels;  // rows top first
};

}  // namespace vavodor::art
