/*
 * Lists the textures by name and passes the chosen one to the map. Load fills the sorted list, and
 * the other methods work from two pieces of state, the selected position and the surface. Changing
 * either one stores the map's current texture, while Apply alone alters a sector or wall and
 * records that in the history. A position in the sorted list is not a texture index, so each use
 * goes through the entry's index field.
 */
#include "editor/textures_window.h"

#include <algorithm>
#include <cctype>

#include "data/bitmap.h"
#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "editor/list_names.h"
#include "world/map.h"

namespace vavodor {

UprightImage Upright(const Bitmap& bitmap) {
  UprightImage image;
  if (bitmap.columns == nullptr)
    return image;
  image.width = bitmap.width;
  image.height = bitmap.height;
  image.pixels.resize(size_t{bitmap.width} * bitmap.height);
  // The bitmap is stored by column and the image by row: with a width of 64, byte 2 of column 3
  // lands at 2 × 64 + 3 = 131.
  for (uint32_t x = 0; x < bitmap.width; ++x) {
    for (uint32_t y = 0; y < bitmap.height; ++y)
      image.pixels[size_t{y} * bitmap.width + x] = bitmap.columns[x][y];
  }
  return image;
}

Status TexturesWindow::Load(EditorSession& session) {
  // Emptied before reading, so a failed load leaves no entries and no selection that points into
  // an old list.
  entries.clear();
  selected = -1;
  std::vector<std::string> names;
  if (Status s = ReadListNames(session.GetResMgr(), "MTXTS.TXT", names); !s.ok()) {
    return s;
  }
  // The index is taken before sorting, because it must stay the line's position in the text: with
  // "WALL" then "DOOR", "DOOR" sorts first but keeps index 1.
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    for (char& c : name)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    entries.push_back({WithoutEnding(name, ".BIN"), static_cast<uint32_t>(i)});
  }
  // Names that compare equal keep the order of the text.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const TextureListEntry& a, const TextureListEntry& b) { return a.name < b.name; });
  // Set directly, not through Select, so loading leaves the map's current textures alone.
  if (!entries.empty())
    selected = 0;
  return Status::Ok();
}

void TexturesWindow::StoreCurrent(EditorSession& session) const {
  if (selected < 0)
    return;
  Map& map = session.GetMap();
  const auto index = static_cast<int32_t>(entries[static_cast<size_t>(selected)].index);
  switch (surface) {
    case TextureSurface::kFloor:
      map.SetCurrentFloorTexture(index);
      break;
    case TextureSurface::kWall:
      map.SetCurrentWallTexture(index);
      break;
    case TextureSurface::kCeiling:
      map.SetCurrentCeilingTexture(index);
      break;
    case TextureSurface::kNone:
      break;
  }
}

void TexturesWindow::ChooseSurface(TextureSurface choice, EditorSession& session) {
  surface = choice;
  StoreCurrent(session);
}

void TexturesWindow::Select(int32_t entry, EditorSession& session) {
  // Any position outside the list becomes −1, so the other methods need only test for a negative
  // value.
  selected = entry >= 0 && static_cast<size_t>(entry) < entries.size() ? entry : -1;
  StoreCurrent(session);
}

UprightImage TexturesWindow::Preview(const EditorSession& session) const {
  if (selected < 0)
    return {};
  const Map& map = session.GetMap();
  const uint32_t index = entries[static_cast<size_t>(selected)].index;
  // The names come from the text and the bitmaps from the loaded world, so a name may have no
  // bitmap behind it.
  if (index >= map.textureCount)
    return {};
  return Upright(map.textures[index]);
}

Status TexturesWindow::Apply(EditorSession& session) {
  if (surface == TextureSurface::kNone) {
    return Status::Error("Choose Floor, Wall or Ceiling first");
  }
  if (selected < 0) {
    return Status::Error("No texture is chosen");
  }
  const TextureListEntry& entry = entries[static_cast<size_t>(selected)];
  Map& map = session.GetMap();
  if (entry.index >= map.textureCount) {
    return Status::Error(entry.name + ": MTXTS.TXT names it, but the world loaded " +
                         std::to_string(map.textureCount) + " textures");
  }
  Sector* sector = nullptr;
  Wall* wall = nullptr;
  // The history is reached only through Commit, so the refusals below return without adding a
  // change to it.
  ChangeRecorder change(map, "Apply Texture");
  if (surface == TextureSurface::kWall) {
    wall = map.selectedWall;
    if (wall == nullptr)
      return Status::Error(std::string(kNoWallSelected));
    // Touched while the wall still has its old texture, before PutTexture changes it.
    change.Touch(*wall);
  } else {
    sector = TargetSector(session);
    if (sector == nullptr)
      return Status::Error(std::string(kNoSectorToEdit));
    change.Touch(*sector);
  }
  PutTexture(map, surface, sector, wall, entry.index);
  change.Commit(session.History());
  return Status::Ok();
}

}  // namespace vavodor
