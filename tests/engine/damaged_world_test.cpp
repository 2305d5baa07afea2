// Damaged copies of the demo world, made with a fixed seed: entries cut short, bytes and words
// flipped, fields set to extreme values, records rewired to other valid indices, list lines
// replaced, entries missing, renamed or repeated, and the archive's own chain and sizes broken.
// Every copy either fails to load with a message that names the archive or an entry, or loads
// and stands a short walk with turns, looks, jumps and thrown balls, ending in the same picture
// when the frames are drawn on three threads as on one. The file is never changed, and a failed
// load leaves nothing behind: afterwards the same engine draws the intact world exactly as a
// fresh one does.
//
// VAVODOR_DAMAGE_SEED=N draws other copies. VAVODOR_DAMAGE_TRACE=1 prints each copy's damage before
// it is loaded and then the load's result, so the last lines before a sanitizer report name the
// copy that caused it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "world_build.h"

namespace vavodor::test {
namespace {

// Inside an entry header.
constexpr size_t kSizeField = 16;
constexpr size_t kNextField = 20;
constexpr int32_t kViewWidth = 96;
constexpr int32_t kViewHeight = 60;
constexpr int32_t kWalkFrames = 20;

// The seed the copies are drawn with; VAVODOR_DAMAGE_SEED draws others, to search further.
uint32_t Seed() {
  static const uint32_t seed = [] {
    const char* given = std::getenv("VAVODOR_DAMAGE_SEED");
    return given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : 20240611u;
  }();
  return seed;
}

// The entries damaged one at a time: the map, the six lists, a texture, a ball's sprite, two
// bodies, the palette, the colour table and the sky.
const std::vector<std::string> kTargets = {
    "MAP.RAM",      "MBMPS.TXT",    "MTXTS.TXT",  "MBMPOBJS.TXT", "MPLYOBJS.TXT",
    "ABMPOBJS.TXT", "APLYOBJS.TXT", "BRICK.BIN",  "BALL1.BIN",    "CUBE.BOD",
    "GEM.BOD",      "GLOBAL.PAL",   "GLOBAL.CLT", "DUNES.BIN"};
const std::vector<std::string> kLists = {"MBMPS.TXT",    "MTXTS.TXT",    "MBMPOBJS.TXT",
                                         "MPLYOBJS.TXT", "ABMPOBJS.TXT", "APLYOBJS.TXT"};

uint32_t GetU32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
void SetU32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i)
    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t GetU16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
void SetU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// mt19937 gives the same sequence on every platform, unlike the standard distributions, so a
// failing copy is the same copy everywhere.
class Dice {
 public:
  explicit Dice(uint32_t seed) : bits(seed) {}
  uint32_t Below(size_t n) { return n == 0 ? 0 : static_cast<uint32_t>(bits() % n); }
  uint32_t Word() { return bits(); }
  template <typename T>
  T Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

 private:
  std::mt19937 bits;
};

struct Piece {
  std::string name;
  Bytes header;  // the entry header as stored: name, size, link, description
  Bytes data;
};

// An archive taken apart, put together again with fresh sizes and links.
struct ArchiveParts {
  Bytes header;  // the 184-byte archive header
  std::vector<Piece> pieces;

