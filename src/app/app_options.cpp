#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace vavodor {

std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          std::string& message) {
  AppOptions options;
  CLI::App cli{"Tarvelin Ombrel 3D: walk through the world in VAVODOR.REZ", "vavodor"};
  cli.add_option("--data", options.dataDir,
                 "folder with VAVODOR.REZ (and VAVODOR.MID); the program works from there")
      ->capture_default_str();
  cli.add_option("--config", options.configDir,
                 "folder of TARVELIN.INI (default $XDG_CONFIG_HOME/vavodor or "
                 "~/.config/vavodor)");
  CLI::Option* exitAfter =
      cli.add_option("--exit-after", options.exitAfter,
                     "present N frames once the world is loaded, then exit as if closed; "
                     "message boxes then go to the terminal instead")
          ->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", options.screenshot,
                 "write the window's picture as a PNG file before exiting")
      ->needs(exitAfter);
  // For the tests that work the window with the mouse and keys; not for users, so not listed.
  cli.add_flag("--report-ui", options.reportUi,
               "tell where the menus, buttons and dialogs are and what they show on stdout")
      ->group("");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    exitCode = cli.exit(e, out, err) == 0 ? 0 : 2;
    message = out.str() + err.str();
    return std::nullopt;
  }
  return options;
}

}  // namespace vavodor
