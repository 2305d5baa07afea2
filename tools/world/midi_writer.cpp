// Standard MIDI Files from scores. Events are written without running status, each with its own
// status byte, which costs a few bytes and keeps the writer simple; a note ends with a note-off
// (velocity 64). At one tick, note-offs come before note-ons, so a note struck again at once is
// heard again.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "score.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgram = 0xC0;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v >> 16);
  PutU16(out, v & 0xFFFF);
}

// A variable-length quantity: 7 bits per byte, most significant first, the high bit set on every
// byte but the last.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) {
    out.push_back(bytes[--n] | 0x80);
  }
  out.push_back(bytes[0]);
}

// Events of one track at absolute times, turned into a chunk with delta times.
class TrackWriter {
 public:
  void Add(int32_t tick, std::vector<uint8_t> bytes, bool noteOn = false) {
    events.push_back(Event{tick, noteOn, std::move(bytes)});
  }
  void AddMeta(int32_t tick, uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes{kMeta, type};
    PutVarLen(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(tick, std::move(bytes));
  }

  void WriteChunk(int32_t endTick, std::vector<uint8_t>& out) {
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
      return x.tick != y.tick ? x.tick < y.tick : (!x.noteOn && y.noteOn);
    });
    std::vector<uint8_t> body;
    int32_t now = 0;
    for (const Event& e : events) {
      PutVarLen(body, static_cast<uint32_t>(e.tick - now));
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
      now = e.tick;
    }
    PutVarLen(body, static_cast<uint32_t>(std::max(0, endTick - now)));
    body.insert(body.end(), {kMeta, kMetaEndOfTrack, 0});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }

 private:
  struct Event {
    int32_t tick;
    bool noteOn;
    std::vector<uint8_t> bytes;
  };
  std::vector<Event> events;
};

uint8_t Log2(int32_t v) {
  uint8_t n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

}  // namespace

std::vector<uint8_t> WriteMidi(const Score& score) {
  int32_t end = 0;
  for (const ScoreTrack& t : score.tracks) {
    end = std::max(end, t.end);
    for (const ScoreNote& n : t.notes) {
      end = std::max(end, n.start + n.length);
    }
  }

  std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
  PutU32(out, 6);
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(score.tracks.size() + 1));
  PutU16(out, kTicksPerQuarter);

  TrackWriter conductor;
  // Numerator, denominator as a power of two, MIDI clocks per metronome click, 32nds per quarter.
  conductor.AddMeta(0, kMetaTimeSignature,
                    {static_cast<uint8_t>(score.beatsPerBar), Log2(score.beatUnit), 24, 8});
  const uint32_t microsPerQuarter = static_cast<uint32_t>(60000000 / score.tempo);
  conductor.AddMeta(
      0, kMetaTempo,
      {static_cast<uint8_t>(microsPerQuarter >> 16), static_cast<uint8_t>(microsPerQuarter >> 8),
       static_cast<uint8_t>(microsPerQuarter)});
  conductor.WriteChunk(end, out);

  for (const ScoreTrack& t : score.tracks) {
    TrackWriter w;
    const uint8_t ch = t.channel & 0x0F;
    w.AddMeta(0, kMetaTrackName, std::vector<uint8_t>(t.name.begin(), t.name.end()));
    if (t.volume >= 0) {
      w.Add(0, {static_cast<uint8_t>(kController | ch), 7, static_cast<uint8_t>(t.volume)});
    }
    if (t.pan >= 0) {
      w.Add(0, {static_cast<uint8_t>(kController | ch), 10, static_cast<uint8_t>(t.pan)});
    }
    w.Add(0, {static_cast<uint8_t>(kProgram | ch), t.program});
    for (const ScoreNote& n : t.notes) {
      w.Add(n.start, {static_cast<uint8_t>(kNoteOn | ch), n.key, n.velocity}, true);
      w.Add(n.start + n.length, {static_cast<uint8_t>(kNoteOff | ch), n.key, 64});
    }
    w.WriteChunk(end, out);
  }
  return out;
}

Status ScoreToMidi(const std::string& scorePath, std::vector<uint8_t>& midi) {
  std::ifstream in(scorePath, std::ios::binary);
  if (!in) {
    return Status::Error(scorePath + ": cannot open the score");
  }
  std::ostringstream text;
  text << in.rdbuf();
  Score score;
  if (Status s = ParseScore(text.str(), scorePath, score); !s) {
    return s;
  }
  midi = WriteMidi(score);
  return Status::Ok();
}

}  // namespace vavodor::world
