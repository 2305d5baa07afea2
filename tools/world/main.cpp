// vavodor-world: the world compiler level authors use.
//   vavodor-world build SOURCE_DIR -o OUT_DIR   writes OUT_DIR/VAVODOR.REZ and VAVODOR.MID
//   vavodor-world check SOURCE_DIR              checks the source without converting anything
//   vavodor-world info ARCHIVE                  loads an archive and describes the world
//   vavodor-world export ARCHIVE -o SOURCE_DIR  writes a world source that builds the archive
//   vavodor-world import WAD MAPNAME -o SOURCE_DIR [--pwad FILE]... [--start X,Y,ANGLE]
//                                               writes a world source from a Doom-format map
// Problems go to standard error as "file:line: problem"; the exit status is 1 when there was
// one.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "archive_info.h"
#include "diagnostics.h"
#include "vavodor_version.h"
#include "world_build.h"
#include "world_check.h"
#include "world_export.h"
#include "world_import.h"

namespace {

// Prints the collected diagnostics even on success, so messages that did not fail the command
// still reach the user. The exit status depends on ok alone, not on whether there was any text.
int Report(const vavodor::world::Diagnostics& diagnostics, bool ok) {
  std::cerr << diagnostics.Text();
  return ok ? 0 : 1;
}

}  // namespace

