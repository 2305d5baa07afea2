/*
 * Moves the program's settings between a SettingsStore and the structures used at run time.
 * Reading takes the raw values first and mends them afterwards, so that a damaged entry cannot
 * reach the display model or the returned settings. Writing stores the values as they stand, apart
 * from the run count, which it raises first.
 */
#include "app/settings.h"

#include "app/frame_rate.h"
#include "display/display_probe.h"

namespace vavodor {
namespace {

constexpr int32_t kMinStoredWidth = 8;  // low detail halves it, and the canvas needs 4
constexpr int32_t kMinStoredHeight = 2;

bool SaneStoredSize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight) {
  return width >= kMinStoredWidth && height >= kMinStoredHeight && width <= screenWidth &&
         height <= screenHeight;
}

}  // namespace

AppSettings ReadAppSettings(SettingsStore& store, DisplayModel& model, int32_t screenWidth,
                            int32_t screenHeight) {
  // Kept before the reads overwrite the model, as the size to return to if the stored one is
  // refused.
  const int32_t defaultWidth = model.displayWidth;
  const int32_t defaultHeight = model.displayHeight;
  model.displaySize = store.GetInt(kAppSection, kDisplaySizeKey, model.displaySize);
  model.displayWidth = store.GetInt(kAppSection, kWidthKey, model.displayWidth);
  model.displayHeight = store.GetInt(kAppSection, kHeightKey, model.displayHeight);
  model.displaySize = store.GetInt(kAppSection, kDisplaySizeKey, model.displaySize);
  model.highDetail = store.GetInt(kAppSection, kHighDetailKey, model.highDetail);
  AppSettings settings;
  settings.music = store.GetInt(kAppSection, kMusicKey, 1);
  settings.numRuns = store.GetInt(kAppSection, kNumRunsKey, 0);
  settings.frameRate = store.GetInt(kAppSection, kFrameRateKey, kDefaultFrameRate);
  settings.renderThreads = store.GetInt(kAppSection, kRenderThreadsKey, 0);

  // Rounds down to a multiple of 4 before the size is checked: 643 becomes 640, 11 becomes 8 and
  // passes, and 7 becomes 4 and is refused.
  model.displayWidth &= ~3;
  // Width and height are replaced together, so a bad height also discards a good width and the
  // pair never mixes stored and default values. The fallback itself is not checked against the
  // screen.
  if (!SaneStoredSize(model.displayWidth, model.displayHeight, screenWidth, screenHeight)) {
    model.displayWidth = defaultWidth;
    model.displayHeight = defaultHeight;
  }
  // Any non-zero value is on: the toggles compute 1 − value, which from 2 would never reach 0.
  model.highDetail = model.highDetail != 0 ? 1 : 0;
  settings.music = settings.music != 0 ? 1 : 0;
  if (settings.numRuns < 0) {
    settings.numRuns = 0;
  }
  if (settings.frameRate < 0 || settings.frameRate > kMaxFrameRate) {
    settings.frameRate = kDefaultFrameRate;
  }
  if (settings.renderThreads < 0 || settings.renderThreads > kMaxRenderThreads) {
    settings.renderThreads = 0;
  }
  return settings;
}

void WriteAppSettings(SettingsStore& store, const DisplayModel& model, AppSettings& settings) {
  // Raises the count in the caller's structure too, so each call counts as another run.
  ++settings.numRuns;
  store.WriteInt(kAppSection, kDisplaySizeKey, model.displaySize);
  store.WriteInt(kAppSection, kWidthKey, model.displayWidth);
  store.WriteInt(kAppSection, kHeightKey, model.displayHeight);
  store.WriteInt(kAppSection, kMusicKey, settings.music);
  store.WriteInt(kAppSection, kHighDetailKey, model.highDetail);
  store.WriteInt(kAppSection, kNumRunsKey, settings.numRuns);
  store.WriteInt(kAppSection, kFrameRateKey, settings.frameRate);
  store.WriteInt(kAppSection, kRenderThreadsKey, settings.renderThreads);
}

PresentationSettings ReadPresentationSettings(SettingsStore& store) {
  PresentationSettings s;
  // Neither value is range-checked here; the caller receives what the store returns.
  s.doNotUse = store.GetInt(kDisplaySection, kDoNotUseKey, kDisplaySettingDefault);
  s.forceOrientation = store.GetInt(kDisplaySection, kForceOrientationKey, kDisplaySettingDefault);
  return s;
}

}  // namespace vavodor
