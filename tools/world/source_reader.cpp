/*
 * Turns a world described in TOML into a WorldSource and reports problems, with file and line, to
 * a shared Diagnostics. The text is first scanned for non-ASCII characters in places TOML forbids,
 * then parsed, and the resulting tree is walked section by section. Names become list indices on
 * the way: images are read first and fill the name maps, then templates, sectors and placements
 * look names up in them, so the order of the sections matters. A problem inside the tree does not
 * stop the walk, so one run can report many. Success means that no error was added, and after a
 * failure the WorldSource may be partly filled.
 */
#include "source_reader.h"

#include <toml++/toml.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "world/surface_flags.h"

namespace vavodor::world {

namespace {

// Pairs the spelling used in the TOML lists with its bit. GetFlags treats a bit of 0 as "name not
// found", so a flag in the table needs a non-zero bit.
struct FlagName {
  std::string_view name;
  uint32_t bit;
};

// A further flag has to be added here and to kAllFlags, which GetFlags tests against for floors.
// The two messages in GetFlags spell out the accepted names by hand and need the new one as well.
constexpr FlagName kFlagNames[] = {
    {"solid", kSolidSurface}, {"backdrop", kBackdropSurface}, {"transparent", kTransparentSurface},
    {"flip", kFlipTexture},   {"no-entry", kNoEntry},
};
constexpr uint32_t kAllFlags =
    kSolidSurface | kBackdropSurface | kTransparentSurface | kFlipTexture | kNoEntry;
// "No Entry" concerns movement over a floor; on a wall or a ceiling it would do nothing.
constexpr uint32_t kWallOrCeilingFlags = kAllFlags & ~kNoEntry;
// A surface the author leaves alone shows its texture.
constexpr uint32_t kDefaultFlags = kSolidSurface;
// The spin bits share the object's flags word with the numeric "flags" key. An object whose flags
// start at 0, with spin = ["x", "z"] and flags = 8, ends with 1 | 4 | 8 = 13.
constexpr uint32_t kSpinX = 1;
constexpr uint32_t kSpinY = 2;
constexpr uint32_t kSpinZ = 4;

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Walks one parsed TOML tree and fills the WorldSource it was given. The Get methods report a bad
// value themselves and return false, so a caller only decides whether to keep the element and
// never reports it a second time. The name maps live as long as the Reader, so one Reader serves
// one Read. Source and diagnostics are held by reference and must outlive it.
class Reader {
 public:
  Reader(WorldSource& source, Diagnostics& diagnostics)
      : source(source), diagnostics(diagnostics) {}

  // The sections are read in order of dependence, not in the order they stand in the TOML text.
  // Textures and sprites fill the maps that sectors and bitmap templates search, and both kinds of
  // template come before the objects placed from them. Moving a section ahead of what it refers to
  // would make valid names come out as unknown.
  void Read(const toml::table& root) {
    CheckKeys(root,
              {"palette", "palette_ramps", "sky", "music", "textures", "sprites",
               "bitmap_templates", "polygon_templates", "sector", "bitmap_objects",
               "polygon_objects", "vertices", "color_table"},
              "the world");
    ReadPalette(root);
    ReadSky(root);
    ReadMusic(root);
    ReadColorTable(root);
    ReadImages(root, "textures", "texture", kMaxTextures, source.textures, textureIndex);
    ReadImages(root, "sprites", "sprite", kMaxSprites, source.sprites, spriteIndex);
    ReadBitmapTemplates(root);
    ReadPolygonTemplates(root);
    ReadSectors(root);
    ReadVertices(root);
    ReadBitmapObjects(root);
    ReadPolygonObjects(root);
  }

 private:
  // Places and messages.

  SourceLocation At(const toml::node& node) const {
    // Uses source.sourceFile, so that has to be set before a Reader reports anything. Lines from
    // the parser count from 1.
    return SourceLocation{source.sourceFile, static_cast<int32_t>(node.source().begin.line)};
  }
  SourceLocation WholeFile() const { return SourceLocation{source.sourceFile, 0}; }
  void Error(const toml::node& node, const std::string& problem) {
    diagnostics.Error(At(node), problem);
  }

  // An unknown key is an error, not a warning. Without it a misspelt optional key, say "intensty",
  // would pass unnoticed and leave the default in force. The key list must therefore hold the
  // optional keys a section reads as well as the required ones.
  void CheckKeys(const toml::table& table, std::initializer_list<std::string_view> known,
                 const std::string& what) {
    for (auto&& [key, node] : table) {
      bool found = false;
      for (std::string_view k : known)
        found = found || key.str() == k;
      if (!found)
        Error(node, what + " has an unknown key " + Quote(key.str()));
    }
  }

  // Reports the absence at the enclosing table, since a key that is not there has no line. Callers
  // only need to test for null and must not report it again.
  const toml::node* Required(const toml::table& table, std::string_view key,
                             const std::string& what) {
    const toml::node* node = table.get(key);
    if (node == nullptr)
      Error(table, what + " has no " + Quote(key));
    return node;
  }

  // Values.

