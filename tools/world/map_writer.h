// Writing a compiled map as the "MAP.RAM" archive entry, in the layout of world/map_format.h:
// the header with its 8 uninterpreted bytes left zero, the vertices, the wall, region and sector
// records.
#pragma once

#include <cstdint>
#include <vector>

#include "compiled_map.h"

namespace vavodor::world {

std::vector<uint8_t> MapRamBytes(const CompiledMap& map);

}  // namespace vavodor::world
