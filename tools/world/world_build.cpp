/*
 * Turns a source directory into a finished archive and an optional MIDI file. BuildWorld has the
 * source checked, ConvertWorld builds each entry and the music in memory, and the files are
 * written once that has succeeded. The palette is converted first, because the pictures and the
 * computed colour table are made from it. Problems go to one shared Diagnostics, whose error count
 * decides whether conversion succeeded, so several bad inputs can be reported in one run. Output
 * is written under temporary names and then renamed, so a failed conversion or write leaves an
 * earlier build's files as they were.
 */
#include "world_build.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "body_converter.h"
#include "data/res_mgr.h"
#include "list_writer.h"
#include "map_writer.h"
#include "world_assets.h"

namespace vavodor::world {

namespace {

// The engine opens its archive with 99 hash buckets; the count does not change the file.
constexpr int32_t kBucketCount = 99;
constexpr size_t kMaxDescription = kDescriptionSize - 1;
// One byte for each pair of 256 colours and 256 light levels, 65536 in all.
constexpr size_t kColorTableSize = 256 * 256;

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Descriptions carry source file names of any length, so they are cut here to fit the archive's
// field rather than refused. Name and data are taken by value so that callers can move large
// buffers in.
void Add(std::vector<ArchiveEntry>& entries, std::string name, std::vector<uint8_t> data,
         std::string description) {
  if (description.size() > kMaxDescription)
    description.resize(kMaxDescription);
  entries.push_back(ArchiveEntry{std::move(name), std::move(data), std::move(description)});
}

// The text in what may bring its own separator, as "vertices, " does, so that several counts can
// be joined into one description.
std::string Count(size_t n, const char* what) {
  return std::to_string(n) + " " + what;
}

// A palette file wins over ramps when the source has one. A failure of either kind is reported at
// paletteWhere.
bool ConvertPalette(const WorldSource& source, Palette& palette, Diagnostics& diagnostics) {
  const Status status =
      source.paletteFile
          ? LoadPaletteFile(source.Resolve(source.paletteFile->file).string(), palette)
          : PaletteFromRamps(source.paletteRamps, palette);
  if (!status)
    diagnostics.Error(source.paletteWhere, "palette: " + status.message());
  return status.ok();
}

void ConvertImages(const WorldSource& source, const std::vector<NamedFile>& images, ImageKind kind,
                   const char* what, const Palette& palette, std::vector<ArchiveEntry>& entries,
                   Diagnostics& diagnostics) {
  // A bad picture is reported and skipped, so the remaining ones are still checked. Nothing is
  // returned: ConvertWorld notices the failure by the grown error count.
  for (const NamedFile& image : images) {
    std::vector<uint8_t> bin;
    const Status status = ImageToBin(source.Resolve(image.file).string(), kind, palette, bin);
    if (!status) {
      diagnostics.Error(image.where,
                        std::string(what) + " \"" + image.name + "\": " + status.message());
      continue;
    }
    Add(entries, image.name + ".BIN", std::move(bin),
        std::string(what) + " " + image.name + " from " + image.file);
  }
}

void AddLists(const CheckedWorld& world, std::vector<ArchiveEntry>& entries) {
  const WorldSource& source = world.source;
  // The six texts are made in one call from the source and the compiled map. The counts in the
  // descriptions below come from the source's own vectors, not from the texts.
  WorldLists lists = WriteWorldLists(source, world.map);
  Add(entries, "MBMPS.TXT", Bytes(lists.spriteImages),
      "sprite images: " + Count(source.sprites.size(), "names"));
  Add(entries, "MTXTS.TXT", Bytes(lists.textures),
      "textures: " + Count(source.textures.size(), "names"));
  Add(entries, "MBMPOBJS.TXT", Bytes(lists.bitmapTemplates),
      "bitmap-object templates: " + Count(source.bitmapTemplates.size(), "lines"));
  Add(entries, "MPLYOBJS.TXT", Bytes(lists.polygonTemplates),
      "polygon-object templates: " + Count(source.polygonTemplates.size(), "bodies"));
  Add(entries, "ABMPOBJS.TXT", Bytes(lists.bitmapObjects),
      "placed bitmap objects: " + Count(source.bitmapObjects.size(), "lines"));
  Add(entries, "APLYOBJS.TXT", Bytes(lists.polygonObjects),
      "placed polygon objects: " + Count(source.polygonObjects.size(), "lines"));
}

// A score is converted; a Standard MIDI File (".mid", as export writes the music) is taken as
// it is, once its header shows it is one.
Status MusicToMidi(const std::string& path, std::vector<uint8_t>& midi) {
  // A path under four characters gives an empty ending and is read as a score. So is one ending in
  // ".Mid", since just the two spellings below are matched.
  const std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  if (ending != ".mid" && ending != ".MID")
    return ScoreToMidi(path, midi);
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Status::Error(path + ": cannot open the file");
  midi.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A MIDI header chunk takes 14 bytes: 4 of identifier, 4 of length and 6 of data. The size is
  // tested first, because taking the first four bytes of a shorter file would read past its end.
  if (midi.size() < 14 || std::string(midi.begin(), midi.begin() + 4) != "MThd")
    return Status::Error(path + ": not a Standard MIDI File (no MThd header)");
  return Status::Ok();
}

// The archive's error without its leading "FILE: ", which the diagnostic names already.
std::string ArchiveProblem(const ResMgr& archive, const std::string& file) {
  const std::string& error = archive.Error();
  const std::string prefix = file + ": ";
  // With file "w.tmp", the error "w.tmp: disk full" becomes "disk full". An error without the
  // prefix, or shorter than it, compares unequal and is returned whole.
  return error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
}

bool WriteArchive(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries,
                  Diagnostics& diagnostics) {
  const SourceLocation where{path.string(), 0};
  ResMgr archive;
  if (!archive.Open(path.string().c_str(), kResCreate, 1, kBucketCount)) {
    diagnostics.Error(where, "cannot create the archive: " + ArchiveProblem(archive, where.file));
    return false;
  }
  bool ok = true;
  for (const ArchiveEntry& entry : entries) {
    if (!archive.Write(entry.name.c_str(), entry.data.data(),
                       static_cast<uint32_t>(entry.data.size()), entry.description.c_str())) {
      diagnostics.Error(where,
                        "cannot write " + entry.name + ": " + ArchiveProblem(archive, where.file));
      ok = false;
      break;
    }
  }
  // Close must stay on the left of the test so that it also runs after a failed write. Its own
  // failure is reported just when no write failed, which keeps it to one message per archive.
  if (!archive.Close() && ok) {
    diagnostics.Error(where, "cannot finish the archive: " + ArchiveProblem(archive, where.file));
    ok = false;
  }
  return ok;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               Diagnostics& diagnostics) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested once, after close: a failed open or write leaves the stream in a failed state, and
  // closing flushes buffered bytes, which can fail as well.
  if (!out) {
    diagnostics.Error(SourceLocation{path.string(), 0}, "cannot write the file");
    return false;
  }
  return true;
}

}  // namespace

