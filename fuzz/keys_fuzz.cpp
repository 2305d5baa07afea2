// The headless renderer's keys file: the input is the file, loaded as vavodor-render loads it;
// a loaded script is asked for the keys of frames across its whole length and beyond.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "keys_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("FUZZ.KEYS");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::render_tool::KeysScript script;
  const vavodor::Status status = script.Load(path);
  if (!status.ok()) {
    if (status.message().find(path) == std::string::npos)
      vavodor::fuzz::Fail("the message does not name the file: " + status.message());
    if (script.FrameCount() != 0)
      vavodor::fuzz::Fail("a script that failed to load still has frames");
    return 0;
  }
  const int64_t frames = script.FrameCount();
  if (frames < 0)
    vavodor::fuzz::Fail("a negative frame count");
  for (int64_t frame = -1; frame <= frames; frame += 1 + frames / 64)
    script.ForFrame(frame);
  const vavodor::KeysDown after = script.ForFrame(frames);
  if (after.up || after.down || after.left || after.right || after.space || after.insert)
    vavodor::fuzz::Fail("keys down after the script's last frame");
  return 0;
}
