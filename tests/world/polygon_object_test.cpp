// Bodies read from ".BOD" entries, their copies, their colours and their rest on the floor.
#include "world/polygon_object.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "support/archive_builder.h"
#include "support/body_builder.h"
#include "world/map.h"

namespace vavodor {
namespace {

using test::BodyBuilder;
using test::Bytes;

bool SameVec(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A map to load bodies for, a sector to stand them in, and the fixture archives.
struct BodyStage {
  Status LoadBody(PolygonObject& object, const BodyBuilder& body) {
    return LoadBodyBytes(object, body.Encode());
  }
  Status LoadBodyBytes(PolygonObject& object, const Bytes& bytes,
                       const std::string& name = "B.BOD") {
    return test::LoadBodyInto(dir, map, object, bytes, name);
  }

  test::TempDir dir;
  Map map;
  Sector sector;
};

class PolygonBodyTest : public ::testing::Test {
 protected:
  // Loads body as the template and places a copy at (x, y, z), unturned.
  PolygonObject& Place(const BodyBuilder& body, int32_t x, int32_t y, int32_t z) {
    const Status status = stage.LoadBody(body_template, body);
    EXPECT_TRUE(status.ok()) << status.message();
    placed = body_template.CreateFromTemplate();
    placed->x = x;
    placed->y = y;
    placed->z = z;
    return *placed;
  }

  BodyStage stage;
  PolygonObject body_template;
  std::unique_ptr<PolygonObject> placed;
};

// V and F, then the given fields, little-endian.
Bytes Fields(std::initializer_list<int32_t> values) {
  Bytes out;
  for (int32_t v : values)
    test::PutU32(out, static_cast<uint32_t>(v));
  return out;
}

TEST_F(PolygonBodyTest, LoadKeepsTrianglesAndQuadsInFileOrder) {
  BodyBuilder body;
  body.vertices = {{0, 0, 0}, {16, 0, 0},  {16, 16, 0},   {0, 16, 0},
                   {8, 8, 8}, {-16, 0, 0}, {-16, -16, 0}, {0, -17, 0}};
  // A five-cornered face and a two-cornered one are read and dropped, whatever their indices.
  body.faces = {{0, 1, 2}, {0, 1, 2, 3, 99}, {3, 2, 1, 0}, {0, 1}, {5, 6, 7}};
  PolygonObject object;
  const Status status = stage.LoadBody(object, body);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(object.map, &stage.map);
  EXPECT_EQ(object.mode, kTurnedBody);
  EXPECT_EQ(object.vertexCount, 8);
  ASSERT_EQ(object.faceCount, 3);
  EXPECT_EQ(object.faces[0].indexCount, 3);
  EXPECT_EQ(object.faces[1].indexCount, 4);
  EXPECT_EQ(object.faces[1].indices, (std::array<int32_t, 4>{3, 2, 1, 0}));
  EXPECT_EQ(object.faces[2].indices[0], 5);
  EXPECT_TRUE(SameVec(object.faces[0].normal, Vec3{0, 0, 512}));
  EXPECT_TRUE(SameVec(object.faces[1].normal, Vec3{0, 0, -512}));
  // Centres follow the vertices, one per kept face; the divisions truncate toward zero.
  ASSERT_EQ(object.vertices.size(), 11u);
  EXPECT_TRUE(SameVec(object.vertices[8], Vec3{10, 5, 0}));
  EXPECT_TRUE(SameVec(object.vertices[9], Vec3{8, 8, 0}));
  EXPECT_TRUE(SameVec(object.vertices[10], Vec3{-10, -11, 0}));
  EXPECT_EQ(object.faces[2].centre, 10);
  EXPECT_EQ(object.viewVertices.size(), 11u);
  EXPECT_EQ(object.faces[0].colour, kDefaultFaceColour);
  ASSERT_EQ(object.screenFaces.size(), 3u);
  EXPECT_EQ(object.screenFaces[0].capacity, 6);
  EXPECT_EQ(object.screenFaces[1].capacity, 8);
  EXPECT_EQ(object.screenFaces[1].points.size(), 8u);
  EXPECT_EQ(object.visibleFaces[2], &object.faces[2]);
}

TEST_F(PolygonBodyTest, ALargeFaceGetsAUnitNormalAsASmallOneDoes) {
  // Sides of 4000 units: the squared length of their cross product needs more than 32 bits.
  BodyBuilder body;
  body.vertices = {{0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 0, 16}, {16, 0, 16}, {16, 16, 16}};
  body.faces = {{0, 1, 2}, {3, 4, 5}};
  PolygonObject object;
  ASSERT_TRUE(stage.LoadBody(object, body).ok());
  EXPECT_TRUE(SameVec(object.faces[0].normal, Vec3{0, 0, 512}));
  EXPECT_TRUE(SameVec(object.faces[1].normal, Vec3{0, 0, 512}));
}

TEST_F(PolygonBodyTest, ABadBodyIsRefusedByNameAndLeavesTheObjectAsItWas) {
  PolygonObject object;
  ASSERT_TRUE(stage.LoadBody(object, test::FloorTile(16)).ok());
  struct Case {
    Bytes bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Fields({1}), "B.BOD: the entry (4 bytes) ends before the face count"},
      {Fields({2, 0, 1, 2, 3}), "B.BOD: 2 vertices need 32 bytes, the entry has 20"},
      {Fields({-1, 0}), "B.BOD: negative count of -1 vertices"},
      {Fields({1, 1, 0, 0, 0, 3, 0}),
       "B.BOD: the entry (28 bytes) ends inside face 0 of 3 corners"},
      {Fields({1, 2, 0, 0, 0, 3, 0, 0, 0}),
       "B.BOD: the entry (36 bytes) ends before face 1's corner count"},
      {Fields({3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0, 1, 9}),
       "B.BOD: face 0 corner 2 refers to vertex 9 of 3"},
      {Fields({3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 0, 1, 2, -1}),
       "B.BOD: face 0 corner 3 refers to vertex -1 of 3"},
      {Fields({3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -2}),
       "B.BOD: face 0 has a negative corner count -2"},
  };
  for (const Case& c : cases) {
    const Status status = stage.LoadBodyBytes(object, c.bytes);
    EXPECT_FALSE(status.ok()) << c.message;
    EXPECT_EQ(status.message(), c.message);
    EXPECT_EQ(object.faceCount, 1);
    EXPECT_EQ(object.vertexCount, 4);
  }
  const Status missing = stage.LoadBodyBytes(object, Bytes{}, "EMPTY.BOD");
  EXPECT_EQ(missing.message(), "EMPTY.BOD: the entry (0 bytes) ends before the vertex count");
  ResMgr none;
  const Status notFound = object.LoadBody(stage.map, kTurnedBody, none, "NONE.BOD");
  EXPECT_EQ(notFound.message().rfind("NONE.BOD: body entry not found", 0), 0u)
      << notFound.message();
}

TEST_F(PolygonBodyTest, ACopyHasItsOwnBodyAndFreshSettings) {
  body_template.spinY = 99;
  body_template.SetFaceColour(30);
  PolygonObject& copy = Place(test::Cube(10), 0, 0, 0);
  EXPECT_EQ(copy.map, &stage.map);
  EXPECT_EQ(copy.mode, kTurnedBody);
  EXPECT_EQ(copy.spinX, 10);
  EXPECT_EQ(copy.spinY, 20);
  EXPECT_EQ(copy.spinZ, 40);
  EXPECT_EQ(copy.colorIndex, kDefaultFaceColour);
  EXPECT_EQ(copy.red, 128);
  EXPECT_EQ(copy.blue, 128);
  EXPECT_EQ(copy.x, 0);
  ASSERT_EQ(copy.faceCount, 6);
  EXPECT_EQ(copy.vertices.size(), 14u);
  for (int32_t i = 0; i < copy.faceCount; ++i)
    EXPECT_EQ(copy.visibleFaces[i], &copy.faces[i]);
  copy.vertices[0].x = 1234;
  copy.faces[0].colour = 7;
  EXPECT_EQ(body_template.vertices[0].x, -10);
  EXPECT_EQ(body_template.faces[0].colour, kDefaultFaceColour);
}

TEST_F(PolygonBodyTest, PlaceOnFloorRestsTheLowestVertexOnTheFloor) {
  PolygonObject& object = Place(test::Cube(10), 0, 999, 0);
  object.PlaceOnFloor();  // not placed in a region: stays where it is
  EXPECT_EQ(object.y, 999);
  stage.sector.floorHeight = 30;
  object.sector = &stage.sector;
  object.rotX = 300;  // the angles play no part
  object.PlaceOnFloor();
  EXPECT_EQ(object.y, 40);
}

TEST_F(PolygonBodyTest, ResetColorsKeepsTheTripleAndTakesTheNearestPaletteColour) {
  // A grey ramp, but entry 77 is pure red and entry 200 a dark green.
  std::vector<uint8_t> palette;
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  const auto set = [&palette](int index, uint8_t r, uint8_t g, uint8_t b) {
    palette[index * 3] = r;
    palette[index * 3 + 1] = g;
    palette[index * 3 + 2] = b;
  };
  set(77, 255, 0, 0);
  set(200, 0, 90, 0);
  struct Case {
    int32_t r, g, b;
    int32_t row;
  };
  const Case cases[] = {
      {250, 10, 20, 77},     // nearest the red entry
      {0, 100, 0, 200},      // the dark green
      {128, 128, 128, 128},  // a grey is its own ramp entry
      {900, -40, -40, 77},   // typed beyond 0 … 255: held there for the search, kept as typed
  };
  PolygonObject& object = Place(test::Cube(10), 0, 0, 0);
  for (const Case& c : cases) {
    object.ResetColors(c.r, c.g, c.b, palette.data());
    EXPECT_EQ(object.colorIndex, c.row) << c.r << " " << c.g << " " << c.b;
    for (const BodyFace& face : object.faces)
      EXPECT_EQ(face.colour, c.row);
    EXPECT_EQ(std::vector<int32_t>({object.red, object.green, object.blue}),
              std::vector<int32_t>({c.r, c.g, c.b}));
  }
}

}  // namespace
}  // namespace vavodor