bool ConvertWorld(const CheckedWorld& world, std::vector<ArchiveEntry>& entries,
                  std::vector<uint8_t>& music, Diagnostics& diagnostics) {
  const WorldSource& source = world.source;
  // The diagnostics may already hold errors from the caller, so success means that none were
  // added, not that the count is zero.
  const int32_t errorsBefore = diagnostics.ErrorCount();
  entries.clear();
  music.clear();

  Palette palette{};
  // Stops at once, since without a palette each picture would be mapped to wrong colours.
  if (!ConvertPalette(source, palette, diagnostics))
    return false;
  const std::string paletteOrigin = source.paletteFile
                                        ? "from " + source.paletteFile->file
                                        : "from " + Count(source.paletteRamps.size(), "ramps");
  Add(entries, "GLOBAL.PAL", PaletteBytes(palette), "palette, 256 colours " + paletteOrigin);
  if (source.colorTable) {
    // One byte beyond a table is enough to refuse a larger file without reading it whole.
    std::ifstream in(source.Resolve(source.colorTable->file), std::ios::binary);
    std::vector<uint8_t> table(kColorTableSize + 1);
    in.read(reinterpret_cast<char*>(table.data()), static_cast<std::streamsize>(table.size()));
    // Cut to what was really read: a file of 100 bytes leaves 100, one of 70000 leaves 65537 and
    // is reported as "more than 65536", and one that cannot be opened leaves 0.
    table.resize(static_cast<size_t>(in.gcount()));
    if (table.size() != kColorTableSize) {
      const std::string held =
          table.size() > kColorTableSize ? "more than 65536" : std::to_string(table.size());
      diagnostics.Error(source.colorTable->where, "color_table: " + source.colorTable->file +
                                                      " holds " + held +
                                                      " bytes; a colour table has 65536");
      return false;
    }
    Add(entries, "GLOBAL.CLT", std::move(table),
        "colour lookup table: colour x 256 + light, from " + source.colorTable->file);
  } else {
    Add(entries, "GLOBAL.CLT", ComputeColorTable(palette),
        "colour lookup table: colour x 256 + light");
  }
  const CompiledMap& map = world.map;
  Add(entries, "MAP.RAM", MapRamBytes(map),
      "map: " + Count(map.vertices.size(), "vertices, ") + Count(map.walls.size(), "walls, ") +
          Count(map.regions.size(), "regions, ") + Count(map.sectors.size(), "sectors"));
  AddLists(world, entries);

  // kPicture lifts the 128 × 128 rule when the source allows any texture size; the sky below drops
  // its minimum width in the same way.
  ConvertImages(source, source.textures,
                source.allow.anyTextureSize ? ImageKind::kPicture : ImageKind::kTexture, "texture",
                palette, entries, diagnostics);
  ConvertImages(source, source.sprites, ImageKind::kSprite, "sprite", palette, entries,
                diagnostics);
  std::vector<uint8_t> sky;
  if (const Status status =
          ImageToBin(source.Resolve(source.sky.file).string(),
                     source.allow.narrowSky ? ImageKind::kPicture : ImageKind::kSky, palette, sky);
      !status) {
    diagnostics.Error(source.sky.where, "sky: " + status.message());
  } else {
    Add(entries, kSkyEntry, std::move(sky), "sky from " + source.sky.file);
  }
  for (const BodySource& body : source.polygonTemplates) {
    std::vector<uint8_t> bod;
    // ObjToBody is handed the diagnostics itself, so no message is added here when it fails.
    if (ObjToBody(source.Resolve(body.body.file), body, bod, diagnostics)) {
      Add(entries, body.body.name + ".BOD", std::move(bod),
          "body " + body.body.name + " from " + body.body.file);
    }
  }
  for (const NamedFile& extra : source.extraEntries) {
    std::ifstream in(source.Resolve(extra.file), std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in.is_open())
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file that opens is accepted and becomes an entry of no bytes.
    if (!in.is_open() || in.bad()) {
      diagnostics.Error(extra.where, "entry \"" + extra.name + "\": cannot read " + extra.file);
    } else {
      Add(entries, extra.name, std::move(bytes), "taken as it is from " + extra.file);
    }
  }
  if (source.music) {
    // The music goes to its own buffer, not into the entries, because BuildWorld writes it as a
    // separate file.
    if (const Status status = MusicToMidi(source.Resolve(source.music->file).string(), music);
        !status) {
      diagnostics.Error(source.music->where, "music: " + status.message());
    }
  }
  return diagnostics.ErrorCount() == errorsBefore;
}

