/*
 * Checks how settings travel between a store and the program: which keys are read and written, in
 * what order, and what replaces a value that is missing, unreadable or out of range. The
 * SettingsTest cases use a fake store that logs each call, so a whole exchange can be compared at
 * once. The IniSettingsStoreTest cases work on real files in temporary folders, and some run the
 * full path from file through ReadAppSettings and WriteAppSettings back to file. Reading goes
 * first there, since the display model supplies defaults and then holds the values that are saved.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ini_settings_store.h"
#include "fake_settings_store.h"
#include "support/archive_builder.h"

namespace vavodor {
namespace {

using test::FakeSettingsStore;
using Call = FakeSettingsStore::Call;

TEST(SettingsTest, ReadsTheKeysInTheirOrderWithTheCurrentValuesAsDefaults) {
  FakeSettingsStore store;
  // A stored size that differs from the model's default of 1 makes the second read of DisplaySize
  // visible: its default is then 3.
  store.Set("VavOdor", "DisplaySize", 3);
  DisplayModel model = DisplayModel::ForScreen(1024, 768);
  ReadAppSettings(store, model, 1024, 768);
  // The flag is false for a read, and the number is then the default handed to the store, not the
  // value it returned. Comparing the whole list makes the order part of the test.
  const std::vector<Call> expected = {
      {false, "VavOdor", "DisplaySize", 1},
      {false, "VavOdor", "Width", 640},
      {false, "VavOdor", "Height", 400},
      {false, "VavOdor", "DisplaySize", 3},  // the value just read is the default
      {false, "VavOdor", "HighDetail", 0},
      {false, "VavOdor", "Music", 1},
      {false, "VavOdor", "NumRuns", 0},
      {false, "VavOdor", "FrameRate", 30},
      {false, "VavOdor", "RenderThreads", 0},
  };
  EXPECT_EQ(store.calls, expected);
}

TEST(SettingsTest, StoredValuesReplaceTheDefaults) {
  FakeSettingsStore store;
  store.Set("VavOdor", "DisplaySize", 3);
  store.Set("VavOdor", "Width", 415);  // two low bits cleared: 412
  store.Set("VavOdor", "Height", 257);
  store.Set("VavOdor", "HighDetail", 1);
  store.Set("VavOdor", "Music", 0);
  store.Set("VavOdor", "NumRuns", 6);
  // Zero is a valid frame rate and must come back as 0, not be taken for a missing value.
  store.Set("VavOdor", "FrameRate", 0);
  store.Set("VavOdor", "RenderThreads", 6);
  DisplayModel model = DisplayModel::ForScreen(1024, 768);
  const AppSettings settings = ReadAppSettings(store, model, 1024, 768);
  EXPECT_EQ(model.displaySize, 3);
  EXPECT_EQ(model.displayWidth, 412);
  EXPECT_EQ(model.displayHeight, 257);
  EXPECT_EQ(model.highDetail, 1);
  EXPECT_EQ(settings.music, 0);
  EXPECT_EQ(settings.numRuns, 6);
  EXPECT_EQ(settings.frameRate, 0);
  EXPECT_EQ(settings.renderThreads, 6);
}

// A width must lie between 8 and the screen's width and a height between 2 and the screen's
// height, here 1024 and 768. The two stand or fall together: 0 x 200 gives 640 x 400, not 640 x
// 200.
TEST(SettingsTest, SizesTheCanvasCannotTakeFallBackToTheDefaults) {
  struct Case {
    int32_t width;
    int32_t height;
    bool kept;
  };
  const Case cases[] = {
      {412, 257, true},   {1024, 768, true}, {8, 2, true},       {0, 200, false},
      {-640, 400, false}, {7, 200, false},   {640, 1, false},    {1028, 400, false},
      {640, 769, false},  {640, -4, false},  {100000, 5, false},
  };
  for (const Case& c : cases) {
    FakeSettingsStore store;
    store.Set("VavOdor", "Width", c.width);
    store.Set("VavOdor", "Height", c.height);
    DisplayModel model = DisplayModel::ForScreen(1024, 768);
    ReadAppSettings(store, model, 1024, 768);
    if (c.kept) {
      // Kept widths are rounded down to a multiple of four, as canvas widths are: 415 would become
      // 412. Heights are taken as they are.
      EXPECT_EQ(model.displayWidth, c.width & ~3) << c.width << " x " << c.height;
      EXPECT_EQ(model.displayHeight, c.height);
    } else {
      EXPECT_EQ(model.displayWidth, 640) << c.width << " x " << c.height;
      EXPECT_EQ(model.displayHeight, 400);
    }
  }
}

// A switch is normalised to 0 or 1, so 5 and even -2 mean on. Numbers outside their range are not
// clamped to the nearest limit: a frame rate of 1001 becomes 30, while the limit 1000 itself is
// kept.
TEST(SettingsTest, SwitchesOtherThanZeroAreOnAndValuesOutOfRangeAreTheirDefaults) {
  FakeSettingsStore store;
  store.Set("VavOdor", "HighDetail", 5);
  store.Set("VavOdor", "Music", -2);
  store.Set("VavOdor", "FrameRate", -1);
  store.Set("VavOdor", "NumRuns", -4);
  DisplayModel model = DisplayModel::ForScreen(1024, 768);
  AppSettings settings = ReadAppSettings(store, model, 1024, 768);
  EXPECT_EQ(model.highDetail, 1);
  EXPECT_EQ(settings.music, 1);
  EXPECT_EQ(settings.frameRate, 30);
  EXPECT_EQ(settings.numRuns, 0);
  store.Set("VavOdor", "FrameRate", 1001);
  settings = ReadAppSettings(store, model, 1024, 768);
  EXPECT_EQ(settings.frameRate, 30);
  store.Set("VavOdor", "FrameRate", 1000);
  settings = ReadAppSettings(store, model, 1024, 768);
  EXPECT_EQ(settings.frameRate, 1000);
}

// Writing also counts the run: numRuns goes from 4 to 5 both in the store and in the caller's
// struct, so settings are meant to be written once per run.
TEST(SettingsTest, WritesOneMoreRunInTheirOrder) {
  FakeSettingsStore store;
  DisplayModel model = DisplayModel::ForScreen(1024, 768);
  model.displaySize = 3;
  model.displayWidth = 664;
  model.displayHeight = 414;
  AppSettings settings;
  settings.music = 0;
  settings.numRuns = 4;
  settings.frameRate = 60;
  settings.renderThreads = 3;
  WriteAppSettings(store, model, settings);
  // For a write the flag is true and the number is the value stored. Music comes before HighDetail
  // here, the reverse of the order in which they are read.
  const std::vector<Call> expected = {
      {true, "VavOdor", "DisplaySize", 3}, {true, "VavOdor", "Width", 664},
      {true, "VavOdor", "Height", 414},    {true, "VavOdor", "Music", 0},
      {true, "VavOdor", "HighDetail", 0},  {true, "VavOdor", "NumRuns", 5},
      {true, "VavOdor", "FrameRate", 60},  {true, "VavOdor", "RenderThreads", 3},
  };
  EXPECT_EQ(store.calls, expected);
  EXPECT_EQ(settings.numRuns, 5);
}

// Only one key is stored, so the other shows the default of 0. The call list also proves that
// nothing outside this section is read.
TEST(SettingsTest, PresentationKeysComeFromSectionWinG) {
  FakeSettingsStore store;
  store.Set("WinG", "Force Orientation", 1);
  const PresentationSettings s = ReadPresentationSettings(store);
  EXPECT_EQ(s.doNotUse, 0);
  EXPECT_EQ(s.forceOrientation, 1);
  EXPECT_EQ(store.calls, (std::vector<Call>{{false, "WinG", "Do Not Use", 0},
                                            {false, "WinG", "Force Orientation", 0}}));
}

// The whole text must be one decimal number that fits in int32_t, with an optional sign and blanks
// around it. Trailing characters reject it, so "12abc" is not 12, and a number one past either
// limit gives nullopt rather than being clamped.
TEST(IniSettingsStoreTest, ReadsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {"+5", 5},
      {"  12\t", 12},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"3 0", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSettingValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// Returns the file's whole text, or an empty string if it cannot be opened, in which case the
// searches in the tests fail with a clear message.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(IniSettingsStoreTest, WritesKeyEqualsValueAndKeepsWhatItDoesNotKnow) {
  test::TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path()) / "sub" / "TARVELIN.INI";
  // An output stream does not create folders, so the parent must exist before the file is written.
  std::filesystem::create_directories(path.parent_path());
  {
    // The inner block closes the stream, which flushes the text to disk before the store reads the
    // file.
    std::ofstream out(path);
    out << "[WinG]\nDo Not Use=1\n[vavodor]\nwidth=412\nOther=x\n";
  }
  IniSettingsStore store(path);
  // Sections and keys compare without regard to case.
  EXPECT_EQ(store.GetInt("VavOdor", "Width", 0), 412);
  EXPECT_EQ(store.GetInt("WINg", "do not use", 0), 1);
  // The key is absent, so the caller's default comes back unchanged, even a negative one.
  EXPECT_EQ(store.GetInt("VavOdor", "Height", -3), -3);
  store.WriteInt("VavOdor", "NumRuns", 2);
  // The file spells this key in lower case. The existing line must be updated with its spelling
  // kept, giving "width=-8".
  store.WriteInt("VavOdor", "Width", -8);
  ASSERT_TRUE(store.Save().ok());
  const std::string text = ReadText(path);
  EXPECT_NE(text.find("NumRuns=2"), std::string::npos) << text;
  EXPECT_NE(text.find("width=-8"), std::string::npos) << text;
  EXPECT_NE(text.find("Other=x"), std::string::npos) << text;
  EXPECT_NE(text.find("Do Not Use=1"), std::string::npos) << text;
  // A second store reads the file afresh, so the value must have reached the disk and not just the
  // first store's memory.
  IniSettingsStore again(path);
  EXPECT_EQ(again.GetInt("VavOdor", "NumRuns", 0), 2);
}

// What a user who edits the file by hand gets: a value the program cannot read is its default,
// and is saved as that default.
TEST(IniSettingsStoreTest, UnreadableValuesInTheFileAreTheirDefaults) {
  struct Case {
    const char* line;
    const char* saved;  // the line written back at exit
  };
  // NumRuns is saved one higher than it was read: "many" and -3 are read as 0 and saved as 1, and
  // 4 is saved as 5. "4OO" is written with two letters O, so it is no number. 257 render threads
  // are too many and give 0, the same as an unreadable count.
  const Case cases[] = {
      {"FrameRate=fast", "FrameRate=30"},
      {"FrameRate=60fps", "FrameRate=30"},
      {"FrameRate=-5", "FrameRate=30"},
      {"FrameRate=5000", "FrameRate=30"},
      {"FrameRate=99999999999", "FrameRate=30"},
      {"FrameRate=0", "FrameRate=0"},
      {"FrameRate= 60 ", "FrameRate=60"},
      {"Music=off", "Music=1"},
      {"Music=0x", "Music=1"},
      {"HighDetail=1x", "HighDetail=0"},
      {"DisplaySize=big", "DisplaySize=1"},
      {"Width=640px", "Width=640"},
      {"Height=4OO", "Height=400"},
      {"NumRuns=many", "NumRuns=1"},
      {"NumRuns=-3", "NumRuns=1"},
      {"NumRuns=4", "NumRuns=5"},
      {"RenderThreads=all", "RenderThreads=0"},
      {"RenderThreads=-1", "RenderThreads=0"},
      {"RenderThreads=257", "RenderThreads=0"},
      {"RenderThreads=1", "RenderThreads=1"},
      {"RenderThreads=15", "RenderThreads=15"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path()) / "TARVELIN.INI";
    {
      std::ofstream out(path);
      out << "[VavOdor]\n" << c.line << "\n";
    }
    IniSettingsStore store(path);
    DisplayModel model = DisplayModel::ForScreen(1024, 768);  // Doubled, 640 x 400, low detail
    // The model and settings now hold the checked values, so writing them back replaces the bad
    // text in the file with the default.
    AppSettings settings = ReadAppSettings(store, model, 1024, 768);
    WriteAppSettings(store, model, settings);
    ASSERT_TRUE(store.Save().ok());
    const std::string text = ReadText(path);
    // The line break is part of the search, because "FrameRate=30" alone would also be found in
    // "FrameRate=300".
    EXPECT_NE(text.find(std::string(c.saved) + "\n"), std::string::npos) << c.line << " saved as:\n"
                                                                         << text;
  }
}

// "1 please" is rejected as a whole and does not count as 1. Force Orientation keeps its 2: unlike
// HighDetail and Music, it is not reduced to 0 or 1.
TEST(IniSettingsStoreTest, UnreadablePresentationKeysAreTheirDefaults) {
  test::TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path()) / "TARVELIN.INI";
  {
    std::ofstream out(path);
    out << "[WinG]\nDo Not Use=1 please\nForce Orientation=2\n";
  }
  IniSettingsStore store(path);
  const PresentationSettings s = ReadPresentationSettings(store);
  EXPECT_EQ(s.doNotUse, 0);
  EXPECT_EQ(s.forceOrientation, 2);
}

TEST(IniSettingsStoreTest, MakesTheFolderAndReportsAFileItCannotWrite) {
  test::TempDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path()) / "a" / "b" / "T.INI";
  IniSettingsStore store(path);
  // A file that does not exist yet is no error: reads give their defaults, and Save creates the
  // file together with both missing folders.
  EXPECT_EQ(store.GetInt("VavOdor", "NumRuns", 0), 0);
  store.WriteInt("VavOdor", "NumRuns", 1);
  ASSERT_TRUE(store.Save().ok());
  EXPECT_TRUE(std::filesystem::exists(path));

  // A folder where the file should be.
  const std::filesystem::path blocked = std::filesystem::path(dir.path()) / "blocked";
  std::filesystem::create_directories(blocked);
  // Constructing the store and writing to it report nothing. The failure shows only in the status
  // of Save, whose message must name the path.
  IniSettingsStore bad(blocked);
  bad.WriteInt("VavOdor", "NumRuns", 1);
  const Status status = bad.Save();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("blocked"), std::string::npos) << status.message();
}

// The check made while the program runs must foresee what Save at exit will do, and both must
// name the file and say why.
TEST(IniSettingsStoreTest, CheckWritableForeseesSave) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path root = dir.path();
  // The last part of the path is created as a folder too, so the settings file's own name is taken
  // by a directory.
  fs::create_directories(root / "folder-in-the-way" / "TARVELIN.INI");
  std::ofstream(root / "file-in-the-way") << "x";
  fs::create_directories(root / "read-only");
  // Read and execute rights let the folder be entered, but without the write right nothing can be
  // created in it.
  fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream(root / "kept.ini") << "[VavOdor]\nNumRuns=3\n";
  struct Case {
    fs::path path;
    bool writable;
    const char* reason;  // part of the message when it is not
  };
  const bool root_user = geteuid() == 0;  // root writes into read-only folders
  const Case cases[] = {
      {root / "new" / "deeper" / "TARVELIN.INI", true, ""},
      {root / "kept.ini", true, ""},
      {root / "folder-in-the-way" / "TARVELIN.INI", false, "Is a directory"},
      {root / "file-in-the-way" / "config" / "TARVELIN.INI", false, "Not a directory"},
      {root / "read-only" / "sub" / "TARVELIN.INI", root_user, "Permission denied"},
  };
  for (const Case& c : cases) {
    IniSettingsStore store(c.path);
    store.WriteInt("VavOdor", "NumRuns", 1);
    // The check has to come before Save, which creates missing folders and would change what the
    // check finds. For the first case it must therefore succeed while "new" does not exist.
    const Status check = store.CheckWritable();
    const Status saved = store.Save();
    EXPECT_EQ(check.ok(), c.writable) << c.path << ": " << check.message();
    EXPECT_EQ(saved.ok(), c.writable) << c.path << ": " << saved.message();
    for (const Status& s : {check, saved}) {
      if (!s.ok()) {
        // rfind with position 0 can match only at the start, so this tests for a prefix: the full
        // path, then the fixed text, with the system's reason after it.
        EXPECT_EQ(s.message().rfind(c.path.string() + ": cannot write the settings file: ", 0), 0u)
            << s.message();
        EXPECT_NE(s.message().find(c.reason), std::string::npos) << s.message();
      }
    }
  }
  // Restores the owner's rights so that no read-only folder is left behind in the temporary tree.
  fs::permissions(root / "read-only", fs::perms::owner_all);
}

// The folder comes from the first usable source: an explicit folder, then XDG_CONFIG_HOME, then
// .config under the home folder.
TEST(IniSettingsStoreTest, SettingsFolder) {
  using std::filesystem::path;
  // An explicit folder is used exactly as given, while the other sources get "vavodor" appended.
  EXPECT_EQ(SettingsFolder(std::string("/tmp/c"), "/x", "/home/u"), path("/tmp/c"));
  EXPECT_EQ(SettingsFolder(std::nullopt, "/x", "/home/u"), path("/x/vavodor"));
  // A relative XDG_CONFIG_HOME is to be ignored.
  EXPECT_EQ(SettingsFolder(std::nullopt, "rel", "/home/u"), path("/home/u/.config/vavodor"));
  EXPECT_EQ(SettingsFolder(std::nullopt, nullptr, "/home/u"), path("/home/u/.config/vavodor"));
  // Empty strings count as not set. With no source left the result is a relative path, resolved
  // against the current folder.
  EXPECT_EQ(SettingsFolder(std::nullopt, "", ""), path("vavodor"));
}

}  // namespace
}  // namespace vavodor
