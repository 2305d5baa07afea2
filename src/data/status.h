// The result of a loader: success, or a message that says what went wrong and where
// ("MAP.RAM: wall 17 refers to vertex 9000 of 812"). The application shows the message as it is.
#pragma once

#include <string>
#include <utility>

namespace vavodor {

class Status {
 public:
  Status() = default;  // success
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return text; }

 private:
  explicit Status(std::string message) : failed(true), text(std::move(message)) {}
  bool failed = false;
  std::string text;
};

}  // namespace vavodor
