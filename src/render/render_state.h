// The one record every drawer of a frame works from: what is fixed for the frame (canvas, camera,
// projection constants, row stride), filled by BeginFrame at the start of DrawFrame, and what is
// fixed while one region is drawn (its sector and clip window), set by the sector renderer
// through SetRegion. Its camera is the one camera of the frame: nothing else holds it.
// frameNumber stamps regions and objects so each is projected at most once per frame.
// One record per thread: a frame drawn in column strips (render/frame_threads.h) gives each
// worker its own copy of the frame part, its own region part and its own columns; the drawers only
// read it.
#pragma once

#include <cstdint>

namespace vavodor {

class Camera;
class Canvas;
class PickBuffer;
struct Sector;

// A screen rectangle in whole pixels; right and bottom are exclusive.
struct ClipWindow {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct RenderState {
  Canvas* canvas = nullptr;
  const Camera* currentCamera = nullptr;  // drawing the frame
  int32_t eyeY = 0;                       // world units
  int32_t viewAngle = 0;                  // the camera's yaw, 1/2048 turn
  int32_t focal = 0;                      // pixels
  int32_t focalScaled = 0;                // 22.10
  int32_t centerColumn = 0;
  int32_t centerScaled = 0;         // 22.10
  int32_t horizonRow = 0;           // height / 2 + 2 × pitch
  int32_t horizonScaled = 0;        // 22.10
  int32_t rowStride = 0;            // bytes from a pixel to the one below: ±width by the row order
  PickBuffer* pick = nullptr;       // records what draws each pixel; null unless picking
  Sector* currentSector = nullptr;  // of the region being drawn
  ClipWindow clipWindow;            // of the region being drawn
  // The columns and rows this thread writes, [columnsLeft, columnsRight) × [rowsTop, rowsBottom):
  // the whole canvas unless the frame is drawn in pieces (no limit before the first frame). The
  // clip window still shapes every surface as for the whole canvas; these only keep the writes to
  // the piece, so that the pieces together are exactly the frame drawn at once.
  int32_t columnsLeft = 0;
  int32_t columnsRight = INT32_MAX;
  int32_t rowsTop = 0;
  int32_t rowsBottom = INT32_MAX;
};

extern thread_local constinit RenderState renderState;
// The current frame, 0 before the first; after a wrap it restarts at 1.
extern uint32_t frameNumber;

// Advances frameNumber (on a wrap every region of the camera's map is stamped 0 so it is
// projected again) and fills the frame part of renderState from the camera and the canvas; pick,
// when given, records the frame (render/pick_buffer.h).
void BeginFrame(const Camera& camera, Canvas& canvas, PickBuffer* pick = nullptr);
void SetRegion(Sector* sector, const ClipWindow& window);
// Forgets the camera, canvas and sector of the last frame, whose owner is about to free them;
// frameNumber goes on.
void ClearRenderState();

}  // namespace vavodor
