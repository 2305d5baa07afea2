#include "app/dialogs_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "app/app_strings.h"
#include "app/imgui_text.h"
#include "app/ui_report.h"

namespace vavodor {
namespace {

// Dialog units of the 8-point dialog font in window pixels.
constexpr float kUnitX = 1.5f;
constexpr float kUnitY = 1.625f;
constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
constexpr float kOkWidth = 75;

std::string Str(std::string_view text) {
  return std::string(text);
}

bool KeyPressed(ImGuiKey key) {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

// Enter and Escape close a dialog as its OK button does.
bool DismissKey() {
  return KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter) ||
         KeyPressed(ImGuiKey_Escape);
}

void Icon(const UiTexture& icon, ImVec2 at) {
  if (icon.id == 0) {
    return;
  }
  ImGui::SetCursorPos(at);
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(icon.id)),
               ImVec2(static_cast<float>(icon.width), static_cast<float>(icon.height)));
}

// Tells the report that dialog is open, with its OK button the item just drawn.
void ReportOk(UiReport* report, const char* dialog) {
  if (report == nullptr) {
    return;
  }
  report->SetDialog(dialog);
  const ImVec2 a = ImGui::GetItemRectMin();
  const ImVec2 b = ImGui::GetItemRectMax();
  report->Place("ok", a.x, a.y, b.x, b.y, true);
}

// The OK button at the bottom, centred or at the right; true when pressed (or Enter).
bool OkButton(bool centred, UiReport* report, const char* dialog) {
  const ImVec2 size = ImGui::GetWindowSize();
  const float x = centred ? (size.x - kOkWidth) / 2 : size.x - kOkWidth - 12;
  ImGui::SetCursorPos(ImVec2(x, size.y - ImGui::GetFrameHeight() - 10));
  const bool pressed = ImGui::Button("OK", ImVec2(kOkWidth, 0));
  ReportOk(report, dialog);
  return pressed || DismissKey();
}

// The caption is white on the title bar's navy; the rest of the dialog black on grey.
bool BeginModal(const char* id, ImGuiWindowFlags flags) {
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
  const bool open = ImGui::BeginPopupModal(id, nullptr, flags);
  ImGui::PopStyleColor();
  return open;
}

bool BeginDialog(const char* id, float widthUnits, float heightUnits) {
  const ImVec2 size(widthUnits * kUnitX, heightUnits * kUnitY + ImGui::GetFrameHeight());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowSize(size);
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  return BeginModal(id, kDialogFlags);
}

const char* PopupId(CommandId dialog) {
  switch (dialog) {
    case kCmdAbout:
      return "About Tarvelin Ombrel 3D###about";
    case kCmdAboutMaker:
      return "About Tarvelin###aboutmaker";
    default:
      return "Quick Help###quickhelp";
  }
}

}  // namespace

void Dialogs::Open(CommandId dialog) {
  if (current == kCmdNone) {
    current = dialog;
    opened = false;
  }
}

void Dialogs::ShowMessage(std::string text, MessageIcon icon) {
  messages.push_back({std::move(text), icon, false});
}

void Dialogs::Draw(const UiTexture& programIcon, const UiTexture& makerIcon,
                   const std::string& presentationLine) {
  if (!messages.empty()) {
    DrawMessage(messages.front());
    return;
  }
  if (current == kCmdNone) {
    return;
  }
  if (!opened) {
    ImGui::OpenPopup(PopupId(current));
    opened = true;
  }
  switch (current) {
    case kCmdAbout:
      DrawAbout(programIcon, presentationLine);
      break;
    case kCmdAboutMaker:
      DrawAboutMaker(makerIcon);
      break;
    default:
      DrawQuickHelp();
      break;
  }
}

void Dialogs::DrawAbout(const UiTexture& icon, const std::string& presentationLine) {
  if (!BeginDialog(PopupId(kCmdAbout), 216, 80)) {
    current = kCmdNone;
    return;
  }
  const float top = ImGui::GetFrameHeight() + 10;
  Icon(icon, ImVec2(14, top));
  float y = top;
  for (std::string_view line : kAboutLines) {
    ImGui::SetCursorPos(ImVec2(60, y));
    TextUnformatted(line);
    y += ImGui::GetTextLineHeightWithSpacing();
  }
  ImGui::SetCursorPos(ImVec2(14, y + 8));
  ImGui::PushTextWrapPos(ImGui::GetWindowWidth() - 12);
  ImGui::TextUnformatted(presentationLine.c_str());  // control 1000
  ImGui::PopTextWrapPos();
  if (OkButton(false, report, "about")) {
    ImGui::CloseCurrentPopup();
    current = kCmdNone;
  }
  ImGui::EndPopup();
}

