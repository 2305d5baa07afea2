/*
 * Shows the texture list with a preview and applies the chosen texture to a surface. Show loads
 * the model once and marks the window open; each Draw first brings the OpenGL preview in line with
 * the model's selection, then draws the widgets, which change the model. The selection, surface
 * and preview texture outlive hiding, so the window comes back as it was left. All ways of hiding
 * meet at the end of Draw.
 */
#include "editor/ui/textures_ui.h"

#include <GL/gl.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr const char* kTitle = "Textures";
constexpr float kPreviewSize = 128;  // window pixels
constexpr float kListWidth = 150;

// The picture as RGBA rows, each index looked up in the palette (256 × red, green, blue); a grey
// ramp stands in for a palette that could not be read.
std::vector<uint8_t> Rgba(const UprightImage& image, const uint8_t* palette) {
  // Four bytes for each pixel. Index 5 reads palette bytes 15, 16 and 17, or becomes the grey 5,
  // 5, 5 without a palette; alpha is always 255.
  std::vector<uint8_t> out(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t index = image.pixels[i];
    for (size_t c = 0; c < 3; ++c) {
      out[i * 4 + c] = palette != nullptr ? palette[size_t{index} * 3 + c] : index;
    }
    out[i * 4 + 3] = 255;
  }
  return out;
}

}  // namespace

// Frees the preview if one was ever made. The class cannot be copied, so no second object would
// delete the same GL name.
TexturesUi::~TexturesUi() {
  if (texture != 0) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
  }
}

void TexturesUi::Show(EditorSession& session, EditorUiHost& host) {
  if (!loaded) {
    // A failed load leaves loaded false, so the next Show tries again.
    const Status status = model.Load(session);
    if (!status) {
      host.ShowMessage(status.message());
      return;
    }
    loaded = true;
  }
  open = true;
  focus = true;
}

void TexturesUi::Hide(EditorUiHost& host) {
  open = false;
  host.Trace().Closed(kTitle);
}

void TexturesUi::UpdatePreview(const EditorSession& session) {
  if (previewOf == model.Selected()) {
    return;
  }
  // Noted before the picture is fetched, so a selection without one is not asked for again at
  // every pass.
  previewOf = model.Selected();
  const UprightImage image = model.Preview(session);
  previewEmpty = image.pixels.empty();
  // The old texture stays allocated for later use; previewEmpty keeps Draw from showing it.
  if (previewEmpty) {
    return;
  }
  // One GL name serves all previews; glTexImage2D replaces its contents and size at each change.
  if (texture == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture = name;
  }
  const std::vector<uint8_t> rgba = Rgba(image, session.Palette());
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
  // line the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width),
               static_cast<GLsizei>(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Puts back GL's default alignment for uploads made elsewhere.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TexturesUi::Draw(EditorSession& session, EditorUiHost& host) {
  if (!open) {
    return;
  }
  bool stayOpen = true;
  UiTrace& trace = host.Trace();
  if (dialog_ui::BeginTrackedTool(trace, kTitle, &stayOpen, focus, rect, focused)) {
    // Runs ahead of the list, so a texture picked there appears in the preview at the next pass.
    UpdatePreview(session);
    // The preview frame: a sunken square the picture fills.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + kPreviewSize, at.y + kPreviewSize);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, end, IM_COL32(0, 0, 0, 255));
    if (!previewEmpty && texture != 0) {
      // AddImage only records the texture for rendering later in the frame, so it must not be
      // deleted in between.
      draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), at, end);
    }
    draw->AddRect(ImVec2(at.x - 1, at.y - 1), ImVec2(end.x + 1, end.y + 1),
                  IM_COL32(128, 128, 128, 255));
    ImGui::Dummy(ImVec2(kPreviewSize, kPreviewSize));
    trace.Item(kTitle, "preview");
    ImGui::SameLine();

    bool hide = false;
    if (ImGui::BeginListBox("##textures", ImVec2(kListWidth, kPreviewSize))) {
      const std::vector<TextureListEntry>& entries = model.Entries();
      for (size_t i = 0; i < entries.size(); ++i) {
        // The index keeps ImGui IDs apart even if two entries have the same name.
        ImGui::PushID(static_cast<int>(i));
        const bool chosen = model.Selected() == static_cast<int32_t>(i);
        if (ImGui::Selectable(entries[i].name.c_str(), chosen,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
          model.Select(static_cast<int32_t>(i), session);
          // The first click has selected the entry already; a double click also hides the window,
          // without applying the texture.
          if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            hide = true;
          }
        }
        trace.Item(kTitle, "entry " + entries[i].name);
        ImGui::PopID();
      }
      ImGui::EndListBox();
    }

    dialog_ui::BeginGroupBox("Surface");
    struct Choice {
      const char* label;
      TextureSurface surface;
    };
    const Choice choices[] = {{"Floor", TextureSurface::kFloor},
                              {"Wall", TextureSurface::kWall},
                              {"Ceiling", TextureSurface::kCeiling}};
    for (size_t i = 0; i < 3; ++i) {
      if (i > 0) {
        ImGui::SameLine();
      }
      // The mark follows the model's surface, so ChooseSurface decides what the next pass shows.
      if (ImGui::RadioButton(choices[i].label, model.Surface() == choices[i].surface)) {
        model.ChooseSurface(choices[i].surface, session);
      }
      trace.Item(kTitle, choices[i].label);
    }
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
    ImGui::Spacing();
    // With a message box open, Enter or Escape belongs to it and must not hide this window as
    // well.
    const bool keysFree = !host.MessageOpen();
    // "Hide" is the default button; Escape hides the window as well, having nothing to undo.
    if (dialog_ui::Button(trace, kTitle, "Hide") ||
        (keysFree && (dialog_ui::EnterPressed() || dialog_ui::EscapePressed()))) {
      hide = true;
    }
    ImGui::SameLine();
    if (dialog_ui::Button(trace, kTitle, "Apply")) {
      const Status status = model.Apply(session);
      if (status) {
        const TextureListEntry& entry = model.Entries()[static_cast<size_t>(model.Selected())];
        host.StatusNote(entry.name + " put on the " +
                        (model.Surface() == TextureSurface::kFloor  ? "floor"
                         : model.Surface() == TextureSurface::kWall ? "wall"
                                                                    : "ceiling"));
      } else {
        host.ShowMessage(status.message());
      }
    }
    // Joins the button, keys and double click to the flag given to BeginTrackedTool, so Hide runs
    // once, after ImGui::End has closed the window's drawing.
    if (hide) {
      stayOpen = false;
    }
  }
  ImGui::End();
  if (!stayOpen) {
    Hide(host);
  }
}

}  // namespace vavodor
