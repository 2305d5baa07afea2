/*
 * Checks the tokenizer functions on plain strings, then WalkList on text entries read from an
 * archive. The walking tests share a fixture whose SetUp writes one archive with an entry for each
 * walk case plus a few extra lists; a test must then call Open with a mode before it walks.
 * WalkList passes the first token of a line to a handler, and handlers here use the tokenizer
 * functions to read on from that pointer. Results are compared as copied strings, line counts and
 * status messages.
 */
#include "data/text_list.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "support/archive_builder.h"

namespace vavodor {
namespace {

// Byte escapes are octal (\200 is 0x80) so that a following letter is not taken as a digit.

using test::EntrySpec;
using test::TempDir;
using test::ToBytes;
using test::WriteArchive;

// Turns a token pointer into a string for comparison. Tokens that don't fit in kTokenBufferSize
// with their terminator come back cut, so expected values have to be short.
std::string Token(const char* p) {
  char buffer[kTokenBufferSize];
  CopyToken(p, buffer);
  return buffer;
}

// Control bytes and bytes from 0x80 up count as blanks just like spaces. With no token left the
// result is null, not a pointer to the terminator.
TEST(TokenizerTest, SkipBlanksStopsOnTokenBytesOnly) {
  EXPECT_EQ(SkipBlanks(nullptr), nullptr);
  const char* text = " \t\r\n\001\200\377A";
  EXPECT_EQ(SkipBlanks(text), text + 7);
  EXPECT_EQ(SkipBlanks(text + 7), text + 7);
  EXPECT_EQ(SkipBlanks("  \r\n\t "), nullptr);
  EXPECT_EQ(SkipBlanks(""), nullptr);
}

// Spaces belong to the visible rest of a line, but any control byte breaks it. In "AB C\r\nD" the
// scan passes the space at 2, stops at 4, skips CR and LF and returns offset 6. 0x7F is still
// visible while 0x1F is a break, hence offset 3 in the last case.
TEST(TokenizerTest, NextLineSkipsTheVisibleRestThenTheLineBreaks) {
  struct Case {
    const char* text;
    int32_t next;  // offset of the result, -1 for none
  };
  const Case cases[] = {
      {"AB C\r\nD", 6},    {"AB C", -1},  {"", -1},     {"A\r\n\r\n", -1},
      {"A\r\n\r\n  B", 5},  // lands on the blank before B
      {"A\tB", 2},         {"A\200B", 2}, {"\r\nA", 2}, {"A\177\037B", 3},
  };
  for (const Case& c : cases) {
    const char* next = NextLine(c.text);
    EXPECT_EQ(next == nullptr ? -1 : next - c.text, c.next) << c.text;
  }
  EXPECT_EQ(NextLine(nullptr), nullptr);
}

// The byte 0x80 separates tokens too, so "34\2005" yields 34 and then 5.
TEST(TokenizerTest, NextTokenCrossesLineEnds) {
  const char* text = "12  ab\r\n\t 34\2005";
  const char* p = NextToken(text);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Token(p), "ab");
  p = NextToken(p);
  EXPECT_EQ(Token(p), "34");
  p = NextToken(p);
  EXPECT_EQ(Token(p), "5");
  EXPECT_EQ(NextToken(p), nullptr);
  EXPECT_EQ(NextToken(nullptr), nullptr);
  // From a blank, the next token.
  EXPECT_EQ(Token(NextToken(text + 2)), "ab");
}

TEST(TokenizerTest, CopyTokenIsBoundedByTheBuffer) {
  EXPECT_EQ(Token("WALL1.BIN rest"), "WALL1.BIN");
  EXPECT_EQ(Token("A\177B\200C"), "A\177B");
  // CopyToken doesn't skip leading blanks, so the pointer must already be on a token.
  EXPECT_EQ(Token(" WALL1.BIN"), "");
  EXPECT_EQ(Token(nullptr), "");

  const std::string longToken(40, 'X');
  char buffer[48];
  std::memset(buffer, '#', sizeof buffer);
  // The size includes the terminator: 31 characters are kept and index 31 holds the zero. The '#'
  // fill shows that nothing from index 32 on is written.
  CopyToken(longToken.c_str(), buffer, 32);
  EXPECT_EQ(std::string(buffer), std::string(31, 'X'));
  for (size_t i = 32; i < sizeof buffer; ++i)
    EXPECT_EQ(buffer[i], '#') << i;

  // A size of 1 leaves room for the terminator alone. The earlier copy left an 'X' in buffer[0],
  // so the zero must come from this call.
  CopyToken("AB", buffer, 1);
  EXPECT_EQ(buffer[0], 0);
}

// Reading stops at the first non-digit, so "0x10" gives 0. Values outside int32_t stick at the
// nearest limit: 2147483648 becomes 2147483647.
TEST(TokenizerTest, TokenNumberReadsLikeAtoiAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const Case cases[] = {
      {"42", 42},
      {"-17 5", -17},
      {"+5", 5},
      {"12abc", 12},
      {"abc", 0},
      {" \t\n7", 7},
      {"-", 0},
      {"0x10", 0},
      {"007", 7},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"99999999999999999999999", kMax},
      {"-99999999999999999999999", kMin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TokenNumber(c.text), c.value) << c.text;
  EXPECT_EQ(TokenNumber(nullptr), 0);
}

struct WalkCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;  // first token of each line handled, in order
};

