// Reading the keyboard through SDL: the steering keys from key events, and key presses as the
// accelerator table sees them.
#pragma once

#include <SDL.h>

#include <optional>

#include "app/menu_resources.h"
#include "app/steering_keys.h"

namespace vavodor {

// The steering key at a key position (whatever the layout types there), nullopt for others.
std::optional<SteeringKey> SteeringKeyAt(SDL_Scancode scancode);

// A key-down event as the accelerator table matches it: the character the key types without
// modifiers ("-" and "=" only; the table names no other character) and its virtual-key code.
KeyStroke StrokeFromEvent(const SDL_KeyboardEvent& event);

}  // namespace vavodor
