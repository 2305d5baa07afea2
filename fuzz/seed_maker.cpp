// Makes the seed corpora that come from the build and the source tree, one folder per harness:
// the demo world's archive and its entries, the demo world's sources, the program's pictures
// and the golden keys files. The small seeds that come from nowhere else are committed in
// fuzz/seeds/.
//
//   vavodor-fuzz-seeds OUT_DIR SOURCE_DIR DEMO_ARCHIVE
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/title_resource.h"
#include "data/res_mgr.h"
#include "fuzz_support.h"
#include "support/map_builder.h"

namespace {

namespace fs = std::filesystem;
using vavodor::fuzz::ArchiveImage;
using vavodor::fuzz::Bytes;
using vavodor::fuzz::Fail;

fs::path Folder(const fs::path& out, const char* harness) {
  const fs::path folder = out / harness;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    Fail(folder.string() + ": " + ec.message());
  return folder;
}

const Bytes& Entry(ArchiveImage& archive, const char* name) {
  const vavodor::fuzz::ArchiveEntryImage* entry = archive.Find(name);
  if (entry == nullptr)
    Fail(std::string("the demo world has no entry ") + name);
  return entry->data;
}

void Copy(const fs::path& from, const fs::path& folder) {
  vavodor::fuzz::WriteFile((folder / from.filename()).string(),
                           vavodor::fuzz::ReadFile(from.string()));
}

// An archive of the named entries written through ResMgr, with or without descriptions.
void WriteArchive(ArchiveImage& demo, const std::vector<const char*>& names, bool descriptions,
                  const fs::path& path) {
  vavodor::ResMgr archive;
  if (!archive.Open(path.c_str(), vavodor::kResCreate, descriptions ? 1 : 0, 7))
    Fail(archive.Error());
  for (const char* name : names) {
    const Bytes& data = Entry(demo, name);
    if (!archive.Write(name, data.data(), static_cast<uint32_t>(data.size()), "seed"))
      Fail(archive.Error());
  }
  if (!archive.Close())
    Fail(archive.Error());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vavodor-fuzz-seeds OUT_DIR SOURCE_DIR DEMO_ARCHIVE\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path source = argv[2];
  const fs::path demoPath = argv[3];
  const Bytes demoBytes = vavodor::fuzz::ReadFile(demoPath.string());
  ArchiveImage demo;
  if (!demo.Parse(demoBytes.data(), demoBytes.size()))
    Fail(demoPath.string() + ": not an archive");
  auto write = [](const fs::path& path, const Bytes& bytes) {
    vavodor::fuzz::WriteFile(path.string(), bytes);
  };

  const std::vector<const char*> small = {
      "GLOBAL.PAL",   "MAP.RAM",      "MBMPS.TXT", "MTXTS.TXT", "MBMPOBJS.TXT", "MPLYOBJS.TXT",
      "ABMPOBJS.TXT", "APLYOBJS.TXT", "BALL1.BIN", "CUBE.BOD",  "GEM.BOD"};
  WriteArchive(demo, small, true, Folder(out, "res_mgr") / "described.rez");
  WriteArchive(demo, small, false, Folder(out, "res_mgr") / "plain.rez");

  for (const char* name : {"BALL1.BIN", "TORCH1.BIN", "BUSH.BIN", "BRICK.BIN"})
    write(Folder(out, "bitmap_bin") / name, Entry(demo, name));
  for (const char* name : {"MBMPS.TXT", "MTXTS.TXT", "MBMPOBJS.TXT", "ABMPOBJS.TXT"})
    write(Folder(out, "text_lists") / name, Entry(demo, name));
  write(Folder(out, "map_ram") / "MAP.RAM", Entry(demo, "MAP.RAM"));
  {
    // Small maps as the tests build them: one square, and a grid of squares joined by openings
    // next to a second sector.
    vavodor::test::MapBuilder square;
    vavodor::test::MapBuilder::SectorRecord room;
    room.regions.push_back(square.AddPolygon({{0, 0}, {0, 256}, {256, 256}, {256, 0}}));
    square.AddSector(room);
    write(Folder(out, "map_ram") / "square.ram", square.Encode());
    vavodor::test::MapBuilder grid;
    grid.AddSquareGrid(3, 2, 128);
    grid.AddSquareGrid(1, 1, 64, 384, 0);
    grid.trailer = {1, 2, 3};
    write(Folder(out, "map_ram") / "grid.ram", grid.Encode());
  }
  Bytes lists;
  for (const char* name : {"MBMPOBJS.TXT", "MPLYOBJS.TXT", "ABMPOBJS.TXT", "APLYOBJS.TXT"}) {
    if (!lists.empty())
      lists.push_back(0);
    const Bytes& list = Entry(demo, name);
    lists.insert(lists.end(), list.begin(), list.end());
  }
  write(Folder(out, "object_lists") / "demo.lists", lists);
  for (const char* name : {"CUBE.BOD", "PYRAMID.BOD", "GEM.BOD"})
    write(Folder(out, "body") / name, Entry(demo, name));
  write(Folder(out, "whole_world") / "VAVODOR.REZ", demoBytes);

  // The program's pictures, as BMP files and, those of 256 colours, as the packed bitmaps the
  // view loads.
  for (const char* name : {"program_icon.bmp", "maker_icon.bmp", "toolbar.bmp", "title.bmp"}) {
    const fs::path bmp = source / "resources" / name;
    Copy(bmp, Folder(out, "display_bmp"));
    const Bytes bytes = vavodor::fuzz::ReadFile(bmp.string());
    std::vector<uint8_t> packed;
    if (vavodor::PackedDibFromBmp(std::span<const uint8_t>(bytes), name, packed).ok())
      write((Folder(out, "display_dib") / name).replace_extension(".dib"), packed);
  }

  const fs::path world = source / "worlds" / "demo";
  Copy(world / "bench.keys", Folder(out, "keys"));
  for (const char* name : {"trace.keys", "objects.keys"})
    Copy(source / "tests" / "golden" / name, Folder(out, "keys"));
  Copy(world / "world.toml", Folder(out, "world_toml"));
  for (const char* name : {"TORCH1.png", "BALL1.png", "FLAG1.png"})
    Copy(world / "art" / "sprites" / name, Folder(out, "world_png"));
  Copy(world / "art" / "textures" / "METAL.png", Folder(out, "world_png"));
  Copy(world / "art" / "palette.gpl", Folder(out, "world_palette"));
  Copy(world / "art" / "sprites" / "BALL1.png", Folder(out, "world_palette"));
  for (const char* name : {"cube.obj", "pyramid.obj", "octahedron.obj"})
    Copy(world / "bodies" / name, Folder(out, "world_obj"));
  Copy(world / "art" / "music" / "theme.score", Folder(out, "world_score"));
  return 0;
}