  bool GetInt(const toml::node& node, const std::string& what, int64_t min, int64_t max,
              int32_t& out) {
    // A floating-point value is refused even when it is whole: 3.0 is not an integer node in TOML,
    // so it gets the "whole number" message.
    const auto* value = node.as_integer();
    if (value == nullptr) {
      Error(node, what + " must be a whole number");
      return false;
    }
    const int64_t v = value->get();
    // Both bounds are inclusive. The test runs on the 64-bit value before it is narrowed, so a
    // number such as 4294967297 is reported instead of wrapping to 1. The cast below keeps the
    // value only as long as callers pass bounds that fit int32_t.
    if (v < min || v > max) {
      Error(node, what + " is " + std::to_string(v) + ", outside " + std::to_string(min) + " … " +
                      std::to_string(max));
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }

  // Whole numbers are accepted too, so an author can write 2 for 2.0. TOML has literals for
  // infinity and not-a-number; these are floating-point nodes, but they fail the isfinite test and
  // end in the error below.
  bool GetNumber(const toml::node& node, const std::string& what, double& out) {
    if (const auto* i = node.as_integer()) {
      out = static_cast<double>(i->get());
      return true;
    }
    if (const auto* f = node.as_floating_point(); f != nullptr && std::isfinite(f->get())) {
      out = f->get();
      return true;
    }
    Error(node, what + " must be a finite number");
    return false;
  }

  bool GetString(const toml::node& node, const std::string& what, std::string& out) {
    const auto* value = node.as_string();
    if (value == nullptr) {
      Error(node, what + " must be a string");
      return false;
    }
    out = value->get();
    return true;
  }

  bool GetCoordinate(const toml::node& node, const std::string& what, int32_t& out) {
    return GetInt(node, what, -kCoordinateLimit, kCoordinateLimit, out);
  }

  // An array of exactly count elements, each read by get.
  template <typename Get>
  bool GetTuple(const toml::node& node, const std::string& what, size_t count, Get get) {
    // The size is checked before any element is touched, so get is called with i from 0 to count -
    // 1 and each element exists. The elements are not required to be numbers here; that is left to
    // get.
    const toml::array* array = node.as_array();
    if (array == nullptr || array->size() != count) {
      Error(node, what + " must be a list of " + std::to_string(count) + " numbers");
      return false;
    }
    // The call to get stands before "&& ok" on purpose: the other way round, the first bad element
    // would short-circuit the rest, and later bad elements would go unreported. On failure the
    // good elements have already been stored, so the target may be half filled.
    bool ok = true;
    for (size_t i = 0; i < count; ++i)
      ok = get(*array->get(i), i) && ok;
    return ok;
  }

  bool GetPoint(const toml::node& node, const std::string& what, int32_t& x, int32_t& z) {
    return GetTuple(node, what + " (x, z)", 2, [&](const toml::node& e, size_t i) {
      return GetCoordinate(e, what + (i == 0 ? " x" : " z"), i == 0 ? x : z);
    });
  }

  // The names are combined with OR, so repeating one changes nothing and an empty list gives 0.
  // The result replaces what out held. When the node is not a list, out is left as it was; when
  // single entries are bad, out still receives the flags gathered and the result is false.
  bool GetFlags(const toml::node& node, const std::string& what, uint32_t allowed, uint32_t& out) {
    const toml::array* array = node.as_array();
    if (array == nullptr) {
      Error(node, what +
                      " must be a list of flag names (solid, backdrop, transparent, flip, "
                      "no-entry)");
      return false;
    }
    uint32_t flags = 0;
    bool ok = true;
    for (const toml::node& element : *array) {
      std::string name;
      if (!GetString(element, what + " entries", name)) {
        ok = false;
        continue;
      }
      uint32_t bit = 0;
      for (const FlagName& f : kFlagNames) {
        if (f.name == name)
          bit = f.bit;
      }
      // A bit still at 0 means no table entry matched. A known name outside allowed gets its own
      // message; with the masks in use here that can only be "no-entry" on a wall or a ceiling,
      // which is why the message speaks of floors.
      if (bit == 0) {
        Error(element, what + ": unknown flag " + Quote(name) +
                           " (solid, backdrop, transparent, flip, no-entry)");
        ok = false;
      } else if ((bit & allowed) == 0) {
        Error(element, what + ": " + Quote(name) + " applies to floors only");
        ok = false;
      }
      flags |= bit;
    }
    out = flags;
    return ok;
  }

  // Names and files.

  // Letters, digits, '_' and '-' only, so a name is one token of the text lists; with suffix the
  // archive entry name + suffix must fit the archive's 15 characters.
  bool CheckName(const toml::node& node, const std::string& name, const std::string& what,
                 std::string_view suffix) {
    // An empty name passes the character loop below without a complaint, so it has to be caught
    // first.
    if (name.empty()) {
      Error(node, what + " has an empty name");
      return false;
    }
    for (char c : name) {
      // std::isalnum is undefined for negative arguments other than EOF, and a plain char above
      // 0x7F can be negative, hence the cast.
      if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-') {
        Error(node, what + " name " + Quote(name) + " may hold only letters, digits, '_' and '-'");
        return false;
      }
    }
    // The suffix counts towards the length: "rock" with ".BIN" is measured as 8 characters. With
    // an empty suffix the name is measured alone, and the message then leaves out the archive
    // entry.
    const std::string entry = name + std::string(suffix);
    if (static_cast<int32_t>(entry.size()) > kMaxEntryName) {
      if (suffix.empty()) {
        Error(node, what + " name " + Quote(name) + " is longer than " +
                        std::to_string(kMaxEntryName) + " characters");
      } else {
        Error(node, what + " name " + Quote(name) + " gives the archive entry " + Quote(entry) +
                        ", longer than " + std::to_string(kMaxEntryName) + " characters");
      }
      return false;
    }
    return true;
  }

  // Opens the file as well as testing its type, because each test catches what the other misses: a
  // regular file may be unreadable, and on some platforms a stream opens on a directory. The
  // error_code overload turns a failing query into false instead of an exception. The contents are
  // not looked at.
  bool CheckFile(const toml::node& node, const std::string& file, const std::string& what) {
    const std::filesystem::path path = source.Resolve(file);
    std::error_code ignored;
    std::ifstream stream(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ignored) || !stream) {
      Error(node, what + ": missing or unreadable file " + Quote(file));
      return false;
    }
    return true;
  }

