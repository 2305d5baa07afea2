#include "display/display_probe.h"
#include "display/presenter_gl.h"

namespace vavodor {

Presentation StartPresentation(int32_t doNotUse, int32_t forceOrientation) {
  Presentation result;
  result.state = ProbeDisplay(doNotUse, forceOrientation, GpuPathAvailable());
  if (result.state.accelerated) {
    result.presenter = CreateAcceleratedPresenter(&result.error);
    if (result.presenter != nullptr) {
      return result;
    }
    // The GPU could not start the lookup after all: the plain path, and the record says so.
    result.state = ProbeDisplay(doNotUse, forceOrientation, false);
  }
  std::string plainError;
  result.presenter = CreatePlainPresenter(&plainError);
  if (result.presenter == nullptr) {
    result.error = result.error.empty() ? plainError : result.error + "; " + plainError;
  }
  return result;
}

}  // namespace vavodor
