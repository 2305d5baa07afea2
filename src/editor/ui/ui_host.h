// What the editor's windows need of the application that hosts them: its message boxes, its
// status bar and its trace. The windows hold no rules of their own; what they show and do comes
// from the dialog models of src/editor.
#pragma once

#include <functional>
#include <string>

namespace vavodor {

class UiTrace;

class EditorUiHost {
 public:
  virtual ~EditorUiHost() = default;
  // A message box with an OK button: a model's refusal or failure.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message box with Yes and No; answered runs once it is closed, with true for Yes.
  virtual void AskYesNo(const std::string& question, std::function<void(bool yes)> answered) = 0;
  // True while a message box is open; the window under it takes no keys.
  virtual bool MessageOpen() const = 0;
  // Draws the open message box inside the modal window being drawn, so that it stands above it.
  virtual void DrawNestedMessages() = 0;
  // The status bar's message pane, for a few seconds.
  virtual void StatusNote(const std::string& text) = 0;
  virtual UiTrace& Trace() = 0;
};

}  // namespace vavodor
