// Small helpers for the line-oriented source formats of the world compiler (palettes, scores):
// reading a file as lines, splitting a line into words and strict number parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vavodor::world::text {

// Reads the whole file and splits it into lines without their line ends ("\n" or "\r\n").
// False when the file cannot be opened or read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);

std::string_view Trim(std::string_view text);

// A decimal integer in [low, high] making up all of `text`.
bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value);

// "PATH:LINE: what" for a message about line `line` (counted from 1).
std::string AtLine(const std::string& path, size_t line, const std::string& what);

}  // namespace vavodor::world::text
