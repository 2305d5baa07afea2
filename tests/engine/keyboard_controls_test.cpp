/*
 * Checks which engine calls one keyboard poll makes, and how jumps are spaced over several polls.
 * A recording engine keeps every call as text, so comparing one list checks the operations, their
 * arguments and their order. The table-driven cases start each poll with a new engine and new
 * controls. The cooldown tests keep one KeyboardControls across polls instead, because the
 * countdown lives in that object.
 */
#include "engine/keyboard_controls.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace vavodor {
namespace {

// Records the operations a poll calls, in order, instead of moving anything.
class RecordingEngine : public Engine {
 public:
  void MoveForward(bool run, bool strafe) override { Note("forward", run, strafe); }
  void MoveBackward(bool run, bool strafe) override { Note("backward", run, strafe); }
  void TurnLeft(bool run, bool strafe) override { Note("left", run, strafe); }
  void TurnRight(bool run, bool strafe) override { Note("right", run, strafe); }
  void LookDown(int32_t n) override { calls.push_back("down " + std::to_string(n)); }
  void LookUp(int32_t n) override { calls.push_back("up " + std::to_string(n)); }
  void LookStraight() override { calls.push_back("straight"); }
  void Jump(int32_t n) override { calls.push_back("jump " + std::to_string(n)); }
  void ThrowBall() override { calls.push_back("throw"); }

  // Never cleared, so a test with several polls finds the calls of all of them here.
  std::vector<std::string> calls;

 private:
  // Only a set flag adds a word, and run comes before strafe, so both together read "left run
  // strafe".
  void Note(const char* what, bool run, bool strafe) {
    calls.push_back(std::string(what) + (run ? " run" : "") + (strafe ? " strafe" : ""));
  }
};

struct PollCase {
  // Becomes part of the gtest name too, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  KeysDown keys;
  std::vector<std::string> calls;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PollCase& c, std::ostream* out) {
  *out << c.name;
}

// A case names just the keys that are held. They become plain flags, so their order in the list is
// lost and cannot affect the order of the calls.
KeysDown Keys(std::initializer_list<bool KeysDown::*> down) {
  KeysDown keys;
  for (bool KeysDown::*key : down)
    keys.*key = true;
  return keys;
}

class KeyboardPollTest : public ::testing::TestWithParam<PollCase> {};

TEST_P(KeyboardPollTest, CallsTheOperationsInOrder) {
  const PollCase& c = GetParam();
  RecordingEngine engine;
  KeyboardControls controls;
  // New controls start at 0, which is not above 5, so without this the jump cases would miss their
  // jump.
  controls.jumpCooldown = 100;  // a jump is allowed
  controls.ReadKeyboard(c.keys, engine);
  EXPECT_EQ(engine.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardPollTest,
    ::testing::Values(
        PollCase{"Nothing", Keys({}), {}},
        PollCase{"UpAndDownStepForwardThenBack",
                 Keys({&KeysDown::up, &KeysDown::down}),
                 {"forward", "backward"}},
        PollCase{"ShiftRuns", Keys({&KeysDown::up, &KeysDown::shift}), {"forward run"}},
        PollCase{"AltStrafes",
                 Keys({&KeysDown::left, &KeysDown::alt, &KeysDown::shift}),
                 {"left run strafe"}},
        PollCase{"XStrafes", Keys({&KeysDown::right, &KeysDown::x}), {"right strafe"}},
        PollCase{"UpWithAltIsPassedOn", Keys({&KeysDown::up, &KeysDown::alt}), {"forward strafe"}},
        PollCase{"EveryKeyInItsPlace",
                 Keys({&KeysDown::space, &KeysDown::insert, &KeysDown::home, &KeysDown::pageUp,
                       &KeysDown::pageDown, &KeysDown::right, &KeysDown::left, &KeysDown::down,
                       &KeysDown::up}),
                 {"forward", "backward", "left", "right", "down 12", "up 12", "straight", "throw",
                  "jump 64"}},
        PollCase{"TapBetweenPollsJumps", Keys({&KeysDown::spacePressed}), {"jump 64"}}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });

// The polls (counted from 1) at which a jump happens, over count polls.
std::vector<int> JumpPolls(int count, const std::vector<bool>& spaceAt) {
  RecordingEngine engine;
  KeyboardControls controls;
  std::vector<int> jumps;
  for (int poll = 1; poll <= count; ++poll) {
    KeysDown keys;
    // The access is unchecked, so spaceAt needs at least count entries.
    keys.space = spaceAt[static_cast<size_t>(poll - 1)];
    const size_t before = engine.calls.size();
    controls.ReadKeyboard(keys, engine);
    // Space is the only key ever set here, so a new call can only be a jump.
    if (engine.calls.size() > before)
      jumps.push_back(poll);
  }
  return jumps;
}

// Poll 1 finds 0, does not jump and wraps the counter. Poll 2 jumps and sets 5. Polls 3 to 8 find
// 5 down to 0, the last one wraps again, and poll 9 jumps.
TEST(JumpCooldownTest, HeldSpaceJumpsEverySeventhPollFromTheSecond) {
  EXPECT_EQ(JumpPolls(20, std::vector<bool>(20, true)), (std::vector<int>{2, 9, 16}));
}

TEST(JumpCooldownTest, CountsDownWithoutTheSpaceBarAndWrapsBelowZero) {
  RecordingEngine engine;
  KeyboardControls controls;
  controls.ReadKeyboard(KeysDown(), engine);
  EXPECT_EQ(controls.jumpCooldown, 4294967295u);  // 0 wraps: the next poll may jump
  KeysDown space;
  space.space = true;
  controls.ReadKeyboard(space, engine);
  EXPECT_EQ(controls.jumpCooldown, kJumpSpacing);
  // Six polls without a jump (5, 4, 3, 2, 1, 0 are not above 5), then the seventh may jump.
  for (int i = 0; i < 6; ++i)
    controls.ReadKeyboard(i == 2 ? space : KeysDown(), engine);
  // The press at i == 2 meets a cooldown of 3 and is dropped, not saved for later.
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"jump 64"}));
  controls.ReadKeyboard(space, engine);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"jump 64", "jump 64"}));
}

// Starts at 6, the lowest value that allows a jump. If the countdown still ran after the jump, 4
// would be left instead of 5.
TEST(JumpCooldownTest, AJumpEndsThePollBeforeTheCountdown) {
  RecordingEngine engine;
  KeyboardControls controls;
  controls.jumpCooldown = 6;
  KeysDown space;
  space.space = true;
  controls.ReadKeyboard(space, engine);
  EXPECT_EQ(controls.jumpCooldown, 5u);
}

}  // namespace
}  // namespace vavodor
