// The modal dialogs drawn with Dear ImGui: About, About the maker, Quick Help, and the message
// boxes (the first-run note, a world that failed to load). Each closes with its OK button.
// While one is open the main loop keeps drawing but the world stands still and the
// accelerators are off, as under a modal dialog.
#pragma once

#include <deque>
#include <string>

#include "app/app_commands.h"
#include "app/ui_textures.h"

namespace vavodor {

class UiReport;

enum class MessageIcon { kInformation, kExclamation };

class Dialogs {
 public:
  // kCmdAbout, kCmdAboutMaker or kCmdQuickHelp; opens on the next Draw.
  void Open(CommandId dialog);
  void ShowMessage(std::string text, MessageIcon icon);
  bool AnyOpen() const { return current != kCmdNone || !messages.empty(); }
  bool MessageOpen() const { return !messages.empty(); }
  // Where the test runs are told which dialog is open and where its OK button is; null for none.
  void SetReport(UiReport* to) { report = to; }

  // presentationLine: the About dialog's line on how frames are presented.
  void Draw(const UiTexture& programIcon, const UiTexture& makerIcon,
            const std::string& presentationLine);

 private:
  struct Message {
    std::string text;
    MessageIcon icon;
    bool opened = false;
  };
  void DrawAbout(const UiTexture& icon, const std::string& presentationLine);
  void DrawAboutMaker(const UiTexture& icon);
  void DrawQuickHelp();
  void DrawMessage(Message& message);

  CommandId current = kCmdNone;  // the information dialog open, kCmdNone for none
  bool opened = false;           // its popup has been opened
  std::deque<Message> messages;  // shown one after the other
  UiReport* report = nullptr;
};

}  // namespace vavodor
