// The Build menu and its keys as data, for the window code to draw and route from: the menu's
// sub-menus, items and separators in order, and the accelerator table of the editor's commands.
// The command numbers are those of the program's resource set 1004, which settings and other
// programs know.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vavodor {

enum class BuildCommand : int32_t {
  kNone = 0,  // a separator
  kSaveAll = 32800,
  kFloorPrevTexture = 32801,
  kFloorNextTexture = 32802,
  kFloorLowerHeight = 32803,
  kFloorRaiseHeight = 32804,
  kCeilingPrevTexture = 32806,
  kCeilingNextTexture = 32807,
  kCeilingLowerHeight = 32808,
  kCeilingRaiseHeight = 32809,
  kWallPrevTexture = 32811,
  kWallNextTexture = 32812,
  kWallEdit = 32813,
  kSectorDecreaseIntensity = 32815,
  kSectorIncreaseIntensity = 32816,
  kSectorEdit = 32817,
  kBitmapObjectInsert = 32818,
  kBitmapObjectEdit = 32819,
  kPolygonObjectInsert = 32820,
  kPolygonObjectEdit = 32821,
  kShowTextures = 32822,
};

// An item of a sub-menu, or of the Build menu itself; a separator has command kNone and no text.
// The text keeps the resource form: "&" before the mnemonic letter, a tab before the key.
struct BuildMenuItem {
  std::string_view text;
  BuildCommand command = BuildCommand::kNone;
  bool IsSeparator() const { return command == BuildCommand::kNone; }
};

// An entry of the Build menu: a sub-menu (its items not empty), an item or a separator.
struct BuildMenuEntry {
  std::string_view text;
  std::span<const BuildMenuItem> items;  // the sub-menu's items; empty for an item or separator
  BuildCommand command = BuildCommand::kNone;
  bool IsSubMenu() const { return !items.empty(); }
  bool IsSeparator() const { return items.empty() && command == BuildCommand::kNone; }
};

inline constexpr std::string_view kBuildMenuTitle = "&Build";
std::span<const BuildMenuEntry> BuildMenuEntries();

// Virtual-key codes of the keys the table names; letters are their upper-case characters.
inline constexpr int32_t kVkF5 = 0x74;
inline constexpr int32_t kVkF6 = 0x75;
inline constexpr int32_t kVkF7 = 0x76;
inline constexpr int32_t kVkF8 = 0x77;
inline constexpr int32_t kVkF9 = 0x78;
inline constexpr int32_t kVkF10 = 0x79;

// A virtual-key accelerator: it matches the key with exactly these modifiers held, and does not
// flash the menu. The letter keys are plain: no modifier at all.
struct BuildAccelerator {
  int32_t key = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  BuildCommand command = BuildCommand::kNone;
};

std::span<const BuildAccelerator> BuildAccelerators();
// The command of the key with exactly these modifiers, kNone when none.
BuildCommand FindBuildAccelerator(int32_t key, bool ctrl, bool shift, bool alt);

}  // namespace vavodor
