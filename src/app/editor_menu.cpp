/*
 * Merges the main menu with the Edit and Build menus into one menu bar, and answers from the same
 * tables which command a key stands for, which commands belong to the editor and which keys the
 * help lists. The bar is built on first use and then shared. Since texts and shortcuts come from
 * one source, the help and the menus cannot disagree.
 */
#include "app/editor_menu.h"

#include "editor/build_menu.h"

namespace vavodor {
namespace {

constexpr std::string_view kEditTitle = "&Edit";
constexpr std::string_view kUndoText = "&Undo\tCtrl+Z";
constexpr std::string_view kRedoText = "&Redo\tCtrl+Y";

// Each item gets an empty items list, so none of these entries counts as a sub-menu.
MenuSetMenu FromMenu128(const Menu& menu) {
  MenuSetMenu out{menu.title, {}, menu.atRightEdge};
  for (const MenuItem& item : menu.items) {
    out.entries.push_back({item.text, item.command, {}});
  }
  return out;
}

MenuSetMenu BuildMenu() {
  MenuSetMenu out{kBuildMenuTitle, {}, false};
  for (const BuildMenuEntry& entry : BuildMenuEntries()) {
    MenuSetEntry added{entry.text, static_cast<CommandId>(entry.command), {}};
    for (const BuildMenuItem& item : entry.items) {
      added.items.push_back({item.text, static_cast<CommandId>(item.command), {}});
    }
    out.entries.push_back(std::move(added));
  }
  return out;
}

std::vector<MenuSetMenu> MakeEditorMenuBar() {
  std::vector<MenuSetMenu> menus;
  for (const Menu& menu : MainMenu()) {
    // The Build menu goes in just before a right-edge menu; a main menu without one would get no
    // Build menu.
    if (menu.atRightEdge) {
      menus.push_back(BuildMenu());
    }
    menus.push_back(FromMenu128(menu));
    // The size is 1 only after the first menu went in: File makes it 1, Edit makes it 2, and the
    // next menu makes it 3, so Edit is added once.
    if (menus.size() == 1) {
      menus.push_back({kEditTitle, {{kUndoText, kCmdUndo, {}}, {kRedoText, kCmdRedo, {}}}, false});
    }
  }
  return menus;
}

}  // namespace

const std::vector<MenuSetMenu>& EditorMenuBar() {
  static const std::vector<MenuSetMenu> menus = MakeEditorMenuBar();
  return menus;
}

CommandId FindEditorAccelerator(const KeyStroke& stroke) {
  // The main table is asked first, so its keys win over the editor's where both match.
  if (const CommandId command = FindAccelerator(stroke); command != kCmdNone) {
    return command;
  }
  // Other modifiers must be up: Ctrl+Shift+Z is not Undo and goes on to the Build keys.
  if (stroke.ctrl && !stroke.shift && !stroke.alt) {
    if (stroke.virtualKey == 'Z') {
      return kCmdUndo;
    }
    if (stroke.virtualKey == 'Y') {
      return kCmdRedo;
    }
  }
  if (stroke.virtualKey == 0) {
    return kCmdNone;
  }
  return static_cast<CommandId>(
      FindBuildAccelerator(stroke.virtualKey, stroke.ctrl, stroke.shift, stroke.alt));
}

bool IsEditorCommand(CommandId command) {
  if (command == kCmdUndo || command == kCmdRedo) {
    return true;
  }
  for (const BuildMenuEntry& entry : BuildMenuEntries()) {
    // An entry that carries kNone is passed over, so a query for that value does not match it.
    if (entry.command != BuildCommand::kNone && static_cast<CommandId>(entry.command) == command) {
      return true;
    }
    for (const BuildMenuItem& item : entry.items) {
      if (!item.IsSeparator() && static_cast<CommandId>(item.command) == command) {
        return true;
      }
    }
  }
  return false;
}

std::vector<EditorKeyHelp> EditorKeysHelp() {
  std::vector<EditorKeyHelp> keys = {
      {"Left click", "Select what is clicked"},
      {"Enter", "Select the view's middle"},
      {"Escape", "Clear the selection"},
  };
  for (std::string_view text : {kUndoText, kRedoText}) {
    const MenuLabel label = SplitMenuText(text);
    keys.push_back({label.shortcut, label.label});
  }
  for (const BuildMenuEntry& entry : BuildMenuEntries()) {
    const MenuLabel menu = SplitMenuText(entry.text);
    // A top-level entry is listed by its own label, while items of a sub-menu get the sub-menu's
    // label in front, since an item's text alone may not say what it acts on.
    if (!entry.IsSubMenu()) {
      if (!menu.shortcut.empty()) {
        keys.push_back({menu.shortcut, menu.label});
      }
      continue;
    }
    for (const BuildMenuItem& item : entry.items) {
      const MenuLabel label = SplitMenuText(item.text);
      if (!label.shortcut.empty()) {
        keys.push_back({label.shortcut, menu.label + ": " + label.label});
      }
    }
  }
  return keys;
}

}  // namespace vavodor
