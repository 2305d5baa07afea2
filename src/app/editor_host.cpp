/*
 * Ties an editing session on the loaded world to the main window's commands, clicks, selection
 * keys and frame drawing. Start creates the session; before that, picking, tinting and drawing
 * return at once and the selection text is empty. A command's result decides which messages
 * appear, whether the editor windows are refreshed and which one opens. Clicks and the view's
 * centre both become a canvas pixel, which the engine turns into a pick and SelectPicked into a
 * selection stored in the map. The selection text and the tint read it back from there, so the map
 * is the one place that holds it.
 */
#include "app/editor_host.h"

#include "app/editor_commands.h"
#include "app/editor_menu.h"
#include "app/screen_engine.h"
#include "editor/editor_session.h"
#include "editor/saved_entries.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"
#include "world/camera.h"
#include "world/map.h"

namespace vavodor {
namespace {

const char* KindName(PickResult::Kind kind) {
  switch (kind) {
    case PickResult::Kind::kWall:
      return "wall";
    case PickResult::Kind::kFloor:
      return "floor";
    case PickResult::Kind::kCeiling:
      return "ceiling";
    case PickResult::Kind::kBitmapObject:
      return "bitmap object";
    case PickResult::Kind::kPolygonObject:
      return "polygon object";
    // Leaves the switch for the shared return, so a value outside the enumeration is also named
    // "nothing".
    case PickResult::Kind::kNothing:
      break;
  }
  return "nothing";
}

}  // namespace

EditorHost::EditorHost(EditorUiHost& ui) : ui(ui) {}

// Defined here because the header only forward-declares EditorSession, and unique_ptr needs the
// complete type to delete it.
EditorHost::~EditorHost() = default;

void EditorHost::Start(ScreenEngine& loaded) {
  Map* map = loaded.GetMap();
  Camera* camera = loaded.GetCamera();
  ResMgr* resMgr = loaded.GetResMgr();
  if (map == nullptr || camera == nullptr || resMgr == nullptr) {
    return;
  }
  // Reached only when map, camera and resource manager all exist, so a Start that lacks one leaves
  // engine and session as they were.
  engine = &loaded;
  engine->SetPicking(true);
  session = std::make_unique<EditorSession>(*map, *camera, *resMgr);
  // The names are read once, here; SelectionText uses this copy on each later call.
  names = ReadWorldNames(*session);
  UiTrace& trace = ui.Trace();
  if (trace.On()) {
    const Sector* sector = camera->GetSector();
    trace.Line("ready; camera in " + (sector != nullptr ? SectorText(*map, *sector) : "no sector") +
               "; " + std::to_string(SavedObjectCount(*map, false)) + " bitmap objects, " +
               std::to_string(SavedObjectCount(*map, true)) + " polygon objects");
  }
}

// The session pointer may still be null here and is handed on as it is, so states can be asked for
// before Start.
CommandState EditorHost::GetCommandState(CommandId command) const {
  return EditorCommandState(command, session.get());
}

void EditorHost::Report(const std::string& note, const std::string& error) {
  if (!note.empty()) {
    ui.StatusNote(note);
  }
  if (!error.empty()) {
    ui.ShowMessage(error);
  }
}

// False tells the caller that the command was not taken. A command that ran into an error still
// counts as taken: its message is shown and the result is true.
bool EditorHost::OnCommand(CommandId command) {
  if (!IsEditorCommand(command)) {
    return false;
  }
  const EditorCommandResult result = RunEditorCommand(command, session.get());
  if (!result.handled) {
    return false;
  }
  Report(result.note, result.error);
  // Refresh and Open both dereference the session, so a result may ask for them only when there is
  // one.
  if (result.undone) {
    windows.Refresh(*session);
  }
  if (result.open != CommandAction::kNone) {
    windows.Open(result.open, *session, ui);
  }
  return true;
}

// Takes the same route as the menu command but uses only its messages. A command that was not
// handled counts as a failed save, just as an error does.
bool EditorHost::SaveAll() {
  const EditorCommandResult result =
      RunEditorCommand(static_cast<CommandId>(BuildCommand::kSaveAll), session.get());
  Report(result.note, result.error);
  return result.handled && result.error.empty();
}

bool EditorHost::IsDirty() const {
  return session != nullptr && session->IsDirty();
}

// Without a pixel, as without a session, the present selection stays untouched.
void EditorHost::Pick(std::optional<CanvasPixel> pixel) {
  if (session == nullptr || engine == nullptr || !pixel) {
    return;
  }
  const PickResult pick = engine->PickAt(pixel->x, pixel->y);
  ui.Trace().Line("pick " + std::to_string(pixel->x) + " " + std::to_string(pixel->y) + ": " +
                  KindName(pick.kind));
  // False means the map's selection was not changed, so a click on nothing leaves the old
  // selection and only shows the note.
  if (!SelectPicked(session->GetMap(), pick)) {
    ui.StatusNote("Nothing there to select");
  }
}

void EditorHost::Click(int32_t x, int32_t y, const ViewPicture& picture) {
  // The tool windows lie over the view, so a click inside one must not also select what is behind
  // it.
  for (const UiRect& rect : windows.ToolRects()) {
    if (rect.Contains(static_cast<float>(x), static_cast<float>(y))) {
      return;
    }
  }
  Pick(CanvasPixelAt(picture, x, y));
}

void EditorHost::SelectCentre(const ViewPicture& picture) {
  Pick(CanvasCentre(picture));
}

void EditorHost::ClearSelection() {
  if (session != nullptr) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // namespace's function.
    vavodor::ClearSelection(session->GetMap());
  }
}

