/*
 * Paints the small pictures with integer arithmetic and turns them into BMP bytes. The button
 * drawers work in the coordinates of one 32 × 32 cell through a Pen, which shifts them to its
 * place in the image and clips them there, so a drawer need not know where its button lies. Later
 * strokes cover earlier ones, so the order inside a drawer matters. The program's icon is instead
 * computed pixel by pixel for the size asked. AllIconFiles ties the pictures to their file names.
 */
#include "icon_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vavodor::icons {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDarkGrey{128, 128, 128};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kBlue{40, 90, 220};
constexpr Rgb kSky{120, 190, 240};
constexpr Rgb kRed{200, 30, 30};
constexpr Rgb kGreen{30, 150, 60};
constexpr Rgb kYellow{250, 220, 60};
constexpr Rgb kBrown{140, 90, 40};
constexpr Rgb kSand{220, 180, 110};

// Draws into one 32 × 32 cell of an image.
class Pen {
 public:
  // originX is the cell's left edge in the image. The pen keeps a reference, so the image must
  // outlive it.
  Pen(Image& image, int originX) : image(image), ox(originX) {}

  // The other drawing methods all end here, so this one test keeps a stroke from spilling into the
  // neighbouring button or past the image.
  void Dot(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < kIconSize && y < kIconSize) {
      image.At(ox + x, y) = c;
    }
  }
  // Both corners are included: (6, 3)–(19, 28) is 14 × 26 pixels.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        Dot(x, y, c);
      }
    }
  }
  void Frame(int x0, int y0, int x1, int y1, Rgb c) {
    Line(x0, y0, x1, y0, c);
    Line(x1, y0, x1, y1, c);
    Line(x1, y1, x0, y1, c);
    Line(x0, y1, x0, y0, c);
  }
  // Bresenham's line, both ends included, in any direction. dy is kept negative so that err weighs
  // the two axes against each other: (0, 0) to (3, 1) starts with err = 2 and sets (0, 0), (1, 0),
  // (2, 1), (3, 1).
  void Line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      Dot(x0, y0, c);
      if (x0 == x1 && y0 == y1) {
        return;
      }
      // Taken before either step changes err, so both tests judge the same value and a pixel may
      // move along both axes at once.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // The line again one pixel to the right and one pixel down, so it reaches one pixel beyond the
  // given ends on those sides.
  void Thick(int x0, int y0, int x1, int y1, Rgb c) {
    Line(x0, y0, x1, y1, c);
    Line(x0 + 1, y0, x1 + 1, y1, c);
    Line(x0, y0 + 1, x1, y1 + 1, c);
  }
  // Filled disc of radius r (in pixels) around (cx, cy), integer test only.
  void Disc(int cx, int cy, int r, Rgb c) {
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        // The extra r rounds the edge outwards, as a radius of about r + 1/2 would. With r = 1 the
        // limit is 2, which lets the corners in and gives a 3 × 3 block.
        if (x * x + y * y <= r * r + r) {
          Dot(cx + x, cy + y, c);
        }
      }
    }
  }
  void Ring(int cx, int cy, int r, Rgb c) {
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        // The outer limit is Disc's for r and the inner one Disc's for r - 1, so a ring drawn
        // after a disc of the same radius covers just its rim.
        if (d <= r * r + r && d >= (r - 1) * (r - 1) + (r - 1)) {
          Dot(cx + x, cy + y, c);
        }
      }
    }
  }
  // Text in a 3 × 5 pixel font, scale times enlarged.
  void Text(int x, int y, std::string_view text, int scale, Rgb c) {
    for (char ch : text) {
      const std::array<uint8_t, 5>& rows = Glyph(ch);
      for (int gy = 0; gy < 5; ++gy) {
        for (int gx = 0; gx < 3; ++gx) {
          // Bit 4 of a row is the left column and bit 1 the right one.
          if (rows[gy] & (4 >> gx)) {
            Fill(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                 y + gy * scale + scale - 1, c);
          }
        }
      }
      // Three columns and a blank one. A character without a glyph draws nothing but still takes
      // this width.
      x += 4 * scale;
    }
  }

 private:
  static const std::array<uint8_t, 5>& Glyph(char ch) {
    static const std::array<uint8_t, 5> kOne = {2, 6, 2, 2, 7};
    static const std::array<uint8_t, 5> kTwo = {6, 1, 2, 4, 7};
    static const std::array<uint8_t, 5> kX = {5, 5, 2, 5, 5};
    static const std::array<uint8_t, 5> kH = {5, 5, 7, 5, 5};
    static const std::array<uint8_t, 5> kD = {6, 5, 5, 5, 6};
    static const std::array<uint8_t, 5> kQuestion = {6, 1, 2, 0, 2};
    static const std::array<uint8_t, 5> kI = {2, 0, 2, 2, 2};
    static const std::array<uint8_t, 5> kT = {7, 2, 2, 2, 2};
    static const std::array<uint8_t, 5> kBlank = {0, 0, 0, 0, 0};
    switch (ch) {
      case '1':
        return kOne;
      case '2':
        return kTwo;
      case 'x':
        return kX;
      case 'H':
        return kH;
      case 'D':
        return kD;
      case '?':
        return kQuestion;
      case 'i':
        return kI;
      case 'T':
        return kT;
      default:
        return kBlank;
    }
  }

  Image& image;
  int ox;
};