  Piece* Find(const std::string& name) {
    for (Piece& piece : pieces) {
      if (piece.name == name)
        return &piece;
    }
    ADD_FAILURE() << "no entry " << name;
    return &pieces.front();
  }
  Bytes& Data(const std::string& name) { return Find(name)->data; }
  // The file into out; offsets, when given, receives where each entry header starts.
  void Join(Bytes& out, std::vector<uint32_t>* offsets = nullptr) const {
    out.assign(header.begin(), header.end());
    for (const Piece& piece : pieces) {
      const size_t at = out.size();
      if (offsets != nullptr)
        offsets->push_back(static_cast<uint32_t>(at));
      out.insert(out.end(), piece.header.begin(), piece.header.end());
      out.insert(out.end(), piece.data.begin(), piece.data.end());
      SetU32(out, at + kSizeField, static_cast<uint32_t>(piece.data.size()));
      SetU32(out, at + kNextField, static_cast<uint32_t>(out.size()));
    }
  }
};

// One damaged copy: what is done to the intact archive's parts before they are joined, and to
// the joined file. Every choice is drawn when the damage is listed, and the copy is only made
// when its turn comes, so a few hundred copies never sit in memory together.
struct Damage {
  std::string what;
  std::function<void(ArchiveParts&)> toParts;
  std::function<void(Bytes&)> toFile;
};

Damage ToEntry(const std::string& name, const std::string& what, std::function<void(Bytes&)> f) {
  return Damage{name + ": " + what, [name, f](ArchiveParts& p) { f(p.Data(name)); }, nullptr};
}
Damage ToParts(const std::string& what, std::function<void(ArchiveParts&)> f) {
  return Damage{what, std::move(f), nullptr};
}
Damage ToFile(const std::string& what, std::function<void(Bytes&)> f) {
  return Damage{what, nullptr, std::move(f)};
}

void ReadFile(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  bytes.resize(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Forward, mostly at a run, with turns both ways, strafes, a step back, looks up and down and
// straight again, jumps, and a ball thrown every third frame.
void Walk(Engine& engine) {
  KeyboardControls controls;
  for (int32_t frame = 0; frame < kWalkFrames; ++frame) {
    KeysDown keys;
    keys.up = frame % 4 != 3;
    keys.down = frame == 15;
    keys.shift = frame % 3 == 0;
    keys.left = frame % 7 == 2;
    keys.right = frame % 5 == 4;
    keys.alt = frame % 10 == 9;
    keys.pageUp = frame < 6;
    keys.pageDown = frame >= 12;
    keys.home = frame == 18;
    keys.insert = frame % 3 == 1;
    keys.space = keys.spacePressed = frame % 6 == 5;
    controls.ReadKeyboard(keys, engine);
    engine.SetTime(frame * 33);
    engine.Frame();
  }
}

Bytes Pixels(const Engine& engine) {
  const Canvas& canvas = *engine.GetCanvas();
  return Bytes(canvas.pixels, canvas.pixels + static_cast<size_t>(canvas.width) *
                                                  static_cast<size_t>(canvas.height));
}

// ----------------------------------------------------------------------------------------------
// The 32-bit fields of "MAP.RAM", found by walking its sections, each with a name for messages.

struct Field {
  size_t offset;
  std::string name;
};

struct MapFields {
  std::vector<Field> counts, vertices, walls, regions, sectors;
};

MapFields ListMapFields(const Bytes& map) {
  static const char* const kWallFields[] = {"texture",       "flags",         "type",
                                            "region beyond", "sector beyond", "first vertex",
                                            "second vertex"};
  static const char* const kSectorFields[] = {"region count",  "floor height",    "ceiling height",
                                              "floor texture", "ceiling texture", "floor flags",
                                              "ceiling flags", "intensity"};
  MapFields fields;
  fields.counts = {
      {8, "vertex count"}, {12, "wall count"}, {16, "region count"}, {20, "sector count"}};
  size_t at = 24;
  for (uint32_t i = 0, n = GetU32(map, 8); i < n; ++i, at += 8) {
    fields.vertices.push_back({at, "vertex " + std::to_string(i) + " x"});
    fields.vertices.push_back({at + 4, "vertex " + std::to_string(i) + " y"});
  }
  for (uint32_t i = 0, n = GetU32(map, 12); i < n; ++i) {
    for (const char* name : kWallFields) {
      fields.walls.push_back({at, "wall " + std::to_string(i) + " " + name});
      at += 4;
    }
  }
  for (uint32_t i = 0, count = GetU32(map, 16); i < count; ++i) {
    const uint32_t n = GetU32(map, at);
    fields.regions.push_back({at, "region " + std::to_string(i) + " wall count"});
    at += 4;
    for (uint32_t k = 0; k < n; ++k, at += 4)
      fields.regions.push_back({at, "region " + std::to_string(i) + " wall " + std::to_string(k)});
  }
  for (uint32_t i = 0, count = GetU32(map, 20); i < count; ++i) {
    const uint32_t n = GetU32(map, at);
    for (const char* name : kSectorFields) {
      fields.sectors.push_back({at, "sector " + std::to_string(i) + " " + name});
      at += 4;
    }
    for (uint32_t k = 0; k < n; ++k, at += 4) {
      fields.sectors.push_back(
          {at, "sector " + std::to_string(i) + " region " + std::to_string(k)});
    }
  }
  EXPECT_EQ(at, map.size()) << "MAP.RAM walked to a different end";
  return fields;
}

// The values a damaged 32-bit field gets: nothing, everything, the extremes, one off.
std::vector<uint32_t> Extremes32(uint32_t was) {
  return {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, was + 1, was - 1};
}
std::vector<uint16_t> Extremes16(uint16_t was) {
  return {0,
          1,
          0xFFFF,
          0x8000,
          0x7FFF,
          static_cast<uint16_t>(was + 1),
          static_cast<uint16_t>(was - 1),
          static_cast<uint16_t>(was * 2)};
}

Damage SetMapField(const Field& field, uint32_t value, const std::string& note = "") {
  const size_t at = field.offset;
  return ToEntry("MAP.RAM", field.name + note + " set to " + Hex(value),
                 [at, value](Bytes& map) { SetU32(map, at, value); });
}

// ----------------------------------------------------------------------------------------------
// List lines: the text split at CR LF, and put together again.

std::vector<std::string> Lines(const Bytes& text) {
  std::vector<std::string> lines;
  std::string s(text.begin(), text.end());
  size_t from = 0;
  for (size_t at; (at = s.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(s.substr(from, at - from));
  if (from < s.size())
    lines.push_back(s.substr(from));
  return lines;
}

Bytes JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines)
    s += line + "\r\n";
  return ToBytes(s);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t from = 0;
  while (from < line.size()) {
    const size_t start = line.find_first_not_of(' ', from);
    if (start == std::string::npos)
      break;
    const size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    from = end;
  }
  return words;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& word : words)
    s += (s.empty() ? "" : " ") + word;
  return s;
}

// ----------------------------------------------------------------------------------------------

class DamagedWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory = new TempDir();
    world::Diagnostics diagnostics;
    if (!world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, directory->path(), diagnostics)) {
      problem = "the demo world did not build: " + diagnostics.Text();
      return;
    }
    const std::string path = (directory->path() / world::kArchiveFile).string();
    file = new Bytes;
    ReadFile(path, *file);
    parts = new ArchiveParts;
    ResMgr archive;
    if (!archive.Open(path.c_str(), kResMemory, 1, 99)) {
      problem = archive.Error();
      return;
    }
    parts->header.assign(file->begin(), file->begin() + kArchiveHeaderSize);
    const size_t headerSize = static_cast<size_t>(archive.EntryHeaderSize());
    for (ResEntry* e = archive.FirstEntry(); e != nullptr; e = e->next) {
      const uint8_t* at = file->data() + e->headerOffset;
      parts->pieces.push_back({e->Name(), Bytes(at, at + headerSize),
                               Bytes(at + headerSize, at + headerSize + e->size)});
    }
    Bytes joined;
    parts->Join(joined);
    if (joined != *file) {
      problem = "the demo archive does not hold its entries one after another";
      return;
    }
    Engine engine;
    const Status loaded = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
    if (!loaded) {
      problem = loaded.message();
      return;
    }
    Walk(engine);
    reference = new Bytes(Pixels(engine));
  }
  static void TearDownTestSuite() {
    delete directory;
    delete file;
    delete parts;
    delete reference;
    directory = nullptr;
    file = nullptr;
    parts = nullptr;
    reference = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(problem.empty()) << problem; }

  // Some entry name of the intact archive, or the archive's path.
  static bool NamesFileOrEntry(const std::string& message, const std::string& path) {
    if (message.find(path) != std::string::npos)
      return true;
    for (const Piece& piece : parts->pieces) {
      if (message.find(piece.name) != std::string::npos)
        return true;
    }
    return false;
  }

  void Check(const std::vector<Damage>& damages) {
    ASSERT_FALSE(damages.empty());
    const bool trace = std::getenv("VAVODOR_DAMAGE_TRACE") != nullptr;
    TempDir work;
    const std::string path = work.File("DAMAGED.REZ");
    Engine engine;
    // Reused from copy to copy: assignment keeps the buffers.
    ArchiveParts damaged;
    Bytes image;
    Bytes after;
    for (const Damage& damage : damages) {
      SCOPED_TRACE(damage.what);
      if (trace)
        std::fprintf(stderr, "damage: %s\n", damage.what.c_str());
      damaged = *parts;
      if (damage.toParts)
        damage.toParts(damaged);
      damaged.Join(image);
      if (damage.toFile)
        damage.toFile(image);
      WriteFile(path, image);
      const Status status = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
      if (trace)
        std::fprintf(stderr, "  -> %s\n", status.ok() ? "loaded" : status.message().c_str());
      if (status.ok()) {
        Walk(engine);
        // Drawn in column strips on three threads, the damaged world ends the walk in the same
        // picture.
        const Bytes oneThread = Pixels(engine);
        engine.SetRenderThreads(3);
        const Status again = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
        ASSERT_TRUE(again) << again.message();
        Walk(engine);
        EXPECT_TRUE(Pixels(engine) == oneThread) << "three threads draw the walk differently";
        engine.SetRenderThreads(1);
      } else {
        EXPECT_FALSE(engine.IsLoaded());
        EXPECT_TRUE(NamesFileOrEntry(status.message(), path))
            << "the message names neither the archive nor an entry: " << status.message();
        engine.Frame();  // does nothing while unloaded
      }
      ReadFile(path, after);
      EXPECT_TRUE(after == image) << "loading changed the archive";
    }
    // Whatever the damaged worlds left in the engine, the intact one draws as in a fresh engine.
    WriteFile(path, *file);
    const Status status = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
    ASSERT_TRUE(status) << status.message();
    Walk(engine);
    EXPECT_TRUE(Pixels(engine) == *reference) << "the intact world draws differently";
  }

  static TempDir* directory;
  static Bytes* file;          // the intact archive
  static ArchiveParts* parts;  // the same taken apart
  static Bytes* reference;     // its last frame of the walk
  static std::string problem;
};

