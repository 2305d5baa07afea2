/*
 * Checks how command lines become options, and how those that end the program at once report it.
 * The tests go through Parse, which adds the program name and passes on three results: the
 * options, an exit status and a text. An empty result means the program ends, with status 2 for a
 * bad command line and 0 for help or version.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "vavodor_version.h"

namespace vavodor {
namespace {

// Takes the list by value, so the program name goes in front without touching the caller's
// arguments; the count passed on includes that name.
std::optional<AppOptions> Parse(std::vector<const char*> args, int& code, std::string& text) {
  args.insert(args.begin(), "vavodor");
  return ParseAppOptions(static_cast<int>(args.size()), args.data(), code, text);
}

TEST(AppOptionsTest, DefaultsAndEveryOption) {
  int code = -1;
  std::string text;
  std::optional<AppOptions> o = Parse({}, code, text);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->dataDir);
  EXPECT_FALSE(o->configDir);
  // -1 means no limit was given. No command line can produce it, because values below 1 are
  // refused.
  EXPECT_EQ(o->exitAfter, -1);
  EXPECT_FALSE(o->editor);
  o = Parse(
      {"--data", "/w", "--config", "/c", "--exit-after", "5", "--screenshot", "s.png", "--editor"},
      code, text);
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->dataDir, "/w");
  EXPECT_EQ(*o->configDir, "/c");
  EXPECT_EQ(o->exitAfter, 5);
  EXPECT_EQ(*o->screenshot, "s.png");
  EXPECT_TRUE(o->editor);
}

TEST(AppOptionsTest, BadCommandLinesEndWithStatus2AndSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {{"--screenshot", "s.png"}, 2, "--screenshot requires --exit-after"},
      {{"--exit-after", "0"}, 2, "--exit-after: must be at least 1, not 0"},
      {{"--exit-after", "-3"}, 2, "--exit-after: must be at least 1, not -3"},
      {{"--exit-after", "x"}, 2, "--exit-after: must be a whole number of frames, at least 1"},
      {{"--exit-after", "2.5"}, 2, "--exit-after: must be a whole number of frames, at least 1"},
      {{"--exit-after", "20frames"}, 2, "must be a whole number of frames, at least 1"},
      {{"--exit-after", "99999999999"}, 2, "--exit-after: must be at most 2147483647"},
      {{"--exit-after"}, 2, "--exit-after"},
      {{"--frobnicate"}, 2, "--frobnicate"},
      {{"--help"}, 0, "--exit-after N"},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a status left unset fails the check below.
    int code = -1;
    std::string text;
    EXPECT_FALSE(Parse(c.args, code, text)) << c.args[0];
    EXPECT_EQ(code, c.code) << c.args[0];
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // No bound of a floating-point type, such as 1.797e308 written out in full.
    EXPECT_EQ(text.find("000000"), std::string::npos) << text;
  }
}

TEST(AppOptionsTest, VersionIsTheProjectsAndEndsWith0) {
  int code = -1;
  std::string text;
  // The valid option after --version changes nothing: the result is still empty, with status 0.
  EXPECT_FALSE(Parse({"--version", "--data", "/w"}, code, text));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text, std::string("vavodor ") + kVersion + "\n");
}

}  // namespace
}  // namespace vavodor
