// The surfaces the Build commands and the Textures window's Apply act on, and how a texture is
// put on one: the floor or ceiling of the map's selected sector (else of the sector the camera
// stands in), or the selected wall (else none).
#pragma once

#include <cstdint>
#include <string_view>

namespace vavodor {

class EditorSession;
class Map;
struct Sector;
struct Wall;

enum class TextureSurface { kNone, kFloor, kWall, kCeiling };

inline constexpr std::string_view kNoWallSelected = "No wall is selected";
inline constexpr std::string_view kNoSectorToEdit =
    "No sector is selected, and the camera stands in none";

// The map's selected sector, else the camera's; null when there is neither.
Sector* TargetSector(EditorSession& session);

// The surface's texture index now: the floor's or ceiling's of sector, or wall's.
uint32_t TextureOf(TextureSurface surface, const Sector* sector, const Wall* wall);
// Sets the texture (index and reference together) and makes index the map's current texture of
// that kind of surface. sector is used for floors and ceilings, wall for walls.
void PutTexture(Map& map, TextureSurface surface, Sector* sector, Wall* wall, uint32_t index);

}  // namespace vavodor
