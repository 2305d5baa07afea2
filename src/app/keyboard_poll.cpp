/*
 * Translates SDL key data by two independent routes. SteeringKeyAt goes by scancode, so steering
 * stays on the same physical keys, while StrokeFromEvent goes by keycode, so shortcuts follow the
 * keyboard layout. One key press can serve both: X is a steering key and also yields a letter
 * stroke.
 */
#include "app/keyboard_poll.h"

namespace vavodor {

std::optional<SteeringKey> SteeringKeyAt(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return SteeringKey::kUp;
    case SDL_SCANCODE_DOWN:
      return SteeringKey::kDown;
    case SDL_SCANCODE_LEFT:
      return SteeringKey::kLeft;
    case SDL_SCANCODE_RIGHT:
      return SteeringKey::kRight;
    case SDL_SCANCODE_LSHIFT:
      return SteeringKey::kLeftShift;
    case SDL_SCANCODE_RSHIFT:
      return SteeringKey::kRightShift;
    case SDL_SCANCODE_LALT:
      return SteeringKey::kLeftAlt;
    case SDL_SCANCODE_RALT:
      return SteeringKey::kRightAlt;
    case SDL_SCANCODE_X:
      return SteeringKey::kX;
    case SDL_SCANCODE_PAGEUP:
      return SteeringKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return SteeringKey::kPageDown;
    case SDL_SCANCODE_HOME:
      return SteeringKey::kHome;
    case SDL_SCANCODE_INSERT:
      return SteeringKey::kInsert;
    case SDL_SCANCODE_SPACE:
      return SteeringKey::kSpace;
    default:
      return std::nullopt;
  }
}

KeyStroke StrokeFromEvent(const SDL_KeyboardEvent& event) {
  KeyStroke stroke;
  const Uint16 mod = event.keysym.mod;
  // Each mask covers the left and right key alike, whereas SteeringKeyAt keeps the two sides of
  // Shift and Alt apart.
  stroke.ctrl = (mod & KMOD_CTRL) != 0;
  stroke.shift = (mod & KMOD_SHIFT) != 0;
  stroke.alt = (mod & KMOD_ALT) != 0;
  const SDL_Keycode key = event.keysym.sym;
  const bool plain = !stroke.ctrl && !stroke.shift && !stroke.alt;
  // SDL's keycode ignores Shift, so without the plain test Shift and "=" would pass for "=".
  if (plain && (key == SDLK_MINUS || key == SDLK_EQUALS)) {
    stroke.character = static_cast<int32_t>(key);
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    // Letter virtual-key codes are the capitals' ASCII codes: SDLK_c is 2 past SDLK_a, giving 'A'
    // + 2 = 'C'.
    stroke.virtualKey = 'A' + static_cast<int32_t>(key - SDLK_a);
  } else if (key >= SDLK_F1 && key <= SDLK_F12) {
    // The function keys follow each other, as their virtual-key codes do.
    stroke.virtualKey = kVkF1 + static_cast<int32_t>(key - SDLK_F1);
  } else if (key == SDLK_KP_PLUS) {
    stroke.virtualKey = kVkAdd;
  } else if (key == SDLK_KP_MINUS) {
    stroke.virtualKey = kVkSubtract;
  }
  return stroke;
}

}  // namespace vavodor
