/*
 * Keeps integer settings in an in-memory SimpleIni document. The constructor fills it from the
 * file, GetInt and WriteInt touch only that copy, and changes reach the disk only through Save.
 * Save builds the whole text before it opens the file, so running out of memory there leaves the
 * old file as it was. CheckWritable predicts Save's outcome from file types and permissions, and
 * both word their failures through CannotWrite.
 */
#include "app/ini_settings_store.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace vavodor {

struct IniSettingsStore::Ini {
  // With multi-key off, a key repeated within a section keeps its last value.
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

// Defaulted here, where Ini is complete, because unique_ptr cannot delete an incomplete type.
IniSettingsStore::~IniSettingsStore() = default;

int32_t IniSettingsStore::GetInt(const char* section, const char* key, int32_t fallback) {
  const char* text = ini->file.GetValue(section, key, nullptr);
  if (text == nullptr) {
    return fallback;
  }
  // Text that is no number counts as a missing key: "12abc" with a fallback of 5 gives 5.
  return ParseSettingValue(text).value_or(fallback);
}

void IniSettingsStore::WriteInt(const char* section, const char* key, int32_t value) {
  ini->file.SetValue(section, key, std::to_string(value).c_str());
}

Status IniSettingsStore::Save() {
  std::error_code ec;
  // A bare file name has no parent, and create_directories would report an error for an empty
  // path.
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      return CannotWrite("cannot make the folder " + path.parent_path().string() + ": " +
                         ec.message());
    }
  }
  std::string text;
  if (ini->file.Save(text) < 0) {
    return CannotWrite("out of memory");
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return CannotWrite(std::strerror(errno));
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Kept because fclose may overwrite errno. The close runs even after a short write, so the file
  // is not left open, and the message then gives the write's reason rather than the close's.
  const int writeError = errno;
  // A full disk may show only when the buffered rest is written out.
  if (std::fclose(file) != 0 || !written) {
    return CannotWrite(std::strerror(written ? errno : writeError));
  }
  return Status::Ok();
}

Status IniSettingsStore::CheckWritable() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status file = fs::status(path, ec);
  if (fs::exists(file)) {
    if (fs::is_directory(file)) {
      return CannotWrite(std::strerror(EISDIR));
    }
    if (!fs::is_regular_file(file)) {
      return CannotWrite("it is not a plain file");
    }
    if (access(path.c_str(), W_OK) != 0) {
      return CannotWrite(std::strerror(errno));
    }
    return Status::Ok();
  }
  // Save makes the missing folders inside the nearest one that exists.
  fs::path folder = path.parent_path();
  // Climbs to the nearest existing folder: for a/b/x.ini with only a present, it probes a/b, then
  // a. A relative path ends as empty, probed as "."; an absolute one ends at the root, which is
  // its own parent.
  for (;;) {
    const fs::path probe = folder.empty() ? fs::path(".") : folder;
    const fs::file_status status = fs::status(probe, ec);
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) {
        return CannotWrite(probe.string() + ": " + std::strerror(ENOTDIR));
      }
      // Adding an entry to a folder takes both write and search permission.
      if (access(probe.c_str(), W_OK | X_OK) != 0) {
        return CannotWrite(probe.string() + ": " + std::strerror(errno));
      }
      return Status::Ok();
    }
    if (folder.empty() || folder == folder.parent_path()) {
      return CannotWrite("no folder of it exists");
    }
    folder = folder.parent_path();
  }
}

Status IniSettingsStore::CannotWrite(const std::string& reason) const {
  return Status::Error(path.string() + ": cannot write the settings file: " + reason);
}

std::optional<int32_t> ParseSettingValue(const char* text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (blank(*text)) {
    ++text;
  }
  bool negative = false;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
  }
  if (!std::isdigit(static_cast<unsigned char>(*text))) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    // Lets 2147483648 through because a minus sign makes it INT32_MIN; without the sign, the range
    // check at the end refuses it. Stopping here also keeps a long run of digits from overflowing
    // 64 bits.
    if (value > int64_t(INT32_MAX) + 1) {
      return std::nullopt;
    }
  }
  while (blank(*text)) {
    ++text;
  }
  if (*text != '\0') {
    return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX || value < INT32_MIN) {
    return std::nullopt;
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
  // An empty HOME counts as unset, since it would give the relative path .config/vavodor.
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".config" / "vavodor";
  }
  return std::filesystem::path("vavodor");
}

}  // namespace vavodor
