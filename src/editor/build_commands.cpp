/*
 * Classifies Build commands and carries out those that change the world directly.
 * ApplyBuildCommand maps a command to one of three step helpers with a surface, a direction and a
 * history label. Each helper finds its target, returns early with a message if there is none, and
 * otherwise records the old state, makes the change and commits it to the session's history. The
 * recorder has to be created and told of the target before the first write, or the old value could
 * not be restored.
 */
#include "editor/build_commands.h"

#include <cstdint>
#include <string>

#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "editor/surface_target.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {

namespace {

using C = BuildCommand;

// Height steps of the floor and ceiling commands, world units; a height of kLowestLowered or
// below is not lowered.
constexpr int32_t kHeightStep = 2;
constexpr int32_t kLowestLowered = 2;

std::string SurfaceName(TextureSurface surface) {
  switch (surface) {
    case TextureSurface::kFloor:
      return "Floor";
    case TextureSurface::kCeiling:
      return "Ceiling";
    case TextureSurface::kWall:
      return "Wall";
    case TextureSurface::kNone:
      break;
  }
  return {};
}

// Compared as unsigned numbers, so that an index past either end wraps to the other.
uint32_t NextTexture(uint32_t index, uint32_t count) {
  // With 8 textures, 7 gives 8, which is out of range, so 0. An index of 0xFFFFFFFF wraps to 0 in
  // the addition, and a stale index such as 200 also ends at 0.
  const uint32_t next = index + 1;
  return next < count ? next : 0;
}
// With 8 textures, 0 wraps to 0xFFFFFFFF, fails the comparison and gives 7; a stale index such as
// 200 gives 7 too. The count must not be 0, since count - 1 would then wrap; StepTexture returns
// before calling in that case.
uint32_t PrevTexture(uint32_t index, uint32_t count) {
  const uint32_t prev = index - 1;
  return prev < count ? prev : count - 1;
}

// Exactly one of sector and wall is non-null once the target is found, and the later choices rest
// on that. A missing target is reported ahead of a world without textures.
BuildResult StepTexture(EditorSession& session, TextureSurface surface, bool next,
                        const char* label) {
  Map& map = session.GetMap();
  BuildResult result;
  Sector* sector = nullptr;
  Wall* wall = nullptr;
  if (surface == TextureSurface::kWall) {
    wall = map.selectedWall;
    if (wall == nullptr) {
      result.message = std::string(kNoWallSelected);
      return result;
    }
  } else {
    sector = TargetSector(session);
    if (sector == nullptr) {
      result.message = std::string(kNoSectorToEdit);
      return result;
    }
  }
  if (map.textureCount == 0) {
    result.message = "The world has no textures";
    return result;
  }
  ChangeRecorder change(map, label);
  if (wall != nullptr)
    change.Touch(*wall);
  else
    change.Touch(*sector);
  const uint32_t now = TextureOf(surface, sector, wall);
  const uint32_t index =
      next ? NextTexture(now, map.textureCount) : PrevTexture(now, map.textureCount);
  PutTexture(map, surface, sector, wall, index);
  // The message names the texture even when changed is false: in a world with one texture, a
  // surface already showing index 0 steps to 0 again, and Commit drops a change that altered
  // nothing.
  result.changed = change.Commit(session.History());
  result.message = SurfaceName(surface) + " texture " + std::to_string(index);
  return result;
}

// Surfaces other than kFloor are treated as the ceiling, so callers pass only kFloor or kCeiling.
BuildResult StepHeight(EditorSession& session, TextureSurface surface, bool raise,
                       const char* label) {
  BuildResult result;
  Sector* sector = TargetSector(session);
  if (sector == nullptr) {
    result.message = std::string(kNoSectorToEdit);
    return result;
  }
  // A reference into the sector, so the step below writes the world directly and the final message
  // shows the new height.
  int32_t& height = surface == TextureSurface::kFloor ? sector->floorHeight : sector->ceilingHeight;
  // The test looks at the height before the step: 3 is still lowered, to 1, while 2 and below
  // stay. Raising skips the test, so a height under the limit can be brought back up.
  if (!raise && height <= kLowestLowered) {
    result.message = SurfaceName(surface) + " height " + std::to_string(height) +
                     " is not lowered: it is not above " + std::to_string(kLowestLowered);
    return result;
  }
  ChangeRecorder change(session.GetMap(), label);
  change.Touch(*sector);
  height += raise ? kHeightStep : -kHeightStep;
  result.changed = change.Commit(session.History());
  result.message = SurfaceName(surface) + " height " + std::to_string(height);
  return result;
}

// The sign of step gives the direction; the sum is stored without a clamp, so repeated steps can
// take the sector's value outside the range that is drawn.
BuildResult StepIntensity(EditorSession& session, int32_t step, const char* label) {
  BuildResult result;
  Sector* sector = TargetSector(session);
  if (sector == nullptr) {
    result.message = std::string(kNoSectorToEdit);
    return result;
  }
  ChangeRecorder change(session.GetMap(), label);
  change.Touch(*sector);
  sector->intensity += step;
  result.changed = change.Commit(session.History());
  result.message = "Sector intensity " + std::to_string(sector->intensity);
  return result;
}

}  // namespace

