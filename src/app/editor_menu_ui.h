// The menu bar of set 1004 (app/editor_menu.h) drawn with Dear ImGui, as DrawMenuBar draws set
// 128: each pass from the command states of that moment, reporting the command chosen and the
// item under the mouse, whose prompt the status bar shows. The Build menu's sub-menus open to the
// side.
#pragma once

#include <functional>

#include "app/command_state.h"
#include "app/frame_ui.h"

namespace vavodor {

class UiTrace;

// state gives every command's state; closeOpenMenu: Escape was pressed, and the open menu
// closes; the trace learns where each menu and item lies.
MenuBarResult DrawEditorMenuBar(const std::function<CommandState(CommandId)>& state,
                                bool closeOpenMenu, UiTrace& trace);

}  // namespace vavodor
