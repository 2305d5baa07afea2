// Which commands are enabled and which carry a check mark, from the display state and the
// music switch. The menu and the tool bar ask in every idle pass, and a disabled command does
// nothing whichever way it is given (menu, key or button).
#pragma once

#include "app/app_commands.h"
#include "app/display_size.h"
#include "app/frame_layout.h"

namespace vavodor {

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool operator==(const CommandState&) const = default;
};

struct CommandContext {
  const DisplayModel& display;
  Rect viewArea;           // the frame's area between the bars
  bool windowModeAllowed;  // the accelerated presentation is in use
  bool musicChecked;       // music available and on
};

CommandState CommandStateFor(CommandId command, const CommandContext& context);

}  // namespace vavodor
