// Menu and accelerator set 1004: set 128 with the Edit and Build menus and the editor's keys, and
// the list of those keys that Quick Help shows.
#include "app/editor_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/build_menu.h"

namespace vavodor {
namespace {

std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  for (const MenuSetMenu& menu : EditorMenuBar())
    titles.emplace_back(menu.title);
  return titles;
}

// The reference points into the menu bar itself. An unknown title records a failure and falls back
// on the first menu, so the caller still has something to read and goes on to report its own
// mismatches.
const MenuSetMenu& MenuTitled(std::string_view title) {
  for (const MenuSetMenu& menu : EditorMenuBar()) {
    if (menu.title == title)
      return menu;
  }
  ADD_FAILURE() << "no menu " << title;
  return EditorMenuBar().front();
}

TEST(EditorMenuTest, MenuBarIsSet128WithEditAndBuild) {
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"&File", "&Edit", "&Display", "&Audio", "&Build", "&Help"}));
  EXPECT_TRUE(EditorMenuBar().back().atRightEdge);
  // Covers each menu but the last. With i + 1 on the left the unsigned arithmetic cannot wrap, as
  // size() - 1 would for an empty bar.
  for (size_t i = 0; i + 1 < EditorMenuBar().size(); ++i)
    EXPECT_FALSE(EditorMenuBar()[i].atRightEdge) << EditorMenuBar()[i].title;

  // Every menu of set 128 is there with its items as they are.
  for (const Menu& menu : MainMenu()) {
    const MenuSetMenu& same = MenuTitled(menu.title);
    // The loop below indexes both lists by the items of set 128, so a difference in length has to
    // end the test here.
    ASSERT_EQ(same.entries.size(), menu.items.size()) << menu.title;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      EXPECT_EQ(same.entries[i].text, menu.items[i].text);
      EXPECT_EQ(same.entries[i].command, menu.items[i].command);
      EXPECT_FALSE(same.entries[i].IsSubMenu());
    }
  }

  const MenuSetMenu& edit = MenuTitled("&Edit");
  ASSERT_EQ(edit.entries.size(), 2u);
  EXPECT_EQ(edit.entries[0].text, "&Undo\tCtrl+Z");
  EXPECT_EQ(edit.entries[0].command, kCmdUndo);
  EXPECT_EQ(edit.entries[1].text, "&Redo\tCtrl+Y");
  EXPECT_EQ(edit.entries[1].command, kCmdRedo);
}

// The drawn menu is compared with BuildMenuEntries() entry by entry and, one level down, item by
// item. Commands are cast to CommandId so that both sides have the same type.
TEST(EditorMenuTest, BuildMenuIsTheEditorsData) {
  const MenuSetMenu& build = MenuTitled("&Build");
  const auto entries = BuildMenuEntries();
  ASSERT_EQ(build.entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuSetEntry& drawn = build.entries[i];
    EXPECT_EQ(drawn.text, entries[i].text);
    EXPECT_EQ(drawn.command, static_cast<CommandId>(entries[i].command));
    EXPECT_EQ(drawn.IsSeparator(), entries[i].IsSeparator()) << i;
    // Entries without a submenu must agree on zero items; for the others, equal lengths make the
    // index j valid on both sides.
    ASSERT_EQ(drawn.items.size(), entries[i].items.size()) << entries[i].text;
    for (size_t j = 0; j < drawn.items.size(); ++j) {
      EXPECT_EQ(drawn.items[j].text, entries[i].items[j].text);
      EXPECT_EQ(drawn.items[j].command, static_cast<CommandId>(entries[i].items[j].command));
      EXPECT_EQ(drawn.items[j].IsSeparator(), entries[i].items[j].IsSeparator());
    }
  }
  // Spot checks of the data itself, in the menu's own words.
  EXPECT_EQ(build.entries[0].text, "&Floor");
  EXPECT_EQ(build.entries[0].items[3].text, "&Lower Height\tAlt+F7");
  EXPECT_TRUE(build.entries[4].IsSeparator());
  EXPECT_EQ(build.entries.back().text, "Save &All\tCtrl+S");
  EXPECT_EQ(build.entries.back().command, 32800);
}

