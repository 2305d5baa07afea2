/*
 * Holds the Build menu and its keyboard shortcuts as constant tables and looks up the command for
 * a key press. The entry table refers to the item tables through spans, so those have to be
 * defined ahead of it. Menu texts and the accelerator table are separate: the key named after the
 * tab is only a label, and changing a shortcut means changing both places.
 */
#include "editor/build_menu.h"

#include <array>

namespace vavodor {

namespace {

using C = BuildCommand;

// The array sizes are written out, so a row added without raising the size does not compile, while
// a size set too high adds blank rows that count as separators.
constexpr std::array<BuildMenuItem, 5> kFloorItems = {{
    {"&Prev Texture\tAlt+F9", C::kFloorPrevTexture},
    {"&Next Texture\tAlt+F10", C::kFloorNextTexture},
    {"", C::kNone},
    {"&Lower Height\tAlt+F7", C::kFloorLowerHeight},
    {"&Raise Height\tAlt+F8", C::kFloorRaiseHeight},
}};

constexpr std::array<BuildMenuItem, 5> kCeilingItems = {{
    {"&Prev Texture\tCtrl+F9", C::kCeilingPrevTexture},
    {"&Next Texture\tCtrl+F10", C::kCeilingNextTexture},
    {"", C::kNone},
    {"&Lower Height\tCtrl+F7", C::kCeilingLowerHeight},
    {"&Raise Height\tCtrl+F8", C::kCeilingRaiseHeight},
}};

constexpr std::array<BuildMenuItem, 4> kWallItems = {{
    {"&Prev Texture\tShift+F9", C::kWallPrevTexture},
    {"&Next Texture\tShift+F10", C::kWallNextTexture},
    {"", C::kNone},
    {"&Edit...\tW", C::kWallEdit},
}};

constexpr std::array<BuildMenuItem, 4> kSectorItems = {{
    {"&Decrease Intensity\tF5", C::kSectorDecreaseIntensity},
    {"&Increase Intensity\tF6", C::kSectorIncreaseIntensity},
    {"", C::kNone},
    {"&Edit...\tS", C::kSectorEdit},
}};

constexpr std::array<BuildMenuItem, 2> kBitmapObjectItems = {{
    {"&Insert\tCtrl+B", C::kBitmapObjectInsert},
    {"&Edit...\tB", C::kBitmapObjectEdit},
}};

constexpr std::array<BuildMenuItem, 2> kPolygonObjectItems = {{
    {"&Insert\tCtrl+P", C::kPolygonObjectInsert},
    {"&Edit...\tP", C::kPolygonObjectEdit},
}};

constexpr std::array<BuildMenuEntry, 11> kEntries = {{
    {"&Floor", kFloorItems, C::kNone},
    {"&Ceiling", kCeilingItems, C::kNone},
    {"&Wall", kWallItems, C::kNone},
    {"&Sector", kSectorItems, C::kNone},
    {"", {}, C::kNone},
    {"&Bitmap Objects", kBitmapObjectItems, C::kNone},
    {"&Polygon Objects", kPolygonObjectItems, C::kNone},
    {"", {}, C::kNone},
    {"Show &Textures\tT", {}, C::kShowTextures},
    {"", {}, C::kNone},
    {"Save &All\tCtrl+S", {}, C::kSaveAll},
}};

// The three flags are Ctrl, Shift and Alt, in that order. F9 and F10 appear three times, with Alt
// for the floor, Ctrl for the ceiling and Shift for the wall, and no combination occurs twice.
constexpr std::array<BuildAccelerator, 20> kAccelerators = {{
    {kVkF9, false, false, true, C::kFloorPrevTexture},
    {kVkF10, false, false, true, C::kFloorNextTexture},
    {kVkF7, false, false, true, C::kFloorLowerHeight},
    {kVkF8, false, false, true, C::kFloorRaiseHeight},
    {kVkF9, true, false, false, C::kCeilingPrevTexture},
    {kVkF10, true, false, false, C::kCeilingNextTexture},
    {kVkF7, true, false, false, C::kCeilingLowerHeight},
    {kVkF8, true, false, false, C::kCeilingRaiseHeight},
    {kVkF9, false, true, false, C::kWallPrevTexture},
    {kVkF10, false, true, false, C::kWallNextTexture},
    {'W', false, false, false, C::kWallEdit},
    {kVkF5, false, false, false, C::kSectorDecreaseIntensity},
    {kVkF6, false, false, false, C::kSectorIncreaseIntensity},
    {'S', false, false, false, C::kSectorEdit},
    {'B', true, false, false, C::kBitmapObjectInsert},
    {'B', false, false, false, C::kBitmapObjectEdit},
    {'P', true, false, false, C::kPolygonObjectInsert},
    {'P', false, false, false, C::kPolygonObjectEdit},
    {'T', false, false, false, C::kShowTextures},
    {'S', true, false, false, C::kSaveAll},
}};

}  // namespace

// The span views a table with static lifetime, so callers may keep it.
std::span<const BuildMenuEntry> BuildMenuEntries() {
  return kEntries;
}

std::span<const BuildAccelerator> BuildAccelerators() {
  return kAccelerators;
}

// Takes a virtual-key code, not a typed character: a lower-case 't' is 0x74, the same number as
// kVkF5, and would lower the sector's intensity instead of showing the textures.
BuildCommand FindBuildAccelerator(int32_t key, bool ctrl, bool shift, bool alt) {
  for (const BuildAccelerator& a : kAccelerators) {
    // Modifiers must be equal, not merely included: Ctrl+S saves, S alone edits the sector, and
    // Ctrl+Shift+S finds nothing.
    if (a.key == key && a.ctrl == ctrl && a.shift == shift && a.alt == alt)
      return a.command;
  }
  return BuildCommand::kNone;
}

}  // namespace vavodor
