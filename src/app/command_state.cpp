/*
 * Answers each query afresh from the context with one switch and keeps no state, so the result is
 * as current as the display model passed in.
 */
#include "app/command_state.h"

namespace vavodor {

CommandState CommandStateFor(CommandId command, const CommandContext& context) {
  const DisplayModel& d = context.display;
  switch (command) {
    case kCmdNormal:
      return {true, d.displaySize == kSizeNormal};
    case kCmdDoubled:
      return {true, d.displaySize == kSizeDoubled};
    case kCmdWindow:
      return {context.windowModeAllowed, d.displaySize == kSizeWindow};
    case kCmdBigger:
      // Bigger and Smaller are steps, not states, so they carry no check mark.
      return {d.BiggerFits(context.viewArea), false};
    case kCmdSmaller:
      return {d.SmallerPossible(), false};
    case kCmdHighDetail:
      return {true, d.highDetail == 1};
    case kCmdMusic:
      return {true, context.musicChecked};
    default:
      return {true, false};
  }
}

}  // namespace vavodor
