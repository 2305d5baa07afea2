// The "Edit Wall" dialog's model: the selected wall's rendering flags (as check boxes and value,
// editor/surface_flag_boxes.h) and its texture, by number. OK writes both back as one change;
// Cancel writes nothing. The window code shows the fields, lets the user change them, and calls
// Ok or Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "data/status.h"
#include "editor/surface_flag_boxes.h"

namespace vavodor {

class EditorSession;
struct Wall;

class EditWallDialog {
 public:
  // Takes the map's selected wall and shows its values. With none selected it says so and the
  // dialog holds nothing: OK then changes nothing.
  Status Open(EditorSession& session);
  bool HasWall() const { return wall != nullptr; }

  // OK: flags = "Value:", then the texture. A texture ID outside 0 … textureCount − 1 is refused
  // with a message and nothing is written; the dialog then stays open.
  Status Ok(EditorSession& session);
  void Cancel() { wall = nullptr; }

  SurfaceFlagBoxes flags;  // "Rendering Flags" and "Value:"
  int32_t textureId = 0;   // "Texture ID:"

 private:
  Wall* wall = nullptr;
};

// The message for a texture ID the world has no texture for; what names the field.
std::string TextureIdProblem(const char* what, int64_t id, uint32_t textureCount);

}  // namespace vavodor
