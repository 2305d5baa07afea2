/*
 * Checks what BeginFrame and SetRegion leave in the global renderState and frameNumber, without
 * drawing a frame. The BeginFrame tests set up a BareView, adjust its camera, canvas or map, start
 * a frame and read the globals back. Those globals outlive a test, so each test has to undo what
 * it left there.
 */
#include "render/render_state.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "render/canvas.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {
namespace {

struct BareView {
  BareView(int32_t width, int32_t height, int32_t orientation) {
    canvas.Init(width, height, orientation, nullptr, nullptr);
    camera.map = &map;
  }
  // Runs before the members are destroyed, so renderState never holds pointers to a dead canvas or
  // camera.
  ~BareView() { ClearRenderState(); }
  Map map;
  Canvas canvas;
  Camera camera;
};

TEST(BeginFrame, FillsTheFramePartFromCameraAndCanvas) {
  BareView view(320, 200, kTopDown);
  view.camera.y = 77;
  view.camera.yaw = 3000;
  const uint32_t before = frameNumber;
  BeginFrame(view.camera, view.canvas);
  EXPECT_EQ(frameNumber, before + 1);
  EXPECT_EQ(renderState.canvas, &view.canvas);
  EXPECT_EQ(renderState.currentCamera, &view.camera);
  EXPECT_EQ(renderState.eyeY, 77);
  EXPECT_EQ(renderState.viewAngle, 3000);  // masked by its users, not here
  EXPECT_EQ(renderState.focal, 160);
  EXPECT_EQ(renderState.focalScaled, 160 * 1024);
  EXPECT_EQ(renderState.centerColumn, 160);
  EXPECT_EQ(renderState.centerScaled, 160 * 1024);
  EXPECT_EQ(renderState.horizonRow, 100);
  EXPECT_EQ(renderState.horizonScaled, 100 * 1024);
  EXPECT_EQ(renderState.rowStride, 320);

  // The horizon moves two rows per unit of pitch: 100 + 2 × 30 = 160, and 100 − 2 × 60 = −20,
  // which is above the picture and not clamped.
  view.canvas.SetPitch(30);
  BeginFrame(view.camera, view.canvas);
  EXPECT_EQ(renderState.horizonRow, 160);
  EXPECT_EQ(renderState.horizonScaled, 160 * 1024);
  view.canvas.SetPitch(-60);
  BeginFrame(view.camera, view.canvas);
  EXPECT_EQ(renderState.horizonRow, -20);
}

TEST(BeginFrame, RowStrideFollowsTheRowOrder) {
  BareView up(640, 400, kBottomUp);
  BeginFrame(up.camera, up.canvas);
  EXPECT_EQ(renderState.rowStride, -640);
  BareView down(640, 400, kTopDown);
  BeginFrame(down.camera, down.canvas);
  EXPECT_EQ(renderState.rowStride, 640);
}

TEST(BeginFrame, AWrapRestartsAtOneAndClearsEveryRegionStamp) {
  BareView view(320, 200, kTopDown);
  view.map.regions.resize(3);
  for (Region& r : view.map.regions)
    r.frameStamp = -1;  // stamped in frame 0xFFFFFFFF
  const uint32_t saved = frameNumber;
  frameNumber = 0xFFFFFFFEu;
  BeginFrame(view.camera, view.canvas);
  EXPECT_EQ(frameNumber, 0xFFFFFFFFu);
  EXPECT_EQ(view.map.regions[0].frameStamp, -1);
  // The counter skips 0 because that is the value of a cleared stamp; in a frame numbered 0 every
  // cleared region would pass for already projected.
  BeginFrame(view.camera, view.canvas);
  EXPECT_EQ(frameNumber, 1u);
  for (const Region& r : view.map.regions)
    EXPECT_EQ(r.frameStamp, 0);
  frameNumber = saved;
}

TEST(SetRegion, SetsSectorAndWindow) {
  Sector sector;
  SetRegion(&sector, ClipWindow{1, 2, 3, 4});
  EXPECT_EQ(renderState.currentSector, &sector);
  EXPECT_EQ(renderState.clipWindow.left, 1);
  EXPECT_EQ(renderState.clipWindow.top, 2);
  EXPECT_EQ(renderState.clipWindow.right, 3);
  EXPECT_EQ(renderState.clipWindow.bottom, 4);
  // The sector is a local and no BareView cleans up here, so the pointer to it is dropped by hand.
  SetRegion(nullptr, ClipWindow{});
}

}  // namespace
}  // namespace vavodor
