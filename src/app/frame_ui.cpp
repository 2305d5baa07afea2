/*
 * Draws the frame's own furniture with Dear ImGui: the menu bar, the tool bar and the status bar,
 * in a flat grey style with bevelled edges. The bars are redrawn in each pass from the command
 * states of that moment and run no command themselves; the menu and tool bars return what was
 * chosen or hovered, and the caller acts on it. An optional report learns where items, buttons and
 * menu titles lie. Item queries in ImGui refer to the last item submitted, so the order of calls
 * within the drawing functions matters.
 */
#include "app/frame_ui.h"

#include <imgui.h>

#include <string>

#include "app/app_strings.h"
#include "app/application.h"
#include "app/imgui_text.h"
#include "app/menu_resources.h"
#include "app/ui_report.h"

namespace vavodor {
namespace {

constexpr ImU32 kFace = IM_COL32(192, 192, 192, 255);
constexpr ImU32 kHighlight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kShadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kDarkShadow = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kPushedFace = IM_COL32(224, 224, 224, 255);

constexpr float kSeparatorWidth = 8;
constexpr float kBarPadding = 3;

// Keeps the bars fixed in place, out of keyboard navigation and behind other windows, even when
// they are clicked.
constexpr ImGuiWindowFlags kBarFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

ImVec4 Rgb(int r, int g, int b) {
  return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// A raised edge (sunken when inverted) around the rectangle a–b.
void Edge(ImDrawList* draw, ImVec2 a, ImVec2 b, bool sunken) {
  // Light falls from the top left, so swapping the two colours turns a raised edge into a sunken
  // one.
  const ImU32 topLeft = sunken ? kShadow : kHighlight;
  const ImU32 bottomRight = sunken ? kHighlight : kShadow;
  draw->AddLine(ImVec2(a.x, a.y), ImVec2(b.x - 1, a.y), topLeft);
  draw->AddLine(ImVec2(a.x, a.y), ImVec2(a.x, b.y - 1), topLeft);
  // The bottom and right lines come last and also cover the corners they share with the top and
  // left lines.
  draw->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), bottomRight);
  draw->AddLine(ImVec2(b.x - 1, a.y), ImVec2(b.x - 1, b.y), bottomRight);
}

// Opens a borderless window at the left edge of the display. The caller must call ImGui::End
// whatever this returns, as ImGui requires for Begin.
bool BeginBar(const char* name, float top, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(0, top));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  const bool open = ImGui::Begin(name, nullptr, kBarFlags);
  // Begin has taken up the three values by now, so they are removed before the contents are drawn.
  ImGui::PopStyleVar(3);
  return open;
}

// Tells the report where the item just drawn, kind "item" or "button" of command, is; true when
// the mouse is over it.
bool ReportItem(UiReport* report, const char* kind, CommandId command, bool enabled) {
  // Reads the last item, so this function must be called before anything else is submitted.
  // Disabled items count as hovered too, which lets their prompts appear.
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  if (report != nullptr) {
    // The brackets make the right side a std::string first; without them two character pointers
    // would be added, which does not compile. Command 100 as an item gives "item:100".
    const std::string key = kind + (":" + std::to_string(command));
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    report->Place(key, a.x, a.y, b.x, b.y, enabled);
    if (hovered) {
      report->SetHovered(key);
    }
  }
  return hovered;
}

// A menu title spans from where it began to where the bar's cursor went on after it.
void ReportMenuTitle(UiReport* report, const std::string& title, float left, float barTop,
                     float barHeight, bool open) {
  if (report == nullptr) {
    return;
  }
  const ImVec2 a(left, barTop);
  // The cursor must be back in the bar here, so for an open menu this runs only after EndMenu.
  const ImVec2 b(ImGui::GetCursorScreenPos().x, barTop + barHeight);
  const std::string key = "menu:" + title;
  report->Place(key, a.x, a.y, b.x, b.y, true);
  // The last argument turns off clipping, so the whole title area counts and not only the part
  // inside the current clip rectangle.
  if (ImGui::IsMouseHoveringRect(a, b, false)) {
    report->SetHovered(key);
  }
  if (open) {
    report->SetOpenMenu(title);
  }
}

