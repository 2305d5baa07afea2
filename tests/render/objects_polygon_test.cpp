#include "render/polygon_drawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "object_stage.h"
#include "render_fixture.h"
#include "world/polygon_object.h"
#include "world/sine_table.h"

namespace vavodor {
namespace {

using test::BodyBuilder;
using test::Bytes;
using test::kBlank;
using test::ObjectStage;

bool SameVec(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A triangle in the plane z = c of model space whose normal points along +z: it faces a viewer
// at smaller z.
void AddFacingTriangle(BodyBuilder& body, int32_t half, int32_t c) {
  const auto first = static_cast<int32_t>(body.vertices.size());
  body.vertices.push_back({-half, -half, c});
  body.vertices.push_back({half, -half, c});
  body.vertices.push_back({0, half, c});
  body.faces.push_back({first, first + 1, first + 2});
}

class PolygonObjectTest : public ::testing::Test {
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
  void Camera(int32_t x, int32_t y, int32_t z, int32_t yaw = 0) {
    stage.camera.x = x;
    stage.camera.y = y;
    stage.camera.z = z;
    stage.camera.yaw = yaw;
  }
  // One frame of the object: projected, then drawn inside the whole canvas.
  void Frame(PolygonObject& object) {
    stage.BeginFrame();
    ProjectPolygonObject(object, stage.viewer);
    if (object.drawn)
      DrawPolygonObject(object);
  }

  ObjectStage stage;
  PolygonObject body_template;
  std::unique_ptr<PolygonObject> placed;
};

TEST_F(PolygonObjectTest, VerticesComeOutIn24Dot8AndFaceCentresInWholeUnits) {
  BodyBuilder body;
  body.vertices = {{-30, -30, 30}, {30, -30, 30}, {0, 60, 30}};
  body.faces = {{0, 1, 2}};
  PolygonObject& object = Place(body, 0, 0, 100);
  Camera(0, 0, 0);
  Frame(object);
  ASSERT_EQ(object.drawn, 1);
  EXPECT_TRUE(SameVec(object.viewVertices[0], Vec3{-7592, -7621, 33090}));
  // The centre (0, 0, 30) of the face, 130 units ahead; the table's cos 0 of 65535 takes one
  // unit off at each of the three turns that move z.
  EXPECT_TRUE(SameVec(object.viewVertices[3], Vec3{0, 0, 127}));

  // A quarter turn of heading swings the centre from ahead of the reference point to its right.
  object.yaw = 512;
  Frame(object);
  EXPECT_TRUE(SameVec(object.viewVertices[3], Vec3{26, 0, 98}));
}

TEST_F(PolygonObjectTest, AFaceSeenEdgeOnFacesTheCamera) {
  // The tile at y = 50 is seen from above only; from exactly its height it is edge-on.
  struct Case {
    int32_t eyeY;
    bool facing;
  };
  for (const Case& c : {Case{60, true}, Case{50, true}, Case{40, false}}) {
    PolygonObject& object = Place(test::FloorTile(16), 0, 50, 100);
    Camera(0, c.eyeY, 0);
    Frame(object);
    EXPECT_EQ(object.drawn, c.facing ? 1 : 0) << "eye at " << c.eyeY;
    EXPECT_EQ(object.faces[0].visibleFrame, c.facing ? frameNumber : 0u) << "eye at " << c.eyeY;
  }
}

TEST_F(PolygonObjectTest, FacesAreSortedAndPaintedFarToNear) {
  BodyBuilder body;
  AddFacingTriangle(body, 10, 10);  // near
  AddFacingTriangle(body, 30, 40);  // far
  AddFacingTriangle(body, 30, 40);  // far, as deep as the one before
  PolygonObject& object = Place(body, 0, 0, 0);
  object.faces[0].colour = 10;
  object.faces[1].colour = 20;
  object.faces[2].colour = 30;
  Camera(0, 0, -100);
  Frame(object);
  ASSERT_EQ(object.visibleCount, 3);
  // Equal depths keep their file order.
  EXPECT_EQ(object.visibleFaces[0], &object.faces[1]);
  EXPECT_EQ(object.visibleFaces[1], &object.faces[2]);
  EXPECT_EQ(object.visibleFaces[2], &object.faces[0]);
  EXPECT_EQ(stage.Pixel(160, 100), 10);
  EXPECT_EQ(stage.Count([](int32_t, int32_t, uint8_t p) { return p == 20; }), 0);
  EXPECT_GT(stage.Count([](int32_t, int32_t, uint8_t p) { return p == 30; }), 100);
}

TEST_F(PolygonObjectTest, CornersBehindTheEyeAreCutAtOneUnit) {
  // A triangle below the eye with one corner behind the camera: four points remain.
  BodyBuilder body;
  body.vertices = {{10, -20, 50}, {-10, -20, 50}, {0, -20, -10}};
  body.faces = {{0, 1, 2}};
  PolygonObject& object = Place(body, 0, 0, 0);
  Camera(0, 0, 0);
  Frame(object);
  ASSERT_EQ(object.drawn, 1);
  const ScreenFace& screen = object.screenFaces[0];
  ASSERT_EQ(screen.pointCount, 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_GT(screen.points[i].y, 100 * 1024) << i;
  EXPECT_GT(stage.CountPainted(), 0);
  EXPECT_EQ(stage.Count([](int32_t, int32_t y, uint8_t p) { return y < 100 && p != kBlank; }), 0);
}

TEST_F(PolygonObjectTest, ABodyBehindTheCameraDrawsNothingYetCountsAsDrawnAndSpins) {
  PolygonObject& object = Place(test::FloorTile(16), 0, -20, -100);
  object.SetFlags(kSpinY);
  Camera(0, 0, 0);
  Frame(object);
  EXPECT_EQ(object.drawn, 1);
  EXPECT_EQ(object.screenFaces[0].pointCount, 0);
  EXPECT_EQ(object.yaw, 20);
  EXPECT_EQ(stage.CountPainted(), 0);
}

TEST_F(PolygonObjectTest, TheFixedLightShadesAndTheSectorLightStaysWithinLimits) {
  stage.SetColours([](int, int light) { return static_cast<uint8_t>(light); });
  // Light (175, −448, 175) on a face turned straight down: (448 × 512) >> 9 = 448, level
  // 64 + 448 / 4 = 176; a face turned up gets no light from it, level 64.
  PolygonObject& down = Place(test::FloorTile(16), 0, -20, 100);
  Camera(0, 0, 0);
  Frame(down);
  EXPECT_EQ(down.screenFaces[0].colour, 176);

  // Drawn at intensity − (viewZ >> 14) + 128, kept within 10 … 240; viewZ >> 14 is 6 here.
  struct Case {
    int32_t intensity;
    uint8_t light;
  };
  for (const Case& c : {Case{0, 122}, Case{-200, 10}, Case{200, 240}}) {
    stage.sector.intensity = c.intensity;
    Frame(down);
    EXPECT_EQ(stage.Count([](int32_t, int32_t, uint8_t p) { return p != kBlank; }),
              stage.Count([&c](int32_t, int32_t, uint8_t p) { return p == c.light; }))
        << c.intensity;
    EXPECT_GT(stage.CountPainted(), 0);
  }

  BodyBuilder up = test::FloorTile(16);
  up.faces = {{3, 2, 1, 0}};
  PolygonObject& upward = Place(up, 0, 20, 100);
  Frame(upward);
  ASSERT_EQ(upward.drawn, 1);
  EXPECT_EQ(upward.screenFaces[0].colour, 64);
}

TEST_F(PolygonObjectTest, TheSpinFlagsTurnTheBodyOncePerProjectedFrame) {
  struct Case {
    uint32_t flags;
    int32_t rotX, yaw, rotZ;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{kSpinX, 3, 0, 0}, Case{kSpinY, 0, 5, 0},
                        Case{kSpinZ, 0, 0, 7}, Case{kSpinX | kSpinY | kSpinZ, 3, 5, 7}}) {
    PolygonObject& object = Place(test::Cube(10), 0, 0, 100);
    object.SetFlags(c.flags);
    object.spinX = 3;
    object.spinY = 5;
    object.spinZ = 7;
    Camera(0, 0, 0);
    Frame(object);
    EXPECT_EQ(object.rotX, c.rotX) << c.flags;
    EXPECT_EQ(object.yaw, c.yaw) << c.flags;
    EXPECT_EQ(object.rotZ, c.rotZ) << c.flags;
  }
  // With no face towards the camera the body neither draws nor turns.
  PolygonObject& hidden = Place(test::FloorTile(16), 0, 50, 100);
  hidden.SetFlags(kSpinX | kSpinY | kSpinZ);
  Camera(0, 40, 0);
  Frame(hidden);
  EXPECT_EQ(hidden.drawn, 0);
  EXPECT_EQ(hidden.rotX + hidden.yaw + hidden.rotZ, 0);
}

TEST_F(PolygonObjectTest, TheHeightMovesTheDrawnBodyAndItsFacingTestTogether) {
  // The tile faces viewers above it; raised above the eye it no longer faces the camera.
  PolygonObject& object = Place(test::FloorTile(16), 0, 0, 100);
  Camera(0, 50, 0);
  Frame(object);
  EXPECT_EQ(object.drawn, 1);
  EXPECT_EQ(object.viewVertices[0].y, -50 * 256);
  object.SetHeight(100);
  Frame(object);
  EXPECT_EQ(object.drawn, 0);
  EXPECT_EQ(object.viewVertices[0].y, 50 * 256);
}

// Through the whole renderer: a spinning body in the camera's region is drawn and turns every
// frame; one in a region out of sight does not turn.
TEST(PolygonObjectRenderTest, OnlyABodyInAProjectedRegionIsDrawnAndTurns) {
  test::MapBuilder builder;
  builder.AddSquareGrid(1, 1, 400);
  builder.AddSquareGrid(1, 1, 400, 1000, 0);
  test::RenderFixture fixture(builder);
  PolygonObject cube;
  ASSERT_TRUE(test::LoadBodyInto(fixture.dir, fixture.map, cube, test::Cube(20).Encode()).ok());
  std::unique_ptr<PolygonObject> seen = cube.CreateFromTemplate();
  std::unique_ptr<PolygonObject> unseen = cube.CreateFromTemplate();
  for (PolygonObject* object : {seen.get(), unseen.get()}) {
    object->MoveTo(object == seen.get() ? 200 : 1200, 300, true);
    object->PlaceOnFloor();
    object->SetHeight(20);
    object->SetFaceColour(235);
    object->SetFlags(kSpinY);
  }
  EXPECT_EQ(seen->y, 20);
  fixture.Place(200, 40, 20, 0, 0);
  for (int frame = 0; frame < 3; ++frame)
    fixture.Draw();
  EXPECT_EQ(seen->drawn, 1);
  EXPECT_EQ(seen->yaw, 60);
  EXPECT_EQ(unseen->yaw, 0);
  EXPECT_GT(fixture.CountPixels(235), 100);
  seen->Unlink();
  unseen->Unlink();
}

}  // namespace
}  // namespace vavodor
