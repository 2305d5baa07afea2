/*
 * Draws the program's modal boxes with Dear ImGui and turns clicks and keys into closing them.
 * Open, ShowMessage and Ask record what is wanted; the popups are opened inside Draw or
 * DrawMessages, so nothing appears until one of these runs. Queued messages go first, front to
 * back, and an information dialog is not drawn until the queue is empty. A box that closes clears
 * its own entry, current or the front message, and AnyOpen and MessageOpen read just these. With a
 * report set, the drawing code tells it which dialog is open and where the OK button lies.
 */
#include "app/dialogs_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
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

// Copies the view because a string_view need not end in a null, which callers that pass c_str() to
// ImGui depend on.
std::string Str(std::string_view text) {
  return std::string(text);
}

bool KeyPressed(ImGuiKey key) {
  // The false turns key repeat off, so a key held down counts once and cannot close a row of boxes
  // one after the other.
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

// Enter and Escape close a dialog as its OK button does.
bool DismissKey() {
  return KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter) ||
         KeyPressed(ImGuiKey_Escape);
}

void Icon(const UiTexture& icon, ImVec2 at) {
  // An id of 0 means no texture. The callers place their text at fixed positions, so leaving the
  // icon out does not move anything.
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
  // ImGui keeps the rectangle of the last item alone, so this has to run straight after the
  // button, before anything else is drawn. The corners are screen coordinates.
  const ImVec2 a = ImGui::GetItemRectMin();
  const ImVec2 b = ImGui::GetItemRectMax();
  report->Place("ok", a.x, a.y, b.x, b.y, true);
}

// The OK button at the bottom, centred or at the right; true when pressed (or Enter).
bool OkButton(bool centred, UiReport* report, const char* dialog) {
  const ImVec2 size = ImGui::GetWindowSize();
  // In a window 420 wide the centred button starts at 172.5; in one 324 wide the button at the
  // right starts at 237, leaving 12 pixels free beside it.
  const float x = centred ? (size.x - kOkWidth) / 2 : size.x - kOkWidth - 12;
  ImGui::SetCursorPos(ImVec2(x, size.y - ImGui::GetFrameHeight() - 10));
  const bool pressed = ImGui::Button("OK", ImVec2(kOkWidth, 0));
  ReportOk(report, dialog);
  return pressed || DismissKey();
}

// The caption is white on the title bar's navy; the rest of the dialog black on grey.
bool BeginModal(const char* id, ImGuiWindowFlags flags) {
  // ImGui draws the title bar inside the Begin call, so the white reaches the caption and is gone
  // before the contents are drawn. The pop has to happen whether or not the popup is open, or the
  // colour stack would be left unbalanced.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
  const bool open = ImGui::BeginPopupModal(id, nullptr, flags);
  ImGui::PopStyleColor();
  return open;
}

// The height in units is that of the contents, and the title bar is added to it: 216 by 80 units
// give 324 by 130 pixels plus one frame height. When this returns false the caller must not call
// EndPopup.
bool BeginDialog(const char* id, float widthUnits, float heightUnits) {
  const ImVec2 size(widthUnits * kUnitX, heightUnits * kUnitY + ImGui::GetFrameHeight());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowSize(size);
  // The pivot of one half puts the dialog's middle, not its corner, at the middle of the display.
  // Setting it in every pass keeps the dialog centred when the window changes size.
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  return BeginModal(id, kDialogFlags);
}

// ImGui takes the identity from the "###" part on, so the caption before it can change freely.
// OpenPopup and BeginPopupModal must be given the same identity, which is why both get it here.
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
  // A request made while another information dialog is open is dropped, not queued. Clearing
  // opened makes the next Draw that reaches the dialog call OpenPopup for it.
  if (current == kCmdNone) {
    current = dialog;
    opened = false;
  }
}

void Dialogs::ShowMessage(std::string text, MessageIcon icon) {
  // The last member, answered, stays an empty function, which DrawMessage tests for before calling
  // it.
  messages.push_back({std::move(text), icon, false, {"OK"}, {}});
}

void Dialogs::Ask(std::string text, std::vector<std::string> buttons,
                  std::function<void(int32_t)> answered) {
  messages.push_back(
      {std::move(text), MessageIcon::kQuestion, false, std::move(buttons), std::move(answered)});
}

void Dialogs::DrawMessages() {
  if (!messages.empty()) {
    DrawMessage(messages.front());
  }
}

