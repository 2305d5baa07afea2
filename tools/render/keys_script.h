// The input of a headless run: which steering keys are down in each frame.
//
// A keys file holds one line per run of frames, "<count> <key>[+<key>...]", with the keys up,
// down, left, right, shift, alt, x, pgup, pgdn, home, insert, space and none. Blank lines and
// lines starting with '#' are skipped. A key listed for a frame is down in that frame's poll (the
// space bar also counts as pressed since the previous poll); frames past the end have no key
// down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"
#include "engine/keyboard_controls.h"

namespace vavodor::render_tool {

struct KeyRun {
  int64_t count = 0;  // frames
  KeysDown keys;
};

class KeysScript {
 public:
  // Fails naming the file and the line (from 1) of the first malformed one.
  Status Parse(const std::string& text, const std::string& fileName);
  Status Load(const std::string& path);

  // The keys of frame (counted from 0).
  KeysDown ForFrame(int64_t frame) const;
  int64_t FrameCount() const;

 private:
  std::vector<KeyRun> runs;
  std::vector<int64_t> runEnds;  // frame after the last of each run
};

}  // namespace vavodor::render_tool
