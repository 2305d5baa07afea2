// The world compiler's music: the input is a score file, turned into a MIDI file as a world
// build does it. The MIDI file must be whole: a header chunk, then track chunks that end where
// the file ends.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "world_assets.h"

namespace {

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void CheckChunks(const std::vector<uint8_t>& midi) {
  size_t at = 0;
  int chunks = 0;
  while (at < midi.size()) {
    if (midi.size() - at < 8)
      vavodor::fuzz::Fail("a MIDI chunk header cut off");
    const std::string type(midi.begin() + at, midi.begin() + at + 4);
    if (type != (chunks == 0 ? "MThd" : "MTrk"))
      vavodor::fuzz::Fail("a MIDI chunk of type " + type);
    const size_t length = BigEndian(midi, at + 4);
    if (length > midi.size() - at - 8)
      vavodor::fuzz::Fail("a MIDI chunk longer than the file");
    at += 8 + length;
    ++chunks;
  }
  if (chunks < 2)
    vavodor::fuzz::Fail("a MIDI file without a track");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("fuzz.score");
  vavodor::fuzz::WriteFile(path, data, size);
  std::vector<uint8_t> midi;
  const vavodor::Status status = vavodor::world::ScoreToMidi(path, midi);
  if (!status.ok()) {
    if (status.message().find(path) == std::string::npos)
      vavodor::fuzz::Fail("the message does not name the score: " + status.message());
    return 0;
  }
  CheckChunks(midi);
  return 0;
}
