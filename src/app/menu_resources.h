// Resource set 128 as data: the menu bar, the accelerator table, the tool bar's entries and the
// status-bar prompts. The window code draws and routes from these tables, so what the user can
// reach is exactly what is listed here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/app_commands.h"

namespace vavodor {

// One item of a drop-down menu; a separator has command kCmdNone and no text. The text keeps the
// resource form: "&" before the mnemonic letter, a tab before the shortcut text.
struct MenuItem {
  std::string_view text;
  CommandId command = kCmdNone;
  bool IsSeparator() const { return command == kCmdNone; }
};

struct Menu {
  std::string_view title;
  std::span<const MenuItem> items;
  bool atRightEdge = false;  // drawn at the right end of the menu bar
};

std::span<const Menu> MainMenu();

// The label without its "&" marks and the shortcut text after the tab (empty without one).
struct MenuLabel {
  std::string label;
  std::string shortcut;
};
MenuLabel SplitMenuText(std::string_view text);

// Virtual-key codes of the keys the accelerator table names.
inline constexpr int32_t kVkF1 = 0x70;
inline constexpr int32_t kVkAdd = 0x6B;       // numeric keypad +
inline constexpr int32_t kVkSubtract = 0x6D;  // numeric keypad −

// A character accelerator matches the character a key types; a virtual-key accelerator matches
// the key with exactly its Ctrl state, Shift and Alt up.
struct Accelerator {
  bool isCharacter = false;
  int32_t key = 0;  // the character, or a virtual-key code ('A'–'Z' for letters)
  bool ctrl = false;
  CommandId command = kCmdNone;
};

std::span<const Accelerator> AcceleratorTable();

// One key press as the window system reports it.
struct KeyStroke {
  int32_t character = 0;   // the character it types, 0 for none (Ctrl held, a named key)
  int32_t virtualKey = 0;  // 0 for keys the table cannot name
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// The command of the first accelerator that matches, kCmdNone for none.
CommandId FindAccelerator(const KeyStroke& stroke);

// The tool bar: 18 entries, kCmdNone for a separator. Buttons show 32 × 32 images, one per
// non-separator entry in order, from the strip of bitmap 128, in 39 × 39 buttons.
inline constexpr int32_t kToolBarEntryCount = 18;
inline constexpr int32_t kToolBarImageSize = 32;
inline constexpr int32_t kToolBarButtonSize = 39;
std::span<const CommandId> ToolBarEntries();
// The image of a command in the strip, -1 for a command without a button.
int32_t ToolBarImageIndex(CommandId command);
inline constexpr int32_t kToolBarImageCount = 10;

// The message pane's text while a menu item is highlighted; empty for commands without one.
std::string_view CommandPrompt(CommandId command);

}  // namespace vavodor
