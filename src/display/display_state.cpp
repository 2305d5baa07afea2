#include "display/display_state.h"

namespace vavodor {

DisplayState displayState;

}  // namespace vavodor
