// The plain-text score, one statement per line. A word starting with '#' starts a comment that
// runs to the line's end (a '#' inside a word is a sharp, as in F#3).
//
//   tempo 96          quarter notes per minute, 20 to 400 (default 120); before the first track
//   time 3/4          time signature (default 4/4); before the first track
//   track bass program 33 channel 2 volume 100 pan 64
//                     starts a track. After its name (one word) any of: program 1 to 128 (the
//                     General MIDI numbering), channel 1 to 16 (10 is percussion), volume and
//                     pan 0 to 127. Tracks without a channel take 1, 2, 3 ... in order,
//                     skipping 10.
//   repeat 4          the lines up to the matching "end" are played 4 times; repeats may nest
//   end
//
// Every other line of a track is music, read word by word from left to right:
//   C4  F#3  Bb2  c-1 a note: letter, optional # or b, octave -1 to 9; C4 is key 60
//   C4+E4+G4          a chord: notes joined by +, sounding together
//   r                 a rest
//   1/4  3/8  1  1/8. a length in whole notes, a trailing dot adding half as much again; it must
//                     come to a whole number of ticks (480 to the quarter note)
//   vel 90            velocity, 1 to 127 (default 100)
//   gate 80           notes sound for this percentage of their length, 1 to 100 (default 100)
// Lengths, vel and gate are settings that last until changed, within the track. A note, chord or
// rest takes the settings in force when the next one starts or its line ends, so a setting may
// follow it ("C4 1/4 vel 90") or come before it ("vel 90" on a line of its own). A track's first
// note without a length is a quarter note.
#include <algorithm>
#include <string_view>

#include "score.h"
#include "text_lines.h"