// The position in this table is also the number in the entry name, so SetUp and the tests must go
// through it with the same index.
const std::vector<WalkCase>& WalkCases() {
  static const std::vector<WalkCase> cases = {
      {"CR LF lines", "A.BIN\r\nB.BIN\r\n", {"A.BIN", "B.BIN"}},
      {"no final line break", "A\r\nB\r\nC", {"A", "B", "C"}},
      {"LF lines", "A\nB\n", {"A", "B"}},
      {"empty lines between", "A\r\n\r\n\r\nB\r\n", {"A", "B"}},
      {"leading blanks, rest ignored", "   A  x y\r\n  B   z\r\n", {"A", "B"}},
      {"TAB ends a line", "A\tB\r\n\tC", {"A", "B", "C"}},
      {"high bytes end a line", "A\200B\377C", {"A", "B", "C"}},
      {"empty first line", "\r\nA\r\nB", {"A", "B"}},
      {"blank first line", "   \r\nA\r\nB", {"A", "B"}},
      {"blank line between", "A\r\n   \r\nB\r\nC", {"A", "B", "C"}},
      {"blanks and breaks mixed", "A\r\n  \t  \r\n\r\nB", {"A", "B"}},
      {"blank last line", "A\r\n   ", {"A"}},
      {"only blanks", "  \r\n \t \r\n", {}},
      {"empty", "", {}},
  };
  return cases;
}

class WalkListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<EntrySpec> entries;
    for (size_t i = 0; i < WalkCases().size(); ++i) {
      entries.push_back({CaseName(i), ToBytes(WalkCases()[i].text)});
    }
    entries.push_back({"NUMBERS.TXT", ToBytes("1 2\r\n3 4\r\n")});
    entries.push_back({"FAIL.TXT", ToBytes("A\r\nB\r\nC\r\n")});
    path = WriteArchive(dir, entries);
  }
  // A test may already have closed the archive itself, as the one looping over modes does.
  void TearDown() override {
    if (rez.IsOpen())
      rez.Close();
  }
  static std::string CaseName(size_t i) { return "CASE" + std::to_string(i) + ".TXT"; }
  void Open(int32_t mode) { ASSERT_TRUE(rez.Open(path.c_str(), mode, 1, 99)) << rez.Error(); }

  // The first tokens of the lines handled; checks the line index runs from 0.
  std::vector<std::string> Walk(const std::string& name) {
    std::vector<std::string> seen;
    // Starts at -1 so that an empty list passes only if WalkList really sets the count to 0.
    int32_t count = -1;
    Status status = WalkList(
        rez, name.c_str(),
        [&](int32_t lineIndex, const char* token) {
          // The size before the push is the index expected for this line; blank lines use up no
          // index.
          EXPECT_EQ(lineIndex, static_cast<int32_t>(seen.size()));
          seen.push_back(Token(token));
          return Status::Ok();
        },
        count);
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(count, static_cast<int32_t>(seen.size()));
    return seen;
  }

  TempDir dir;
  std::string path;
  ResMgr rez;
};

