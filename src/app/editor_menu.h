// Resource set 1004 as data: set 128 (app/menu_resources.h) with the level editor's menus and
// keys added. The "&Edit" menu (Undo, Redo) follows "&File", the "&Build" menu (its sub-menus,
// items, separators and keys as editor/build_menu.h has them) stands before "&Help"; all other
// items and keys are those of set 128. The program uses this set when it starts with --editor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_commands.h"
#include "app/menu_resources.h"

namespace vavodor {

// The framework's standard Edit commands.
inline constexpr CommandId kCmdUndo = 57643;
inline constexpr CommandId kCmdRedo = 57644;

// An entry of a drop-down menu of set 1004: an item, a separator (no text, kCmdNone) or a
// sub-menu (its items not empty). The text keeps the resource form, as MenuItem's does.
struct MenuSetEntry {
  std::string_view text;
  CommandId command = kCmdNone;
  std::vector<MenuSetEntry> items;
  bool IsSubMenu() const { return !items.empty(); }
  bool IsSeparator() const { return items.empty() && command == kCmdNone; }
};

struct MenuSetMenu {
  std::string_view title;
  std::vector<MenuSetEntry> entries;
  bool atRightEdge = false;
};

// Menu 1004 in menu-bar order: File, Edit, Display, Audio, Build, Help.
const std::vector<MenuSetMenu>& EditorMenuBar();

// Accelerator table 1004: the command of the first key of table 128 that matches, else of the
// Edit keys (Ctrl+Z, Ctrl+Y), else of the Build keys, which match only with exactly their
// modifiers; kCmdNone for none.
CommandId FindEditorAccelerator(const KeyStroke& stroke);

// The commands set 1004 adds to set 128: the Build commands, Undo and Redo.
bool IsEditorCommand(CommandId command);

// A line of Quick Help's list of the editor's keys.
struct EditorKeyHelp {
  std::string key;
  std::string action;
};
// The selection keys, then Undo and Redo, then every Build command that has a key, in menu order
// ("Alt+F9", "Floor: Prev Texture").
std::vector<EditorKeyHelp> EditorKeysHelp();

}  // namespace vavodor
