/*
 * Turns a built archive back into a source directory that the world compiler can read. Exporter
 * loads every entry into memory, then writes pictures, bodies and other files one group at a time
 * while the text of the world source grows beside them. The order matters: the palette comes
 * before the pictures, and the name lists before the templates, placements and surfaces that refer
 * to them by index. The map goes in last, as region outlines if these compile back to the same
 * bytes and as plain records if not. At the end the written source is built in memory and compared
 * with the archive, and each difference becomes a warning.
 */
#include "world_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <tuple>
#include <utility>

#include "body_converter.h"
#include "color_match.h"
#include "compiled_map.h"
#include "data/little_endian.h"
#include "data/res_mgr.h"
#include "map_writer.h"
#include "placement.h"
#include "png_writer.h"
#include "source_reader.h"
#include "world/map_format.h"
#include "world/surface_flags.h"
#include "world_build.h"
#include "world_check.h"

namespace vavodor::world {

namespace {

constexpr int32_t kBucketCount = 99;
// The flags a source names on floors, and on walls and ceilings; other bits it gives as numbers.
constexpr uint32_t kFloorNames =
    kSolidSurface | kBackdropSurface | kTransparentSurface | kFlipTexture | kNoEntry;
constexpr uint32_t kWallOrCeilingNames = kFloorNames & ~kNoEntry;

// The map's records as stored.
struct StoredSector {
  MapSectorHeader header;
  std::vector<uint32_t> regions;
};
struct StoredMap {
  std::array<uint8_t, 8> header{};
  std::vector<Vertex> vertices;
  std::vector<MapWallRecord> walls;
  // Each region is kept as the numbers of its walls, in stored order, which both the outline and
  // the vertex numbering depend on.
  std::vector<std::vector<uint32_t>> regions;
  std::vector<StoredSector> sectors;
  std::vector<uint8_t> trailer;  // the bytes after the last sector, never read
};

struct Entry {
  std::vector<uint8_t> data;
  std::string description;
};

// Holds the state of one export. The lists and the text only grow, so an object serves a single
// Run. Fail marks the export as failed, while Warn reports a loss the export can live with.
struct Exporter {
  Exporter(std::filesystem::path archive, std::filesystem::path out, Diagnostics& diagnostics)
      : archive(std::move(archive)), out(std::move(out)), diagnostics(diagnostics) {}

  std::filesystem::path archive;
  std::filesystem::path out;
  Diagnostics& diagnostics;
  std::map<std::string, Entry> entries;
  // The names in archive order, which the sorted map above does not keep. A name that occurs twice
  // stands here twice, while the map holds only the data of the last one.
  std::vector<std::string> order;
  // Has 256 colours from the start, so a byte can index it without a range check, even when the
  // palette entry was rejected.
  std::vector<Rgb> palette = std::vector<Rgb>(256);
  // Position in these four lists is the number that the archive's other entries use, so a name is
  // added even when its picture or body cannot be read. Skipping one would shift every later
  // reference.
  std::vector<std::string> textureNames;
  std::vector<std::string> spriteNames;
  std::vector<std::string> bitmapTemplateNames;
  std::vector<std::string> polygonTemplateNames;
  std::ostringstream toml;
  std::unique_ptr<ColorMatcher> matcher;
  // For each palette index, whether matching its colour gives the same index again. Filled
  // together with matcher on the first call of MapsBack.
  std::array<bool, 256> mapsBack{};
  StoredMap stored;
  // Stays null when an index in the stored map is out of range; SavedY then writes every y out.
  std::unique_ptr<CompiledMap> placementMap;  // the stored map, to place objects on
  // Cleared by Fail and by a failed write, and never set again. Run tests it between stages, so
  // several problems can be reported before the export stops.
  bool ok = true;

  SourceLocation At(const std::string& entry) const {
    return SourceLocation{archive.string() + " " + entry, 0};
  }
  void Warn(const std::string& entry, const std::string& problem) {
    diagnostics.Warning(At(entry), problem);
  }
  void Fail(const std::string& entry, const std::string& problem) {
    diagnostics.Error(At(entry), problem);
    ok = false;
  }

  // Copies the whole archive into memory, so that the later steps need no open file. A failure
  // here returns false without touching ok, as Run leaves at once on that result.
  bool Load() {
    ResMgr res;
    if (!res.Open(archive.string().c_str(), kResReadOnly, 1, kBucketCount)) {
      diagnostics.Error(SourceLocation{archive.string(), 0},
                        "cannot read the archive: " + res.Error());
      return false;
    }
    for (ResEntry* e = res.FirstEntry(); e != nullptr; e = e->next) {
      Entry entry;
      entry.data.resize(e->size);
      // An empty entry is kept with no data and without a read. For the others a short read counts
      // as a failure, so no entry is taken in half.
      if (e->size > 0 && res.ReadFully(e, entry.data.data(), e->size) != e->size) {
        diagnostics.Error(SourceLocation{archive.string(), 0},
                          "cannot read the entry " + e->Name() + ": " + res.Error());
        return false;
      }
      if (e->description != nullptr)
        entry.description = e->description;
      order.push_back(e->Name());
      entries[e->Name()] = std::move(entry);
    }
    res.Close();
    return true;
  }

  // The pointer stays valid for the rest of the export, because entries changes only in Load.
  const Entry* Find(const std::string& name) const {
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
  }

  // The file an entry was built from, as its description names it ("WHAT from FILE"), when that
  // is a plain relative path with the expected ending; else fallback.
  std::string FileFromDescription(const std::string& entry, const std::string& prefix,
                                  const std::string& ending, const std::string& fallback) const {
    const Entry* e = Find(entry);
    // A description that is shorter than the prefix fails this comparison too. With the prefix
    // "sky from ", the text "sky from art/sky.png" leaves "art/sky.png" for the tests below.
    if (e == nullptr || e->description.compare(0, prefix.size(), prefix) != 0)
      return fallback;
    const std::string file = e->description.substr(prefix.size());
    const std::filesystem::path path(file);
    // The result is joined to the output directory and put between quotes in the source without
    // escaping, hence the tests for absolute paths, "..", quotes and backslashes. The ".." test
    // looks at the bare text, so "a..b.png" takes the fallback as well. An empty ending accepts
    // any file name.
    if (file.empty() || path.is_absolute() || file.find("..") != std::string::npos ||
        file.find('"') != std::string::npos || file.find('\\') != std::string::npos ||
        file.size() < ending.size() ||
        file.compare(file.size() - ending.size(), ending.size(), ending) != 0) {
      return fallback;
    }
    return file;
  }