TempDir* DamagedWorldTest::directory = nullptr;
Bytes* DamagedWorldTest::file = nullptr;
ArchiveParts* DamagedWorldTest::parts = nullptr;
Bytes* DamagedWorldTest::reference = nullptr;
std::string DamagedWorldTest::problem;

TEST_F(DamagedWorldTest, EntriesCutShort) {
  Dice dice(Seed() + 1);
  std::vector<Damage> damages;
  for (const std::string& name : kTargets) {
    const size_t size = parts->Data(name).size();
    std::vector<size_t> lengths = {0, 1, 3, 5, size / 2, size - 1};
    for (int i = 0; i < 4; ++i)
      lengths.push_back(dice.Below(size));
    for (size_t length : lengths) {
      damages.push_back(ToEntry(
          name, "cut to " + std::to_string(length) + " of " + std::to_string(size) + " bytes",
          [length](Bytes& data) { data.resize(length); }));
    }
  }
  Check(damages);
}

TEST_F(DamagedWorldTest, BytesAndWordsFlipped) {
  Dice dice(Seed() + 2);
  std::vector<Damage> damages;
  for (const std::string& name : kTargets) {
    const size_t size = parts->Data(name).size();
    for (int c = 0; c < 12; ++c) {
      const size_t width = size_t{1} << (c % 3);  // bytes, 16-bit words, 32-bit words
      // Half the copies are damaged in the first 64 bytes, where the headers and counts lie.
      const size_t span = c % 2 == 0 ? std::min<size_t>(size, 64) : size;
      std::vector<std::pair<size_t, uint32_t>> flips;
      std::string what;
      for (uint32_t k = 1 + dice.Below(8); k > 0; --k) {
        const size_t at = dice.Below(span / width) * width;
        const uint32_t mask =
            (dice.Word() | 1) & (width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1);
        flips.emplace_back(at, mask);
        what += (what.empty() ? "" : ", ") + std::to_string(width * 8) + " bits at " +
                std::to_string(at) + " ^ " + Hex(mask);
      }
      damages.push_back(ToEntry(name, what, [flips, width](Bytes& data) {
        for (const auto& [at, mask] : flips) {
          for (size_t i = 0; i < width; ++i)
            data[at + i] ^= static_cast<uint8_t>(mask >> (8 * i));
        }
      }));
    }
  }
  Check(damages);
}

