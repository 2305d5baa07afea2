/*
 * Fills the shared object window with the location and elevation controls, followed by a blank
 * line.
 */
#include "editor/ui/edit_bitmap_ui.h"

#include <imgui.h>

namespace vavodor {

void EditBitmapUi::Draw(EditorSession& session, EditorUiHost& host) {
  window.Draw(session, host, [](UiTrace&, ObjectButtons& buttons, EditBitmapDialog& model) {
    LocationAndElevation(buttons, model);
    ImGui::NewLine();
  });
}

}  // namespace vavodor
