/*
 * Binds the loaded world, camera and archive together and runs Undo and Redo on that world.
 */
#include "editor/editor_session.h"

#include "data/res_mgr.h"
#include "world/map.h"

namespace vavodor {

EditorSession::EditorSession(Map& world, const Camera& viewer, ResMgr& archive)
    : map(world), camera(viewer), resMgr(archive) {
  // Only a full 768 bytes count; after a shorter read Palette() gives null.
  paletteLoaded = resMgr.Read("GLOBAL.PAL", palette.data(), kPaletteBytes, 0) == kPaletteBytes;
}

std::string EditorSession::ArchivePath() const {
  return resMgr.FileName();
}

Status EditorSession::Undo() {
  return history.Undo(map);
}

Status EditorSession::Redo() {
  return history.Redo(map);
}

}  // namespace vavodor
