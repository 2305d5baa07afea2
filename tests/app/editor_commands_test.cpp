// The commands set 1004 adds, run on an editor session: when they are enabled, what each says in
// the status bar or a message box, which window a command opens, and Undo and Redo after them.
#include "app/editor_commands.h"

#include <gtest/gtest.h>

#include "app/editor_menu.h"
#include "editor/editor_fixture.h"
#include "support/faulty_file_system.h"
#include "world/map.h"

namespace vavodor {
namespace {

// Build commands are a separate enumeration, while the functions under test take the CommandId
// that the menus send.
CommandId Id(BuildCommand command) {
  return static_cast<CommandId>(command);
}

// A null session stands for a world that is not loaded. Asking for the state and running are both
// allowed then: the first answers disabled, the second unhandled, so callers need no check of
// their own.
TEST(EditorCommandsTest, NothingIsEnabledBeforeTheWorldHasLoaded) {
  for (CommandId command : {kCmdUndo, kCmdRedo, Id(BuildCommand::kFloorRaiseHeight),
                            Id(BuildCommand::kSaveAll), Id(BuildCommand::kShowTextures)}) {
    EXPECT_FALSE(EditorCommandState(command, nullptr).enabled) << command;
    EXPECT_FALSE(RunEditorCommand(command, nullptr).handled) << command;
  }
}

TEST(EditorCommandsTest, ChangesThenUndoAndRedo) {
  test::EditorWorld world;
  EditorSession& session = world.editor();
  // A reference into the live map, so the checks below see each change, undo and redo directly.
  Sector& sector = world.map().sectors[0];  // the camera's: nothing is selected
  EXPECT_TRUE(EditorCommandState(Id(BuildCommand::kFloorRaiseHeight), &session).enabled);
  EXPECT_FALSE(EditorCommandState(kCmdUndo, &session).enabled);
  EXPECT_FALSE(EditorCommandState(kCmdRedo, &session).enabled);
  // With an empty history Undo is not merely greyed out: running it anyway is reported as
  // unhandled.
  EXPECT_FALSE(RunEditorCommand(kCmdUndo, &session).handled);

  EditorCommandResult raised = RunEditorCommand(Id(BuildCommand::kFloorRaiseHeight), &session);
  EXPECT_TRUE(raised.handled);
  // The note gives the height after the change, here 0 + 2, and not the amount it was raised by.
  EXPECT_EQ(raised.note, "Floor height 2");
  EXPECT_EQ(raised.error, "");
  EXPECT_EQ(raised.open, CommandAction::kNone);
  EXPECT_FALSE(raised.undone);
  EXPECT_EQ(sector.floorHeight, 2);
  EXPECT_TRUE(EditorCommandState(kCmdUndo, &session).enabled);

  const EditorCommandResult undone = RunEditorCommand(kCmdUndo, &session);
  EXPECT_TRUE(undone.handled);
  EXPECT_EQ(undone.note, "Undone: Raise Floor");
  EXPECT_TRUE(undone.undone);
  EXPECT_EQ(sector.floorHeight, 0);
  EXPECT_FALSE(EditorCommandState(kCmdUndo, &session).enabled);
  EXPECT_TRUE(EditorCommandState(kCmdRedo, &session).enabled);
  // Undoing the single change brings the session back to its unedited state, so there is nothing
  // left to save. The redo below makes it dirty again.
  EXPECT_FALSE(session.IsDirty());

  const EditorCommandResult redone = RunEditorCommand(kCmdRedo, &session);
  EXPECT_EQ(redone.note, "Redone: Raise Floor");
  // undone is set for Redo as well: it marks a step through the history in either direction, while
  // a fresh edit leaves it false.
  EXPECT_TRUE(redone.undone);
  EXPECT_EQ(sector.floorHeight, 2);
  EXPECT_TRUE(session.IsDirty());

  // A command that changes nothing says why, and leaves nothing to undo.
  const EditorCommandResult noWall = RunEditorCommand(Id(BuildCommand::kWallNextTexture), &session);
  // handled means that the command is one of the editor's, not that it changed anything.
  EXPECT_TRUE(noWall.handled);
  EXPECT_EQ(noWall.note, "No wall is selected");
  // Had the refused command been recorded, it would be the step undone here instead of the raised
  // floor.
  EXPECT_EQ(RunEditorCommand(kCmdUndo, &session).note, "Undone: Raise Floor");
}

// Running such a command does no more than return which window to open; the session is left alone.
// That holds for editing a wall too, although no wall is selected in a fresh world.
TEST(EditorCommandsTest, WindowCommandsNameTheirWindow) {
  test::EditorWorld world;
  const struct {
    BuildCommand command;
    CommandAction opens;
  } cases[] = {
      {BuildCommand::kWallEdit, CommandAction::kOpenEditWall},
      {BuildCommand::kSectorEdit, CommandAction::kOpenEditSector},
      {BuildCommand::kBitmapObjectInsert, CommandAction::kOpenAddBitmapObject},
      {BuildCommand::kBitmapObjectEdit, CommandAction::kOpenEditBitmapObject},
      {BuildCommand::kPolygonObjectInsert, CommandAction::kOpenAddPolygonObject},
      {BuildCommand::kPolygonObjectEdit, CommandAction::kOpenEditPolygonObject},
      {BuildCommand::kShowTextures, CommandAction::kShowTextures},
  };
  for (const auto& c : cases) {
    const EditorCommandResult result = RunEditorCommand(Id(c.command), &world.editor());
    EXPECT_TRUE(result.handled) << Id(c.command);
    EXPECT_EQ(result.open, c.opens) << Id(c.command);
    EXPECT_EQ(result.note, "");
  }
  // One check after the loop covers the seven commands together, because an edit by any of them
  // would have left the session dirty.
  EXPECT_FALSE(world.editor().IsDirty());
  // The commands of set 128 are not the editor's.
  EXPECT_FALSE(RunEditorCommand(kCmdExit, &world.editor()).handled);
  EXPECT_FALSE(EditorCommandState(kCmdExit, &world.editor()).enabled);
}

TEST(EditorCommandsTest, SaveAllSaysWhatItSavedOrWhyItCouldNot) {
  test::EditorWorld world;
  // Saving needs a change behind it, or the dirty checks below would not show whether the save
  // took effect.
  RunEditorCommand(Id(BuildCommand::kFloorRaiseHeight), &world.editor());
  test::FaultyFileSystem files;
  // Makes writing the map file fail with a known reason, so the message can be checked for both
  // the file's path and that reason.
  files.Fail(test::FaultyFileSystem::Op::kWrite, test::FaultyFileSystem::Named("MAP.ORG"),
             "No space left on device");
  const EditorCommandResult failed =
      RunEditorCommand(Id(BuildCommand::kSaveAll), &world.editor(), files);
  EXPECT_TRUE(failed.handled);
  EXPECT_EQ(failed.note, "");
  EXPECT_NE(failed.error.find(world.dir.File("MAP.ORG")), std::string::npos) << failed.error;
  EXPECT_NE(failed.error.find("No space left on device"), std::string::npos) << failed.error;
  // A failed save must leave the session dirty, or the user could close it believing the change
  // was stored.
  EXPECT_TRUE(world.editor().IsDirty());

  // A second file system without faults: the same session saves again after the failure, with no
  // new edit in between.
  test::FaultyFileSystem working;
  const EditorCommandResult saved =
      RunEditorCommand(Id(BuildCommand::kSaveAll), &world.editor(), working);
  EXPECT_EQ(saved.error, "");
  // Position 0 means the note starts with this text. The folder that follows differs from run to
  // run, so it is not compared.
  EXPECT_EQ(saved.note.rfind("Saved the map, 2 bitmap objects and 1 polygon objects into ", 0), 0u)
      << saved.note;
  EXPECT_FALSE(world.editor().IsDirty());
}

}  // namespace
}  // namespace vavodor