// One tool-bar button; true when clicked while enabled. hovered: the mouse is over it.
bool ToolButton(CommandId command, const CommandState& state, const UiTexture& strip, int32_t image,
                UiReport* report, bool& hovered) {
  // Each button uses the same label, "button", so the command number is what gives it an identity
  // of its own.
  ImGui::PushID(command);
  const ImVec2 size(kToolBarButtonSize, kToolBarButtonSize);
  const ImVec2 a = ImGui::GetCursorScreenPos();
  const ImVec2 b(a.x + size.x, a.y + size.y);
  // The button is submitted before the state is looked at, so a disabled one still takes up its
  // place and can be hovered; only its click is dropped.
  const bool clicked = ImGui::InvisibleButton("button", size) && state.enabled;
  hovered = ReportItem(report, "button", command, state.enabled);
  // Needs the mouse over the button as well, so dragging off it with the mouse button down shows
  // it raised again.
  const bool held = state.enabled && ImGui::IsItemActive() && ImGui::IsItemHovered();
  const bool pushed = held || state.checked;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // A checked button at rest gets the lighter face; while held it has the normal face, though it
  // looks sunken in both cases.
  draw->AddRectFilled(a, b, state.checked && !held ? kPushedFace : kFace);
  Edge(draw, a, b, pushed);
  // A raised button gets a second, black line at the bottom and right, drawn over the grey one
  // from Edge.
  if (!pushed) {
    draw->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), kDarkShadow);
    draw->AddLine(ImVec2(b.x - 1, a.y), ImVec2(b.x - 1, b.y), kDarkShadow);
  }
  // The face and edge are drawn even when there is no texture or the command has no image.
  if (strip.id != 0 && image >= 0) {
    const float inset = (kToolBarButtonSize - kToolBarImageSize) / 2;  // 3.5
    const float shift = pushed ? 1.0f : 0.0f;
    // The casts drop the fraction so that the image sits on whole pixels and stays sharp. A button
    // at x 3 has its image at 6, or at 7 when pushed.
    const ImVec2 p0(static_cast<float>(static_cast<int>(a.x + inset + shift)),
                    static_cast<float>(static_cast<int>(a.y + inset + shift)));
    const ImVec2 p1(p0.x + kToolBarImageSize, p0.y + kToolBarImageSize);
    // The images lie side by side in one strip, and each takes its share of the width: in a strip
    // of ten, image 2 runs from 0.2 to 0.3. The cast to float comes before the division, which
    // keeps the fraction.
    const float u0 = static_cast<float>(image * kToolBarImageSize) / strip.width;
    const float u1 = static_cast<float>((image + 1) * kToolBarImageSize) / strip.width;
    // A disabled button's image is drawn mostly transparent, so the face shows through and it
    // looks faded.
    const ImU32 tint = state.enabled ? IM_COL32_WHITE : IM_COL32(255, 255, 255, 80);
    draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(strip.id)), p0, p1,
                   ImVec2(u0, 0), ImVec2(u1, 1), tint);
  }
  ImGui::PopID();
  return clicked;
}

}  // namespace

// Starts from ImGui's light colours and then overrides some of them, so a colour not set here
// keeps its light value. It writes to the current ImGui context, which must exist already.
void ApplyClassicStyle() {
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 0;
  style.PopupRounding = 0;
  style.ScrollbarRounding = 0;
  style.GrabRounding = 0;
  style.WindowBorderSize = 1;
  style.PopupBorderSize = 1;
  style.FrameBorderSize = 1;
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = Rgb(0, 0, 0);
  c[ImGuiCol_TextDisabled] = Rgb(128, 128, 128);
  c[ImGuiCol_WindowBg] = Rgb(192, 192, 192);
  c[ImGuiCol_PopupBg] = Rgb(192, 192, 192);
  c[ImGuiCol_MenuBarBg] = Rgb(192, 192, 192);
  c[ImGuiCol_Border] = Rgb(0, 0, 0);
  c[ImGuiCol_TitleBg] = Rgb(0, 0, 128);
  c[ImGuiCol_TitleBgActive] = Rgb(0, 0, 128);
  c[ImGuiCol_Button] = Rgb(192, 192, 192);
  c[ImGuiCol_ButtonHovered] = Rgb(208, 208, 208);
  c[ImGuiCol_ButtonActive] = Rgb(160, 160, 160);
  // Lighter than the original's navy highlight, which black text could not be read on.
  c[ImGuiCol_Header] = Rgb(160, 176, 224);
  c[ImGuiCol_HeaderHovered] = Rgb(160, 176, 224);
  c[ImGuiCol_HeaderActive] = Rgb(140, 156, 210);
  c[ImGuiCol_Separator] = Rgb(128, 128, 128);
  c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0.25f);
}

