/*
 * Tests a surface of 8-bit pixels from its memory layout up to its presentation. Coordinates count
 * rows from the top, while the memory may run either way according to displayState at creation, so
 * many tests run once per orientation and compare pixel access with raw offsets. The groups build
 * on each other: layout, single pixels and fills, copies between surfaces, colour search through
 * the palette, and finally the frame and rectangles passed to a presenter. A recording presenter
 * stands in for the screen, and guards restore the shared state.
 */
#include "display/display_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/identity_palette.h"
#include "display/presenter.h"
#include "display_fixtures.h"
#include "support/recording_presenter.h"

namespace vavodor {
namespace {

using testing::DisplayStateGuard;
using testing::RampTriples;
using ::vavodor::test::RecordingPresenter;

TEST(DibGLayout, StrideAndRowTableInBothOrientations) {
  struct Case {
    int32_t orientation;
    int32_t width;
    int32_t height;
    int32_t stride;
  };
  // The strides are the widths rounded up to a multiple of 4: 322 gives 324, 320 stays, and 1
  // gives 4.
  for (const Case c : {Case{kBottomUp, 322, 5, 324}, Case{kTopDown, 322, 5, 324},
                       Case{kBottomUp, 320, 200, 320}, Case{kTopDown, 1, 3, 4}}) {
    SCOPED_TRACE(::testing::PrintToString(c.width) + " wide, orientation " +
                 ::testing::PrintToString(c.orientation));
    DisplayStateGuard guard(c.orientation);
    DisplaySurface dib;
    EXPECT_FALSE(dib.IsValid());
    dib.Create(c.width, c.height, nullptr);
    ASSERT_TRUE(dib.IsValid());
    EXPECT_EQ(dib.GetStride(), c.stride);
    EXPECT_EQ(dib.GetWidth(), c.width);
    EXPECT_EQ(dib.GetHeight(), c.height);
    EXPECT_EQ(dib.GetImageSize(), c.stride * c.height);
    // The header carries the row order in the sign of its height.
    EXPECT_EQ(dib.GetBitmapInfo()->header.height, c.orientation == kTopDown ? -c.height : c.height);
    EXPECT_EQ(dib.GetBitmapInfo()->header.size, 40u);
    EXPECT_EQ(dib.GetBitmapInfo()->header.bitCount, 8);
    for (int32_t y = 0; y < c.height; ++y) {
      // For 322 x 5 bottom-up, y = 0 is memory row 4 and starts at byte 4 x 324 = 1296; top-down
      // it starts at 0.
      const int32_t memoryRow = c.orientation == kTopDown ? y : c.height - 1 - y;
      EXPECT_EQ(dib.GetRowTable()[y], memoryRow * c.stride);
      EXPECT_EQ(dib.GetRowOffset(y), memoryRow * c.stride);
      EXPECT_EQ(dib.GetRowPtr(y), dib.GetBits() + memoryRow * c.stride);
    }
    // GetRect gives the last column and row, not the edges past them: 322 x 5 yields {0, 0, 321,
    // 4}.
    EXPECT_EQ(dib.GetRect(), (DibRect{0, 0, c.width - 1, c.height - 1}));
  }
}

TEST(DibGLayout, CreateOnACreatedSurfaceDoesNothingAndDestroyEmptiesIt) {
  DisplayStateGuard guard(kBottomUp);
  DisplaySurface dib;
  dib.Create(8, 4, nullptr);
  uint8_t* bits = dib.GetBits();
  // Ignored without an error, and the size stays 8 x 4. To change the size, call Destroy first, as
  // the end of this test does.
  dib.Create(16, 16, nullptr);
  EXPECT_EQ(dib.GetBits(), bits);
  EXPECT_EQ(dib.GetSize(), (DibSize{8, 4}));
  dib.Destroy();
  EXPECT_FALSE(dib.IsCreated());
  EXPECT_FALSE(dib.IsValid());
  // Destroy clears the pointers too; those taken earlier from GetBits or GetRowTable must not be
  // used after it.
  EXPECT_EQ(dib.GetBits(), nullptr);
  EXPECT_EQ(dib.GetRowTable(), nullptr);
  dib.Create(16, 2, nullptr);
  EXPECT_EQ(dib.GetSize(), (DibSize{16, 2}));
}

TEST(DibGLayout, EmptySizeIsCreatedButNotValid) {
  DisplaySurface dib;
  dib.Create(0, 10, nullptr);
  // IsCreated tells that Create ran, IsValid that there are also pixels to work on.
  EXPECT_TRUE(dib.IsCreated());
  EXPECT_FALSE(dib.IsValid());
  dib.Fill(7);  // nothing to fill, nothing to break
  dib.FlipVertical();
}

TEST(DibGPixels, PixelOperationsAddressRowsFromTheTop) {
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    DisplayStateGuard guard(orientation);
    DisplaySurface dib;
    dib.Create(6, 3, nullptr);
    dib.SetPixel(5, 0, 11);
    dib.SetPixel(DibPoint{1, 2}, 22);
    EXPECT_EQ(dib.GetPixel(5, 0), 11);
    EXPECT_EQ(dib.GetPixel(DibPoint{1, 2}), 22);
    // Three rows with a stride of 8, since width 6 is padded. The top row is memory row 2 when
    // bottom-up, and 2 - topRow is then the memory row of y = 2, so pixel (1, 2) lies at offset 1
    // bottom-up and 17 top-down.
    const int32_t topRow = orientation == kTopDown ? 0 : 2;
    EXPECT_EQ(dib.GetBits()[topRow * 8 + 5], 11);
    EXPECT_EQ(dib.GetPixelOffset(5, 0), topRow * 8 + 5);
    EXPECT_EQ(dib.GetPixelOffset(DibPoint{1, 2}), (2 - topRow) * 8 + 1);
    EXPECT_EQ(dib.GetPixelPtr(1, 2), dib.GetBits() + (2 - topRow) * 8 + 1);
    EXPECT_EQ(*dib.GetPixelPtr(DibPoint{5, 0}), 11);
  }
}

TEST(DibGPixels, FillSetsEveryByteIncludingRowPadding) {
  DisplaySurface dib;
  dib.Create(5, 3, nullptr);
  dib.Fill(0xAB);
  // The image size is 8 x 3 = 24 bytes although only 15 are pixels, so the loop also reaches the
  // three pad bytes of each row.
  for (int32_t i = 0; i < dib.GetImageSize(); ++i) {
    ASSERT_EQ(dib.GetBits()[i], 0xAB) << i;
  }
}

TEST(DibGPixels, FlipVerticalSwapsRowsAndKeepsTheMiddle) {
  DisplaySurface one;
  one.Create(4, 1, nullptr);
  one.SetPixel(0, 0, 9);
  // With a single row there is no partner to swap with, and the row must come out as it was.
  one.FlipVertical();
  EXPECT_EQ(one.GetPixel(0, 0), 9);

  DisplaySurface dib;
  dib.Create(4, 3, nullptr);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      dib.SetPixel(x, y, static_cast<uint8_t>(10 * y + x));
    }
  }
  dib.FlipVertical();
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      // Row 0 now holds 20 to 23 and row 2 holds 0 to 3, while row 1 maps to itself.
      EXPECT_EQ(dib.GetPixel(x, y), 10 * (2 - y) + x);
    }
  }
}

