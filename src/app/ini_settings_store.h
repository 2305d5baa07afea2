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

  // Writes every section back, making the folder first; the message names the file and the
  // reason.
  Status Save();
  // Whether Save could write the file, found without writing anything: the file is a plain file
  // the program may write, or is missing and its nearest existing folder takes new entries. The
  // message is Save's.
  Status CheckWritable() const;
  const std::filesystem::path& Path() const { return path; }

 private:
  Status CannotWrite(const std::string& reason) const;

  struct Ini;
  std::filesystem::path path;
  std::unique_ptr<Ini> ini;
};

// The decimal integer that text holds, blanks around it allowed; nullopt for anything else
// ("abc", "12abc", "", a number beyond 32 bits). The profile functions read "12abc" as 12 and
// "abc" as 0, which silently turned a mistyped value into another setting.
std::optional<int32_t> ParseSettingValue(const char* text);

// The folder of the settings file: configDir when given, else $XDG_CONFIG_HOME/vavodor when that
// is an absolute path, else $HOME/.config/vavodor, else ./vavodor. The environment values are
// passed in (null for unset).
std::filesystem::path SettingsFolder(const std::optional<std::string>& configDir,
                                     const char* xdgConfigHome, const char* home);

}  // namespace vavodor
