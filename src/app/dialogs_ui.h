// The modal dialogs drawn with Dear ImGui: About, About the maker, Quick Help, and the message
// boxes (the first-run note, a world that failed to load, the editor's messages and questions).
// Each closes with its OK button, a question with one of its buttons.
// While one is open the main loop keeps drawing but the world stands still and the
// accelerators are off, as under a modal dialog.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_commands.h"
#include "app/ui_textures.h"

namespace vavodor {

class UiReport;

enum class MessageIcon { kInformation, kExclamation, kQuestion };

class Dialogs {
 public:
  // kCmdAbout, kCmdAboutMaker or kCmdQuickHelp; opens on the next Draw.
  void Open(CommandId dialog);
  void ShowMessage(std::string text, MessageIcon icon);
  // A message box with the buttons in order ("Yes", "No", "Cancel"). Enter presses the first,
  // Escape the last, and the first letter of a button's label presses it. answered runs once
  // the box has closed, with the position of the button pressed.
  void Ask(std::string text, std::vector<std::string> buttons,
           std::function<void(int32_t)> answered);
  bool AnyOpen() const { return current != kCmdNone || !messages.empty(); }
  bool MessageOpen() const { return !messages.empty(); }
  // Where the test runs are told which dialog is open and where its OK button is; null for none.
  void SetReport(UiReport* to) { report = to; }

  // presentationLine: the About dialog's line on how frames are presented.
  void Draw(const UiTexture& programIcon, const UiTexture& makerIcon,
            const std::string& presentationLine);
  // Draws the first message box only, inside the modal window being drawn, so that it stands
  // above it: the editor's modal dialogs show their messages so.
  void DrawMessages();
  // Quick Help also lists these keys (key, what it does) beside its own: the editor's.
  void SetEditorKeys(std::vector<std::pair<std::string, std::string>> keys) {
    editorKeys = std::move(keys);
  }

 private:
  struct Message {
    std::string text;
    MessageIcon icon;
    bool opened = false;
    std::vector<std::string> buttons;  // {"OK"} for a plain message
    std::function<void(int32_t)> answered;
  };
  void DrawAbout(const UiTexture& icon, const std::string& presentationLine);
  void DrawAboutMaker(const UiTexture& icon);
  void DrawQuickHelp();
  void DrawMessage(Message& message);
  void DrawEditorKeys(float left, float top, float width, float height);

  CommandId current = kCmdNone;  // the information dialog open, kCmdNone for none
  bool opened = false;           // its popup has been opened
  std::deque<Message> messages;  // shown one after the other
  UiReport* report = nullptr;
  std::vector<std::pair<std::string, std::string>> editorKeys;
};

}  // namespace vavodor
