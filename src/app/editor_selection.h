// The editor's selection in the window: what a pick of the view makes the map's selection, and how
// the status bar names what is selected.
//
// A picked wall becomes the selected wall and the sector of its region the selected sector; a
// picked floor or ceiling selects its sector and clears the selected wall; a picked bitmap or
// polygon object becomes the selected object of its kind and leaves the other selections as they
// were, so the sector commands keep their target. A pick of nothing changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/pick.h"

namespace vavodor {

class EditorSession;
class Map;
struct Sector;

// The names the status bar gives textures and object templates, by index: from "MTXTS.TXT"
// (upper case, without ".BIN"), "MBMPOBJS.TXT" and "MPLYOBJS.TXT" (without ".BOD").
struct WorldNames {
  std::vector<std::string> textures;
  std::vector<std::string> bitmapTemplates;
  std::vector<std::string> polygonTemplates;
};
// A list that cannot be read leaves its names empty; the texts then give numbers.
WorldNames ReadWorldNames(EditorSession& session);

// True when the pick named something and the selection was set.
bool SelectPicked(Map& map, const PickResult& pick);
// Escape: nothing selected.
void ClearSelection(Map& map);

// The message pane's text for the selection, empty when nothing is selected:
//   "Wall 57 (sector 3): STONE, flags 0x008"
//   "Sector 3: floor 0, ceiling 256, intensity 0"
//   "Bitmap object TREE at (120, 0, -340), height 0"
//   "Polygon object CUBE at (0, 16, 200), height 10"
// A selected sector other than the selected wall's is named after it; the objects follow, all
// joined by "; ".
std::string SelectionText(const Map& map, const WorldNames& names);
// The sector's text alone, as above.
std::string SectorText(const Map& map, const Sector& sector);

}  // namespace vavodor
