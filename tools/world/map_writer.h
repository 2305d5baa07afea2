// Writing a compiled map as the "MAP.RAM" archive entry: the 24-byte header (8 bytes left zero,
// then the vertex, wall, region and sector counts), the vertices with their second coordinate
// stored as −z, the 28-byte wall records, the region and the sector records; all fields 32-bit
// little-endian.
#pragma once

#include <cstdint>
#include <vector>

#include "compiled_map.h"

namespace vavodor::world {

std::vector<uint8_t> MapRamBytes(const CompiledMap& map);

}  // namespace vavodor::world
