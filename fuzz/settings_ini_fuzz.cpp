// The settings file: the input is TARVELIN.INI, read at start-up as the program reads it (the
// presentation keys, then the "VavOdor" section for a 1920 × 1080 screen), and written back at
// exit with one more run. The file written must read back as what was written, and must keep the
// presentation keys the program never writes.
#include <cstdint>
#include <string>

#include "app/display_size.h"
#include "app/ini_settings_store.h"
#include "app/settings.h"
#include "display/display_probe.h"
#include "fuzz_support.h"

namespace {

using vavodor::fuzz::Fail;

constexpr int32_t kScreenWidth = 1920;
constexpr int32_t kScreenHeight = 1080;

void Expect(vavodor::SettingsStore& store, const char* section, const char* key, int32_t value) {
  const int32_t got = store.GetInt(section, key, value == 0 ? 1 : 0);
  if (got != value)
    Fail(std::string("[") + section + "] " + key + " was written as " + std::to_string(value) +
         " and reads back as " + std::to_string(got));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("TARVELIN.INI");
  vavodor::fuzz::WriteFile(path, data, size);

  vavodor::IniSettingsStore startStore(path);
  const vavodor::PresentationSettings presentation = vavodor::ReadPresentationSettings(startStore);
  vavodor::DisplayModel model = vavodor::DisplayModel::ForScreen(kScreenWidth, kScreenHeight);
  vavodor::IniSettingsStore store(path);
  vavodor::AppSettings settings =
      vavodor::ReadAppSettings(store, model, kScreenWidth, kScreenHeight);
  model.ApplyStored(false);

  vavodor::IniSettingsStore exitStore(path);
  vavodor::WriteAppSettings(exitStore, model, settings);
  if (const vavodor::Status saved = exitStore.Save(); !saved.ok())
    Fail("the settings cannot be saved: " + saved.message());

  vavodor::IniSettingsStore again(path);
  const char* app = vavodor::kAppSection;
  Expect(again, app, vavodor::kDisplaySizeKey, model.displaySize);
  Expect(again, app, vavodor::kWidthKey, model.displayWidth);
  Expect(again, app, vavodor::kHeightKey, model.displayHeight);
  Expect(again, app, vavodor::kMusicKey, settings.music);
  Expect(again, app, vavodor::kHighDetailKey, model.highDetail);
  Expect(again, app, vavodor::kNumRunsKey, settings.numRuns);
  Expect(again, app, vavodor::kFrameRateKey, settings.frameRate);
  const vavodor::PresentationSettings kept = vavodor::ReadPresentationSettings(again);
  if (kept.doNotUse != presentation.doNotUse ||
      kept.forceOrientation != presentation.forceOrientation)
    Fail("writing the settings changed the presentation keys");
  return 0;
}
