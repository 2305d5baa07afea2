/*
 * Shows the selected wall's flags and texture number and writes both back on Ok as one recorded
 * change. A refused number leaves the wall held and untouched for another try. The message for a
 * bad number is shared with the sector dialog.
 */
#include "editor/edit_wall_dialog.h"

#include <string>

#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "editor/surface_target.h"
#include "world/map.h"

namespace vavodor {

std::string TextureIdProblem(const char* what, int64_t id, uint32_t textureCount) {
  // Handled apart because textureCount − 1 is unsigned and would wrap to 4294967295 in the range
  // below.
  if (textureCount == 0) {
    return std::string(what) + " " + std::to_string(id) + ": the world has no textures";
  }
  return std::string(what) + " " + std::to_string(id) + " is not a texture: the world has " +
         std::to_string(textureCount) + ", numbered 0 to " + std::to_string(textureCount - 1);
}

Status EditWallDialog::Open(EditorSession& session) {
  wall = session.GetMap().selectedWall;
  if (wall == nullptr) {
    flags.SetValue(0);
    textureId = 0;
    return Status::Error(std::string(kNoWallSelected));
  }
  flags.SetValue(wall->flags);
  textureId = static_cast<int32_t>(wall->textureIndex);
  return Status::Ok();
}

Status EditWallDialog::Ok(EditorSession& session) {
  if (wall == nullptr) {
    return Status::Ok();
  }
  Map& map = session.GetMap();
  // The wall's own texture is accepted as it stands, even in a world without textures.
  const bool unchanged = static_cast<int64_t>(textureId) == int64_t{wall->textureIndex};
  // With 10 textures and a wall that already has 12, textureId 12 or 9 passes; 10 and −1 are
  // refused before anything is recorded.
  if (!unchanged && (textureId < 0 || static_cast<uint32_t>(textureId) >= map.textureCount)) {
    return Status::Error(TextureIdProblem("Texture ID", textureId, map.textureCount));
  }
  ChangeRecorder change(map, "Edit Wall");
  change.Touch(*wall);
  wall->flags = flags.Value();
  map.SetWallTexture(*wall, static_cast<uint32_t>(textureId));
  change.Commit(session.History());
  wall = nullptr;
  return Status::Ok();
}

}  // namespace vavodor
