// Save All: stores the edited world into its archive on disk, "MAP.RAM" and the two lists of
// placed objects ("ABMPOBJS.TXT", "APLYOBJS.TXT", editor/saved_entries.h), after keeping backups
// beside it.
//
// Nothing may be lost. The new archive is a copy of the one on disk with the three entries
// stored into it (as an archive opened for update stores them), written beside the old one,
// flushed and renamed over it: a crash or a full disk at any moment leaves either the old archive
// or the new one, whole. The backups go into the archive's directory first. The first save of
// the session writes "MAP.ORG" (the map as loaded), "ABMPOBJS.ORG" and "APLYOBJS.ORG" (the lists
// as they were in the archive); every later save writes only "MAP.PRV", the map as the save
// before left it. Any failure (a read-only directory, a full disk, a backup that cannot be
// written) is returned naming the file and the reason, leaves the archive as it was and keeps
// the edits in memory, still unsaved. Saving marks the history saved but does not clear it.
#pragma once

#include <string>

#include "data/file_system.h"
#include "data/status.h"

namespace vavodor {

class EditorSession;

struct SaveAllResult {
  Status status;
  std::string summary;  // for the status bar: what was saved where, and which backups
};

SaveAllResult SaveAll(EditorSession& session, FileSystem& files = RealFileSystem());

}  // namespace vavodor
