// A piece of music as the score parser reads it and the MIDI writer writes it: tracks of notes
// placed in ticks (480 to the quarter note). The text form is described in score_parser.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor::world {

constexpr int32_t kTicksPerQuarter = 480;
constexpr int32_t kTicksPerWhole = 4 * kTicksPerQuarter;

struct ScoreNote {
  int32_t start = 0;   // ticks from the beginning of the piece
  int32_t length = 0;  // ticks the note sounds, at least 1
  uint8_t key = 60;    // MIDI key, 60 = C4
  uint8_t velocity = 100;
};

struct ScoreTrack {
  std::string name;
  uint8_t program = 0;  // 0..127, General MIDI instrument number − 1
  uint8_t channel = 0;  // 0..15
  int32_t volume = -1;  // controller 7, 0..127; −1 leaves it as it is
  int32_t pan = -1;     // controller 10, 0..127; −1 leaves it as it is
  std::vector<ScoreNote> notes;
  int32_t end = 0;  // ticks: where the track's last note or rest ends
};

struct Score {
  int32_t tempo = 120;  // quarter notes per minute
  int32_t beatsPerBar = 4;
  int32_t beatUnit = 4;  // 1, 2, 4, 8, 16 or 32
  std::vector<ScoreTrack> tracks;
};

// Parses score text; `path` names the file in messages ("theme.score:12: ...").
Status ParseScore(const std::string& text, const std::string& path, Score& score);

// A Standard MIDI File, format 1, 480 ticks to the quarter: a first track with the time
// signature and tempo, then one track per score track. Every track ends where the longest does,
// so the piece loops with its closing rests.
std::vector<uint8_t> WriteMidi(const Score& score);

}  // namespace vavodor::world
