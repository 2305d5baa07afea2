// The keyboard half of steering: from the keys down in one poll to the engine's movement
// operations. How the key state is read (a window system, a script of keys) is the caller's.
//
// The shell polls once per frame, before the engine's Frame. Every key acts independently, in a
// fixed order, so keys held together all act in the same frame. Movement is a fixed amount per
// poll: the speed follows the frame rate.
#pragma once

#include <cstdint>

namespace vavodor {

class Engine;

// The state of the steering keys at one poll.
struct KeysDown {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool shift = false;         // run
  bool alt = false;           // strafe
  bool x = false;             // strafe
  bool pageUp = false;        // look up
  bool pageDown = false;      // look down
  bool home = false;          // look straight
  bool insert = false;        // throw a ball
  bool space = false;         // jump: down now
  bool spacePressed = false;  // jump: pressed at some time since the previous poll
};

// Pitch change per poll of Page Up or Page Down, and the lift of a jump in world units.
inline constexpr int32_t kLookStep = 12;
inline constexpr int32_t kJumpLift = 64;
// The value jumpCooldown gets from a jump; a jump needs it above this.
inline constexpr uint32_t kJumpSpacing = 5;

class KeyboardControls {
 public:
  // Calls the engine's operations for the keys down, in the order forward, backward, left,
  // right, look down, look up, look straight, throw, jump.
  void ReadKeyboard(const KeysDown& keys, Engine& engine);

  // Spaces jumps apart: set to 5 by a jump, counted down (wrapping below 0) by every poll
  // without one. It starts at 0, so the first poll cannot jump and the second can.
  uint32_t jumpCooldown = 0;
};

}  // namespace vavodor
