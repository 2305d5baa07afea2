/*
 * Checks the frame rate count and the timing between frames, on made-up clock readings instead of
 * real time. FpsCounter is fed millisecond readings and gives a rate once 4000 ms have passed.
 * FramePacer takes microseconds and answers how long to wait for the next frame, and SplitWait
 * divides such a wait in two.
 */
#include "app/frame_rate.h"

#include <gtest/gtest.h>

namespace vavodor {
namespace {

// Spreads the readings evenly so that the last one falls exactly on start + period. Unsigned
// addition lets them run past the counter's wrap.
void CountFrames(FpsCounter& counter, int frames, uint32_t start, uint32_t period) {
  for (int i = 1; i <= frames; ++i) {
    counter.CountFrame(start + period * uint32_t(i) / uint32_t(frames));
  }
}

TEST(FpsCounterTest, RateIsTheFramesOfAWholePeriodOverFour) {
  struct Case {
    int frames;
    int32_t fps;
  };
  // The division by 4 seconds drops the remainder: 121 frames give 30, and 3 give 0.
  for (const Case& c : {Case{121, 30}, Case{3, 0}, Case{4, 1}, Case{400, 100}}) {
    FpsCounter counter(1000);
    CountFrames(counter, c.frames, 1000, 4000);
    EXPECT_EQ(counter.Fps(), c.fps) << c.frames;
    EXPECT_EQ(counter.FrameCount(), 0);
  }
}

TEST(FpsCounterTest, NoRateBeforeThePeriodCloses) {
  FpsCounter counter(0);
  for (uint32_t t = 0; t < 3999; t += 33) {
    counter.CountFrame(t);
  }
  // The last reading was 121 × 33 = 3993, still short of the period; -1 stands for no rate yet.
  EXPECT_EQ(counter.Fps(), -1);
  EXPECT_EQ(FpsPaneText(counter.Fps()), "Fps = ?");
  counter.CountFrame(4000);
  EXPECT_EQ(FpsPaneText(counter.Fps()), "Fps = " + std::to_string(counter.Fps()));
  EXPECT_EQ(FpsPaneText(30), "Fps = 30");
}

TEST(FpsCounterTest, PeriodClosesAcrossAWrapOfTheMillisecondCounter) {
  const uint32_t start = 0xFFFFF800u;  // 2048 ms before the counter wraps to 0
  FpsCounter counter(start);
  CountFrames(counter, 120, start, 3999);  // the last readings are past the wrap
  EXPECT_EQ(counter.Fps(), -1);
  // As a 32-bit value this reading is 1952, less than start; only an unsigned difference makes the
  // elapsed time 4000.
  counter.CountFrame(start + 4000);
  EXPECT_EQ(counter.Fps(), 30);
}

TEST(FpsCounterTest, RestartForgetsTheRate) {
  FpsCounter counter(0);
  CountFrames(counter, 121, 0, 4000);
  ASSERT_EQ(counter.Fps(), 30);
  counter.Restart(5000);
  EXPECT_EQ(counter.Fps(), -1);
  counter.CountFrame(8999);
  EXPECT_EQ(counter.Fps(), -1);
  // 4000 ms after the restart, with two frames counted: 2 / 4 = 0.
  counter.CountFrame(9000);
  EXPECT_EQ(counter.Fps(), 0);
}

TEST(FramePacerTest, SpacesFramesEvenlyAndSleepsTheRest) {
  FramePacer pacer(25);  // 40 ms
  EXPECT_EQ(pacer.WaitAfterFrame(0), 40000);
  // The next frame is due at 80000, and 80000 - 45000 = 35000.
  EXPECT_EQ(pacer.WaitAfterFrame(40000 + 5000), 35000);  // a frame that took 5 ms
  EXPECT_EQ(pacer.WaitAfterFrame(80000 + 100), 39900);
  // Late by less than a period: the schedule holds.
  EXPECT_EQ(pacer.WaitAfterFrame(130000), 30000);
  // Due at 200000 and called at 200000, so nothing is left to wait.
  EXPECT_EQ(pacer.WaitAfterFrame(160000 + 40000), 0);
  EXPECT_EQ(pacer.WaitAfterFrame(200100), 39900);
  // Late by more: a new schedule from now, no burst of catching up.
  EXPECT_EQ(pacer.WaitAfterFrame(500000), 40000);
}

TEST(FramePacerTest, ZeroIsNoCapAndRatesAreLimited) {
  FramePacer pacer(0);
  EXPECT_EQ(pacer.WaitAfterFrame(0), 0);
  EXPECT_EQ(pacer.WaitAfterFrame(1), 0);
  pacer.SetFrameRate(-5);
  EXPECT_EQ(pacer.FrameRate(), 0);
  pacer.SetFrameRate(100000);
  EXPECT_EQ(pacer.FrameRate(), kMaxFrameRate);
  EXPECT_EQ(FramePacer().FrameRate(), 30);
}

// The wait between frames is split around waking the drawing threads ahead of the next frame.
TEST(FrameWaitTest, TheLeadComesOffTheEndOfTheWait) {
  struct Case {
    const char* what;
    int64_t wait;
    int64_t lead;
    FrameWait expected;
    bool wakesAhead;
  };
  const Case cases[] = {
      {"a lead shorter than the wait", 33000, 4000, {29000, 4000}, true},
      {"a lead longer than the wait: woken at once", 3000, 4000, {0, 3000}, true},
      {"nothing to wake", 33000, 0, {33000, 0}, false},
      {"frames back to back find the threads running", 0, 4000, {0, 0}, false},
  };
  for (const Case& c : cases) {
    // before and after add up to the wait: 29000 + 4000 = 33000. A lead longer than the wait is
    // cut to it.
    const FrameWait got = SplitWait(c.wait, c.lead);
    EXPECT_EQ(got.before, c.expected.before) << c.what;
    EXPECT_EQ(got.after, c.expected.after) << c.what;
    EXPECT_EQ(got.WakesAhead(), c.wakesAhead) << c.what;
  }
}

}  // namespace
}  // namespace vavodor
