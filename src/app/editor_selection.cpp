/*
 * Turns a pick of the view into the map's selection and describes that selection in words.
 * SelectPicked sets the map's selected pointers, and SelectionText later reads them and builds one
 * part for each thing selected. Numbers in the text are positions in the map's arrays, and names
 * come from lists that ReadWorldNames loads beforehand. An unreadable list costs only the names,
 * as the text then shows the index.
 */
#include "app/editor_selection.h"

#include <cctype>
#include <cstdio>

#include "editor/add_object_dialog.h"
#include "editor/editor_session.h"
#include "editor/list_names.h"
#include "world/map.h"

namespace vavodor {
namespace {

// Walls are compared by address, not by content. The first region that lists the wall gives the
// sector; null if none does, and the text then leaves the sector out.
const Sector* RegionSectorOf(const Map& map, const Wall& wall) {
  for (const Region& region : map.regions) {
    for (const Wall* w : region.walls) {
      if (w == &wall) {
        return region.sector;
      }
    }
  }
  return nullptr;
}

// Falls back to the kind and number when the index is negative, past the end or has an empty name:
// index 12 of a shorter texture list gives "texture 12".
std::string Name(const std::vector<std::string>& names, int64_t index, const char* kind) {
  if (index >= 0 && static_cast<uint64_t>(index) < names.size() &&
      !names[static_cast<size_t>(index)].empty()) {
    return names[static_cast<size_t>(index)];
  }
  return std::string(kind) + " " + std::to_string(index);
}

std::string Position(const WorldObject& object) {
  return "(" + std::to_string(object.x) + ", " + std::to_string(object.y) + ", " +
         std::to_string(object.z) + "), height " + std::to_string(object.GetHeight());
}

// Subtracts addresses, so the record must be an element of this very array; a copy of it would
// give a meaningless number.
int64_t IndexIn(const auto& records, const auto* record) {
  return record - records.data();
}

}  // namespace

WorldNames ReadWorldNames(EditorSession& session) {
  WorldNames names;
  if (ReadListNames(session.GetResMgr(), "MTXTS.TXT", names.textures).ok()) {
    for (std::string& name : names.textures) {
      for (char& c : name) {
        // The cast to unsigned char is required because toupper is undefined for negative values,
        // which a plain char can hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      // Upper-casing comes first so that the ending matches in either case: "stone.bin" becomes
      // "STONE.BIN" and then "STONE".
      name = WithoutEnding(name, ".BIN");
    }
  } else {
    // Drops whatever a failed read may have left, so that no part of a list is used as names.
    names.textures.clear();
  }
  if (!ReadObjectNames(session, ObjectKind::kBitmap, names.bitmapTemplates).ok()) {
    names.bitmapTemplates.clear();
  }
  if (!ReadObjectNames(session, ObjectKind::kPolygon, names.polygonTemplates).ok()) {
    names.polygonTemplates.clear();
  }
  return names;
}

bool SelectPicked(Map& map, const PickResult& pick) {
  using Kind = PickResult::Kind;
  switch (pick.kind) {
    case Kind::kWall:
      // Each case tests its pointer before it sets anything, so a false result means an unchanged
      // selection.
      if (pick.wall == nullptr) {
        return false;
      }
      map.SetSelectedWall(pick.wall);
      // Passed on untested: a wall picked without a sector clears the selected sector.
      map.SetSelectedSector(pick.sector);
      return true;
    case Kind::kFloor:
    case Kind::kCeiling:
      if (pick.sector == nullptr) {
        return false;
      }
      // The wall has to go, because the host's tint lights a sector only while no wall is
      // selected.
      map.SetSelectedWall(nullptr);
      map.SetSelectedSector(pick.sector);
      return true;
    case Kind::kBitmapObject:
      if (pick.bitmapObject == nullptr) {
        return false;
      }
      map.SetSelectedBitmapObject(pick.bitmapObject);
      return true;
    case Kind::kPolygonObject:
      if (pick.polygonObject == nullptr) {
        return false;
      }
      map.SetSelectedPolygonObject(pick.polygonObject);
      return true;
    case Kind::kNothing:
      break;
  }
  return false;
}

void ClearSelection(Map& map) {
  map.SetSelectedWall(nullptr);
  map.SetSelectedSector(nullptr);
  map.SetSelectedBitmapObject(nullptr);
  map.SetSelectedPolygonObject(nullptr);
}

std::string SectorText(const Map& map, const Sector& sector) {
  return "Sector " + std::to_string(IndexIn(map.sectors, &sector)) + ": floor " +
         std::to_string(sector.floorHeight) + ", ceiling " + std::to_string(sector.ceilingHeight) +
         ", intensity " + std::to_string(sector.intensity);
}

std::string SelectionText(const Map& map, const WorldNames& names) {
  std::vector<std::string> parts;
  // Stays null without a selected wall, so a selected sector is then always described below.
  const Sector* wallSector = nullptr;
  if (const Wall* wall = map.selectedWall) {
    wallSector = RegionSectorOf(map, *wall);
    char flags[16];
    // Pads to three hex digits, so 8 gives "0x008". Larger values take more digits, and a 32-bit
    // one still fits, with 11 characters including the terminator.
    std::snprintf(flags, sizeof flags, "0x%03X", wall->flags);
    std::string text = "Wall " + std::to_string(IndexIn(map.walls, wall));
    if (wallSector != nullptr) {
      text += " (sector " + std::to_string(IndexIn(map.sectors, wallSector)) + ")";
    }
    text += ": " + Name(names.textures, wall->textureIndex, "texture") + ", flags " + flags;
    parts.push_back(std::move(text));
  }
  // The wall's part has already named its own sector, so only a different one gets a part.
  if (map.selectedSector != nullptr && map.selectedSector != wallSector) {
    parts.push_back(SectorText(map, *map.selectedSector));
  }
  if (const BitmapObject* object = map.selectedBitmapObject) {
    parts.push_back("Bitmap object " +
                    Name(names.bitmapTemplates, object->GetTypeIndex(), "template") + " at " +
                    Position(*object));
  }
  if (const PolygonObject* object = map.selectedPolygonObject) {
    parts.push_back("Polygon object " +
                    Name(names.polygonTemplates, object->GetTypeIndex(), "template") + " at " +
                    Position(*object));
  }
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : "; ") + part;
  }
  return text;
}

}  // namespace vavodor
