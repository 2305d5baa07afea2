// The texts the program shows only with the level editor on.
#pragma once

#include <string_view>

namespace vavodor {

inline constexpr std::string_view kEditorTitleText = "Tarvelin Ombrel 3D - Level Editor";
// Asked before the program ends with edits that are not saved; Yes saves, Cancel goes on.
inline constexpr std::string_view kSaveChangesQuestion = "Save changes to VAVODOR.REZ?";
// Set (to anything) in the environment, the editor writes what a test of the window needs to the
// standard output (editor/ui/ui_trace.h).
inline constexpr const char* kEditorTraceVariable = "VAVODOR_EDITOR_TRACE";

}  // namespace vavodor
