// The textures. Every pattern repeats every 128 texels: bricks, planks and tiles divide 128, and
// the noise wraps at the tile's edges, so neighbouring copies meet without a seam.
#include <functional>

#include "art_palette.h"
#include "generators.h"
#include "noise.h"
#include "shading.h"

namespace vavodor::art {
namespace {

// Repeating patterns depend on this size: block sizes of 16, 32 and 64 divide it, and the sine
// waves below make a whole number of cycles across it. Crate is laid out once over the full square
// instead, and its 12-texel frame leaves 104 texels, exactly four boards of 26.
constexpr int kSize = 128;

using Texel = std::function<uint8_t(int x, int y)>;

// Each texel is computed from its own coordinates alone, so the order of the loops does not
// matter. Both coordinates run from 0 to 127, which is why the pattern functions can use plain /
// and % on them.
Picture Fill(const Texel& texel) {
  Picture p(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      p.At(x, y) = texel(x, y);
    }
  }
  return p;
}

int Wrap(int v) {
  // In C++ the remainder of a negative number is negative, so one % is not enough: -5 gives -5,
  // then 123 after adding kSize. The second % brings values that were already positive back into
  // range.
  return ((v % kSize) + kSize) % kSize;
}

// Bevel of a rectangular block: light along the top and left edges, shadow along the bottom and
// right ones, `width` texels deep; (lx, ly) inside a block of w × h.
float Bevel(int lx, int ly, int w, int h, int width) {
  if (ly < width || lx < width) {
    // The top right and bottom left corners, where a lit edge meets a shaded one, stay neutral.
    // With w = 30 and width = 1, (0, 0) gives 0.12 but (29, 0) gives 0.
    return (ly < width && lx >= w - width) || (lx < width && ly >= h - width) ? 0.0f : 0.12f;
  }
  if (ly >= h - width || lx >= w - width) {
    return -0.14f;
  }
  return 0;
}

uint8_t Brick(int x, int y) {
  constexpr int kW = 32;
  constexpr int kH = 16;
  const int row = y / kH;
  // Odd rows shift by half a brick, and wrapping before the division keeps the brick cut by the
  // tile's edge whole: in row 1, x = 112 and x = 15 both land in column 0, so both halves get the
  // same random colour.
  const int bx = Wrap(x + (row % 2) * (kW / 2));
  const int col = bx / kW;
  const int lx = bx % kW;
  const int ly = y % kH;
  const float grain = TiledNoise(x, y, 16, 3, 11);
  if (lx < 2 || ly < 2) {
    return DitheredShade(Ramp::kGrey, 0.42f + 0.1f * grain, x, y);
  }
  const float pick = Random01(col, row, 1);
  const Ramp ramp = pick < 0.18f ? Ramp::kTerracotta : Ramp::kBrick;
  float t = 0.42f + 0.16f * (Random01(col, row, 2) - 0.5f) + 0.12f * grain;
  // Mortar takes the first two texels on the left and top, so the face is 30 × 14 and its
  // coordinates start at 2.
  t += Bevel(lx - 2, ly - 2, kW - 2, kH - 2, 1);
  t -= 0.12f * Smooth(0.55f, 0.9f, TiledNoise(x, y, 8, 2, 12));  // soot
  return DitheredShade(ramp, t, x, y);
}

uint8_t Stone(int x, int y) {
  const Cells c = TiledCells(x, y, kSize, 4, 21);
  // The two nearest cell points are almost equally far along the border between two cells, so a
  // small gap marks the joints between cobbles.
  const float gap = c.second - c.nearest;
  const float grain = TiledNoise(x, y, 16, 3, 22);
  if (gap < 2.2f) {
    return DitheredShade(Ramp::kStone, 0.12f + 0.06f * grain, x, y);
  }
  // The random value is keyed by the cell's id, not by the texel, so a whole cobble shares one
  // brightness. The mask keeps the value small enough for an int.
  float t = 0.36f + 0.22f * Random01(static_cast<int>(c.id & 0xFFFF), 0, 23) + 0.1f * grain;
  t += 0.12f * TiledNoise(x, y, 4, 3, 24);
  // The darkening starts at the same 2.2 that ends the joint above and is gone at a gap of 7;
  // change the two limits together.
  t -= 0.16f * (1 - Smooth(2.2f, 7.0f, gap));    // rounded edges
  t += 0.06f * Clamp01(-(c.dx + c.dy) / 24.0f);  // lit towards the upper left
  return DitheredShade(Ramp::kStone, t, x, y);
}

// Boards standing side by side, the grain running down them.
uint8_t Wood(int x, int y) {
  constexpr int kBoard = 32;
  const int board = x / kBoard;
  const int lx = x % kBoard;
  if (lx == 0) {
    return Shade(Ramp::kWood, 0.08f);
  }
  NoiseLayout warp{kSize, kSize, 2, 8, 3, 0.5f};
  // The seed changes with the board, so the rings break off at each seam instead of running on
  // into the next board.
  const float bend = TiledNoise(x, y, warp, 31 + board);
  // Twelve full cycles over 128 texels give three rings per board and meet again at the tile's
  // edge. A fractional count would leave a visible seam.
  const float rings = std::sin(2 * kPi * (x * 12.0f / kSize) + 5.0f * bend);
  NoiseLayout streak{kSize, kSize, 64, 2, 2, 0.5f};
  float t = 0.46f + 0.1f * rings + 0.08f * TiledNoise(x, y, streak, 32);
  t += 0.1f * (Random01(board, 0, 33) - 0.5f);
  if (lx == 1) {
    t += 0.1f;
  } else if (lx == kBoard - 1) {
    t -= 0.12f;
  }
  return DitheredShade(Ramp::kWood, t, x, y);
}

uint8_t Grass(int x, int y) {
  const float clumps = TiledNoise(x, y, 4, 4, 41);
  NoiseLayout blades{kSize, kSize, 64, 16, 2, 0.5f};
  const float blade = TiledNoise(x, y, blades, 42);
  const float fine = Random01(x, y, 43) - 0.5f;
  // About 65 of the 16384 texels become bright specks, gold or grey in equal shares. They return
  // early and so skip the blade shading.
  if (Random01(x, y, 44) < 0.004f) {
    return Shade(Random01(x, y, 45) < 0.5f ? Ramp::kGold : Ramp::kGrey, 0.9f);
  }
  const float t = 0.46f + 0.2f * clumps + 0.22f * blade + 0.08f * fine;
  return DitheredShade(clumps < -0.25f ? Ramp::kMoss : Ramp::kGrass, t, x, y);
}

uint8_t Sand(int x, int y) {
  const float warp = TiledNoise(x, y, 2, 3, 51);
  // Six cycles down and one across tilt the ripples slightly. Both counts are whole, so the
  // slanted lines still join at all four edges.
  const float ripple = std::sin(2 * kPi * (y * 6.0f / kSize + x * 1.0f / kSize) + 3.0f * warp);
  const float t = 0.6f + 0.06f * ripple + 0.07f * TiledNoise(x, y, 8, 3, 52) +
                  0.08f * (Random01(x, y, 53) - 0.5f);
  return DitheredShade(Ramp::kSand, t, x, y);
}

uint8_t Water(int x, int y) {
  const float base = TiledNoise(x, y, 4, 3, 61);
  NoiseLayout caustic{kSize, kSize, 8, 8, 2, 0.5f};
  // The high power keeps only the crests of the ridges as thin bright lines: 0.9 becomes about
  // 0.53, while 0.5 drops to about 0.016.
  const float lines = std::pow(TiledRidges(x, y, caustic, 62), 6.0f);
  const float t = 0.42f + 0.12f * base + 0.38f * lines;
  return DitheredShade(Ramp::kWater, t, x, y);
}

uint8_t Marble(int x, int y) {
  const int lx = x % 64;
  const int ly = y % 64;
  if (lx == 0 || ly == 0) {
    return Shade(Ramp::kStone, 0.3f);
  }
  const float turbulence = TiledNoise(x, y, 4, 5, 71);
  // Veins follow the zero crossings of the sine. Two cycles across and one down make them run
  // diagonally and still wrap, and the turbulence bends them.
  const float v = std::fabs(std::sin(2 * kPi * (x * 2.0f + y * 1.0f) / kSize + 5.0f * turbulence));
  const float vein = 1 - Smooth(0.0f, 0.22f, v);
  float t = 0.8f + 0.06f * TiledNoise(x, y, 16, 2, 72) + Bevel(lx - 1, ly - 1, 63, 63, 1) * 0.5f;
  // Strong veins switch to the stone ramp and darken as they strengthen. Weaker ones stay grey and
  // lose at most 0.035 of brightness below.
  if (vein > 0.35f) {
    return DitheredShade(Ramp::kStone, 0.75f - 0.3f * vein, x, y);
  }
  return DitheredShade(Ramp::kGrey, t - 0.1f * vein, x, y);
}

uint8_t Tiles(int x, int y) {
  constexpr int kTile = 32;
  const int tx = x / kTile;
  const int ty = y / kTile;
  const int lx = x % kTile;
  const int ly = y % kTile;
  if (lx < 2 || ly < 2) {
    return DitheredShade(Ramp::kGrey, 0.3f + 0.05f * TiledNoise(x, y, 16, 2, 81), x, y);
  }
  // Four tiles fit along each side, and that even number lets the checkerboard continue across the
  // texture's edges.
  const bool dark = (tx + ty) % 2 == 0;
  const Ramp ramp = dark ? Ramp::kTerracotta : Ramp::kSand;
  float t = (dark ? 0.5f : 0.72f) + 0.05f * (Random01(tx, ty, 82) - 0.5f);
  t += 0.05f * TiledNoise(x, y, 8, 3, 83) + Bevel(lx - 2, ly - 2, kTile - 2, kTile - 2, 2);
  // A small diamond in the middle of each light tile.
  if (!dark && std::abs(lx - 17) + std::abs(ly - 17) < 6) {
    return DitheredShade(Ramp::kTeal, 0.5f + 0.05f * (ly < 17 ? 1 : -1), x, y);
  }
  return DitheredShade(ramp, t, x, y);
}

// One rivet: a dome of radius 2.5 texels around (cx, cy); returns false outside it.
bool Rivet(int x, int y, int cx, int cy, float& t) {
  const float dx = (x - cx) / 2.5f;
  const float dy = (y - cy) / 2.5f;
  // Outside the dome t is left untouched, so callers may read it only after a true result.
  if (dx * dx + dy * dy > 1) {
    return false;
  }
  t = 0.25f + 0.65f * DomeLight(dx, dy);
  return true;
}

uint8_t Metal(int x, int y) {
  constexpr int kPanel = 64;
  const int lx = x % kPanel;
  const int ly = y % kPanel;
  if (lx == 0 || ly == 0) {
    return Shade(Ramp::kMetal, 0.12f);
  }
  if (lx == 1 || ly == 1) {
    return Shade(Ramp::kMetal, 0.7f);
  }
  float t = 0;
  // The four rivets of a panel sit at 6 and 58 on each axis. They are tested before the brushed
  // surface is computed, so they cover it.
  for (int cy : {6, kPanel - 6}) {
    for (int cx : {6, kPanel - 6}) {
      if (Rivet(lx, ly, cx, cy, t)) {
        return Shade(Ramp::kMetal, t);
      }
    }
  }
  NoiseLayout brushed{kSize, kSize, 2, 64, 2, 0.5f};
  t = 0.5f + 0.07f * TiledNoise(x, y, brushed, 91) + 0.05f * TiledNoise(x, y, 4, 2, 92);
  t -= 0.1f * Smooth(0.4f, 0.8f, TiledNoise(x, y, 8, 3, 93));  // stains
  return DitheredShade(Ramp::kMetal, t, x, y);
}

uint8_t Rock(int x, int y) {
  const float n = TiledNoise(x, y, 4, 5, 101);
  const float strata = std::sin(2 * kPi * y * 3.0f / kSize + 3.0f * TiledNoise(x, y, 2, 2, 102));
  const Cells c = TiledCells(x, y, kSize, 8, 103);
  float t = 0.42f + 0.25f * n + 0.05f * strata + 0.06f * (Random01(x, y, 105) - 0.5f);
  // Cell borders alone would form a closed net. The second noise lets them show only in patches,
  // so the cracks start and stop.
  if (c.second - c.nearest < 1.0f && TiledNoise(x, y, 4, 2, 104) > 0.2f) {
    t = 0.14f;  // crack
  }
  // At most one of the two terms is non-zero: a sum of -8 adds 0.05, a sum of 8 takes away 0.04.
  t += 0.1f * Clamp01(-(c.dx + c.dy) / 16.0f) - 0.08f * Clamp01((c.dx + c.dy) / 16.0f);
  // The brown layers mix sand-coloured grains among the grey ones.
  const bool brown = strata + 0.8f * n > 0.75f && Random01(x, y, 106) < 0.6f;
  return DitheredShade(brown ? Ramp::kSand : Ramp::kStone, brown ? t * 0.8f : t, x, y);
}

// Moss growing over the cobbles, thickest in the hollows between them.
uint8_t Moss(int x, int y) {
  // The cell count and seed must stay the same as in Stone. Only then do the hollows found here
  // coincide with the cobbles that show through where the cover is negative.
  const Cells c = TiledCells(x, y, kSize, 4, 21);
  const float gap = c.second - c.nearest;
  // The joints raise the cover by up to 0.5, fading to nothing at a gap of 14, so moss reaches the
  // middle of a cobble only where the noise itself is positive.
  const float cover = TiledNoise(x, y, 4, 4, 111) + 0.5f * (1 - Smooth(2.0f, 14.0f, gap));
  if (cover < 0.0f) {
    return Stone(x, y);
  }
  NoiseLayout tufts{kSize, kSize, 16, 16, 3, 0.6f};
  const float tuft = TiledRidges(x, y, tufts, 112);
  float t = 0.42f + 0.18f * TiledNoise(x, y, 8, 4, 113) + 0.25f * (tuft - 0.5f);
  t -= 0.2f * (1 - Smooth(0.0f, 0.12f, cover));  // thin at its edge
  return DitheredShade(Ramp::kMoss, t, x, y);
}

// Floor planks lying across, 16 texels wide, their joints staggered.
uint8_t Planks(int x, int y) {
  constexpr int kPlank = 16;
  const int row = y / kPlank;
  const int ly = y % kPlank;
  const int joint = static_cast<int>(Random01(row, 0, 121) * kSize);
  // Positions are measured from the row's random joint, with a second joint 64 texels on. With the
  // joint at 50, x = 10 gives -40, wrapped to 88, which is in piece 1.
  const int lx = Wrap(x - joint);
  const int piece = lx < 64 ? 0 : 1;
  if (ly == 0 || lx == 0 || lx == 64) {
    return Shade(Ramp::kWood, 0.06f);
  }
  NoiseLayout streak{kSize, kSize, 2, 32, 3, 0.5f};
  const float grain = TiledNoise(x, y, streak, 122);
  const float rings = std::sin(2 * kPi * y * 16.0f / kSize + 4.0f * TiledNoise(x, y, 4, 2, 123));
  float t = 0.5f + 0.1f * grain + 0.05f * rings + 0.12f * (Random01(row, piece, 124) - 0.5f);
  if (ly == 1) {
    t += 0.08f;
  } else if (ly == kPlank - 1) {
    t -= 0.1f;
  }
  // Two nails at each end of a piece.
  if ((lx == 3 || lx == 61 || lx == 67 || lx == 125) && (ly == 4 || ly == 11)) {
    return Shade(Ramp::kMetal, 0.3f);
  }
  return DitheredShade(Ramp::kWood, t, x, y);
}

uint8_t Carpet(int x, int y) {
  const int lx = x % 64;
  const int ly = y % 64;
  // The sum of the two distances makes lines of equal ring into diamonds around the centre of each
  // 64-texel motif. The tests below cut these into a medallion, a gold band at 22 to 25 and its
  // dark outlines at 21 and 26.
  const int ring = std::abs(lx - 32) + std::abs(ly - 32);
  const float weave = ((x + y) % 2 == 0 ? 0.03f : -0.03f) + 0.05f * TiledNoise(x, y, 16, 2, 131);
  if (ring >= 22 && ring <= 25) {
    return DitheredShade(Ramp::kGold, 0.6f + weave + (ring == 22 ? 0.1f : 0.0f), x, y);
  }
  if (ring < 8) {
    return DitheredShade(ring < 4 ? Ramp::kGold : Ramp::kPurple, 0.5f + weave, x, y);
  }
  if (ring == 21 || ring == 26) {
    return Shade(Ramp::kRed, 0.12f);
  }
  // The field darkens towards the corners of each motif.
  const float t = 0.5f - 0.1f * Smooth(26.0f, 40.0f, static_cast<float>(ring)) + weave;
  return DitheredShade(Ramp::kRed, t, x, y);
}

// Curved roof tiles in rows that overlap downwards.
uint8_t Roof(int x, int y) {
  constexpr int kTile = 16;
  const int row = y / kTile;
  const int lx = Wrap(x + (row % 2) * (kTile / 2)) % kTile;
  const int ly = y % kTile;
  const int col = Wrap(x + (row % 2) * (kTile / 2)) / kTile;
  // The rounded lower edge: near the bottom the tile's corners are the row below.
  const float edge = kTile - 3.5f * (1 - std::sin(kPi * (lx + 0.5f) / kTile));
  if (ly > edge) {
    return Shade(Ramp::kTerracotta, 0.1f);
  }
  float t = 0.3f + 0.4f * std::sin(kPi * (lx + 0.5f) / kTile);
  t += 0.08f * (Random01(col, row, 141) - 0.5f) + 0.06f * TiledNoise(x, y, 16, 2, 142);
  t -= 0.2f * (1 - Smooth(0.0f, 4.0f, static_cast<float>(ly)));  // shadow of the row above
  t -= 0.1f * Smooth(0.5f, 0.8f, TiledNoise(x, y, 4, 3, 143));   // weathering
  return DitheredShade(Ramp::kTerracotta, t, x, y);
}

// Framed wooden panels, four to the texture.
uint8_t Panel(int x, int y) {
  constexpr int kPanel = 64;
  constexpr int kFrame = 9;
  const int lx = x % kPanel;
  const int ly = y % kPanel;
  if (lx == 0 || ly == 0) {
    return Shade(Ramp::kWood, 0.05f);
  }
  NoiseLayout vertical{kSize, kSize, 16, 2, 2, 0.5f};
  NoiseLayout across{kSize, kSize, 2, 16, 2, 0.5f};
  const bool inset = lx > kFrame && ly > kFrame && lx < kPanel - kFrame && ly < kPanel - kFrame;
  // Rails lie only between the two uprights, which run the full height. This decides which way the
  // grain goes at the corners of the frame.
  const bool rail = (ly <= kFrame || ly >= kPanel - kFrame) && lx > kFrame && lx < kPanel - kFrame;
  const float grain = TiledNoise(x, y, rail ? across : vertical, 151);
  float t = (inset ? 0.38f : 0.55f) + 0.1f * grain;
  if (inset) {
    // The field's sunken bevel: shadow under the frame at the top and left.
    const int dx = std::min(lx - kFrame, kPanel - kFrame - lx);
    const int dy = std::min(ly - kFrame, kPanel - kFrame - ly);
    if (std::min(dx, dy) < 4) {
      // Shadow wins wherever a dark side meets a light one, so the top right and bottom left
      // corners of the field are dark.
      const bool topLeft = (dy < 4 && ly - kFrame < 4) || (dx < 4 && lx - kFrame < 4);
      t += topLeft ? -0.14f : 0.1f;
    }
  } else {
    t += Bevel(lx - 1, ly - 1, kPanel - 1, kPanel - 1, 1);
  }
  return DitheredShade(Ramp::kWood, t, x, y);
}

uint8_t Dirt(int x, int y) {
  const Cells pebbles = TiledCells(x, y, kSize, 16, 161);
  const float size = 1.5f + 2.5f * Random01(static_cast<int>(pebbles.id & 0xFFFF), 1, 162);
  // Only cells whose id has its two lowest bits clear hold a pebble. The colour comes from the
  // next bit, since those two are always zero here.
  if ((pebbles.id & 3) == 0 && pebbles.nearest < size) {
    const float t = 0.25f + 0.45f * DomeLight(pebbles.dx / size, pebbles.dy / size);
    return Shade((pebbles.id & 4) ? Ramp::kStone : Ramp::kSand, t);
  }
  const float n = TiledNoise(x, y, 4, 5, 163);
  const float t = 0.34f + 0.14f * n + 0.1f * (Random01(x, y, 164) - 0.5f);
  return DitheredShade(Ramp::kWood, t, x, y);
}

uint8_t Crate(int x, int y) {
  constexpr int kFrame = 12;
  const bool frame = x < kFrame || y < kFrame || x >= kSize - kFrame || y >= kSize - kFrame;
  // Dividing by the square root of two turns x - y into the true distance from the diagonal, so
  // the brace reaches just under 8 texels to either side.
  const float diagonal = std::fabs(static_cast<float>(x - y)) / std::sqrt(2.0f);
  const bool brace = !frame && diagonal < 8;
  NoiseLayout vertical{kSize, kSize, 32, 2, 2, 0.5f};
  NoiseLayout across{kSize, kSize, 2, 32, 2, 0.5f};
  const bool horizontal = frame && (y < kFrame || y >= kSize - kFrame);
  float t;
  if (frame) {
    t = 0.6f + 0.1f * TiledNoise(x, y, horizontal ? across : vertical, 171);
    // Distance to the nearest side, 0 to 11 within the frame; the outermost and innermost texels
    // are darkened to outline it.
    const int edge = std::min(std::min(x, y), std::min(kSize - 1 - x, kSize - 1 - y));
    if (edge == 0 || edge == kFrame - 1) {
      t -= 0.18f;
    }
    // Nails at the corners.
    const int cx = x < kSize / 2 ? kFrame / 2 : kSize - 1 - kFrame / 2;
    // The centre is that of the nearest corner, 6 or 121 on each axis, so a single Rivet call
    // serves all four nails.
    const int cy = y < kSize / 2 ? kFrame / 2 : kSize - 1 - kFrame / 2;
    float nail = 0;
    if (Rivet(x, y, cx, cy, nail)) {
      return Shade(Ramp::kMetal, nail);
    }
  } else if (brace) {
    t = 0.55f + 0.1f * TiledNoise(x, y, 8, 2, 172);
    if (diagonal > 7) {
      t -= 0.2f;
    }
  } else {
    const int board = (x - kFrame) / 26;
    t = 0.4f + 0.1f * TiledNoise(x, y, vertical, 173) + 0.08f * (Random01(board, 0, 174) - 0.5f);
    if ((x - kFrame) % 26 == 0) {
      t = 0.12f;
    }
  }
  return DitheredShade(Ramp::kWood, t, x, y);
}

uint8_t Lava(int x, int y) {
  // Warping the cells' coordinates turns their straight edges into winding cracks.
  const float wx = x + 6.0f * TiledNoise(x, y, 4, 3, 181);
  const float wy = y + 6.0f * TiledNoise(x, y, 4, 3, 182);
  const Cells c = TiledCells(wx, wy, kSize, 4, 183);
  const float gap = c.second - c.nearest;
  // The cracks vary slowly in width from 3 to 8, and the glow falls from 1 at the cell border to 0
  // at that width.
  const float width = 3.0f + 5.0f * Clamp01(0.5f + TiledNoise(x, y, 2, 3, 185));
  const float glow = 1 - Smooth(0.0f, width, gap);
  if (glow > 0.4f) {
    return DitheredShade(Ramp::kFire, 0.2f + 0.85f * glow, x, y);
  }
  const float crust = TiledNoise(x, y, 16, 3, 184);
  const float t = 0.16f + 0.16f * crust + 0.4f * glow + 0.1f * Clamp01(-(c.dx + c.dy) / 20.0f);
  // A faint glow of more than 0.15 reddens the crust beside a crack. Farther away the lowest bit
  // of the cell's id picks the ramp, so whole plates differ in colour.
  return DitheredShade((c.id & 1) || glow > 0.15f ? Ramp::kBrick : Ramp::kStone, t, x, y);
}

}  // namespace

// The pictures come out in the order of the table, each under the name beside its function. A new
// pattern needs only a texel function and a row here.
std::vector<NamedPicture> MakeTextures() {
  const std::pair<const char*, Texel> kinds[] = {
      {"BRICK", Brick}, {"STONE", Stone},   {"WOOD", Wood},     {"GRASS", Grass}, {"SAND", Sand},
      {"WATER", Water}, {"MARBLE", Marble}, {"TILES", Tiles},   {"METAL", Metal}, {"ROCK", Rock},
      {"MOSS", Moss},   {"PLANKS", Planks}, {"CARPET", Carpet}, {"ROOF", Roof},   {"PANEL", Panel},
      {"DIRT", Dirt},   {"CRATE", Crate},   {"LAVA", Lava},
  };
  std::vector<NamedPicture> textures;
  for (const auto& [name, texel] : kinds) {
    textures.push_back(NamedPicture{name, Fill(texel)});
  }
  return textures;
}

}  // namespace vavodor::art
