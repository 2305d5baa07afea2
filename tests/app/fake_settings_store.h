// A settings store in memory that records every read and write in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"

namespace vavodor::test {

class FakeSettingsStore : public SettingsStore {
 public:
  struct Call {
    bool write;
    std::string section;
    std::string key;
    int32_t value;  // the value written, or the default of a read
    bool operator==(const Call&) const = default;
  };

  int32_t GetInt(const char* section, const char* key, int32_t fallback) override {
    calls.push_back({false, section, key, fallback});
    const auto it = values.find({section, key});
    return it != values.end() ? it->second : fallback;
  }
  void WriteInt(const char* section, const char* key, int32_t value) override {
    calls.push_back({true, section, key, value});
    values[{section, key}] = value;
  }
  void Set(const std::string& section, const std::string& key, int32_t value) {
    values[{section, key}] = value;
  }
  int32_t Get(const std::string& section, const std::string& key) const {
    return values.at({section, key});
  }

  std::map<std::pair<std::string, std::string>, int32_t> values;
  std::vector<Call> calls;
};

}  // namespace vavodor::test
