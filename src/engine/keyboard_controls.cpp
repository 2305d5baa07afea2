#include "engine/keyboard_controls.h"

#include "engine/engine.h"

namespace vavodor {

void KeyboardControls::ReadKeyboard(const KeysDown& keys, Engine& engine) {
  const bool run = keys.shift;
  const bool strafe = keys.x || keys.alt;
  if (keys.up) {
    engine.MoveForward(run, strafe);
  }
  if (keys.down) {
    engine.MoveBackward(run, strafe);
  }
  if (keys.left) {
    engine.TurnLeft(run, strafe);
  }
  if (keys.right) {
    engine.TurnRight(run, strafe);
  }
  if (keys.pageDown) {
    engine.LookDown(kLookStep);
  }
  if (keys.pageUp) {
    engine.LookUp(kLookStep);
  }
  if (keys.home) {
    engine.LookStraight();
  }
  if (keys.insert) {
    engine.ThrowBall();
  }
  // Unsigned on purpose: the counter passes 0 to 4294967295, which allows the next jump, so a
  // held space bar jumps every seventh poll.
  if ((keys.space || keys.spacePressed) && jumpCooldown > kJumpSpacing) {
    engine.Jump(kJumpLift);
    jumpCooldown = kJumpSpacing;
    return;
  }
  --jumpCooldown;
}

}  // namespace vavodor
