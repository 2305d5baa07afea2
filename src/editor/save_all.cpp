#include "editor/save_all.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "data/replace_file.h"
#include "data/res_mgr.h"
#include "editor/editor_session.h"
#include "editor/saved_entries.h"
#include "world/map.h"

namespace vavodor {

namespace {

constexpr int32_t kBuckets = 99;
constexpr const char* kMapEntry = "MAP.RAM";
constexpr const char* kBitmapEntry = "ABMPOBJS.TXT";
constexpr const char* kPolygonEntry = "APLYOBJS.TXT";

// One entry as the archive on disk holds it before the save.
struct OldEntry {
  bool present = false;
  std::vector<uint8_t> data;
  std::optional<std::string> description;
};

Status ReadOldEntry(ResMgr& archive, const char* name, bool wantData, OldEntry& out) {
  ResEntry* entry = archive.FindEntry(name);
  if (entry == nullptr) {
    return Status::Ok();  // a new entry, without a backup or a description to keep
  }
  out.present = true;
  if (entry->description != nullptr) {
    out.description = entry->description;
  }
  if (!wantData || entry->size == 0) {
    return Status::Ok();
  }
  out.data.resize(entry->size);
  if (!archive.Seek(entry, 0) ||
      archive.ReadFully(entry, out.data.data(), entry->size) != entry->size) {
    return Status::Error(archive.Error().empty()
                             ? std::string(archive.FileName()) + ": " + name + ": short read"
                             : archive.Error());
  }
  return Status::Ok();
}

struct NewEntry {
  const char* name;
  const void* data;
  size_t size;
  const OldEntry* old;
};

// The new archive at temp: the old one copied, then the entries stored as an archive opened for
// update stores them (in place when not larger, else appended and the old copy unlinked), each
// keeping its description.
Status BuildArchive(FileSystem& files, const std::string& archive, const std::string& temp,
                    const std::vector<NewEntry>& entries) {
  if (Status s = files.CopyFile(archive, temp); !s.ok()) {
    return s;
  }
  ResMgr copy;
  if (!copy.Open(temp.c_str(), kResReadWrite, 1, kBuckets)) {
    return Status::Error(copy.Error());
  }
  for (const NewEntry& e : entries) {
    const char* description = e.old->description ? e.old->description->c_str() : nullptr;
    if (!copy.Write(e.name, e.data, static_cast<uint32_t>(e.size), description)) {
      return Status::Error(copy.Error());
    }
  }
  if (!copy.Close()) {
    return Status::Error(copy.Error());
  }
  return Status::Ok();
}

std::string NotSaved(const std::string& problem) {
  return problem + " (nothing was saved; the edits are kept)";
}

}  // namespace

SaveAllResult SaveAll(EditorSession& session, FileSystem& files) {
  namespace stdfs = std::filesystem;
  SaveAllResult result;
  Map& map = session.GetMap();
  const std::string archivePath = session.ArchivePath();
  const stdfs::path directory = stdfs::path(archivePath).parent_path();
  const auto beside = [&directory](const char* name) { return (directory / name).string(); };

  std::vector<uint8_t> image;
  if (Status s = PatchedMapImage(map, image); !s.ok()) {
    result.status = Status::Error(NotSaved(s.message()));
    return result;
  }
  const std::string bitmapText = PlacedBitmapObjectsText(map);
  const std::string polygonText = PlacedPolygonObjectsText(map);

  // The lists as the archive on disk holds them, for their backups and descriptions.
  OldEntry oldMap, oldBitmaps, oldPolygons;
  {
    ResMgr old;
    if (!old.Open(archivePath.c_str(), kResReadOnly, 1, kBuckets)) {
      result.status = Status::Error(NotSaved(old.Error()));
      return result;
    }
    Status s = ReadOldEntry(old, kMapEntry, false, oldMap);
    if (s.ok())
      s = ReadOldEntry(old, kBitmapEntry, !session.backups.bitmapObjects, oldBitmaps);
    if (s.ok())
      s = ReadOldEntry(old, kPolygonEntry, !session.backups.polygonObjects, oldPolygons);
    old.Close();
    if (!s.ok()) {
      result.status = Status::Error(NotSaved(s.message()));
      return result;
    }
  }

  // The backups first: the map as it was before this save, and at the first save the lists.
  std::vector<std::string> backups;
  const auto backUp = [&](const char* name, const void* data, size_t size) {
    backups.push_back(name);
    return files.WriteFile(beside(name), data, size);
  };
  Status status = session.backups.map ? backUp("MAP.PRV", map.rawImage.get(), map.rawSize)
                                      : backUp("MAP.ORG", map.rawImage.get(), map.rawSize);
  if (status.ok() && !session.backups.bitmapObjects && oldBitmaps.present)
    status = backUp("ABMPOBJS.ORG", oldBitmaps.data.data(), oldBitmaps.data.size());
  if (status.ok() && !session.backups.polygonObjects && oldPolygons.present)
    status = backUp("APLYOBJS.ORG", oldPolygons.data.data(), oldPolygons.data.size());
  if (!status.ok()) {
    result.status = Status::Error(NotSaved(status.message()));
    return result;
  }

  const std::vector<NewEntry> entries = {
      {kMapEntry, image.data(), image.size(), &oldMap},
      {kBitmapEntry, bitmapText.data(), bitmapText.size(), &oldBitmaps},
      {kPolygonEntry, polygonText.data(), polygonText.size(), &oldPolygons},
  };
  bool replaced = false;
  status = ReplaceFile(
      files, archivePath,
      [&](const std::string& temp) { return BuildArchive(files, archivePath, temp, entries); },
      &replaced);
  if (!replaced) {
    result.status = Status::Error(NotSaved(status.message()));
    return result;
  }

  // The archive holds the new entries: the map's image now carries what was saved, and the next
  // save's backup of it is "MAP.PRV".
  std::memcpy(map.rawImage.get(), image.data(), image.size());
  session.backups = SaveBackups{true, true, true};
  session.History().MarkSaved();
  result.status = status;  // a directory that could not be flushed after the rename
  result.summary = "Saved the map, " + std::to_string(SavedObjectCount(map, false)) +
                   " bitmap objects and " + std::to_string(SavedObjectCount(map, true)) +
                   " polygon objects into " + archivePath + "; backup";
  result.summary += backups.size() > 1 ? "s " : " ";
  for (size_t i = 0; i < backups.size(); ++i)
    result.summary += (i > 0 ? ", " : "") + backups[i];
  return result;
}

}  // namespace vavodor
