/*
 * Draws the wall's rendering flags and texture ID inside the shared modal dialog. The widgets work
 * on the dialog's model; the shared code passes them on through the model's Ok when OK is chosen.
 */
#include "editor/ui/edit_wall_ui.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {

void EditWallUi::Draw(EditorSession& session, EditorUiHost& host) {
  dialog.Draw(session, host, [title = dialog.Title()](UiTrace& trace, EditWallDialog& model) {
    dialog_ui::BeginGroupBox("Rendering Flags");
    dialog_ui::RenderingFlags(trace, title, "flags", model.flags);
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
    dialog_ui::BeginGroupBox("Attributes");
    dialog_ui::IntEdit("Texture ID:", model.textureId);
    trace.Item(title, "Texture ID:");
    dialog_ui::EndGroupBox();
  });
}

}  // namespace vavodor
