// The settings file on disk: an INI file read whole when the store is made and written whole by
// Save, through SimpleIni. Sections and keys compare without regard to case and are written as
// "key=value", as the Windows profile functions did, so settings files move between the two.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/settings.h"
#include "data/status.h"

namespace vavodor {

class IniSettingsStore : public SettingsStore {
 public:
  // Reads path if it exists; a missing file is an empty profile, a damaged one is read as far
  // as it goes.
  explicit IniSettingsStore(std::filesystem::path path);
  ~IniSettingsStore() override;

  int32_t GetInt(const char* section, const char* key, int32_t fallback) override;
  void WriteInt(const char* section, const char* key, int32_t value) override;

  // Writes every section back, making the folder first; the message names the file.
  Status Save();
  const std::filesystem::path& Path() const { return path; }

 private:
  struct Ini;
  std::filesystem::path path;
  std::unique_ptr<Ini> ini;
};

// The leading decimal number of text ("-12abc" is -12, "abc" is 0), as the profile functions
// read integers.
int32_t ParseProfileInt(const char* text);

// The folder of the settings file: configDir when given, else $XDG_CONFIG_HOME/vavodor when that
// is an absolute path, else $HOME/.config/vavodor, else ./vavodor. The environment values are
// passed in (null for unset).
std::filesystem::path SettingsFolder(const std::optional<std::string>& configDir,
                                     const char* xdgConfigHome, const char* home);

}  // namespace vavodor
