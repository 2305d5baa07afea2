// The three archive entries Save All stores, made from the world as it is now: the map image and
// the two lists of placed objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

class Map;

// "MAP.RAM" as loaded, with every wall's texture index and flags, and every sector's floor and
// ceiling heights, texture indices and flags and its intensity + 128, written into their
// records; every other byte as it was. Fails, naming the record, when the image does not hold the
// records the map has.
Status PatchedMapImage(const Map& map, std::vector<uint8_t>& image);

// "ABMPOBJS.TXT": "template x y z height flags" per line, ended CR LF. "APLYOBJS.TXT": "template
// x y z rotX yaw rotZ height faceColour red green blue flags". The lines come in the order the
// objects were read (the lists hold the newest first), objects added since then last; deleted
// objects are left out. So a list that is loaded and saved unchanged keeps its order.
std::string PlacedBitmapObjectsText(const Map& map);
std::string PlacedPolygonObjectsText(const Map& map);

// How many objects of the list the texts above write.
int32_t SavedObjectCount(const Map& map, bool polygons);

}  // namespace vavodor
