// Frame timing: the frame-rate measurement shown in the status bar, and the pacing that keeps
// the loop at the configured frame rate. The engine moves a fixed amount per frame, so without
// a cap today's machines would run the viewer across the world in an instant. Times are given
// by the caller, so both are plain arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace vavodor {

inline constexpr uint32_t kFpsPeriod = 4000;  // ms

// Counts frames over 4-second periods; the rate is the frames of the last whole period / 4.
class FpsCounter {
 public:
  explicit FpsCounter(uint32_t now) : periodStart(now) {}

  // Counts one frame at now (ms, a wrapping counter); the frame that closes a period is counted
  // in it.
  void CountFrame(uint32_t now);
  // Forgets the current period and the last rate: shown as "?" until a new period closes.
  void Restart(uint32_t now);

  int32_t Fps() const { return fps; }  // -1 until a period has closed
  int32_t FrameCount() const { return frameCount; }

 private:
  int32_t fps = -1;
  int32_t frameCount = 0;
  uint32_t periodStart;  // ms
};

// "Fps = 30", or "Fps = ?" before the first period has closed.
std::string FpsPaneText(int32_t fps);

inline constexpr int32_t kDefaultFrameRate = 30;  // frames per second
inline constexpr int32_t kMaxFrameRate = 1000;

// Spaces frames 1/frameRate seconds apart; frame rate 0 means no cap. A frame that comes late
// starts a new schedule rather than letting the following frames catch up in a burst.
class FramePacer {
 public:
  explicit FramePacer(int32_t frameRate = kDefaultFrameRate) { SetFrameRate(frameRate); }

  void SetFrameRate(int32_t frameRate);
  int32_t FrameRate() const { return frameRate; }

  // Called once per frame at now (µs, monotonic): how long to sleep (µs) before the next frame
  // may start. 0 without a cap.
  int64_t WaitAfterFrame(int64_t now);

 private:
  int32_t frameRate = kDefaultFrameRate;
  int64_t period = 0;      // µs, 0 without a cap
  int64_t nextFrame = -1;  // µs, -1 before the first frame
};

// A wait between frames around waking the drawing threads ahead of the next frame
// (Engine::PrepareFrame): sleep before, wake them if there is a wait after, sleep after. Frames
// back to back (no wait) find the threads still running, and a lead of 0 means there is nothing
// to wake.
struct FrameWait {
  int64_t before = 0;  // µs
  int64_t after = 0;   // µs
  bool WakesAhead() const { return after > 0; }
};
FrameWait SplitWait(int64_t wait, int64_t lead);

}  // namespace vavodor