// A small monitor whose screen spans (x0, y0)–(x1, y1), showing a landscape.
void Screen(Pen& p, int x0, int y0, int x1, int y1) {
  // The casing reaches two pixels beyond the screen on each side: black outermost, then a line of
  // grey. Leave room for it when placing a screen.
  p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, kDarkGrey);
  p.Frame(x0 - 2, y0 - 2, x1 + 2, y1 + 2, kBlack);
  const int horizon = (y0 + y1) / 2;
  p.Fill(x0, y0, x1, horizon, kSky);
  p.Fill(x0, horizon + 1, x1, y1, kSand);
}

// The tip is at (x1, y1). sx and sy point from it back towards the tail: from (12, 16) to (4, 9)
// both are 1, so the head's strokes end at (8, 9) and (4, 13). The shaft should slant, since along
// an axis one of them is 0 and its stroke shrinks to the tip.
void Arrow(Pen& p, int x0, int y0, int x1, int y1, Rgb c) {
  p.Thick(x0, y0, x1, y1, c);
  // The head: two short strokes back from the tip, along the axes.
  const int sx = x1 > x0 ? -1 : (x1 < x0 ? 1 : 0);
  const int sy = y1 > y0 ? -1 : (y1 < y0 ? 1 : 0);
  p.Thick(x1, y1, x1 + 4 * sx, y1, c);
  p.Thick(x1, y1, x1, y1 + 4 * sy, c);
}

void DrawExit(Pen& p) {
  p.Fill(6, 3, 19, 28, kBrown);
  p.Frame(6, 3, 19, 28, kBlack);
  p.Fill(8, 5, 17, 26, kSand);
  p.Disc(15, 16, 1, kBlack);
  p.Fill(20, 14, 27, 17, kGreen);
  // The arrow's head: each slanted line is repeated one column to the left to thicken it.
  p.Line(24, 10, 29, 15, kGreen);
  p.Line(24, 21, 29, 16, kGreen);
  p.Line(23, 10, 28, 15, kGreen);
  p.Line(23, 21, 28, 16, kGreen);
}

void DrawNormal(Pen& p) {
  Screen(p, 10, 9, 21, 17);
  p.Text(11, 22, "1x", 1, kBlack);
}

void DrawDoubled(Pen& p) {
  Screen(p, 5, 4, 26, 19);
  p.Text(11, 23, "2x", 1, kBlack);
}

void DrawWindow(Pen& p) {
  p.Fill(1, 1, 30, 30, kWhite);
  p.Frame(1, 1, 30, 30, kBlack);
  p.Fill(2, 2, 29, 6, kNavy);
  // The screen comes before the arrows, which start on it and point out over its corners.
  Screen(p, 6, 10, 25, 25);
  Arrow(p, 12, 16, 4, 9, kRed);
  Arrow(p, 19, 19, 27, 27, kRed);
}

void DrawBigger(Pen& p) {
  Screen(p, 9, 9, 22, 18);
  // Two crossing bars make a plus sign; DrawSmaller keeps only the level one, for a minus.
  p.Fill(13, 24, 18, 25, kBlack);
  p.Fill(15, 22, 16, 27, kBlack);
  Arrow(p, 8, 8, 2, 2, kRed);
  Arrow(p, 23, 8, 29, 2, kRed);
}

void DrawSmaller(Pen& p) {
  Screen(p, 9, 9, 22, 18);
  p.Fill(13, 24, 18, 25, kBlack);
  Arrow(p, 2, 2, 7, 7, kBlue);
  Arrow(p, 29, 2, 24, 7, kBlue);
}

void DrawHighDetail(Pen& p) {
  for (int y = 3; y < 17; ++y) {
    for (int x = 3; x < 29; ++x) {
      // The left half is a chequerboard of 4-pixel squares, the right half one of single pixels.
      const bool fine = x >= 16;
      const int cell = fine ? 1 : 4;
      p.Dot(x, y, (((x / cell) + (y / cell)) & 1) ? kBlack : kWhite);
    }
  }
  p.Frame(2, 2, 29, 17, kBlack);
  p.Text(7, 20, "HD", 2, kNavy);
}

void DrawAbout(Pen& p) {
  // The blue disc is two pixels smaller, which leaves a navy rim.
  p.Disc(16, 15, 12, kNavy);
  p.Disc(16, 15, 10, kBlue);
  p.Text(12, 7, "i", 3, kWhite);
  p.Fill(8, 26, 12, 29, kBlue);
}

void DrawAboutMaker(Pen& p) {
  // Two triangles of growing rows, one from the top and one from the bottom, meet in rows 15 and
  // 16 to fill a diamond. The brown outline follows, over its edges.
  for (int y = 0; y < 13; ++y) {
    p.Line(16 - y, 3 + y, 16 + y, 3 + y, kYellow);
    p.Line(16 - y, 28 - y, 16 + y, 28 - y, kYellow);
  }
  p.Line(16, 3, 3, 16, kBrown);
  p.Line(3, 16, 16, 29, kBrown);
  p.Line(16, 29, 29, 16, kBrown);
  p.Line(29, 16, 16, 3, kBrown);
  p.Text(10, 9, "T", 3, kRed);
}

