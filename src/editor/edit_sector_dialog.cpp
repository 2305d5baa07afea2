/*
 * Copies the selected sector's values into fields and, on Ok, writes them all back as one recorded
 * change. Open must find a sector first; without one the fields return to their defaults and Ok
 * does nothing. A successful Ok lets the sector go, while a refused texture keeps it, so the user
 * can correct the number and try again.
 */
#include "editor/edit_sector_dialog.h"

#include "editor/edit_history.h"
#include "editor/edit_wall_dialog.h"
#include "editor/editor_session.h"
#include "world/map.h"

namespace vavodor {

namespace {

// The surface's own texture is accepted as it stands, even in a world without textures.
bool IsTexture(uint32_t id, uint32_t current, uint32_t textureCount) {
  // With 10 textures and a surface that already has 12, the IDs 12 and 9 pass, but 10 is refused.
  return id == current || id < textureCount;
}

}  // namespace

Status EditSectorDialog::Open(EditorSession& session) {
  sector = session.GetMap().selectedSector;
  if (sector == nullptr) {
    *this = EditSectorDialog();
    return Status::Error("No sector is selected");
  }
  floorFlags.SetValue(sector->floorFlags);
  ceilingFlags.SetValue(sector->ceilingFlags);
  floorId = sector->floorTextureIndex;
  ceilingId = sector->ceilingTextureIndex;
  floorHeight = sector->floorHeight;
  ceilingHeight = sector->ceilingHeight;
  intensity = sector->intensity;
  return Status::Ok();
}

Status EditSectorDialog::Ok(EditorSession& session) {
  if (sector == nullptr) {
    return Status::Ok();
  }
  Map& map = session.GetMap();
  if (!IsTexture(floorId, sector->floorTextureIndex, map.textureCount)) {
    return Status::Error(TextureIdProblem("Floor ID", floorId, map.textureCount));
  }
  if (!IsTexture(ceilingId, sector->ceilingTextureIndex, map.textureCount)) {
    return Status::Error(TextureIdProblem("Ceiling ID", ceilingId, map.textureCount));
  }
  // Both IDs have been checked by now, so a bad ceiling ID cannot leave the floor half edited.
  // Touch must come before the first write, or the state from before would be lost to Undo.
  ChangeRecorder change(map, "Edit Sector");
  change.Touch(*sector);
  sector->floorFlags = floorFlags.Value();
  sector->floorHeight = floorHeight;
  map.SetFloorTexture(*sector, floorId);
  sector->ceilingFlags = ceilingFlags.Value();
  sector->ceilingHeight = ceilingHeight;
  map.SetCeilingTexture(*sector, ceilingId);
  sector->intensity = intensity;
  change.Commit(session.History());
  sector = nullptr;
  return Status::Ok();
}

}  // namespace vavodor