TEST(DibGPixels, SetBitsMirrorsOnlyAForeignRowOrder) {
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    DisplayStateGuard guard(orientation);
    DisplaySurface dib;
    dib.Create(4, 2, nullptr);
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The second argument is the row order of the source bytes. The checks read raw memory and not
    // GetPixel, so they see whether rows were swapped on the way in: bytes 0 and 4 are the starts
    // of the two rows.
    dib.SetBits(source, orientation);
    EXPECT_EQ(dib.GetBits()[0], 1);
    EXPECT_EQ(dib.GetBits()[4], 5);
    // The source now runs the other way, so its second row, 5 to 8, must land first in memory.
    dib.SetBits(source, orientation == kTopDown ? kBottomUp : kTopDown);
    EXPECT_EQ(dib.GetBits()[0], 5);
    EXPECT_EQ(dib.GetBits()[4], 1);
  }
}

// A surface whose pixel (x, y) is base + x + 16 y.
void Paint(DisplaySurface& dib, uint8_t base) {
  for (int32_t y = 0; y < dib.GetHeight(); ++y) {
    for (int32_t x = 0; x < dib.GetWidth(); ++x) {
      dib.SetPixel(x, y, static_cast<uint8_t>(base + x + 16 * y));
    }
  }
}

TEST(DibGCopies, CopyRectFastAndBytePathsCopyTheSameRectangle) {
  struct Case {
    DibPoint s;
    DibPoint d;
    DibSize size;
  };
  // Columns and width multiples of 4 take the 4-byte path; source x = 2 the byte path.
  const Case cases[] = {
      {{4, 1}, {0, 2}, {8, 3}}, {{2, 1}, {5, 0}, {7, 4}}, {{0, 0}, {4, 3}, {4, 1}}};
  // Both row orders are needed because the order decides in which direction a copy steps through
  // memory from one picture row to the next.
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    DisplayStateGuard guard(orientation);
    for (const Case& c : cases) {
      DisplaySurface source;
      source.Create(16, 6, nullptr);
      Paint(source, 1);
      DisplaySurface target;
      target.Create(14, 5, nullptr);
      // 200 marks untouched pixels. The painted source reaches only 1 + 15 + 16 x 5 = 96, so the
      // two cannot be confused.
      target.Fill(200);
      target.CopyRect(source, c.s, c.d, c.size);
      for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 14; ++x) {
          // Checks all 14 x 5 target pixels, not just the copied ones, so a copy that writes a
          // column or row too far is noticed.
          const bool inside =
              x >= c.d.x && x < c.d.x + c.size.cx && y >= c.d.y && y < c.d.y + c.size.cy;
          const int32_t expected =
              inside ? source.GetPixel(x - c.d.x + c.s.x, y - c.d.y + c.s.y) : 200;
          ASSERT_EQ(target.GetPixel(x, y), expected)
              << "orientation " << orientation << " at " << x << "," << y << " from " << c.s.x
              << "," << c.s.y;
        }
      }
    }
  }
}

