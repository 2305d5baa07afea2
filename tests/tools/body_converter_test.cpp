// OBJ files to ".BOD" bodies: the layout, scale and offset, the z flip, the winding the engine's
// facing test needs, and the faces it refuses, named by their line in the OBJ file.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "body_converter.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"

namespace vavodor::test {
namespace {

using Vec = std::array<int64_t, 3>;

// Faces counter-clockwise seen from outside, as OBJ files have them.
constexpr const char* kCube = R"(# cube
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
f 5 6 7 8
f 2 1 4 3
f 6 2 3 7
f 1 5 8 4
f 8 7 3 4
f 1 2 6 5
)";

struct Body {
  std::vector<Vec> vertices;
  std::vector<std::vector<int32_t>> faces;
};

int32_t I32(const Bytes& b, size_t& at) {
  const uint32_t v =
      b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  at += 4;
  return static_cast<int32_t>(v);
}

Body Parse(const Bytes& bod) {
  Body body;
  size_t at = 0;
  const int32_t v = I32(bod, at);
  const int32_t f = I32(bod, at);
  for (int32_t i = 0; i < v; ++i) {
    const int32_t x = I32(bod, at);
    const int32_t y = I32(bod, at);
    const int32_t z = I32(bod, at);
    body.vertices.push_back({x, y, z});
  }
  for (int32_t i = 0; i < f; ++i) {
    std::vector<int32_t> face(I32(bod, at));
    for (int32_t& index : face)
      index = I32(bod, at);
    body.faces.push_back(face);
  }
  EXPECT_EQ(at, bod.size());
  return body;
}

Vec Sub(const Vec& a, const Vec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
int64_t Dot(const Vec& a, const Vec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The engine's facing test: a = P1 − P0, b = P2 − P1, n = a × b; the face is seen from E when
// (P0 − E) · n ≥ 0.
bool Faces(const Body& body, const std::vector<int32_t>& face, const Vec& eye) {
  const Vec& p0 = body.vertices[face[0]];
  const Vec a = Sub(body.vertices[face[1]], p0);
  const Vec b = Sub(body.vertices[face[2]], body.vertices[face[1]]);
  const Vec n = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return Dot(Sub(p0, eye), n) >= 0;
}

class BodyConverterTest : public ::testing::Test {
 protected:
  bool Convert(const std::string& obj, Bytes& bod, world::Diagnostics& diagnostics,
               std::array<double, 3> scale = {1, 1, 1}, std::array<double, 3> offset = {}) {
    WriteText(dir.File("body.obj"), obj);
    world::BodySource body;
    body.body.name = "BODY";
    body.body.file = "body.obj";
    body.body.where = world::SourceLocation{"world.toml", 7};
    body.scale = scale;
    body.offset = offset;
    return world::ObjToBody(dir.File("body.obj"), body, bod, diagnostics);
  }

  TempDir dir;
};

TEST_F(BodyConverterTest, CubeKeepsItsFacesScaledAndFlipsZ) {
  Bytes bod;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(Convert(kCube, bod, diagnostics, {10, 20, 10}, {0, 5, 0})) << diagnostics.Text();
  const Body body = Parse(bod);
  ASSERT_EQ(body.vertices.size(), 8u);
  EXPECT_EQ(body.vertices[0], (Vec{-10, -15, 10}));  // (−1, −1, −1) × scale + offset, z flipped
  EXPECT_EQ(body.vertices[6], (Vec{10, 25, -10}));
  ASSERT_EQ(body.faces.size(), 6u);
  EXPECT_EQ(body.faces[0], (std::vector<int32_t>{4, 5, 6, 7}));  // corners kept in order
}

TEST_F(BodyConverterTest, OnlyTheFaceTowardTheViewerPassesTheFacingTest) {
  Bytes bod;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(Convert(kCube, bod, diagnostics, {10, 10, 10})) << diagnostics.Text();
  const Body body = Parse(bod);
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign : {-1, 1}) {
      Vec eye = {0, 0, 0};
      eye[axis] = sign * 100;
      int seen = 0;
      for (const auto& face : body.faces) {
        if (!Faces(body, face, eye))
          continue;
        ++seen;
        // The face seen is the one on the viewer's side: all its corners there.
        for (int32_t index : face)
          EXPECT_EQ(body.vertices[index][axis], sign * 10);
      }
      EXPECT_EQ(seen, 1) << "viewer along axis " << axis << " sign " << sign;
    }
  }
}

TEST_F(BodyConverterTest, TrianglesAndQuadsOnly) {
  Bytes bod;
  world::Diagnostics diagnostics;
  const std::string obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\nf 1 2 3\nf 1 2 3 4 5\n";
  EXPECT_FALSE(Convert(obj, bod, diagnostics));
  ASSERT_EQ(diagnostics.Messages().size(), 1u);
  EXPECT_EQ(diagnostics.Messages()[0],
            dir.File("body.obj") +
                ":7: a face with 5 corners; bodies take triangles and quads only (polygon "
                "template \"BODY\", world.toml:7)");
}

TEST_F(BodyConverterTest, FaceWithoutANormalIsRefused) {
  Bytes bod;
  world::Diagnostics diagnostics;
  // After scaling by 0.1 the first two corners round to the same point.
  const std::string obj = "v 0 0 0\nv 1 0 0\nv 10 10 0\nf 1 2 3\n";
  EXPECT_FALSE(Convert(obj, bod, diagnostics, {0.1, 0.1, 0.1}));
  ASSERT_EQ(diagnostics.Messages().size(), 1u);
  EXPECT_NE(diagnostics.Messages()[0].find("body.obj:4: the face's first three corners lie on "
                                           "one line"),
            std::string::npos)
      << diagnostics.Text();
}

TEST_F(BodyConverterTest, MissingFileAndHugeBodiesAreRefused) {
  world::Diagnostics diagnostics;
  world::BodySource body;
  body.body.name = "GONE";
  Bytes bod;
  EXPECT_FALSE(world::ObjToBody(dir.File("gone.obj"), body, bod, diagnostics));
  EXPECT_EQ(diagnostics.Messages().size(), 1u);
  world::Diagnostics big;
  EXPECT_FALSE(Convert(kCube, bod, big, {5000, 1, 1}));
  EXPECT_NE(big.Text().find("at most 4096"), std::string::npos) << big.Text();
  // Scales and offsets whose product has no whole value are refused, not rounded to garbage.
  const double kInfinity = std::numeric_limits<double>::infinity();
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const std::array<std::array<double, 6>, 3> cases = {{
      {1e300, 1, 1, 0, 0, 0},
      {kInfinity, 1, 1, 0, 0, 0},
      {1, 1, 1, 0, kNan, 0},
  }};
  for (const std::array<double, 6>& c : cases) {
    world::Diagnostics odd;
    EXPECT_FALSE(Convert(kCube, bod, odd, {c[0], c[1], c[2]}, {c[3], c[4], c[5]}));
    EXPECT_NE(odd.Text().find("at most 4096"), std::string::npos) << odd.Text();
  }
}

// Vertex weights ("vw", a parser extension) mean nothing to a body, and the parser turns their
// joint numbers into ints without a range check: lines with numbers no int holds, at any line
// ending, leave the body as it was without them, and the lines after them keep their numbers.
TEST_F(BodyConverterTest, VertexWeightLinesAreIgnoredWhateverTheirNumbers) {
  Bytes plain;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(Convert(kCube, plain, diagnostics, {10, 10, 10})) << diagnostics.Text();
  const std::string weights =
      std::string(kCube) + "vw 0 1e30 1\n  vw 1 -3e9 0.5\r\n\tvw 2 nan 1\rvw 99999999999 inf 2";
  Bytes weighted;
  ASSERT_TRUE(Convert(weights, weighted, diagnostics, {10, 10, 10})) << diagnostics.Text();
  EXPECT_EQ(weighted, plain);

  world::Diagnostics broken;
  EXPECT_FALSE(Convert("v 0 0 0\nvw 0 1e30 1\nv 1 0 0\nv 1 1 0\nf 1 2 3 4\n", weighted, broken));
  ASSERT_EQ(broken.Messages().size(), 1u);
  EXPECT_EQ(broken.Messages()[0].rfind(dir.File("body.obj") + ":5: a face refers to a vertex", 0),
            0u)
      << broken.Text();
}

}  // namespace
}  // namespace vavodor::test
