/*
 * Checks how window positions are kept on screen and restored. BringOntoScreen clamps a rectangle
 * against the screen height and the monitor widths laid side by side. WindowPositionMemory loads
 * from GlobalSettings, steps through a notice and a maximize while restoring, and writes the
 * position back only while remembering is on.
 */
#include "config/window_position_rules.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace lorvex {
namespace {

struct OnScreenCase {
  const char* what;
  WindowRect window;
  ScreenLayout screen;
  WindowRect expected;
};

TEST(WindowPositionRules, BringOntoScreen) {
  // A layout holds the screen height and the monitor widths left to right, so two gives a desktop
  // 1920 + 1280 = 3200 wide.
  const ScreenLayout one{1080, {1920}};
  const ScreenLayout two{1080, {1920, 1280}};
  const ScreenLayout three{1080, {1920, 1280, 1600}};
  const ScreenLayout four{1080, {1920, 1280, 1600, 1024}};
  // One monitor puts a window past the right edge flush right, 1920 - 800 = 1120; with more
  // monitors it starts on the last one: 3000 + 600 > 3200 gives 1920, three give 3200, four 4800.
  // A bottom past 1080 pulls the top up, 700 + 600 gives 480.
  const OnScreenCase cases[] = {
      {"inside stays", {100, 50, 800, 600}, one, {100, 50, 800, 600}},
      {"flush with both edges stays", {1120, 480, 800, 600}, one, {1120, 480, 800, 600}},
      {"beyond the right edge, one monitor", {1500, 50, 800, 600}, one, {1120, 50, 800, 600}},
      {"below the bottom", {10, 700, 800, 600}, one, {10, 480, 800, 600}},
      {"negative edges", {-30, -8, 800, 600}, one, {0, 0, 800, 600}},
      {"taller than the screen keeps its top at 0", {10, 100, 800, 1400}, one, {10, 0, 800, 1400}},
      {"wider than the screen keeps its left at 0", {300, 10, 2500, 600}, one, {0, 10, 2500, 600}},
      {"on the second monitor stays", {2500, 10, 600, 400}, two, {2500, 10, 600, 400}},
      {"beyond two monitors starts on the second", {3000, 10, 600, 400}, two, {1920, 10, 600, 400}},
      {"beyond three monitors starts on the third", {4500, 10, 600, 400}, three,
       {3200, 10, 600, 400}},
      {"beyond four monitors starts on the fourth", {5600, 10, 600, 400}, four,
       {4800, 10, 600, 400}},
      {"no monitor list: only the vertical rules", {9000, 900, 600, 400}, {1080, {}},
       {9000, 680, 600, 400}},
  };
  for (const OnScreenCase& c : cases) {
    EXPECT_EQ(BringOntoScreen(c.window, c.screen), c.expected) << c.what;
  }
}

TEST(WindowPositionRules, NoSavedPositionMeansNoRestoreAndNothingSaved) {
  GlobalSettings g;
  WindowPositionMemory memory;
  // With windowPosition still 0 nothing was saved, so neither remembering nor a restore starts.
  memory.Load(g);
  EXPECT_FALSE(memory.Remember());
  EXPECT_FALSE(memory.RestorePending());
  g.windowMaximized = true;
  // Not remembering, Store writes 0 and clears the maximized flag even when told the window is
  // maximized.
  memory.Store(g, 200, 100, true);
  EXPECT_EQ(g.windowPosition, 0);
  EXPECT_FALSE(g.windowMaximized);

  memory.SetRemember(true);  // ticked by the user: saved at exit
  memory.Store(g, 200, 100, false);
  EXPECT_EQ(UnpackWindowPosition(g.windowPosition).left, 200);
  EXPECT_EQ(UnpackWindowPosition(g.windowPosition).top, 100);
}

TEST(WindowPositionRules, RestoreStepsSwitchTheFlagOffAndOnAgain) {
  GlobalSettings g;
  g.windowPosition = PackWindowPosition(300, 40);
  g.windowMaximized = true;
  WindowPositionMemory memory;
  memory.Load(g);
  ASSERT_TRUE(memory.Remember());
  ASSERT_TRUE(memory.RestorePending());
  EXPECT_EQ(memory.SavedPosition().left, 300);
  EXPECT_EQ(memory.SavedPosition().top, 40);

  // The notice is five lines with kNotice in the middle; the last is held in Windows-1251 and is
  // converted to UTF-8 to check how it starts.
  const std::vector<std::string> lines = memory.NoticeDue();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], WindowPositionMemory::kNotice);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(Cp1251ToUtf8(lines[4]).rfind("Закройте окно программы", 0), 0u);
  EXPECT_FALSE(memory.Remember());
  // Closed between the notice and the maximize: no position at the next start.
  GlobalSettings closedEarly = g;
  memory.Store(closedEarly, 300, 40, true);
  EXPECT_EQ(closedEarly.windowPosition, 0);

  // MaximizeDue reports the maximize step, switches remembering back on and ends the restore, so
  // the next Store saves again.
  EXPECT_TRUE(memory.MaximizeDue());
  EXPECT_TRUE(memory.Remember());
  EXPECT_FALSE(memory.RestorePending());
  memory.Store(g, 310, 45, false);
  EXPECT_EQ(g.windowPosition, PackWindowPosition(310, 45));
  EXPECT_FALSE(g.windowMaximized);
}

}  // namespace
}  // namespace lorvex