  // Reads a { name, file } table; false when it has no usable name. A file that cannot be read
  // is reported but keeps the name, so what refers to it is not reported again.
  bool ReadNamedFile(const toml::node& node, const std::string& what, std::string_view suffix,
                     std::initializer_list<std::string_view> keys, NamedFile& out) {
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, what + " must be a table { name = ..., file = ... }");
      return false;
    }
    // Set only once the node is known to be a table. A caller that keeps the entry in spite of a
    // failure has to set the place itself if it needs one.
    out.where = At(node);
    CheckKeys(*table, keys, what);
    // Both keys are looked up before either result is acted on, so a table lacking both is
    // reported for both at once.
    const toml::node* name = Required(*table, "name", what);
    const toml::node* file = Required(*table, "file", what);
    if (name == nullptr)
      return false;
    // The result speaks for the name alone. An entry with a good name but no file, or a missing
    // one, returns true after the error is reported, and names that refer to it still resolve.
    const bool ok =
        GetString(*name, what + " name", out.name) && CheckName(*name, out.name, what, suffix);
    if (file != nullptr && GetString(*file, what + " file", out.file)) {
      CheckFile(*file, out.file, what + " " + Quote(out.name));
    }
    return ok;
  }

  // Every image of the archive is one ".BIN" entry, and an entry must be loaded once only.
  bool ClaimImageEntry(const toml::node& node, const std::string& entry, const std::string& what) {
    // try_emplace leaves an existing claim untouched, so the second user of an entry gets the
    // message and it->second still holds the line of the first. Textures and sprites share this
    // map: a texture "rock" and a sprite "rock" both want "rock.BIN" and clash.
    auto [it, added] = imageEntries.try_emplace(entry, At(node).line);
    if (!added) {
      Error(node, what + " uses the archive entry " + Quote(entry) + ", taken at line " +
                      std::to_string(it->second));
    }
    return added;
  }

  // Sections.

  void ReadPalette(const toml::table& root) {
    const toml::node* file = root.get("palette");
    const toml::node* ramps = root.get("palette_ramps");
    // True when both keys are present or both are absent; exactly one is wanted. Past this test
    // one pointer is null and the other is not, which the branches below rely on.
    if ((file == nullptr) == (ramps == nullptr)) {
      if (file != nullptr) {
        Error(*ramps, "give either \"palette\" or \"palette_ramps\", not both");
      } else {
        diagnostics.Error(WholeFile(),
                          "no palette: give \"palette\" (a .png, .pal or .gpl file) "
                          "or \"palette_ramps\"");
      }
      return;
    }
    if (file != nullptr) {
      // The place is recorded even if the file turns out to be unusable, while paletteFile is set
      // only after both checks pass.
      source.paletteWhere = At(*file);
      NamedFile palette;
      palette.name = "palette";
      palette.where = At(*file);
      if (GetString(*file, "palette", palette.file) && CheckFile(*file, palette.file, "palette")) {
        source.paletteFile = palette;
      }
      return;
    }
    source.paletteWhere = At(*ramps);
    const toml::array* array = ramps->as_array();
    if (array == nullptr || array->empty()) {
      Error(*ramps, "\"palette_ramps\" must be a list of { first, count, from, to }");
      return;
    }
    for (const toml::node& node : *array)
      ReadRamp(node);
  }

  // A ramp is stored only when it is wholly valid. The four keys are fetched before the null test
  // and the four values are read before ok is tested, so the errors of one ramp come out together.
  void ReadRamp(const toml::node& node) {
    const std::string what = "palette ramp";
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, what + " must be a table { first, count, from, to }");
      return;
    }
    CheckKeys(*table, {"first", "count", "from", "to"}, what);
    PaletteRamp ramp;
    const toml::node* first = Required(*table, "first", what);
    const toml::node* count = Required(*table, "count", what);
    const toml::node* from = Required(*table, "from", what);
    const toml::node* to = Required(*table, "to", what);
    if (first == nullptr || count == nullptr || from == nullptr || to == nullptr)
      return;
    bool ok = GetInt(*first, what + " first", 0, 255, ramp.first);
    ok = GetInt(*count, what + " count", 1, 256, ramp.count) && ok;
    ok = GetRgb(*from, what + " from", ramp.from) && ok;
    ok = GetRgb(*to, what + " to", ramp.to) && ok;
    // The range is first to first + count - 1. First 250 with count 6 ends at entry 255 and
    // passes, as the sum is 256; count 7 gives 257 and is refused. The sum is tested only when
    // both numbers were read within their ranges.
    if (ok && ramp.first + ramp.count > 256) {
      Error(node, what + " runs past palette entry 255");
      ok = false;
    }
    if (ok)
      source.paletteRamps.push_back(ramp);
  }

  // The channels are gathered in 32-bit integers and limited to 0 to 255 before they are narrowed,
  // so the casts lose nothing. Out is written only when all three channels are good.
  bool GetRgb(const toml::node& node, const std::string& what, Rgb& out) {
    std::array<int32_t, 3> c = {};
    if (!GetTuple(node, what + " (r, g, b)", 3,
                  [&](const toml::node& e, size_t i) { return GetInt(e, what, 0, 255, c[i]); })) {
      return false;
    }
    out = Rgb{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
    return true;
  }

  // The sky is required. It runs before ReadImages, so the sky's fixed archive entry is already
  // claimed when textures and sprites are read, and an image that wants the same entry is the one
  // reported. The entry is claimed even if the picture is missing.
  void ReadSky(const toml::table& root) {
    source.sky.name = "DUNES";
    const toml::node* sky = root.get("sky");
    if (sky == nullptr) {
      diagnostics.Error(WholeFile(), "no \"sky\": the world needs a sky picture");
      return;
    }
    source.sky.where = At(*sky);
    if (GetString(*sky, "sky", source.sky.file)) {
      CheckFile(*sky, source.sky.file, "sky");
      ClaimImageEntry(*sky, kSkyEntry, "the sky");
    }
  }

  // Optional: an absent key is no error and leaves source.colorTable as it was. The same holds for
  // music in the next method.
  void ReadColorTable(const toml::table& root) {
    const toml::node* table = root.get("color_table");
    if (table == nullptr)
      return;
    NamedFile file;
    file.name = "color_table";
    file.where = At(*table);
    if (GetString(*table, "color_table", file.file) &&
        CheckFile(*table, file.file, "color_table")) {
      source.colorTable = file;
    }
  }

  void ReadMusic(const toml::table& root) {
    const toml::node* music = root.get("music");
    if (music == nullptr)
      return;
    NamedFile score;
    score.name = "music";
    score.where = At(*music);
    if (GetString(*music, "music", score.file) && CheckFile(*music, score.file, "music")) {
      source.music = score;
    }
  }

  // Null stands for two cases, a key that is absent and a value that is not a list; only the
  // second is reported here. Callers that require the section look the key up again to tell the
  // two apart, so they do not add a second message.
  const toml::array* GetList(const toml::table& root, std::string_view key) {
    const toml::node* node = root.get(key);
    if (node == nullptr)
      return nullptr;
    const toml::array* array = node->as_array();
    if (array == nullptr)
      Error(*node, Quote(key) + " must be a list");
    return array;
  }

  // Reads textures and sprites alike, filling out and the map from name to position that Lookup
  // searches. Only a missing "textures" list is an error; without "sprites" the list stays empty.
  void ReadImages(const toml::table& root, std::string_view key, const std::string& what,
                  int32_t capacity, std::vector<NamedFile>& out,
                  std::map<std::string, int32_t>& index) {
    const toml::array* array = GetList(root, key);
    if (array == nullptr) {
      if (root.get(key) == nullptr && key == "textures") {
        diagnostics.Error(WholeFile(), "no \"textures\": walls, floors and ceilings need one");
      }
      return;
    }
    for (const toml::node& node : *array) {
      // Tested before the element is read, so a list of exactly capacity images passes. The first
      // one beyond it is reported once and the rest are skipped. Placeholders for faulty entries
      // count towards the limit.
      if (static_cast<int32_t>(out.size()) == capacity) {
        Error(node, "more than " + std::to_string(capacity) + " " + what +
                        "s; the engine holds at most " + std::to_string(capacity));
        return;
      }
      NamedFile image;
      if (!ReadNamedFile(node, what, ".BIN", {"name", "file"}, image)) {
        out.push_back(image);  // keeps the indices of the others as written
        continue;
      }
      if (!ClaimImageEntry(node, image.name + ".BIN", what + " " + Quote(image.name)))
        continue;
      // The position is taken before push_back, while out.size() is still the index this image is
      // about to get. A name cannot be entered twice, since its archive entry would already have
      // been claimed.
      index[image.name] = static_cast<int32_t>(out.size());
      out.push_back(image);
    }
  }

  // Resolves a name to the index stored under it; the match is exact, including case. Out is
  // written only on success, so after a failure the caller's field keeps the value it had. The map
  // has to be filled beforehand, which the order in Read sees to.
  bool Lookup(const toml::node& node, const std::map<std::string, int32_t>& index,
              const std::string& what, const std::string& kind, int32_t& out) {
    std::string name;
    if (!GetString(node, what, name))
      return false;
    const auto it = index.find(name);
    if (it == index.end()) {
      Error(node, what + ": unknown " + kind + " " + Quote(name));
      return false;
    }
    out = it->second;
    return true;
  }

  void ReadBitmapTemplates(const toml::table& root) {
    const toml::array* array = GetList(root, "bitmap_templates");
    for (size_t i = 0; array != nullptr && i < array->size(); ++i) {
      const toml::node& node = *array->get(i);
      if (static_cast<int32_t>(i) == kMaxBitmapTemplates) {
        Error(node, "more than " + std::to_string(kMaxBitmapTemplates) +
                        " bitmap-object templates; the engine holds at most " +
                        std::to_string(kMaxBitmapTemplates));
        break;
      }
      ReadBitmapTemplate(node);
    }
    // Each call of ReadBitmapTemplate adds exactly one entry, faulty or not, so count is the
    // number of templates written, up to the limit.
    const int32_t count = static_cast<int32_t>(source.bitmapTemplates.size());
    // The second condition keeps quiet when the key exists but is not a list, because GetList has
    // already reported that. An absent key and a list that is too short do get the message, the
    // list at its own line and the absent key against the whole source.
    if (count < kMinBitmapTemplates &&
        (array != nullptr || root.get("bitmap_templates") == nullptr)) {
      const std::string problem =
          "only " + std::to_string(count) + " bitmap-object templates; a world needs at least " +
          std::to_string(kMinBitmapTemplates) + ", since thrown magic balls use templates 6 to 9";
      if (array != nullptr) {
        Error(*array, problem);
      } else {
        diagnostics.Error(WholeFile(), problem);
      }
    }
  }

  // A template is pushed on every path, even when its node is not a table. Its position is its
  // number, so dropping a faulty one would shift those after it, and the name map and the fixed
  // use of templates 6 to 9 would point at the wrong pictures.
  void ReadBitmapTemplate(const toml::node& node) {
    const std::string what = "bitmap template " + std::to_string(source.bitmapTemplates.size());
    BitmapTemplateSource t;
    t.where = At(node);
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, what + " must be a table { name, frame } or { name, frames, tag }");
      source.bitmapTemplates.push_back(t);
      return;
    }
    CheckKeys(*table, {"name", "frame", "frames", "tag"}, what);
    if (const toml::node* name = Required(*table, "name", what)) {
      if (GetString(*name, what + " name", t.name) && CheckName(*name, t.name, what, "")) {
        // The index is the position this template gets from the push_back at the end. With a
        // repeated name the first holder keeps it, and later references resolve to that one.
        auto [it, added] = bitmapTemplateIndex.try_emplace(
            t.name, static_cast<int32_t>(source.bitmapTemplates.size()));
        if (!added)
          Error(*name, what + ": the name " + Quote(t.name) + " is already taken");
      }
    }
    const std::string label = "bitmap template " + Quote(t.name);
    const toml::node* frame = table->get("frame");
    const toml::node* frames = table->get("frames");
    // Exactly one of the two keys must be given: equal null tests mean both or neither. The choice
    // also decides the kind, as "frames" makes an animation even with a single picture in the
    // list.
    if ((frame == nullptr) == (frames == nullptr)) {
      Error(node, label +
                      " needs either \"frame\" (a still picture) or \"frames\" "
                      "(an animation)");
    } else if (frame != nullptr) {
      int32_t sprite = 0;
      if (Lookup(*frame, spriteIndex, label + " frame", "sprite", sprite)) {
        t.frames.push_back(sprite);
      }
      if (const toml::node* tag = table->get("tag")) {
        Error(*tag, label + ": \"tag\" belongs to animations only");
      }
    } else {
      t.animated = true;
      const toml::array* list = frames->as_array();
      if (list == nullptr || list->empty()) {
        Error(*frames, label + " frames must be a list of sprite names");
      } else {
        // Sprite names that are not found are reported one by one and left out, so t.frames may be
        // shorter than the written list after an error.
        for (const toml::node& f : *list) {
          int32_t sprite = 0;
          if (Lookup(f, spriteIndex, label + " frames", "sprite", sprite)) {
            t.frames.push_back(sprite);
          }
        }
      }
      if (const toml::node* tag = table->get("tag")) {
        GetInt(*tag, label + " tag", INT32_MIN, INT32_MAX, t.tag);
      }
    }
    source.bitmapTemplates.push_back(t);
  }

  void ReadPolygonTemplates(const toml::table& root) {
    const toml::array* array = GetList(root, "polygon_templates");
    for (size_t i = 0; array != nullptr && i < array->size(); ++i) {
      const toml::node& node = *array->get(i);
      if (static_cast<int32_t>(i) == kMaxPolygonTemplates) {
        Error(node, "more than " + std::to_string(kMaxPolygonTemplates) +
                        " polygon-object templates; the engine holds at most " +
                        std::to_string(kMaxPolygonTemplates));
        break;
      }
      ReadPolygonTemplate(node);
    }
  }

  // Like bitmap templates, an entry is kept even when it is faulty so that the numbering holds.
  // Scale and offset are read whether or not the name was good, which brings their errors out in
  // the same run.
  void ReadPolygonTemplate(const toml::node& node) {
    const std::string what = "polygon template " + std::to_string(source.polygonTemplates.size());
    BodySource body;
    const bool ok =
        ReadNamedFile(node, what, ".BOD", {"name", "file", "scale", "offset"}, body.body);
    // ReadNamedFile does not reach its own assignment when the node is not a table, so the place
    // is set here for that case.
    body.body.where = At(node);
    if (ok) {
      auto [it, added] = polygonTemplateIndex.try_emplace(
          body.body.name, static_cast<int32_t>(source.polygonTemplates.size()));
      if (!added)
        Error(node, what + ": the name " + Quote(body.body.name) + " is already taken");
    }
    if (const toml::table* table = node.as_table()) {
      const std::string label = "polygon template " + Quote(body.body.name);
      if (const toml::node* scale = table->get("scale"))
        ReadScale(*scale, label, body.scale);
      if (const toml::node* offset = table->get("offset")) {
        GetTuple(*offset, label + " offset", 3, [&](const toml::node& e, size_t i) {
          return GetNumber(e, label + " offset", body.offset[i]);
        });
      }
    }
    source.polygonTemplates.push_back(body);
  }

  // One factor for all three axes, or one per axis; a mirroring factor would turn every face
  // inside out.
  void ReadScale(const toml::node& node, const std::string& label, std::array<double, 3>& scale) {
    if (node.is_array()) {
      GetTuple(node, label + " scale", 3, [&](const toml::node& e, size_t i) {
        return GetNumber(e, label + " scale", scale[i]);
      });
    } else {
      // A single factor is copied to all three axes: scale = 2 gives {2, 2, 2}. It is read into a
      // local first, so a bad value leaves the given scale alone.
      double s = 1.0;
      if (GetNumber(node, label + " scale", s))
        scale = {s, s, s};
    }
    // Runs over the stored factors whichever form was read. It stops at the first bad one, so a
    // scale of [0, -1, 1] gives one message.
    for (double s : scale) {
      if (!(s > 0.0)) {
        Error(node, label + " scale must be greater than 0");
        return;
      }
    }
  }

  void ReadSectors(const toml::table& root) {
    const toml::array* array = GetList(root, "sector");
    if (array == nullptr) {
      if (root.get("sector") == nullptr) {
        diagnostics.Error(WholeFile(), "no [[sector]]: the world needs at least one");
      }
      return;
    }
    const toml::node* startNode = nullptr;
    for (const toml::node& node : *array) {
      SectorSource sector;
      ReadSector(node, sector);
      // Start flags are gathered here and not in ReadRegion because only one region in the whole
      // world may carry one. The first found wins, and each later one is reported at its own
      // place.
      for (size_t r = 0; r < sector.regions.size(); ++r) {
        if (!sector.regions[r].start)
          continue;
        if (startNode != nullptr) {
          diagnostics.Error(
              sector.regions[r].where,
              "a second start region; the first is at line " + std::to_string(At(*startNode).line));
          continue;
        }
        startNode = &node;
        // The sector has not been pushed yet, so source.sectors.size() is the index it is about to
        // get. Sectors are pushed even after errors, so this index matches the position in the
        // TOML list.
        source.startSector = static_cast<int32_t>(source.sectors.size());
        source.startRegion = static_cast<int32_t>(r);
      }
      source.sectors.push_back(std::move(sector));
    }
    if (source.sectors.empty())
      Error(*array, "the world needs at least one sector");
  }

  void ReadSector(const toml::node& node, SectorSource& sector) {
    sector.where = At(node);
    // The number names the sector in messages until its name has been read; from then on "what"
    // carries the quoted name.
    const std::string index = "sector " + std::to_string(source.sectors.size());
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, index + " must be a table");
      return;
    }
    std::string what = index;
    if (const toml::node* name = Required(*table, "name", index)) {
      if (GetString(*name, index + " name", sector.name)) {
        what = "sector " + Quote(sector.name);
        // Kept only to find duplicates and to give the line of the first definition. A sector with
        // a repeated name is still read in full, so its other errors show up too.
        auto [it, added] = sectorNames.try_emplace(sector.name, At(*name).line);
        if (!added) {
          Error(*name, what + " is already defined at line " + std::to_string(it->second));
        }
      }
    }
    CheckKeys(*table,
              {"name", "floor", "ceiling", "floor_texture", "ceiling_texture", "wall_texture",
               "floor_flags", "ceiling_flags", "wall_flags", "intensity", "region"},
              what);
    const toml::node* floor = Required(*table, "floor", what);
    const toml::node* ceiling = Required(*table, "ceiling", what);
    // The chain makes sure the comparison below sees two heights that were really read. Equal
    // heights pass; floor 100 with ceiling 99 is refused.
    bool heights = floor != nullptr && ceiling != nullptr;
    heights = heights && GetCoordinate(*floor, what + " floor", sector.floor);
    heights = heights && GetCoordinate(*ceiling, what + " ceiling", sector.ceiling);
    // A ceiling at the floor is a shut door: the sectors around draw it as a wall.
    if (heights && sector.ceiling < sector.floor) {
      Error(*ceiling, what + ": the ceiling (" + std::to_string(sector.ceiling) +
                          ") must not be below the floor (" + std::to_string(sector.floor) + ")");
    }
    ReadTexture(*table, "floor_texture", what, sector.floorTexture);
    ReadTexture(*table, "ceiling_texture", what, sector.ceilingTexture);
    ReadTexture(*table, "wall_texture", what, sector.wallTexture);
    // The defaults go in before the optional lists are read, and a given list replaces them
    // instead of adding to them. So floor_flags = ["flip"] yields kFlipTexture without
    // kSolidSurface, and an empty list yields 0.
    sector.floorFlags = kDefaultFlags;
    sector.ceilingFlags = kDefaultFlags;
    sector.wallFlags = kDefaultFlags;
    if (const toml::node* f = table->get("floor_flags")) {
      GetFlags(*f, what + " floor_flags", kAllFlags, sector.floorFlags);
    }
    if (const toml::node* f = table->get("ceiling_flags")) {
      GetFlags(*f, what + " ceiling_flags", kWallOrCeilingFlags, sector.ceilingFlags);
    }
    if (const toml::node* f = table->get("wall_flags")) {
      GetFlags(*f, what + " wall_flags", kWallOrCeilingFlags, sector.wallFlags);
    }
    if (const toml::node* i = table->get("intensity")) {
      GetInt(*i, what + " intensity", -128, 127, sector.intensity);
    }
    const toml::node* regions = Required(*table, "region", what);
    if (regions == nullptr)
      return;
    const toml::array* list = regions->as_array();
    if (list == nullptr || list->empty()) {
      Error(*regions, what + " needs at least one [[sector.region]]");
      return;
    }
    for (const toml::node& r : *list) {
      RegionSource region;
      ReadRegion(r, what, static_cast<int32_t>(sector.regions.size()), region);
      sector.regions.push_back(std::move(region));
    }
  }

  // The key itself serves as part of the message, so an unknown name reads as a problem with, say,
  // floor_texture of that sector. A missing texture is an error, as no default is filled in.
  void ReadTexture(const toml::table& table, std::string_view key, const std::string& what,
                   int32_t& out) {
    if (const toml::node* node = Required(table, key, what)) {
      Lookup(*node, textureIndex, what + " " + std::string(key), "texture", out);
    }
  }

  // The name is optional, and until one is read the region goes by its number within the sector.
  // An early return leaves the region without points, but ReadSector still stores it, which keeps
  // the region indices in step with the TOML list.
  void ReadRegion(const toml::node& node, const std::string& sector, int32_t index,
                  RegionSource& region) {
    region.where = At(node);
    std::string what = "region " + std::to_string(index) + " of " + sector;
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, what + " must be a table");
      return;
    }
    if (const toml::node* name = table->get("name")) {
      if (GetString(*name, what + " name", region.name)) {
        what = "region " + Quote(region.name) + " of " + sector;
      }
    }
    CheckKeys(*table, {"name", "start", "points"}, what);
    if (const toml::node* start = table->get("start")) {
      if (const auto* flag = start->as_boolean()) {
        region.start = flag->get();
      } else {
        Error(*start, what + " start must be true or false");
      }
    }
    const toml::node* points = Required(*table, "points", what);
    if (points == nullptr)
      return;
    const toml::array* list = points->as_array();
    if (list == nullptr) {
      Error(*points, what + " points must be a list of corners [x, z]");
      return;
    }
    for (const toml::node& p : *list) {
      PointSource point;
      if (ReadPoint(p, what, point))
        region.points.push_back(point);
    }
  }

  // [x, z], or { at = [x, z], texture = ..., flags = [...] } for an edge (from this corner to
  // the next) that differs from the sector's walls.
  bool ReadPoint(const toml::node& node, const std::string& what, PointSource& point) {
    point.where = At(node);
    const std::string corner = what + " corner";
    // The short form carries a position and nothing else; the edge's texture and flags keep
    // whatever PointSource starts with.
    if (node.is_array())
      return GetPoint(node, corner, point.x, point.z);
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Error(node, corner + " must be [x, z] or { at = [x, z], texture = ..., flags = [...] }");
      return false;
    }
    CheckKeys(*table, {"at", "texture", "flags"}, corner);
    const toml::node* at = Required(*table, "at", corner);
    // The result depends on the position alone. A corner with an unknown texture or flag is
    // reported but kept, so the outline does not lose a corner over it, whereas one without a
    // usable position is left out by ReadRegion.
    bool ok = at != nullptr && GetPoint(*at, corner, point.x, point.z);
    if (const toml::node* texture = table->get("texture")) {
      // Read into a local and copied only after success, so that the point tells an edge with its
      // own texture from one that has none. The flags below are handled the same way.
      int32_t t = 0;
      if (Lookup(*texture, textureIndex, corner + " texture", "texture", t))
        point.texture = t;
    }
    if (const toml::node* flags = table->get("flags")) {
      uint32_t f = 0;
      if (GetFlags(*flags, corner + " flags", kWallOrCeilingFlags, f))
        point.flags = f;
    }
    return ok;
  }

  void ReadVertices(const toml::table& root) {
    const toml::array* array = GetList(root, "vertices");
    // Maps a position to the list index where it first appeared. For [0, 0], [10, 0], [0, 0] the
    // message is "vertex 2 repeats vertex 0". Numbers in messages count the written list, while
    // source.vertices holds only the accepted points and may be shorter.
    std::map<std::pair<int32_t, int32_t>, size_t> seen;
    for (size_t i = 0; array != nullptr && i < array->size(); ++i) {
      const toml::node& node = *array->get(i);
      const std::string what = "vertex " + std::to_string(i);
      int32_t x = 0;
      int32_t z = 0;
      if (!GetPoint(node, what, x, z))
        continue;
      const auto [it, added] = seen.try_emplace(std::make_pair(x, z), i);
      if (!added) {
        Error(node, what + " repeats vertex " + std::to_string(it->second));
        continue;
      }
      source.vertices.push_back(VertexSource{x, z, At(node)});
    }
  }

  void ReadBitmapObjects(const toml::table& root) {
    const toml::array* array = GetList(root, "bitmap_objects");
    for (size_t i = 0; array != nullptr && i < array->size(); ++i) {
      const toml::node& node = *array->get(i);
      const std::string what = "bitmap object " + std::to_string(i);
      BitmapPlacement object;
      object.where = At(node);
      const toml::table* table = node.as_table();
      if (table == nullptr) {
        Error(node, what + " must be a table { template, at, height, flags }");
        continue;
      }
      CheckKeys(*table, {"template", "at", "height", "flags"}, what);
      // Unlike a template, a faulty placement is dropped, as the name maps hold no placements and
      // no index kept here would shift. The reads put "&& ok" last, so the flags are still checked
      // after a bad position.
      bool ok = ReadPlacement(*table, what, bitmapTemplateIndex, "bitmap template",
                              object.templateIndex, object.x, object.z, object.height);
      if (const toml::node* flags = table->get("flags")) {
        int32_t f = 0;
        // The lower bound of 0 makes the cast to unsigned exact. After an error f is still 0, and
        // the object is not stored anyway.
        ok = GetInt(*flags, what + " flags", 0, INT32_MAX, f) && ok;
        object.flags = static_cast<uint32_t>(f);
      }
      if (ok)
        source.bitmapObjects.push_back(object);
    }
  }

  // The part common to both kinds of object; the map and the kind passed in decide which templates
  // are searched. Template and position are required. Height is optional and keeps the caller's
  // value when absent.
  bool ReadPlacement(const toml::table& table, const std::string& what,
                     const std::map<std::string, int32_t>& templates, const std::string& kind,
                     int32_t& templateIndex, int32_t& x, int32_t& z, int32_t& height) {
    const toml::node* tmpl = Required(table, "template", what);
    const toml::node* at = Required(table, "at", what);
    bool ok = tmpl != nullptr && Lookup(*tmpl, templates, what + " template", kind, templateIndex);
    ok = at != nullptr && GetPoint(*at, what + " position", x, z) && ok;
    if (const toml::node* h = table.get("height")) {
      ok = GetCoordinate(*h, what + " height", height) && ok;
    }
    return ok;
  }

  void ReadPolygonObjects(const toml::table& root) {
    const toml::array* array = GetList(root, "polygon_objects");
    for (size_t i = 0; array != nullptr && i < array->size(); ++i) {
      const toml::node& node = *array->get(i);
      const std::string what = "polygon object " + std::to_string(i);
      PolygonPlacement object;
      object.where = At(node);
      const toml::table* table = node.as_table();
      if (table == nullptr) {
        Error(node, what +
                        " must be a table { template, at, height, rotation, color, rgb, "
                        "spin }");
        continue;
      }
      CheckKeys(*table, {"template", "at", "height", "rotation", "color", "rgb", "spin", "flags"},
                what);
      bool ok = ReadPlacement(*table, what, polygonTemplateIndex, "polygon template",
                              object.templateIndex, object.x, object.z, object.height);
      if (const toml::node* rotation = table->get("rotation")) {
        // Each of the three values must be a whole number from 0 to 2047; one outside is reported,
        // not wrapped round.
        ok = GetTuple(*rotation, what + " rotation", 3,
                      [&](const toml::node& e, size_t k) {
                        return GetInt(e, what + " rotation", 0, 2047, object.rotation[k]);
                      }) &&
             ok;
      }
      if (const toml::node* color = table->get("color")) {
        ok = GetInt(*color, what + " color", 0, 255, object.color) && ok;
      }
      if (const toml::node* rgb = table->get("rgb")) {
        ok = GetTuple(*rgb, what + " rgb", 3,
                      [&](const toml::node& e, size_t k) {
                        return GetInt(e, what + " rgb", 0, 255, object.rgb[k]);
                      }) &&
             ok;
      }
      if (const toml::node* spin = table->get("spin"))
        ok = ReadSpin(*spin, what, object) && ok;
      if (const toml::node* flags = table->get("flags")) {
        int32_t f = 0;
        ok = GetInt(*flags, what + " flags", 0, INT32_MAX, f) && ok;
        // OR and not assignment, because ReadSpin has already put the axis bits into the same word
        // and a plain assignment would lose them.
        object.flags |= static_cast<uint32_t>(f);
      }
      if (ok)
        source.polygonObjects.push_back(object);
    }
  }

  bool ReadSpin(const toml::node& node, const std::string& what, PolygonPlacement& object) {
    const toml::array* axes = node.as_array();
    if (axes == nullptr) {
      Error(node, what + " spin must be a list of axes (\"x\", \"y\", \"z\")");
      return false;
    }
    bool ok = true;
    // Bits are set with OR, so naming an axis twice is the same as naming it once, and an empty
    // list sets none. The loop goes on after a bad entry to report the others.
    for (const toml::node& axis : *axes) {
      std::string name;
      if (!GetString(axis, what + " spin", name)) {
        ok = false;
      } else if (name == "x") {
        object.flags |= kSpinX;
      } else if (name == "y") {
        object.flags |= kSpinY;
      } else if (name == "z") {
        object.flags |= kSpinZ;
      } else {
        Error(axis, what + " spin: unknown axis " + Quote(name) + " (x, y, z)");
        ok = false;
      }
    }
    return ok;
  }

  // Filled in place, section by section. The sizes of its lists serve as the next free index while
  // reading.
  WorldSource& source;
  Diagnostics& diagnostics;
  // These four maps lead from a name to its position in the matching list of the source. Faulty
  // entries may take up a position without having a name here.
  std::map<std::string, int32_t> textureIndex;
  std::map<std::string, int32_t> spriteIndex;
  std::map<std::string, int32_t> bitmapTemplateIndex;
  std::map<std::string, int32_t> polygonTemplateIndex;
  std::map<std::string, int32_t> imageEntries;  // entry name → line that claimed it
  std::map<std::string, int32_t> sectorNames;   // name → line
};

