// The music score: its parser and the Standard MIDI File writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "score.h"
#include "support/archive_builder.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

// Score text goes through ParseScore into a Score, which WriteMidi turns into MIDI bytes;
// ScoreToMidi does both steps from a path. The tests pin the exact bytes, the note times and keys,
// the choice of channels and the wording of refusals. Parse serves texts meant to be valid: a
// failure is recorded, but the test carries on with whatever the score then holds, so tests that
// index into it assert the sizes first.
Score Parse(const std::string& text) {
  Score score;
  const Status s = ParseScore(text, "s.score", score);
  EXPECT_TRUE(s) << s.message();
  return score;
}

// Delta times hold seven bits a byte, the high bit set on each byte but the last: 480 = 3 * 128 +
// 96 gives 83 60. The rest writes no event; its 240 ticks become the delta of the chord's first
// note, and the second follows at delta 0. An event that gains or loses bytes changes its chunk's
// length, 20 or 42, as well.
TEST(WorldScoreMidi, TinyScoreGivesTheseBytes) {
  const Score score = Parse(
      "tempo 100\n"
      "track lead program 2 channel 3\n"
      "C4 1/4 vel 90\n"
      "r 1/8\n"
      "E4+G4 1/8\n");
  // clang-format off
  const std::vector<uint8_t> expected = {
      // Header: format 1, two tracks, 480 ticks to the quarter note.
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0,
      // Conductor: 4/4, 600000 microseconds a quarter, ends at tick 960 (87 40).
      'M', 'T', 'r', 'k', 0, 0, 0, 20,
      0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8,
      0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,
      0x87, 0x40, 0xFF, 0x2F, 0x00,
      // The track on channel 3 (index 2), program 2 (byte 1).
      'M', 'T', 'r', 'k', 0, 0, 0, 42,
      0x00, 0xFF, 0x03, 0x04, 'l', 'e', 'a', 'd',
      0x00, 0xC2, 0x01,
      0x00, 0x92, 60, 90,
      0x83, 0x60, 0x82, 60, 64,   // off after 480 ticks
      0x81, 0x70, 0x92, 64, 90,   // the chord after the rest of 240
      0x00, 0x92, 67, 90,
      0x81, 0x70, 0x82, 64, 64,
      0x00, 0x82, 67, 64,
      0x00, 0xFF, 0x2F, 0x00,
  };
  // clang-format on
  EXPECT_EQ(WriteMidi(score), expected);
}

// A plain length counts whole notes of 1920 ticks, so the rest is 16 * 1920 = 30720, past the
// 16383 that two seven-bit bytes can hold.
TEST(WorldScoreMidi, LongDeltasUseThreeBytesAndEveryTrackEndsWithTheLongest) {
  const Score score = Parse(
      "track a\n"
      "r 16\n"  // 30720 ticks: 81 F0 00
      "C4 1/4\n"
      "track b\n"
      "D4 1/8\n");
  const std::vector<uint8_t> midi = WriteMidi(score);
  const std::vector<uint8_t> noteOn = {0x81, 0xF0, 0x00, 0x90, 60, 100};
  EXPECT_NE(std::search(midi.begin(), midi.end(), noteOn.begin(), noteOn.end()), midi.end());
  // Track b: its note ends at 240, the piece at 31200; 30960 = 81 F1 70.
  const std::vector<uint8_t> endB = {0x81, 0xF1, 0x70, 0xFF, 0x2F, 0x00};
  EXPECT_TRUE(std::equal(endB.begin(), endB.end(), midi.end() - endB.size()));
}

// A length counts for the note before it and for later ones: C4 keeps its quarter although D4 sets
// 1/8. Settings on a new line leave E4, on the line before, as it was. The '#' in F#3 starts no
// comment.
TEST(WorldScoreParse, SettingsLastAndApplyToTheNoteTheyFollow) {
  const Score score = Parse(
      "# comment line\n"
      "track t\n"
      "C4 D4 1/8 E4   # C4 a quarter (the first default), D4 and E4 eighths\n"
      "vel 50 gate 50\n"
      "F#3 1/4. Bb3+c#4 1/2\n"
      "b-1 1/16\n");
  ASSERT_EQ(score.tracks.size(), 1u);
  const auto& n = score.tracks[0].notes;
  ASSERT_EQ(n.size(), 7u);
  // The gate shortens the sound, not the step to the next note: a dotted quarter is 720 ticks and
  // sounds for 360 at gate 50, yet the chord starts at 960 + 720 = 1680.
  const int starts[] = {0, 480, 720, 960, 1680, 1680, 2640};
  const int lengths[] = {480, 240, 240, 360, 480, 480, 60};
  // Keys count up from C-1 = 0, so F#3 is (3 + 1) * 12 + 6 = 54.
  const int keys[] = {60, 62, 64, 54, 58, 61, 11};
  const int velocities[] = {100, 100, 100, 50, 50, 50, 50};
  for (size_t i = 0; i < n.size(); ++i) {
    EXPECT_EQ(n[i].start, starts[i]) << i;
    EXPECT_EQ(n[i].length, lengths[i]) << i;
    EXPECT_EQ(n[i].key, keys[i]) << i;
    EXPECT_EQ(n[i].velocity, velocities[i]) << i;
  }
  // The end takes the last note's full step, 2640 + 120, not its gated 60.
  EXPECT_EQ(score.tracks[0].end, 2760);
}

