// The menus answer the mouse, played through the real state loop: on the
// title, the level select, the pause menu, its options page and its quit
// question the pointer moved onto an entry selects it and a left click on
// one chooses it, while a pointer that rests changes nothing (so the keys
// keep their selection); a click on the volume bar sets the level of its
// band. Escape cuts the logo short and goes back from the level select to
// the title. The system pointer shows over the menus and not in a running
// mission.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/QuitConfirmation.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"
#include "shell/Settings.h"

namespace {

const unsigned CLICK = TR_KEY_LBUTTON;

// The pointer at a pixel of the design window (from its top-left corner),
// from the next frame on.
LoopScript &Point(LoopScript &s, int x, int y) {
  return s.Do("point", [x, y] { TestSetCursor(x, y); });
}

// The design pixel of an offset from the screen centre (y up).
int PixelX(float x) { return 640 + (int)x; }
int PixelY(float y) { return 360 - (int)y; }

class MenuMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    TRGfxSetBackgroundColor(0, 0, 0);
    gStateTable[GS_MISSION_1] = StandInMissionRow();
    gStateTable[GS_MISSION_2] = StandInMissionRow();
    gStandIn = StandInMission();
    TestSetCursor(640, 360);
    TRPadSetSource(nullptr, nullptr);
  }
  ScopedStateTable saved_;
};

TEST_F(MenuMouse, EscapeCutsTheLogoShortAndChoosesNothing) {
  gSplashDone = false;
  LoopScript s;
  s.Wait(10)
      .Do("the logo fades in", [] { EXPECT_FALSE(SnapshotTitle().splashDone); })
      .Tap(TR_KEY_ESCAPE)
      .WaitFor(
          "the logo to end", [] { return SnapshotTitle().splashDone; }, 10)
      .Wait(5)
      .Do("nothing chosen", [] {
        EXPECT_FALSE(SnapshotTitle().chosen);
        EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_START);
        EXPECT_EQ(gGameStateCurr, GS_SPLASH);
      });
  EXPECT_TRUE(s.Run(GS_SPLASH));
}

TEST_F(MenuMouse, TheTitleFollowsThePointerAndAClickChooses) {
  gSplashDone = true;
  LoopScript s;
  s.Wait(5);
  // Item k's word: 200 x 50 at (-490, -60 - 60 (k - 1)) from the centre.
  Point(s, PixelX(-490), PixelY(-60 - 60 * 2)).Wait(1).Do("onto item 3", [] {
    EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_INSTRUCTIONS);
  });
  s.Tap(TR_KEY_DOWN).Wait(3).Do("the keys move on; the pointer at rest changes nothing", [] {
    EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_OPTIONS);
  });
  Point(s, 640, 100).Wait(2).Do("moved off the words: nothing", [] {
    EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_OPTIONS);
  });
  s.Tap(CLICK).Wait(2).Do("a click off the words chooses nothing",
                          [] { EXPECT_FALSE(SnapshotTitle().chosen); });
  Point(s, PixelX(-490) + 60, PixelY(-60 - 60 * 1) + 10)
      .Tap(CLICK)
      .Do("a click on item 2 chooses it", [] {
        EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_CREDITS);
        EXPECT_TRUE(SnapshotTitle().chosen);
      });
  s.WaitFor(
      "the credits", [] { return gGameStateCurr == GS_CREDITS; }, 70);
  EXPECT_TRUE(s.Run(GS_SPLASH));
}

TEST_F(MenuMouse, TheLevelSelectFollowsThePointerAClickChoosesAndEscapeGoesBack) {
  LoopScript s;
  s.WaitFor(
      "the map", [] { return SnapshotLevelSelect().fade <= 0.0f; }, 70);
  Point(s, PixelX(380), PixelY(70)).Wait(1).Do("onto mission 3's icon", [] {
    EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_MISSION_3);
  });
  Point(s, PixelX(-540), PixelY(300)).Wait(1).Do("onto the back arrow", [] {
    EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_BACK);
  });
  // Missions 2 and 3 overlap from x 230 to 270: the nearer centre wins.
  Point(s, PixelX(245), PixelY(40)).Wait(1).Do("between two icons, the nearer", [] {
    EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_MISSION_2);
  });
  Point(s, PixelX(262), PixelY(40)).Wait(1).Do("and the other", [] {
    EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_MISSION_3);
  });
  Point(s, PixelX(120), PixelY(-10)).Tap(CLICK).Do("a click on mission 2 chooses it", [] {
    EXPECT_TRUE(SnapshotLevelSelect().chosen);
    EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_MISSION_2);
  });
  s.WaitFor(
       "mission 2", [] { return gGameStateCurr == GS_MISSION_2; }, 70)
      .Do("quit it", [] { gGameStateNext = GS_LEVEL_SELECT; })
      .WaitFor(
          "the map again", [] { return SnapshotLevelSelect().fade <= 0.0f; }, 70)
      .Tap(TR_KEY_ESCAPE)
      .Do("Escape chooses the way back",
          [] {
            EXPECT_TRUE(SnapshotLevelSelect().chosen);
            EXPECT_EQ(SnapshotLevelSelect().selection, LEVEL_TARGET_BACK);
          })
      .WaitFor(
          "the title", [] { return gGameStateCurr == GS_SPLASH; }, 70);
  EXPECT_TRUE(s.Run(GS_LEVEL_SELECT));
}