std::string EditorHost::SelectionText() const {
  return session != nullptr ? vavodor::SelectionText(session->GetMap(), names) : std::string();
}

void EditorHost::Draw(const ViewPicture& picture) {
  if (session == nullptr) {
    return;
  }
  UiTrace& trace = ui.Trace();
  if (trace.On()) {
    // Draw runs each frame, so the trace gets a line only when the view or the selection differs
    // from the last one written. As tracedSelection starts as "-", the first pass reports even an
    // empty selection, as "none".
    if (picture != tracedView) {
      tracedView = picture;
      trace.Line("view at " + std::to_string(picture.left) + " " + std::to_string(picture.top) +
                 " " + std::to_string(picture.width) + " " + std::to_string(picture.height) +
                 "; canvas " + std::to_string(picture.canvasWidth) + " x " +
                 std::to_string(picture.canvasHeight));
    }
    const std::string selected = SelectionText();
    if (selected != tracedSelection) {
      tracedSelection = selected;
      trace.Line("selection " + (selected.empty() ? std::string("none") : selected));
    }
  }
  windows.Draw(*session, ui);
}

void EditorHost::TintSelection() {
  if (session == nullptr || engine == nullptr) {
    return;
  }
  const Map& map = session->GetMap();
  const Wall* wall = map.selectedWall;
  const Sector* sector = map.selectedSector;
  const BitmapObject* sprite = map.selectedBitmapObject;
  const PolygonObject* body = map.selectedPolygonObject;
  // With nothing selected the engine is not asked to tint at all.
  if (wall == nullptr && sector == nullptr && sprite == nullptr && body == nullptr) {
    return;
  }
  // A wall selects its sector too; then the wall alone is lit. A sector alone is its floor and
  // ceiling, since the selection does not say which of the two was clicked.
  const auto selected = [&](const PickResult& pick) {
    switch (pick.kind) {
      case PickResult::Kind::kWall:
        // The null test keeps a pick that carries no wall from matching when no wall is selected;
        // the object cases do the same.
        return wall != nullptr && pick.wall == wall;
      case PickResult::Kind::kFloor:
      case PickResult::Kind::kCeiling:
        return wall == nullptr && sector != nullptr && pick.sector == sector;
      case PickResult::Kind::kBitmapObject:
        return sprite != nullptr && pick.bitmapObject == sprite;
      case PickResult::Kind::kPolygonObject:
        return body != nullptr && pick.polygonObject == body;
      case PickResult::Kind::kNothing:
        return false;
    }
    return false;
  };
  // The predicate holds references to this function's locals, so it is valid only during this
  // call.
  engine->TintPicked(selected);
}

}  // namespace vavodor
