/*
 * Measures the frame rate and works out how long to wait between frames, from times the caller
 * passes in.
 */
#include "app/frame_rate.h"

#include <algorithm>

namespace vavodor {

void FpsCounter::CountFrame(uint32_t now) {
  ++frameCount;
  // Unsigned difference: a wrap of the millisecond counter between the readings is harmless.
  if (now - periodStart >= kFpsPeriod) {
    // Whole division drops the rest: 122 frames give 30.
    fps = frameCount / 4;
    frameCount = 0;
    periodStart = now;
  }
}

void FpsCounter::Restart(uint32_t now) {
  frameCount = 0;
  fps = -1;
  periodStart = now;
}

std::string FpsPaneText(int32_t fps) {
  return fps >= 0 ? "Fps = " + std::to_string(fps) : std::string("Fps = ?");
}

void FramePacer::SetFrameRate(int32_t rate) {
  frameRate = std::clamp(rate, 0, kMaxFrameRate);
  period = frameRate > 0 ? 1000000 / frameRate : 0;
  nextFrame = -1;
}

int64_t FramePacer::WaitAfterFrame(int64_t now) {
  if (period == 0) {
    return 0;
  }
  // On time, the schedule advances by whole periods, so small delays do not add up.
  if (nextFrame < 0 || now - nextFrame > period) {
    nextFrame = now + period;
  } else {
    nextFrame += period;
  }
  return std::max<int64_t>(nextFrame - now, 0);
}

FrameWait SplitWait(int64_t wait, int64_t lead) {
  if (wait <= 0)
    return FrameWait{};
  if (lead <= 0)
    return FrameWait{wait, 0};
  // A wait of 10 with a lead of 3 splits into 7 and 3; a longer lead takes the whole wait.
  const int64_t after = std::min(lead, wait);
  return FrameWait{wait - after, after};
}

}  // namespace vavodor