MenuBarResult DrawMenuBar(const Application& app, bool closeOpenMenu, UiReport* report) {
  MenuBarResult result;
  // EndMainMenuBar may be called only when this returned true, so the early return skips it and
  // hands back an empty result.
  if (!ImGui::BeginMainMenuBar()) {
    return result;
  }
  // Read while the bar's own window is current; inside an open menu the same call would give the
  // size of the popup.
  result.height = ImGui::GetWindowSize().y;
  const float barTop = ImGui::GetWindowPos().y;
  for (const Menu& menu : MainMenu()) {
    const MenuLabel title = SplitMenuText(menu.title);
    if (menu.atRightEdge) {
      const float width =
          ImGui::CalcTextSize(title.label.c_str()).x + ImGui::GetStyle().ItemSpacing.x * 2;
      // Moves a right-edge title so that it ends at the bar's edge, with one item spacing on
      // either side of the text.
      ImGui::SetCursorPosX(ImGui::GetWindowWidth() - width);
    }
    // Taken before BeginMenu moves the cursor on, as it is the left end of the title's reported
    // area.
    const float titleLeft = ImGui::GetCursorScreenPos().x;
    if (!ImGui::BeginMenu(title.label.c_str())) {
      ReportMenuTitle(report, title.label, titleLeft, barTop, result.height, false);
      continue;
    }
    for (const MenuItem& item : menu.items) {
      if (item.IsSeparator()) {
        ImGui::Separator();
        continue;
      }
      const CommandState state = app.GetCommandState(item.command);
      const MenuLabel label = SplitMenuText(item.text);
      // A null shortcut makes ImGui draw none.
      const char* shortcut = label.shortcut.empty() ? nullptr : label.shortcut.c_str();
      if (ImGui::MenuItem(label.label.c_str(), shortcut, state.checked, state.enabled)) {
        result.chosen = item.command;
      }
      // Stays directly behind MenuItem, whose rectangle and hover state it reads.
      if (ReportItem(report, "item", item.command, state.enabled)) {
        result.highlighted = item.command;
      }
    }
    if (closeOpenMenu) {
      // Closes the popup being drawn, so it must stand between BeginMenu and EndMenu. A choice
      // made in this same pass is still returned.
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndMenu();
    // Reported after EndMenu, when the cursor is the bar's again and marks the title's right end.
    ReportMenuTitle(report, title.label, titleLeft, barTop, result.height, true);
  }
  ImGui::EndMainMenuBar();
  return result;
}

ToolBarResult DrawToolBar(const Application& app, const UiTexture& strip, float top, float width,
                          UiReport* report) {
  ToolBarResult result;
  // End below runs even when this is false, to match the Begin inside BeginBar.
  if (BeginBar("##toolbar", top, width, kToolBarHeight)) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetWindowPos();
    draw->AddLine(origin, ImVec2(origin.x + width, origin.y), kHighlight);
    draw->AddLine(ImVec2(origin.x, origin.y + kToolBarHeight - 1),
                  ImVec2(origin.x + width, origin.y + kToolBarHeight - 1), kShadow);
    float x = kBarPadding;
    // The positions come from x alone, so ImGui's own spacing between items is switched off.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    for (CommandId command : ToolBarEntries()) {
      // An empty command in the list stands for a gap: x moves on by 8 and nothing is drawn.
      if (command == kCmdNone) {
        x += kSeparatorWidth;
        continue;
      }
      ImGui::SetCursorPos(ImVec2(x, kBarPadding));
      bool hovered = false;
      if (ToolButton(command, app.GetCommandState(command), strip, ToolBarImageIndex(command),
                     report, hovered)) {
        result.chosen = command;
      }
      // Also set for a disabled button, which can be hovered but not chosen.
      if (hovered) {
        result.hovered = command;
      }
      x += kToolBarButtonSize;
    }
    ImGui::PopStyleVar();
  }
  ImGui::End();
  return result;
}

void DrawStatusBar(float top, float width, std::string_view message, const std::string& sizeText,
                   const std::string& fpsText) {
  if (BeginBar("##statusbar", top, width, kStatusBarHeight)) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetWindowPos();
    draw->AddLine(origin, ImVec2(origin.x + width, origin.y), kHighlight);
    const float padding = 4;
    const float gap = 2;
    // The widths come from fixed placeholder texts and not from the present ones, so the panes do
    // not shift when the numbers change.
    const float sizeWidth = CalcTextSize(kSizePanePlaceholder).x + 2 * padding;
    const float fpsWidth = CalcTextSize(kFpsPanePlaceholder).x + 2 * padding;
    const float paneTop = origin.y + 3;
    const float paneBottom = origin.y + kStatusBarHeight - 2;
    // The panes are laid out from the right: the rate, then the size, and the message gets the
    // space that is left.
    const float fpsLeft = origin.x + width - gap - fpsWidth;
    const float sizeLeft = fpsLeft - gap - sizeWidth;
    const float messageLeft = origin.x + gap;
    // Centres one line of text between the pane's top and bottom.
    const float textY = paneTop + (paneBottom - paneTop - ImGui::GetFontSize()) / 2;
    struct Pane {
      float left;
      float right;
      std::string_view text;
    };
    const Pane panes[] = {
        {messageLeft, sizeLeft - gap, message},
        {sizeLeft, sizeLeft + sizeWidth, sizeText},
        {fpsLeft, fpsLeft + fpsWidth, fpsText},
    };
    for (const Pane& pane : panes) {
      // In a narrow window the message pane can end up with no width or a negative one; it is then
      // left out.
      if (pane.right <= pane.left) {
        continue;
      }
      Edge(draw, ImVec2(pane.left, paneTop), ImVec2(pane.right, paneBottom), true);
      // Cuts a long text off one pixel inside the edge, so that it cannot run into the next pane.
      // Each push needs the pop below.
      draw->PushClipRect(ImVec2(pane.left + 1, paneTop), ImVec2(pane.right - 1, paneBottom), true);
      AddText(*draw, ImVec2(pane.left + padding, textY), kText, pane.text);
      draw->PopClipRect();
    }
  }
  // Called outside the test, since a Begin that returned false must be ended too.
  ImGui::End();
}

}  // namespace vavodor
