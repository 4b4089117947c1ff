// The pause menu's edges through the real state loop: Escape on the screens
// that cannot pause, Escape on a sub-screen, Escape and Enter together, the
// restart fade called off, a mission left while paused, Enter kept from a
// mission's own use while paused, and a loop restart of the state.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/QuitConfirmation.h"
#include "screens/ScreenStack.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"
#include "shell/Settings.h"

namespace {

const unsigned ENTER = TR_KEY_RETURN, ESCAPE = TR_KEY_ESCAPE, UP = TR_KEY_UP, DOWN = TR_KEY_DOWN,
               LEFT = TR_KEY_LEFT;

class PauseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TRGfxSetBackgroundColor(0, 0, 0);
    gStateTable[GS_MISSION_1] = StandInMissionRow();
    gStandIn = StandInMission();
    gSplashDone = true;
  }
  ScopedStateTable saved_;
};

// The page open over the pause menu (PAUSE_PAGE_NONE: none).
int OpenPage() { return SnapshotPauseMenu().page; }

void ExpectNothingOpen() {
  EXPECT_EQ(OpenPage(), PAUSE_PAGE_NONE);
  EXPECT_FALSE(SnapshotPauseMenu().restarting);
  EXPECT_FALSE(gOptionsLoaded);
  EXPECT_FALSE(gQuitConfirmLoaded);
  EXPECT_EQ(gOptionsRecords[0].texture, nullptr);
  EXPECT_EQ(gQuitRecords[0].texture, nullptr);
}

// Outside the missions Escape never pauses: on the title's start screen, the
// instructions and the credits it changes nothing; on the level select it
// goes back to the title (whose map is still black here, so at once).
TEST_F(PauseMenu, EscapeNeverPausesOutsideTheMissions) {
  struct Case {
    GameStateId state, after;
  } cases[] = {{GS_SPLASH, GS_SPLASH},
               {GS_LEVEL_SELECT, GS_SPLASH},
               {GS_INSTRUCTIONS, GS_INSTRUCTIONS},
               {GS_CREDITS, GS_CREDITS}};
  for (const Case &c : cases) {
    LoopScript s;
    s.Wait(2).Tap(ESCAPE).Press(ESCAPE).Wait(3).Do("never paused", [c] {
      EXPECT_EQ(gGamePaused, 0) << c.state;
      EXPECT_EQ(gGameStateCurr, c.after) << c.state;
      EXPECT_EQ(gGameStateNext, c.after) << c.state;
    });
    EXPECT_TRUE(s.Run(c.state)) << c.state;
  }
}

// Each sub-screen keeps Escape for itself: it closes, the game stays paused,
// and only the next Escape resumes.
TEST_F(PauseMenu, EscapeOnASubScreenClosesItAndNeitherResumesNorPauses) {
  struct Case {
    const char *name;
    std::vector<unsigned> toOpen;
    int page;
  } cases[] = {
      {"instructions", {DOWN}, PAUSE_PAGE_INSTRUCTIONS},
      {"options", {DOWN, DOWN}, PAUSE_PAGE_OPTIONS},
      {"quit", {UP}, PAUSE_PAGE_QUIT},
  };
  for (const Case &c : cases) {
    LoopScript s;
    s.Tap(ESCAPE);
    for (unsigned key : c.toOpen) s.Tap(key);
    s.Tap(ENTER)
        .Do("open", [&c] { EXPECT_EQ(OpenPage(), c.page) << c.name; })
        .Press(ESCAPE)
        .Wait(4)
        .Do("closed, still paused",
            [&c] {
              EXPECT_NE(OpenPage(), c.page) << c.name;
              EXPECT_EQ(gGamePaused, 1) << c.name;
              ExpectNothingOpen();
            })
        .Release(ESCAPE)
        .Wait(1)
        .Tap(ESCAPE)
        .Do("the next Escape resumes", [&c] { EXPECT_EQ(gGamePaused, 0) << c.name; });
    EXPECT_TRUE(s.Run(GS_MISSION_1)) << c.name;
  }
}

// Escape and Enter in one frame close an open screen once; the Enter does
// nothing after it (no switch, no answer, no reopening).
TEST_F(PauseMenu, EscapeAndEnterTogetherCloseTheSubScreenOnce) {
  struct Case {
    const char *name;
    std::vector<unsigned> keys;  // after pausing
  } cases[] = {
      {"options on sound", {DOWN, DOWN, ENTER}},
      {"options on back", {DOWN, DOWN, ENTER, UP}},
      {"quit on yes", {UP, ENTER, LEFT}},
      {"instructions", {DOWN, ENTER}},
  };
  for (const Case &c : cases) {
    SetSoundOff(false);
    LoopScript s;
    s.Tap(ESCAPE);
    for (unsigned key : c.keys) s.Tap(key);
    s.Do("something open", [&c] { EXPECT_NE(OpenPage(), PAUSE_PAGE_NONE) << c.name; })
        .TapTogether({ESCAPE, ENTER})
        .Wait(2)
        .Do("closed once, nothing else", [&c] {
          EXPECT_EQ(OpenPage(), PAUSE_PAGE_NONE) << c.name;
          ExpectNothingOpen();
          EXPECT_FALSE(SnapshotSettings().soundOff) << c.name;
          EXPECT_EQ(gGamePaused, 1) << c.name;
          EXPECT_EQ(gGameStateCurr, GS_MISSION_1) << c.name;
          EXPECT_EQ(gGameStateNext, GS_MISSION_1) << c.name;
        });
    EXPECT_TRUE(s.Run(GS_MISSION_1)) << c.name;
  }
}

