// The Build commands: the editor's one-keystroke changes to the loaded world. Step the texture of
// a floor, ceiling or wall through the map's textures, raise or lower a floor or ceiling, make a
// sector lighter or darker. The other commands of the Build menu open a window or save; the
// window code handles those itself (CommandAction says which).
//
// A floor, ceiling or sector command acts on the map's selected sector, else on the sector the
// camera stands in; a wall command on the selected wall, else on nothing. Each change is one step
// of the session's history.
#pragma once

#include <string>

#include "editor/build_menu.h"

namespace vavodor {

class EditorSession;

enum class CommandAction {
  kChange,  // ApplyBuildCommand changes the world
  kOpenEditWall,
  kOpenEditSector,
  kOpenAddBitmapObject,
  kOpenEditBitmapObject,
  kOpenAddPolygonObject,
  kOpenEditPolygonObject,
  kShowTextures,
  kSaveAll,
  kNone,  // not a command
};

CommandAction ActionOf(BuildCommand command);

struct BuildResult {
  bool changed = false;
  std::string message;  // for the status bar: what changed, or why nothing did
};

// Does what a command of action kChange does; any other command changes nothing.
//
// Next texture: index + 1, 0 after the last. Previous: index − 1, the last before 0. Both also make
// the result the map's current texture of that kind; with no textures they do nothing. Lower
// height: − 2, only when the height is above 2. Raise: + 2, no limit. Intensity: ± 1, no limit
// (the renderer holds the light levels in range).
BuildResult ApplyBuildCommand(BuildCommand command, EditorSession& session);

}  // namespace vavodor
