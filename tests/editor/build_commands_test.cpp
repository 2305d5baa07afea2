// The Build commands on a loaded world: which sector or wall each acts on, the wrap-around of
// texture indices, the height and intensity rules, the map's current textures, and the menu and
// keys that reach them.
#include "editor/build_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/build_menu.h"
#include "editor_fixture.h"

namespace vavodor {
namespace {

using C = BuildCommand;

// What a case acts on: the camera's sector (nothing selected), the selected other sector, or
// the selected wall.
enum class Target { kCameraSector, kSelectedSector, kSelectedWall, kNoWall };

// The field the command changes, on the target.
int32_t& Field(Map& map, C command, Target target) {
  // Any target but the selected sector falls back to sector 0, where the camera stands. The wall
  // is the same one for kNoWall as for kSelectedWall, so the case without a selection can show
  // that this wall keeps its index.
  Sector& sector = map.sectors[target == Target::kSelectedSector ? test::kOtherSector : 0];
  Wall& wall = map.walls[test::kOtherWall];
  switch (command) {
    case C::kFloorPrevTexture:
    case C::kFloorNextTexture:
      // The cast gives the index fields the same int32_t reference type as the heights and the
      // intensity, so one function can both set the value before a command and read it afterwards,
      // directly in the map.
      return reinterpret_cast<int32_t&>(sector.floorTextureIndex);
    case C::kCeilingPrevTexture:
    case C::kCeilingNextTexture:
      return reinterpret_cast<int32_t&>(sector.ceilingTextureIndex);
    case C::kWallPrevTexture:
    case C::kWallNextTexture:
      return reinterpret_cast<int32_t&>(wall.textureIndex);
    case C::kFloorLowerHeight:
    case C::kFloorRaiseHeight:
      return sector.floorHeight;
    case C::kCeilingLowerHeight:
    case C::kCeilingRaiseHeight:
      return sector.ceilingHeight;
    default:
      // Meant for the two intensity commands, but any command without a case of its own lands here
      // too, so a new kind of command in the table needs its own case above.
      return sector.intensity;
  }
}

// The map's current texture a texture command sets; null for the others.
int32_t* Current(Map& map, C command) {
  // Callers must test the result before using it, since height and intensity commands have no
  // current texture.
  switch (command) {
    case C::kFloorPrevTexture:
    case C::kFloorNextTexture:
      return &map.currentFloorTexture;
    case C::kCeilingPrevTexture:
    case C::kCeilingNextTexture:
      return &map.currentCeilingTexture;
    case C::kWallPrevTexture:
    case C::kWallNextTexture:
      return &map.currentWallTexture;
    default:
      return nullptr;
  }
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The number of textures sets where an index wraps: with the usual
// 10, the last one is 9.
struct BuildCase {
  const char* name;
  C command;
  Target target;
  int32_t before;
  int32_t after;
  int textures = 10;
};

// Heights move by 2 and texture indices by 1. A floor goes from 3 to 1 but stays at 2, where
// another step would reach 0. Raising has no upper limit: 2147483646 + 2 wraps round to
// -2147483648. A row whose before and after are equal also makes the test expect an unchanged,
// clean map.
const BuildCase kCases[] = {
    {"NextTextureWrapsToZero", C::kFloorNextTexture, Target::kCameraSector, 9, 0},
    {"NextTextureSteps", C::kFloorNextTexture, Target::kCameraSector, 4, 5},
    {"PrevTextureWrapsToTheLast", C::kFloorPrevTexture, Target::kCameraSector, 0, 9},
    {"CeilingPrevSteps", C::kCeilingPrevTexture, Target::kCameraSector, 5, 4},
    {"CeilingNextWraps", C::kCeilingNextTexture, Target::kSelectedSector, 9, 0},
    {"SelectedSectorFirst", C::kFloorNextTexture, Target::kSelectedSector, 2, 3},
    {"WallNext", C::kWallNextTexture, Target::kSelectedWall, 9, 0},
    {"WallPrev", C::kWallPrevTexture, Target::kSelectedWall, 0, 9},
    {"NoWallNoChange", C::kWallNextTexture, Target::kNoWall, 3, 3},
    {"NoTexturesNoChange", C::kFloorNextTexture, Target::kCameraSector, 0, 0, 0},
    {"NoTexturesNoWallChange", C::kWallPrevTexture, Target::kSelectedWall, 0, 0, 0},
    {"FloorAt3LowersTo1", C::kFloorLowerHeight, Target::kCameraSector, 3, 1},
    {"FloorAt2StaysPut", C::kFloorLowerHeight, Target::kCameraSector, 2, 2},
    {"FloorBelowZeroStaysPut", C::kFloorLowerHeight, Target::kCameraSector, -50, -50},
    {"FloorRaises", C::kFloorRaiseHeight, Target::kSelectedSector, 3, 5},
    {"FloorRaisesPastItsCeiling", C::kFloorRaiseHeight, Target::kCameraSector, 128, 130},
    {"CeilingLowers", C::kCeilingLowerHeight, Target::kCameraSector, 128, 126},
    {"CeilingAt1StaysPut", C::kCeilingLowerHeight, Target::kCameraSector, 1, 1},
    {"CeilingRaisesWithoutLimit", C::kCeilingRaiseHeight, Target::kCameraSector, 2147483646,
     -2147483648},
    {"IntensityBelowZero", C::kSectorDecreaseIntensity, Target::kCameraSector, 0, -1},
    {"IntensityAbove255", C::kSectorIncreaseIntensity, Target::kSelectedSector, 255, 256},
};

class BuildCommandsTest : public ::testing::TestWithParam<BuildCase> {};

// Each row runs in a fresh world: select the target, set its starting value, apply the command,
// then check the target, the result, the dirty flag, the current texture and some neighbouring
// fields.
TEST_P(BuildCommandsTest, ChangesItsTargetOnly) {
  const BuildCase& c = GetParam();
  test::EditorWorld world(test::EditorEntries(c.textures));
  Map& map = world.map();
  // Field takes sector 0 for the camera's sector, so a camera standing elsewhere would make the
  // later checks look at the wrong sector.
  ASSERT_EQ(world.camera().GetSector(), &map.sectors[0]);
  if (c.target == Target::kSelectedSector)
    map.SetSelectedSector(&map.sectors[test::kOtherSector]);
  if (c.target == Target::kSelectedWall)
    map.SetSelectedWall(&map.walls[test::kOtherWall]);
  // This writes the bare number only and does not go through the map's setters, so the texture
  // references must be brought into line before the command runs.
  Field(map, c.command, c.target) = c.before;
  // An index goes with its texture reference.
  for (Sector& sector : map.sectors) {
    map.SetFloorTexture(sector, sector.floorTextureIndex);
    map.SetCeilingTexture(sector, sector.ceilingTextureIndex);
  }
  // Field never writes to another wall, so this is the only one whose reference can be out of
  // step.
  map.SetWallTexture(map.walls[test::kOtherWall], map.walls[test::kOtherWall].textureIndex);
  // Watches the sector that is not the target, sector 0 when the other one is selected and the
  // other one otherwise, together with wall 0, which is never a target.
  const std::vector<int32_t> untouched = {
      map.sectors[c.target == Target::kSelectedSector ? 0 : test::kOtherSector].floorHeight,
      static_cast<int32_t>(map.walls[0].textureIndex)};
  // Read after the setup and just before the command, so a later difference comes from the
  // command. The 0 is a filler for commands without a current texture and is never compared.
  const int32_t currentBefore = Current(map, c.command) ? *Current(map, c.command) : 0;

  const BuildResult result = ApplyBuildCommand(c.command, world.editor());

  EXPECT_EQ(Field(map, c.command, c.target), c.after);
  // Derived from the row, so the changed flag and the dirty flag both have to agree with the value
  // itself.
  const bool changes = c.before != c.after;
  EXPECT_EQ(result.changed, changes);
  // A message is expected even when nothing changed, as with no wall selected or no textures
  // loaded.
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(world.editor().IsDirty(), changes);
  if (int32_t* current = Current(map, c.command)) {
    // The current texture follows a real change only: wrapping from 9 to 0 sets it to 0, while a
    // command without a selected wall leaves it as it was.
    EXPECT_EQ(*current, changes ? c.after : currentBefore);
  }
  // The texture reference goes with the index.
  if (c.command == C::kWallNextTexture || c.command == C::kWallPrevTexture) {
    EXPECT_EQ(map.walls[test::kOtherWall].texture.bitmap,
              &map.textures[map.walls[test::kOtherWall].textureIndex]);
  }
  const std::vector<int32_t> after = {
      map.sectors[c.target == Target::kSelectedSector ? 0 : test::kOtherSector].floorHeight,
      static_cast<int32_t>(map.walls[0].textureIndex)};
  EXPECT_EQ(after, untouched);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildCommandsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the table's single steps, this applies several commands to one world, so their effects
// and history entries add up.
TEST(BuildCommands, RaisingACeilingTwiceAddsFourAndTheFloorTextureSetsItsReference) {
  test::EditorWorld world;
  Map& map = world.map();
  map.sectors[0].ceilingHeight = 128;
  ApplyBuildCommand(C::kCeilingRaiseHeight, world.editor());
  ApplyBuildCommand(C::kCeilingRaiseHeight, world.editor());
  EXPECT_EQ(map.sectors[0].ceilingHeight, 132);
  ApplyBuildCommand(C::kFloorNextTexture, world.editor());
  EXPECT_EQ(map.sectors[0].floorTexture.bitmap, &map.textures[map.sectors[0].floorTextureIndex]);
  // Two raises and one texture step make three entries: equal commands in a row are not merged
  // into one.
  EXPECT_EQ(world.editor().History().Count(), 3u);
}

TEST(BuildCommands, OnlyTheTwelveChangesAreAppliedHere) {
  test::EditorWorld world;
  const Map& map = world.map();
  const int32_t floor = map.sectors[0].floorHeight;
  // These eight and the twelve changes make up the 20 commands that the menu test below counts.
  // Here they must report no change, because ActionOf sends them elsewhere.
  for (C command :
       {C::kWallEdit, C::kSectorEdit, C::kBitmapObjectInsert, C::kBitmapObjectEdit,
        C::kPolygonObjectInsert, C::kPolygonObjectEdit, C::kShowTextures, C::kSaveAll}) {
    EXPECT_NE(ActionOf(command), CommandAction::kChange);
    EXPECT_FALSE(ApplyBuildCommand(command, world.editor()).changed);
  }
  EXPECT_EQ(ActionOf(C::kSaveAll), CommandAction::kSaveAll);
  EXPECT_EQ(ActionOf(C::kWallEdit), CommandAction::kOpenEditWall);
  EXPECT_EQ(map.sectors[0].floorHeight, floor);
  EXPECT_FALSE(world.editor().IsDirty());
}

// The menu as the user sees it: sub-menus, items, separators and the keys shown beside them.
TEST(BuildMenu, HoldsTheSubMenusItemsAndSeparatorsInOrder) {
  // Each top-level entry becomes one line: a separator is two dashes, a plain item is its text and
  // command number, and a sub-menu is its text, a colon and its items in brackets. One comparison
  // then covers order, wording and numbers.
  std::vector<std::string> seen;
  for (const BuildMenuEntry& entry : BuildMenuEntries()) {
    if (entry.IsSeparator()) {
      seen.push_back("--");
      continue;
    }
    std::string line(entry.text);
    if (entry.IsSubMenu()) {
      line += ":";
      for (const BuildMenuItem& item : entry.items) {
        line += " [" +
                (item.IsSeparator() ? std::string("--")
                                    : std::string(item.text) + " " +
                                          std::to_string(static_cast<int>(item.command))) +
                "]";
      }
    } else {
      line += " " + std::to_string(static_cast<int>(entry.command));
    }
    seen.push_back(line);
  }
  // The numbers are the command values themselves, so renumbering a command fails here just as a
  // changed text or shortcut does.
  const std::vector<std::string> expected = {
      "&Floor: [&Prev Texture\tAlt+F9 32801] [&Next Texture\tAlt+F10 32802] [--] "
      "[&Lower Height\tAlt+F7 32803] [&Raise Height\tAlt+F8 32804]",
      "&Ceiling: [&Prev Texture\tCtrl+F9 32806] [&Next Texture\tCtrl+F10 32807] [--] "
      "[&Lower Height\tCtrl+F7 32808] [&Raise Height\tCtrl+F8 32809]",
      "&Wall: [&Prev Texture\tShift+F9 32811] [&Next Texture\tShift+F10 32812] [--] "
      "[&Edit...\tW 32813]",
      "&Sector: [&Decrease Intensity\tF5 32815] [&Increase Intensity\tF6 32816] [--] "
      "[&Edit...\tS 32817]",
      "--",
      "&Bitmap Objects: [&Insert\tCtrl+B 32818] [&Edit...\tB 32819]",
      "&Polygon Objects: [&Insert\tCtrl+P 32820] [&Edit...\tP 32821]",
      "--",
      "Show &Textures\tT 32822",
      "--",
      "Save &All\tCtrl+S 32800",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(kBuildMenuTitle, "&Build");
}

// The key text after an item's tab, as the accelerator table would print it.
std::string KeyText(const BuildAccelerator& a) {
  // Names one modifier at most, Ctrl before Shift before Alt, so an accelerator that needed two
  // would be printed incompletely and would not match its menu text.
  std::string text = a.ctrl ? "Ctrl+" : a.shift ? "Shift+" : a.alt ? "Alt+" : "";
  // Relies on the codes from F5 to F10 being consecutive: kVkF9 is 4 above kVkF5, and 4 + 5 gives
  // F9.
  if (a.key >= kVkF5 && a.key <= kVkF10)
    return text + "F" + std::to_string(a.key - kVkF5 + 5);
  // Other keys are taken to be the code of their capital letter, as in the lookups of W and S
  // below.
  return text + static_cast<char>(a.key);
}

// Ties the menu to the accelerator table in both directions: the shortcut shown in the text must
// be the one in the table, and looking that key up must give the item's command.
TEST(BuildMenu, EveryItemsKeyReachesItsCommandAndNoOther) {
  std::set<C> commands;
  const auto check = [&commands](std::string_view text, C command) {
    const size_t tab = text.find('\t');
    // Ends only this call of the lambda, not the test. The item's command is then not collected,
    // so the count at the end fails as well.
    ASSERT_NE(tab, std::string_view::npos) << text;
    const std::string shown(text.substr(tab + 1));
    int matches = 0;
    for (const BuildAccelerator& a : BuildAccelerators()) {
      if (a.command != command)
        continue;
      ++matches;
      EXPECT_EQ(KeyText(a), shown) << text;
      EXPECT_EQ(FindBuildAccelerator(a.key, a.ctrl, a.shift, a.alt), command) << text;
    }
    // Zero would mean a shown shortcut that does nothing, and two would mean a second key the menu
    // does not mention.
    EXPECT_EQ(matches, 1) << text;
    commands.insert(command);
  };
  for (const BuildMenuEntry& entry : BuildMenuEntries()) {
    // A sub-menu's own entry is passed over, since its commands belong to the items inside it.
    if (!entry.IsSubMenu() && !entry.IsSeparator())
      check(entry.text, entry.command);
    for (const BuildMenuItem& item : entry.items) {
      if (!item.IsSeparator())
        check(item.text, item.command);
    }
  }
  // The set drops duplicates, so 20 means that no two items share a command. With one accelerator
  // matched to each, a table of exactly 20 has none left over for a command outside the menu.
  EXPECT_EQ(commands.size(), 20u);
  EXPECT_EQ(BuildAccelerators().size(), 20u);
  // The keys need exactly their modifiers; letters are plain keys.
  EXPECT_EQ(FindBuildAccelerator(kVkF9, false, false, false), C::kNone);
  // Ctrl+F9 and Alt+F9 each have a command, but holding both modifiers matches neither.
  EXPECT_EQ(FindBuildAccelerator(kVkF9, true, false, true), C::kNone);
  EXPECT_EQ(FindBuildAccelerator('W', false, true, false), C::kNone);
  EXPECT_EQ(FindBuildAccelerator('S', false, false, false), C::kSectorEdit);
  // The same letter gives two commands, so the lookup has to compare the modifiers and cannot stop
  // at the first entry for the key.
  EXPECT_EQ(FindBuildAccelerator('S', true, false, false), C::kSaveAll);
}

}  // namespace
}  // namespace vavodor