TEST_F(WalkListTest, HandlesEveryLineWithATokenOnce) {
  // Both modes must give the same lines, so the archive is reopened for each.
  for (int32_t mode : {kResMemory, kResReadOnly}) {
    SCOPED_TRACE(mode);
    Open(mode);
    for (size_t i = 0; i < WalkCases().size(); ++i) {
      EXPECT_EQ(Walk(CaseName(i)), WalkCases()[i].lines) << WalkCases()[i].what;
    }
    rez.Close();
  }
}

TEST_F(WalkListTest, ReadsFromTheStartWhereverTheEntryWasLeft) {
  Open(kResReadOnly);
  char skipped[3];
  // These three bytes are "A\r\n"; a walk carrying on from there would give only B and C.
  ASSERT_EQ(rez.Read("FAIL.TXT", skipped, 3, 0), 3);
  EXPECT_EQ(Walk("FAIL.TXT"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(WalkListTest, AHandlerTakingMoreNumbersRunsOnIntoTheNextLine) {
  Open(kResMemory);
  std::vector<std::vector<int32_t>> rows;
  int32_t count = 0;
  Status status = WalkList(
      rez, "NUMBERS.TXT",
      [&](int32_t, const char* token) {
        const char* second = NextToken(token);
        // On the first line this reaches the 3 of the next one, yet the walk still handles that
        // line afterwards, giving {1, 2, 3} and {3, 4, 0}. On the last line it is null, which
        // TokenNumber reads as 0.
        const char* third = NextToken(second);
        rows.push_back({TokenNumber(token), TokenNumber(second), TokenNumber(third)});
        return Status::Ok();
      },
      count);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rows, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {3, 4, 0}}));
}

TEST_F(WalkListTest, AMissingEntryFailsByName) {
  Open(kResMemory);
  int32_t count = -1;
  bool called = false;
  Status status = WalkList(
      rez, "MTXTS.TXT",
      [&](int32_t, const char*) {
        called = true;
        return Status::Ok();
      },
      count);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "MTXTS.TXT: entry not found in " + path);
  // The count is reset even when no line could be read.
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(called);
}

TEST_F(WalkListTest, AHandlerFailureStopsTheWalkAndNamesTheEditorLine) {
  struct Case {
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {"A\r\nB\r\nBAD\r\nC", "LIST.TXT line 3: BAD is wrong"},
      {"A\n\n\nBAD\n", "LIST.TXT line 4: BAD is wrong"},
      {"A\rB\rBAD", "LIST.TXT line 3: BAD is wrong"},
      {"\r\n   \r\nBAD", "LIST.TXT line 3: BAD is wrong"},
      {"A\tB\tBAD\r\nC", "LIST.TXT line 1: BAD is wrong"},  // TABs end walk lines only
      {"   BAD", "LIST.TXT line 1: BAD is wrong"},
  };
  for (const Case& c : cases) {
    TempDir caseDir;
    const std::string listPath = WriteArchive(caseDir, {{"LIST.TXT", ToBytes(c.text)}});
    ResMgr lists;
    ASSERT_TRUE(lists.Open(listPath.c_str(), kResMemory, 1, 99));
    int32_t count = -1;
    std::vector<std::string> seen;
    Status status = WalkList(
        lists, "LIST.TXT",
        [&](int32_t, const char* token) {
          seen.push_back(Token(token));
          if (seen.back() == "BAD")
            return Status::Error("BAD is wrong");
          return Status::Ok();
        },
        count);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), c.message) << c.text;
    EXPECT_EQ(seen.back(), "BAD") << "the walk goes no further";
    // The failing line isn't counted: A, B, BAD gives three handler calls and a count of 2.
    EXPECT_EQ(count, static_cast<int32_t>(seen.size()) - 1) << c.text;
    lists.Close();
  }
}

}  // namespace
}  // namespace vavodor
