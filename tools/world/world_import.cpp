/*
 * Turns one Doom map from a stack of WAD files into a world source: a world.toml with the palette,
 * texture, sky and ball pictures beside it. Each stage needs what the one before left in the
 * shared importer: the start fixes the turn and offsets, these place the vertices for the
 * subdivision into convex regions, and heights and regions together decide which wall pictures
 * show and how often. The textures are then cut down to what the engine holds, and the files are
 * written last, with world.toml after the pictures it names. Points, lines and surfaces are passed
 * around as indexes, so the order of those lists matters throughout. DoomToWorld at the end holds
 * the coordinate mapping, which is also handed back in the result.
 */
#include "world_import.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "color_match.h"
#include "convex_split.h"
#include "doom_map.h"
#include "png_writer.h"
#include "sector_outline.h"
#include "wad_file.h"
#include "wad_textures.h"
#include "world_check.h"
#include "world_source.h"

namespace vavodor::world {

namespace {

constexpr int32_t kTextureSide = 128;
constexpr int32_t kSkyWidth = 512;
constexpr int32_t kSkyHeight = 256;
constexpr int32_t kBallSide = 16;
constexpr int32_t kBallTemplates = 10;
// Doom's usual light level, drawn as the colours themselves near the viewer.
constexpr int32_t kPlainLight = 160;
// Floors and ceilings with this flat get no surface of their own: they carry the fallback
// texture's name and are written without the solid flag.
constexpr const char* kSkyFlat = "F_SKY1";
// Half the side of the square region the start point is the centre of, world units: the largest
// that keeps clear of every line by one and a half times as much again, since a small square among
// many small regions would crowd the engine's lookup tree, whose leaves hold five regions at most.
constexpr std::array<int64_t, 6> kStartHalfSides = {32, 16, 8, 4, 2, 1};
// How far a start on a line may move off it, world units.
constexpr int64_t kStartSearch = 24;

// Nothing is escaped, so the text must hold no quote or backslash. The callers keep to that by
// passing entry names from EntryName, names from DoomSectorName, or fixed paths built from them.
std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// A surface picture of the world: a wall texture or a flat of the WAD.
struct Surface {
  bool flat = false;
  std::string doomName;
  std::string name;  // entry name in the world
  // Wall edges that show the picture, plus one for each region of a sector that has it as floor or
  // ceiling. This decides which pictures are kept.
  int64_t uses = 0;
  WadPicture picture;
  Rgb mean;
  int32_t index = -1;  // into the world's textures, once chosen
};

// Good for one run: the stages append to member lists that are not cleared between runs. The
// options and diagnostics are held by reference and must outlive the object.
class Importer {
 public:
  Importer(const ImportOptions& options, Diagnostics& diagnostics)
      : options(options), diagnostics(diagnostics) {}

  // Stops at the first stage that fails, with the error already reported, and fills the result
  // only after the files are written. Heights must come before ChooseTextures, because WallSurface
  // compares floors and ceilings.
  bool Run(ImportResult& result) {
    for (const auto& file : options.wads) {
      if (Status s = wads.Add(file); !s)
        return Fail(s.message());
    }
    if (Status s = ReadDoomMap(wads, options.mapName, map); !s)
      return Fail(s.message());
    if (Status s = pictures.Load(wads); !s)
      return Fail(s.message());
    if (!ChooseStart())
      return false;
    if (!Geometry())
      return false;
    Heights();
    ChooseTextures();
    if (!WriteFiles())
      return false;
    result.mapping = mapping;
    result.doomSectors = static_cast<int32_t>(map.sectors.size());
    // Sectors are counted through the pieces, so a Doom sector that encloses no floor is missing
    // here and result.sectors can be smaller than result.doomSectors.
    std::set<int32_t> used;
    for (const ConvexPiece& p : pieces)
      used.insert(p.sector);
    result.sectors = static_cast<int32_t>(used.size());
    result.regions = static_cast<int32_t>(pieces.size());
    result.textures = keptCount;
    result.texturesUsed = usedCount;
    result.crossings = subdivision.crossings;
    std::ostringstream line;
    line << map.name << ": " << map.sectors.size() << " sectors, " << map.linedefs.size()
         << " lines -> " << result.sectors << " sectors, " << result.regions << " regions, "
         << keptCount << " textures; start at (" << startPoint.x << ", " << startPoint.z
         << "), offset (" << mapping.offsetX << ", " << mapping.offsetZ << ")";
    result.summary = line.str();
    return true;
  }

 private:
  // Returns false so that a stage can report and leave in one statement.
  bool Fail(const std::string& message) {
    diagnostics.Error(SourceLocation{options.mapName, 0}, message);
    return false;
  }
  // Takes its location from the map that was read, so it is of use only after ReadDoomMap has
  // filled the map in.
  void Note(const std::string& message) {
    diagnostics.Warning(SourceLocation{map.wadName + " " + map.name, 0}, message);
  }

