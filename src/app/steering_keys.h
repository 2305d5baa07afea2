// The steering keys between two polls, from the window system's key events. Steering reads the
// keys once a frame, and a tap can be shorter than a frame: a key pressed and released between
// two polls counts as held at the next poll, so a quick Page Up still looks up one step at
// 30 frames a second. Keys files and traces give the keys per poll and never pass through here.
#pragma once

#include <array>
#include <cstddef>

#include "engine/keyboard_controls.h"

namespace vavodor {

// The physical keys that steer. Shift and Alt are each two keys that act as one.
enum class SteeringKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kLeftShift,
  kRightShift,
  kLeftAlt,
  kRightAlt,
  kX,
  kPageUp,
  kPageDown,
  kHome,
  kInsert,
  kSpace,
};
inline constexpr size_t kSteeringKeyCount = size_t(SteeringKey::kSpace) + 1;

class SteeringKeys {
 public:
  // A key went down (an auto-repeat too) or up.
  void Press(SteeringKey key);
  void Release(SteeringKey key);

  // The keys at this poll: each is down when it is held now or was pressed since the previous
  // poll; spacePressed is the press of the space bar alone. The next poll starts afresh.
  KeysDown Poll();

 private:
  std::array<bool, kSteeringKeyCount> held{};
  std::array<bool, kSteeringKeyCount> pressed{};  // since the previous poll
};

}  // namespace vavodor
