/*
 * Draws the sector's fields inside the shared modal dialog, which opens the popup, calls this
 * lambda each pass and adds OK and Cancel below. The widgets work on the dialog's model, and the
 * sector is written only when the shared code calls the model's Ok. Flags for floor and ceiling
 * stand side by side, with textures and attributes under them.
 */
#include "editor/ui/edit_sector_ui.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {

void EditSectorUi::Draw(EditorSession& session, EditorUiHost& host) {
  // The title is captured by value as a pointer, so the trace entries carry the same window name
  // that the shared dialog uses.
  dialog.Draw(session, host, [title = dialog.Title()](UiTrace& trace, EditSectorDialog& model) {
    dialog_ui::BeginGroupBox("Floor Rendering Flags");
    dialog_ui::RenderingFlags(trace, title, "floor", model.floorFlags);
    dialog_ui::EndGroupBox();
    ImGui::SameLine();
    dialog_ui::BeginGroupBox("Ceiling Rendering Flags");
    dialog_ui::RenderingFlags(trace, title, "ceiling", model.ceilingFlags);
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
    dialog_ui::BeginGroupBox("Textures");
    // One width for both labels lines their edits up; the Attributes group measures its own three.
    const float ids = dialog_ui::LabelWidth({"Floor ID:", "Ceiling ID:"});
    dialog_ui::UnsignedEdit("Floor ID:", model.floorId, ids);
    trace.Item(title, "Floor ID:");
    dialog_ui::UnsignedEdit("Ceiling ID:", model.ceilingId, ids);
    trace.Item(title, "Ceiling ID:");
    dialog_ui::EndGroupBox();
    ImGui::SameLine();
    dialog_ui::BeginGroupBox("Attributes");
    const float attributes =
        dialog_ui::LabelWidth({"Floor Height:", "Ceiling Height:", "Intensity:"});
    dialog_ui::IntEdit("Floor Height:", model.floorHeight, attributes);
    trace.Item(title, "Floor Height:");
    dialog_ui::IntEdit("Ceiling Height:", model.ceilingHeight, attributes);
    trace.Item(title, "Ceiling Height:");
    dialog_ui::IntEdit("Intensity:", model.intensity, attributes);
    trace.Item(title, "Intensity:");
    dialog_ui::EndGroupBox();
  });
}

}  // namespace vavodor
