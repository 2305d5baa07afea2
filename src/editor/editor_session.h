// The level editor's hold on a loaded world: what every editor model works on (the map, the
// camera the user looks through, the archive the world came from and its palette), the history
// of changes, and what Save All remembers from one save to the next.
//
// The application makes one session when the world has loaded and keeps it while the world is
// loaded (the program loads its world once per run, so the session lasts the run, as Save All's
// backup rules want). The dialog models and commands take the session; none of them keeps a
// pointer into the world across calls except what the session itself holds. Single-threaded,
// on the thread that draws the world.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/status.h"
#include "editor/edit_history.h"

namespace vavodor {

class Camera;
class Map;
class ResMgr;

inline constexpr int32_t kPaletteBytes = 768;  // 256 × red, green, blue

// Which backups Save All has made in this run (each made by the first save only).
struct SaveBackups {
  bool map = false;  // "MAP.ORG"; later saves write "MAP.PRV"
  bool bitmapObjects = false;
  bool polygonObjects = false;
};

class EditorSession {
 public:
  // resMgr is the archive the world was loaded from; Save All stores into the file it names and
  // writes its backups in that file's directory. The palette is read from its "GLOBAL.PAL".
  EditorSession(Map& map, const Camera& camera, ResMgr& resMgr);

  Map& GetMap() const { return map; }
  const Camera& GetCamera() const { return camera; }
  ResMgr& GetResMgr() const { return resMgr; }
  // The path of the archive, as the engine opened it.
  std::string ArchivePath() const;
  // 256 × (red, green, blue), 0 … 255 each; null when the archive's palette could not be read.
  const uint8_t* Palette() const { return paletteLoaded ? palette.data() : nullptr; }

  EditHistory& History() { return history; }
  const EditHistory& History() const { return history; }
  // The world differs from the archive on disk: ask "Save changes to VAVODOR.REZ?" before the
  // program ends.
  bool IsDirty() const { return history.IsDirty(); }
  Status Undo();
  Status Redo();

  SaveBackups backups;

 private:
  Map& map;
  const Camera& camera;
  ResMgr& resMgr;
  EditHistory history;
  std::array<uint8_t, kPaletteBytes> palette = {};
  bool paletteLoaded = false;
};

}  // namespace vavodor
