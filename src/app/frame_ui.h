// The main frame's furniture drawn with Dear ImGui: the menu bar of menu 128, the tool bar and
// the three-pane status bar. Each pass draws them from the command states of that moment (the
// idle-pass update of the original), and reports the command the user chose, which the shell
// routes through the same test of the command's state as a key would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_commands.h"
#include "app/ui_textures.h"

namespace vavodor {

class UiReport;
class Application;

// Heights of the bars' window rectangles, window pixels.
inline constexpr int32_t kToolBarHeight = 45;
inline constexpr int32_t kStatusBarHeight = 22;

// The look of the original's window: light-grey faces, black text, raised and sunken edges.
void ApplyClassicStyle();

struct MenuBarResult {
  CommandId chosen = kCmdNone;
  CommandId highlighted = kCmdNone;  // the menu item under the mouse: show its prompt
  float height = 0;                  // window pixels
};

// closeOpenMenu: Escape was pressed; the open drop-down menu closes. report: null, or where
// the test runs are told what is drawn.
MenuBarResult DrawMenuBar(const Application& app, bool closeOpenMenu, UiReport* report);

struct ToolBarResult {
  CommandId chosen = kCmdNone;
  CommandId hovered = kCmdNone;  // the button under the mouse: show its prompt
};

// The tool bar's window spans the width at top (window pixels); buttons use the strip of
// images, one 32 × 32 image per button.
ToolBarResult DrawToolBar(const Application& app, const UiTexture& strip, float top, float width,
                          UiReport* report);

// The status bar at top, width wide: message pane, size pane, frame-rate pane.
void DrawStatusBar(float top, float width, std::string_view message, const std::string& sizeText,
                   const std::string& fpsText);

}  // namespace vavodor