TEST_F(DamagedWorldTest, MapFieldsAtExtremes) {
  Dice dice(Seed() + 3);
  const Bytes& map = parts->Data("MAP.RAM");
  const MapFields fields = ListMapFields(map);
  std::vector<Damage> damages;
  for (const Field& field : fields.counts) {
    for (uint32_t value : Extremes32(GetU32(map, field.offset)))
      damages.push_back(SetMapField(field, value));
  }
  for (const std::vector<Field>* section :
       {&fields.vertices, &fields.walls, &fields.regions, &fields.sectors}) {
    for (int i = 0; i < 30; ++i) {
      const Field field = dice.Pick(*section);
      damages.push_back(SetMapField(field, dice.Pick(Extremes32(GetU32(map, field.offset)))));
    }
  }
  Check(damages);
}

// Values every index check lets through, so the damage reaches movement and the renderer:
// regions left without a sector or listed twice, openings into far regions, walls between other
// vertices, unknown wall types, floors above ceilings, extreme heights, lights and flags, points
// moved. Most land in the start region, its walls and its sector, where the walk goes.
TEST_F(DamagedWorldTest, MapRecordsRewired) {
  Dice dice(Seed() + 8);
  const Bytes& map = parts->Data("MAP.RAM");
  const MapFields fields = ListMapFields(map);
  const uint32_t vertexCount = GetU32(map, 8);
  const uint32_t wallCount = GetU32(map, 12);
  const uint32_t regionCount = GetU32(map, 16);
  const uint32_t sectorCount = GetU32(map, 20);
  const auto starts = [](const Field& field, const std::string& prefix) {
    return field.name.rfind(prefix, 0) == 0;
  };
  const auto has = [](const Field& field, const char* part) {
    return field.name.find(part) != std::string::npos;
  };
  // The camera starts in region 0.
  std::vector<std::string> nearStart = {"region 0 "};
  for (const Field& field : fields.sectors) {
    if (has(field, " region ") && GetU32(map, field.offset) == 0)
      nearStart.push_back(field.name.substr(0, field.name.find(" region ")) + " ");
  }
  for (const Field& field : fields.regions) {
    if (starts(field, "region 0 wall ") && !has(field, "count"))
      nearStart.push_back("wall " + std::to_string(GetU32(map, field.offset)) + " ");
  }
  std::vector<Field> startFields;
  for (const std::vector<Field>* section : {&fields.walls, &fields.regions, &fields.sectors}) {
    for (const Field& field : *section) {
      if (!has(field, "count") && std::any_of(nearStart.begin(), nearStart.end(),
                                              [&](const auto& p) { return starts(field, p); }))
        startFields.push_back(field);
    }
  }
  ASSERT_GT(nearStart.size(), 2u);

  std::vector<Damage> damages;
  for (int i = 0; i < 120; ++i) {
    const Field field = i % 3 != 0 ? dice.Pick(startFields)
                                   : dice.Pick(dice.Below(2) == 0 ? fields.walls : fields.sectors);
    const uint32_t was = GetU32(map, field.offset);
    uint32_t value = was;
    if (has(field, "count")) {
      continue;  // a count moves every later record: the extremes cover that
    } else if (has(field, "region beyond") ||
               (starts(field, "sector ") && has(field, " region "))) {
      value = dice.Below(regionCount);
    } else if (has(field, "sector beyond")) {
      value = dice.Below(sectorCount);
    } else if (has(field, "vertex")) {
      value = dice.Below(vertexCount);
    } else if (starts(field, "region ")) {
      value = dice.Below(wallCount);
    } else if (has(field, "type")) {
      value = dice.Pick(std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0xFFFFFFFFu, 0x7FFFFFFFu});
    } else if (has(field, "height")) {
      value = dice.Pick(std::vector<uint32_t>{0x7FFFFFFFu, 0x80000000u, 0x40000000u, 0xC0000000u,
                                              was + 1000, was - 1000, was + 64, 0});
    } else if (has(field, "intensity")) {
      value = dice.Pick(std::vector<uint32_t>{0, 255, 256, 1000, 0x7FFFFFFFu, 0x80000000u});
    } else {  // flags and textures
      value = dice.Below(2) == 0 ? dice.Word() : dice.Below(128);
    }
    damages.push_back(SetMapField(field, value, " (was " + Hex(was) + ")"));
  }
  // Points moved by up to 2000 units: regions no longer convex, walls that cross.
  for (int i = 0; i < 30; ++i) {
    const Field field = dice.Pick(fields.vertices);
    damages.push_back(SetMapField(field, GetU32(map, field.offset) + dice.Below(4001) - 2000));
  }
  Check(damages);
}