namespace vavodor::world {
namespace {

using text::AtLine;
using text::ParseInt;
using text::SplitWords;

// Beyond these the score is surely a mistake (a repeat of a repeat of a repeat ...); they keep a
// bad score from filling the memory or running for ever.
constexpr int32_t kMaxTicks = 1 << 28;
constexpr size_t kMaxNotes = 1000000;
constexpr int64_t kMaxLinesRead = 1000000;

std::string Quote(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

bool ParseKey(std::string_view word, uint8_t& key) {
  static constexpr int32_t kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (word.size() < 2) {
    return false;
  }
  const char letter = static_cast<char>(word[0] | 0x20);
  if (letter < 'a' || letter > 'g') {
    return false;
  }
  int32_t pitch = kPitchClass[letter - 'a'];
  size_t i = 1;
  if (word[i] == '#') {
    ++pitch;
    ++i;
  } else if (word[i] == 'b' && i + 1 < word.size()) {
    --pitch;
    ++i;
  }
  int32_t octave = 0;
  if (!ParseInt(word.substr(i), -1, 9, octave)) {
    return false;
  }
  const int32_t k = 12 * (octave + 1) + pitch;
  if (k < 0 || k > 127) {
    return false;
  }
  key = static_cast<uint8_t>(k);
  return true;
}

bool LooksLikeLength(std::string_view word) {
  return !word.empty() && word[0] >= '0' && word[0] <= '9';
}

// A length word in ticks; an empty message on success.
std::string ParseLength(std::string_view word, int32_t& ticks) {
  const bool dotted = word.ends_with('.');
  if (dotted) {
    word.remove_suffix(1);
  }
  int32_t num = 0;
  int32_t den = 1;
  const size_t slash = word.find('/');
  const bool numOk = ParseInt(word.substr(0, slash), 1, 64, num);
  const bool denOk =
      slash == std::string_view::npos || ParseInt(word.substr(slash + 1), 1, 128, den);
  if (!numOk || !denOk) {
    return "expected a length such as 1/4, 3/8 or 1 (whole notes)";
  }
  if ((kTicksPerWhole * num) % den != 0) {
    return "the length does not come to a whole number of ticks";
  }
  ticks = kTicksPerWhole * num / den;
  if (dotted) {
    if (ticks % 2 != 0) {
      return "the dotted length does not come to a whole number of ticks";
    }
    ticks += ticks / 2;
  }
  return {};
}

class Parser {
 public:
  Parser(const std::string& path, Score& score) : path(path), score(score) {}

  Status Run(const std::vector<std::string>& lines);

 private:
  struct Repeat {
    size_t line;        // index of the "repeat" line
    int32_t remaining;  // further times the body is played
  };
  struct Event {
    bool pending = false;
    std::vector<uint8_t> keys;  // empty for a rest
  };

  Status Fail(const std::string& what) const { return Status::Error(AtLine(path, lineNo, what)); }
  Status Header(const std::vector<std::string_view>& words);
  Status StartTrack(const std::vector<std::string_view>& words);
  Status Music(const std::vector<std::string_view>& words);
  Status Commit();
  Status CloseTrack();

  const std::string& path;
  Score& score;
  size_t lineNo = 0;
  std::vector<Repeat> repeats;
  ScoreTrack* track = nullptr;
  int32_t nextChannel = 0;
  int32_t time = 0;
  int32_t length = kTicksPerQuarter;
  int32_t velocity = 100;
  int32_t gate = 100;
  Event event;
  size_t noteCount = 0;
};

Status Parser::Run(const std::vector<std::string>& lines) {
  int64_t linesRead = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (++linesRead > kMaxLinesRead) {
      return Fail("the repeats make the score too long");
    }
    lineNo = i + 1;
    auto words = SplitWords(lines[i]);
    const auto comment = std::find_if(words.begin(), words.end(),
                                      [](std::string_view w) { return w.front() == '#'; });
    words.erase(comment, words.end());
    if (words.empty()) {
      continue;
    }
    const std::string_view first = words[0];
    Status s;
    if (first == "tempo" || first == "time") {
      s = Header(words);
    } else if (first == "track") {
      s = StartTrack(words);
    } else if (first == "repeat") {
      int32_t count = 0;
      if (track == nullptr) {
        return Fail("\"repeat\" before the first track");
      }
      if (words.size() != 2 || !ParseInt(words[1], 1, 1000, count)) {
        return Fail("expected \"repeat N\" with N from 1 to 1000");
      }
      repeats.push_back(Repeat{i, count - 1});
    } else if (first == "end") {
      if (words.size() != 1) {
        return Fail("\"end\" stands alone on its line");
      }
      if (repeats.empty()) {
        return Fail("\"end\" without a \"repeat\"");
      }
      if (repeats.back().remaining > 0) {
        --repeats.back().remaining;
        i = repeats.back().line;
      } else {
        repeats.pop_back();
      }
    } else {
      s = Music(words);
    }
    if (!s) {
      return s;
    }
  }
  return CloseTrack();
}

Status Parser::Header(const std::vector<std::string_view>& words) {
  if (track != nullptr) {
    return Fail(Quote(words[0]) + " must come before the first track");
  }
  if (words[0] == "tempo") {
    if (words.size() != 2 || !ParseInt(words[1], 20, 400, score.tempo)) {
      return Fail("expected \"tempo N\" with N from 20 to 400 quarter notes per minute");
    }
    return Status::Ok();
  }
  const std::string_view sig = words.size() == 2 ? words[1] : std::string_view();
  const size_t slash = sig.find('/');
  int32_t beats = 0;
  int32_t unit = 0;
  if (slash == std::string_view::npos || !ParseInt(sig.substr(0, slash), 1, 32, beats) ||
      !ParseInt(sig.substr(slash + 1), 1, 32, unit) || (unit & (unit - 1)) != 0) {
    return Fail("expected \"time N/D\", N from 1 to 32 and D one of 1, 2, 4, 8, 16, 32");
  }
  score.beatsPerBar = beats;
  score.beatUnit = unit;
  return Status::Ok();
}

Status Parser::StartTrack(const std::vector<std::string_view>& words) {
  if (Status s = CloseTrack(); !s) {
    return s;
  }
  if (words.size() < 2 || words.size() % 2 != 0) {
    return Fail("expected \"track NAME\" followed by pairs such as \"program 1 channel 2\"");
  }
  ScoreTrack& t = score.tracks.emplace_back();
  track = &t;
  t.name = std::string(words[1]);
  bool channelGiven = false;
  for (size_t w = 2; w < words.size(); w += 2) {
    const std::string_view key = words[w];
    int32_t v = 0;
    if (key == "program" && ParseInt(words[w + 1], 1, 128, v)) {
      t.program = static_cast<uint8_t>(v - 1);
    } else if (key == "channel" && ParseInt(words[w + 1], 1, 16, v)) {
      t.channel = static_cast<uint8_t>(v - 1);
      channelGiven = true;
    } else if (key == "volume" && ParseInt(words[w + 1], 0, 127, v)) {
      t.volume = v;
    } else if (key == "pan" && ParseInt(words[w + 1], 0, 127, v)) {
      t.pan = v;
    } else if (key == "program" || key == "channel" || key == "volume" || key == "pan") {
      return Fail("bad " + std::string(key) + " " + Quote(words[w + 1]) +
                  " (program 1 to 128, channel 1 to 16, volume and pan 0 to 127)");
    } else {
      return Fail("unknown track setting " + Quote(key) +
                  " (expected program, channel, volume or pan)");
    }
  }
  if (!channelGiven) {
    if (nextChannel == 9) {
      ++nextChannel;
    }
    t.channel = static_cast<uint8_t>(nextChannel % 16);
    ++nextChannel;
  }
  time = 0;
  length = kTicksPerQuarter;
  velocity = 100;
  gate = 100;
  return Status::Ok();
}

Status Parser::Music(const std::vector<std::string_view>& words) {
  if (track == nullptr) {
    return Fail("music before the first track");
  }
  for (size_t w = 0; w < words.size(); ++w) {
    const std::string_view word = words[w];
    if (word == "vel" || word == "gate") {
      const bool vel = word == "vel";
      int32_t v = 0;
      if (w + 1 >= words.size() || !ParseInt(words[w + 1], 1, vel ? 127 : 100, v)) {
        return Fail(vel ? "expected \"vel N\" with N from 1 to 127"
                        : "expected \"gate N\" with N from 1 to 100 (percent)");
      }
      (vel ? velocity : gate) = v;
      ++w;
    } else if (LooksLikeLength(word)) {
      if (std::string e = ParseLength(word, length); !e.empty()) {
        return Fail(Quote(word) + ": " + e);
      }
    } else {
      if (Status s = Commit(); !s) {
        return s;
      }
      event.pending = true;
      event.keys.clear();
      if (word == "r") {
        continue;
      }
      size_t start = 0;
      while (start <= word.size()) {
        const size_t plus = std::min(word.find('+', start), word.size());
        uint8_t key = 0;
        if (!ParseKey(word.substr(start, plus - start), key)) {
          return Fail(Quote(word) +
                      " is not a note (such as C4, F#3, Bb2), a chord (C4+E4+G4), a rest (r), a "
                      "length (1/4) or a setting (vel, gate)");
        }
        event.keys.push_back(key);
        start = plus + 1;
      }
    }
  }
  return Commit();
}

Status Parser::Commit() {
  if (!event.pending) {
    return Status::Ok();
  }
  event.pending = false;
  if (time > kMaxTicks - length) {
    return Fail("the track runs too long");
  }
  const int32_t sounding = std::max(1, length * gate / 100);
  for (uint8_t key : event.keys) {
    if (++noteCount > kMaxNotes) {
      return Fail("the score holds too many notes");
    }
    track->notes.push_back(ScoreNote{time, sounding, key, static_cast<uint8_t>(velocity)});
  }
  time += length;
  return Status::Ok();
}

Status Parser::CloseTrack() {
  if (!repeats.empty()) {
    return Status::Error(
        AtLine(path, repeats.back().line + 1, "\"repeat\" without a matching \"end\""));
  }
  if (track != nullptr) {
    track->end = time;
  }
  return Status::Ok();
}

}  // namespace

Status ParseScore(const std::string& text, const std::string& path, Score& score) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  score = Score{};
  Parser parser(path, score);
  if (Status s = parser.Run(lines); !s) {
    return s;
  }
  if (score.tracks.empty()) {
    return Status::Error(path + ": the score has no track");
  }
  return Status::Ok();
}

}  // namespace vavodor::world