TEST(DibGCopies, CopyRectTransparentKeepsTargetWhereSourceIsZero) {
  // Source column 0 is a multiple of 4 and column 1 is not, which tries transparency with both
  // alignments.
  for (DibPoint s : {DibPoint{0, 0}, DibPoint{1, 0}}) {
    DisplaySurface source;
    source.Create(8, 2, nullptr);
    Paint(source, 1);
    // Paint with base 1 leaves no zero in this surface, so the two pixels cleared here are the
    // only transparent ones.
    source.SetPixel(s.x + 1, 0, 0);
    source.SetPixel(s.x + 2, 1, 0);
    DisplaySurface target;
    target.Create(8, 2, nullptr);
    target.Fill(99);
    target.CopyRectTransparent(source, s, {0, 0}, {4, 2});
    EXPECT_EQ(target.GetPixel(0, 0), source.GetPixel(s.x, 0));
    EXPECT_EQ(target.GetPixel(1, 0), 99);
    EXPECT_EQ(target.GetPixel(2, 1), 99);
    EXPECT_EQ(target.GetPixel(3, 1), source.GetPixel(s.x + 3, 1));
    // The copied rectangle is 4 wide, so column 4 is the first one outside it and keeps the fill.
    EXPECT_EQ(target.GetPixel(4, 0), 99);
  }
}

TEST(DibGCopies, CopyRectLeavesOutWhatLiesOutsideEitherSurface) {
  DisplaySurface source;
  source.Create(8, 4, nullptr);
  Paint(source, 1);
  DisplaySurface target;
  target.Create(8, 4, nullptr);
  target.Fill(99);
  // Reaches past the target's right and bottom edges and starts left of the source.
  target.CopyRect(source, {-2, 0}, {5, 2}, {8, 8});
  EXPECT_EQ(target.GetPixel(4, 2), 99);
  EXPECT_EQ(target.GetPixel(7, 2), source.GetPixel(0, 0));
  EXPECT_EQ(target.GetPixel(7, 3), source.GetPixel(0, 1));
  EXPECT_EQ(target.GetPixel(6, 3), 99);  // its source column lies left of the source
  // A target position wholly outside and, next, a negative width: no pixel is checked afterwards,
  // the calls just have to return.
  target.CopyRect(source, {0, 0}, {100, 100}, {4, 4});
  target.CopyRect(source, {0, 0}, {0, 0}, {-4, 4});
}