// The whole map moved, scaled, mirrored or raised: every record stays consistent, and every
// coordinate and height goes where 32-bit sums, products and shifts run out of room.
TEST_F(DamagedWorldTest, WholeMapMovedOrScaled) {
  const MapFields fields = ListMapFields(parts->Data("MAP.RAM"));
  std::vector<size_t> xs, ys, heights;
  for (const Field& field : fields.vertices)
    (field.name.back() == 'x' ? xs : ys).push_back(field.offset);
  for (const Field& field : fields.sectors) {
    if (field.name.find("height") != std::string::npos)
      heights.push_back(field.offset);
  }
  std::vector<Damage> damages;
  const auto each = [&](const std::string& what, const std::vector<size_t>& offsets,
                        std::function<int64_t(int32_t)> f) {
    damages.push_back(ToEntry("MAP.RAM", what, [offsets, f](Bytes& map) {
      for (size_t at : offsets)
        SetU32(map, at, static_cast<uint32_t>(f(static_cast<int32_t>(GetU32(map, at)))));
    }));
  };
  std::vector<size_t> points = xs;
  points.insert(points.end(), ys.begin(), ys.end());
  for (int64_t shift : {int64_t{1} << 20, int64_t{1} << 24, int64_t{1} << 30, -(int64_t{1} << 30),
                        int64_t{INT32_MAX} - 4000, int64_t{INT32_MIN} + 4000}) {
    each("every point moved by " + std::to_string(shift), points,
         [shift](int32_t v) { return v + shift; });
    each("every x moved by " + std::to_string(shift), xs, [shift](int32_t v) { return v + shift; });
  }
  for (int32_t scale : {4, 16, 30, 1000}) {
    each("every point scaled by " + std::to_string(scale), points,
         [scale](int32_t v) { return int64_t{v} * scale; });
  }
  each("every point halved", points, [](int32_t v) { return v / 2; });
  each("every point divided by 64", points, [](int32_t v) { return v / 64; });
  each("every x mirrored", xs, [](int32_t v) { return -int64_t{v}; });
  damages.push_back(ToEntry("MAP.RAM", "x and y swapped", [xs, ys](Bytes& map) {
    for (size_t i = 0; i < xs.size(); ++i) {
      const uint32_t x = GetU32(map, xs[i]);
      SetU32(map, xs[i], GetU32(map, ys[i]));
      SetU32(map, ys[i], x);
    }
  }));
  for (int64_t shift : {int64_t{1} << 16, int64_t{1} << 24, int64_t{1} << 30, -(int64_t{1} << 30),
                        int64_t{INT32_MAX} - 1000}) {
    each("every height raised by " + std::to_string(shift), heights,
         [shift](int32_t v) { return v + shift; });
  }
  each("every height scaled by 10000", heights, [](int32_t v) { return int64_t{v} * 10000; });
  each("every height negated", heights, [](int32_t v) { return -int64_t{v}; });
  each("every height 0", heights, [](int32_t) { return 0; });
  Check(damages);
}

