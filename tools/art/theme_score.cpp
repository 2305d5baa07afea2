// The background music: a calm piece in A minor at 92 beats a minute, 36 bars (about a minute
// and a half) that end on the dominant so that the loop runs back into the opening. The tunes are
// written out; the accompaniment (strings, harp, bass, hand drums) is drawn from the chord of
// each bar, and a second voice follows the tune a third lower in its later sections.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "generators.h"

namespace vavodor::art {
namespace {

struct Chord {
  const char* name;
  int bass;                 // MIDI key of the root in the bass
  std::array<int, 3> pad;   // held chord
  std::array<int, 4> harp;  // arpeggio tones, low to high
};

// Keys: C4 = 60.
const Chord kAm{"Am", 45, {57, 60, 64}, {57, 64, 69, 72}};
const Chord kF{"F", 41, {53, 57, 60}, {53, 60, 65, 69}};
const Chord kC{"C", 48, {55, 60, 64}, {48, 55, 60, 64}};
const Chord kG{"G", 43, {55, 59, 62}, {55, 62, 67, 71}};
const Chord kE{"E", 40, {56, 59, 64}, {52, 59, 64, 68}};
const Chord kDm{"Dm", 38, {57, 62, 65}, {50, 57, 62, 65}};

struct Section {
  const char* name;
  std::vector<const Chord*> chords;  // one per bar
  std::vector<const char*> tune;     // one line per bar, or empty: no tune
  bool second;                       // the second voice joins in
};

const std::vector<const char*> kTuneA = {
    "E5 1/4 A4 1/8 B4 C5 1/4 E5",
    "F5 3/8 E5 1/8 D5 1/4 C5",
    "E5 1/4 G5 C5 E5 1/8 D5",
    "D5 1/2 B4 1/4 G4",
    "A4 1/8 C5 E5 1/4 A5 G5 1/8 E5",
    "F5 1/4 A5 G5 F5",
    "E5 1/4 D5 B4 D5",
    "E5 1/2. G#4 1/4",
};
const std::vector<const char*> kTuneB = {
    "D5 1/4 F5 A5 3/8 G5 1/8",    "E5 1/2 C5 1/4 E5",
    "F5 1/4 E5 1/8 D5 C5 1/4 A4", "G4 1/2. C5 1/4",
    "D5 1/8 E5 F5 1/4 A5 D6",     "C6 1/4 B5 1/8 A5 E5 1/2",
    "G#5 1/4 F5 E5 D5",           "B4 1/2 E5",
};

std::vector<Section> Form() {
  const std::vector<const Chord*> a = {&kAm, &kF, &kC, &kG, &kAm, &kF, &kG, &kE};
  const std::vector<const Chord*> b = {&kDm, &kAm, &kF, &kC, &kDm, &kAm, &kE, &kE};
  return {
      {"opening", {&kAm, &kF, &kC, &kG}, {}, false},
      {"tune A", a, kTuneA, false},
      {"tune A again, with the second voice", a, kTuneA, true},
      {"tune B", b, kTuneB, true},
      {"tune A, leading back to the opening", a, kTuneA, true},
  };
}

std::string KeyName(int key) {
  static constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
  return kNames[key % 12] + std::to_string(key / 12 - 1);
}

int KeyOf(const std::string& name) {
  static constexpr int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A .. G
  int pitch = kPitch[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++pitch;
    ++i;
  }
  return 12 * (std::stoi(name.substr(i)) + 1) + pitch;
}

// The note a third below in A minor; over the E chord its G is raised to G#.
int ThirdBelow(int key, const Chord& chord) {
  static constexpr int kNatural[7] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B
  int pc = key % 12;
  if (pc == 8) {
    pc = 7;  // G# counts as G
  }
  int index = 0;
  while (kNatural[index] != pc) {
    ++index;
  }
  const int degree = (key / 12) * 7 + index - 2;
  int result = (degree / 7) * 12 + kNatural[degree % 7];
  if (&chord == &kE && result % 12 == 7) {
    ++result;
  }
  return result;
}

// The tune's words with every note replaced by the one a third below.
std::string SecondVoice(const std::string& line, const Chord& chord) {
  std::istringstream words(line);
  std::string out;
  for (std::string w; words >> w;) {
    if (!out.empty()) {
      out += ' ';
    }
    out += (w[0] >= 'A' && w[0] <= 'G') ? KeyName(ThirdBelow(KeyOf(w), chord)) : w;
  }
  return out;
}

std::string Join(const int* keys, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += (i ? "+" : "") + KeyName(keys[i]);
  }
  return s;
}

class Writer {
 public:
  void Line(const std::string& text) { out << text << "\n"; }
  void Comment(const std::string& text) { out << "# " << text << "\n"; }
  std::string Text() const { return out.str(); }