  // Sets the mapping in two steps: the start gives the turn, then the turned map gives the
  // offsets. Turned is used rather than Point because Point subtracts the very offsets being
  // worked out. A start given in the options wins over the map's own.
  bool ChooseStart() {
    DoomStart start;
    if (options.start) {
      start = *options.start;
    } else if (const DoomThing* t = map.Player1Start()) {
      start = DoomStart{double(t->x), double(t->y), double(t->angle)};
    } else {
      return Fail(map.wadName + " " + map.name +
                  ": the map has no player-1 start (thing type 1); give one with --start");
    }
    mapping.SetStart(start);
    if (std::fmod(start.angle, 90.0) != 0) {
      Note("the start faces " + std::to_string(start.angle) +
           " degrees, not a multiple of 90: the map is turned by that much and its points are "
           "rounded off their lines, which splits floors into more regions than an unturned map "
           "has");
    }
    // Centre the map on its used vertices.
    double minX = 1e18, minZ = 1e18, maxX = -1e18, maxZ = -1e18;
    // Going through the lines leaves out vertices that no line uses, which would otherwise pull
    // the centre away from the map. With no lines at all the box stays inverted, the offsets come
    // out 0 and the half-span negative, so the size limit does not trip.
    for (const DoomLinedef& l : map.linedefs) {
      for (uint16_t v : {l.v1, l.v2}) {
        const auto p = mapping.Turned(map.vertices[v].x, map.vertices[v].y);
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minZ = std::min(minZ, p[1]);
        maxZ = std::max(maxZ, p[1]);
      }
    }
    mapping.offsetX = std::llround((minX + maxX) / 2);
    mapping.offsetZ = std::llround((minZ + maxZ) / 2);
    // The longer side decides, with 4 units of margin at each end: a map of 1000 by 600 gives 504,
    // and the message would speak of 1008 units.
    const double half = std::max(maxX - minX, maxZ - minZ) / 2 + 4;
    if (half > kCoordinateLimit) {
      return Fail(map.wadName + " " + map.name + ": the map spans " +
                  std::to_string(static_cast<int64_t>(2 * half)) +
                  " world units, more than the world's " + std::to_string(2 * kCoordinateLimit));
    }
    return true;
  }

  // The outline code wants a sector number or kOutside on both sides of a line, so a missing
  // sidedef is translated here.
  int32_t SideSector(uint16_t side) const {
    return side == kNoSidedef ? kOutside : map.sidedefs[side].sector;
  }

  // Builds the subdivision and its convex pieces, then finds the piece the viewer starts in.
  // Leaves startPoint, startHalf, startCorners, subdivision, pieces and startPiece set for the
  // later stages.
  bool Geometry() {
    std::vector<OutlinePoint> points;
    // Every vertex is added, used or not, so that a point's index equals its vertex number and the
    // lines below can use v1 and v2 unchanged.
    for (const DoomVertex& v : map.vertices) {
      const auto p = mapping.Point(v.x, v.y);
      points.push_back(OutlinePoint{p[0], p[1]});
    }
    std::vector<OutlineLine> lines;
    // One outline line per linedef, in the same order: the line numbers the pieces carry on their
    // edges are later used directly as indexes into map.linedefs.
    for (const DoomLinedef& l : map.linedefs)
      lines.push_back(OutlineLine{l.v1, l.v2, SideSector(l.front), SideSector(l.back)});
    // The start is the centre of a small square region of its own, since the engine starts the
    // viewer at the mean of region 0's corners.
    OutlinePoint s{-mapping.offsetX, -mapping.offsetZ};
    std::vector<std::array<int32_t, 2>> fences;
    startHalf = 0;
    for (int64_t half : kStartHalfSides) {
      // The largest square needs every line more than 80 units from the centre, while its corners
      // lie about 45 away, so no map line can touch the square and add corners to it.
      if (ClearOfLines(points, lines, s, 2.5 * double(half))) {
        startHalf = half;
        break;
      }
    }
    // A start on a line (some maps have one) moves off it, to the nearest place with room for
    // the smallest square but one.
    const int64_t smallest = kStartHalfSides[kStartHalfSides.size() - 2];
    // Walks square rings of growing size around the start. The test that the larger of the two
    // distances equals r skips places that smaller rings have already tried. The square wanted
    // here has half side 2, so it needs more than 5 units of room. If no place within the search
    // range has that, startHalf stays 0 and no square is built.
    for (int64_t r = 1; startHalf == 0 && r <= kStartSearch; ++r) {
      for (int64_t dx = -r; dx <= r && startHalf == 0; ++dx) {
        for (int64_t dz = -r; dz <= r && startHalf == 0; ++dz) {
          const OutlinePoint c{s.x + dx, s.z + dz};
          if (std::max(std::abs(dx), std::abs(dz)) == r &&
              ClearOfLines(points, lines, c, 2.5 * double(smallest))) {
            startHalf = smallest;
            Note("the start (" + std::to_string(s.x) + ", " + std::to_string(s.z) +
                 ") lies on a line or next to one; the viewer starts at (" + std::to_string(c.x) +
                 ", " + std::to_string(c.z) + ")");
            s = c;
          }
        }
      }
    }
    startPoint = s;
    if (startHalf > 0) {
      const int32_t first = static_cast<int32_t>(points.size());
      const int64_t h = startHalf;
      // Anticlockwise, in the order in which the fences below join them; the remainder by 4 closes
      // the loop from the last corner back to the first. They go after the map's vertices so that
      // the vertex numbers do not shift.
      for (const auto& [dx, dz] :
           std::array<std::pair<int64_t, int64_t>, 4>{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}}) {
        points.push_back(OutlinePoint{s.x + dx, s.z + dz});
      }
      for (int32_t k = 0; k < 4; ++k)
        fences.push_back({first + k, first + (k + 1) % 4});
      startCorners = {first, first + 1, first + 2, first + 3};
    }
    if (Status st = BuildSubdivision(points, lines, fences, subdivision); !st)
      return Fail(map.wadName + " " + map.name + ": " + st.message());
    if (subdivision.crossings > 0) {
      Note(std::to_string(subdivision.crossings) +
           " points where lines cross were added, rounded to whole units");
    }
    pieces = SplitConvex(subdivision);
    if (pieces.empty())
      return Fail(map.wadName + " " + map.name + ": no sector encloses any floor");
    startPiece = -1;
    for (size_t i = 0; i < pieces.size() && startPiece < 0; ++i) {
      if (startHalf > 0) {
        // Compared as sets, because a piece may list its corners from any starting point. This
        // relies on the subdivision keeping the numbers of the points it was given.
        std::set<int32_t> corners(pieces[i].corners.begin(), pieces[i].corners.end());
        if (corners == std::set<int32_t>(startCorners.begin(), startCorners.end()))
          startPiece = static_cast<int32_t>(i);
      } else if (Contains(pieces[i], s)) {
        startPiece = static_cast<int32_t>(i);
      }
    }
    if (startPiece < 0) {
      return Fail(map.wadName + " " + map.name + ": the start (" + std::to_string(mapping.startX) +
                  ", " + std::to_string(mapping.startY) + ") lies in no sector");
    }
    return true;
  }