TEST_F(DamagedWorldTest, ImageAndBodyFieldsAtExtremes) {
  Dice dice(Seed() + 4);
  std::vector<Damage> damages;
  for (const char* name : {"BRICK.BIN", "BALL1.BIN", "DUNES.BIN"}) {
    for (size_t at : {size_t{0}, size_t{2}}) {
      for (uint16_t value : Extremes16(GetU16(parts->Data(name), at))) {
        damages.push_back(ToEntry(
            name, (at == 0 ? "width" : "height") + std::string(" set to ") + std::to_string(value),
            [at, value](Bytes& data) { SetU16(data, at, value); }));
      }
    }
    // Shapes that still fit the entry: one row or one column of all its pixels, and the widest
    // picture the header can give.
    const auto pixels = static_cast<uint32_t>(parts->Data(name).size() - 4);
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{std::min(pixels, 0xFFFFu), 1},
                        {1, std::min(pixels, 0xFFFFu)},
                        {pixels / 3, 3},
                        {3, pixels / 3}}) {
      damages.push_back(ToEntry(name, "made " + std::to_string(w) + " x " + std::to_string(h),
                                [w = w, h = h](Bytes& data) {
                                  SetU16(data, 0, static_cast<uint16_t>(w));
                                  SetU16(data, 2, static_cast<uint16_t>(h));
                                }));
    }
  }
  for (const char* name : {"CUBE.BOD", "GEM.BOD"}) {
    const Bytes& body = parts->Data(name);
    std::vector<std::pair<size_t, uint32_t>> fields;
    // Both counts take every value; other fields one at random.
    for (size_t at : {size_t{0}, size_t{4}}) {
      for (uint32_t value : Extremes32(GetU32(body, at)))
        fields.emplace_back(at, value);
    }
    for (int i = 0; i < 20; ++i) {
      const size_t at = 4 * dice.Below(body.size() / 4);
      fields.emplace_back(at, dice.Pick(Extremes32(GetU32(body, at))));
    }
    for (const auto& [at, value] : fields) {
      damages.push_back(
          ToEntry(name, "32 bits at " + std::to_string(at) + " set to " + Hex(value),
                  [at = at, value = value](Bytes& data) { SetU32(data, at, value); }));
    }
  }
  Check(damages);
}