// Declares the subcommands, parses the arguments into local variables, then runs the one
// subcommand that was named. Work that fails gives status 1, and a malformed --start gives 2.
int main(int argc, char** argv) {
  CLI::App app{"Builds VavOdor worlds from their sources and describes built archives.",
               "vavodor-world"};
  app.set_version_flag("--version", std::string("vavodor-world ") + vavodor::kVersion);
  // Exactly one subcommand has to be named. The dispatch below relies on this: its last line
  // assumes info once the other four are ruled out.
  app.require_subcommand(1);

  // CLI11 keeps references to these variables and fills them while parsing, so they must stay
  // alive until CLI11_PARSE is done and hold nothing useful before it.
  std::string buildSource;
  std::string buildOut;
  CLI::App* build = app.add_subcommand("build",
                                       "Build SOURCE_DIR into OUT_DIR/VAVODOR.REZ and "
                                       "OUT_DIR/VAVODOR.MID");
  build->add_option("SOURCE_DIR", buildSource, "Directory holding world.toml")->required();
  build->add_option("-o,--output", buildOut, "Directory to write into")->required();

  std::string checkSource;
  CLI::App* check = app.add_subcommand("check", "Check SOURCE_DIR's world.toml and geometry");
  check->add_option("SOURCE_DIR", checkSource, "Directory holding world.toml")->required();

  std::string archive;
  CLI::App* info = app.add_subcommand("info", "Load ARCHIVE and describe the world");
  info->add_option("ARCHIVE", archive, "A built VAVODOR.REZ")->required();

  std::string exportArchive;
  std::string exportOut;
  CLI::App* exportCommand = app.add_subcommand(
      "export", "Write a world source into SOURCE_DIR from ARCHIVE (and VAVODOR.MID beside it)");
  exportCommand->add_option("ARCHIVE", exportArchive, "A VAVODOR.REZ")->required();
  exportCommand->add_option("-o,--output", exportOut, "Directory to write into")->required();

  // The map name and output directory are bound straight into this struct; the WAD list and the
  // start are put together after parsing.
  vavodor::world::ImportOptions importOptions;
  std::string importWad;
  std::vector<std::string> importPwads;
  std::string importStart;
  // By the formula in this help text, a start at (100, 200) facing 90 gives a = 0, so the Doom
  // point (141, 200), 41 units east, lands at x = 65 - OX, z = -OZ. Heading 0 then has yaw (90 -
  // 0) * 2048/360 = 512. Keep the text in step with the importer's arithmetic.
  CLI::App* importCommand = app.add_subcommand(
      "import",
      "Write a world source into SOURCE_DIR from map MAPNAME (MAP01, E1M1, ...) of a Doom-format "
      "WAD.\n"
      "Doom map units become world units by 65/41 (eye height 41 -> 65, the same 90 degree field "
      "of view), and the map is turned about the start so that the start's facing is the world's "
      "+z, where the camera looks at the start. With the start (SX, SY) facing ANGLE and a = 90 - "
      "ANGLE degrees, the Doom point (X, Y) is x = round(65/41 ((X-SX) cos a - (Y-SY) sin a)) - "
      "OX, z = round(65/41 ((X-SX) sin a + (Y-SY) cos a)) - OZ, with (OX, OZ) the map's centre "
      "(printed, and written into world.toml); the start is (-OX, -OZ). A Doom heading B is the "
      "world yaw (ANGLE - B) * 2048/360; heights are round(65/41 H). A start facing a multiple "
      "of 90 degrees keeps the map's lines exact; any other turns it and rounds its points, "
      "which gives more regions.");
  importCommand->add_option("WAD", importWad, "An IWAD (or a PWAD with its own pictures)")
      ->required();
  importCommand->add_option("MAPNAME", importOptions.mapName, "The map's lump name")->required();
  importCommand->add_option("-o,--output", importOptions.out, "Directory to write into")
      ->required();
  importCommand->add_option("--pwad", importPwads, "A PWAD loaded over WAD (repeatable)");
  importCommand->add_option("--start", importStart,
                            "X,Y,ANGLE: start at Doom point (X, Y) facing ANGLE Doom degrees "
                            "(anticlockwise from east) in place of the player-1 start");

  // Returns from main by itself on a parse error, and also after --help or --version, so nothing
  // below runs in those cases.
  CLI11_PARSE(app, argc, argv);

  vavodor::world::Diagnostics diagnostics;
  // A subcommand converts to true when it was named on the command line.
  if (*build) {
    const bool ok = vavodor::world::BuildWorld(buildSource, buildOut, diagnostics);
    return Report(diagnostics, ok);
  }
  if (*check) {
    vavodor::world::CheckedWorld world;
    const bool ok = vavodor::world::CheckWorld(checkSource, world, diagnostics);
    return Report(diagnostics, ok);
  }
  if (*exportCommand) {
    const bool ok = vavodor::world::ExportWorld(exportArchive, exportOut, diagnostics);
    return Report(diagnostics, ok);
  }
  if (*importCommand) {
    // The main WAD goes first and the PWADs follow in the order given, because they are loaded
    // over it.
    importOptions.wads.push_back(importWad);
    for (const std::string& pwad : importPwads)
      importOptions.wads.push_back(pwad);
    // Without --start, importOptions.start stays untouched and the map's player-1 start applies.
    if (!importStart.empty()) {
      vavodor::world::DoomStart start;
      char tail = 0;
      // The trailing %c catches leftovers: "0,0,90" converts 3 items and passes, "0,0,90x"
      // converts 4 and "0,0" only 2, so both are refused. Even a space after the angle counts as a
      // leftover.
      if (std::sscanf(importStart.c_str(), "%lf,%lf,%lf%c", &start.x, &start.y, &start.angle,
                      &tail) != 3) {
        std::cerr << "--start " << importStart << ": give X,Y,ANGLE, three numbers\n";
        return 2;
      }
      importOptions.start = start;
    }
    vavodor::world::ImportResult result;
    const bool ok = vavodor::world::ImportDoomMap(importOptions, diagnostics, &result);
    // The summary goes to standard output and the diagnostics to standard error, so the two can be
    // redirected separately.
    if (ok)
      std::cout << result.summary << "\n";
    return Report(diagnostics, ok);
  }
  // Only info is left here. It bypasses Report, and PrintArchiveInfo's result is the exit status.
  return vavodor::world::PrintArchiveInfo(archive, std::cout);
}
