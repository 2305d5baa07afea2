// The "Textures" window: modeless, on the model of editor/textures_window.h. The world's textures
// by name, sorted; the selected one upright in the world's palette (an OpenGL texture, 128 × 128
// pixels on the screen); the Surface group's Floor, Wall and Ceiling; "Hide" and "Apply", which
// puts the texture on that surface of the selection. Made once, loaded the first time it is
// shown, kept with its choices for the rest of the run. Needs the GL context current.
#pragma once

#include <cstdint>

#include "editor/textures_window.h"
#include "editor/ui/ui_rect.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

class TexturesUi {
 public:
  TexturesUi() = default;
  ~TexturesUi();
  TexturesUi(const TexturesUi&) = delete;
  TexturesUi& operator=(const TexturesUi&) = delete;

  // Loads the names the first time, then shows the window; a world whose "MTXTS.TXT" cannot be
  // read gets a message instead.
  void Show(EditorSession& session, EditorUiHost& host);
  bool IsOpen() const { return open; }
  // Where the window lay in the last Draw, and whether it had the keyboard focus.
  const UiRect& Rect() const { return rect; }
  bool Focused() const { return focused; }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  void Hide(EditorUiHost& host);
  // The preview texture for the model's selection, made again when the selection changed.
  void UpdatePreview(const EditorSession& session);

  TexturesWindow model;
  bool loaded = false;
  bool open = false;
  UiRect rect;
  bool focused = false;
  bool focus = false;
  uint32_t texture = 0;      // GL name of the preview, 0 for none
  int32_t previewOf = -2;    // the model's selection the preview shows; −2 for none yet
  bool previewEmpty = true;  // no picture to show for that selection
};

}  // namespace vavodor
