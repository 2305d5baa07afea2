#include "app/app_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "vavodor_version.h"

namespace vavodor {
namespace {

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
  EXPECT_EQ(o->exitAfter, -1);
  o = Parse({"--data", "/w", "--config", "/c", "--exit-after", "5", "--screenshot", "s.png"}, code,
            text);
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->dataDir, "/w");
  EXPECT_EQ(*o->configDir, "/c");
  EXPECT_EQ(o->exitAfter, 5);
  EXPECT_EQ(*o->screenshot, "s.png");
}

TEST(AppOptionsTest, BadCommandLinesEndWithStatus2AndHelpWith0) {
  struct Case {
    std::vector<const char*> args;
    int code;
  };
  const Case cases[] = {
      {{"--screenshot", "s.png"}, 2},  // needs --exit-after
      {{"--exit-after", "0"}, 2},     {{"--exit-after", "x"}, 2},
      {{"--frobnicate"}, 2},          {{"--help"}, 0},
  };
  for (const Case& c : cases) {
    int code = -1;
    std::string text;
    EXPECT_FALSE(Parse(c.args, code, text)) << c.args[0];
    EXPECT_EQ(code, c.code) << c.args[0];
    EXPECT_FALSE(text.empty());
  }
}

TEST(AppOptionsTest, VersionIsTheProjectsAndEndsWith0) {
  int code = -1;
  std::string text;
  EXPECT_FALSE(Parse({"--version", "--data", "/w"}, code, text));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text, std::string("vavodor ") + kVersion + "\n");
}

}  // namespace
}  // namespace vavodor
