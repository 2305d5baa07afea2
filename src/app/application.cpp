/*
 * Carries out commands and the world load by changing the display model, then pushing the new size
 * to the engine and the view. A size command passes the enabled check, alters the model and ends
 * in ApplyDisplaySize, which calls PlaceView; a view that changed size leads back into
 * ApplyDisplaySize until it settles or the depth limit stops it. ReadSettings comes before
 * LoadWorld, which uses the music switch and thread count it read.
 */
#include "app/application.h"

#include <cstdio>

#include "app/app_strings.h"

namespace vavodor {
namespace {

// Each placement can resize the view once more; a stable size ends the cycle long before this.
constexpr int32_t kMaxPlaceDepth = 4;

}  // namespace

Application::Application(ShellHost& host, MusicPlayer& player, int32_t screenWidth,
                         int32_t screenHeight)
    : host(host),
      screenWidth(screenWidth),
      screenHeight(screenHeight),
      display(DisplayModel::ForScreen(screenWidth, screenHeight)),
      fpsCounter(host.Milliseconds()),
      music(player) {}

Application::~Application() = default;

bool Application::ReadSettings(SettingsStore& store) {
  settings = ReadAppSettings(store, display, screenWidth, screenHeight);
  music.SetOn(settings.music);
  return settings.numRuns == 0;
}

Status Application::LoadWorld(std::unique_ptr<ScreenEngine> newEngine, const char* archiveName,
                              int32_t orientation, uint32_t seed) {
  host.SetWaitCursor(true);
  music.Init();
  if (music.IsAvailable() && music.IsOn() == 1) {
    music.Play(kMusicName);
  }
  // Loading works on the local pointer, so a failure destroys that engine on return and leaves the
  // member null, which also keeps SaveSettings from writing.
  Status status =
      newEngine->Load(display.renderWidth, display.renderHeight, orientation, archiveName, seed);
  if (!status) {
    host.SetWaitCursor(false);
    return status;
  }
  newEngine->SetRenderThreads(settings.renderThreads);
  // Must precede ApplyDisplaySize, which resizes only the engine held in the member.
  engine = std::move(newEngine);
  display.ApplyStored(windowModeAllowed);
  ApplyDisplaySize();
  host.SetWaitCursor(false);
  return status;
}

bool Application::SaveSettings(SettingsStore& store) {
  if (!engine) {
    return false;
  }
  // The switch may have been toggled since ReadSettings, so its present state is copied back
  // before writing.
  settings.music = music.IsOn();
  WriteAppSettings(store, display, settings);
  music.Shutdown();
  return true;
}

CommandState Application::GetCommandState(CommandId command) const {
  return CommandStateFor(command, {display, viewArea, windowModeAllowed, music.Checked()});
}

bool Application::OnCommand(CommandId command) {
  if (!GetCommandState(command).enabled) {
    return false;
  }
  switch (command) {
    case kCmdNormal:
      display.SetNormal();
      break;
    case kCmdDoubled:
      display.SetDoubled();
      break;
    case kCmdWindow:
      display.SetWindow(windowModeAllowed);
      break;
    case kCmdBigger:
      display.Scale(kBiggerFactor);
      break;
    case kCmdSmaller:
      display.Scale(kSmallerFactor);
      break;
    case kCmdHighDetail:
      display.ToggleHighDetail();
      break;
    case kCmdMusic:
      ToggleMusic();
      return true;
    case kCmdExit:
      host.CloseFrame();
      return true;
    case kCmdAbout:
    case kCmdAboutMaker:
    case kCmdQuickHelp:
      host.OpenDialog(command);
      return true;
    default:
      return false;
  }
  // Only the size and detail commands get here; the others have returned above.
  ApplyDisplaySize();
  return true;
}

void Application::ToggleMusic() {
  const bool starting = music.IsOn() != 1;
  if (starting) {
    host.SetWaitCursor(true);
  }
  music.Toggle(kMusicName);
  if (starting) {
    host.SetWaitCursor(false);
  }
}

void Application::OnFrameSized(const FrameLayout& layout) {
  viewArea = AreaBetweenBars(layout);
}

void Application::ApplyDisplaySize() {
  FrameLayout layout;
  if (!host.GetFrameLayout(layout)) {
    return;
  }
  const Rect area = AreaBetweenBars(layout);
  // An area of 647 by 487 lets the picture be fitted to 640 by 480.
  display.FitTo(area.right - area.left - 7, area.bottom - area.top - 7);
  if (engine) {
    engine->Resize(display.renderWidth, display.renderHeight);
  }
  PlaceView();
  // Read after the engine and view have changed, so the new measurement starts once that work is
  // done.
  fpsCounter.Restart(host.Milliseconds());
}

void Application::PlaceView() {
  display.UpdateDisplayedSize();
  FrameLayout layout;
  if (!host.GetFrameLayout(layout)) {
    return;
  }
  const ViewPlacement placement = display.PlaceIn(AreaBetweenBars(layout));
  if (engine) {
    engine->SetDestSize({display.displayWidth, display.displayHeight});
  }
  // MoveView runs before the depth is tested, so one outer call places the view at most five
  // times: at depths 0 to 4, the last ignoring a further size change.
  if (host.MoveView(placement) && placeDepth < kMaxPlaceDepth) {
    ++placeDepth;
    OnViewSized();
    --placeDepth;
  }
}

std::string Application::SizePaneText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%i x %i  (%s)", display.displayWidth, display.displayHeight,
                display.highDetail ? "High" : "Low");
  return text;
}

}  // namespace vavodor
