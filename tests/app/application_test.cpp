/*
 * Drives the application shell against a fake window host, engine and music player and checks what
 * it asks of each. The frame's layout goes in through ShowFrame, and the resulting placement comes
 * back through the host's MoveView; Load hands over an engine whose size calls are recorded in the
 * fixture. Where a test uses stored settings with a world, it reads them before Load, because
 * loading applies them, and saves them afterwards. Commands go through OnCommand, whose result
 * tells whether the command ran.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_music_player.h"
#include "fake_settings_store.h"

namespace vavodor {
namespace {

using test::FakeMusicPlayer;
using test::FakeSettingsStore;

// A frame of a given client size with 45- and 22-pixel bars; the view moves where it is told.
class FakeHost : public ShellHost {
 public:
  bool GetFrameLayout(FrameLayout& layout) const override {
    // Without a frame the layout stays as the caller passed it, so the caller must go by the
    // result and not by the contents.
    if (!hasFrame) {
      return false;
    }
    layout.client = {0, 0, width, height};
    layout.toolBarHeight = 45;
    layout.statusBarHeight = 22;
    return true;
  }
  bool MoveView(const ViewPlacement& placement) override {
    moves.push_back(placement);
    // Compares the size alone: a view that moves without changing size reports false. The old view
    // has to be compared before it is overwritten, and placing the same rectangle twice gives true
    // at most the first time.
    const bool resized = placement.width != view.width || placement.height != view.height;
    view = placement;
    return resized;
  }
  uint32_t Milliseconds() const override { return now; }
  void CloseFrame() override { ++closes; }
  void OpenDialog(CommandId command) override { dialogs.push_back(command); }
  void SetWaitCursor(bool on) override { waitCursor.push_back(on); }

  FrameLayout Layout() const {
    FrameLayout layout;
    GetFrameLayout(layout);
    return layout;
  }

  bool hasFrame = true;
  int32_t width = 740;
  int32_t height = 580;
  // The clock stands still until a test moves it, which makes the frame rate exact.
  uint32_t now = 1000;
  ViewPlacement view;
  std::vector<ViewPlacement> moves;
  int closes = 0;
  std::vector<CommandId> dialogs;
  std::vector<bool> waitCursor;
};

// An engine that records what the shell asks of it, without a world.
class FakeEngine : public ScreenEngine {
 public:
  Status Load(int32_t w, int32_t h, int32_t orientation, const char* name,
              uint32_t /*seed*/) override {
    loadSize = {w, h};
    loadOrientation = orientation;
    archive = name;
    return fail ? Status::Error(std::string(name) + ": damaged") : Status::Ok();
  }
  // Writes through a pointer that starts as null, so resizes and dests must be set before the
  // engine is handed to the application, as the fixture's Load does.
  void Resize(int32_t w, int32_t h) override { resizes->push_back({w, h}); }
  void SetDestSize(DibSize size) override {
    dests->push_back(size);
    // The base class still gets the size, so the engine's own state stays right while the call is
    // recorded.
    ScreenEngine::SetDestSize(size);
  }

  bool fail = false;
  DibSize loadSize;
  int32_t loadOrientation = 0;
  std::string archive;
  std::vector<DibSize>* resizes = nullptr;
  std::vector<DibSize>* dests = nullptr;
};

// Holds the application and the fakes around it. host and player are declared before app because
// its constructor takes them, and they outlive it because members are destroyed in reverse order.
// The recorded sizes live here and not in the engine, which passes to the application on loading
// and is no longer available from it after a failed load.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() : app(host, player, 1280, 1024) {}

  // The frame appears: its view fills the area between the bars, then is placed.
  void ShowFrame() {
    app.OnFrameSized(host.Layout());
    host.view = {0, 45, host.width, host.height - 67};
    app.OnViewSized();
  }

  // Keeps a plain pointer to the engine before giving up ownership, so that a test can still look
  // at it; use it only while the application holds the engine. With fail set, the engine's Load
  // returns an error and the application ends up without an engine.
  Status Load(bool fail = false) {
    auto engine = std::make_unique<FakeEngine>();
    engine->fail = fail;
    engine->resizes = &resizes;
    engine->dests = &dests;
    fake = engine.get();
    return app.LoadWorld(std::move(engine), "VAVODOR.REZ", 2, 7);
  }

  FakeHost host;
  FakeMusicPlayer player;
  Application app;
  FakeEngine* fake = nullptr;
  std::vector<DibSize> resizes;
  std::vector<DibSize> dests;
};

