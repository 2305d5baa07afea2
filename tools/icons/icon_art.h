// The program's small pictures, drawn from code so that they are ours and always the same: the
// tool bar's strip of 32 × 32 button images (one per button, in tool-bar order), the program's
// icon and the maker's icon. Each is 24-bit colour on the buttons' light grey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vavodor::icons {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Image {
  Image(int w, int h, Rgb fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  Rgb& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Rgb& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  int width;
  int height;
  std::vector<Rgb> pixels;  // rows top first
};

inline constexpr int kIconSize = 32;
inline constexpr int kToolBarImages = 10;
inline constexpr Rgb kButtonFace{192, 192, 192};

// Exit, Normal, Doubled, Window, Bigger, Smaller, High Detail, About, About the maker, Quick
// Help, side by side: 320 × 32.
Image ToolBarStrip();
// The program's icon, size × size pixels; the same picture at every size.
Image ProgramIcon(int size = kIconSize);
Image MakerIcon();

// An uncompressed 24-bit BMP file of the image.
std::vector<uint8_t> EncodeBmp(const Image& image);

// The files the generator writes, by name in the resources folder.
struct IconFile {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<IconFile> AllIconFiles();

}  // namespace vavodor::icons
