// What the window's focus means for the game, through the real state loop
// with the window events the platform sends: a focus loss during a mission
// pauses it as Escape would (the pause menu on its first entry, the world
// standing still) and it stays paused when the focus comes back; a window
// minimised pauses it too and draws nothing until it is shown again; on the
// title nothing changes; a run that leaves the focus alone (a --script run)
// neither pauses nor counts the loss later. (tests/test_window_manager.sh
// does the same with a real window manager's focus.)
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"
#include "shell/PauseSteps.h"

namespace {

/* Queues a window event for the engine's window, as the platform would. */
void SendWindowEvent(Uint8 what) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID((SDL_Window *)TRSysGetWindowHandle());
  event.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

bool Paused() { return SnapshotPauseMenu().open && gGamePaused; }

class FocusPause : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TRGfxSetBackgroundColor(0, 0, 0);
    gStateTable[GS_MISSION_1] = StandInMissionRow();
    gStandIn = StandInMission();
    FollowWindowFocus(true);
  }
  void TearDown() override { FollowWindowFocus(true); }
  ScopedStateTable saved_;
};

TEST_F(FocusPause, AFocusLossPausesAMissionWhichStaysPausedWhenTheFocusComesBack) {
  LoopScript s;
  s.Wait(20)
      .Do("running", [] { EXPECT_FALSE(Paused()); })
      .Do("the focus goes to another window", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); })
      .WaitFor("the pause", Paused, 3)
      .Do("the pause menu on its first entry, nothing open over it",
          [] {
            const PauseMenuSnapshot pause = SnapshotPauseMenu();
            EXPECT_EQ(pause.selection, PAUSE_RESUME);
            EXPECT_EQ(pause.page, PAUSE_PAGE_NONE);
            gStandIn.unpausedUpdates = 0;
          })
      .Do("the focus comes back", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); })
      .Wait(30)
      .Do("still paused, the world stood still",
          [] {
            EXPECT_TRUE(Paused());
            EXPECT_EQ(gStandIn.unpausedUpdates, 0);
          })
      .Tap(TR_KEY_ESCAPE)
      .WaitFor(
          "Escape to resume", [] { return !Paused(); }, 3)
      .Wait(5)
      .Do("a second loss pauses again", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); })
      .WaitFor("the second pause", Paused, 3)
      .Do("a loss while paused changes nothing",
          [] {
            SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
          })
      .Wait(3)
      .Do("", [] { EXPECT_TRUE(Paused()); })
      .Tap(TR_KEY_ESCAPE)
      .WaitFor(
          "the resume", [] { return !Paused(); }, 3)
      .Wait(5)
      .Do("", [] { EXPECT_FALSE(Paused()) << "the loss during the pause was not kept for later"; });
  EXPECT_TRUE(s.Run(GS_MISSION_1, 400));
}

TEST_F(FocusPause, AMinimisedWindowPausesTheMissionAndDrawsNothingUntilItIsShown) {
  LoopScript s;
  s.Wait(10)
      .Do("minimised", [] { SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED); })
      .WaitFor("the pause", Paused, 3)
      .Wait(2)
      .Do("no frame is drawn",
          [] {
            EXPECT_EQ(TRSysIsWindowMinimised(), 1);
            EXPECT_EQ(TRGfxFrameIsDrawn(), 0);
          })
      .Do("shown again", [] { SendWindowEvent(SDL_WINDOWEVENT_RESTORED); })
      .Wait(2)
      .Do("drawn again, still paused", [] {
        EXPECT_EQ(TRSysIsWindowMinimised(), 0);
        EXPECT_EQ(TRGfxFrameIsDrawn(), 1);
        EXPECT_TRUE(Paused());
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1, 200));
}

TEST_F(FocusPause, OnTheTitleAFocusLossChangesNothing) {
  gSplashDone = true;
  LoopScript s;
  s.Wait(10)
      .Do("the focus goes", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); })
      .Wait(5)
      .Do("the title runs on",
          [] {
            EXPECT_EQ(gGameStateCurr, GS_SPLASH);
            EXPECT_FALSE(gGamePaused);
            EXPECT_EQ(OpenScreenCount(), 0);
          })
      .Tap(TR_KEY_DOWN)
      .Wait(2)
      .Do("and takes its keys", [] { EXPECT_EQ(SnapshotTitle().selection, TITLE_ITEM_START + 1); });
  EXPECT_TRUE(s.Run(GS_SPLASH, 200));
}

TEST_F(FocusPause, ARunThatLeavesTheFocusAloneNeitherPausesNorCountsTheLossLater) {
  LoopScript s;
  s.Do("the focus left alone", [] { FollowWindowFocus(false); })
      .Wait(10)
      .Do("the focus goes", [] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); })
      .Wait(5)
      .Do("no pause", [] { EXPECT_FALSE(Paused()); })
      .Do("followed again", [] { FollowWindowFocus(true); })
      .Wait(5)
      .Do("the earlier loss does not pause it now", [] { EXPECT_FALSE(Paused()); });
  EXPECT_TRUE(s.Run(GS_MISSION_1, 200));
}

}  // namespace
