/*
 * Turns text into lines, words and checked integers for parsers. The string_view results point
 * into the caller's text, which must outlive them.
 */
#include "text_lines.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace vavodor::world::text {

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file passes this test and gives no lines, since only a read error on the input
  // counts.
  if (in.bad()) {
    return false;
  }
  lines.clear();
  std::istringstream split(text.str());
  // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
  for (std::string line; std::getline(split, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
  }
  return true;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    // Blanks at the end of the line leave i equal to start, so no empty word is added.
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Rejects "12x" through ptr, and empty or overflowing text through ec; value then stays
  // unchanged.
  if (ec != std::errc() || ptr != end || v < low || v > high) {
    return false;
  }
  value = v;
  return true;
}

std::string AtLine(const std::string& path, size_t line, const std::string& what) {
  return path + ":" + std::to_string(line) + ": " + what;
}

}  // namespace vavodor::world::text