  bool WriteBytes(const std::string& file, const void* data, size_t size) {
    const std::filesystem::path path = out / file;
    std::error_code error;
    // The error code is not looked at here: if the directory could not be made, opening the file
    // below fails and that is reported.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing comes before the test because buffered bytes may reach the disk only now, and a
    // failure at that point has to count.
    stream.close();
    if (!stream) {
      diagnostics.Error(SourceLocation{path.string(), 0}, "cannot write the file");
      ok = false;
    }
    return static_cast<bool>(stream);
  }

  // The list entry's lines, split into words.
  std::vector<std::vector<std::string>> Lines(const std::string& name) {
    std::vector<std::vector<std::string>> lines;
    const Entry* e = Find(name);
    if (e == nullptr)
      return lines;
    std::string line;
    // Ends the current line. Lines without words are dropped, so each returned line has at least
    // one word and callers can use words[0] untested.
    const auto flush = [&] {
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;)
        w.push_back(word);
      if (!w.empty())
        lines.push_back(std::move(w));
      line.clear();
    };
    // Both CR and LF end a line; the empty line between them in a CR LF pair is dropped by flush.
    // Bytes outside printable ASCII become spaces and so part words. "A.BIN", CR, LF, "B.BIN"
    // gives two lines of one word each.
    for (uint8_t c : e->data) {
      if (c == '\n' || c == '\r')
        flush();
      else
        line += static_cast<char>(c < 0x20 || c > 0x7E ? ' ' : c);
    }
    // The last line may lack a line end, so it is flushed here.
    flush();
    return lines;
  }

  static std::string Quote(const std::string& s) { return "\"" + s + "\""; }

  // A name made of the ending alone is kept whole, so the result is never empty for a word from
  // Lines: "WALL.BIN" becomes "WALL", but ".BIN" stays ".BIN".
  static std::string StripEnding(const std::string& name, const std::string& ending) {
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return name.substr(0, name.size() - ending.size());
    return name;
  }

  void ExportPalette() {
    const Entry* e = Find("GLOBAL.PAL");
    if (e == nullptr || e->data.size() < 768) {
      Fail("GLOBAL.PAL", "the palette is missing or shorter than 768 bytes");
      return;
    }
    // Three bytes a colour, red first: colour 2 lies in bytes 6 to 8, and colour 255 ends at byte
    // 767, which the length test above covers.
    for (int i = 0; i < 256; ++i)
      palette[i] = Rgb{e->data[3 * i], e->data[3 * i + 1], e->data[3 * i + 2]};
    const std::string file =
        FileFromDescription("GLOBAL.PAL", "palette, 256 colours from ", ".gpl", "palette.gpl");
    std::string text = "GIMP Palette\nName: exported\nColumns: 16\n#\n";
    for (int i = 0; i < 256; ++i) {
      // The longest line, for colour 255 with all parts at 255, has 22 characters, so 40 bytes
      // leave room for it and the terminator.
      char line[40];
      std::snprintf(line, sizeof line, "%3d %3d %3d\tindex %d\n", palette[i].r, palette[i].g,
                    palette[i].b, i);
      text += line;
    }
    WriteBytes(file, text.data(), text.size());
    toml << "palette = " << Quote(file) << "\n";
  }

  // True when the build, matching each colour to the palette, gives every index back: no index 0
  // in an opaque picture and no colour the palette holds twice.
  bool MapsBack(const uint8_t* indices, size_t count, bool transparentZero) {
    // Built once and reused for all pictures, so the palette has to be exported before the first
    // picture is.
    if (!matcher) {
      Palette p{};
      std::copy(palette.begin(), palette.end(), p.begin());
      matcher = std::make_unique<ColorMatcher>(p, /*skipZero=*/true);
      // Index 0 is ruled out because the matcher skips it. If colours 5 and 9 are equal, Nearest
      // gives the same answer for both, so at most one of them maps back to itself.
      for (int i = 0; i < 256; ++i)
        mapsBack[i] = i != 0 && matcher->Nearest(palette[i]) == i;
    }
    for (size_t i = 0; i < count; ++i) {
      // One pixel that would come back changed rules out the whole picture. Index 0 passes only
      // where it is written as transparent, since the alpha then carries it.
      if (!mapsBack[indices[i]] && !(transparentZero && indices[i] == 0))
        return false;
    }
    return true;
  }

  // The picture as an indexed PNG whose palette is the world's, which the build takes index for
  // index; sprites mark index 0 transparent.
  bool WriteIndexedPng(const std::string& file, const uint8_t* indices, int w, int h,
                       bool transparentZero) {
    // Flattens the palette to 768 bytes, red, green and blue for each index in turn, as the
    // encoder takes it.
    std::vector<uint8_t> colours;
    for (const Rgb& c : palette)
      colours.insert(colours.end(), {c.r, c.g, c.b});
    const std::vector<uint8_t> png = EncodeIndexedPng(w, h, indices, colours, transparentZero);
    if (png.empty()) {
      Fail(file, "cannot compress the picture");
      return false;
    }
    return WriteBytes(file, png.data(), png.size());
  }

