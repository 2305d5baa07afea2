/*
 * Finds the sector an edit applies to, and reads or sets the texture of a floor, ceiling or wall.
 * The caller settles the target first: the pointer that matches the surface is used without a null
 * check, and the other one is ignored and may be null.
 */
#include "editor/surface_target.h"

#include "editor/editor_session.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {

Sector* TargetSector(EditorSession& session) {
  Map& map = session.GetMap();
  if (map.selectedSector != nullptr) {
    return map.selectedSector;
  }
  return session.GetCamera().GetSector();
}

uint32_t TextureOf(TextureSurface surface, const Sector* sector, const Wall* wall) {
  switch (surface) {
    case TextureSurface::kFloor:
      return sector->floorTextureIndex;
    case TextureSurface::kCeiling:
      return sector->ceilingTextureIndex;
    case TextureSurface::kWall:
      return wall->textureIndex;
    case TextureSurface::kNone:
      break;
  }
  // With no surface the answer is 0, which is also the index of the first texture, so callers must
  // tell the two apart by surface.
  return 0;
}

void PutTexture(Map& map, TextureSurface surface, Sector* sector, Wall* wall, uint32_t index) {
  const auto current = static_cast<int32_t>(index);
  switch (surface) {
    case TextureSurface::kFloor:
      map.SetFloorTexture(*sector, index);
      map.SetCurrentFloorTexture(current);
      break;
    case TextureSurface::kCeiling:
      map.SetCeilingTexture(*sector, index);
      map.SetCurrentCeilingTexture(current);
      break;
    case TextureSurface::kWall:
      map.SetWallTexture(*wall, index);
      map.SetCurrentWallTexture(current);
      break;
    case TextureSurface::kNone:
      break;
  }
}

}  // namespace vavodor
