// vavodor-screenshot-check: tells whether a screenshot of the window shows its parts: text on
// the menu bar, coloured button images on the tool bar, text on the status bar, and a rendered
// view of the expected size on the light-grey background.
//   vavodor-screenshot-check FILE VIEW_WIDTH VIEW_HEIGHT
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The window's layout in pixels, as the application draws it.
constexpr int kMenuBarHeight = 19;
constexpr int kToolBarHeight = 45;
constexpr int kStatusBarHeight = 22;

// An image as packed RGB, three bytes a pixel, rows from top to bottom without padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // There is no bounds check, so callers keep x and y inside the picture. In a picture 100 wide, x
  // = 5, y = 2 starts at byte (200 + 5) × 3 = 615.
  const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Reads in libpng's two stages: the first call gives the size, the second fills the buffer. On
// failure it prints libpng's message and returns false.
bool ReadPng(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  // Set between the two stages: it makes libpng convert to 8-bit RGB, and PNG_IMAGE_SIZE below
  // depends on it.
  image.format = PNG_FORMAT_RGB;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  return true;
}

// The limit is on the sum of the channels: (49, 50, 50) is dark, (50, 50, 50) is not.
bool Dark(const unsigned char* p) {
  return p[0] + p[1] + p[2] < 150;
}
// Measures the spread between the strongest and weakest channel, so a grey of any brightness has 0
// and does not count.
bool Colourful(const unsigned char* p) {
  const int hi = std::max({p[0], p[1], p[2]});
  const int lo = std::min({p[0], p[1], p[2]});
  return hi - lo > 80;
}
bool Background(const unsigned char* p) {
  return p[0] == 192 && p[1] == 192 && p[2] == 192;
}

// Counts the pixels that pass the test over the full width of rows y0 up to but not including y1.
int Count(const Picture& p, int y0, int y1, bool (*test)(const unsigned char*)) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < p.width; ++x) {
      n += test(p.At(x, y)) ? 1 : 0;
    }
  }
  return n;
}

}  // namespace

// Exits with 0 when each check holds, 1 when one fails or the file cannot be read, and 2 for a
// wrong number of arguments.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vavodor-screenshot-check FILE VIEW_WIDTH VIEW_HEIGHT\n");
    return 2;
  }
  Picture p;
  if (!ReadPng(argv[1], p)) {
    return 1;
  }
  const int viewWidth = std::atoi(argv[2]);
  const int viewHeight = std::atoi(argv[3]);
  bool ok = true;
  // Records a failure without stopping, so one run reports the later checks too.
  auto expect = [&](bool condition, const std::string& what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what.c_str());
    ok = ok && condition;
  };
  const int toolTop = kMenuBarHeight;
  const int viewTop = toolTop + kToolBarHeight;
  const int statusTop = p.height - kStatusBarHeight;
  // The bars need 19 + 45 + 22 = 86 rows, so at least 87 are required. The return below matters:
  // in a shorter picture the counts would index outside the pixels.
  expect(p.height > viewTop + kStatusBarHeight,
         "the picture is " + std::to_string(p.width) + " x " + std::to_string(p.height));
  if (!ok) {
    return 1;
  }
  const int menuText = Count(p, 0, kMenuBarHeight, Dark);
  expect(menuText > 80, "menu bar text (" + std::to_string(menuText) + " dark pixels)");
  const int images = Count(p, toolTop, viewTop, Colourful);
  expect(images > 1500, "tool-bar images (" + std::to_string(images) + " coloured pixels)");
  const int statusText = Count(p, statusTop, p.height, Dark);
  expect(statusText > 60, "status bar text (" + std::to_string(statusText) + " dark pixels)");

  // The view: whatever is not the background between the bars.
  int left = p.width;
  // The starting bounds are inside out so that the first view pixel replaces them all. If none is
  // found, the width comes out as -p.width, which fails against a positive expected size.
  int right = -1;
  int top = p.height;
  int bottom = -1;
  std::set<int> colours;
  // The row just above the status bar is left out: in a picture 600 high, statusTop is 578 and the
  // last row scanned is 576.
  for (int y = viewTop; y < statusTop - 1; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.At(x, y);
      if (Background(c)) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
  }
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  expect(w == viewWidth && h == viewHeight, "a view of " + std::to_string(w) + " x " +
                                                std::to_string(h) + " at (" + std::to_string(left) +
                                                ", " + std::to_string(top) + ")");
  // A flat rectangle of the right size would pass the check before this one, but not this one.
  expect(colours.size() > 64,
         "a rendered picture (" + std::to_string(colours.size()) + " colours in the view)");
  const int centreX = p.width / 2;
  // A loose test: the picture's middle column only has to fall somewhere within the view.
  expect(left <= centreX && right >= centreX, "the view is centred");
  return ok ? 0 : 1;
}
