#include "display/display_probe.h"

namespace vavodor {

DisplayState ChooseDisplay(int32_t doNotUse, int32_t forceOrientation, bool gpuPathAvailable) {
  DisplayState state;
  state.accelerated = doNotUse == 0 && gpuPathAvailable;
  state.colorUsage = kRgbColors;
  if (!state.accelerated) {
    state.orientation = kBottomUp;
  } else if (forceOrientation == kBottomUp || forceOrientation == kTopDown) {
    state.orientation = forceOrientation;
  } else {
    // Values other than the two row orders would leave the surfaces and the canvas disagreeing
    // about memory; they count as "not forced".
    state.orientation = kRecommendedOrientation;
  }
  return state;
}

DisplayState ProbeDisplay(int32_t doNotUse, int32_t forceOrientation, bool gpuPathAvailable) {
  displayState = ChooseDisplay(doNotUse, forceOrientation, gpuPathAvailable);
  return displayState;
}

std::string PresentationAboutText(const DisplayState& state) {
  if (!state.accelerated) {
    return "Accelerated presentation is not being used";
  }
  return std::string("Accelerated presentation is being used, orientation is ") +
         (state.orientation == kBottomUp ? "bottom-up" : "top-down");
}

}  // namespace vavodor
