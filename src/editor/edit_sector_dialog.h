// The "Edit Sector" dialog's model: the selected sector's floor and ceiling rendering flags (each
// group as check boxes and value, editor/surface_flag_boxes.h), its two textures by number, its
// heights and its light. OK writes everything back as one change; Cancel writes nothing, however
// the boxes were clicked. Unlike the Build commands the dialog does not fall back to the
// camera's sector.
#pragma once

#include <cstdint>

#include "data/status.h"
#include "editor/surface_flag_boxes.h"

namespace vavodor {

class EditorSession;
struct Sector;

class EditSectorDialog {
 public:
  // Takes the map's selected sector and shows its values; with none it says so and holds
  // nothing.
  Status Open(EditorSession& session);
  bool HasSector() const { return sector != nullptr; }

  // OK, in this order: floor flags, floor height, floor texture, ceiling flags, ceiling height,
  // ceiling texture, intensity. Heights and intensity go in as typed (a floor above its ceiling
  // included: the renderer draws whatever it is given); a texture ID outside 0 … textureCount − 1
  // is refused with a message naming it, and nothing is written.
  Status Ok(EditorSession& session);
  void Cancel() { sector = nullptr; }

  SurfaceFlagBoxes floorFlags;    // "Floor Rendering Flags"
  SurfaceFlagBoxes ceilingFlags;  // "Ceiling Rendering Flags"
  uint32_t floorId = 0;           // "Floor ID:"
  uint32_t ceilingId = 0;         // "Ceiling ID:"
  int32_t floorHeight = 0;        // world units
  int32_t ceilingHeight = 0;
  int32_t intensity = 0;

 private:
  Sector* sector = nullptr;
};

}  // namespace vavodor
