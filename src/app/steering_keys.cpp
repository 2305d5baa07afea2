/*
 * Turns key events into one KeysDown per poll from two sets of flags: held follows the key itself,
 * while pressed remembers a press until the next Poll.
 */
#include "app/steering_keys.h"

namespace vavodor {

void SteeringKeys::Press(SteeringKey key) {
  held[size_t(key)] = true;
  pressed[size_t(key)] = true;
}

void SteeringKeys::Release(SteeringKey key) {
  // The pressed flag stays set, or a tap released before the poll would be lost.
  held[size_t(key)] = false;
}

KeysDown SteeringKeys::Poll() {
  const auto down = [this](SteeringKey key) { return held[size_t(key)] || pressed[size_t(key)]; };
  KeysDown keys;
  keys.up = down(SteeringKey::kUp);
  keys.down = down(SteeringKey::kDown);
  keys.left = down(SteeringKey::kLeft);
  keys.right = down(SteeringKey::kRight);
  keys.shift = down(SteeringKey::kLeftShift) || down(SteeringKey::kRightShift);
  keys.alt = down(SteeringKey::kLeftAlt) || down(SteeringKey::kRightAlt);
  keys.x = down(SteeringKey::kX);
  keys.pageUp = down(SteeringKey::kPageUp);
  keys.pageDown = down(SteeringKey::kPageDown);
  keys.home = down(SteeringKey::kHome);
  keys.insert = down(SteeringKey::kInsert);
  keys.space = down(SteeringKey::kSpace);
  keys.spacePressed = pressed[size_t(SteeringKey::kSpace)];
  // Cleared only after every key is read; held survives.
  pressed.fill(false);
  return keys;
}

}  // namespace vavodor
