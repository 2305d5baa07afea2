#include "app/ini_settings_store.h"

#include <cctype>
#include <climits>
#include <system_error>

#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace vavodor {

struct IniSettingsStore::Ini {
  CSimpleIniA file{/*a_bIsUtf8=*/false, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

IniSettingsStore::IniSettingsStore(std::filesystem::path p)
    : path(std::move(p)), ini(std::make_unique<Ini>()) {
  ini->file.SetSpaces(false);
  // Only a plain file: SimpleIni would take a folder's size as the length to read.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    ini->file.LoadFile(path.c_str());
  }
}

IniSettingsStore::~IniSettingsStore() = default;

int32_t IniSettingsStore::GetInt(const char* section, const char* key, int32_t fallback) {
  const char* text = ini->file.GetValue(section, key, nullptr);
  return text != nullptr ? ParseProfileInt(text) : fallback;
}

void IniSettingsStore::WriteInt(const char* section, const char* key, int32_t value) {
  ini->file.SetValue(section, key, std::to_string(value).c_str());
}

Status IniSettingsStore::Save() {
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      return Status::Error(path.parent_path().string() +
                           ": cannot make the settings folder: " + ec.message());
    }
  }
  if (ini->file.SaveFile(path.c_str()) < 0) {
    return Status::Error(path.string() + ": cannot write the settings file");
  }
  return Status::Ok();
}

int32_t ParseProfileInt(const char* text) {
  while (*text == ' ' || *text == '\t') {
    ++text;
  }
  bool negative = false;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
  }
  int64_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(*text))) {
    // Saturates rather than overflowing on absurdly long digit runs.
    if (value <= INT32_MAX) {
      value = value * 10 + (*text - '0');
    }
    ++text;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

std::filesystem::path SettingsFolder(const std::optional<std::string>& configDir,
                                     const char* xdgConfigHome, const char* home) {
  if (configDir) {
    return *configDir;
  }
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::filesystem::path(xdgConfigHome) / "vavodor";
  }
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".config" / "vavodor";
  }
  return std::filesystem::path("vavodor");
}

}  // namespace vavodor
