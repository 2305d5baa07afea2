// Where the program finds its world when the command line names no folder.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace vavodor {

// The folders that may hold the world, in the order they are tried: the current folder; the
// user's data folder, $XDG_DATA_HOME/vavodor when that is an absolute path, else
// $HOME/.local/share/vavodor; the demo world installed with the program, found from
// programFolder (the running executable's folder; empty when unknown) so that an installation
// still works after its prefix is moved. The environment values are passed in (null for unset).
std::vector<std::filesystem::path> DataFolderCandidates(const char* xdgDataHome, const char* home,
                                                        const std::filesystem::path& programFolder);

// The first of folders that holds the archive "VAVODOR.REZ"; nullopt when none does.
std::optional<std::filesystem::path> FindDataFolder(
    const std::vector<std::filesystem::path>& folders);

}  // namespace vavodor
