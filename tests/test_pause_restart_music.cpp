// A mission that starts again in place while the game is paused (mission 2's
// blast goes on while the pause menu shows and restarts the mission from its
// draw step) must not play its new music under the pause menu: the music
// waits, halted at its beginning, until the game resumes. Heard through
// SDL's disk driver, with a stand-in mission that restarts in place from its
// draw step as mission 2 does.
#include <gtest/gtest.h>

#include "LoopScript.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "shell/GameStates.h"

namespace {

const unsigned ESCAPE = TR_KEY_ESCAPE;

bool gRestartInDraw = false;

// The stand-in's end of draw: once asked, the mission starts again in place
// (its unload, load and init, as mission 2's blast does), paused or not.
void RestartInPlaceWhenAsked() {
  if (!gRestartInDraw) return;
  gRestartInDraw = false;
  StateUnload();
  StateLoad();
  StateInit();
}

class PauseRestartMusic : public StandInMusicTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StandInMusicTest::SetUp());
    gStandIn.onDraw = RestartInPlaceWhenAsked;
    gRestartInDraw = false;
  }
};

TEST_F(PauseRestartMusic, AMissionRestartedWhilePausedKeepsItsMusicHaltedUntilResumed) {
  // A tone that falls silent after 0.6 s, so where it was started from shows.
  std::string path = MakeFixture("restart.ogg", "synth 0.6 sine 440 vol 0.5 pad 0 2");
  ASSERT_FALSE(path.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("restart.raw"));
  gStandIn.musicPath = path.c_str();
  long mark = 0, pausedFrom = 0, restartedAt = 0, resumedAt = 0; /* output frames */
  LoopScript s;
  s.Do("", [&] { mark = CapturedFrames(); })
      .WaitFor("0.2 s of music", OutputGrewSince(mark, 0.2), 300)
      .Tap(ESCAPE)
      .Do("",
          [&] {
            ASSERT_EQ(gGamePaused, 1);
            pausedFrom = CapturedFrames();
            gRestartInDraw = true;
          })
      .WaitFor(
          "the restart", [] { return !gRestartInDraw; }, 5)
      .Do("",
          [&] {
            EXPECT_EQ(gGamePaused, 1) << "the restart in place keeps the game paused";
            restartedAt = mark = CapturedFrames();
          })
      .WaitFor("0.4 s paused after the restart", OutputGrewSince(mark, 0.4), 300)
      .Do("", [&] { resumedAt = mark = CapturedFrames(); })
      .Tap(ESCAPE)
      .Do("", [&] { EXPECT_EQ(gGamePaused, 0); })
      .WaitFor("1 s after resuming", OutputGrewSince(mark, 1.0), 300);
  ASSERT_TRUE(s.Run(GS_MISSION_1));

  // Paused, before and after the restart: nothing is heard (the first 50 ms
  // after the pause allow for the buffers already mixed).
  EXPECT_LT(CapturedLevel(pausedFrom + CaptureFrames(0.05), resumedAt), CAPTURE_SILENT)
      << "the music plays under the pause menu after a restart in place";
  // Resumed: the new music is heard from its beginning, its whole 0.6 s.
  long onset = FindOnset(resumedAt, resumedAt + CaptureFrames(1.0));
  ASSERT_GE(onset, 0) << "the music did not come back after resuming";
  long end = FindSilence(onset, resumedAt + CaptureFrames(1.0));
  ASSERT_GE(end, 0);
  EXPECT_NEAR(end - onset, CaptureFrames(0.6), CaptureFrames(0.05))
      << "the restarted music did not wait at its beginning";
  EXPECT_GE(restartedAt, pausedFrom);
}

}  // namespace
