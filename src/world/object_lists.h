// The four object lists of the archive: the two template lists the map loader reads
// ("MBMPOBJS.TXT" bitmap-object templates, "MPLYOBJS.TXT" polygon bodies) and the two placement
// lists the engine reads after the map ("ABMPOBJS.TXT", "APLYOBJS.TXT").
//
// Every loader walks its entry with WalkList (data/text_list.h), one entry per line, and returns
// the number of lines handled. Placed objects are owned by the map (Map::placedObjects) and
// listed at the head of its bitmapObjects or polygonObjects, so the lists run in the reverse
// order of the file. A failure names the entry, the line and the bad value; what was loaded
// before it stays. Single-threaded.
#pragma once

#include <cstdint>

#include "data/status.h"

namespace vavodor {

class Map;
class ResMgr;

// Line n: a name, then either a sprite index (a still picture) or a word beginning with A, a
// frame count f, f sprite indices and one more number (an animation). Fills
// bitmapObjectTemplates[n] and sets bitmapObjectTemplateCount. Sprite indices must be below
// spriteImageCount.
Status ReadBitmapObjectTemplates(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount);

// Line n: the name of a ".BOD" body entry (the rest of the line is ignored), loaded into
// polygonObjectTemplates[n]; sets polygonObjectTemplateCount.
Status ReadPolygonObjectTemplates(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount);

// Each line (world/map_format.h) places a copy of a bitmap-object template at (x, z), height above
// the floor there. The saved y is not used.
Status ReadPlacedBitmapObjects(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount);

// Each line places a copy of a polygon body at (x, z), turned by its three angles, resting on
// the floor and raised by its height, with the face colour row for all of its faces. Spin rates
// are new at every load: six std::rand draws per object, the magnitudes of x, y and z (5 … 54)
// and then their signs.
Status ReadPlacedPolygonObjects(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount);

}  // namespace vavodor
