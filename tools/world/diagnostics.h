// What the world compiler found wrong, each problem tied to the place in the sources it comes
// from ("worlds/demo/world.toml:42: region 2 of sector "hall" is not convex ...").
//
// Every stage of a build adds to one Diagnostics; the build stops before writing anything once it
// holds an error, so a source with several mistakes reports all of them in one run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vavodor::world {

// A place in a source file; line 0 when the problem concerns the file as a whole.
struct SourceLocation {
  std::string file;
  int32_t line = 0;

  std::string Describe() const;  // "file:line" or "file"
};

class Diagnostics {
 public:
  void Error(const SourceLocation& where, const std::string& problem);
  void Warning(const SourceLocation& where, const std::string& problem);

  bool HasErrors() const { return errorCount > 0; }
  int32_t ErrorCount() const { return errorCount; }
  // Every message in the order found, errors and warnings ("warning: " after the place).
  const std::vector<std::string>& Messages() const { return messages; }
  // The messages, one per line.
  std::string Text() const;

 private:
  std::vector<std::string> messages;
  int32_t errorCount = 0;
};

}  // namespace vavodor::world
