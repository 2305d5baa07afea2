#include "keys_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame_bench.h"
#include "render/canvas.h"
#include "render/frame_threads.h"

namespace vavodor::render_tool {
namespace {

TEST(KeysScriptTest, RunsOfFramesWithTheirKeys) {
  KeysScript script;
  const Status status = script.Parse(
      "# a walk\n3 up\n\n2 left+shift+alt\r\n1 none\n1 space+x+pgup+pgdn+home+insert"
      "+down+right\n",
      "walk.keys");
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(script.FrameCount(), 7);
  EXPECT_TRUE(script.ForFrame(0).up);
  EXPECT_TRUE(script.ForFrame(2).up);
  EXPECT_FALSE(script.ForFrame(2).left);
  const KeysDown strafe = script.ForFrame(3);
  EXPECT_TRUE(strafe.left && strafe.shift && strafe.alt);
  EXPECT_FALSE(strafe.up);
  const KeysDown none = script.ForFrame(5);
  EXPECT_FALSE(none.up || none.left || none.space || none.spacePressed);
  const KeysDown all = script.ForFrame(6);
  EXPECT_TRUE(all.space && all.spacePressed && all.x && all.pageUp && all.pageDown && all.home &&
              all.insert && all.down && all.right);
  // Past the end nothing is down.
  const KeysDown after = script.ForFrame(7);
  EXPECT_FALSE(after.up || after.down || after.space);
}

TEST(KeysScriptTest, MalformedLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {Case{"1 up\nfive up\n", "walk.keys:2: the frame count \"five\""},
                        Case{"1 up\n2 up+jump\n", "walk.keys:2: unknown key \"jump\""},
                        Case{"0 up\n", "walk.keys:1: the frame count \"0\""},
                        Case{"-3 up\n", "walk.keys:1: the frame count \"-3\""},
                        Case{"3\n", "walk.keys:1: expected"},
                        Case{"\n\n3 up left\n", "walk.keys:3: expected one key list"},
                        Case{"2 up+\n", "walk.keys:1: unknown key \"\""}}) {
    KeysScript script;
    const Status status = script.Parse(c.text, "walk.keys");
    ASSERT_FALSE(status.ok()) << c.text;
    EXPECT_EQ(status.message().rfind(c.expected, 0), 0u) << status.message();
    EXPECT_EQ(script.FrameCount(), 0);
  }
}

TEST(KeysScriptTest, AMissingFileIsReported) {
  KeysScript script;
  const Status status = script.Load("/nonexistent/walk.keys");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("/nonexistent/walk.keys"), std::string::npos);
  // A directory reads as empty and must not pass for a script without keys.
  const std::string dir = ::testing::TempDir();
  const Status directory = script.Load(dir);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.message(), dir + ": is a directory, not a keys file");
}

TEST(FrameBenchTest, MedianOfOddAndEvenCounts) {
  EXPECT_EQ(Median({}), 0.0);
  EXPECT_EQ(Median({5.0, 1.0, 3.0}), 3.0);
  EXPECT_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5);
}

// A walk's cost is its total time: a few slow frames (a wide view) move the mean and not the
// median, and the mean is the headline figure.
TEST(FrameBenchTest, FiguresAreTheMeanWithTheMedianBeside) {
  const FrameFigures walk = SummariseFrames({1.0, 1.0, 1.0, 9.0, 13.0});
  EXPECT_EQ(walk.frames, 5);
  EXPECT_EQ(walk.meanNs, 5.0);
  EXPECT_EQ(walk.medianNs, 1.0);
  const FrameFigures none = SummariseFrames({});
  EXPECT_EQ(none.frames, 0);
  EXPECT_EQ(none.meanNs, 0.0);
  EXPECT_EQ(none.medianNs, 0.0);
}

// The pool's pieces fill the frame exactly as one thread fills it, pixel for pixel, whatever the
// row order: what the pool's fill figure times is the whole frame's work, once. A frame the pool
// would draw at once has no such figure.
TEST(FrameBenchTest, ThePoolFillsTheFrameAsOneThreadDoes) {
  std::vector<uint8_t> texture(128 * 128);
  for (size_t i = 0; i < texture.size(); ++i)
    texture[i] = static_cast<uint8_t>(i * 37 ^ i >> 7);
  std::vector<uint8_t> colors(256 * 256);
  for (size_t i = 0; i < colors.size(); ++i)
    colors[i] = static_cast<uint8_t>(i * 11 ^ i >> 8);
  FrameThreads pool(3);
  for (const int32_t order : {kTopDown, kBottomUp}) {
    SCOPED_TRACE(testing::Message() << "row order " << order);
    Canvas canvas;
    ASSERT_EQ(canvas.Init(480, 300, order, colors.data(), nullptr), 1);
    constexpr int32_t kRepetitions = 3;
    EXPECT_GT(MeasurePoolFillNs(pool, canvas, texture.data(), kRepetitions), 0.0);
    // The pool's last fill is the one of twice as many repetitions on one thread.
    std::vector<uint8_t> alone(480 * 300);
    MeasureFillNsPerPixel(texture.data(), canvas.colorTable, alone.data(), 480, 300,
                          2 * kRepetitions);
    int32_t differing = 0;
    for (int32_t row = 0; row < 300; ++row) {
      for (int32_t column = 0; column < 480; ++column)
        differing += canvas.rowTable[row][column] != alone[row * 480 + column];
    }
    EXPECT_EQ(differing, 0);
  }
  Canvas small;
  ASSERT_EQ(small.Init(160, 100, kTopDown, colors.data(), nullptr), 1);
  EXPECT_EQ(MeasurePoolFillNs(pool, small, texture.data(), 3), 0.0);
}

}  // namespace
}  // namespace vavodor::render_tool
