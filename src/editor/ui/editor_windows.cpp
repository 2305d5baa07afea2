/*
 * Routes commands to the editor's windows, draws them, and gathers what the application needs to
 * share input with them. A modal dialog blocks the opening of further windows, while modeless ones
 * may be open together. Each Draw rebuilds the modeless windows' rectangles and focus flag, so
 * between passes the accessors answer for the last one.
 */
#include "editor/ui/editor_windows.h"

namespace vavodor {

void EditorWindows::Open(CommandAction action, EditorSession& session, EditorUiHost& host) {
  if (ModalOpen()) {
    return;
  }
  switch (action) {
    case CommandAction::kOpenEditWall:
      editWall.Open(session, host);
      break;
    case CommandAction::kOpenEditSector:
      editSector.Open(session, host);
      break;
    case CommandAction::kOpenAddBitmapObject:
      addObject.Open(ObjectKind::kBitmap, session, host);
      break;
    case CommandAction::kOpenAddPolygonObject:
      addObject.Open(ObjectKind::kPolygon, session, host);
      break;
    case CommandAction::kOpenEditBitmapObject:
      editBitmap.Open(session, host);
      break;
    case CommandAction::kOpenEditPolygonObject:
      editPolygon.Open(session, host);
      break;
    case CommandAction::kShowTextures:
      textures.Show(session, host);
      break;
    // Actions that name no window are ignored, so a caller may pass one without sorting it out
    // first.
    default:
      break;
  }
}

bool EditorWindows::ModalOpen() const {
  return addObject.IsOpen() || editWall.IsOpen() || editSector.IsOpen();
}

void EditorWindows::Refresh(EditorSession& session) {
  // Hidden windows are refreshed too; an open one whose object is gone hides at its next Draw.
  editBitmap.Refresh(session);
  editPolygon.Refresh(session);
}

void EditorWindows::Draw(EditorSession& session, EditorUiHost& host) {
  editBitmap.Draw(session, host);
  editPolygon.Draw(session, host);
  textures.Draw(session, host);
  addObject.Draw(session, host);
  editWall.Draw(session, host);
  editSector.Draw(session, host);

  toolRects.clear();
  toolFocused = false;
  // A hidden window's Draw returns early and leaves its old rectangle and focus in place, so both
  // count only while it is open.
  const auto note = [this](bool open, const UiRect& rect, bool focused) {
    if (open) {
      toolRects.push_back(rect);
      toolFocused = toolFocused || focused;
    }
  };
  note(editBitmap.IsOpen(), editBitmap.Rect(), editBitmap.Focused());
  note(editPolygon.IsOpen(), editPolygon.Rect(), editPolygon.Focused());
  note(textures.IsOpen(), textures.Rect(), textures.Focused());
}

}  // namespace vavodor
