/*
 * Fills the calling thread's renderState for a frame and swaps its region part as drawing moves
 * on. BeginFrame leaves the sector and clip window untouched, so SetRegion must run before a
 * drawer reads them.
 */
#include "render/render_state.h"

#include "render/canvas.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {

thread_local constinit RenderState renderState;
uint32_t frameNumber = 0;

void BeginFrame(const Camera& camera, Canvas& canvas, PickBuffer* pick) {
  ++frameNumber;
  // Unsigned, so 4294967295 + 1 gives 0. A region is projected when its stamp is below
  // frameNumber, which no stamp could be in a frame numbered 0.
  if (frameNumber == 0) {
    // Stamps of the old cycle would look newer than the frame: project everything again.
    frameNumber = 1;
    if (camera.map != nullptr) {
      for (Region& region : camera.map->regions)
        region.frameStamp = 0;
    }
  }
  renderState.canvas = &canvas;
  renderState.currentCamera = &camera;
  renderState.eyeY = camera.y;
  renderState.viewAngle = camera.yaw;
  renderState.focal = canvas.focal;
  renderState.focalScaled = canvas.focal * 1024;
  renderState.centerColumn = canvas.centerColumn;
  renderState.centerScaled = canvas.centerColumn * 1024;
  renderState.horizonRow = canvas.pitch + canvas.shiftedHalfHeight;
  renderState.horizonScaled = renderState.horizonRow * 1024;
  renderState.rowStride = canvas.orientation == kTopDown ? canvas.width : -canvas.width;
  renderState.pick = pick;
  // The whole canvas; strip threads narrow these limits in their own copies.
  renderState.columnsLeft = 0;
  renderState.columnsRight = canvas.width;
  renderState.rowsTop = 0;
  renderState.rowsBottom = canvas.height;
}

void SetRegion(Sector* sector, const ClipWindow& window) {
  renderState.currentSector = sector;
  renderState.clipWindow = window;
}

void ClearRenderState() {
  renderState = RenderState{};
}

}  // namespace vavodor