void DrawQuickHelp(Pen& p) {
  p.Disc(16, 16, 13, kGreen);
  p.Ring(16, 16, 13, kBlack);
  p.Text(11, 8, "?", 3, kWhite);
}

}  // namespace

Image ToolBarStrip() {
  Image strip(kIconSize * kToolBarImages, kIconSize, kButtonFace);
  using Draw = void (*)(Pen&);
  // The order here is the order of the images in the strip. Each of the kToolBarImages entries
  // must be given, as one left out would be a null pointer that the loop calls.
  constexpr std::array<Draw, kToolBarImages> kDrawers = {
      DrawExit,    DrawNormal,     DrawDoubled, DrawWindow,     DrawBigger,
      DrawSmaller, DrawHighDetail, DrawAbout,   DrawAboutMaker, DrawQuickHelp,
  };
  for (int i = 0; i < kToolBarImages; ++i) {
    Pen pen(strip, i * kIconSize);
    kDrawers[size_t(i)](pen);
  }
  return strip;
}

Image ProgramIcon(int size) {
  // A corridor running into the distance: ceiling, walls and a floor meeting at the centre.
  // Distances from the centre are in 32nds of the icon's width, so that every size shows the
  // picture of the 32 × 32 icon.
  Image icon(size, size, kButtonFace);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Twice the distance from the centre to the pixel's middle, which stays whole: at size 32,
      // column 0 gives 31 and column 16 gives 1.
      const int dx = std::abs(2 * x + 1 - size);
      const int dy = std::abs(2 * y + 1 - size);
      const int depth =
          std::max(dx, dy) * kIconSize / size;  // 0 or 1 at the centre, 31 at the edge
      // depth is at most 31, so shade is at most 246 and fits a byte; only the ceiling's blue, 40
      // higher, needs the cap.
      const uint8_t shade = uint8_t(60 + depth * 6);
      Rgb c;
      // The diagonals part the surfaces: ceiling and floor where the vertical distance is at least
      // the horizontal one, walls elsewhere.
      if (dy >= dx) {
        c = 2 * y < size ? Rgb{shade, shade, uint8_t(std::min(255, shade + 40))}
                         : Rgb{uint8_t(shade / 2 + 60), uint8_t(shade / 2 + 30), 20};
      } else {
        c = Rgb{shade, uint8_t(shade * 3 / 4), uint8_t(shade / 2)};
      }
      icon.At(x, y) = c;
    }
  }
  // The light at the end of the corridor, and a black frame a 32nd of the width thick.
  const int centre = size / 2;
  // Grows with the icon: 1 at size 16, 2 at 32 and 16 at 256.
  const int r = std::max(1, size / 16);
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      if (x * x + y * y <= r * r + r && centre + x < size && centre + y < size) {
        icon.At(centre + x, centre + y) = kYellow;
      }
    }
  }
  // At least one pixel, so that sizes under 32 keep a frame; 256 gets 8.
  const int frame = std::max(1, size / kIconSize);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::min({x, y, size - 1 - x, size - 1 - y}) < frame) {
        icon.At(x, y) = kBlack;
      }
    }
  }
  return icon;
}

Image MakerIcon() {
  Image icon(kIconSize, kIconSize, kButtonFace);
  Pen p(icon, 0);
  DrawAboutMaker(p);
  return icon;
}

std::vector<uint8_t> EncodeBmp(const Image& image) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
  const uint32_t rowBytes = (uint32_t(image.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * uint32_t(image.height);
  // 14 bytes of file header and 40 of info header come before the pixels. The 320 × 32 strip makes
  // 54 + 30720 = 30774 bytes.
  const uint32_t fileSize = 54 + pixelBytes;
  std::vector<uint8_t> out;
  out.reserve(fileSize);
  // BMP numbers are little-endian, so the low byte goes first and put32 sends the low half first.
  auto put16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(fileSize);
  put32(0);
  put32(54);
  put32(40);
  put32(uint32_t(image.width));
  put32(uint32_t(image.height));  // bottom-up
  put16(1);
  put16(24);
  put32(0);
  put32(pixelBytes);
  put32(2835);  // 72 dots per inch
  put32(2835);
  put32(0);
  put32(0);
  // A positive height in the header means the bottom row comes first, while Image keeps the top
  // row first.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = image.At(x, y);
      // BMP stores blue, green, red.
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (uint32_t pad = uint32_t(image.width) * 3; pad < rowBytes; ++pad) {
      out.push_back(0);
    }
  }
  return out;
}

std::vector<IconFile> AllIconFiles() {
  return {
      {"toolbar.bmp", EncodeBmp(ToolBarStrip())},
      {"program_icon.bmp", EncodeBmp(ProgramIcon())},
      {"maker_icon.bmp", EncodeBmp(MakerIcon())},
  };
}

}  // namespace vavodor::icons