TEST_F(DamagedWorldTest, ListLinesReplaced) {
  Dice dice(Seed() + 5);
  std::vector<std::string> names;
  for (const Piece& piece : parts->pieces)
    names.push_back(piece.name);
  const std::vector<std::string> oddNumbers = {
      "4294967296", "-1", "2147483647", "-2147483648", "99999999999999999999", "0", "1e9", "0x10",
      "+-3",        "A",  "-0",         "007"};
  std::vector<Damage> damages;
  for (const std::string& list : kLists) {
    const std::vector<std::string> lines = Lines(parts->Data(list));
    ASSERT_FALSE(lines.empty()) << list;
    for (int variant = 0; variant < 19; ++variant) {
      std::vector<std::string> damaged = lines;
      const size_t at = dice.Below(lines.size());
      std::string& line = damaged[at];
      std::vector<std::string> words = Words(line);
      ASSERT_FALSE(words.empty()) << list << " line " << at + 1;
      std::string what;
      switch (variant) {
        case 0:
          line.clear();
          for (uint32_t n = 1 + dice.Below(40); n > 0; --n)
            line += static_cast<char>(dice.Below(4) == 0 ? ' ' : 0x21 + dice.Below(0x5E));
          what = "printable garbage";
          break;
        case 1:
          line.clear();
          for (uint32_t n = 1 + dice.Below(40); n > 0; --n)
            line += static_cast<char>(1 + dice.Below(255));
          what = "garbage bytes";
          break;
        case 2:
          line.clear();
          what = "emptied";
          break;
        case 3:
          line = "99999999999999999999";
          what = "a huge number";
          break;
        case 4:
          line = "-1";
          what = "-1";
          break;
        case 5:
          std::fill(words.begin(), words.end(), "-2147483648");
          line = JoinWords(words);
          what = "every word -2147483648";
          break;
        case 6:
          std::fill(words.begin(), words.end(), "2147483647");
          line = JoinWords(words);
          what = "every word 2147483647";
          break;
        case 7:
        case 8:
        case 9: {
          const size_t w = dice.Below(words.size());
          words[w] = dice.Pick(oddNumbers);
          line = JoinWords(words);
          what = "word " + std::to_string(w + 1) + " " + words[w];
          break;
        }
        case 10:
          line = words[0];
          what = "cut to its first word";
          break;
        case 11:
          words.pop_back();
          line = JoinWords(words);
          what = "last word dropped";
          break;
        case 12:
          line += " " + std::to_string(dice.Below(100));
          what = "a word added";
          break;
        case 13:
          line = std::string(300, 'W') + ".BIN";
          what = "a 304-byte name";
          break;
        case 14:
          damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at));
          what = "deleted";
          break;
        case 15:
          damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), 70, lines[at]);
          what = "repeated 70 times";
          break;
        case 16:
          // More placed objects than the node pool has cells for.
          damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), 500, lines[at]);
          what = "repeated 500 times";
          break;
        case 17:
          // Another entry of the archive, of whatever kind, where a name or a number belongs.
          words[0] = dice.Pick(names);
          line = JoinWords(words);
          what = "first word " + words[0];
          break;
        case 18:
          line = std::string(1, '\0') + line;
          what = "a zero byte in front";
          break;
      }
      damages.push_back(ToEntry(list, "line " + std::to_string(at + 1) + " " + what,
                                [text = JoinLines(damaged)](Bytes& data) { data = text; }));
    }
  }
  Check(damages);
}

TEST_F(DamagedWorldTest, EntriesMissingRenamedOrRepeated) {
  Dice dice(Seed() + 6);
  std::vector<Damage> damages;
  for (size_t i = 0; i < parts->pieces.size(); ++i) {
    damages.push_back(ToParts(parts->pieces[i].name + " missing", [i](ArchiveParts& p) {
      p.pieces.erase(p.pieces.begin() + static_cast<std::ptrdiff_t>(i));
    }));
  }
  constexpr size_t nameSize = static_cast<size_t>(kEntryNameSize);
  for (const std::string& name : kTargets) {
    std::function<void(Bytes&)> rename;
    std::string what;
    switch (dice.Below(4)) {
      case 0:
        rename = [](Bytes& h) {
          for (size_t i = 0; i < nameSize; ++i)
            h[i] = static_cast<uint8_t>(std::tolower(h[i]));
        };
        what = "in lower case";
        break;
      case 1:
        rename = [](Bytes& h) { std::fill(h.begin(), h.begin() + nameSize, 'N'); };
        what = "16 bytes without a terminator";
        break;
      case 2: {
        const size_t at = dice.Below(name.size());
        rename = [at](Bytes& h) { h[at] |= 0x80; };
        what = "with a byte above 0x7F";
        break;
      }
      default:
        rename = [](Bytes& h) { std::fill(h.begin(), h.begin() + nameSize, 0); };
        what = "empty";
        break;
    }
    damages.push_back(ToParts(name + " renamed, " + what,
                              [name, rename](ArchiveParts& p) { rename(p.Find(name)->header); }));
    // A later entry of the same name replaces the first: here a damaged one.
    const size_t length = dice.Below(parts->Data(name).size());
    damages.push_back(
        ToParts(name + " repeated at the end, cut to " + std::to_string(length) + " bytes",
                [name, length](ArchiveParts& p) {
                  Piece later = *p.Find(name);
                  later.data.resize(length);
                  p.pieces.push_back(std::move(later));
                }));
  }
  Check(damages);
}

