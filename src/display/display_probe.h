// The start-up decision between the two presentation paths. The accelerated path (an 8-bit
// texture looked up through the palette in a shader) is used unless the settings switch it off
// or the GPU cannot run it; it lays surfaces out top-down unless told otherwise. The plain path
// converts frames on the CPU and always works bottom-up.
//
// The application reads the two settings from the section "WinG" of the settings file (the old
// names keep old settings files working), asks the presenter library whether the GPU path can
// start (display/presenter_gl.h does all of it in one call), and calls ProbeDisplay once, before
// the engine creates its surface.
#pragma once

#include <cstdint>
#include <string>

#include "display/display_state.h"

namespace vavodor {

inline constexpr const char* kDisplaySection = "WinG";
inline constexpr const char* kDoNotUseKey = "Do Not Use";                 // non-zero: plain path
inline constexpr const char* kForceOrientationKey = "Force Orientation";  // 0, kBottomUp, kTopDown
inline constexpr int32_t kDisplaySettingDefault = 0;                      // both keys

// The row order the accelerated path takes when not forced: uploading costs the same either
// way, and top-down needs no mirroring anywhere.
inline constexpr int32_t kRecommendedOrientation = kTopDown;

// The decision alone, without touching displayState. accelerated = doNotUse is 0 and the GPU
// path is available. The orientation is forceOrientation when accelerated and it is kBottomUp or
// kTopDown, the recommended one when accelerated otherwise, and kBottomUp on the plain path.
// colorUsage is always kRgbColors.
DisplayState ChooseDisplay(int32_t doNotUse, int32_t forceOrientation, bool gpuPathAvailable);

// ChooseDisplay, stored into displayState; returns the stored record.
DisplayState ProbeDisplay(int32_t doNotUse, int32_t forceOrientation, bool gpuPathAvailable);

// The About dialog's line on the path in use: "Accelerated presentation is being used,
// orientation is top-down" (or "bottom-up"), or "Accelerated presentation is not being used".
std::string PresentationAboutText(const DisplayState& state);

}  // namespace vavodor
