// vavodor-art: draws the demo world's art (palette, textures, sprites, sky, music score) into a
// directory, and the program's title picture. The same bytes on every run, so the generated files
// can be kept in the repository and checked against the generator.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "art_palette.h"
#include "generators.h"
#include "image_files.h"
#include "vavodor_version.h"

namespace fs = std::filesystem;
using namespace vavodor::art;

namespace {

bool WriteAll(const fs::path& art, const fs::path& title) {
  std::error_code ec;
  for (const char* sub : {"textures", "sprites", "sky", "music"}) {
    fs::create_directories(art / sub, ec);
    if (ec) {
      std::cerr << (art / sub).string() << ": cannot create the directory: " << ec.message()
                << "\n";
      return false;
    }
  }
  if (title.has_parent_path()) {
    fs::create_directories(title.parent_path(), ec);
  }
  bool ok = WriteText((art / "palette.gpl").string(), PaletteGpl());
  for (const NamedPicture& t : MakeTextures()) {
    ok = ok && WritePng((art / "textures" / (t.name + ".png")).string(), t.picture, false);
  }
  for (const NamedPicture& s : MakeSprites()) {
    ok = ok && WritePng((art / "sprites" / (s.name + ".png")).string(), s.picture, true);
  }
  ok = ok && WritePng((art / "sky" / "DUNES.png").string(), MakeSky(), false);
  ok = ok && WriteText((art / "music" / "theme.score").string(), MakeThemeScore());
  ok = ok && WriteBmp(title.string(), MakeTitle());
  if (!ok) {
    std::cerr << "vavodor-art: writing the files failed\n";
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the demo world's art and the title picture", "vavodor-art"};
  app.set_version_flag("--version", std::string("vavodor-art ") + vavodor::kVersion);
  std::string art;
  std::string title;
  app.add_option("--art", art, "directory for palette.gpl, textures/, sprites/, sky/, music/")
      ->required();
  app.add_option("--title", title, "path of the title picture (a 320 x 200, 256-colour BMP)")
      ->required();
  CLI11_PARSE(app, argc, argv);
  return WriteAll(art, title) ? 0 : 1;
}
