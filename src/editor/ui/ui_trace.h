// A hidden hook for the tests of the real window. When the application turns it on (it does when
// the environment variable VAVODOR_EDITOR_TRACE is set), the editor writes to the standard output,
// one line each, at once, what such a test needs to drive the window and to check what happened:
// the commands handled, the status bar's text, the selection, the message boxes, and where its
// windows and their controls lie (window pixels: left, top, width, height). Off, every call is a
// test of one flag. ImGui thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vavodor {

class UiTrace {
 public:
  void Enable(bool on) { enabled = on; }
  bool On() const { return enabled; }

  // "editor: " followed by text.
  void Line(std::string_view text) const;
  // The rectangle of the ImGui window being drawn, as "window NAME at L T W H", whenever it is
  // new or has moved since it was last written.
  void Window(std::string_view name);
  // The last ImGui item's rectangle, as "item WINDOW/LABEL at L T W H", likewise.
  void Item(std::string_view window, std::string_view label);
  // The window has gone: its rectangles are written again when it comes back.
  void Closed(std::string_view window);

 private:
  void Rectangle(const std::string& what, float x, float y, float w, float h);

  bool enabled = false;
  std::map<std::string, std::string> written;  // what was last written for each window or item
};

}  // namespace vavodor
