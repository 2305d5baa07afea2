/*
 * Pins down the tables behind the menu bar, the keyboard shortcuts, the tool bar and the command
 * prompts, and the functions that read them. The tables share command ids: a menu item, an
 * accelerator and a tool bar button for the same action carry the same CommandId, and kCmdNone
 * stands for no command. Expected values are written out in full, so a change to a menu or the
 * tool bar has to be made here as well.
 */
#include "app/menu_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vavodor {
namespace {

TEST(MenuResourcesTest, MenuBarHoldsEveryItemOfMenu128) {
  // Flattens all menus into one list in bar order, so a single comparison catches items that are
  // missing, added or out of order. Separators appear as an empty text with command 0.
  std::vector<std::pair<std::string, CommandId>> items;
  std::vector<std::string> titles;
  for (const Menu& menu : MainMenu()) {
    titles.emplace_back(menu.title);
    for (const MenuItem& item : menu.items) {
      items.emplace_back(std::string(item.text), item.command);
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Display", "&Audio", "&Help"}));
  const std::vector<std::pair<std::string, CommandId>> expected = {
      {"E&xit\tCtrl+X", 32787},
      {"&Normal\tCtrl+N", 32771},
      {"&Doubled\tCtrl+D", 32772},
      {"&Window\tCtrl+W", 32773},
      {"", 0},
      {"&Bigger\t+", 32780},
      {"&Smaller\t-", 32781},
      {"", 0},
      {"High Detail\tCtrl+H", 32788},
      {"&Music\tCtrl+M", 32823},
      {"&About VavOdor...", 57664},
      {"About &Tarvelin...", 32785},
      {"", 0},
      {"Quick Help...\tF1", 32786},
  };
  EXPECT_EQ(items, expected);
  EXPECT_TRUE(MainMenu().back().atRightEdge);
  EXPECT_FALSE(MainMenu().front().atRightEdge);
}

TEST(MenuResourcesTest, SplitsLabelAndShortcut) {
  struct Case {
    const char* text;
    const char* label;
    const char* shortcut;
  };
  // A single & marks the mnemonic and is dropped, while && stands for one real &: "A&&B" gives
  // "A&B". What follows the tab is the shortcut, empty when there is no tab.
  const Case cases[] = {
      {"E&xit\tCtrl+X", "Exit", "Ctrl+X"},
      {"&Bigger\t+", "Bigger", "+"},
      {"About &Tarvelin...", "About Tarvelin...", ""},
      {"A&&B", "A&B", ""},
      {"&Help", "Help", ""},
  };
  for (const Case& c : cases) {
    const MenuLabel label = SplitMenuText(c.text);
    EXPECT_EQ(label.label, c.label) << c.text;
    EXPECT_EQ(label.shortcut, c.shortcut) << c.text;
  }
}

// A stroke known by the character it types, with no virtual key.
KeyStroke Char(int32_t c) {
  return {c, 0, false, false, false};
}
// A stroke known by its virtual key and modifiers, with character 0.
KeyStroke Key(int32_t vk, bool ctrl = false, bool shift = false, bool alt = false) {
  return {0, vk, ctrl, shift, alt};
}

TEST(MenuResourcesTest, AcceleratorTable128) {
  struct Case {
    KeyStroke stroke;
    CommandId command;
  };
  // Modifiers must match exactly: D with Ctrl is Doubled, but adding Shift or Alt finds nothing.
  const Case cases[] = {
      {Char('-'), kCmdSmaller},
      {Char('='), kCmdBigger},
      {Char('+'), kCmdNone},  // Shift+= types "+", which the table does not name
      {Key(kVkAdd), kCmdBigger},
      {Key(kVkSubtract), kCmdSmaller},
      {Key('D', true), kCmdDoubled},
      {Key('H', true), kCmdHighDetail},
      {Key('M', true), kCmdMusic},
      {Key('N', true), kCmdNormal},
      {Key('W', true), kCmdWindow},
      {Key('X', true), kCmdExit},
      {Key(kVkF1), kCmdQuickHelp},
      {Key('X'), kCmdNone},  // without Ctrl: the strafe key
      {Key('D', true, true), kCmdNone},
      {Key('D', true, false, true), kCmdNone},
      {Key(kVkF1, true), kCmdNone},
      {Key('Q', true), kCmdNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindAccelerator(c.stroke), c.command)
        << "char " << c.stroke.character << " key " << c.stroke.virtualKey << " ctrl "
        << c.stroke.ctrl;
  }
  // The eleven cases above that have a command are then the whole table.
  EXPECT_EQ(AcceleratorTable().size(), 11u);
}

TEST(MenuResourcesTest, ToolBarHasEighteenEntriesWithOneImagePerButton) {
  const std::vector<CommandId> entries(ToolBarEntries().begin(), ToolBarEntries().end());
  const std::vector<CommandId> expected = {
      kCmdExit,       kCmdNone, kCmdNone,   kCmdNormal,  kCmdDoubled,    kCmdWindow,
      kCmdNone,       kCmdNone, kCmdBigger, kCmdSmaller, kCmdNone,       kCmdNone,
      kCmdHighDetail, kCmdNone, kCmdNone,   kCmdAbout,   kCmdAboutMaker, kCmdQuickHelp,
  };
  EXPECT_EQ(entries, expected);
  // next counts buttons only. Eight of the 18 entries are kCmdNone gaps, so the other ten must get
  // images 0 to 9 in order, and next ends at the image count.
  int32_t next = 0;
  for (CommandId command : entries) {
    if (command != kCmdNone) {
      EXPECT_EQ(ToolBarImageIndex(command), next++) << command;
    }
  }
  EXPECT_EQ(next, kToolBarImageCount);
  // A command without a button gets -1.
  EXPECT_EQ(ToolBarImageIndex(kCmdMusic), -1);
  EXPECT_EQ(ToolBarImageIndex(kCmdNone), -1);
}

TEST(MenuResourcesTest, PromptsOfTheDisplayCommands) {
  EXPECT_EQ(CommandPrompt(kCmdNormal), "Display the rendered scene at normal resolution");
  EXPECT_EQ(CommandPrompt(kCmdDoubled), "Display the rendered scene at double the resolution");
  EXPECT_EQ(CommandPrompt(kCmdWindow), "Display the rendered scene at the window's resolution");
  EXPECT_EQ(CommandPrompt(kCmdBigger), "Make the internal rendered scene bigger");
  // Smaller carries the same text as Bigger.
  EXPECT_EQ(CommandPrompt(kCmdSmaller), "Make the internal rendered scene bigger");
  EXPECT_EQ(CommandPrompt(kCmdHighDetail), "Toggle High Detail on or off");
  // A command without a prompt gives an empty text.
  EXPECT_EQ(CommandPrompt(kCmdExit), "");
  EXPECT_EQ(CommandPrompt(kCmdMusic), "");
}

}  // namespace
}  // namespace vavodor
