// Text from a std::string_view for Dear ImGui. ImGui takes a null end as "up to the terminating
// zero" and then measures the begin as a C string, so an empty view, whose data() may be null,
// must reach it as the empty range of a real string, never as two nulls.
#pragma once

#include <imgui.h>

#include <string_view>

namespace vavodor {

struct ImGuiTextRange {
  const char* begin;
  const char* end;
};

inline ImGuiTextRange TextRange(std::string_view text) {
  const char* begin = text.empty() ? "" : text.data();
  return {begin, begin + text.size()};
}

inline void TextUnformatted(std::string_view text) {
  const ImGuiTextRange range = TextRange(text);
  ImGui::TextUnformatted(range.begin, range.end);
}

inline ImVec2 CalcTextSize(std::string_view text) {
  const ImGuiTextRange range = TextRange(text);
  return ImGui::CalcTextSize(range.begin, range.end);
}

inline void AddText(ImDrawList& draw, ImVec2 at, ImU32 colour, std::string_view text) {
  const ImGuiTextRange range = TextRange(text);
  draw.AddText(at, colour, range.begin, range.end);
}

}  // namespace vavodor