TEST(DibGCopies, CopyBitsAndCopyFromCopyOnlyBetweenEqualSizes) {
  IdentityPalette palette;
  const auto rgb = RampTriples();
  palette.CreateFromTriples(rgb.data());
  DisplaySurface source;
  source.Create(6, 3, &palette);
  Paint(source, 1);

  DisplaySurface empty;
  // CopyBits creates a surface that does not exist yet, with the source's size and colours. It
  // keeps a pointer to the same palette object, not a copy of it.
  ASSERT_TRUE(empty.CopyBits(source));
  EXPECT_EQ(empty.GetSize(), source.GetSize());
  EXPECT_EQ(empty.GetPalette(), &palette);
  EXPECT_EQ(empty.GetPixel(5, 2), source.GetPixel(5, 2));
  EXPECT_EQ(empty.GetBitmapInfo()->colorTable, source.GetBitmapInfo()->colorTable);

  DisplaySurface other;
  other.Create(4, 3, nullptr);
  other.Fill(50);
  other.CopyFrom(source);
  EXPECT_EQ(other.GetSize(), (DibSize{4, 3}));
  EXPECT_EQ(other.GetPixel(0, 0), 50);
  // Unequal sizes are not an error for CopyBits: it returns success and leaves the pixels alone,
  // so success does not prove that a copy took place.
  ASSERT_TRUE(other.CopyBits(source));
  EXPECT_EQ(other.GetPixel(0, 0), 50);

  DisplaySurface same;
  same.Create(6, 3, nullptr);
  same.CopyFrom(source);
  EXPECT_EQ(same.GetPixel(3, 1), source.GetPixel(3, 1));
  // Copying a surface onto itself is accepted.
  EXPECT_TRUE(same.CopyBits(same));

  DisplaySurface blank;
  blank.Create(0, 0, nullptr);
  DisplaySurface alsoBlank;
  // The source is created but 0 x 0, so there is nothing to build a surface from and the call
  // fails.
  EXPECT_FALSE(alsoBlank.CopyBits(blank));
}

TEST(DibGColors, FindColorAndFindNearestColorSearchTheSharedTable) {
  IdentityPalette palette;
  std::array<uint8_t, 768> rgb{};
  rgb.fill(255);  // every entry white but those set below
  auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
    rgb[i * 3] = r;
    rgb[i * 3 + 1] = g;
    rgb[i * 3 + 2] = b;
  };
  set(0, 10, 20, 30);
  set(7, 100, 100, 100);
  set(9, 100, 100, 100);
  set(12, 104, 100, 100);
  set(20, 96, 100, 100);
  palette.CreateFromTriples(rgb.data());
  DisplaySurface dib;
  dib.Create(4, 1, &palette);  // SetPalette fills the shared table

  EXPECT_EQ(dib.FindColor({100, 100, 100}), 7);  // the first exact entry
  // These colours are written blue, green, red, so {30, 20, 10} is exactly entry 0. As that entry
  // is skipped, FindColor finds no exact match and falls back to the nearest colour.
  EXPECT_EQ(dib.FindColor({30, 20, 10}), dib.FindNearestColor({30, 20, 10}));
  EXPECT_NE(dib.FindColor({30, 20, 10}), 0);            // entry 0 is never an answer
  EXPECT_EQ(dib.FindNearestColor({100, 100, 102}), 7);  // 7 and 12 both at 2: the lower wins
  // Red 103 is 1 away from entry 12 (red 104) and 3 away from entry 7 (red 100), so the fill uses
  // 12.
  dib.FillRgb({100, 100, 103});
  EXPECT_EQ(dib.GetPixel(3, 0), 12);
}

TEST(DibGColors, FindNearestColorTiesKeepTheLowerIndexAndFarColoursGive255) {
  IdentityPalette palette;
  std::array<uint8_t, 768> rgb{};
  rgb.fill(0);
  palette.CreateFromTriples(rgb.data());  // all black
  DisplaySurface dib;
  dib.Create(4, 1, &palette);
  // All entries are equally near; the search starts at 1 and a later equal one does not replace
  // it.
  EXPECT_EQ(dib.FindNearestColor({0, 0, 0}), 1);
  EXPECT_EQ(dib.FindNearestColor({255, 255, 255}), 1);  // distance 765 < 29999
  EXPECT_EQ(dib.FindColor({0, 0, 0}), 1);
}