void Dialogs::Draw(const UiTexture& programIcon, const UiTexture& makerIcon,
                   const std::string& presentationLine) {
  // A message takes the whole pass. A dialog requested meanwhile stays in current and opens once
  // the last message has gone.
  if (!messages.empty()) {
    DrawMessage(messages.front());
    return;
  }
  if (current == kCmdNone) {
    return;
  }
  // OpenPopup is called once per request; repeating it in every pass would bring back a popup that
  // has been closed.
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
    // The popup is no longer open on ImGui's side, so current is cleared to match. Otherwise
    // AnyOpen would stay true and Open would refuse every later request.
    current = kCmdNone;
    return;
  }
  // Cursor positions count from the window's top edge, title bar included, so the contents start
  // one frame height down.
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
    // CloseCurrentPopup acts on the popup being drawn, so it has to come before EndPopup.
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
    // These lines may wrap, so the next one starts where the cursor ended up and not at a fixed
    // step as in DrawAbout.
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
  // The editor's keys stand in a second box to the right of the dialog's own text.
  const float ownWidthUnits = 280;
  // The text alone takes 280 units, 420 pixels; with editor keys the window is 480 units, 720
  // pixels, and the dialog's own part keeps its width.
  const float widthUnits = editorKeys.empty() ? ownWidthUnits : ownWidthUnits + 200;
  if (!BeginDialog(PopupId(kCmdQuickHelp), widthUnits, 245)) {
    current = kCmdNone;
    return;
  }
  const float ownWidth = ownWidthUnits * kUnitX;
  ImGui::PushTextWrapPos(ownWidth - 14);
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
  const float boxRight = ImGui::GetWindowPos().x + ownWidth - 14;
  const float boxBottom = boxTop.y + 8 + rowHeight * (kQuickHelpKeys.size() + 0.5f);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float titleY = boxTop.y + ImGui::GetFontSize() / 2;
  draw->AddRect(ImVec2(boxLeft, titleY), ImVec2(boxRight, boxBottom), IM_COL32(128, 128, 128, 255));
  const ImVec2 titleSize = ImGui::CalcTextSize(Str(kQuickHelpKeysTitle).c_str());
  // The frame, the grey patch and the title must be drawn in this order: the patch wipes out the
  // piece of the top edge where the title goes, and reaches one pixel below the edge to cover the
  // line.
  draw->AddRectFilled(ImVec2(boxLeft + 6, boxTop.y), ImVec2(boxLeft + 10 + titleSize.x, titleY + 1),
                      IM_COL32(192, 192, 192, 255));
  draw->AddText(ImVec2(boxLeft + 8, boxTop.y), IM_COL32(0, 0, 0, 255),
                Str(kQuickHelpKeysTitle).c_str());
  // The draw list works in screen coordinates and SetCursorPos in window ones, so the window's top
  // is taken off again.
  float y = boxTop.y + rowHeight + 2 - ImGui::GetWindowPos().y;
  for (const KeyHelp& key : kQuickHelpKeys) {
    ImGui::SetCursorPos(ImVec2(30, y));
    TextUnformatted(key.key);
    ImGui::SetCursorPos(ImVec2(150, y));
    TextUnformatted(key.action);
    y += rowHeight;
  }
  if (!editorKeys.empty()) {
    const float left = ImGui::GetWindowPos().x + ownWidth;
    const float top = ImGui::GetWindowPos().y + ImGui::GetFrameHeight() + 8;
    // The height is measured up from boxBottom, so both group boxes end on the same line. In a
    // window 720 wide the second one is 286 wide.
    DrawEditorKeys(left, top, ImGui::GetWindowWidth() - ownWidth - 14, boxBottom - top);
  }
  if (OkButton(true, report, "quickhelp")) {
    ImGui::CloseCurrentPopup();
    current = kCmdNone;
  }
  ImGui::EndPopup();
}