bool BuildWorld(const std::filesystem::path& sourceDirectory,
                const std::filesystem::path& outDirectory, Diagnostics& diagnostics) {
  CheckedWorld world;
  if (!CheckWorld(sourceDirectory, world, diagnostics))
    return false;
  std::vector<ArchiveEntry> entries;
  std::vector<uint8_t> music;
  if (!ConvertWorld(world, entries, music, diagnostics))
    return false;

  std::error_code error;
  // A directory that already exists is not an error here.
  std::filesystem::create_directories(outDirectory, error);
  if (error) {
    diagnostics.Error(SourceLocation{outDirectory.string(), 0},
                      "cannot create the directory: " + error.message());
    return false;
  }
  const std::filesystem::path archive = outDirectory / kArchiveFile;
  const std::filesystem::path midi = outDirectory / kMusicFile;
  // The temporary files sit beside their targets, so the renames stay within one directory and
  // need no copying.
  const std::filesystem::path archiveTemp = outDirectory / (std::string(kArchiveFile) + ".tmp");
  const std::filesystem::path midiTemp = outDirectory / (std::string(kMusicFile) + ".tmp");
  const bool hasMusic = world.source.music.has_value();
  bool ok = WriteArchive(archiveTemp, entries, diagnostics);
  ok = ok && (!hasMusic || WriteFile(midiTemp, music, diagnostics));
  if (ok) {
    // Each call overwrites error, so each later step runs just while it is still clear; otherwise
    // a success would hide an earlier failure. Removing music that does not exist leaves error
    // clear.
    std::filesystem::rename(archiveTemp, archive, error);
    if (!error && hasMusic)
      std::filesystem::rename(midiTemp, midi, error);
    // A world without music must not leave an earlier world's music beside it.
    if (!error && !hasMusic)
      std::filesystem::remove(midi, error);
    if (error) {
      diagnostics.Error(SourceLocation{outDirectory.string(), 0},
                        "cannot put the output in place: " + error.message());
      ok = false;
    }
  }
  // Runs after success and failure alike. After the renames there is nothing left to remove, and
  // error is ignored because ok is already settled.
  std::filesystem::remove(archiveTemp, error);
  std::filesystem::remove(midiTemp, error);
  return ok;
}

}  // namespace vavodor::world
