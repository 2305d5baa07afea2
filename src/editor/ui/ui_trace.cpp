/*
 * Prints trace lines to standard output and remembers the last text for each key, so a window or
 * control redrawn in the same place is written once. Window and Item build the key and measure the
 * rectangle, Rectangle compares it with the remembered text and passes a changed one to Line, and
 * Closed forgets a window's keys.
 */
#include "editor/ui/ui_trace.h"

#include <imgui.h>

#include <cstdio>

namespace vavodor {

void UiTrace::Line(std::string_view text) const {
  if (!enabled) {
    return;
  }
  std::printf("editor: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

void UiTrace::Rectangle(const std::string& what, float x, float y, float w, float h) {
  // Casting to whole pixels comes before the comparison, so a move from 10.2 to 10.7 writes
  // nothing.
  char where[96];
  std::snprintf(where, sizeof where, " at %d %d %d %d", static_cast<int>(x), static_cast<int>(y),
                static_cast<int>(w), static_cast<int>(h));
  std::string& last = written[what];
  if (last != where) {
    last = where;
    Line(what + where);
  }
}

void UiTrace::Window(std::string_view name) {
  if (!enabled) {
    return;
  }
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  Rectangle("window " + std::string(name), at.x, at.y, size.x, size.y);
}

void UiTrace::Item(std::string_view window, std::string_view label) {
  if (!enabled) {
    return;
  }
  const ImVec2 a = ImGui::GetItemRectMin();
  const ImVec2 b = ImGui::GetItemRectMax();
  Rectangle("item " + std::string(window) + "/" + std::string(label), a.x, a.y, b.x - a.x,
            b.y - a.y);
}

void UiTrace::Closed(std::string_view window) {
  if (!enabled) {
    return;
  }
  const std::string windowKey = "window " + std::string(window);
  // The slash ends the window's name, so closing "Map" leaves the items of "Map2" alone.
  const std::string itemPrefix = "item " + std::string(window) + "/";
  for (auto it = written.begin(); it != written.end();) {
    if (it->first == windowKey || it->first.starts_with(itemPrefix)) {
      it = written.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vavodor
