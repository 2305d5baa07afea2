/*
 * Reports the user interface as text lines, giving only what changed since the last report. Place
 * gathers spots during a pass, and EndPass compares the finished pass with the one before and
 * stays silent until two in a row agree, so passing layouts are not reported.
 */
#include "app/ui_report.h"

#include <cmath>

namespace vavodor {
namespace {

std::string OrNone(const std::string& text) {
  return text.empty() ? std::string("-") : text;
}

}  // namespace

void UiReport::Place(const std::string& key, float x0, float y0, float x1, float y1, bool enabled) {
  // Stores the centre, rounded down: edges 10 and 21 give 15, and -3 and 0 give -2, where a plain
  // cast would give -1.
  pass.places[key] = {static_cast<int32_t>(std::floor((x0 + x1) / 2)),
                      static_cast<int32_t>(std::floor((y0 + y1) / 2)), enabled};
}

std::string UiReport::EndPass(std::string_view status, bool worldLoaded) {
  pass.status = std::string(status);
  Picture now = std::move(pass);
  pass = Picture();
  const bool settled = now == previous;
  previous = now;
  if (!settled) {
    return {};
  }
  std::string lines;
  if (!anyTold || now != told) {
    for (const auto& [key, spot] : told.places) {
      if (now.places.count(key) == 0) {
        lines += "gone " + key + "\n";
      }
    }
    for (const auto& [key, spot] : now.places) {
      const auto was = told.places.find(key);
      if (!anyTold || was == told.places.end() || !(was->second == spot)) {
        lines += "place " + key + " " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
                 (spot.enabled ? " enabled\n" : " disabled\n");
      }
    }
    if (!anyTold || now.menu != told.menu || now.dialog != told.dialog ||
        now.hovered != told.hovered || now.status != told.status) {
      lines += "state menu=" + OrNone(now.menu) + " dialog=" + OrNone(now.dialog) +
               " hover=" + OrNone(now.hovered) + " status=" + now.status + "\n";
    }
    told = now;
    anyTold = true;
  }
  // Told once, and only in a settled pass, after any place and state lines.
  if (worldLoaded && !readyTold) {
    lines += "ready\n";
    readyTold = true;
  }
  return lines;
}

}  // namespace vavodor