  // Needs the corners anticlockwise: a negative cross product means the point is to the right of
  // an edge and so outside. For the edge (0, 0) to (10, 0) and the point (5, -1) it is -10. A
  // point on an edge gives 0 and counts as inside, so neighbouring pieces can both contain it.
  bool Contains(const ConvexPiece& piece, const OutlinePoint& p) const {
    const size_t n = piece.corners.size();
    for (size_t k = 0; k < n; ++k) {
      const OutlinePoint& a = subdivision.points[piece.corners[k]];
      const OutlinePoint& b = subdivision.points[piece.corners[(k + 1) % n]];
      if ((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x) < 0)
        return false;
    }
    return true;
  }

  // Measures to the nearest point of each segment, not of the endless line; clamping t to 0..1
  // does that. A line of no length is measured as its single point. A distance exactly equal to
  // the limit does not count as clear.
  static bool ClearOfLines(const std::vector<OutlinePoint>& points,
                           const std::vector<OutlineLine>& lines, const OutlinePoint& s,
                           double distance) {
    for (const OutlineLine& l : lines) {
      const OutlinePoint& a = points[l.a];
      const OutlinePoint& b = points[l.b];
      const double dx = double(b.x - a.x), dz = double(b.z - a.z);
      const double length2 = dx * dx + dz * dz;
      double t = length2 == 0 ? 0 : (double(s.x - a.x) * dx + double(s.z - a.z) * dz) / length2;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = double(a.x) + t * dx - double(s.x), ez = double(a.z) + t * dz - double(s.z);
      if (ex * ex + ez * ez <= distance * distance)
        return false;
    }
    return true;
  }

  // Each height is rounded by itself, so equal Doom heights stay equal in the world. With the
  // 65/41 given in the written header, 128 becomes 203 and -8 becomes -13.
  static int32_t Scale(int32_t h) { return static_cast<int32_t>(std::lround(h * kDoomScale)); }

  // Adds one entry per Doom sector, with or without regions, so both lists are indexed by sector
  // number. Toml recognises a shut door by the two values being equal.
  void Heights() {
    for (const DoomSector& d : map.sectors) {
      const int32_t floor = Scale(d.floor);
      floors.push_back(floor);
      // A ceiling below its floor (a slip in a map) closes the sector like a shut door.
      ceilings.push_back(std::max(floor, Scale(d.ceiling)));
    }
  }