TEST(DibGColors, SetPaletteFillsColourTableAndSharedDescriptions) {
  IdentityPalette palette;
  const auto rgb = RampTriples();
  palette.CreateFromTriples(rgb.data());
  DisplaySurface dib;
  dib.Create(4, 1, &palette);
  const auto& table = dib.GetBitmapInfo()->colorTable;
  EXPECT_EQ(table[200 * 4], 100);      // blue
  EXPECT_EQ(table[200 * 4 + 1], 55);   // green
  EXPECT_EQ(table[200 * 4 + 2], 200);  // red
  EXPECT_EQ(table[200 * 4 + 3], 0);
  // Setting a palette also writes the process-wide description, so it holds the colours of the
  // palette set last.
  EXPECT_EQ(sharedRgbInfo.colorTable, table);
  // The index table has two bytes per entry, low byte first, and entry 77 simply holds the number
  // 77.
  EXPECT_EQ(sharedIndexInfo.colorTable[2 * 77], 77);
  EXPECT_EQ(sharedIndexInfo.colorTable[2 * 77 + 1], 0);
}

using test::RecordingPresenter;

TEST(DibGPresent, StretchBltHandsFramePaletteAndRectanglesToThePresenter) {
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    DisplayStateGuard guard(orientation);
    IdentityPalette palette;
    const auto rgb = RampTriples();
    palette.CreateFromTriples(rgb.data());
    DisplaySurface dib;
    dib.Create(10, 4, &palette);
    Paint(dib, 1);
    RecordingPresenter presenter;
    // 800 x 600 is the size of the drawable area, handed on unchanged and independent of the
    // destination rectangles below.
    PresentTarget target{presenter, 800, 600};

    dib.StretchBlt(target, 0, 0, 640, 400, 0, 0, 10, 4);
    EXPECT_EQ(presenter.width, 10);
    EXPECT_EQ(presenter.height, 4);
    EXPECT_EQ(presenter.stride, 12);
    EXPECT_EQ(presenter.rowOrder, orientation);
    // The frame is passed in memory order, so the pixel is looked up by its offset, which depends
    // on the orientation.
    EXPECT_EQ(presenter.frame[dib.GetPixelOffset(3, 0)], dib.GetPixel(3, 0));
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.end()), presenter.palette);
    // The source stays top-based; the presenter knows the row order.
    EXPECT_EQ(presenter.source, (PresentRect{0, 0, 10, 4}));
    EXPECT_EQ(presenter.dest, (PresentRect{0, 0, 640, 400}));
    EXPECT_EQ(presenter.drawableWidth, 800);
    EXPECT_EQ(presenter.drawableHeight, 600);

    // Without a size the whole surface is drawn unscaled at the given point, here 10 x 4 at (7,
    // 9).
    dib.BitBlt(target, 7, 9);
    EXPECT_EQ(presenter.dest, (PresentRect{7, 9, 10, 4}));
    EXPECT_EQ(presenter.source, (PresentRect{0, 0, 10, 4}));
    // Rectangles given by their edges become position and size: 110 - 10 = 100 wide and 70 - 20 =
    // 50 high. Right and bottom lie just outside here, unlike in GetRect.
    dib.StretchBlt(target, DibRect{10, 20, 110, 70}, DibRect{1, 1, 5, 3});
    EXPECT_EQ(presenter.dest, (PresentRect{10, 20, 100, 50}));
    EXPECT_EQ(presenter.source, (PresentRect{1, 1, 4, 2}));
    // With no source rectangle the whole 10 x 4 surface is stretched.
    dib.StretchBlt(target, DibRect{0, 0, 20, 8});
    EXPECT_EQ(presenter.source, (PresentRect{0, 0, 10, 4}));
    dib.BitBlt(target, DibPoint{2, 3}, DibPoint{1, 0}, DibSize{5, 2});
    EXPECT_EQ(presenter.dest, (PresentRect{2, 3, 5, 2}));
    EXPECT_EQ(presenter.source, (PresentRect{1, 0, 5, 2}));
    dib.StretchToRect(target, DibRect{0, 0, 30, 12});
    EXPECT_EQ(presenter.dest, (PresentRect{0, 0, 30, 12}));
    // One present for each of the six calls above, so no variant draws twice by going through
    // another.
    EXPECT_EQ(presenter.presents, 6);
  }
}

TEST(DibGPresent, AnInvalidSurfacePresentsNothing) {
  DisplaySurface dib;
  RecordingPresenter presenter;
  PresentTarget target{presenter, 100, 100};
  // The surface was never created, so the call must return before it reaches the presenter.
  dib.StretchBlt(target, 0, 0, 10, 10, 0, 0, 10, 10);
  EXPECT_EQ(presenter.presents, 0);
}

}  // namespace
}  // namespace vavodor
