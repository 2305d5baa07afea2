// The command line of vavodor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vavodor {

struct AppOptions {
  std::optional<std::string> dataDir;     // the program works from here; nullopt: FindDataFolder
  std::optional<std::string> configDir;   // where "TARVELIN.INI" lives, instead of the default
  std::optional<std::string> screenshot;  // PNG of the window, written after exitAfter frames
  int32_t exitAfter = -1;  // frames to present once the world is loaded, then exit; -1: run on
  bool reportUi = false;   // tell what the window shows on stdout, for tests that work it
  bool editor = false;     // the level editor: menu and accelerator set 1004
};

// Parses argv. nullopt when the program should end at once with exitCode (0 after --help or
// --version, 2 after a bad command line); the text for the user is then in message.
std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          std::string& message);

}  // namespace vavodor
