// World palettes: read from a PNG swatch, a JASC .pal or a GIMP .gpl file, or built from ramps.
// Entries a file or the ramps leave out are black.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "png_reader.h"
#include "text_lines.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

using text::AtLine;
using text::ParseInt;
using text::SplitWords;
using text::Trim;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lowercase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The size test must come first: for a string shorter than the ending, the subtraction would wrap
// around.
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Reads "r g b" from the first three words; false unless each is 0..255.
bool ParseRgb(const std::vector<std::string_view>& words, Rgb& colour) {
  // The numbers are parsed into temporaries, so a bad third word leaves colour as it was. Words
  // are indexed without a check, so callers must make sure there are at least three.
  int32_t v[3];
  for (int i = 0; i < 3; ++i) {
    if (!ParseInt(words[i], 0, 255, v[i])) {
      return false;
    }
  }
  colour = Rgb{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
  return true;
}

Status LoadPng(const std::string& path, Palette& palette) {
  PngImage image;
  if (Status s = ReadPng(path, 3, image); !s) {
    return s;
  }
  // Cleared only once the picture has been read, so a PNG that fails to load leaves the caller's
  // palette alone.
  palette = Palette{};
  // Pixels fill the entries row by row: in a swatch 16 pixels wide, entry 17 is the second pixel
  // of the second row. Pixels past the 256th are ignored. The product is taken in 64 bits because
  // two sides of 65535 would overflow 32.
  const int64_t count = std::min<int64_t>(256, int64_t{image.width} * image.height);
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* p = image.pixels.get() + i * 3;
    palette[i] = Rgb{p[0], p[1], p[2]};
  }
  return Status::Ok();
}

Status LoadJasc(const std::string& path, const std::vector<std::string>& lines, Palette& palette) {
  if (lines.empty() || Trim(lines[0]) != "JASC-PAL") {
    return Status::Error(AtLine(path, 1, "expected \"JASC-PAL\""));
  }
  if (lines.size() < 2 || Trim(lines[1]) != "0100") {
    return Status::Error(AtLine(path, 2, "expected the version \"0100\""));
  }
  int32_t count = 0;
  // The upper limit of 256 also bounds read below, which indexes the palette.
  if (lines.size() < 3 || !ParseInt(Trim(lines[2]), 1, 256, count)) {
    return Status::Error(AtLine(path, 3, "expected the number of colours (1 to 256)"));
  }
  palette = Palette{};
  int32_t read = 0;
  for (size_t i = 3; i < lines.size(); ++i) {
    const auto words = SplitWords(lines[i]);
    if (words.empty()) {
      continue;
    }
    // Tested before the colour is parsed, since ParseRgb writes straight into palette[read]; with
    // a count of 256, one more line would write past the last entry. Blank lines have been skipped
    // by now and do not count.
    if (read == count) {
      return Status::Error(AtLine(
          path, i + 1, "more colours than the " + std::to_string(count) + " the header announces"));
    }
    // Exactly three words are accepted here, so a colour followed by a name is an error, unlike in
    // LoadGimp.
    if (words.size() != 3 || !ParseRgb(words, palette[read])) {
      return Status::Error(AtLine(path, i + 1, "expected a colour: red green blue, each 0 to 255"));
    }
    ++read;
  }
  if (read < count) {
    return Status::Error(AtLine(path, lines.size(),
                                "the header announces " + std::to_string(count) +
                                    " colours but the file lists " + std::to_string(read)));
  }
  return Status::Ok();
}