void Dialogs::DrawAboutMaker(const UiTexture& icon) {
  if (!BeginDialog(PopupId(kCmdAboutMaker), 216, 80)) {
    current = kCmdNone;
    return;
  }
  const float top = ImGui::GetFrameHeight() + 10;
  Icon(icon, ImVec2(14, top));
  float y = top;
  ImGui::PushTextWrapPos(ImGui::GetWindowWidth() - 12);
  for (std::string_view line : kAboutMakerLines) {
    ImGui::SetCursorPos(ImVec2(60, y));
    TextUnformatted(line);
    y = ImGui::GetCursorPosY();
  }
  ImGui::PopTextWrapPos();
  if (OkButton(false, report, "aboutmaker")) {
    ImGui::CloseCurrentPopup();
    current = kCmdNone;
  }
  ImGui::EndPopup();
}

void Dialogs::DrawQuickHelp() {
  if (!BeginDialog(PopupId(kCmdQuickHelp), 280, 245)) {
    current = kCmdNone;
    return;
  }
  ImGui::PushTextWrapPos(ImGui::GetWindowWidth() - 14);
  ImGui::SetCursorPos(ImVec2(14, ImGui::GetFrameHeight() + 8));
  ImGui::TextUnformatted(Str(kQuickHelpIntro).c_str());
  ImGui::Spacing();
  ImGui::SetCursorPosX(14);
  ImGui::TextUnformatted(Str(kQuickHelpUsage).c_str());
  ImGui::PopTextWrapPos();
  ImGui::Spacing();
  // The group box "Keys": a frame with its title on the top edge.
  const ImVec2 boxTop = ImGui::GetCursorScreenPos();
  const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
  const float boxLeft = ImGui::GetWindowPos().x + 14;
  const float boxRight = ImGui::GetWindowPos().x + ImGui::GetWindowWidth() - 14;
  const float boxBottom = boxTop.y + 8 + rowHeight * (kQuickHelpKeys.size() + 0.5f);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float titleY = boxTop.y + ImGui::GetFontSize() / 2;
  draw->AddRect(ImVec2(boxLeft, titleY), ImVec2(boxRight, boxBottom), IM_COL32(128, 128, 128, 255));
  const ImVec2 titleSize = ImGui::CalcTextSize(Str(kQuickHelpKeysTitle).c_str());
  draw->AddRectFilled(ImVec2(boxLeft + 6, boxTop.y), ImVec2(boxLeft + 10 + titleSize.x, titleY + 1),
                      IM_COL32(192, 192, 192, 255));
  draw->AddText(ImVec2(boxLeft + 8, boxTop.y), IM_COL32(0, 0, 0, 255),
                Str(kQuickHelpKeysTitle).c_str());
  float y = boxTop.y + rowHeight + 2 - ImGui::GetWindowPos().y;
  for (const KeyHelp& key : kQuickHelpKeys) {
    ImGui::SetCursorPos(ImVec2(30, y));
    TextUnformatted(key.key);
    ImGui::SetCursorPos(ImVec2(150, y));
    TextUnformatted(key.action);
    y += rowHeight;
  }
  if (OkButton(true, report, "quickhelp")) {
    ImGui::CloseCurrentPopup();
    current = kCmdNone;
  }
  ImGui::EndPopup();
}

void Dialogs::DrawMessage(Message& message) {
  const char* id = "Tarvelin Ombrel 3D###message";
  if (!message.opened) {
    ImGui::OpenPopup(id);
    message.opened = true;
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowSize(ImVec2(std::min(420.0f, display.x - 20), 0));
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  if (!BeginModal(id, kDialogFlags | ImGuiWindowFlags_AlwaysAutoResize)) {
    messages.pop_front();
    return;
  }
  // The icon: a round "i" for information, a yellow "!" for a warning.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 centre(at.x + 16, at.y + 16);
  const bool info = message.icon == MessageIcon::kInformation;
  draw->AddCircleFilled(centre, 15,
                        info ? IM_COL32(40, 90, 220, 255) : IM_COL32(250, 220, 60, 255));
  draw->AddText(ImVec2(centre.x - 3, centre.y - 7), info ? IM_COL32_WHITE : IM_COL32_BLACK,
                info ? "i" : "!");
  ImGui::SetCursorScreenPos(ImVec2(at.x + 44, at.y + 4));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 340);
  ImGui::TextUnformatted(message.text.c_str());
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0, 8));
  ImGui::SetCursorPosX((ImGui::GetWindowWidth() - kOkWidth) / 2);
  bool ok = ImGui::Button("OK", ImVec2(kOkWidth, 0));
  ReportOk(report, "message");
  ok = ok || DismissKey();
  if (ok) {
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  if (ok) {
    messages.pop_front();
  }
}

}  // namespace vavodor
