/*
 * Checks that a canvas and the surface attached to it work on one block of pixel memory. A test
 * initialises a canvas, attaches a surface, which takes its size and colours from the canvas, and
 * then compares pointers, row addresses and single pixels seen from both sides. Init therefore
 * comes before Attach. The link is then followed through a resize, a destroy with a second attach,
 * and a canvas that has no palette.
 */
#include "display/canvas_surface.h"

#include <gtest/gtest.h>

#include "display_fixtures.h"
#include "render/canvas.h"

namespace vavodor {
namespace {

TEST(CanvasDib, AttachMakesTheSurfaceMemoryTheFrameBuffer) {
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    testing::DisplayStateGuard guard(orientation);
    auto rgb = testing::RampTriples();
    Canvas canvas;
    canvas.Init(320, 200, orientation, nullptr, rgb.data());
    CanvasSurface surface;
    surface.Attach(&canvas);
    ASSERT_TRUE(surface.IsValid());
    EXPECT_EQ(surface.GetSize(), (DibSize{320, 200}));
    EXPECT_EQ(canvas.pixels, surface.GetBits());
    EXPECT_EQ(canvas.externalPixels, 1);
    // Row y of the canvas is row y of the surface, whatever the memory order.
    for (int32_t y : {0, 1, 199}) {
      EXPECT_EQ(canvas.rowTable[y], surface.GetRowPtr(y)) << y;
    }
    // Written through the canvas as [row][column] and read back as (x, y), so the indices swap
    // places: row 10, column 17 is pixel (17, 10).
    canvas.rowTable[10][17] = 42;
    EXPECT_EQ(surface.GetPixel(17, 10), 42);
    ASSERT_NE(surface.GetOwnPalette(), nullptr);
    EXPECT_EQ(surface.GetOwnPalette()->GetEntries()[200], (PaletteEntry{200, 55, 100, 0}));
    EXPECT_EQ(surface.GetPalette(), surface.GetOwnPalette());
  }
}

TEST(CanvasDib, ResizeKeepsThePaletteAndHandsOverNewMemory) {
  testing::DisplayStateGuard guard(kBottomUp);
  auto rgb = testing::RampTriples();
  Canvas canvas;
  canvas.Init(320, 200, kBottomUp, nullptr, rgb.data());
  CanvasSurface surface;
  surface.Attach(&canvas);
  IdentityPalette* palette = surface.GetOwnPalette();
  // A width that is not a multiple of 4 is brought down, as the canvas does, so both agree.
  surface.Resize(642, 400);
  EXPECT_EQ(surface.GetOwnPalette(), palette);
  EXPECT_EQ(surface.GetSize(), (DibSize{640, 400}));
  EXPECT_EQ(canvas.width, surface.GetStride());
  EXPECT_EQ(canvas.height, 400);
  EXPECT_EQ(canvas.pixels, surface.GetBits());
  EXPECT_EQ(canvas.rowTable[0], surface.GetRowPtr(0));
  // In bottom-up memory the last picture row, 399 of 400, comes first, so its address is that of
  // the whole block. This holds because the guard above fixed the orientation.
  EXPECT_EQ(canvas.rowTable[399], surface.GetBits());
  canvas.rowTable[399][639] = 7;
  EXPECT_EQ(surface.GetPixel(639, 399), 7);
}

TEST(CanvasDib, DestroyLetsGoOfPaletteAndCanvas) {
  auto rgb = testing::RampTriples();
  Canvas canvas;
  canvas.Init(64, 32, displayState.orientation, nullptr, rgb.data());
  CanvasSurface surface;
  surface.Attach(&canvas);
  surface.Destroy();
  EXPECT_FALSE(surface.IsCreated());
  EXPECT_EQ(surface.GetOwnPalette(), nullptr);
  EXPECT_EQ(surface.GetCanvas(), nullptr);
  // Attached again, it is whole again.
  surface.Attach(&canvas);
  EXPECT_TRUE(surface.IsValid());
  EXPECT_EQ(canvas.pixels, surface.GetBits());
}

TEST(CanvasDib, ACanvasWithoutPaletteGetsABlackOne) {
  Canvas canvas;
  canvas.Init(8, 4, displayState.orientation, nullptr, nullptr);
  CanvasSurface surface;
  surface.Attach(&canvas);
  EXPECT_TRUE(surface.IsValid());
  // The palette object is there to be asked, but it holds no colours yet.
  EXPECT_FALSE(surface.GetOwnPalette()->IsCreated());
  // Byte 40 belongs to colour 10, as a colour takes four bytes.
  EXPECT_EQ(surface.GetBitmapInfo()->colorTable[40], 0);
}

}  // namespace
}  // namespace vavodor