TEST_F(ApplicationTest, PlacesTheViewCentredAtThePicturesSize) {
  ShowFrame();
  // Doubled at low detail on this screen: 640 × 400 in a 740 × 512 area starting at y = 45.
  EXPECT_EQ(host.view, (ViewPlacement{50, 45 + 256 - 200, 640, 400}));
  EXPECT_EQ(app.SizePaneText(), "640 x 400  (Low)");
  EXPECT_EQ(app.FpsText(), "Fps = ?");
}

TEST_F(ApplicationTest, LoadsTheWorldAtTheFirstSizeThenAppliesTheStoredOne) {
  ShowFrame();
  FakeSettingsStore store;
  store.Set("VavOdor", "DisplaySize", 0);
  store.Set("VavOdor", "HighDetail", 1);
  store.Set("VavOdor", "NumRuns", 3);
  store.Set("VavOdor", "RenderThreads", 3);
  EXPECT_FALSE(app.ReadSettings(store));
  ASSERT_TRUE(Load().ok());
  EXPECT_EQ(fake->GetRenderThreads(), 3);
  EXPECT_EQ(fake->loadSize, (DibSize{320, 200}));
  EXPECT_EQ(fake->loadOrientation, 2);
  EXPECT_EQ(fake->archive, "VAVODOR.REZ");
  EXPECT_EQ(app.GetEngine(), fake);
  ASSERT_FALSE(resizes.empty());
  EXPECT_EQ(resizes.back(), (DibSize{320, 200}));
  // This tells the stored size from the first one: both render 320 × 200, but Doubled at low
  // detail would show it at 640 × 400.
  EXPECT_EQ(dests.back(), (DibSize{320, 200}));
  EXPECT_EQ(host.view.width, 320);
  EXPECT_EQ(host.waitCursor, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationTest, FirstRunWhileNumRunsIsZero) {
  FakeSettingsStore store;
  // An empty store has no NumRuns, which counts as zero and so as a first run.
  EXPECT_TRUE(app.ReadSettings(store));
  store.Set("VavOdor", "NumRuns", 1);
  EXPECT_FALSE(app.ReadSettings(store));
}

TEST_F(ApplicationTest, SettingsAreSavedOnlyWhenTheWorldLoaded) {
  ShowFrame();
  FakeSettingsStore store;
  app.ReadSettings(store);
  EXPECT_FALSE(app.SaveSettings(store));  // closed before the world loaded
  EXPECT_FALSE(Load(true).ok());
  EXPECT_EQ(app.GetEngine(), nullptr);
  EXPECT_FALSE(app.SaveSettings(store));
  EXPECT_TRUE(std::none_of(store.calls.begin(), store.calls.end(),
                           [](const auto& call) { return call.write; }));
  // A failed load does not use up the application: the same object loads a second engine and may
  // then save.
  ASSERT_TRUE(Load().ok());
  EXPECT_TRUE(app.SaveSettings(store));
  // Saving counts the run: nothing was stored, which reads as 0, and 1 is written. The earlier
  // refused saves wrote nothing, so they did not count.
  EXPECT_EQ(store.Get("VavOdor", "NumRuns"), 1);
  EXPECT_EQ(store.Get("VavOdor", "DisplaySize"), kSizeDoubled);
  // The displayed width is stored, not the 320 pixels that are rendered.
  EXPECT_EQ(store.Get("VavOdor", "Width"), 640);
  // Music closes at the end of saving.
  EXPECT_EQ(player.calls.back(), "close all");
}

// 7 is not a known mode. The display falls back to Normal, and saving writes the mode in use, so
// the odd number does not survive a run.
TEST_F(ApplicationTest, StoredModeSevenStartsNormalAndIsSavedAsNormal) {
  ShowFrame();
  FakeSettingsStore store;
  store.Set("VavOdor", "DisplaySize", 7);
  app.ReadSettings(store);
  ASSERT_TRUE(Load().ok());
  app.SaveSettings(store);
  EXPECT_EQ(store.Get("VavOdor", "DisplaySize"), kSizeNormal);
}

TEST_F(ApplicationTest, ADisabledCommandDoesNothing) {
  ShowFrame();
  ASSERT_TRUE(Load().ok());
  // Drops the sizes recorded while loading, so that an empty list below proves the refused command
  // reached no engine.
  resizes.clear();
  const DisplayModel before = app.Display();
  // Window needs the accelerated presentation, which is off here.
  EXPECT_FALSE(app.GetCommandState(kCmdWindow).enabled);
  EXPECT_FALSE(app.OnCommand(kCmdWindow));
  EXPECT_EQ(app.Display().displaySize, before.displaySize);
  EXPECT_TRUE(resizes.empty());
  app.SetWindowModeAllowed(true);
  EXPECT_TRUE(app.OnCommand(kCmdWindow));
  EXPECT_EQ(app.Display().displaySize, kSizeWindow);
  // Window mode at low detail fills the 733 × 505 room with half as many pixels.
  EXPECT_EQ(resizes.back(), (DibSize{364, 252}));
  // 733 / 2 = 366, lowered to 364 because rendered widths are multiples of four, and 364 × 2 =
  // 728: the view ends up 5 pixels narrower than the room.
  EXPECT_EQ(host.view.width, 728);
  // Bigger is disabled in window mode, also from its key.
  EXPECT_FALSE(app.OnCommand(kCmdBigger));
  EXPECT_EQ(app.Display().displaySize, kSizeWindow);
}

TEST_F(ApplicationTest, BiggerStopsWhenTheNextSizeWouldNotFit) {
  host.width = 500;
  host.height = 400;  // room 500 × 333
  ShowFrame();
  ASSERT_TRUE(Load().ok());
  // Normal at low detail renders 160 × 100; switching to high detail then doubles that to 320 ×
  // 200.
  app.OnCommand(kCmdNormal);
  app.OnCommand(kCmdHighDetail);  // 320 × 200 at zoom 1
  int steps = 0;
  // Ends because OnCommand returns false once Bigger is disabled, the same check that guards the
  // menu.
  while (app.OnCommand(kCmdBigger)) {
    ++steps;
  }
  // 412 × 257, 428 × 267, … until the next width or height no longer fits within 492 × 325.
  EXPECT_GT(steps, 0);
  EXPECT_LT(app.Display().renderWidth + 8, 500);
  EXPECT_FALSE(app.Display().BiggerFits(app.ViewArea()));
  EXPECT_EQ(app.Display().displaySize, kSizeCustom);
}

TEST_F(ApplicationTest, ApplyingADisplaySizeRestartsTheFrameRate) {
  ShowFrame();
  ASSERT_TRUE(Load().ok());
  const uint32_t start = host.now;
  for (uint32_t i = 1; i <= 121; ++i) {
    // Spreads 121 frames over 4 seconds, about 30 a second. Multiplying before dividing puts the
    // last one exactly at 4000 ms; 4000 / 121 first would give steps of 33 and end at 3993.
    host.now = start + 4000 * i / 121;
    app.CountFrame();
  }
  // A rate must be showing first, or the question mark at the end would prove nothing.
  ASSERT_EQ(app.FpsText(), "Fps = 30");
  app.OnCommand(kCmdNormal);
  EXPECT_EQ(app.FpsText(), "Fps = ?");
}

TEST_F(ApplicationTest, ShrinkingTheFrameShrinksThePictureAndResizesTheEngine) {
  ShowFrame();
  ASSERT_TRUE(Load().ok());
  // A 500 × 300 area between the bars.
  host.width = 500;
  host.height = 300 + 68;
  ShowFrame();
  // The room is 493 × 293, or 246 × 146 when halved for low detail. Height is the tighter limit:
  // 146 × 320 / 200 = 233, lowered to 232, and 232 × 200 / 320 = 145.
  EXPECT_EQ(resizes.back(), (DibSize{232, 145}));
  EXPECT_EQ(dests.back(), (DibSize{464, 290}));
  EXPECT_EQ(host.view.width, 464);
  EXPECT_EQ(app.SizePaneText(), "464 x 290  (Low)");
  // The view's new size ran the placement once more and then stayed.
  const ViewPlacement last = host.moves.back();
  EXPECT_EQ(host.moves[host.moves.size() - 2], last);
}

TEST_F(ApplicationTest, WithoutAFrameNothingIsPlaced) {
  host.hasFrame = false;
  // The layout request fails here, so the application has no area to place the view in and must
  // leave it alone.
  app.ApplyDisplaySize();
  EXPECT_TRUE(host.moves.empty());
}

// These commands work without a world or a placed view. An unknown number is refused and returns
// false.
TEST_F(ApplicationTest, CommandsThatOpenDialogsOrClose) {
  EXPECT_TRUE(app.OnCommand(kCmdAbout));
  EXPECT_TRUE(app.OnCommand(kCmdAboutMaker));
  EXPECT_TRUE(app.OnCommand(kCmdQuickHelp));
  EXPECT_EQ(host.dialogs, (std::vector<CommandId>{kCmdAbout, kCmdAboutMaker, kCmdQuickHelp}));
  EXPECT_TRUE(app.OnCommand(kCmdExit));
  EXPECT_EQ(host.closes, 1);
  EXPECT_FALSE(app.OnCommand(12345));
}

TEST_F(ApplicationTest, MusicStartsWithTheWorldAndTheCommandSwitchesIt) {
  ShowFrame();
  FakeSettingsStore store;
  app.ReadSettings(store);
  ASSERT_TRUE(Load().ok());
  EXPECT_EQ(player.calls, (std::vector<std::string>{"close all", "open VAVODOR.MID", "play"}));
  EXPECT_TRUE(app.GetCommandState(kCmdMusic).checked);
  // Forgets the on and off pair from loading, so that what follows comes from the Music command.
  host.waitCursor.clear();
  app.OnCommand(kCmdMusic);
  EXPECT_FALSE(app.GetCommandState(kCmdMusic).checked);
  EXPECT_TRUE(host.waitCursor.empty());  // only starting shows the wait cursor
  app.OnCommand(kCmdMusic);
  EXPECT_EQ(host.waitCursor, (std::vector<bool>{true, false}));
  app.SaveSettings(store);
  // The command ran twice, off and on again, so the state at the time of saving is on.
  EXPECT_EQ(store.Get("VavOdor", "Music"), 1);
}

// An empty store starts music when there is a device, as the test above shows. Without one, the 0
// that is saved comes from the missing device, and the player gets no call at all, not even to
// close.
TEST_F(ApplicationTest, WithoutASoundDeviceMusicIsSavedOff) {
  player.device = false;
  ShowFrame();
  FakeSettingsStore store;
  app.ReadSettings(store);
  ASSERT_TRUE(Load().ok());
  EXPECT_FALSE(app.GetCommandState(kCmdMusic).checked);
  app.SaveSettings(store);
  EXPECT_EQ(store.Get("VavOdor", "Music"), 0);
  EXPECT_TRUE(player.calls.empty());
}

}  // namespace
}  // namespace vavodor
