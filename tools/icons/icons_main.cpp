// vavodor-icons: writes the program's button images and icons into a folder (the repository's
// resources/ folder, where the build takes them from), or the program's icon at the sizes of
// desktop menus (the build does that for installing).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hicolor_icons.h"
#include "icon_art.h"
#include "vavodor_version.h"

namespace {

// Writes the bytes, making the folders on the way; names the file on standard output when
// `announce` is set.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               bool announce) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "vavodor-icons: %s: cannot write the file\n", path.c_str());
    return false;
  }
  if (announce) {
    std::printf("%s\n", path.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the program's tool-bar images and icons.", "vavodor-icons"};
  app.set_version_flag("--version", std::string("vavodor-icons ") + vavodor::kVersion);
  std::string folder;
  std::string hicolor;
  CLI::Option* resources =
      app.add_option("FOLDER", folder, "folder for toolbar.bmp, program_icon.bmp, maker_icon.bmp");
  CLI::Option* theme =
      app.add_option("--hicolor", hicolor,
                     "write the program's icon as DIR/NxN/apps/vavodor.png instead")
          ->type_name("DIR");
  resources->excludes(theme);
  app.require_option(1);
  CLI11_PARSE(app, argc, argv);

  namespace icons = vavodor::icons;
  if (!hicolor.empty()) {
    for (int size : icons::kHicolorSizes) {
      if (!WriteFile(std::filesystem::path(hicolor) / icons::HicolorIconPath(size),
                     icons::EncodePng(icons::ProgramIcon(size)), false)) {
        return 1;
      }
    }
    return 0;
  }
  for (const icons::IconFile& file : icons::AllIconFiles()) {
    if (!WriteFile(std::filesystem::path(folder) / file.name, file.bytes, true)) {
      return 1;
    }
  }
  return 0;
}