TEST_F(DamagedWorldTest, ArchiveChainAndSizesBroken) {
  Dice dice(Seed() + 7);
  std::vector<uint32_t> offsets;
  Bytes intact;
  parts->Join(intact, &offsets);
  const auto length = static_cast<uint32_t>(intact.size());
  const size_t headerSize = parts->pieces[0].header.size();
  std::vector<Damage> damages;
  const auto patch = [&](const std::string& what, size_t at, uint32_t value) {
    damages.push_back(ToFile(what + " set to " + std::to_string(value),
                             [at, value](Bytes& file) { SetU32(file, at, value); }));
  };

  std::vector<uint32_t> cuts = {
      0, 1, 183, 184, 185, static_cast<uint32_t>(184 + headerSize - 1), length - 1};
  for (int i = 0; i < 12; ++i)
    cuts.push_back(dice.Below(length));
  for (uint32_t cut : cuts) {
    damages.push_back(ToFile("archive cut to " + std::to_string(cut) + " bytes",
                             [cut](Bytes& file) { file.resize(cut); }));
  }
  for (uint32_t value : {0u, 183u, 185u, length, length + 1, 0xFFFFFFFFu, offsets[2]})
    patch("first entry offset", kHeaderFirstEntryOffset, value);
  for (uint32_t value : {0u, 1u, 79u, 81u, 0xFFFFFFFFu})
    patch("description length", kHeaderDescriptionLengthOffset, value);

  for (int i = 0; i < 16; ++i) {
    const size_t k = dice.Below(offsets.size());
    const uint32_t at = offsets[k];
    const uint32_t size = GetU32(intact, at + kSizeField);
    const auto dataEnd = static_cast<uint32_t>(at + headerSize + size);
    const std::string entry = "entry " + std::to_string(k) + " (" + parts->pieces[k].name + ")";
    patch(entry + " link", at + kNextField,
          dice.Pick(std::vector<uint32_t>{0, at, at + 1, dataEnd - 1, dataEnd + 1, length,
                                          length + 1, 0xFFFFFFFFu, offsets[0],
                                          k + 2 < offsets.size() ? offsets[k + 2] : length}));
    patch(entry + " size", at + kSizeField,
          dice.Pick(std::vector<uint32_t>{0, size - 1, size + 1, 0x7FFFFFFFu, 0xFFFFFFFFu, length,
                                          size / 2}));
  }
  // Garbage after the last entry, which the chain then runs into.
  for (size_t extra : {size_t{10}, headerSize, size_t{300}}) {
    Bytes garbage;
    for (size_t i = 0; i < extra; ++i)
      garbage.push_back(static_cast<uint8_t>(dice.Word()));
    damages.push_back(ToFile(
        std::to_string(extra) + " garbage bytes appended",
        [garbage](Bytes& file) { file.insert(file.end(), garbage.begin(), garbage.end()); }));
  }
  // Single bytes of the entry headers' names, sizes and links.
  for (int i = 0; i < 12; ++i) {
    const size_t k = dice.Below(offsets.size());
    const size_t byte = dice.Below(24);
    const auto mask = static_cast<uint8_t>(dice.Word() | 1);
    damages.push_back(ToFile("byte " + std::to_string(byte) + " of entry " + std::to_string(k) +
                                 "'s header ^ " + Hex(mask),
                             [at = offsets[k] + byte, mask](Bytes& file) { file[at] ^= mask; }));
  }
  Check(damages);
}

}  // namespace
}  // namespace vavodor::test
