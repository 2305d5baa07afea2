// Key presses as the accelerator tables see them: the virtual-key codes of the keys the tables
// name, and the modifiers held.
#include "app/keyboard_poll.h"

#include <gtest/gtest.h>

#include "app/editor_menu.h"

namespace vavodor {
namespace {

SDL_KeyboardEvent Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_KeyboardEvent event{};
  event.type = SDL_KEYDOWN;
  event.state = SDL_PRESSED;
  event.keysym.sym = key;
  event.keysym.mod = mod;
  return event;
}

TEST(KeyboardPollTest, FunctionKeysAndLettersCarryTheirVirtualKeys) {
  struct Case {
    SDL_Keycode key;
    int32_t virtualKey;
  };
  const Case cases[] = {{SDLK_F1, 0x70}, {SDLK_F5, 0x74}, {SDLK_F6, 0x75},      {SDLK_F7, 0x76},
                        {SDLK_F8, 0x77}, {SDLK_F9, 0x78}, {SDLK_F10, 0x79},     {SDLK_a, 'A'},
                        {SDLK_z, 'Z'},   {SDLK_s, 'S'},   {SDLK_KP_PLUS, 0x6B}, {SDLK_RETURN, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StrokeFromEvent(Press(c.key)).virtualKey, c.virtualKey) << SDL_GetKeyName(c.key);
  }
}

TEST(KeyboardPollTest, TheEditorsKeysReachTheirCommands) {
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_F9, KMOD_LALT))), 32801);
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_F10, KMOD_RSHIFT))), 32812);
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_F8, KMOD_LCTRL))), 32809);
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_s, KMOD_LCTRL))), 32800);
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_s))), 32817);
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_z, KMOD_RCTRL))), kCmdUndo);
  // Caps Lock and Num Lock are no modifiers of the tables.
  EXPECT_EQ(FindEditorAccelerator(StrokeFromEvent(Press(SDLK_t, KMOD_NUM | KMOD_CAPS))), 32822);
}

}  // namespace
}  // namespace vavodor
