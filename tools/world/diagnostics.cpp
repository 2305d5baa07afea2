/*
 * Turns each problem into its final text as soon as it is reported and appends it to one list, so
 * errors and warnings keep their common order; only errors raise the count.
 */
#include "diagnostics.h"

namespace vavodor::world {

std::string SourceLocation::Describe() const {
  if (line <= 0)
    return file;
  return file + ":" + std::to_string(line);
}

void Diagnostics::Error(const SourceLocation& where, const std::string& problem) {
  messages.push_back(where.Describe() + ": " + problem);
  ++errorCount;
}

void Diagnostics::Warning(const SourceLocation& where, const std::string& problem) {
  messages.push_back(where.Describe() + ": warning: " + problem);
}

std::string Diagnostics::Text() const {
  std::string text;
  for (const std::string& message : messages) {
    text += message;
    text += '\n';
  }
  return text;
}

}  // namespace vavodor::world
