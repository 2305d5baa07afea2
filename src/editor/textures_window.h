// The "Textures" window's model: the map's textures by name, sorted, with a preview of the chosen
// one, and the surface (floor, wall or ceiling) whose current texture the choice sets. Apply puts
// the chosen texture on that surface of the world, as the matching Build command would.
//
// The window code makes it once, loads it when the world is there, and keeps it (with its
// surface choice) for the rest of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"
#include "editor/surface_target.h"

namespace vavodor {

class Bitmap;
class EditorSession;

// A picture the way a wall shows it: row by row from the top, each row width palette indices.
struct UprightImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // width × height
  uint8_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// The bitmap's column-major pixels turned upright: column x of the bitmap is column x of the
// image, its first byte the top row.
UprightImage Upright(const Bitmap& bitmap);

struct TextureListEntry {
  std::string name;    // upper case, without ".BIN"
  uint32_t index = 0;  // the texture's position in "MTXTS.TXT", its index in the map
};

class TexturesWindow {
 public:
  // Reads the names from "MTXTS.TXT" (upper case, a final ".BIN" removed), sorts them, and
  // selects the first entry.
  Status Load(EditorSession& session);

  const std::vector<TextureListEntry>& Entries() const { return entries; }
  int32_t Selected() const { return selected; }  // position in Entries(); −1 for none
  TextureSurface Surface() const { return surface; }

  // A radio button: when an entry is selected, its texture becomes the map's current texture of
  // that kind.
  void ChooseSurface(TextureSurface choice, EditorSession& session);
  // The list's selection (position in Entries(), −1 for none): with a surface chosen, the
  // texture becomes the map's current one of that kind; without, only the preview changes.
  void Select(int32_t entry, EditorSession& session);
  // The selected texture upright; empty without a selection or a loaded texture.
  UprightImage Preview(const EditorSession& session) const;
  // Puts the selected texture on the chosen surface of the map's selected sector (else the
  // camera's) or on the selected wall, and makes it the current texture of that kind: one
  // change. Says why when there is no surface, texture or target.
  Status Apply(EditorSession& session);

 private:
  void StoreCurrent(EditorSession& session) const;

  std::vector<TextureListEntry> entries;
  int32_t selected = -1;
  TextureSurface surface = TextureSurface::kNone;
};

}  // namespace vavodor
