/*
 * Checks that a key tapped between two polls is not lost: SteeringKeys must show it as held in the
 * next poll and let it go in the one after. The first test plays scripted sequences of presses,
 * releases and polls, and compares each poll as text. The second passes the polls on through
 * KeyboardControls to an engine that records its calls, to show that one tap leads to one action.
 * Order matters throughout, since a poll uses up the taps gathered before it.
 */
#include "app/steering_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace vavodor {
namespace {

using K = SteeringKey;

// The keys of one poll as text, "pgup space (pressed)", to compare whole polls at once.
std::string Names(const KeysDown& k) {
  std::string out;
  const auto add = [&out](bool on, const char* name) {
    if (on) {
      out += out.empty() ? "" : " ";
      out += name;
    }
  };
  // The order of these calls fixes the order of names in the expected texts, whatever order the
  // keys were pressed in: Insert, Space, Page Down reads "pgdn insert space (pressed)".
  add(k.up, "up");
  add(k.down, "down");
  add(k.left, "left");
  add(k.right, "right");
  add(k.shift, "shift");
  add(k.alt, "alt");
  add(k.x, "x");
  add(k.pageUp, "pgup");
  add(k.pageDown, "pgdn");
  add(k.home, "home");
  add(k.insert, "insert");
  add(k.space, "space");
  add(k.spacePressed, "(pressed)");
  return out;
}

// One step of a sequence: a key goes down or up, or the frame polls and sees `expected`.
struct Step {
  char what;  // '+' press, '-' release, 'P' poll
  K key = K::kUp;
  const char* expected = "";
};
Step Press(K key) {
  return {'+', key};
}
Step Release(K key) {
  return {'-', key};
}
// The key is only a filler here, needed to reach the third field, and is not looked at for a poll.
Step PollSees(const char* expected) {
  return {'P', K::kUp, expected};
}

TEST(SteeringKeysTest, ATapBetweenTwoPollsIsHeldForOnePoll) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the space bar case each Press, auto-repeat included, marks one poll as "(pressed)". The
  // third poll has no new Press before it, so it sees plain "space" although the key is still
  // down.
  const Case cases[] = {
      {"a tap shorter than a frame",
       {Press(K::kPageUp), Release(K::kPageUp), PollSees("pgup"), PollSees("")}},
      {"a key held over several polls",
       {Press(K::kUp), PollSees("up"), PollSees("up"), Release(K::kUp), PollSees("")}},
      {"tapped twice in one frame counts once, then not again",
       {Press(K::kHome), Release(K::kHome), Press(K::kHome), Release(K::kHome), PollSees("home"),
        PollSees("")}},
      {"released and pressed again while held",
       {Press(K::kLeft), PollSees("left"), Release(K::kLeft), Press(K::kLeft), PollSees("left"),
        Release(K::kLeft), PollSees("")}},
      {"several taps in one frame act together",
       {Press(K::kInsert), Release(K::kInsert), Press(K::kSpace), Release(K::kSpace),
        Press(K::kPageDown), Release(K::kPageDown), PollSees("pgdn insert space (pressed)")}},
      {"the space bar's press is reported once while it is held",
       {Press(K::kSpace), PollSees("space (pressed)"), Press(K::kSpace) /* auto-repeat */,
        PollSees("space (pressed)"), PollSees("space"), Release(K::kSpace), PollSees("")}},
      {"either Shift runs, until both are up",
       {Press(K::kLeftShift), Press(K::kRightShift), Release(K::kLeftShift), PollSees("shift"),
        Release(K::kRightShift), PollSees("")}},
      {"a tapped Alt with a held arrow strafes in that poll",
       {Press(K::kRight), Press(K::kRightAlt), Release(K::kRightAlt), PollSees("right alt"),
        PollSees("right")}},
      {"X strafes", {Press(K::kX), Press(K::kDown), PollSees("down x")}},
      {"a release without a press", {Release(K::kUp), PollSees("")}},
  };
  for (const Case& c : cases) {
    // New for each case, so that no held key or pending tap carries over from the one before.
    SteeringKeys keys;
    int poll = 0;
    for (const Step& step : c.steps) {
      if (step.what == '+') {
        keys.Press(step.key);
      } else if (step.what == '-') {
        keys.Release(step.key);
      } else {
        ++poll;
        EXPECT_EQ(Names(keys.Poll()), step.expected) << c.name << ", poll " << poll;
      }
    }
  }
}

// Records the look, throw and jump operations a poll calls.
class RecordingEngine : public Engine {
 public:
  // The argument is recorded with the name, so a step of the wrong size fails as well as a wrong
  // operation. Operations not overridden here leave no trace in calls.
  void LookDown(int32_t n) override { calls.push_back("look down " + std::to_string(n)); }
  void LookUp(int32_t n) override { calls.push_back("look up " + std::to_string(n)); }
  void LookStraight() override { calls.push_back("look straight"); }
  void Jump(int32_t n) override { calls.push_back("jump " + std::to_string(n)); }
  void ThrowBall() override { calls.push_back("throw"); }
  std::vector<std::string> calls;
};

// The keys that used to be lost when tapped quickly: each quick tap acts exactly once.
TEST(SteeringKeysTest, QuickTapsSteerOnce) {
  const struct {
    K key;
    const char* call;
  } cases[] = {
      {K::kPageUp, "look up 12"}, {K::kPageDown, "look down 12"}, {K::kHome, "look straight"},
      {K::kInsert, "throw"},      {K::kSpace, "jump 64"},
  };
  for (const auto& c : cases) {
    SteeringKeys keys;
    KeyboardControls controls;
    RecordingEngine engine;
    // No key is down in these two polls, so they must add no call: the list is compared as a whole
    // at the end.
    controls.ReadKeyboard(keys.Poll(), engine);
    controls.ReadKeyboard(keys.Poll(), engine);  // the second poll may jump
    keys.Press(c.key);
    keys.Release(c.key);
    // The first of the ten polls sees the tap. The other nine are there to catch an action that
    // repeats or a key that stays stuck.
    for (int frame = 0; frame < 10; ++frame) {
      controls.ReadKeyboard(keys.Poll(), engine);
    }
    // Equality with a list of one fails both for a lost tap, which leaves it empty, and for one
    // that acts twice.
    EXPECT_EQ(engine.calls, std::vector<std::string>{c.call}) << c.call;
  }
}

}  // namespace
}  // namespace vavodor
