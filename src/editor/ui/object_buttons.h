// The buttons the Edit Bitmap and Edit Polygon windows share: each runs one operation of the
// dialog model, and a problem the operation reports (a move outside every region) goes to a
// message box.
#pragma once

#include <functional>

#include "data/status.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

struct ObjectButtons {
  EditorSession& session;
  EditorUiHost& host;
  const char* window;  // its title, which names the buttons in the trace

  // A push button that runs action when pressed; true when it was.
  bool Press(const char* label, const std::function<Status()>& action);
  // "Inc Z" on top, "Dec X" and "Inc X" beside each other, "Dec Z" under them.
  void Cross(const std::function<Status()>& incZ, const std::function<Status()>& decX,
             const std::function<Status()>& incX, const std::function<Status()>& decZ);
  void Report(const Status& status);
};

}  // namespace vavodor