  // A ".BIN" picture as a PNG in the palette's colours; index 0 becomes transparent in sprites.
  bool WritePicture(const std::string& entry, const std::string& file, bool transparentZero) {
    // A damaged picture only brings a warning and a false result, so the export goes on with the
    // next one.
    const Entry* e = Find(entry);
    if (e == nullptr || e->data.size() < 4) {
      Warn(entry, "the picture is missing or damaged; its file is not written");
      return false;
    }
    // Width and height are 16-bit little-endian numbers before the pixels: the bytes 64 and 1 mean
    // 64 + 256 = 320.
    const int w = e->data[0] | (e->data[1] << 8);
    const int h = e->data[2] | (e->data[3] << 8);
    // The product is taken in size_t because 65535 x 65535 does not fit in an int. Zero sizes are
    // refused too, as there would be no pixels to encode.
    if (e->data.size() < 4 + size_t(w) * size_t(h) || w == 0 || h == 0) {
      Warn(entry, "the picture is shorter than its " + std::to_string(w) + " x " +
                      std::to_string(h) + " pixels; its file is not written");
      return false;
    }
    const size_t count = size_t(w) * size_t(h);
    // Colours alone are enough when each pixel finds its index again. Otherwise the indices
    // themselves must be stored: an opaque picture that uses index 0, for example, goes out as an
    // indexed PNG.
    if (!MapsBack(e->data.data() + 4, count, transparentZero))
      return WriteIndexedPng(file, e->data.data() + 4, w, h, transparentZero);
    const int channels = transparentZero ? 4 : 3;
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(w) * h * channels);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      const uint8_t index = e->data[4 + i];
      const Rgb c = palette[index];
      pixels.insert(pixels.end(), {c.r, c.g, c.b});
      // Alpha is either 0 or 255, and only index 0 gets 0. Its colour is still written, but the
      // alpha is what marks the pixel.
      if (transparentZero)
        pixels.push_back(index == 0 ? 0 : 255);
    }
    const std::vector<uint8_t> png = EncodePng(w, h, channels, pixels.data());
    return WriteBytes(file, png.data(), png.size());
  }

  // Writes one list of pictures and fills names in the order of the list. The file name comes from
  // the entry's description, such as "texture WALL from FILE", or else is made from folder and
  // name.
  void ExportImages(const char* list, const char* key, const char* what, const char* folder,
                    bool transparentZero, std::vector<std::string>& names) {
    toml << "\n" << key << " = [\n";
    for (const auto& words : Lines(list)) {
      const std::string entry = words[0];
      const std::string name = StripEnding(entry, ".BIN");
      names.push_back(name);
      const std::string file =
          FileFromDescription(entry, std::string(what) + " " + name + " from ", ".png",
                              std::string(folder) + "/" + name + ".png");
      // The result is ignored on purpose of numbering: an entry whose picture is damaged still
      // gets its line, so the ones after it keep their index.
      WritePicture(entry, file, transparentZero);
      toml << "  { name = " << Quote(name) << ", file = " << Quote(file) << " },\n";
    }
    toml << "]\n";
  }

  // Turns a stored index into the quoted name a source uses. An index outside the list is replaced
  // by the first name with a warning, so the source still has a value at this place.
  std::string Named(const std::vector<std::string>& names, int64_t index, const std::string& list,
                    const std::string& what) {
    if (index >= 0 && index < static_cast<int64_t>(names.size()))
      return Quote(names[index]);
    Warn(list, what + " " + std::to_string(index) + " does not exist; the first is named instead");
    return names.empty() ? "\"\"" : Quote(names[0]);
  }

  void ExportBitmapTemplates() {
    toml << "\nbitmap_templates = [\n";
    for (const auto& words : Lines("MBMPOBJS.TXT")) {
      bitmapTemplateNames.push_back(words[0]);
      toml << "  { name = " << Quote(words[0]);
      // A line is either "NAME sprite" or "NAME A count sprites... tag". For "FIRE A 2 4 5 7" the
      // frames are sprites 4 and 5, and the tag is the word at 3 + 2 = 5, which is 7.
      if (words.size() >= 3 && words[1] == "A") {
        const int32_t count = std::atoi(words[2].c_str());
        toml << ", frames = [";
        // The second condition stops at the end of the line when the count promises more frames
        // than there are words. The tag then lies past the end as well and is written as 0.
        for (int32_t f = 0; f < count && 3 + f < static_cast<int32_t>(words.size()); ++f) {
          toml << (f == 0 ? "" : ", ")
               << Named(spriteNames, std::atoll(words[3 + f].c_str()), "MBMPOBJS.TXT", "sprite");
        }
        const size_t tag = 3 + static_cast<size_t>(count);
        toml << "], tag = " << (tag < words.size() ? std::atoi(words[tag].c_str()) : 0) << " },\n";
      } else {
        // A line with a name and nothing else is taken to show sprite 0.
        toml << ", frame = "
             << Named(spriteNames, words.size() > 1 ? std::atoll(words[1].c_str()) : 0,
                      "MBMPOBJS.TXT", "sprite")
             << " },\n";
      }
    }
    toml << "]\n";
  }

  void ExportBodies() {
    toml << "\npolygon_templates = [\n";
    for (const auto& words : Lines("MPLYOBJS.TXT")) {
      const std::string entry = words[0];
      const std::string name = StripEnding(entry, ".BOD");
      polygonTemplateNames.push_back(name);
      const std::string file =
          FileFromDescription(entry, "body " + name + " from ", ".obj", "bodies/" + name + ".obj");
      const Entry* e = Find(entry);
      std::string obj = "# " + entry + "\n";
      // A body starts with its vertex count and face count, 4 bytes each. Then come 12 bytes for
      // each vertex, and for each face a corner count with 4 bytes for each corner. A single
      // triangle takes 8 + 36 + 16 = 60 bytes.
      bool good = e != nullptr && e->data.size() >= 8;
      if (good) {
        const uint32_t v = DecodeU32(e->data.data());
        const uint32_t f = DecodeU32(e->data.data() + 4);
        size_t at = 8;
        good = e->data.size() >= at + size_t(v) * 12;
        // The cursor moves 12 bytes with each vertex and stands at the first face afterwards.
        // Negation is done in 64 bits because the lowest 32-bit value has no positive counterpart.
        for (uint32_t i = 0; good && i < v; ++i, at += 12) {
          // The compiler negates z on the way in; negating it here gives back the body's own.
          obj += "v " + std::to_string(DecodeI32(e->data.data() + at)) + " " +
                 std::to_string(DecodeI32(e->data.data() + at + 4)) + " " +
                 std::to_string(-static_cast<int64_t>(DecodeI32(e->data.data() + at + 8))) + "\n";
        }
        // Faces differ in length, so each is checked twice: for its corner count, then for the
        // corners that count announces. The first face that does not fit clears good and ends the
        // loop.
        for (uint32_t i = 0; good && i < f; ++i) {
          good = e->data.size() >= at + 4;
          if (!good)
            break;
          const uint32_t n = DecodeU32(e->data.data() + at);
          at += 4;
          good = e->data.size() >= at + size_t(n) * 4;
          obj += "f";
          // OBJ files count vertices from 1 and the body from 0, so corner 0 is written as 1. The
          // sum is made in 64 bits so that the largest index cannot overflow.
          for (uint32_t k = 0; good && k < n; ++k, at += 4)
            obj += " " + std::to_string(int64_t{DecodeI32(e->data.data() + at)} + 1);
          obj += "\n";
        }
        if (good && at != e->data.size())
          Warn(entry, "bytes after the last face are not part of a body and are lost");
      }
      // Damage does not stop the export. The template stays in the list, and the OBJ file holds
      // the lines made up to that point.
      if (!good)
        Warn(entry, "the body is missing or damaged; what could be read is written");
      WriteBytes(file, obj.data(), obj.size());
      toml << "  { name = " << Quote(name) << ", file = " << Quote(file) << " },\n";
    }
    toml << "]\n";
  }

  // Names for the bits a surface may name, and the other bits as one number after them.
  static std::string Flags(uint32_t flags, uint32_t nameable) {
    static const std::pair<const char*, uint32_t> kNames[] = {{"solid", kSolidSurface},
                                                              {"backdrop", kBackdropSurface},
                                                              {"transparent", kTransparentSurface},
                                                              {"flip", kFlipTexture},
                                                              {"no-entry", kNoEntry}};
    std::string text = "[";
    uint32_t rest = flags;
    for (const auto& [name, bit] : kNames) {
      // A bit gets its name only if it is set and may be named on this kind of surface. A set bit
      // that may not be named stays in rest, so no bit is lost: solid and no-entry on a wall give
      // "solid" followed by the number of the no-entry bit.
      if ((flags & bit & nameable) != 0) {
        text += std::string(text.size() > 1 ? ", " : "") + Quote(name);
        rest &= ~bit;
      }
    }
    // A text longer than the opening bracket already holds a name, which decides whether a comma
    // is needed.
    if (rest != 0)
      text += std::string(text.size() > 1 ? ", " : "") + std::to_string(rest);
    return text + "]";
  }
  static std::string WallFlags(uint32_t flags) { return Flags(flags, kWallOrCeilingNames); }

  // A texture by its name, or by the index the map stores when no texture has it.
  std::string Texture(uint32_t index) const {
    // The name is quoted and the number is not, which keeps the two apart in the source.
    if (index < textureNames.size())
      return Quote(textureNames[index]);
    return std::to_string(index);
  }

  // The y a placement line carries, written only where the build would not give it: the floor
  // of the first region holding the object, plus its height.
  std::string SavedY(int32_t x, int32_t y, int32_t z, int32_t height) const {
    if (placementMap && PlacementY(*placementMap, x, z, height) == y)
      return "";
    return ", y = " + std::to_string(y);
  }

  // Needs the template names and the placement map, so it runs after ExportBodies and DecodeMap.
  void ExportPlacements() {
    toml << "\nbitmap_objects = [\n";
    for (const auto& words : Lines("ABMPOBJS.TXT")) {
      // Lines that are too short are dropped with a warning, because the conversion below takes
      // the full set of fields. Words beyond that set are not read.
      if (words.size() < kPlacedBitmapFields) {
        Warn("ABMPOBJS.TXT", "a line with fewer than 6 numbers is left out");
        continue;
      }
      int32_t n[kPlacedBitmapFields];
      for (int i = 0; i < kPlacedBitmapFields; ++i)
        n[i] = std::atoi(words[i].c_str());
      const PlacedBitmapLine o = PlacedBitmapFromNumbers(n);
      toml << "  { template = "
           << Named(bitmapTemplateNames, o.templateIndex, "ABMPOBJS.TXT", "bitmap template")
           << ", at = [" << o.x << ", " << o.z << "], height = " << o.height
           << ", flags = " << o.flags << SavedY(o.x, o.y, o.z, o.height) << " },\n";
    }
    toml << "]\n\npolygon_objects = [\n";
    for (const auto& words : Lines("APLYOBJS.TXT")) {
      // Same handling as for bitmap objects, with the larger set of fields of a polygon object.
      if (words.size() < kPlacedPolygonFields) {
        Warn("APLYOBJS.TXT", "a line with fewer than 13 numbers is left out");
        continue;
      }
      int32_t n[kPlacedPolygonFields];
      for (int i = 0; i < kPlacedPolygonFields; ++i)
        n[i] = std::atoi(words[i].c_str());
      const PlacedPolygonLine o = PlacedPolygonFromNumbers(n);
      toml << "  { template = "
           << Named(polygonTemplateNames, o.templateIndex, "APLYOBJS.TXT", "polygon template")
           << ", at = [" << o.x << ", " << o.z << "], height = " << o.height << ", rotation = ["
           << o.rotX << ", " << o.rotY << ", " << o.rotZ << "], color = " << o.faceColour
           << ", rgb = [" << o.red << ", " << o.green << ", " << o.blue << "], flags = " << o.flags
           << SavedY(o.x, o.y, o.z, o.height) << " },\n";
    }
    toml << "]\n";
  }

  // Reads the map from front to back into stored. Each count is checked against the bytes that are
  // left before anything is read by it, so a cut-off map ends in an error that names the place.
  bool DecodeMap() {
    const Entry* e = Find("MAP.RAM");
    if (e == nullptr || e->data.size() < kMapHeaderSize) {
      Fail("MAP.RAM", "the map is missing or shorter than its header");
      return false;
    }
    const std::vector<uint8_t>& d = e->data;
    const MapCounts counts = DecodeMapCounts(d.data());
    std::copy(d.begin(), d.begin() + stored.header.size(), stored.header.begin());
    // The read position. It always moves past exactly what was decoded, and after the last sector
    // it marks where the trailer begins.
    size_t at = kMapHeaderSize;
    // Takes 64 bits because callers multiply a 32-bit count by a record size; in 32 bits a huge
    // count could wrap to a small number and pass.
    const auto need = [&](uint64_t bytes) { return at + bytes <= d.size(); };
    if (!need(uint64_t{counts.vertices} * kMapVertexRecordSize)) {
      Fail("MAP.RAM", "the map ends inside its vertices");
      return false;
    }
    for (uint32_t i = 0; i < counts.vertices; ++i, at += kMapVertexRecordSize)
      stored.vertices.push_back(DecodeMapVertex(d.data() + at));
    if (!need(uint64_t{counts.walls} * kMapWallRecordSize)) {
      Fail("MAP.RAM", "the map ends inside its walls");
      return false;
    }
    for (uint32_t i = 0; i < counts.walls; ++i, at += kMapWallRecordSize)
      stored.walls.push_back(DecodeMapWall(d.data() + at));
    // Reads n indices if all of them are there, else none. Its parameter out hides the exporter's
    // output directory of the same name.
    const auto list = [&](uint32_t n, std::vector<uint32_t>& out) {
      if (!need(uint64_t{n} * kMapIndexSize))
        return false;
      for (uint32_t k = 0; k < n; ++k, at += kMapIndexSize)
        out.push_back(DecodeU32(d.data() + at));
      return true;
    };
    for (uint32_t i = 0; i < counts.regions; ++i) {
      std::vector<uint32_t> walls;
      bool whole = need(kMapRegionHeaderSize);
      if (whole) {
        // The region's header begins with the number of its walls, and the wall indices follow the
        // header.
        const uint32_t n = DecodeU32(d.data() + at);
        at += kMapRegionHeaderSize;
        whole = list(n, walls);
      }
      if (!whole) {
        Fail("MAP.RAM", "the map ends inside region " + std::to_string(i));
        return false;
      }
      stored.regions.push_back(std::move(walls));
    }
    for (uint32_t s = 0; s < counts.sectors; ++s) {
      StoredSector sector;
      if (!need(kMapSectorHeaderSize)) {
        Fail("MAP.RAM", "the map ends inside sector " + std::to_string(s));
        return false;
      }
      sector.header = DecodeMapSectorHeader(d.data() + at);
      at += kMapSectorHeaderSize;
      if (!list(sector.header.regionCount, sector.regions)) {
        Fail("MAP.RAM", "the map ends inside sector " + std::to_string(s));
        return false;
      }
      stored.sectors.push_back(std::move(sector));
    }
    // Whatever follows the last sector is kept, so that a rebuilt map can have the same bytes. It
    // is empty when the map ends with that sector.
    stored.trailer.assign(d.begin() + static_cast<std::ptrdiff_t>(at), d.end());
    MakePlacementMap();
    return true;
  }

  // The stored map as the compiler holds one, to find the floor under a placed object the way
  // the build does; none when an index in it is out of range.
  void MakePlacementMap() {
    // Built in a local object and handed over only at the end, so each early return leaves
    // placementMap null instead of half filled.
    auto map = std::make_unique<CompiledMap>();
    for (const Vertex& v : stored.vertices)
      map->vertices.push_back(MapVertex{v.x, v.z});
    for (const MapWallRecord& w : stored.walls) {
      if (w.first >= stored.vertices.size() || w.second >= stored.vertices.size())
        return;
      MapWall wall;
      wall.first = w.first;
      wall.second = w.second;
      map->walls.push_back(wall);
    }
    for (const std::vector<uint32_t>& walls : stored.regions) {
      MapRegion region;
      // No sector yet; the loop over the sectors sets it. A region that no sector lists keeps
      // kNoSector, and one listed by two sectors ends up with the later one.
      region.sector = kNoSector;
      for (uint32_t w : walls) {
        if (w >= stored.walls.size())
          return;
        region.walls.push_back(w);
      }
      map->regions.push_back(std::move(region));
    }
    for (size_t s = 0; s < stored.sectors.size(); ++s) {
      MapSector sector;
      // Of the sector's heights only the floor is copied, as that is what an object's y is
      // measured from.
      sector.floor = stored.sectors[s].header.floorHeight;
      for (uint32_t r : stored.sectors[s].regions) {
        if (r >= map->regions.size())
          return;
        map->regions[r].sector = static_cast<uint32_t>(s);
      }
      map->sectors.push_back(std::move(sector));
    }
    placementMap = std::move(map);
  }

  // The keys both forms of the map share. Sectors are named by number, S0, S1 and so on, which
  // keeps the names distinct.
  std::string SectorKeys(size_t s) const {
    const MapSectorHeader& h = stored.sectors[s].header;
    std::ostringstream text;
    text << "\n[[sector]]\nname = \"S" << s << "\"\nfloor = " << h.floorHeight
         << "\nceiling = " << h.ceilingHeight << "\nfloor_texture = " << Texture(h.floorTexture)
         << "\nceiling_texture = " << Texture(h.ceilingTexture)
         << "\nfloor_flags = " << Flags(h.floorFlags, kFloorNames)
         << "\nceiling_flags = " << WallFlags(h.ceilingFlags) << "\nintensity = " << h.intensity
         << "\n";
    return text.str();
  }

  // The bytes of the map that nothing reads: its header's first 8 and any after its sectors.
  std::string MapBytesNobodyReads() const {
    std::string text;
    // The header bytes are written only if one of them is not zero, and the trailer only if it
    // exists, so an ordinary map gets neither key.
    if (std::any_of(stored.header.begin(), stored.header.end(), [](uint8_t b) { return b != 0; }))
      text += "header = " + ByteList(stored.header.data(), stored.header.size()) + "\n";
    if (!stored.trailer.empty())
      text += "trailer = " + ByteList(stored.trailer.data(), stored.trailer.size()) + "\n";
    return text;
  }

  static std::string ByteList(const uint8_t* bytes, size_t count) {
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) {
      // Starts a new row after every 16 numbers: bytes 0 to 15 stand in the first row, and byte 16
      // opens the second.
      text += i == 0 ? "" : (i % 16 == 0 ? ",\n  " : ", ");
      text += std::to_string(bytes[i]);
    }
    return text + "]";
  }

  // The map as region outlines within their sectors, the form an author writes. Vertices,
  // walls and regions come out in the compiler's order; a map numbered otherwise needs its
  // records (RecordsForm), which the caller finds out by building this one.
  std::string OutlineForm() {
    std::ostringstream text;
    // The table is opened only when it has something to hold; RecordsForm always opens it, for its
    // vertices.
    if (const std::string bytes = MapBytesNobodyReads(); !bytes.empty())
      text << "\n[map]\n" << bytes;
    const auto& walls = stored.walls;
    for (size_t s = 0; s < stored.sectors.size(); ++s) {
      const std::vector<uint32_t>& list = stored.sectors[s].regions;
      // The sector's walls take the texture and flags most of them have (on a tie, the pair
      // counted that often first); the others are set edge by edge.
      uint32_t wallTexture = 0;
      // Together with texture 0 this is what a sector without any usable wall gets.
      uint32_t wallFlags = kSolidSurface;
      std::vector<std::pair<std::pair<uint32_t, uint32_t>, int32_t>> counts;
      int32_t most = 0;
      for (uint32_t r : list) {
        // A region number past the end is treated as a region without walls. The outline is then
        // not the stored map, which RebuildsTheMap finds out.
        for (uint32_t w : r < stored.regions.size() ? stored.regions[r] : std::vector<uint32_t>{}) {
          if (w >= walls.size())
            continue;
          const std::pair<uint32_t, uint32_t> pair{walls[w].texture, walls[w].flags};
          auto it = std::find_if(counts.begin(), counts.end(),
                                 [&](const auto& c) { return c.first == pair; });
          if (it == counts.end())
            it = counts.insert(counts.end(), {pair, 0});
          // Only a strictly higher count takes over. For walls with the pairs A, B, B, A the lead
          // goes to A at 1, then to B at 2, and the last A only draws level, so B stays.
          if (++it->second > most) {
            most = it->second;
            std::tie(wallTexture, wallFlags) = pair;
          }
        }
      }
      // SectorKeys ends with a line break and the next key begins with one, so the last character
      // is cut to avoid an empty line.
      const std::string keys = SectorKeys(s);
      text << keys.substr(0, keys.size() - 1) << "\nwall_texture = " << Texture(wallTexture)
           << "\nwall_flags = " << WallFlags(wallFlags) << "\n";
      for (uint32_t r : list) {
        text << "\n  [[sector.region]]\n  name = \"R" << r << "\"\n";
        // Region 0 is where the camera is moved to at the start, so it has to be marked whichever
        // sector lists it.
        if (r == 0)
          text << "  start = true\n";
        text << "  points = [\n";
        // Each wall gives only its first end. The outline relies on the second end being the next
        // wall's first, with the last wall leading back to the start; walls that do not join up
        // this way make the rebuilt map differ.
        for (uint32_t w : r < stored.regions.size() ? stored.regions[r] : std::vector<uint32_t>{}) {
          if (w >= walls.size() || walls[w].first >= stored.vertices.size())
            continue;  // the build fails and the records are written instead
          const MapWallRecord& wall = walls[w];
          const Vertex& v = stored.vertices[wall.first];
          text << "    ";
          // Only walls that depart from the sector's common pair carry their own texture and
          // flags; the rest are a bare point.
          if (wall.texture != wallTexture || wall.flags != wallFlags) {
            text << "{ at = [" << v.x << ", " << v.z << "], texture = " << Texture(wall.texture)
                 << ", flags = " << WallFlags(wall.flags) << " }";
          } else {
            text << "[" << v.x << ", " << v.z << "]";
          }
          text << ",\n";
        }
        text << "  ]\n";
      }
    }
    return text.str();
  }

  // The map record by record, exact for any map the engine loads.
  std::string RecordsForm() const {
    std::ostringstream text;
    text << "\n[map]\n" << MapBytesNobodyReads() << "vertices = [\n";
    for (const Vertex& v : stored.vertices)
      text << "  [" << v.x << ", " << v.z << "],\n";
    text << "]\nwalls = [\n";
    // Unlike the outline, this form states each wall's ends, type and what lies beyond it, so
    // nothing about a wall is left for the compiler to work out.
    for (const MapWallRecord& w : stored.walls) {
      text << "  { ends = [" << w.first << ", " << w.second << "], texture = " << Texture(w.texture)
           << ", flags = " << WallFlags(w.flags) << ", type = " << w.type << ", beyond = ["
           << w.regionBeyond << ", " << w.sectorBeyond << "] },\n";
    }
    text << "]\nregions = [\n";
    for (const std::vector<uint32_t>& walls : stored.regions)
      text << "  " << IndexList(walls) << ",\n";
    text << "]\n";
    for (size_t s = 0; s < stored.sectors.size(); ++s)
      text << SectorKeys(s) << "regions = " << IndexList(stored.sectors[s].regions) << "\n";
    return text.str();
  }

  static std::string IndexList(const std::vector<uint32_t>& indices) {
    std::string text = "[";
    for (size_t i = 0; i < indices.size(); ++i)
      text += (i == 0 ? "" : ", ") + std::to_string(indices[i]);
    return text + "]";
  }

  // The compiler numbers the vertices as the walls of the regions, in region order, reach them;
  // a map numbered otherwise (or holding vertices no wall uses) has its order written out.
  std::string VertexOrder() const {
    const auto& vertices = stored.vertices;
    std::vector<bool> seen(vertices.size(), false);
    uint32_t next = 0;
    bool inOrder = true;
    // Takes the vertices in the order the walls reach them and asks whether each new one is the
    // next number. Walls 0-1, 1-2, 2-0 reach 0, 1, 2 and are in order, while a first wall 1-0
    // fails at once, as 1 comes where 0 is due.
    const auto reach = [&](uint32_t v) {
      if (v >= vertices.size() || seen[v])
        return;
      seen[v] = true;
      inOrder = inOrder && v == next++;
    };
    for (const std::vector<uint32_t>& region : stored.regions) {
      for (uint32_t w : region) {
        if (w < stored.walls.size()) {
          reach(stored.walls[w].first);
          reach(stored.walls[w].second);
        }
      }
    }
    // A count below the number of vertices means that some are used by no wall, and those need the
    // list too.
    if (inOrder && next == vertices.size())
      return "";
    std::ostringstream text;
    text << "\nvertices = [\n";
    for (const Vertex& v : vertices)
      text << "  [" << v.x << ", " << v.z << "],\n";
    text << "]\n";
    return text.str();
  }

  // Entries no other key of a source gives, each kept as a file of its own.
  void ExportExtraEntries() {
    // Starts with the names that other steps or the build itself account for; the pictures and
    // bodies are added with their endings put back. It must run after those lists are filled.
    std::vector<std::string> written = {
        "GLOBAL.PAL",   "GLOBAL.CLT",   "MAP.RAM",      "MBMPS.TXT",    "MTXTS.TXT",
        "MBMPOBJS.TXT", "MPLYOBJS.TXT", "ABMPOBJS.TXT", "APLYOBJS.TXT", kSkyEntry};
    for (const std::vector<std::string>* names : {&textureNames, &spriteNames})
      for (const std::string& name : *names)
        written.push_back(name + ".BIN");
    for (const std::string& name : polygonTemplateNames)
      written.push_back(name + ".BOD");
    std::string list;
    for (const std::string& name : order) {
      // The name becomes both a file name and a quoted string in the source, so only letters,
      // digits, underscore, hyphen and dot are accepted.
      const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
      });
      if (!plain || name.empty() || name == "." || name == ".." ||
          std::find(written.begin(), written.end(), name) != written.end()) {
        continue;  // reported when the source is built and compared
      }
      // Remembered so that a name the archive holds twice is written and listed once.
      written.push_back(name);
      // Found without a test because Load adds each name to order and entries together.
      const Entry& e = *Find(name);
      const std::string file =
          FileFromDescription(name, "taken as it is from ", "", "entries/" + name);
      WriteBytes(file, e.data.data(), e.data.size());
      list += "  { name = " + Quote(name) + ", file = " + Quote(file) + " },\n";
    }
    if (!list.empty())
      toml << "\nentries = [\n" << list << "]\n";
  }

  // What the world breaks of the compiler's rules for new worlds.
  std::string AllowTable() const {
    std::string text;
    for (const std::string& name : textureNames) {
      const Entry* e = Find(name + ".BIN");
      // Pictures begin with their width and height, two bytes each. The first texture that is not
      // 128 x 128 settles the question, and the loop ends there because a TOML key may stand only
      // once in a table.
      if (e != nullptr && e->data.size() >= 4 &&
          (DecodeU16(e->data.data()) != 128 || DecodeU16(e->data.data() + 2) != 128)) {
        text += "any_texture_size = true\n";
        break;
      }
    }
    const Entry* sky = Find(kSkyEntry);
    if (sky != nullptr && sky->data.size() >= 4 && DecodeU16(sky->data.data()) < 512)
      text += "narrow_sky = true\n";
    if (bitmapTemplateNames.size() < static_cast<size_t>(kMinBitmapTemplates))
      text += "few_bitmap_templates = true\n";
    // The table header appears only when at least one exception is needed.
    return text.empty() ? "" : "\n[allow]\n" + text;
  }

  // True when the source in the output directory checks and gives the stored map.
  bool RebuildsTheMap() {
    // The source has to be on disk already, because the check reads it from the output directory.
    CheckedWorld world;
    // Failing to compile is an expected outcome here and just means that records are needed, so
    // the messages are not passed on.
    Diagnostics ignored;
    if (!CheckWorld(out, world, ignored))
      return false;
    const std::vector<uint8_t> built = MapRamBytes(world.map);
    const Entry* e = Find("MAP.RAM");
    return built == e->data;
  }

  // Written only when it is not the one the palette gives, which the build computes itself.
  void ExportColorTable() {
    const Entry* e = Find("GLOBAL.CLT");
    if (e == nullptr) {
      Warn("GLOBAL.CLT", "missing; the rebuilt world computes one from the palette");
      return;
    }
    Palette computed{};
    std::copy(palette.begin(), palette.end(), computed.begin());
    // An equal table is left out of the source, and the build computes the same one again.
    if (e->data == ComputeColorTable(computed))
      return;
    const std::string file = "GLOBAL.CLT";
    WriteBytes(file, e->data.data(), e->data.size());
    toml << "color_table = " << Quote(file) << "\n";
  }

  void ExportMusic() {
    // The music is no archive entry but a file beside the archive. A world without it is normal,
    // so nothing is reported and no key is written.
    const std::filesystem::path midi = archive.parent_path() / kMusicFile;
    std::ifstream in(midi, std::ios::binary);
    if (!in)
      return;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const std::string file = "music/VAVODOR.mid";
    WriteBytes(file, bytes.data(), bytes.size());
    toml << "music = " << Quote(file) << "\n";
  }

  // Where two maps first part: the header's free bytes, a vertex, a wall's field or what follows.
  static std::string MapDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() < kMapHeaderSize || b.size() < kMapHeaderSize)
      return "its length";
    const std::string header = std::memcmp(a.data(), b.data(), kMapVertexCountOffset) != 0
                                   ? "the header's first 8 bytes, which no source gives, and "
                                   : "";
    const MapCounts ca = DecodeMapCounts(a.data());
    const MapCounts cb = DecodeMapCounts(b.data());
    if (ca.vertices != cb.vertices || ca.walls != cb.walls || ca.regions != cb.regions ||
        ca.sectors != cb.sectors) {
      return header + "its counts of vertices, walls, regions and sectors";
    }
    // The offsets where the walls and the regions begin. One pair serves both maps, since their
    // counts were just found equal.
    const size_t walls = kMapHeaderSize + size_t{ca.vertices} * kMapVertexRecordSize;
    const size_t regions = walls + size_t{ca.walls} * kMapWallRecordSize;
    for (size_t at = kMapHeaderSize; at < std::min(a.size(), b.size()); ++at) {
      if (a[at] == b[at])
        continue;
      if (at < walls)
        return header + "vertex " + std::to_string((at - kMapHeaderSize) / kMapVertexRecordSize);
      if (at < regions) {
        static const char* const kFields[] = {"texture",       "flags",         "type",
                                              "region beyond", "sector beyond", "first end",
                                              "second end"};
        // The fields of a wall are 4 bytes each, so the offset within the record divided by 4
        // picks the name: byte 9 gives 9 / 4 = 2, the type.
        const size_t field = (at - walls) % kMapWallRecordSize / 4;
        return header + "wall " + std::to_string((at - walls) / kMapWallRecordSize) + " (its " +
               kFields[field] + ")";
      }
      return header + "the regions, sectors or bytes after them (byte " + std::to_string(at) + ")";
    }
    if (a.size() != b.size())
      return header + "its length";
    // The caller passes only maps that differ, so when everything after the counts agrees the
    // difference is in the header. The six characters cut off are the closing ", and ".
    return header.substr(0, header.size() - 6);
  }

  // Builds the written source in memory and reports each entry that comes out different.
  void Compare() {
    CheckedWorld world;
    // Collected apart from the caller's diagnostics, so that errors of this trial build are passed
    // on as warnings and the export still counts as done.
    Diagnostics check;
    std::vector<ArchiveEntry> built;
    // Needed by ConvertWorld but not compared, as the music is not part of the archive.
    std::vector<uint8_t> music;
    if (!CheckWorld(out, world, check) || !ConvertWorld(world, built, music, check)) {
      for (const std::string& message : check.Messages())
        Warn("world", "the exported source does not build: " + message);
      return;
    }
    std::vector<std::string> builtOrder;
    for (const ArchiveEntry& b : built) {
      builtOrder.push_back(b.name);
      const Entry* e = Find(b.name);
      if (e == nullptr) {
        Warn(b.name, "not in the archive; the built source adds it");
      } else if (e->data != b.data && b.name == "MAP.RAM") {
        Warn(b.name, "the source cannot say this map exactly; the rebuilt one differs in " +
                         MapDifference(e->data, b.data));
      } else if (e->data != b.data) {
        // Descriptions are looked at only after the data has proved equal, so an entry brings at
        // most one warning in this chain.
        Warn(b.name, b.name == "GLOBAL.CLT"
                         ? "the colour table is not the one the palette gives; the rebuilt "
                           "entry differs, computed from the palette"
                         : "the source cannot say this entry exactly; the rebuilt entry differs");
      } else if (!e->description.empty() && e->description != b.description) {
        Warn(b.name, "the description \"" + e->description + "\" is lost");
      }
    }
    // The other direction: names the archive has and the rebuilt one lacks.
    for (const std::string& name : order) {
      if (std::find(builtOrder.begin(), builtOrder.end(), name) == builtOrder.end())
        Warn(name, "no world source says this entry; it is left out");
    }
    // Compares the full lists, so an entry found on one side only also sets this off, besides the
    // warning it got above.
    if (builtOrder != order && ok)
      Warn("archive", "the rebuilt archive holds its entries in another order");
  }

  // Runs the stages in the order their shared state requires. False means an error was reported;
  // warnings alone leave it true.
  bool Run() {
    if (!Load())
      return false;
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
      diagnostics.Error(SourceLocation{out.string(), 0},
                        "cannot create the directory: " + error.message());
      return false;
    }
    toml << "# Exported from " << archive.filename().string() << " by vavodor-world export.\n";
    // A failed palette does not end the run here. The following steps still go on and can report
    // their own problems before ok is tested.
    ExportPalette();
    const std::string sky = FileFromDescription(kSkyEntry, "sky from ", ".png", "sky.png");
    WritePicture(kSkyEntry, sky, false);
    toml << "sky = " << Quote(sky) << "\n";
    ExportMusic();
    ExportColorTable();
    ExportImages("MTXTS.TXT", "textures", "texture", "textures", false, textureNames);
    ExportImages("MBMPS.TXT", "sprites", "sprite", "sprites", true, spriteNames);
    ExportBitmapTemplates();
    ExportBodies();
    // A damaged map ends the run at once, since placements and both map forms are made from it.
    if (!DecodeMap())
      return false;
    ExportPlacements();
    ExportExtraEntries();
    // Past this point only the world source is left to write. Files written before a failure stay
    // in the output directory.
    if (!ok)
      return false;
    // Region outlines where they give the stored map, else its records.
    const std::string head = toml.str();
    // The vertex order is a top-level key, so it must stand before the first table header; TOML
    // would otherwise count it as part of that table.
    const std::string outline = head + VertexOrder() + AllowTable() + OutlineForm();
    WriteBytes(kWorldSourceFile, outline.data(), outline.size());
    if (ok && !RebuildsTheMap()) {
      // Replaces the outline file written just before. VertexOrder is not needed here, as the
      // records list the vertices themselves in stored order.
      const std::string records = head + AllowTable() + RecordsForm();
      WriteBytes(kWorldSourceFile, records.data(), records.size());
    }
    if (ok)
      Compare();
    return ok;
  }
};

}  // namespace

bool ExportWorld(const std::filesystem::path& archive, const std::filesystem::path& outDirectory,
                 Diagnostics& diagnostics) {
  // A new Exporter for each call, so nothing carries over from one archive to the next.
  Exporter exporter(archive, outDirectory, diagnostics);
  return exporter.Run();
}

}  // namespace vavodor::world
