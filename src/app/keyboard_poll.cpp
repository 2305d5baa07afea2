#include "app/keyboard_poll.h"

namespace vavodor {

KeysDown PollSteeringKeys(bool spacePressed) {
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  KeysDown keys;
  keys.up = state[SDL_SCANCODE_UP];
  keys.down = state[SDL_SCANCODE_DOWN];
  keys.left = state[SDL_SCANCODE_LEFT];
  keys.right = state[SDL_SCANCODE_RIGHT];
  keys.shift = state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT];
  keys.alt = state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT];
  keys.x = state[SDL_SCANCODE_X];
  keys.pageUp = state[SDL_SCANCODE_PAGEUP];
  keys.pageDown = state[SDL_SCANCODE_PAGEDOWN];
  keys.home = state[SDL_SCANCODE_HOME];
  keys.insert = state[SDL_SCANCODE_INSERT];
  keys.space = state[SDL_SCANCODE_SPACE];
  keys.spacePressed = spacePressed;
  return keys;
}

KeyStroke StrokeFromEvent(const SDL_KeyboardEvent& event) {
  KeyStroke stroke;
  const Uint16 mod = event.keysym.mod;
  stroke.ctrl = (mod & KMOD_CTRL) != 0;
  stroke.shift = (mod & KMOD_SHIFT) != 0;
  stroke.alt = (mod & KMOD_ALT) != 0;
  const SDL_Keycode key = event.keysym.sym;
  const bool plain = !stroke.ctrl && !stroke.shift && !stroke.alt;
  if (plain && (key == SDLK_MINUS || key == SDLK_EQUALS)) {
    stroke.character = static_cast<int32_t>(key);
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    stroke.virtualKey = 'A' + static_cast<int32_t>(key - SDLK_a);
  } else if (key == SDLK_F1) {
    stroke.virtualKey = kVkF1;
  } else if (key == SDLK_KP_PLUS) {
    stroke.virtualKey = kVkAdd;
  } else if (key == SDLK_KP_MINUS) {
    stroke.virtualKey = kVkSubtract;
  }
  return stroke;
}

}  // namespace vavodor
