/*
 * Checks when music starts, restarts and stops, by comparing the calls that Music makes on a
 * FakeMusicPlayer with an expected list. Each test calls Init() before Play(); OnPieceEnded() then
 * stands in for the notice that a piece is over. The on/off switch and the presence of a device
 * together decide whether anything reaches the player.
 */
#include "app/music.h"

#include <gtest/gtest.h>

#include "fake_music_player.h"

namespace vavodor {
namespace {

using Calls = std::vector<std::string>;
using test::FakeMusicPlayer;

TEST(MusicTest, PlayStartsTheFileFromTheBeginning) {
  FakeMusicPlayer player;
  Music music(player);
  music.Init();
  music.Play("VAVODOR.MID");
  EXPECT_EQ(player.calls, (Calls{"close all", "open VAVODOR.MID", "play"}));
  EXPECT_EQ(music.CurrentFile(), "VAVODOR.MID");
  EXPECT_TRUE(music.Checked());
}

TEST(MusicTest, APieceThatFinishedStartsAgainOthersAreLeftAlone) {
  FakeMusicPlayer player;
  Music music(player);
  music.Init();
  music.Play("VAVODOR.MID");
  player.calls.clear();
  // Only kFinished repeats the piece, and with a bare play: the file is not opened again.
  music.OnPieceEnded(MusicEnd::kFinished);
  EXPECT_EQ(player.calls, (Calls{"play"}));
  player.calls.clear();
  music.OnPieceEnded(MusicEnd::kAborted);
  music.OnPieceEnded(MusicEnd::kFailed);
  EXPECT_TRUE(player.calls.empty());
}

TEST(MusicTest, SwitchingOffStopsAndTheAbortThatFollowsIsIgnored) {
  FakeMusicPlayer player;
  Music music(player);
  music.Init();
  music.Play("VAVODOR.MID");
  player.calls.clear();
  music.Toggle("VAVODOR.MID");
  EXPECT_EQ(music.IsOn(), 0);
  EXPECT_FALSE(music.Checked());
  EXPECT_EQ(player.calls, (Calls{"close all"}));
  music.OnPieceEnded(MusicEnd::kAborted);
  music.OnPieceEnded(MusicEnd::kFinished);  // a late notice while off
  EXPECT_EQ(player.calls, (Calls{"close all"}));
  // On again: from the beginning.
  music.Toggle("VAVODOR.MID");
  // Starting begins with a close all of its own, hence the second one.
  EXPECT_EQ(player.calls, (Calls{"close all", "close all", "open VAVODOR.MID", "play"}));
}

TEST(MusicTest, ARestartWhosePlayFailsOpensTheFileAgain) {
  FakeMusicPlayer player;
  Music music(player);
  music.Init();
  music.Play("VAVODOR.MID");
  player.calls.clear();
  player.playWorks = false;
  music.OnPieceEnded(MusicEnd::kFinished);
  // The failed play falls back on one full start. The second play fails here as well and is not
  // tried again, or the calls would go on without end.
  EXPECT_EQ(player.calls, (Calls{"play", "close all", "open VAVODOR.MID", "play"}));
}

TEST(MusicTest, WithoutADeviceNothingIsEverSentAndTheItemIsNeverChecked) {
  FakeMusicPlayer player;
  player.device = false;
  Music music(player);
  music.SetOn(1);
  music.Init();
  EXPECT_FALSE(music.IsAvailable());
  // Init() has turned the switch off for want of a device, although SetOn(1) came before.
  EXPECT_EQ(music.IsOn(), 0);
  music.Play("VAVODOR.MID");
  music.Toggle("VAVODOR.MID");  // the saved switch flips, nothing plays
  EXPECT_EQ(music.IsOn(), 1);
  EXPECT_FALSE(music.Checked());
  music.OnPieceEnded(MusicEnd::kFinished);
  music.Toggle("VAVODOR.MID");
  music.Shutdown();
  EXPECT_TRUE(player.calls.empty());
}

TEST(MusicTest, MusicOffAtStartPlaysNothingUntilSwitchedOn) {
  FakeMusicPlayer player;
  Music music(player);
  music.SetOn(0);
  music.Init();
  music.Play("VAVODOR.MID");
  music.OnPieceEnded(MusicEnd::kFinished);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_FALSE(music.Checked());
  music.Shutdown();
  // Shutdown() closes the player even though nothing was opened.
  EXPECT_EQ(player.calls, (Calls{"close all"}));
}

}  // namespace
}  // namespace vavodor
