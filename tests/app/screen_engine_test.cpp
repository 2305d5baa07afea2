/*
 * Drives a ScreenEngine loaded from a small archive and checks that the memory the renderer draws
 * into is the memory that gets presented, through loading, drawing, resizing, a failed load and
 * unloading. The fixture writes the archive and owns the engine, while a recording presenter takes
 * the window's place and keeps what it receives for comparison. The last test needs no engine: it
 * checks how ViewPresenter moves and scales a destination before handing it to another presenter.
 */
#include "app/screen_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/view_presenter.h"
#include "display/display_state.h"
#include "engine/engine_world.h"
#include "render/canvas.h"
#include "support/recording_presenter.h"

namespace vavodor {
namespace {

using test::EngineWorld;
using test::GridMap;
using test::RecordingPresenter;
using test::TempDir;

class ScreenEngineTest : public ::testing::Test {
 protected:
  Status Load(int32_t w, int32_t h) {
    const std::string path = test::WriteArchive(dir, EngineWorld(GridMap(3, 3)));
    return engine.Load(w, h, displayState.orientation, path.c_str(), 1);
  }

  // Declared before the engine, so it is destroyed after it and outlives whatever the engine does
  // with the archive's path.
  TempDir dir;
  ScreenEngine engine;
};

TEST_F(ScreenEngineTest, TheSurfacesMemoryIsTheCanvasFrameBuffer) {
  ASSERT_TRUE(Load(320, 200).ok());
  ASSERT_NE(engine.GetSurface(), nullptr);
  EXPECT_TRUE(engine.IsReady());
  EXPECT_EQ(engine.GetCanvas()->pixels, engine.GetSurface()->GetBits());
  EXPECT_EQ(engine.GetSourceSize(), (DibSize{320, 200}));
  EXPECT_EQ(engine.GetDestSize(), (DibSize{320, 200}));
  engine.Frame();
  RecordingPresenter presenter;
  PresentTarget target{presenter, 800, 600};
  // Until here the destination equals the source, so a different size is needed to tell the two
  // rectangles apart in the recorded call.
  engine.SetDestSize({640, 400});
  engine.Present(target);
  EXPECT_EQ(presenter.presents, 1);
  EXPECT_EQ(presenter.source, (PresentRect{0, 0, 320, 200}));
  EXPECT_EQ(presenter.dest, (PresentRect{0, 0, 640, 400}));
  EXPECT_EQ(presenter.width, 320);
  EXPECT_EQ(presenter.palette.size(), size_t(kPresenterPaletteBytes));
  // What is presented is what the renderer drew.
  const Canvas& canvas = *engine.GetCanvas();
  // The size has to be asserted first, because std::equal reads as many canvas pixels as the frame
  // has: 320 × 200 = 64000 at one byte each.
  ASSERT_EQ(presenter.frame.size(), size_t(320) * 200);
  EXPECT_TRUE(std::equal(presenter.frame.begin(), presenter.frame.end(), canvas.pixels));
}

TEST_F(ScreenEngineTest, ResizeRemakesTheSurfaceAndKeepsTheDestination) {
  ASSERT_TRUE(Load(320, 200).ok());
  engine.SetDestSize({640, 400});
  engine.Resize(232, 145);
  EXPECT_EQ(engine.GetSourceSize(), (DibSize{232, 145}));
  EXPECT_EQ(engine.GetDestSize(), (DibSize{640, 400}));
  EXPECT_EQ(engine.GetCanvas()->width, 232);
  // Checked again after the resize: a canvas still pointing at the earlier surface would make the
  // next Frame draw into the wrong memory.
  EXPECT_EQ(engine.GetCanvas()->pixels, engine.GetSurface()->GetBits());
  engine.Frame();  // draws into the new memory without trouble
  EXPECT_TRUE(engine.IsReady());
}

TEST_F(ScreenEngineTest, AFailedLoadLeavesNoSurface) {
  const std::string path = dir.File("MISSING.REZ");
  const Status status = engine.Load(320, 200, displayState.orientation, path.c_str(), 1);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(engine.GetSurface(), nullptr);
  EXPECT_FALSE(engine.IsReady());
  RecordingPresenter presenter;
  PresentTarget target{presenter, 800, 600};
  // Without a surface both calls must return quietly, and Present must not reach the presenter.
  engine.Present(target);
  engine.Resize(100, 100);
  EXPECT_EQ(presenter.presents, 0);
}

TEST_F(ScreenEngineTest, UnloadReleasesTheSurface) {
  ASSERT_TRUE(Load(320, 200).ok());
  engine.Unload();
  EXPECT_EQ(engine.GetSurface(), nullptr);
  EXPECT_FALSE(engine.IsLoaded());
  EXPECT_FALSE(engine.IsReady());
}

TEST(ViewPresenterTest, MovesTheDestinationToTheViewAndScalesEdges) {
  RecordingPresenter window;
  ViewPresenter view(window, 50, 75, 1.5f, 2.0f);
  const uint8_t pixels[8] = {};
  view.UploadFrame(pixels, 4, 2, 4, kTopDown);
  EXPECT_EQ(window.width, 4);
  // The view's offset is added before scaling, so the left edge is (50 + 0) × 1.5 = 75. The odd
  // width 641 puts the right edge on a half pixel to test the rounding.
  view.Present({0, 0, 4, 2}, {0, 0, 641, 400}, 1200, 1000);
  EXPECT_EQ(window.source, (PresentRect{0, 0, 4, 2}));
  // Edges: x from 75 to round(691 × 1.5) = 1037 (1036.5 rounds up), y from 150 to 950.
  EXPECT_EQ(window.dest, (PresentRect{75, 150, 962, 800}));
  EXPECT_EQ(window.drawableWidth, 1200);
  // Without scale arguments only the offset applies: 1 + 10 = 11 and 2 + 20 = 22, with the size
  // unchanged.
  ViewPresenter plain(window, 10, 20);
  plain.Present({0, 0, 4, 2}, {1, 2, 30, 40}, 100, 100);
  EXPECT_EQ(window.dest, (PresentRect{11, 22, 30, 40}));
}

}  // namespace
}  // namespace vavodor