 private:
  std::ostringstream out;
};

void Header(Writer& w, const Section& s, const Chord* first) {
  w.Comment(std::string(s.name) + ", from " + first->name);
}

}  // namespace

std::string MakeThemeScore() {
  const std::vector<Section> form = Form();
  Writer w;
  w.Comment("The demo world's background music, written by vavodor-art.");
  w.Comment("A minor, 36 bars; it ends on E so that the loop runs back into the opening.");
  w.Line("tempo 92");
  w.Line("time 4/4");

  w.Line("");
  w.Line("track tune program 74 channel 1 volume 100 pan 60");
  w.Line("vel 92 gate 92");
  for (const Section& s : form) {
    Header(w, s, s.chords[0]);
    if (s.tune.empty()) {
      w.Line("r " + std::to_string(s.chords.size()));
    }
    for (const char* bar : s.tune) {
      w.Line(bar);
    }
  }

  w.Line("");
  w.Line("track voice program 69 channel 2 volume 84 pan 76");
  w.Line("vel 70 gate 90");
  for (const Section& s : form) {
    Header(w, s, s.chords[0]);
    if (!s.second || s.tune.empty()) {
      w.Line("r " + std::to_string(s.chords.size()));
      continue;
    }
    for (size_t bar = 0; bar < s.tune.size(); ++bar) {
      w.Line(SecondVoice(s.tune[bar], *s.chords[bar]));
    }
  }

  w.Line("");
  w.Line("track strings program 49 channel 3 volume 78 pan 40");
  w.Line("vel 56 1");
  for (const Section& s : form) {
    Header(w, s, s.chords[0]);
    for (const Chord* c : s.chords) {
      w.Line(Join(c->pad.data(), c->pad.size()));
    }
  }

  w.Line("");
  w.Line("track harp program 47 channel 4 volume 90 pan 88");
  w.Line("vel 62 gate 95 1/8");
  static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  for (const Section& s : form) {
    Header(w, s, s.chords[0]);
    for (const Chord* c : s.chords) {
      std::string bar;
      for (int i : kPattern) {
        bar += (bar.empty() ? "" : " ") + KeyName(c->harp[i]);
      }
      w.Line(bar);
    }
  }

  w.Line("");
  w.Line("track bass program 33 channel 5 volume 96 pan 64");
  w.Line("vel 84 gate 85");
  for (const Section& s : form) {
    Header(w, s, s.chords[0]);
    for (const Chord* c : s.chords) {
      w.Line(KeyName(c->bass) + " 3/8 " + KeyName(c->bass) + " 1/8 " + KeyName(c->bass + 7) +
             " 1/4 " + KeyName(c->bass + 12));
    }
  }

  // Hand drums and a shaker on the percussion channel, from the first tune on.
  int bars = 0;
  for (const Section& s : form) {
    bars += static_cast<int>(s.chords.size());
  }
  const int opening = static_cast<int>(form[0].chords.size());
  w.Line("");
  w.Line("track drums channel 10 volume 88");
  w.Line("r " + std::to_string(opening));
  w.Line("repeat " + std::to_string(bars - opening));
  w.Line("vel 86 C#4 1/8 r r vel 58 C4 vel 80 C#4 r vel 58 C4 vel 66 C4");
  w.Line("end");
  w.Line("");
  w.Line("track shaker channel 10 volume 70");
  w.Line("r " + std::to_string(opening));
  w.Line("repeat " + std::to_string(bars - opening));
  w.Line(
      "vel 52 A#4 1/8 vel 34 A#4 vel 46 A#4 vel 34 A#4 vel 52 A#4 vel 34 A#4 vel 46 A#4 vel 34 "
      "A#4");
  w.Line("end");
  return w.Text();
}

}  // namespace vavodor::art
