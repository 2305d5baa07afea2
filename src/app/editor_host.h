// The level editor in the program's window: the editor's session on the loaded world, its windows,
// the commands of set 1004, and the selection made in the view. The main window makes one when
// the program starts with --editor, starts it once the world has loaded, and routes the editor's
// commands, the clicks in the view and the selection keys to it. Without it nothing of the
// editor is reachable. User-interface thread only, with the GL context current.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/command_state.h"
#include "app/editor_selection.h"
#include "app/view_mapping.h"
#include "editor/ui/editor_windows.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;
class ScreenEngine;

class EditorHost {
 public:
  explicit EditorHost(EditorUiHost& ui);
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  // The world has loaded: the session on it, and the engine records what draws each pixel.
  void Start(ScreenEngine& engine);
  bool Started() const { return session != nullptr; }

  CommandState GetCommandState(CommandId command) const;
  // Runs a command of set 1004 that set 128 does not have; false for any other.
  bool OnCommand(CommandId command);
  // Save All; false, after its message, when it failed.
  bool SaveAll();
  // The world differs from the archive on disk.
  bool IsDirty() const;

  // A modal editor dialog is open: the world stands still and the keys are off.
  bool ModalOpen() const { return windows.ModalOpen(); }
  // A modeless editor window has the keyboard.
  bool ToolFocused() const { return windows.ToolFocused(); }
  // A left click at window pixel (x, y): selects what the view shows there, unless an editor
  // window lies over that point.
  void Click(int32_t x, int32_t y, const ViewPicture& picture);
  // Enter: what the middle of the view shows.
  void SelectCentre(const ViewPicture& picture);
  // Escape: nothing.
  void ClearSelection();

  // The message pane's text for the selection; empty for none.
  std::string SelectionText() const;
  // Lights the selection up in the frame just rendered, before it is presented.
  void TintSelection();
  // The windows, after the frame's own furniture.
  void Draw(const ViewPicture& picture);

 private:
  void Pick(std::optional<CanvasPixel> pixel);
  void Report(const std::string& note, const std::string& error);

  EditorUiHost& ui;
  ScreenEngine* engine = nullptr;
  std::unique_ptr<EditorSession> session;
  WorldNames names;
  EditorWindows windows;
  std::string tracedSelection = "-";  // what the trace last said was selected
  ViewPicture tracedView;
};

}  // namespace vavodor
