// A small proportional pixel font for the title picture: capitals, small letters, digits and a
// few punctuation marks, each glyph up to 5 pixels wide on a 9-row cell.
#pragma once

#include <string>

namespace vavodor::art {

constexpr int kGlyphHeight = 9;

// Columns the glyph of `c` takes, without the one-column gap after it.
int GlyphWidth(char c);
// Whether the glyph of `c` has its pixel (column, row) set.
bool GlyphPixel(char c, int column, int row);
// Columns `text` takes with one column between glyphs.
int TextWidth(const std::string& text);

}  // namespace vavodor::art
