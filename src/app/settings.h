// The settings file "TARVELIN.INI": its sections and keys, and the order in which the program
// reads and writes them. Values are integers written as signed decimal text. The file itself is
// behind SettingsStore, so the order can be checked without a file.
#pragma once

#include <cstdint>

#include "app/display_size.h"

namespace vavodor {

inline constexpr const char* kAppSection = "VavOdor";
inline constexpr const char* kDisplaySizeKey = "DisplaySize";
inline constexpr const char* kWidthKey = "Width";
inline constexpr const char* kHeightKey = "Height";
inline constexpr const char* kHighDetailKey = "HighDetail";
inline constexpr const char* kMusicKey = "Music";
inline constexpr const char* kNumRunsKey = "NumRuns";
inline constexpr const char* kFrameRateKey = "FrameRate";  // frames per second, 0: no cap
// Threads that draw each frame: 0 one per core, 1 the calling thread alone.
inline constexpr const char* kRenderThreadsKey = "RenderThreads";
inline constexpr int32_t kMaxRenderThreads = 256;

// A profile of sections of integer keys, as the Windows profile functions see one.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value of the key; fallback when the section or the key is absent, and when its value is
  // not a whole number of 32 bits ("abc", "30fps"), so an unreadable value is its default.
  virtual int32_t GetInt(const char* section, const char* key, int32_t fallback) = 0;
  virtual void WriteInt(const char* section, const char* key, int32_t value) = 0;
};

// What the "VavOdor" section holds besides the display state.
struct AppSettings {
  int32_t music = 1;
  int32_t numRuns = 0;
  int32_t frameRate = 30;
  int32_t renderThreads = 0;
};

// The "VavOdor" section, read in the order DisplaySize, Width, Height, DisplaySize again (the
// value just read as default), HighDetail, Music, NumRuns, FrameRate, then RenderThreads. The
// display keys default to model's current values, which they replace; the width loses its two low
// bits. Mended: a stored size the canvas cannot take (a width below 8 or a height below 2 after the
// low bits are cleared, either larger than the screen) falls back to the size model had;
// HighDetail and Music other than 0 are 1; a negative run count, a frame rate below 0 or above
// the maximum, and a thread count below 0 or above kMaxRenderThreads, are their defaults.
AppSettings ReadAppSettings(SettingsStore& store, DisplayModel& model, int32_t screenWidth,
                            int32_t screenHeight);

// Adds one run, then writes DisplaySize, Width, Height, Music, HighDetail, NumRuns, FrameRate and
// RenderThreads in this order.
void WriteAppSettings(SettingsStore& store, const DisplayModel& model, AppSettings& settings);

// The two keys of section "WinG" that choose the presentation (display/display_probe.h), read
// at start-up and never written.
struct PresentationSettings {
  int32_t doNotUse = 0;
  int32_t forceOrientation = 0;
};
PresentationSettings ReadPresentationSettings(SettingsStore& store);

}  // namespace vavodor