TEST_F(PauseMenu, EscapeDuringTheRestartFadeCallsTheRestartOff) {
  LoopScript s;
  s.Tap(ESCAPE)
      .Tap(UP)
      .Tap(UP)
      .Tap(ENTER)
      .Wait(20)
      .Do("fading",
          [] {
            EXPECT_TRUE(SnapshotPauseMenu().restarting);
            EXPECT_GT(gPauseFade.transparency, 0.2f);
            TakeStandInLog();
          })
      .Tap(DOWN)
      .Do("the menu takes no keys while it fades",
          [] { EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_RESTART); })
      .Tap(ESCAPE)
      .Do("resumed, restart off",
          [] {
            EXPECT_EQ(gGamePaused, 0);
            EXPECT_FALSE(SnapshotPauseMenu().restarting);
            EXPECT_EQ(gPauseFade.transparency, 0.0f);
          })
      .Wait(70)
      .Tap(ESCAPE)
      .Wait(70)
      .Do("the next pause has no restart waiting", [] {
        EXPECT_EQ(gGamePaused, 1);
        EXPECT_FALSE(SnapshotPauseMenu().restarting);
        EXPECT_EQ(gPauseFade.transparency, 0.0f);
        EXPECT_TRUE(TakeStandInLog().empty());
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

// A mission that acts on Enter itself (as the win sequence does) takes it
// through the screen stack; here it leaves for the level select on Enter.
void LeaveOnEnterTakenByTheMission() {
  if (TakeScreenKey(TR_KEY_RETURN)) gGameStateNext = GS_LEVEL_SELECT;
}

TEST_F(PauseMenu, EnterWhilePausedActsOnTheMenuOnly) {
  gStandIn.onDraw = LeaveOnEnterTakenByTheMission;
  LoopScript s;
  s.Tap(ESCAPE)
      .Tap(DOWN)
      .Tap(DOWN)
      .Tap(ENTER)
      .Do("the options opened and the mission stayed",
          [] {
            EXPECT_EQ(OpenPage(), PAUSE_PAGE_OPTIONS);
            EXPECT_EQ(gGameStateNext, GS_MISSION_1);
          })
      .Tap(ESCAPE)
      .Tap(UP)
      .Tap(UP)
      .Tap(ENTER)
      .Do("resumed by Enter, the mission stayed",
          [] {
            EXPECT_EQ(gGamePaused, 0);
            EXPECT_EQ(gGameStateCurr, GS_MISSION_1);
            EXPECT_EQ(gGameStateNext, GS_MISSION_1);
          })
      .Tap(ENTER)
      .WaitFor(
          "Enter to reach the running mission", [] { return gGameStateCurr == GS_LEVEL_SELECT; },
          2);
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

// However a mission is left while paused, nothing of the pause survives it.
TEST_F(PauseMenu, LeavingAPausedMissionClearsEveryPauseFlag) {
  LoopScript s;
  s.Tap(ESCAPE)
      .Tap(DOWN)
      .Tap(DOWN)
      .Tap(ENTER)
      .Do("options open", [] { EXPECT_TRUE(gOptionsLoaded); })
      .Do("the mission ends on its own", [] { gGameStateNext = GS_LEVEL_SELECT; })
      .Wait(1)
      .Do("the level select is not paused",
          [] {
            EXPECT_EQ(gGameStateCurr, GS_LEVEL_SELECT);
            EXPECT_EQ(gGamePaused, 0);
            ExpectNothingOpen();
            EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_RESUME);
          })
      .Tap(ENTER)
      .WaitFor(
          "the mission again", [] { return gGameStateCurr == GS_MISSION_1; }, 62)
      .Tap(ESCAPE)
      .Do("the next pause opens on the bare menu", [] {
        EXPECT_EQ(gGamePaused, 1);
        ExpectNothingOpen();
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

// GS_RESTART re-initialises the pause menu without loading or releasing it.
TEST_F(PauseMenu, LoopRestartInitialisesThePauseMenuAgainOnly) {
  TRGfxTexture *panel = nullptr;
  LoopScript s;
  s.Tap(ESCAPE)
      .Tap(DOWN)
      .Wait(20)
      .Tap(ESCAPE)
      .Do("an entry grown",
          [&] {
            EXPECT_GT(gPauseEntries[PAUSE_INSTRUCTIONS].scaleX, 290.0f);
            panel = gPauseRecords[PAUSE_PICTURE_PANEL].texture;
            ASSERT_NE(panel, nullptr);
            TakeStandInLog();
            gGameStateNext = GS_RESTART;
          })
      .Wait(1)
      .Do("sizes back, pictures kept", [&] {
        EXPECT_EQ(TakeStandInLog(), (std::vector<std::string>{"free", "init"}));
        EXPECT_FLOAT_EQ(gPauseEntries[PAUSE_INSTRUCTIONS].scaleX, 250.0f);
        EXPECT_EQ(gPauseRecords[PAUSE_PICTURE_PANEL].texture, panel);
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
  EXPECT_EQ(gPauseRecords[PAUSE_PICTURE_PANEL].texture, nullptr)
      << "released when the state was left";
}

}  // namespace