TEST_F(MenuMouse, ThePauseMenuAndItsPagesFollowThePointerAndClicks) {
  SetVolumeLevel(SETTINGS_VOLUME_TOP);
  SetSoundOff(false);
  LoopScript s;
  s.Wait(3)
      .Do("no pointer in a running mission", [] { EXPECT_EQ(TRInputIsCursorShown(), 0); })
      .Tap(TR_KEY_ESCAPE)
      .Do("the pointer over the pause menu", [] { EXPECT_EQ(TRInputIsCursorShown(), 1); });
  // Entry k: at (50, 100 - 80 k) from the centre, 250 x 50.
  Point(s, PixelX(50), PixelY(-60)).Wait(1).Do("onto options", [] {
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_OPTIONS);
  });
  s.Tap(TR_KEY_UP).Wait(2).Do("the keys move on",
                              [] { EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_INSTRUCTIONS); });
  s.Tap(CLICK).Do("a click on options opens the options page", [] {
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_OPTIONS);
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_OPTIONS);
    EXPECT_EQ(SnapshotOptions().selection, OPTION_SOUND)
        << "the click that opened it did nothing there";
  });
  // The page: entries at x -180, y 80, 0, -80, -160; the bar at (120, 0), 200 wide.
  Point(s, PixelX(-180), PixelY(-80)).Wait(1).Do("onto the display entry", [] {
    EXPECT_EQ(SnapshotOptions().selection, OPTION_DISPLAY);
  });
  Point(s, PixelX(120 - 100 + 200 * 2.5f / 6), PixelY(0)).Tap(CLICK).Do("the bar's third band", [] {
    EXPECT_EQ(SnapshotOptions().selection, OPTION_VOLUME);
    EXPECT_EQ(SnapshotSettings().volumeLevel, 2);
  });
  Point(s, PixelX(120 + 95), PixelY(0)).Tap(CLICK).Do("its last band", [] {
    EXPECT_EQ(SnapshotSettings().volumeLevel, SETTINGS_VOLUME_TOP);
  });
  Point(s, PixelX(-180), PixelY(80)).Tap(CLICK).Do("a click on the sound switch", [] {
    EXPECT_TRUE(SnapshotSettings().soundOff);
  });
  s.Tap(CLICK).Do("and again", [] { EXPECT_FALSE(SnapshotSettings().soundOff); });
  Point(s, PixelX(-180), PixelY(-160)).Tap(CLICK).Do("back closes the page", [] {
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_NONE);
    EXPECT_EQ(gGamePaused, 1);
  });
  Point(s, PixelX(50), PixelY(-220)).Tap(CLICK).Do("quit opens the question", [] {
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_QUIT);
    EXPECT_EQ(SnapshotQuit().choice, QUIT_CHOICE_NO);
  });
  // Yes at (-150, -100), no at (200, -100), 100 x 50.
  Point(s, PixelX(-150), PixelY(-100)).Wait(1).Do("onto yes", [] {
    EXPECT_EQ(SnapshotQuit().choice, QUIT_CHOICE_YES);
  });
  Point(s, PixelX(200), PixelY(-100)).Tap(CLICK).Do("a click on no closes the question", [] {
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_NONE);
    EXPECT_EQ(gGamePaused, 1);
  });
  Point(s, PixelX(50), PixelY(100)).Tap(CLICK).Wait(1).Do("a click on resume resumes", [] {
    EXPECT_EQ(gGamePaused, 0);
    EXPECT_EQ(TRInputIsCursorShown(), 0);
  });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

TEST_F(MenuMouse, ThePointerShowsOverTheMenusWhileTheMouseIsUsed) {
  gSplashDone = true;
  LoopScript s;
  s.Wait(2)
      .Do("the title", [] { EXPECT_EQ(TRInputIsCursorShown(), 1); })
      .Do("the pad used",
          [] {
            TRPadSetSource(
                [](TRPadState *state, void *) {
                  state->buttons[TR_PAD_DPLEFT] = 1;
                  return true;
                },
                nullptr);
          })
      .Wait(1)
      .Do("hidden while the pad drives", [] { EXPECT_EQ(TRInputIsCursorShown(), 0); })
      .Do("the pad let go", [] { TRPadSetSource(nullptr, nullptr); });
  Point(s, 300, 300).Wait(1).Do("the mouse moved: shown again", [] {
    EXPECT_EQ(TRInputIsCursorShown(), 1);
  });
  EXPECT_TRUE(s.Run(GS_SPLASH));
}

}  // namespace