  // The index of the surface for a wall texture or flat name, or -1 for none.
  int32_t SurfaceOf(const std::string& doomName, bool flat) {
    // Doom writes "-" for a side without a texture.
    if (doomName.empty() || doomName == "-")
      return -1;
    // The flag is part of the key because a flat and a wall texture may share a name and be
    // different pictures.
    const auto key = std::make_pair(flat, doomName);
    const auto it = surfaceIndex.find(key);
    if (it != surfaceIndex.end())
      return it->second;
    Surface s;
    s.flat = flat;
    s.doomName = doomName;
    const Status st =
        flat ? pictures.Flat(doomName, s.picture) : pictures.Texture(doomName, s.picture);
    int32_t index = -1;
    if (st) {
      s.picture = Resample(s.picture, kTextureSide, kTextureSide);
      s.mean = MeanColour(s.picture, pictures.Colours());
      index = static_cast<int32_t>(surfaces.size());
      surfaces.push_back(std::move(s));
    } else {
      Note(st.message() + "; surfaces that use it get another texture");
    }
    // A failure is remembered as -1 too, so a missing picture is looked for and warned about once,
    // however many surfaces name it.
    surfaceIndex[key] = index;
    return index;
  }

  // The texture a wall of a region of sector `own` along map line `line` shows, or -1.
  int32_t WallSurface(int32_t own, int32_t line, bool regionOnLeft) {
    const DoomLinedef& l = map.linedefs[line];
    // Doom's front side is on the right of the line from v1 to v2, and the mapping turns the map
    // without mirroring it, so a region on the left sees the back side. If its own side has no
    // sidedef the other one is used, which relies on the line having at least one.
    const uint16_t mySide = regionOnLeft ? l.back : l.front;
    const uint16_t otherSide = regionOnLeft ? l.front : l.back;
    const uint16_t side = mySide != kNoSidedef ? mySide : otherSide;
    const DoomSidedef& sd = map.sidedefs[side];
    const int32_t beyond = otherSide == kNoSidedef ? kOutside : map.sidedefs[otherSide].sector;
    // With nothing beyond, or the same sector on both sides, there is no step in height to show,
    // so the middle texture goes first.
    if (beyond == kOutside || mySide == kNoSidedef || beyond == own) {
      for (const std::string* name : {&sd.middle, &sd.upper, &sd.lower}) {
        const int32_t s = SurfaceOf(*name, false);
        if (s >= 0)
          return s;
      }
      return -1;
    }
    // How far the neighbour's ceiling hangs below ours, and how far its floor rises above ours.
    // With 89 above and 38 below, the upper texture is tried first; an equal step also favours the
    // upper. The larger step decides since an edge has one texture, and a "-" or unreadable
    // picture passes the choice on to the next name.
    const int32_t up = ceilings[own] - ceilings[beyond];
    const int32_t down = floors[beyond] - floors[own];
    const std::string* first = &sd.upper;
    const std::string* second = &sd.lower;
    if (!(up > 0 && up >= down))
      std::swap(first, second);
    for (const std::string* name : {first, second, &sd.middle}) {
      const int32_t s = SurfaceOf(*name, false);
      if (s >= 0)
        return s;
    }
    return -1;
  }

