// Shows the editor's selection in the view: an outline over the picture, blinking, of the selected
// wall, the floor of the selected sector where it was drawn, and the selected objects, taken from
// the places the renderer gave them in the last frame. One call, drawn with Dear ImGui under every
// window, so that a mark drawn into the frame itself can take its place.
#pragma once

#include <cstdint>

#include "app/view_mapping.h"

namespace vavodor {

class Map;

// milliseconds: a wrapping clock for the blink.
void MarkSelection(const Map& map, const ViewPicture& picture, uint32_t milliseconds);

}  // namespace vavodor
