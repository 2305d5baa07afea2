/*
 * Builds the list of folders that may hold the world and picks the first one with the archive in
 * it, so the order of the pushes is the order of preference.
 */
#include "app/data_folder.h"

#include <system_error>

#include "app/app_strings.h"

namespace vavodor {

std::vector<std::filesystem::path> DataFolderCandidates(
    const char* xdgDataHome, const char* home, const std::filesystem::path& programFolder) {
  std::vector<std::filesystem::path> folders{"."};
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    folders.push_back(std::filesystem::path(xdgDataHome) / "vavodor");
  } else if (home != nullptr && home[0] != '\0') {
    folders.push_back(std::filesystem::path(home) / ".local" / "share" / "vavodor");
  }
  // An empty programFolder would turn the installed path into one relative to the current folder.
  if (!programFolder.empty()) {
    // The build writes the path from the installed program's folder to the installed world.
    folders.push_back((programFolder / VAVODOR_WORLD_FROM_PROGRAM).lexically_normal());
  }
  return folders;
}

std::optional<std::filesystem::path> FindDataFolder(
    const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable folder counts as no match instead of
    // throwing.
    if (std::filesystem::is_regular_file(folder / kArchiveName, ec)) {
      return folder;
    }
  }
  return std::nullopt;
}

}  // namespace vavodor