  // Works out the picture of each wall edge, floor and ceiling, counts the uses, and gives every
  // used surface a place among the kept textures. TextureIndex and TextureName give valid answers
  // only after this.
  void ChooseTextures() {
    const size_t n = pieces.size();
    edgeSurface.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const ConvexPiece& p = pieces[i];
      const size_t m = p.corners.size();
      edgeSurface[i].assign(m, -1);
      for (size_t k = 0; k < m; ++k) {
        const int32_t line = p.line[k];
        // An edge that comes from no map line, such as a cut between pieces or a side of the start
        // square, keeps -1 and is not counted as a use.
        if (line < 0)
          continue;
        const OutlinePoint& a = subdivision.points[p.corners[k]];
        const OutlinePoint& b = subdivision.points[p.corners[(k + 1) % m]];
        const DoomLinedef& l = map.linedefs[line];
        // The edge may be just a part of its map line, so only the direction is compared: a
        // positive dot product means the edge runs from v1 towards v2, which puts the region on
        // the line's left.
        const auto v1 = mapping.Point(map.vertices[l.v1].x, map.vertices[l.v1].y);
        const auto v2 = mapping.Point(map.vertices[l.v2].x, map.vertices[l.v2].y);
        // The region lies to the left of its anticlockwise edge a → b.
        const bool sameWay = (v2[0] - v1[0]) * (b.x - a.x) + (v2[1] - v1[1]) * (b.z - a.z) > 0;
        const int32_t s = WallSurface(p.sector, line, sameWay);
        edgeSurface[i][k] = s;
        if (s >= 0)
          surfaces[s].uses++;
      }
    }
    sectorFloor.assign(map.sectors.size(), -1);
    sectorCeiling.assign(map.sectors.size(), -1);
    // A floor split into seven regions counts seven times, as it is drawn by each of them. Sectors
    // without regions are passed over, so their flats take no texture place and raise no warning.
    std::vector<int64_t> regionsOf(map.sectors.size(), 0);
    for (const ConvexPiece& p : pieces)
      regionsOf[p.sector]++;
    for (size_t s = 0; s < map.sectors.size(); ++s) {
      if (regionsOf[s] == 0)
        continue;
      if (map.sectors[s].floorFlat != kSkyFlat)
        sectorFloor[s] = SurfaceOf(map.sectors[s].floorFlat, true);
      if (sectorFloor[s] >= 0)
        surfaces[sectorFloor[s]].uses += regionsOf[s];
      if (map.sectors[s].ceilingFlat != kSkyFlat) {
        sectorCeiling[s] = SurfaceOf(map.sectors[s].ceilingFlat, true);
        if (sectorCeiling[s] >= 0)
          surfaces[sectorCeiling[s]].uses += regionsOf[s];
      }
    }
    // The most used first; equal uses in the order met.
    std::vector<int32_t> order;
    for (size_t i = 0; i < surfaces.size(); ++i) {
      if (surfaces[i].uses > 0)
        order.push_back(static_cast<int32_t>(i));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t x, int32_t y) { return surfaces[x].uses > surfaces[y].uses; });
    // Taken before the plain texture is added, so a map with no readable picture reports 0 used
    // and 1 kept. The plain texture keeps the kept list from being empty, which the fallback at
    // the end of this method needs.
    usedCount = static_cast<int32_t>(order.size());
    if (order.empty()) {
      // A map without a single readable picture still needs one texture.
      Surface plain;
      plain.doomName = "PLAIN";
      plain.picture.width = plain.picture.height = kTextureSide;
      plain.picture.indices.assign(size_t(kTextureSide) * kTextureSide, 4);
      plain.picture.opaque.assign(plain.picture.indices.size(), 1);
      plain.uses = 1;
      surfaces.push_back(std::move(plain));
      order.push_back(static_cast<int32_t>(surfaces.size() - 1));
    }
    std::set<std::string> names;
    std::vector<std::string> merged;
    for (size_t r = 0; r < order.size(); ++r) {
      Surface& s = surfaces[order[r]];
      if (r < static_cast<size_t>(kMaxTextures)) {
        // A surface's index is its place in kept, which is also its place in the textures list of
        // world.toml.
        s.index = static_cast<int32_t>(kept.size());
        s.name = EntryName(s, names);
        kept.push_back(order[r]);
      }
    }
    keptCount = static_cast<int32_t>(kept.size());
    std::vector<Lab> keptLab;
    for (int32_t k : kept)
      keptLab.push_back(RgbToLab(surfaces[k].mean));
    // The surfaces that did not fit borrow the index of the kept one whose mean colour is nearest
    // in Lab. The strict comparison leaves a tie with the earlier one, which has at least as many
    // uses.
    for (size_t r = kept.size(); r < order.size(); ++r) {
      Surface& s = surfaces[order[r]];
      const Lab lab = RgbToLab(s.mean);
      int32_t best = 0;
      for (size_t k = 1; k < keptLab.size(); ++k) {
        if (LabDistance(lab, keptLab[k]) < LabDistance(lab, keptLab[best]))
          best = static_cast<int32_t>(k);
      }
      s.index = best;
      merged.push_back(s.doomName + " -> " + surfaces[kept[best]].doomName);
    }
    if (!merged.empty()) {
      std::string list;
      for (const std::string& m : merged)
        list += (list.empty() ? "" : ", ") + m;
      Note("the map uses " + std::to_string(order.size()) +
           " textures and flats and the engine holds " + std::to_string(kMaxTextures) +
           ": the most used are kept, the other " + std::to_string(merged.size()) +
           " are drawn with the kept one nearest in colour (" + list + ")");
    }
    fallback = surfaces[kept[0]].index;
  }

  // The prefix keeps a flat and a wall texture of the same name apart. Names can still meet when
  // odd characters turn into underscores: A!B and A?B both give W_A_B, and the second becomes
  // W_A_B2. The base is shortened to make room for the number, so no name exceeds the length
  // limit.
  static std::string EntryName(const Surface& s, std::set<std::string>& names) {
    std::string base = s.flat ? "F_" : "W_";
    for (char c : s.doomName)
      base += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    base = base.substr(0, kMaxEntryName - 4);
    std::string name = base;
    for (int32_t n = 2; !names.insert(name).second; ++n) {
      const std::string suffix = std::to_string(n);
      name = base.substr(0, kMaxEntryName - 4 - suffix.size()) + suffix;
    }
    return name;
  }

  // Goes from a surface number, or -1, to a texture index. The two kinds of number differ as soon
  // as the order by use differs from the order met, so they must not be mixed.
  int32_t TextureIndex(int32_t surface) const {
    return surface < 0 ? fallback : surfaces[surface].index;
  }
  const std::string& TextureName(int32_t surface) const {
    return surfaces[kept[TextureIndex(surface)]].name;
  }

  // A directory that cannot be made is not reported here; the stream then fails to open and the
  // check below catches it. The check comes after close because buffered bytes may fail only when
  // they are flushed.
  bool WriteBytes(const std::filesystem::path& file, const void* data, size_t size) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    stream.close();
    if (!stream)
      return Fail(file.string() + ": cannot write the file");
    return true;
  }

  bool WritePng(const std::filesystem::path& file, int32_t w, int32_t h, int32_t channels,
                const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> png = EncodePng(w, h, channels, pixels.data());
    if (png.empty())
      return Fail(file.string() + ": cannot encode the picture");
    return WriteBytes(file, png.data(), png.size());
  }

  // Writes palette indexes out as plain RGB without alpha; the picture's opaque mask is not
  // consulted.
  bool WritePicture(const std::filesystem::path& file, const WadPicture& p) {
    std::vector<uint8_t> rgb;
    rgb.reserve(p.indices.size() * 3);
    for (uint8_t i : p.indices) {
      const Rgb& c = pictures.Colours()[i];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return WritePng(file, p.width, p.height, 3, rgb);
  }

  // E2M4 gives SKY2 from its episode digit. For MAP names the number decides: 7 gives SKY1, 15
  // gives SKY2 and 21 gives SKY3. Any other name counts as map 1 and gets SKY1.
  std::string SkyTexture() const {
    const std::string& n = map.name;
    if (n.size() == 4 && n[0] == 'E' && n[2] == 'M')
      return std::string("SKY") + n[1];
    const int32_t number =
        n.size() > 3 && n.compare(0, 3, "MAP") == 0 ? std::atoi(n.c_str() + 3) : 1;
    return number < 12 ? "SKY1" : number < 21 ? "SKY2" : "SKY3";
  }

  bool WriteFiles() {
    const std::filesystem::path& out = options.out;
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error)
      return Fail(out.string() + ": cannot make the directory: " + error.message());
    // Palette.
    std::string gpl = "GIMP Palette\nName: " + map.wadName + " PLAYPAL\nColumns: 16\n#\n";
    for (const Rgb& c : pictures.Colours()) {
      gpl += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\n";
    }
    if (!WriteBytes(out / "palette.gpl", gpl.data(), gpl.size()))
      return false;
    for (int32_t k : kept) {
      if (!WritePicture(out / "textures" / (surfaces[k].name + ".png"), surfaces[k].picture))
        return false;
    }
    // The sky: Doom's sky texture spans a quarter turn with 256 columns, the engine's with 512.
    WadPicture sky;
    const std::string skyName = pictures.HasTexture(SkyTexture()) ? SkyTexture() : "SKY1";
    // A missing sky is only a warning, as the world needs some sky picture and a single-coloured
    // one will do.
    if (Status s = pictures.Texture(skyName, sky); !s) {
      Note(s.message() + "; the sky is plain");
      sky.width = kSkyWidth;
      sky.height = kSkyHeight;
      sky.indices.assign(size_t(kSkyWidth) * kSkyHeight, 200);
      sky.opaque.assign(sky.indices.size(), 1);
    }
    if (!WritePicture(out / "sky.png", Resample(sky, kSkyWidth, kSkyHeight)))
      return false;
    // The magic ball: a bright disc.
    std::vector<uint8_t> ball(size_t(kBallSide) * kBallSide * 4, 0);
    for (int32_t y = 0; y < kBallSide; ++y) {
      for (int32_t x = 0; x < kBallSide; ++x) {
        // Measured from the middle of the picture, 7.5, as pixels are counted from 0. At pixel (7,
        // 7) r is about 0.09, giving green 244 and blue 72; the corner pixels have r about 1.33
        // and stay transparent. Since r is at most 1 past the check, green stays at 135 or more
        // and blue does not drop below 0.
        const double dx = x - (kBallSide - 1) / 2.0, dy = y - (kBallSide - 1) / 2.0;
        const double r = std::sqrt(dx * dx + dy * dy) / (kBallSide / 2.0);
        if (r > 1)
          continue;
        uint8_t* px = &ball[(size_t(y) * kBallSide + x) * 4];
        px[0] = 255;
        px[1] = static_cast<uint8_t>(255 - 120 * r);
        px[2] = static_cast<uint8_t>(80 - 80 * r);
        px[3] = 255;
      }
    }
    if (!WritePng(out / "ball.png", kBallSide, kBallSide, 4, ball))
      return false;
    const std::string toml = Toml();
    return WriteBytes(out / "world.toml", toml.data(), toml.size());
  }

  static std::string Flags(bool solid) { return solid ? "[\"solid\"]" : "[]"; }

  // Produces the whole of world.toml as text. It reads what the earlier stages left and changes
  // none of it.
  std::string Toml() {
    std::ostringstream t;
    // The header spells out the same formula as DoomToWorld::Point, rounding before the offset is
    // taken off, so a change to one has to be made in the other.
    t << "# Imported from map " << map.name << " of " << map.wadName
      << " by vavodor-world import.\n"
      << "# Doom (X, Y) -> world (x, z): x = round(65/41 * ((X - " << mapping.startX
      << ") cos a - (Y - " << mapping.startY << ") sin a)) - " << mapping.offsetX << ",\n"
      << "#   z = round(65/41 * ((X - " << mapping.startX << ") sin a + (Y - " << mapping.startY
      << ") cos a)) - " << mapping.offsetZ << ", a = 90 - " << mapping.angle
      << " degrees; heights round(65/41 * H).\n"
      << "# The viewer starts at (" << startPoint.x << ", " << startPoint.z
      << ") looking along +z (Doom angle " << mapping.angle << ").\n\n";
    t << "palette = \"palette.gpl\"\nsky = \"sky.png\"\n\ntextures = [\n";
    for (int32_t k : kept) {
      t << "  { name = " << Quote(surfaces[k].name)
        << ", file = " << Quote("textures/" + surfaces[k].name + ".png") << " },\n";
    }
    t << "]\n\nsprites = [\n  { name = \"BALL\", file = \"ball.png\" },\n]\n\n"
      << "# Templates 6 to 9 are the magic balls.\nbitmap_templates = [\n";
    for (int32_t i = 0; i < kBallTemplates; ++i)
      t << "  { name = \"BALL" << i << "\", frame = \"BALL\" },\n";
    t << "]\n";
    // Sectors, each with its regions; the start region first of all.
    std::vector<std::vector<int32_t>> bySector(map.sectors.size());
    // The start piece is put in before the loop and skipped inside it, so it leads its sector and
    // is listed once.
    bySector[pieces[startPiece].sector].push_back(startPiece);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (static_cast<int32_t>(i) != startPiece)
        bySector[pieces[i].sector].push_back(static_cast<int32_t>(i));
    }
    // The engine first stands the viewer in the first region of its attach sector, at that
    // sector's floor, and then moves it to the start; with the start's sector in that place the
    // very first frame is seen from the start's height.
    std::vector<size_t> order;
    for (size_t s = 0; s < map.sectors.size(); ++s) {
      if (!bySector[s].empty())
        order.push_back(s);
    }
    // Held to the last sector when the map has fewer than the attach position asks for. The list
    // cannot be empty, because Geometry refuses a map without pieces.
    const size_t attach = std::min<size_t>(kAttachSector, order.size() - 1);
    const auto startAt =
        std::find(order.begin(), order.end(), static_cast<size_t>(pieces[startPiece].sector));
    // The two sectors trade places and the rest keep their order. The search finds its sector
    // every time, as the start piece's sector has at least that one region.
    std::swap(*startAt, order[attach]);
    for (size_t s : order) {
      const DoomSector& d = map.sectors[s];
      // The wall texture the sector's walls use most.
      std::map<int32_t, int32_t> wallUses;
      // Counted by texture index, not by surface, so pictures merged into one kept texture add up.
      // Edges without a surface have no say.
      for (int32_t i : bySector[s]) {
        for (int32_t e : edgeSurface[i]) {
          if (e >= 0)
            wallUses[TextureIndex(e)]++;
        }
      }
      int32_t wall = fallback;
      int32_t most = -1;
      for (const auto& [index, uses] : wallUses) {
        // The map runs in rising index order, so a tie goes to the lower index, the texture used
        // more across the whole map.
        if (uses > most) {
          wall = index;
          most = uses;
        }
      }
      const bool sky = d.ceilingFlat == kSkyFlat;
      t << "\n[[sector]]\nname = " << Quote(DoomSectorName(static_cast<int32_t>(s)))
        << "\nfloor = " << floors[s] << "\nceiling = " << ceilings[s]
        << "\nfloor_texture = " << Quote(TextureName(sectorFloor[s]))
        << "\nceiling_texture = " << Quote(TextureName(sky ? -1 : sectorCeiling[s]))
        << "\nwall_texture = " << Quote(surfaces[kept[wall]].name);
      if (sky)
        t << "\nceiling_flags = " << Flags(false);
      // A shut door (ceiling at the floor) is seen as a wall from around it and is not walked
      // into.
      if (floors[s] == ceilings[s])
        t << "\nfloor_flags = "
          << (d.floorFlat == kSkyFlat ? "[\"no-entry\"]" : "[\"solid\", \"no-entry\"]");
      else if (d.floorFlat == kSkyFlat)
        t << "\nfloor_flags = " << Flags(false);
      // Doom light 160 becomes 0, 255 becomes 95, and 0 would be -160 but is held at -128.
      t << "\nintensity = " << std::clamp(d.light - kPlainLight, -128, 127) << "\n";
      for (int32_t i : bySector[s]) {
        const ConvexPiece& p = pieces[i];
        t << "[[sector.region]]\n";
        if (i == startPiece)
          t << "start = true\n";
        t << "points = [";
        for (size_t k = 0; k < p.corners.size(); ++k) {
          const OutlinePoint& c = subdivision.points[p.corners[k]];
          // The texture belongs to the edge from this corner to the next. A bare point takes the
          // sector's wall_texture, so only edges that differ from it spell theirs out; an edge
          // without a surface names the fallback when that is not the sector's own.
          const int32_t texture = TextureIndex(edgeSurface[i][k]);
          t << (k == 0 ? "" : ", ");
          if (texture == wall)
            t << "[" << c.x << ", " << c.z << "]";
          else
            t << "{ at = [" << c.x << ", " << c.z
              << "], texture = " << Quote(surfaces[kept[texture]].name) << " }";
        }
        t << "]\n";
      }
    }
    return t.str();
  }

  const ImportOptions& options;
  Diagnostics& diagnostics;
  WadStack wads;
  DoomMap map;
  WadTextures pictures;
  DoomToWorld mapping;
  // Half the side of the start square; 0 means none was built, and then startCorners holds nothing
  // of use.
  int64_t startHalf = 0;
  OutlinePoint startPoint;  // where the viewer starts, world units
  std::array<int32_t, 4> startCorners{};
  Subdivision subdivision;
  std::vector<ConvexPiece> pieces;
  int32_t startPiece = -1;
  std::vector<int32_t> floors;  // world units, per Doom sector
  std::vector<int32_t> ceilings;
  std::vector<Surface> surfaces;
  // Keyed by (is a flat, Doom name); -1 marks a name whose picture could not be read.
  std::map<std::pair<bool, std::string>, int32_t> surfaceIndex;
  std::vector<std::vector<int32_t>> edgeSurface;  // per piece and edge: surface or -1
  std::vector<int32_t> sectorFloor;               // surface per Doom sector, or -1
  std::vector<int32_t> sectorCeiling;
  std::vector<int32_t> kept;  // surfaces, in texture order
  int32_t keptCount = 0;
  // Surfaces in use before the cut to the engine's limit, so it can be larger than keptCount.
  int32_t usedCount = 0;
  int32_t fallback = 0;  // texture index for surfaces without a picture
};

}  // namespace

