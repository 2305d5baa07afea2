/*
 * Turns the command line into an AppOptions through CLI11. Help, version and bad input all leave
 * the parse as exceptions caught in one place, where they become an exit code and a text for the
 * caller, so nothing is printed here. The check on the frame count sees the raw text before CLI11
 * converts it.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

#include "vavodor_version.h"

namespace vavodor {
namespace {

// A count of frames: a whole number from 1 up. CLI11's own range check would print its bound as
// a 309-digit number and call a word "not in range".
CLI::Validator FrameCount() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        int32_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // Tested before the general error: 2147483648 is a number, but from_chars leaves value at
        // 0 for it, and the next test would call it no whole number.
        if (error == std::errc::result_out_of_range) {
          return "must be at most " + std::to_string(std::numeric_limits<int32_t>::max()) +
                 ", not " + text;
        }
        // from_chars stops at the first character it cannot use, so "12x" yields 12 without an
        // error and only stop != end refuses it. Empty text is an error of its own.
        if (error != std::errc() || stop != end) {
          return "must be a whole number of frames, at least 1, not '" + text + "'";
        }
        if (value < 1) {
          return "must be at least 1, not " + text;
        }
        return {};
      },
      "");
}

}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          std::string& message) {
  AppOptions options;
  CLI::App cli{"Tarvelin Ombrel 3D: walk through the world in VAVODOR.REZ", "vavodor"};
  cli.add_option("--data", options.dataDir,
                 "folder with VAVODOR.REZ (and VAVODOR.MID); the program works from there "
                 "(default: the current folder if it holds VAVODOR.REZ, else "
                 "$XDG_DATA_HOME/vavodor or ~/.local/share/vavodor if that does, else the "
                 "demo world installed with the program)");
  cli.add_option("--config", options.configDir,
                 "folder of TARVELIN.INI (default $XDG_CONFIG_HOME/vavodor or "
                 "~/.config/vavodor)");
  CLI::Option* exitAfter =
      cli.add_option("--exit-after", options.exitAfter,
                     "present N frames once the world is loaded, then exit as if closed; "
                     "message boxes then go to the terminal instead")
          ->type_name("N")
          ->check(FrameCount());
  // Without --exit-after there is no frame at which to take the picture, so CLI11 refuses
  // --screenshot alone.
  cli.add_option("--screenshot", options.screenshot,
                 "write the window's picture as a PNG file before exiting")
      ->needs(exitAfter);
  cli.add_flag("--editor", options.editor,
               "edit the world: the Build and Edit menus with their keys, selecting by clicking "
               "in the view, Save All into VAVODOR.REZ");
  cli.set_version_flag("--version", std::string("vavodor ") + kVersion);
  // For the tests that work the window with the mouse and keys; not for users, so not listed.
  cli.add_flag("--report-ui", options.reportUi,
               "tell where the menus, buttons and dialogs are and what they show on stdout")
      ->group("");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    // CLI11 gives 0 for help and version and a different nonzero code for each kind of error;
    // those are folded into 2.
    exitCode = cli.exit(e, out, err) == 0 ? 0 : 2;
    message = out.str() + err.str();
    return std::nullopt;
  }
  return options;
}

}  // namespace vavodor