void Dialogs::DrawEditorKeys(float left, float top, float width, float height) {
  // The group box "Editor keys", its list scrolling inside it.
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const std::string title = "Editor keys";
  const float titleY = top + ImGui::GetFontSize() / 2;
  draw->AddRect(ImVec2(left, titleY), ImVec2(left + width, top + height),
                IM_COL32(128, 128, 128, 255));
  const ImVec2 titleSize = ImGui::CalcTextSize(title.c_str());
  draw->AddRectFilled(ImVec2(left + 6, top), ImVec2(left + 10 + titleSize.x, titleY + 1),
                      IM_COL32(192, 192, 192, 255));
  draw->AddText(ImVec2(left + 8, top), IM_COL32(0, 0, 0, 255), title.c_str());
  ImGui::SetCursorScreenPos(ImVec2(left + 6, top + ImGui::GetFontSize() + 4));
  // The child window clips and scrolls the list, so any number of keys fits the fixed box.
  // EndChild must be called whatever BeginChild returns.
  ImGui::BeginChild("##editorkeys", ImVec2(width - 10, height - ImGui::GetFontSize() - 8), false);
  for (const auto& [key, action] : editorKeys) {
    ImGui::TextUnformatted(key.c_str());
    // Actions start in a column 80 pixels from the child's left edge, however long the key's name
    // is.
    ImGui::SameLine(80);
    ImGui::TextUnformatted(action.c_str());
  }
  ImGui::EndChild();
}

void Dialogs::DrawMessage(Message& message) {
  const char* id = "Tarvelin Ombrel 3D###message";
  // The key that opened the box (Enter on a dialog's OK) must not close it in the same pass.
  const bool keysLive = message.opened;
  if (!message.opened) {
    ImGui::OpenPopup(id);
    message.opened = true;
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // A display 400 wide gives a box 380 wide. The height of 0 leaves ImGui to fit it to the text.
  ImGui::SetNextWindowSize(ImVec2(std::min(420.0f, display.x - 20), 0));
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  if (!BeginModal(id, kDialogFlags | ImGuiWindowFlags_AlwaysAutoResize)) {
    messages.pop_front();
    return;
  }
  // The icon: a round "i" for information, a yellow "!" for a warning, a "?" for a question.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 centre(at.x + 16, at.y + 16);
  const bool warning = message.icon == MessageIcon::kExclamation;
  const char* mark = message.icon == MessageIcon::kInformation ? "i"
                     : message.icon == MessageIcon::kQuestion  ? "?"
                                                               : "!";
  draw->AddCircleFilled(centre, 15,
                        warning ? IM_COL32(250, 220, 60, 255) : IM_COL32(40, 90, 220, 255));
  draw->AddText(ImVec2(centre.x - 3, centre.y - 7), warning ? IM_COL32_BLACK : IM_COL32_WHITE,
                mark);
  ImGui::SetCursorScreenPos(ImVec2(at.x + 44, at.y + 4));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 340);
  ImGui::TextUnformatted(message.text.c_str());
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0, 8));
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Three buttons take 225 pixels plus two spacings, and the whole row is then centred.
  const float row = message.buttons.size() * kOkWidth + (message.buttons.size() - 1) * spacing;
  ImGui::SetCursorPosX((ImGui::GetWindowWidth() - row) / 2);
  int32_t pressed = -1;
  for (size_t i = 0; i < message.buttons.size(); ++i) {
    if (i > 0) {
      ImGui::SameLine();
    }
    if (ImGui::Button(message.buttons[i].c_str(), ImVec2(kOkWidth, 0))) {
      pressed = static_cast<int32_t>(i);
    }
    // The first button stands for "ok" in the report, whatever its label, and is reported before
    // the next button replaces it as the last item.
    if (i == 0) {
      ReportOk(report, "message");
    }
  }
  // A click wins over keys pressed in the same pass.
  if (pressed < 0 && keysLive) {
    if (KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter)) {
      pressed = 0;
    } else if (KeyPressed(ImGuiKey_Escape)) {
      // With a single button the last is also the first, so Escape gives 0 as Enter does.
      pressed = static_cast<int32_t>(message.buttons.size()) - 1;
    } else if (message.buttons.size() > 1) {
      for (ImWchar typed : ImGui::GetIO().InputQueueCharacters) {
        for (size_t i = 0; i < message.buttons.size() && pressed < 0; ++i) {
          const std::string& label = message.buttons[i];
          // The limit of 128 keeps tolower within the range it is defined for. When two labels
          // begin with the same letter, the earlier button is taken.
          if (!label.empty() && typed < 128 &&
              std::tolower(static_cast<unsigned char>(label[0])) == std::tolower(typed)) {
            pressed = static_cast<int32_t>(i);
          }
        }
      }
    }
  }
  if (pressed >= 0) {
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  if (pressed >= 0) {
    // The answer is moved out first because pop_front destroys the message that the reference
    // points to. It is called last, with the popup ended and the entry gone, so it may queue
    // another message itself.
    std::function<void(int32_t)> answered = std::move(message.answered);
    messages.pop_front();
    if (answered) {
      answered(pressed);
    }
  }
}

}  // namespace vavodor
