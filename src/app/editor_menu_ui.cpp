/*
 * Draws the editor's menu bar and gathers in one result the bar's height, the command chosen and
 * the item under the mouse. Each title that is open hands its entries to DrawEntries, which calls
 * itself for sub-menus and fills the same result. States are asked for while drawing, so only
 * items of open menus need one.
 */
#include "app/editor_menu_ui.h"

#include <imgui.h>

#include <string>

#include "app/editor_menu.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

void DrawEntries(const std::string& menu, const std::vector<MenuSetEntry>& entries,
                 const std::function<CommandState(CommandId)>& state, UiTrace& trace,
                 MenuBarResult& result) {
  for (const MenuSetEntry& entry : entries) {
    // Tested first, because a separator has neither a label nor a command to ask the state of.
    if (entry.IsSeparator()) {
      ImGui::Separator();
      continue;
    }
    const MenuLabel label = SplitMenuText(entry.text);
    if (entry.IsSubMenu()) {
      // Once open, the last item is the sub-menu's window: the title is traced while closed.
      if (!ImGui::BeginMenu(label.label.c_str())) {
        trace.Item(menu, label.label);
        continue;
      }
      DrawEntries(label.label, entry.items, state, trace, result);
      ImGui::EndMenu();
      continue;
    }
    const CommandState s = state(entry.command);
    const char* shortcut = label.shortcut.empty() ? nullptr : label.shortcut.c_str();
    // ImGui returns true only for an enabled item, so a greyed command is never chosen.
    if (ImGui::MenuItem(label.label.c_str(), shortcut, s.checked, s.enabled)) {
      result.chosen = entry.command;
    }
    // Has to follow its menu item directly, since the trace takes the position of the last item
    // drawn.
    trace.Item(menu, label.label);
    // Disabled items count too, so their prompt can still be shown.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
      result.highlighted = entry.command;
    }
  }
}

}  // namespace

MenuBarResult DrawEditorMenuBar(const std::function<CommandState(CommandId)>& state,
                                bool closeOpenMenu, UiTrace& trace) {
  MenuBarResult result;
  if (!ImGui::BeginMainMenuBar()) {
    return result;
  }
  result.height = ImGui::GetWindowSize().y;
  for (const MenuSetMenu& menu : EditorMenuBar()) {
    const MenuLabel title = SplitMenuText(menu.title);
    if (menu.atRightEdge) {
      const float width =
          ImGui::CalcTextSize(title.label.c_str()).x + ImGui::GetStyle().ItemSpacing.x * 2;
      // Room is left for the title and one item spacing on either side: a title 30 wide with a
      // spacing of 8 starts 46 from the right edge.
      ImGui::SetCursorPosX(ImGui::GetWindowWidth() - width);
    }
    if (!ImGui::BeginMenu(title.label.c_str())) {
      trace.Item("Menu", title.label);
      continue;
    }
    DrawEntries(title.label, menu.entries, state, trace, result);
    // Must come before EndMenu, while this menu is still the current popup.
    if (closeOpenMenu) {
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndMenu();
  }
  ImGui::EndMainMenuBar();
  return result;
}

}  // namespace vavodor