// Chooses the turn that makes the viewer's facing direction +z: angle 90 needs no turn, and angle
// 0, facing along Doom's +X, needs a quarter turn. The offsets are left alone; ChooseStart sets
// them afterwards.
void DoomToWorld::SetStart(const DoomStart& start) {
  startX = start.x;
  startY = start.y;
  angle = start.angle;
  const double a = 90.0 - start.angle;
  const double quarter = a / 90.0;
  if (quarter == std::floor(quarter)) {
    // Exact for the usual starts, so that the map's straight lines stay straight.
    static constexpr std::array<std::array<double, 2>, 4> kQuarter = {
        {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // The remainder of a negative number is negative in C++, hence the added 4. Angle 180 gives a
    // quarter of -1, which becomes 3 and selects cosine 0 and sine -1.
    const int64_t q = ((static_cast<int64_t>(quarter) % 4) + 4) % 4;
    cosA = kQuarter[q][0];
    sinA = kQuarter[q][1];
  } else {
    cosA = std::cos(a * M_PI / 180.0);
    sinA = std::sin(a * M_PI / 180.0);
  }
}

// Scaled and turned about the start but neither centred nor rounded, so it can be used before the
// offsets are known.
std::array<double, 2> DoomToWorld::Turned(double x, double y) const {
  const double dx = x - startX, dy = y - startY;
  return {kDoomScale * (dx * cosA - dy * sinA), kDoomScale * (dx * sinA + dy * cosA)};
}

// Rounds first and then subtracts whole offsets, so moving the map's centre cannot change how a
// point rounds.
std::array<int64_t, 2> DoomToWorld::Point(double x, double y) const {
  const auto t = Turned(x, y);
  return {std::llround(t[0]) - offsetX, std::llround(t[1]) - offsetZ};
}

// The place Point rounds from, at most half a unit away from it on either axis.
std::array<double, 2> DoomToWorld::Exact(double x, double y) const {
  const auto t = Turned(x, y);
  return {t[0] - double(offsetX), t[1] - double(offsetZ)};
}

// Uses Doom's own sector number, so the name stays the same wherever Toml puts the sector in the
// file.
std::string DoomSectorName(int32_t index) {
  return "D" + std::to_string(index);
}

// The result may be null when the caller only wants the files. A fresh importer is made for each
// call, so nothing carries over between maps.
bool ImportDoomMap(const ImportOptions& options, Diagnostics& diagnostics, ImportResult* result) {
  ImportResult local;
  return Importer(options, diagnostics).Run(result != nullptr ? *result : local);
}

}  // namespace vavodor::world
