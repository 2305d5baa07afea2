// vavodor-rez: list, extract, add, delete, create and compact entries of a resource archive.
// Exit status 0 on success, 1 when the command fails (one line on stderr), 2 for wrong usage.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "rez/rez_commands.h"
#include "vavodor_version.h"

namespace {

using vavodor::rez::RezResult;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// One instance serves the subcommands together, and extract, add and delete all bind name. They
// cannot clash, since require_subcommand(1) accepts exactly one subcommand per run.
struct Arguments {
  std::string archive;
  std::string name;
  std::string file;
  std::string output;
  std::string description;
  bool all = false;
};

// CLI11 keeps a reference to the bound field and fills it during parsing, so args must outlive
// app.parse.
void AddArchive(CLI::App* command, Arguments& args) {
  command->add_option("ARCHIVE", args.archive, "the archive file")->required();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Lists, extracts and stores the named entries of a resource archive.",
               "vavodor-rez"};
  app.set_version_flag("--version", std::string("vavodor-rez ") + vavodor::kVersion);
  app.require_subcommand(1);
  Arguments args;

  CLI::App* list =
      app.add_subcommand("list", "one line per entry: offset, size, name, description");
  AddArchive(list, args);

  CLI::App* extract = app.add_subcommand("extract", "copy an entry (or all) out to files");
  AddArchive(extract, args);
  CLI::Option* name = extract->add_option("NAME", args.name, "the entry to extract");
  CLI::Option* all = extract->add_flag("--all", args.all, "extract every entry into -o DIR");
  // NAME together with --all is a parse error; giving neither is caught by hand after parsing.
  name->excludes(all);
  extract->add_option("-o,--output", args.output, "output file (or directory with --all)");

  CLI::App* add = app.add_subcommand("add", "store a file as an entry");
  AddArchive(add, args);
  add->add_option("FILE", args.file, "the file to store")->required();
  add->add_option("--name", args.name, "entry name (default: the file's base name)");
  CLI::Option* description =
      add->add_option("--description", args.description, "entry description");

  CLI::App* remove = app.add_subcommand("delete", "remove an entry");
  AddArchive(remove, args);
  remove->add_option("NAME", args.name, "the entry to remove")->required();

  CLI::App* create = app.add_subcommand("create", "make a new, empty archive with descriptions");
  AddArchive(create, args);

  CLI::App* compact = app.add_subcommand("compact", "rewrite the archive without slack bytes");
  AddArchive(compact, args);

  try {
    app.parse(argc, argv);
    // Neither option can be marked required, as either one will do. Throwing inside the try gives
    // this check the same message path and exit status as CLI11's own errors. An empty NAME counts
    // as missing.
    if (extract->parsed() && !args.all && args.name.empty()) {
      throw CLI::ValidationError("extract", "give an entry NAME or --all");
    }
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive here as exceptions, with exit code 0. app.exit prints the
    // text and returns the code; CLI11's various nonzero codes become 2.
    return app.exit(e) == 0 ? 0 : kExitUsage;
  }

  RezResult result;
  if (list->parsed()) {
    result = vavodor::rez::ListArchive(args.archive, std::cout);
  } else if (extract->parsed()) {
    // With --all an empty output becomes the current directory, while ExtractEntry gets it
    // unchanged and picks the file name itself.
    result = args.all
                 ? vavodor::rez::ExtractAll(args.archive, args.output.empty() ? "." : args.output)
                 : vavodor::rez::ExtractEntry(args.archive, args.name, args.output);
  } else if (add->parsed()) {
    std::optional<std::string> text;
    // The count tells an explicitly empty description from none at all; args.description is empty
    // in both cases.
    if (description->count() > 0) {
      text = args.description;
    }
    result = vavodor::rez::AddFile(args.archive, args.file, args.name, text);
  } else if (remove->parsed()) {
    result = vavodor::rez::DeleteEntry(args.archive, args.name);
  } else if (create->parsed()) {
    result = vavodor::rez::CreateArchive(args.archive);
  } else if (compact->parsed()) {
    result = vavodor::rez::CompactArchive(args.archive);
  }
  // Flushing now makes a failed write show in the stream's state before it is tested below.
  std::cout.flush();
  if (!result.ok()) {
    std::cerr << "vavodor-rez: " << result.error << '\n';
    return kExitFailed;
  }
  // A command can succeed while its output is lost, as when list is redirected to a full disk.
  if (!std::cout) {
    std::cerr << "vavodor-rez: writing the output failed\n";
    return kExitFailed;
  }
  return 0;
}
