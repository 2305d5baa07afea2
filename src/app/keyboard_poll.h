// Reading the keyboard through SDL: the steering keys' state once per frame, and key presses as
// the accelerator table sees them.
#pragma once

#include <SDL.h>

#include "app/menu_resources.h"
#include "engine/keyboard_controls.h"

namespace vavodor {

// The steering keys as they are now. spacePressed is the caller's: whether a space-bar press
// came in since the previous poll (a tap shorter than a frame still counts).
KeysDown PollSteeringKeys(bool spacePressed);

// A key-down event as the accelerator table matches it: the character the key types without
// modifiers ("-" and "=" only; the table names no other character) and its virtual-key code.
KeyStroke StrokeFromEvent(const SDL_KeyboardEvent& event);

}  // namespace vavodor
