// The program's window: SDL2 with an OpenGL context, Dear ImGui for the menu bar, tool bar,
// status bar and dialogs, the presenter for the view. Runs start-up, the main loop and shutdown
// on the calling thread, and returns the exit status.
#pragma once

#include "app/app_options.h"

namespace vavodor {

int RunApplication(const AppOptions& options);

}  // namespace vavodor