// Where a multi-line string whose closing quotes start at i ends: up to two more of its quotes
// belong to its content.
size_t CloseMultiLine(std::string_view text, size_t i) {
  // Expects three quotes at i, so i + 2 lies within the text. The result is the index of the last
  // quote that belongs to the string; the caller's loop then steps past it. With four quotes from
  // 10 the result is 13, with five it is 14, and a sixth is not taken.
  const char quote = text[i];
  size_t last = i + 2;
  for (int extra = 0; extra < 2 && last + 1 < text.size() && text[last + 1] == quote; ++extra)
    ++last;
  return last;
}

// The line of the first byte above 0x7F outside strings and comments, or 0. TOML allows such
// characters only there, and the parser's test of whether one is whitespace has no defined
// result for many of them, so the text is refused before the parser sees it. A byte-order mark
// may open the file. Strings end where TOML ends them; one left open is the parser's to report.
int32_t NonAsciiOutsideStrings(std::string_view text) {
  // The scan is in one of these states at each byte. Basic strings (double quotes) know backslash
  // escapes and literal ones (single quotes) do not; the multi-line forms are kept apart because a
  // newline does not end them.
  enum class In { kCode, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };
  In in = In::kCode;
  int32_t line = 1;
  const size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    if (c == '\n') {
      ++line;
      // A newline ends a comment and also a one-line string left open. Without the latter, a
      // forgotten quote would make the scan take the following lines for string content.
      if (in == In::kComment || in == In::kBasic || in == In::kLiteral)
        in = In::kCode;
      continue;
    }
    switch (in) {
      case In::kCode:
        // The cast matters where char is signed: bytes above 0x7F are negative there and the
        // comparison would never hold.
        if (static_cast<unsigned char>(c) > 0x7F)
          return line;
        // The triple quotes are tested before the single ones, or a multi-line string would be
        // taken for an empty string followed by a new one. Adding 2 to i, together with the loop's
        // own step, moves past all three, so the opening quotes cannot be counted again as closing
        // ones.
        if (c == '#') {
          in = In::kComment;
        } else if (rest.substr(0, 3) == "\"\"\"") {
          in = In::kMultiBasic;
          i += 2;
        } else if (rest.substr(0, 3) == "'''") {
          in = In::kMultiLiteral;
          i += 2;
        } else if (c == '"') {
          in = In::kBasic;
        } else if (c == '\'') {
          in = In::kLiteral;
        }
        break;
      case In::kComment:
        break;
      case In::kBasic:
      case In::kMultiBasic:
        // The character after a backslash is skipped, so an escaped quote does not end the string
        // and the second of two backslashes does not escape what follows. A newline is not
        // skipped, because it must reach the top of the loop to be counted.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          ++i;  // an escaped character, a quote among them
        } else if (in == In::kBasic && c == '"') {
          in = In::kCode;
        } else if (in == In::kMultiBasic && rest.substr(0, 3) == "\"\"\"") {
          in = In::kCode;
          i = CloseMultiLine(text, i);
        }
        break;
      case In::kLiteral:
        // A backslash has no meaning in a literal string, so the next single quote ends it
        // whatever stands before it.
        if (c == '\'')
          in = In::kCode;
        break;
      case In::kMultiLiteral:
        if (rest.substr(0, 3) == "'''") {
          in = In::kCode;
          i = CloseMultiLine(text, i);
        }
        break;
    }
  }
  return 0;
}

}  // namespace