// There is no default case, so a compiler that checks enum switches can point out a command added
// without an action. The commands listed under kChange must stay the same ones ApplyBuildCommand
// handles.
CommandAction ActionOf(BuildCommand command) {
  switch (command) {
    case C::kFloorPrevTexture:
    case C::kFloorNextTexture:
    case C::kFloorLowerHeight:
    case C::kFloorRaiseHeight:
    case C::kCeilingPrevTexture:
    case C::kCeilingNextTexture:
    case C::kCeilingLowerHeight:
    case C::kCeilingRaiseHeight:
    case C::kWallPrevTexture:
    case C::kWallNextTexture:
    case C::kSectorDecreaseIntensity:
    case C::kSectorIncreaseIntensity:
      return CommandAction::kChange;
    case C::kWallEdit:
      return CommandAction::kOpenEditWall;
    case C::kSectorEdit:
      return CommandAction::kOpenEditSector;
    case C::kBitmapObjectInsert:
      return CommandAction::kOpenAddBitmapObject;
    case C::kBitmapObjectEdit:
      return CommandAction::kOpenEditBitmapObject;
    case C::kPolygonObjectInsert:
      return CommandAction::kOpenAddPolygonObject;
    case C::kPolygonObjectEdit:
      return CommandAction::kOpenEditPolygonObject;
    case C::kShowTextures:
      return CommandAction::kShowTextures;
    case C::kSaveAll:
      return CommandAction::kSaveAll;
    case C::kNone:
      break;
  }
  return CommandAction::kNone;
}

BuildResult ApplyBuildCommand(BuildCommand command, EditorSession& session) {
  switch (command) {
    case C::kFloorPrevTexture:
      return StepTexture(session, TextureSurface::kFloor, false, "Floor Prev Texture");
    case C::kFloorNextTexture:
      return StepTexture(session, TextureSurface::kFloor, true, "Floor Next Texture");
    case C::kFloorLowerHeight:
      return StepHeight(session, TextureSurface::kFloor, false, "Lower Floor");
    case C::kFloorRaiseHeight:
      return StepHeight(session, TextureSurface::kFloor, true, "Raise Floor");
    case C::kCeilingPrevTexture:
      return StepTexture(session, TextureSurface::kCeiling, false, "Ceiling Prev Texture");
    case C::kCeilingNextTexture:
      return StepTexture(session, TextureSurface::kCeiling, true, "Ceiling Next Texture");
    case C::kCeilingLowerHeight:
      return StepHeight(session, TextureSurface::kCeiling, false, "Lower Ceiling");
    case C::kCeilingRaiseHeight:
      return StepHeight(session, TextureSurface::kCeiling, true, "Raise Ceiling");
    case C::kWallPrevTexture:
      return StepTexture(session, TextureSurface::kWall, false, "Wall Prev Texture");
    case C::kWallNextTexture:
      return StepTexture(session, TextureSurface::kWall, true, "Wall Next Texture");
    case C::kSectorDecreaseIntensity:
      return StepIntensity(session, -1, "Decrease Intensity");
    case C::kSectorIncreaseIntensity:
      return StepIntensity(session, 1, "Increase Intensity");
    // Commands that open a window or save end here too, giving changed false and an empty message,
    // so the caller has to route them by ActionOf.
    default:
      break;
  }
  return BuildResult{};
}

}  // namespace vavodor