TEST(EditorMenuTest, AcceleratorsOfSet1004) {
  struct Case {
    const char* name;
    // Filled in as character, virtual key, Ctrl, Shift, Alt: {0, kF9, false, false, true} is
    // Alt+F9.
    KeyStroke stroke;
    CommandId command;
  };
  // Virtual-key codes of the function keys follow on from F1 = 0x70, so F5 is 0x70 + 4 = 0x74 and
  // F10 is 0x70 + 9 = 0x79.
  constexpr int32_t kF5 = 0x74, kF7 = 0x76, kF8 = 0x77, kF9 = 0x78, kF10 = 0x79;
  // Near misses stand beside the hits: S alone is 32817 and Ctrl+S is 32800, while Shift+S must
  // find nothing. A lookup that ignored a modifier would fail one of them.
  const Case cases[] = {
      // Table 128 as it was.
      {"Ctrl+X", {0, 'X', true}, kCmdExit},
      {"Ctrl+W is Window", {0, 'W', true}, kCmdWindow},
      {"=", {'=', 0}, kCmdBigger},
      {"F1", {0, kVkF1}, kCmdQuickHelp},
      // Edit.
      {"Ctrl+Z", {0, 'Z', true}, kCmdUndo},
      {"Ctrl+Y", {0, 'Y', true}, kCmdRedo},
      {"Ctrl+Shift+Z", {0, 'Z', true, true}, kCmdNone},
      {"Z alone", {0, 'Z'}, kCmdNone},
      // Build, with exactly their modifiers.
      {"W is Wall Edit", {0, 'W'}, 32813},
      {"S is Sector Edit", {0, 'S'}, 32817},
      {"Ctrl+S is Save All", {0, 'S', true}, 32800},
      {"Shift+S", {0, 'S', false, true}, kCmdNone},
      {"Alt+F9", {0, kF9, false, false, true}, 32801},
      {"Alt+F10", {0, kF10, false, false, true}, 32802},
      {"Alt+F7", {0, kF7, false, false, true}, 32803},
      {"Ctrl+F8", {0, kF8, true}, 32809},
      {"Shift+F10", {0, kF10, false, true}, 32812},
      {"F5", {0, kF5}, 32815},
      {"Alt+Shift+F9", {0, kF9, false, true, true}, kCmdNone},
      {"F9 alone", {0, kF9}, kCmdNone},
      {"Ctrl+B", {0, 'B', true}, 32818},
      {"B", {0, 'B'}, 32819},
      {"Ctrl+P", {0, 'P', true}, 32820},
      {"P", {0, 'P'}, 32821},
      {"T", {0, 'T'}, 32822},
      {"no key", {}, kCmdNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindEditorAccelerator(c.stroke), c.command) << c.name;
  }
  // Set 128 alone knows none of the editor's keys.
  EXPECT_EQ(FindAccelerator({0, 'W'}), kCmdNone);
  EXPECT_EQ(FindAccelerator({0, 'S', true}), kCmdNone);
  EXPECT_EQ(FindAccelerator({0, 'Z', true}), kCmdNone);
}

TEST(EditorMenuTest, EditorCommandsAreTheAddedOnes) {
  // A set merges duplicates, so a size of 22 means Undo, Redo and 20 further commands that all
  // differ. Two keys sharing a command would count once.
  std::set<CommandId> added = {kCmdUndo, kCmdRedo};
  for (const BuildAccelerator& a : BuildAccelerators())
    added.insert(static_cast<CommandId>(a.command));
  EXPECT_EQ(added.size(), 22u);
  for (CommandId command : added)
    EXPECT_TRUE(IsEditorCommand(command)) << command;
  for (const Menu& menu : MainMenu()) {
    for (const MenuItem& item : menu.items)
      EXPECT_FALSE(IsEditorCommand(item.command)) << item.text;
  }
  EXPECT_FALSE(IsEditorCommand(kCmdNone));
  EXPECT_FALSE(IsEditorCommand(32805));  // between the Floor and Ceiling commands
}

TEST(EditorMenuTest, QuickHelpListsEveryEditorKey) {
  const std::vector<EditorKeyHelp> keys = EditorKeysHelp();
  std::set<std::string> named;
  for (const EditorKeyHelp& key : keys) {
    // insert() gives false in second when the key is already in the set, which is how a key listed
    // twice shows.
    EXPECT_TRUE(named.insert(key.key).second) << key.key << " twice";
    EXPECT_FALSE(key.action.empty()) << key.key;
  }
  // The selection keys, Undo and Redo, and the 20 Build keys.
  EXPECT_EQ(keys.size(), 3u + 2u + 20u);
  EXPECT_EQ(keys[0].key, "Left click");
  // The three selection keys take indexes 0 to 2, so Undo is the entry at 3.
  EXPECT_EQ(keys[3].key, "Ctrl+Z");
  EXPECT_EQ(keys[3].action, "Undo");
  // Looks a key up by its exact text. An unlisted key gives "(none)", so the comparison fails with
  // a readable value.
  const auto action = [&keys](const std::string& key) {
    for (const EditorKeyHelp& k : keys) {
      if (k.key == key)
        return k.action;
    }
    return std::string("(none)");
  };
  // Actions read like the menu texts without their & marks and shortcuts, and an item of a submenu
  // has the submenu's label in front, as "Floor: " here. The top-level "Save &All\tCtrl+S" becomes
  // just "Save All".
  EXPECT_EQ(action("Alt+F9"), "Floor: Prev Texture");
  EXPECT_EQ(action("Shift+F10"), "Wall: Next Texture");
  EXPECT_EQ(action("B"), "Bitmap Objects: Edit...");
  EXPECT_EQ(action("T"), "Show Textures");
  EXPECT_EQ(action("Ctrl+S"), "Save All");
}

}  // namespace
}  // namespace vavodor
