// Writes ".BOD" body entries for tests: vertex and face counts, the vertices, then each face's
// corner count and corner indices, all little-endian 32-bit; and loads them into bodies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "support/archive_builder.h"
#include "world/polygon_object.h"

namespace vavodor::test {

struct BodyBuilder {
  std::vector<std::array<int32_t, 3>> vertices;
  std::vector<std::vector<int32_t>> faces;  // corner indices; any count

  Bytes Encode() const {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(vertices.size()));
    PutU32(out, static_cast<uint32_t>(faces.size()));
    for (const auto& v : vertices) {
      for (int32_t c : v)
        PutU32(out, static_cast<uint32_t>(c));
    }
    for (const auto& face : faces) {
      PutU32(out, static_cast<uint32_t>(face.size()));
      for (int32_t i : face)
        PutU32(out, static_cast<uint32_t>(i));
    }
    return out;
  }
};

// A square tile of side 2 × half lying in the plane y = 0. Its normal points down, away from a
// viewer above it, who is the one that sees it.
inline BodyBuilder FloorTile(int32_t half) {
  BodyBuilder body;
  body.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  body.faces = {{0, 1, 2, 3}};
  return body;
}

// A cube of side 2 × half around the origin. Every face's normal points into the body, away from
// a viewer outside who sees that face.
inline BodyBuilder Cube(int32_t half) {
  BodyBuilder body;
  const int32_t h = half;
  body.vertices = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                   {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  body.faces = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
  return body;
}

// Loads bytes as the body entry name of a fresh archive in dir into object, for map.
inline Status LoadBodyInto(const TempDir& dir, Map& map, PolygonObject& object, const Bytes& bytes,
                           const std::string& name = "B.BOD") {
  const std::string path = WriteArchive(dir, {{name, bytes}, {"OTHER.BOD", Bytes{}}}, "BODY.REZ");
  ResMgr rez;
  EXPECT_TRUE(rez.Open(path.c_str(), kResMemory, 1, 99)) << rez.Error();
  return object.LoadBody(map, kTurnedBody, rez, name.c_str());
}

}  // namespace vavodor::test