bool ReadWorldSourceFile(const std::filesystem::path& file, WorldSource& source,
                         Diagnostics& diagnostics) {
  // Starts from an empty source, so nothing from an earlier read survives. The file name is filled
  // in straight away because the error messages, the parser and Reader::At all use it.
  source = WorldSource{};
  source.directory = file.parent_path();
  source.sourceFile = file.string();
  // The diagnostics may already hold errors from earlier work. Success is judged against this
  // count, not against zero.
  const int32_t errorsBefore = diagnostics.ErrorCount();
  std::error_code ignored;
  std::ifstream in;
  // Binary mode keeps the bytes as they are, so the scan and the parser see the same text.
  // Anything but a regular file leaves the stream closed and ends in the error below.
  if (std::filesystem::is_regular_file(file, ignored))
    in.open(file, std::ios::binary);
  std::ostringstream whole;
  if (in.is_open())
    whole << in.rdbuf();
  const std::string text = whole.str();
  // The input stream is tested, not the string stream: inserting an empty buffer sets the fail bit
  // on the output side, so an empty file would look like a read error. As it is, an empty file
  // goes on to the Reader, which reports the missing sections.
  if (!in.is_open() || in.bad()) {
    diagnostics.Error(SourceLocation{source.sourceFile, 0}, "missing or unreadable file");
    return false;
  }
  // Has to come before the parse, since the parser must not meet such characters outside strings
  // and comments.
  if (const int32_t line = NonAsciiOutsideStrings(text); line != 0) {
    diagnostics.Error(SourceLocation{source.sourceFile, line},
                      "a character outside ASCII that is neither in a string nor in a comment; "
                      "bare keys take only A-Z, a-z, 0-9, '_' and '-', others must be quoted");
    return false;
  }
  toml::table root;
  // A syntax error ends the read with this one message, as there is no tree to walk. Problems with
  // the meaning of the values are found by the Reader and can be many.
  try {
    root = toml::parse(text, source.sourceFile);
  } catch (const toml::parse_error& error) {
    const auto line = static_cast<int32_t>(error.source().begin.line);
    diagnostics.Error(SourceLocation{source.sourceFile, line}, std::string(error.description()));
    return false;
  }
  // The Reader is a temporary, so its name maps go once the walk is over. What it found remains in
  // source and diagnostics.
  Reader(source, diagnostics).Read(root);
  return diagnostics.ErrorCount() == errorsBefore;
}

// Takes the folder instead of the file and adds the fixed file name; the result and the state of
// source follow the same rules as above.
bool ReadWorldSource(const std::filesystem::path& directory, WorldSource& source,
                     Diagnostics& diagnostics) {
  return ReadWorldSourceFile(directory / kWorldSourceFile, source, diagnostics);
}

}  // namespace vavodor::world
