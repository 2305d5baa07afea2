// The command identifiers of the program's resource set 128: what the menu items, the
// accelerators and the tool-bar buttons send, and the private command that loads the world.
// Settings files and the level editor's resource set use the same numbers.
#pragma once

#include <cstdint>

namespace vavodor {

using CommandId = int32_t;

inline constexpr CommandId kCmdNone = 0;
inline constexpr CommandId kCmdLoadWorld = 101;  // posted by start-up, handled once
inline constexpr CommandId kCmdNormal = 32771;
inline constexpr CommandId kCmdDoubled = 32772;
inline constexpr CommandId kCmdWindow = 32773;
inline constexpr CommandId kCmdBigger = 32780;
inline constexpr CommandId kCmdSmaller = 32781;
inline constexpr CommandId kCmdAboutMaker = 32785;
inline constexpr CommandId kCmdQuickHelp = 32786;
inline constexpr CommandId kCmdExit = 32787;
inline constexpr CommandId kCmdHighDetail = 32788;
inline constexpr CommandId kCmdMusic = 32823;
inline constexpr CommandId kCmdAbout = 57664;  // the framework's standard About command

// The two status-bar panes after the message pane.
inline constexpr int32_t kPaneSize = 32783;
inline constexpr int32_t kPaneFps = 32784;

}  // namespace vavodor
