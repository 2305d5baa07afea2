/*
 * Pins the sine table to exact entries, to a turn of 2048 entries, and to being filled before
 * other static initializers run. The tests share one table, so building it again must leave it
 * unchanged.
 */
#include "world/sine_table.h"

#include <gtest/gtest.h>

namespace vavodor {
namespace {

// Read during static initialization: the table must already be filled.
const int32_t cosineZeroAtStart = Cosine(0);

TEST(SineTable, TellingRowsCarryTheAccumulatedAngleError) {
  struct Row {
    int32_t index;
    int32_t value;
  };
  const Row rows[] = {{0, 0},         {1, 201},       {128, 25079}, {256, 46341}, {384, 60547},
                      {512, 65535},   {640, 60547},   {768, 46340}, {1024, -1},   {1280, -46342},
                      {1536, -65536}, {1792, -46341}, {2047, -200}};
  for (const Row& row : rows) {
    EXPECT_EQ(sineTable[row.index], row.value) << "entry " << row.index;
  }
}

TEST(SineTable, IsFilledBeforeOtherStaticInitializers) {
  EXPECT_EQ(cosineZeroAtStart, 65535);
}

TEST(SineTable, BuildingAgainKeepsTheSameTable) {
  // Copied by value, as a rebuild could rewrite the entry in place.
  const int32_t before = sineTable[1];
  EXPECT_EQ(BuildSineTable(), sineTable);
  EXPECT_EQ(sineTable[1], before);
}

// Cosine reads a quarter turn, 512 entries, ahead of Sine, so 1536 lands on 2048 and wraps to 0.
TEST(SineTable, AnglesWrapToOneTurn) {
  EXPECT_EQ(Sine(-1), sineTable[2047]);
  EXPECT_EQ(Sine(2048 + 5), sineTable[5]);
  EXPECT_EQ(Cosine(0), 65535);
  EXPECT_EQ(Cosine(1536), sineTable[0]);  // three quarters on: wraps past the end
  EXPECT_EQ(Cosine(-512), sineTable[0]);
}

}  // namespace
}  // namespace vavodor
