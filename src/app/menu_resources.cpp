/*
 * Holds the menus, shortcuts, tool bar and status prompts as constant tables and answers lookups
 * on them. Command ids tie the tables together: a menu item, a key press and a tool bar button
 * that mean the same thing carry the same id. Lookups are linear scans that keep no state, so
 * calls may come in any order. The returned spans and prompt views point into static data and stay
 * valid for the whole run.
 */
#include "app/menu_resources.h"

#include <array>

namespace vavodor {
namespace {

constexpr std::array<MenuItem, 1> kFileItems = {{{"E&xit\tCtrl+X", kCmdExit}}};

constexpr std::array<MenuItem, 8> kDisplayItems = {{
    {"&Normal\tCtrl+N", kCmdNormal},
    {"&Doubled\tCtrl+D", kCmdDoubled},
    {"&Window\tCtrl+W", kCmdWindow},
    {"", kCmdNone},
    {"&Bigger\t+", kCmdBigger},
    {"&Smaller\t-", kCmdSmaller},
    {"", kCmdNone},
    {"High Detail\tCtrl+H", kCmdHighDetail},
}};

constexpr std::array<MenuItem, 1> kAudioItems = {{{"&Music\tCtrl+M", kCmdMusic}}};

constexpr std::array<MenuItem, 4> kHelpItems = {{
    {"&About VavOdor...", kCmdAbout},
    {"About &Tarvelin...", kCmdAboutMaker},
    {"", kCmdNone},
    {"Quick Help...\tF1", kCmdQuickHelp},
}};

// Each entry holds a span over one of the arrays above, not a copy, so those arrays need static
// storage.
constexpr std::array<Menu, 4> kMenus = {{
    {"&File", kFileItems, false},
    {"&Display", kDisplayItems, false},
    {"&Audio", kAudioItems, false},
    {"&Help", kHelpItems, true},
}};

constexpr std::array<Accelerator, 11> kAccelerators = {{
    {true, '-', false, kCmdSmaller},
    {true, '=', false, kCmdBigger},
    {false, kVkAdd, false, kCmdBigger},
    {false, kVkSubtract, false, kCmdSmaller},
    {false, 'D', true, kCmdDoubled},
    {false, 'H', true, kCmdHighDetail},
    {false, 'M', true, kCmdMusic},
    {false, 'N', true, kCmdNormal},
    {false, 'W', true, kCmdWindow},
    {false, 'X', true, kCmdExit},
    {false, kVkF1, false, kCmdQuickHelp},
}};

// Order matters: an image's place in the strip is the number of non-separator entries before its
// command. Adding or moving a button therefore shifts the images of those after it.
constexpr std::array<CommandId, kToolBarEntryCount> kToolBar = {
    kCmdExit,       kCmdNone, kCmdNone,   kCmdNormal,  kCmdDoubled,    kCmdWindow,
    kCmdNone,       kCmdNone, kCmdBigger, kCmdSmaller, kCmdNone,       kCmdNone,
    kCmdHighDetail, kCmdNone, kCmdNone,   kCmdAbout,   kCmdAboutMaker, kCmdQuickHelp,
};

struct Prompt {
  CommandId command;
  std::string_view text;
};

// 32781 carries the same text as 32780 in the string table.
constexpr std::array<Prompt, 6> kPrompts = {{
    {kCmdNormal, "Display the rendered scene at normal resolution"},
    {kCmdDoubled, "Display the rendered scene at double the resolution"},
    {kCmdWindow, "Display the rendered scene at the window's resolution"},
    {kCmdBigger, "Make the internal rendered scene bigger"},
    {kCmdSmaller, "Make the internal rendered scene bigger"},
    {kCmdHighDetail, "Toggle High Detail on or off"},
}};

}  // namespace

std::span<const Menu> MainMenu() {
  return kMenus;
}

// Splits at the first tab, then drops the marks from the left part only: "E&xit\tCtrl+X" gives
// "Exit" and "Ctrl+X". A lone "&" at the end of the label vanishes too.
MenuLabel SplitMenuText(std::string_view text) {
  MenuLabel out;
  const size_t tab = text.find('\t');
  const std::string_view label = text.substr(0, tab);
  if (tab != std::string_view::npos) {
    out.shortcut = std::string(text.substr(tab + 1));
  }
  for (size_t i = 0; i < label.size(); ++i) {
    // "&&" stands for one "&"; a single one marks the mnemonic and is not shown.
    if (label[i] == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&') {
        out.label += '&';
        // Skips the second "&" of the pair, which would otherwise be read as a mark of its own.
        ++i;
      }
      continue;
    }
    out.label += label[i];
  }
  return out;
}

std::span<const Accelerator> AcceleratorTable() {
  return kAccelerators;
}

CommandId FindAccelerator(const KeyStroke& stroke) {
  for (const Accelerator& a : kAccelerators) {
    // Character rows ignore the modifier flags, since the typed character already reflects them.
    if (a.isCharacter) {
      if (stroke.character != 0 && stroke.character == a.key) {
        return a.command;
      }
    } else if (stroke.virtualKey == a.key && stroke.ctrl == a.ctrl && !stroke.shift &&
               !stroke.alt) {
      return a.command;
    }
  }
  return kCmdNone;
}

std::span<const CommandId> ToolBarEntries() {
  return kToolBar;
}

int32_t ToolBarImageIndex(CommandId command) {
  // Without this test a separator would match the second entry and return 1, the image of
  // kCmdNormal.
  if (command == kCmdNone) {
    return -1;
  }
  int32_t index = 0;
  for (CommandId entry : kToolBar) {
    if (entry == command) {
      return index;
    }
    if (entry != kCmdNone) {
      ++index;
    }
  }
  return -1;
}

std::string_view CommandPrompt(CommandId command) {
  for (const Prompt& p : kPrompts) {
    if (p.command == command) {
      return p.text;
    }
  }
  return {};
}

}  // namespace vavodor
