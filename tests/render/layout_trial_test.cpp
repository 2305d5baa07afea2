#include "render/layout_trial.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace vavodor {
namespace {

using Layout = LayoutTrial::Layout;

const std::vector<Layout> kCuts = {{10, 1}, {10, 2}, {10, 4}, {5, 4}};

// Frames of a whole trial: every try of the default and of each other candidate in turn.
int32_t TrialFrames(size_t candidates) {
  const auto tries = static_cast<int32_t>(2 * (candidates - 1) * LayoutTrial::kRounds + 1);
  return tries * (LayoutTrial::kSettlingFrames + LayoutTrial::kMeasuredFrames);
}

// Draws frames as the trial says, each costing cost(candidate, frame) ns, until the trial has
// chosen; gives back the candidates drawn, in order.
std::vector<int32_t> RunTrial(LayoutTrial& trial,
                              const std::function<int64_t(int32_t, int32_t)>& cost) {
  std::vector<int32_t> drawn;
  for (int32_t frame = 0; trial.Trying() && frame < 10'000; ++frame) {
    drawn.push_back(trial.CurrentIndex());
    trial.Measured(cost(trial.CurrentIndex(), frame));
  }
  return drawn;
}

TEST(LayoutTrial, TriesEveryCutBetweenTriesOfTheDefaultAndKeepsToTheClearlyFastest) {
  struct Case {
    const char* what;
    std::vector<int64_t> ns;  // a frame's cost, per candidate
    int32_t chosen;
  };
  const Case cases[] = {
      {"the fastest by far", {100'000, 90'000, 80'000, 120'000}, 2},
      {"one only a little faster: the default stays", {100'000, 96'000, 101'000, 99'000}, 0},
      {"none faster", {100'000, 130'000, 110'000, 150'000}, 0},
      {"the last", {100'000, 100'000, 100'000, 50'000}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutTrial trial;
    trial.Start(640, 400, kCuts);
    ASSERT_TRUE(trial.IsFor(640, 400));
    EXPECT_FALSE(trial.IsFor(640, 401));
    const std::vector<int32_t> drawn = RunTrial(
        trial, [&](int32_t candidate, int32_t) { return c.ns[static_cast<size_t>(candidate)]; });
    ASSERT_EQ(static_cast<int32_t>(drawn.size()), TrialFrames(kCuts.size()));
    const int32_t tryFrames = LayoutTrial::kSettlingFrames + LayoutTrial::kMeasuredFrames;
    for (size_t f = 0; f < drawn.size(); ++f) {
      const auto k = static_cast<int32_t>(f) / tryFrames;
      const int32_t expected = k % 2 == 0 ? 0 : 1 + (k / 2) % 3;
      ASSERT_EQ(drawn[f], expected) << "frame " << f;
    }
    EXPECT_EQ(trial.CurrentIndex(), c.chosen);
    EXPECT_EQ(trial.Current(), kCuts[static_cast<size_t>(c.chosen)]);
  }
}

// A frame's cost follows the view: a walk whose frames grow cheaper frame by frame, for every cut
// alike, makes no cut look faster, since each try is set against the tries of the default just
// before and after it. Nor does a frame of ten times the cost now and then (a thread put aside
// by the system), nor a cut faster in only some rounds.
TEST(LayoutTrial, NeitherTheViewNorOddFramesNorLuckyRoundsChooseACut) {
  struct Case {
    const char* what;
    std::function<int64_t(int32_t, int32_t)> cost;
    int32_t chosen;
  };
  const int32_t tryFrames = LayoutTrial::kSettlingFrames + LayoutTrial::kMeasuredFrames;
  const int32_t roundFrames = 2 * 3 * tryFrames;
  const Case cases[] = {
      {"frames cheaper by 0.2 % each, every cut alike",
       [](int32_t, int32_t frame) { return int64_t{100'000} - 200 * frame; }, 0},
      {"frames cheaper by 0.2 % each, the last cut 10 % faster",
       [](int32_t c, int32_t frame) {
         return (int64_t{100'000} - 200 * frame) * (c == 3 ? 90 : 100) / 100;
       },
       3},
      {"every fifth frame ten times as long, the default's among them",
       [](int32_t, int32_t frame) { return frame % 5 == 0 ? 1'000'000 : 100'000; }, 0},
      {"the second cut half the time in three rounds of five, 1.2 times in the others",
       [=](int32_t c, int32_t frame) -> int64_t {
         if (c != 1)
           return 100'000;
         return frame / roundFrames < 3 ? 50'000 : 120'000;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutTrial trial;
    trial.Start(1920, 1200, kCuts);
    RunTrial(trial, c.cost);
    EXPECT_EQ(trial.CurrentIndex(), c.chosen);
  }
}

TEST(LayoutTrial, TriesAgainAfterKeepingItsChoiceAndNeverWithOneCandidate) {
  LayoutTrial trial;
  trial.Start(640, 400, kCuts);
  RunTrial(trial, [](int32_t c, int32_t) { return c == 1 ? 50'000 : 100'000; });
  ASSERT_EQ(trial.CurrentIndex(), 1);
  for (int32_t frame = 1; frame < LayoutTrial::kKeptFrames; ++frame) {
    trial.Measured(50'000);
    ASSERT_FALSE(trial.Trying()) << "frame " << frame;
    ASSERT_EQ(trial.CurrentIndex(), 1);
  }
  trial.Measured(50'000);
  EXPECT_TRUE(trial.Trying());
  EXPECT_EQ(trial.CurrentIndex(), 0);  // the default first again
  EXPECT_TRUE(trial.IsFor(640, 400));

  LayoutTrial alone;
  alone.Start(640, 400, {{10, 1}});
  EXPECT_FALSE(alone.Trying());
  for (int32_t frame = 0; frame < 2 * LayoutTrial::kKeptFrames; ++frame)
    alone.Measured(100'000);
  EXPECT_FALSE(alone.Trying());
  EXPECT_EQ(alone.Current(), (Layout{10, 1}));
}

}  // namespace
}  // namespace vavodor
