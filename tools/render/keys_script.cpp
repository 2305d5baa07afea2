/*
 * Turns the text of a keys file into runs of frames that hold the same keys, and answers which
 * keys are down in a given frame. Parsing fills two parallel vectors, the runs and the running
 * total of frames at the end of each, so the totals rise strictly and a frame can be found by
 * binary search. Load reads a file whole and hands its text to Parse, which replaces the script
 * held before. A malformed line leaves the script empty, not half filled.
 */
#include "keys_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace vavodor::render_tool {

namespace {

// A run of frames longer than this is surely a typing slip.
constexpr int64_t kMaxRunFrames = 100000000;

// A word of the file as a message shows it: quoted, cut at 40 characters, and with bytes that are
// not printable ASCII written as \xNN, so a damaged file cannot garble the terminal.
std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 40;
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (word.size() > kShown)
    out += "...";
  return out + "\"";
}

// Adds one key to those already set in keys, so a call per name builds up a combination; false
// means the name is unknown. "none" sets nothing and clears nothing, so "none+up" still holds up.
bool SetKey(std::string_view name, KeysDown& keys) {
  struct Named {
    std::string_view name;
    bool KeysDown::*key;
  };
  static constexpr Named kKeys[] = {
      {"up", &KeysDown::up},       {"down", &KeysDown::down},     {"left", &KeysDown::left},
      {"right", &KeysDown::right}, {"shift", &KeysDown::shift},   {"alt", &KeysDown::alt},
      {"x", &KeysDown::x},         {"pgup", &KeysDown::pageUp},   {"pgdn", &KeysDown::pageDown},
      {"home", &KeysDown::home},   {"insert", &KeysDown::insert}, {"space", &KeysDown::space},
  };
  if (name == "none") {
    return true;
  }
  for (const Named& k : kKeys) {
    if (k.name == name) {
      keys.*k.key = true;
      // The run's keys are handed out unchanged for each of its frames, so space counts as newly
      // pressed in all of them, not just in the first.
      if (k.key == &KeysDown::space) {
        keys.spacePressed = true;
      }
      return true;
    }
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  // '\r' counts as blank because the file is read in binary and getline removes only the '\n' of a
  // "\r\n" line end.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

Status ParseLine(std::string_view line, KeyRun& run) {
  const size_t gap = line.find_first_of(" \t");
  if (gap == std::string_view::npos) {
    return Status::Error("expected \"<count> <key>[+<key>...]\"");
  }
  const std::string count(line.substr(0, gap));
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(count.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12a" leaves end on the 'a' and is
  // refused; errno catches numbers too large for the type.
  if (end == count.c_str() || *end != '\0' || errno != 0 || value < 1 || value > kMaxRunFrames) {
    return Status::Error("the frame count " + Quoted(count) + " is not a number from 1 to " +
                         std::to_string(kMaxRunFrames));
  }
  run.count = value;
  std::string_view keys = Trim(line.substr(gap));
  if (keys.empty() || keys.find_first_of(" \t") != std::string_view::npos) {
    return Status::Error("expected one key list joined by '+'");
  }
  // For "up+shift" the first pass takes "up" and drops three characters, and the second finds no
  // '+' and takes the rest. A doubled or trailing '+' yields an empty name, which SetKey refuses.
  while (true) {
    const size_t plus = keys.find('+');
    const std::string_view name = keys.substr(0, plus);
    if (!SetKey(name, run.keys)) {
      return Status::Error("unknown key " + Quoted(name));
    }
    if (plus == std::string_view::npos) {
      break;
    }
    keys.remove_prefix(plus + 1);
  }
  return Status::Ok();
}

}  // namespace

Status KeysScript::Parse(const std::string& text, const std::string& fileName) {
  runs.clear();
  runEnds.clear();
  std::istringstream in(text);
  std::string raw;
  int64_t frames = 0;
  for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    KeyRun run;
    if (Status s = ParseLine(line, run); !s.ok()) {
      runs.clear();
      runEnds.clear();
      return Status::Error(fileName + ":" + std::to_string(lineNumber) + ": " + s.message());
    }
    frames += run.count;
    runs.push_back(run);
    runEnds.push_back(frames);
  }
  return Status::Ok();
}

Status KeysScript::Load(const std::string& path) {
  // A directory opens and reads as an empty file, which would pass for a script of no keys.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return Status::Error(path + ": is a directory, not a keys file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return Status::Error(path + ": cannot open the keys file");
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path);
}

KeysDown KeysScript::ForFrame(int64_t frame) const {
  // The first end greater than frame marks its run: runs of 10 and 5 frames have the ends 10 and
  // 15, so frame 9 is in the first, frame 10 in the second and frame 15 past the end.
  const auto run = std::upper_bound(runEnds.begin(), runEnds.end(), frame);
  // A negative frame would otherwise fall into the first run.
  if (frame < 0 || run == runEnds.end()) {
    return KeysDown();
  }
  return runs[static_cast<size_t>(run - runEnds.begin())].keys;
}

int64_t KeysScript::FrameCount() const {
  return runEnds.empty() ? 0 : runEnds.back();
}

}  // namespace vavodor::render_tool
