// The program's fixed texts: its string table and the texts of its three information dialogs.
// The user sees nothing else but loader messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vavodor {

// String table.
inline constexpr std::string_view kTitleText = "Tarvelin Ombrel 3D";  // string 128
inline constexpr std::string_view kProfileText =                      // string 129
    "Tarvelin is profiling your video for optimal performance!";
inline constexpr std::string_view kFirstRunText =  // string 7, two blanks after "DOS!"
    "Tarvelin Ombrel 3D also runs under DOS!  Just run REVEVAD.EXE from the \\DOS "
    "sub-directory on the Tarvelin CD after you have exited Windows.";
inline constexpr std::string_view kNoArchiveText =  // string 32774
    "ERROR - Can't find resource file!";
inline constexpr std::string_view kIdleText = "Ready";  // string 57345, the message pane at rest

// The files the program works with, in its data directory.
inline constexpr const char* kArchiveName = "VAVODOR.REZ";
inline constexpr const char* kMusicName = "VAVODOR.MID";
inline constexpr const char* kSettingsName = "TARVELIN.INI";

// Placeholders that size the two right-hand status panes.
inline constexpr std::string_view kSizePanePlaceholder = "0000 x 0000  (High)";
inline constexpr std::string_view kFpsPanePlaceholder = "Fps = 000";

// About (dialog 100). Its last line is filled in when it opens from what presents the frames.
inline constexpr std::string_view kAboutTitle = "About Tarvelin Ombrel 3D";
inline constexpr std::array<std::string_view, 3> kAboutLines = {
    "Tarvelin Ombrel 3D",
    "Copyright (C) 1995 Tarvelin",
    "(from the Tarvelin CD)",
};

// The About box's line under it: how many threads draw each frame (setting RenderThreads).
inline std::string RenderThreadsText(int32_t threads) {
  return "Frames are drawn by " + std::to_string(threads) +
         (threads == 1 ? " thread" : " threads in column strips");
}

// About the maker (dialog 103).
inline constexpr std::string_view kAboutMakerTitle = "About Tarvelin";
inline constexpr std::array<std::string_view, 4> kAboutMakerLines = {
    "Tarvelin",
    "Makers of the Yorl 3D Gaming Engine",
    "This program is the VavOdor rebuilding of Tarvelin Ombrel 3D.",
    "See the README file that comes with it for where to reach its authors.",
};

// Quick Help (dialog 104).
inline constexpr std::string_view kQuickHelpTitle = "Quick Help";
inline constexpr std::string_view kQuickHelpIntro =
    "Tarvelin Ombrel 3D uses Tarvelin's Yorl 3D Gaming Engine to allow the user to run around in "
    "a 3-dimensional virtual world.";
inline constexpr std::string_view kQuickHelpUsage =
    "Use the toolbar or menu items to change the display size and resolution quality.\n\nYou can "
    "exit at any time by pressing Ctrl+X or selecting 'exit'.";
inline constexpr std::string_view kQuickHelpKeysTitle = "Keys";

struct KeyHelp {
  std::string_view key;
  std::string_view action;
};

inline constexpr std::array<KeyHelp, 11> kQuickHelpKeys = {{
    {"Up Arrow", "Move forward"},
    {"Down Arrow", "Move backward"},
    {"Left Arrow", "Turn left"},
    {"Right Arrow", "Turn right"},
    {"Space-Bar", "Jump"},
    {"Insert", "Throw a magic ball"},
    {"Shift", "Run (use with arrow keys)"},
    {"Alt", "Strafe (use with arrow keys)"},
    {"Page Up", "Look up"},
    {"Page Down", "Look down"},
    {"Home", "Look straight ahead"},
}};

}  // namespace vavodor