// One outer pass is C4 and three D4, so two passes give 8 quarters and note 4 is the second C4.
// Programs are written from 1 and stored from 0.
TEST(WorldScoreParse, RepeatsNestAndTracksTakeFreeChannels) {
  std::string text =
      "track a program 128 volume 10 pan 127\nrepeat 2\nC4 1/4\nrepeat 3\nD4\nend\nend\n";
  for (int i = 1; i < 11; ++i) {
    text += "track t" + std::to_string(i) + "\n";
  }
  text += "track drums channel 10\n";
  const Score score = Parse(text);
  ASSERT_EQ(score.tracks.size(), 12u);
  const ScoreTrack& a = score.tracks[0];
  ASSERT_EQ(a.notes.size(), 8u);
  EXPECT_EQ(a.notes[4].key, 60);
  EXPECT_EQ(a.notes[4].start, 4 * 480);
  EXPECT_EQ(a.end, 8 * 480);
  EXPECT_EQ(a.program, 127);
  EXPECT_EQ(a.volume, 10);
  EXPECT_EQ(a.pan, 127);
  // Channels in order, leaving out the percussion channel (index 9).
  EXPECT_EQ(score.tracks[8].channel, 8);
  EXPECT_EQ(score.tracks[9].channel, 10);
  EXPECT_EQ(score.tracks[10].channel, 11);
  EXPECT_EQ(score.tracks[11].channel, 9);
}

// An unclosed "repeat" is reported at its own line, not where the text or track ends. G#9 would be
// key (9 + 1) * 12 + 8 = 128, one past the MIDI range, and 1920 / 7 is no whole number of ticks.
TEST(WorldScoreParse, MistakesNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"C4\n", "s.score:1: music before the first track"},
      {"track a\nC4\nH4\n", "s.score:3: \"H4\" is not a note"},
      {"track a\nG#9\n", "s.score:2: \"G#9\" is not a note"},
      {"track a\nC4+\n", "s.score:2: \"C4+\" is not a note"},
      {"track a\nC4 1/7\n", "s.score:2: \"1/7\": the length does not come to a whole number"},
      {"track a\nC4 0\n", "s.score:2: \"0\": expected a length"},
      {"track a\nC4 vel 0\n", "s.score:2: expected \"vel N\""},
      {"track a\nC4 gate\n", "s.score:2: expected \"gate N\""},
      {"track a\n\nrepeat 2\nC4\n", "s.score:3: \"repeat\" without a matching \"end\""},
      {"track a\nrepeat 2\nC4\ntrack b\n", "s.score:2: \"repeat\" without a matching \"end\""},
      {"track a\nrepeat 0\n", "s.score:2: expected \"repeat N\""},
      {"track a\nend\n", "s.score:2: \"end\" without a \"repeat\""},
      {"track a\nC4\ntempo 90\n", "s.score:3: \"tempo\" must come before the first track"},
      {"tempo 1000\n", "s.score:1: expected \"tempo N\""},
      {"time 3/5\n", "s.score:1: expected \"time N/D\""},
      {"track\n", "s.score:1: expected \"track NAME\""},
      {"track a channel 17\n", "s.score:1: bad channel \"17\""},
      {"track a colour 3\n", "s.score:1: unknown track setting \"colour\""},
      {"# nothing\n", "s.score: the score has no track"},
      {"track a\nrepeat 1000\nrepeat 1000\nrepeat 1000\nr 1\nend\nend\nend\n",
       "s.score:5: the track runs too long"},
      {"track a\nrepeat 1000\nrepeat 1000\nrepeat 1000\nend\nend\nend\n",
       "s.score:4: the repeats make the score too long"},
  };
  for (const auto& c : cases) {
    Score score;
    const Status s = ParseScore(c.text, "s.score", score);
    ASSERT_FALSE(s) << c.text;
    // Only the start is compared, so a message may go on with further detail.
    EXPECT_EQ(s.message().substr(0, std::string(c.message).size()), c.message) << s.message();
  }
}

TEST(WorldScoreFile, ScoreToMidiReadsTheFile) {
  test::TempDir dir;
  const std::string path = dir.File("m.score");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(path) << "track a\nC4 1/4\n";
  std::vector<uint8_t> midi;
  ASSERT_TRUE(ScoreToMidi(path, midi));
  EXPECT_EQ(midi, WriteMidi(Parse("track a\nC4 1/4\n")));
  EXPECT_EQ(ScoreToMidi(dir.File("none.score"), midi).message(),
            dir.File("none.score") + ": cannot open the score");
}

}  // namespace
}  // namespace vavodor::world
