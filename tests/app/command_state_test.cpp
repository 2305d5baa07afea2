/*
 * Checks which commands are enabled and which carry a check mark, given the display state, the
 * area for the view, the accelerated presentation and the music. State bundles these four into one
 * call of CommandStateFor, so the tests change a DisplayModel and ask again. In the expected
 * values the first member is enabled and the second checked.
 */
#include "app/command_state.h"

#include <gtest/gtest.h>

namespace vavodor {
namespace {

// The default area of 1000 × 800 leaves ample room, so Bigger is refused for lack of space only
// where a test passes a smaller area.
CommandState State(CommandId command, const DisplayModel& display, bool accelerated = true,
                   bool music = false, Rect area = {0, 0, 1000, 800}) {
  return CommandStateFor(command, {display, area, accelerated, music});
}

TEST(CommandStateTest, ChecksFollowTheDisplayState) {
  DisplayModel d = DisplayModel::ForScreen(1024, 768);  // Doubled, low detail
  EXPECT_EQ(State(kCmdNormal, d), (CommandState{true, false}));
  EXPECT_EQ(State(kCmdDoubled, d), (CommandState{true, true}));
  EXPECT_EQ(State(kCmdWindow, d), (CommandState{true, false}));
  EXPECT_EQ(State(kCmdHighDetail, d), (CommandState{true, false}));
  d.SetWindow(true);
  d.ToggleHighDetail();
  EXPECT_EQ(State(kCmdWindow, d), (CommandState{true, true}));
  EXPECT_EQ(State(kCmdDoubled, d), (CommandState{true, false}));
  EXPECT_EQ(State(kCmdHighDetail, d), (CommandState{true, true}));
  // Scaling makes the size a custom one, which belongs to none of the three modes, so none keeps
  // its mark.
  d.Scale(kBiggerFactor);
  EXPECT_EQ(
      State(kCmdNormal, d).checked || State(kCmdDoubled, d).checked || State(kCmdWindow, d).checked,
      false);
}

TEST(CommandStateTest, WindowNeedsTheAcceleratedPresentation) {
  const DisplayModel d = DisplayModel::ForScreen(1024, 768);
  EXPECT_FALSE(State(kCmdWindow, d, false).enabled);
  EXPECT_TRUE(State(kCmdWindow, d, true).enabled);
}

TEST(CommandStateTest, BiggerNeedsRoomAndSmallerAWidthOf200) {
  DisplayModel d = DisplayModel::ForScreen(640, 480);  // 320 × 200 at zoom 1
  // The next size is 332 × 207, and the area must be more than 8 pixels larger each way: 341 and
  // 216 just pass, 340 does not.
  EXPECT_TRUE(State(kCmdBigger, d, true, false, {0, 0, 341, 216}).enabled);
  EXPECT_FALSE(State(kCmdBigger, d, true, false, {0, 0, 340, 216}).enabled);
  EXPECT_FALSE(State(kCmdBigger, d).checked);
  d.SetWindow(true);
  EXPECT_FALSE(State(kCmdBigger, d).enabled);
  // 200 is the last width that may still shrink; 196 is the next lower multiple of four.
  d.renderWidth = 200;
  EXPECT_TRUE(State(kCmdSmaller, d).enabled);
  d.renderWidth = 196;
  EXPECT_FALSE(State(kCmdSmaller, d).enabled);
}

TEST(CommandStateTest, MusicIsNeverDisabledAndCheckedWhenPlaying) {
  const DisplayModel d;
  EXPECT_EQ(State(kCmdMusic, d, true, false), (CommandState{true, false}));
  EXPECT_EQ(State(kCmdMusic, d, true, true), (CommandState{true, true}));
  for (CommandId c : {kCmdExit, kCmdAbout, kCmdAboutMaker, kCmdQuickHelp}) {
    EXPECT_EQ(State(c, d), (CommandState{true, false})) << c;
  }
}

}  // namespace
}  // namespace vavodor
