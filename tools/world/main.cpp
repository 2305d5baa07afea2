// vavodor-world: the world compiler level authors use.
//   vavodor-world build SOURCE_DIR -o OUT_DIR   writes OUT_DIR/VAVODOR.REZ and VAVODOR.MID
//   vavodor-world check SOURCE_DIR              checks the source without converting anything
//   vavodor-world info ARCHIVE                  loads an archive and describes the world
//   vavodor-world export ARCHIVE -o SOURCE_DIR  writes a world source that builds the archive
// Problems go to standard error as "file:line: problem"; the exit status is 1 when there was
// one.
#include <CLI/CLI.hpp>

#include <iostream>

#include "archive_info.h"
#include "diagnostics.h"
#include "vavodor_version.h"
#include "world_build.h"
#include "world_check.h"
#include "world_export.h"

namespace {

int Report(const vavodor::world::Diagnostics& diagnostics, bool ok) {
  std::cerr << diagnostics.Text();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds VavOdor worlds from their sources and describes built archives.",
               "vavodor-world"};
  app.set_version_flag("--version", std::string("vavodor-world ") + vavodor::kVersion);
  app.require_subcommand(1);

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

  CLI11_PARSE(app, argc, argv);

  vavodor::world::Diagnostics diagnostics;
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
  return vavodor::world::PrintArchiveInfo(archive, std::cout);
}
