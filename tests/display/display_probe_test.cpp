/*
 * Checks how the presentation mode and row order are chosen from two settings and the presence of
 * a GPU path, and how a frame is turned into 32-bit pixels. ChooseDisplay is tested as a plain
 * decision, while ProbeDisplay also stores its result in the process-wide displayState. The
 * conversion test then shows what a difference in row order does to a frame.
 */
#include "display/display_probe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "display/frame_convert.h"
#include "display_fixtures.h"

namespace vavodor {
namespace {

TEST(DisplayProbe, DecisionTable) {
  struct Case {
    int32_t doNotUse;
    int32_t forceOrientation;
    bool gpu;
    bool accelerated;
    int32_t orientation;
  };
  const Case cases[] = {
      {0, 0, true, true, kTopDown},   // the recommendation
      {0, 1, true, true, kBottomUp},  // forced bottom-up
      {0, 2, true, true, kTopDown},   // forced top-down
      {0, 7, true, true, kTopDown},   // not a row order: not forced
      {0, -1, true, true, kTopDown},   {1, 0, true, false, kBottomUp},  // "Do Not Use"
      {5, 2, true, false, kBottomUp},   // any non-zero value, and the force does not apply
      {0, 2, false, false, kBottomUp},  // no GPU path: forcing changes nothing
      {0, 0, false, false, kBottomUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "doNotUse " << c.doNotUse << ", force "
                                      << c.forceOrientation << ", gpu " << c.gpu);
    // The settings are weighed in order: without a GPU path or with a non-zero first value the
    // result is bottom-up, and the forced orientation counts only after that.
    const DisplayState state = ChooseDisplay(c.doNotUse, c.forceOrientation, c.gpu);
    EXPECT_EQ(state.accelerated, c.accelerated);
    EXPECT_EQ(state.orientation, c.orientation);
    EXPECT_EQ(state.colorUsage, kRgbColors);
  }
}

TEST(DisplayProbe, ProbeStoresTheDecisionForEverySurface) {
  // ProbeDisplay overwrites displayState, so the guard is needed to put the old state back for
  // later tests.
  testing::DisplayStateGuard guard(kBottomUp);
  const DisplayState state = ProbeDisplay(0, 0, true);
  EXPECT_TRUE(displayState.accelerated);
  EXPECT_EQ(displayState.orientation, kTopDown);
  EXPECT_EQ(state.orientation, displayState.orientation);
  // A second probe replaces the first decision completely, both the flag and the row order.
  ProbeDisplay(1, 0, true);
  EXPECT_FALSE(displayState.accelerated);
  EXPECT_EQ(displayState.orientation, kBottomUp);
}

TEST(DisplayProbe, AboutTextNamesWhatIsInUse) {
  EXPECT_EQ(PresentationAboutText(ChooseDisplay(0, 0, true)),
            "Accelerated presentation is being used, orientation is top-down");
  EXPECT_EQ(PresentationAboutText(ChooseDisplay(0, 1, true)),
            "Accelerated presentation is being used, orientation is bottom-up");
  EXPECT_EQ(PresentationAboutText(ChooseDisplay(1, 0, true)),
            "Accelerated presentation is not being used");
  EXPECT_EQ(PresentationAboutText(ChooseDisplay(0, 0, false)),
            "Accelerated presentation is not being used");
}

TEST(DisplayProbe, SettingNamesKeepTheOldOnes) {
  EXPECT_STREQ(kDisplaySection, "WinG");
  EXPECT_STREQ(kDoNotUseKey, "Do Not Use");
  EXPECT_STREQ(kForceOrientationKey, "Force Orientation");
}

TEST(FrameConvert, ConvertsThroughThePaletteAndMirrorsOnlyAcrossRowOrders) {
  const auto rgb = testing::RampTriples();
  const PixelLookup lookup = BuildRgbaLookup(rgb.data());
  // 3 × 2 with a stride of 4; the pad byte must not show.
  const uint8_t frame[8] = {1, 2, 3, 99, 4, 5, 6, 99};
  uint32_t same[6];
  uint32_t mirrored[6];
  ConvertFrameToPixels(frame, 3, 2, 4, kTopDown, lookup, kTopDown, same);
  ConvertFrameToPixels(frame, 3, 2, 4, kTopDown, lookup, kBottomUp, mirrored);
  // Copies the pixel out in memory order, so the checks do not depend on the machine's byte order.
  const auto bytes = [](uint32_t pixel) {
    std::array<uint8_t, 4> b;
    std::memcpy(b.data(), &pixel, 4);
    return b;
  };
  // Index 1 of the ramp is red 1, green 254, blue 0 (1 / 2 rounded down), followed by an opaque
  // 255.
  EXPECT_EQ(bytes(same[0]), (std::array<uint8_t, 4>{1, 254, 0, 255}));
  EXPECT_EQ(bytes(same[5]), (std::array<uint8_t, 4>{6, 249, 3, 255}));
  // The output has no padding, so with three pixels a row the second row starts at index 3.
  EXPECT_EQ(mirrored[0], same[3]);
  EXPECT_EQ(mirrored[5], same[2]);
}

}  // namespace
}  // namespace vavodor
