/*
 * Drives UiReport through simulated window passes and compares the text that EndPass returns. Each
 * test works on a fresh report through Pass, which places the menu title and, if asked, an open
 * menu with one item, then ends the pass. A picture is told only in a pass that repeats the one
 * before it, and then only where it differs from what was told last, so the tests call Pass twice
 * before they expect a change.
 */
#include "app/ui_report.h"

#include <gtest/gtest.h>

namespace vavodor {
namespace {

// One pass of a window with a menu title, optionally its open menu with one item.
std::string Pass(UiReport& report, bool menuOpen, float itemTop = 20, bool loaded = false) {
  report.Place("menu:File", 0, 0, 40, 19, true);
  if (menuOpen) {
    report.SetOpenMenu("File");
    report.Place("item:32787", 0, itemTop, 100, itemTop + 17, true);
    report.SetHovered("item:32787");
  }
  return report.EndPass("Ready", loaded);
}

TEST(UiReportTest, TellsAPictureOnlyOnceItHasHeldForAPass) {
  UiReport report;
  EXPECT_EQ(Pass(report, false), "");
  EXPECT_EQ(Pass(report, false),
            "place menu:File 20 9 enabled\n"
            "state menu=- dialog=- hover=- status=Ready\n");
  EXPECT_EQ(Pass(report, false), "");
  // A popup drawn at one place and then moved is told only where it settles.
  EXPECT_EQ(Pass(report, true, 400), "");
  EXPECT_EQ(Pass(report, true, 20), "");
  // The point told is the centre of the rectangle: x is (0 + 100) / 2 = 50, and y is (20 + 37) / 2
  // = 28.5, told as 28.
  EXPECT_EQ(Pass(report, true, 20),
            "place item:32787 50 28 enabled\n"
            "state menu=File dialog=- hover=item:32787 status=Ready\n");
}

TEST(UiReportTest, TellsWhatWentAndWhatCameBack) {
  UiReport report;
  Pass(report, true);
  Pass(report, true);
  Pass(report, false);
  EXPECT_EQ(Pass(report, false),
            "gone item:32787\n"
            "state menu=- dialog=- hover=- status=Ready\n");
  Pass(report, true);
  EXPECT_EQ(Pass(report, true),
            "place item:32787 50 28 enabled\n"
            "state menu=File dialog=- hover=item:32787 status=Ready\n");
}

TEST(UiReportTest, TellsReadyOnceInTheFirstSettledPassWithTheWorld) {
  UiReport report;
  Pass(report, false);
  Pass(report, false);
  EXPECT_EQ(Pass(report, false, 20, true), "ready\n");
  EXPECT_EQ(Pass(report, true, 20, true), "");
  EXPECT_EQ(Pass(report, true, 20, true),
            "place item:32787 50 28 enabled\n"
            "state menu=File dialog=- hover=item:32787 status=Ready\n");
  EXPECT_EQ(Pass(report, true, 20, true), "");
}

}  // namespace
}  // namespace vavodor