// This format announces no count, so the colours are simply counted as they come, from 1 to 256.
// An error in a later line leaves the palette holding the colours read before it.
Status LoadGimp(const std::string& path, const std::vector<std::string>& lines, Palette& palette) {
  if (lines.empty() || Trim(lines[0]) != "GIMP Palette") {
    return Status::Error(AtLine(path, 1, "expected \"GIMP Palette\""));
  }
  palette = Palette{};
  int32_t read = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    // These lines are skipped wherever they stand, not just at the top.
    if (line.empty() || line.front() == '#' || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    if (read == 256) {
      return Status::Error(AtLine(path, i + 1, "more than 256 colours"));
    }
    const auto words = SplitWords(line);
    // Words after the third are the colour's name and are ignored. The size test has to precede
    // ParseRgb, which reads three words unchecked.
    if (words.size() < 3 || !ParseRgb(words, palette[read])) {
      return Status::Error(
          AtLine(path, i + 1, "expected a colour: red green blue (0 to 255) and a name"));
    }
    ++read;
  }
  if (read == 0) {
    return Status::Error(path + ": the palette lists no colours");
  }
  return Status::Ok();
}

}  // namespace

Status LoadPaletteFile(const std::string& path, Palette& palette) {
  // The lowercase copy serves only to compare the extension; the file is opened by the path as
  // given, which matters where file names are case-sensitive.
  const std::string lower = Lowercase(path);
  if (EndsWith(lower, ".png")) {
    return LoadPng(path, palette);
  }
  const bool jasc = EndsWith(lower, ".pal");
  if (!jasc && !EndsWith(lower, ".gpl")) {
    return Status::Error(path + ": unknown palette format (expected .png, .pal or .gpl)");
  }
  std::vector<std::string> lines;
  if (!text::ReadLines(path, lines)) {
    return Status::Error(path + ": cannot open the file");
  }
  return jasc ? LoadJasc(path, lines, palette) : LoadGimp(path, lines, palette);
}

// Ramps are applied in order and may not overlap. When one is rejected, the palette keeps what the
// earlier ramps, and any entries of this one before the clash, have set.
Status PaletteFromRamps(const std::vector<PaletteRamp>& ramps, Palette& palette) {
  palette = Palette{};
  std::array<int32_t, 256> owner{};  // ramp number + 1 that set the entry, 0 for none
  for (size_t n = 0; n < ramps.size(); ++n) {
    const PaletteRamp& ramp = ramps[n];
    const std::string name = "palette ramp " + std::to_string(n + 1);
    // With first known to be 0 to 255, 256 - first is the room left: a ramp starting at 250 may
    // have at most 6 entries, 250 to 255.
    if (ramp.count < 1 || ramp.first < 0 || ramp.first > 255 || ramp.count > 256 - ramp.first) {
      return Status::Error(name + ": entries " + std::to_string(ramp.first) + " to " +
                           std::to_string(ramp.first + ramp.count - 1) +
                           " do not lie within 0 to 255");
    }
    // A ramp of one entry would give 0 steps and a division by zero; with 1 it takes the from
    // colour.
    const int32_t steps = std::max(1, ramp.count - 1);
    const auto mix = [&](uint8_t from, uint8_t to, int32_t i) {
      // Adding half the divisor rounds to the nearest value. From 0 to 10 over 5 entries, steps is
      // 4 and the results are 0, 3, 5, 8 and 10, so both ends are met exactly.
      return static_cast<uint8_t>((from * (steps - i) + to * i + steps / 2) / steps);
    };
    for (int32_t i = 0; i < ramp.count; ++i) {
      const int32_t index = ramp.first + i;
      if (owner[index] != 0) {
        return Status::Error(name + ": entry " + std::to_string(index) +
                             " is already set by palette ramp " + std::to_string(owner[index]));
      }
      owner[index] = static_cast<int32_t>(n + 1);
      palette[index] = Rgb{mix(ramp.from.r, ramp.to.r, i), mix(ramp.from.g, ramp.to.g, i),
                           mix(ramp.from.b, ramp.to.b, i)};
    }
  }
  return Status::Ok();
}

// Three bytes for each of the 256 entries make 768, in the red, green, blue order that a PLTE
// chunk uses and that ReadPngIndices compares against.
std::vector<uint8_t> PaletteBytes(const Palette& palette) {
  std::vector<uint8_t> bytes;
  bytes.reserve(768);
  for (const Rgb& c : palette) {
    bytes.push_back(c.r);
    bytes.push_back(c.g);
    bytes.push_back(c.b);
  }
  return bytes;
}

}  // namespace vavodor::world
