/*******************************************************************************
 * test_game_clock.cpp - game time: the capped frame times of the mission
 * frames that are not paused, standing still in paused ones while the
 * engine's clock runs on; the step of a frame; a moment passed only once
 * game time is later than it, whatever the clock read when it was set.
 *
 * Needs:  GameClock, the engine's fixed frame step, GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include "TREngine.h"
#include "shell/GameClock.h"

namespace {

/* One frame of the engine: the clock's step, then the frame's end. */
void EngineFrame(bool paused) {
  TRFrameRateControllerStart();
  StepGameClock(paused);
  TRFrameRateControllerEnd();
}

TEST(GameClock, PlayingFramesAddTheirCappedTimePausedOnesNone) {
  TRFrameRateControllerSetFixedStep(1);
  const struct {
    const char *what;
    unsigned int rate;
    bool paused;
    int frames;
    double step;  /* each frame's step of game time */
    double added; /* game time the frames add */
  } cases[] = {
      {"two seconds of play", 60, false, 120, 1.0 / 60.0, 2.0},
      {"ten seconds paused", 60, true, 600, 0.0, 0.0},
      {"slow frames count 0.05 s each", 10, false, 20, 0.05, 1.0},
      {"slow frames paused", 10, true, 20, 0.0, 0.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TRFrameRateControllerInit(c.rate);
    EngineFrame(false); /* the frame time is the rate's from here on */
    const double game = GameTime(), engine = TRGetTime(nullptr);
    for (int i = 0; i < c.frames; ++i) {
      TRFrameRateControllerStart();
      StepGameClock(c.paused);
      ASSERT_DOUBLE_EQ(GameStepTime(), c.step) << "frame " << i;
      TRFrameRateControllerEnd();
    }
    EXPECT_NEAR(GameTime() - game, c.added, 1e-9);
    EXPECT_NEAR(TRGetTime(nullptr) - engine, c.frames / (double)c.rate, 1e-9)
        << "the engine's clock runs on";
  }
  TRFrameRateControllerInit(60);
  TRFrameRateControllerSetFixedStep(0);
}

TEST(GameClock, AMomentPassesInTheFrameAfterItWhateverTheClockRead) {
  TRFrameRateControllerSetFixedStep(1);
  TRFrameRateControllerInit(60);
  EngineFrame(false);
  /* A moment 3 s ahead, set at many different readings of the clock: it is
     passed in the 181st frame after, never sooner or later. */
  for (int start = 0; start < 300; ++start) {
    EngineFrame(false);
    const double moment = GameTime() + 3.0;
    EXPECT_FALSE(GameTimePassed(GameTime()));
    int passedIn = 0;
    for (int f = 1; f <= 200 && !passedIn; ++f) {
      StepGameClock(false);
      if (GameTimePassed(moment)) passedIn = f;
      TRFrameRateControllerEnd();
    }
    ASSERT_EQ(passedIn, 181) << "set at game time " << moment - 3.0;
  }
  TRFrameRateControllerSetFixedStep(0);
}

}  // namespace
