// The frame clock on the real counter: the cap's busy wait, no upper clamp,
// the rate-0 case, and TRGetTime; then the deterministic stepping tests use.
#include <SDL.h>
#include <gtest/gtest.h>

#include "TREngine.h"

namespace {

// Spins for the given seconds of real time.
void Work(double seconds) {
  double until = TRGetTime(nullptr) + seconds;
  while (TRGetTime(nullptr) < until) {
  }
}

TEST(FrameClock, FrameTimeBeforeTheFirstFrameIsTheMinimum) {
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(60);
  EXPECT_DOUBLE_EQ(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  EXPECT_EQ(TRFrameRateControllerGetFrameCount(), 0u);
  TRFrameRateControllerStart();
  TRFrameRateControllerEnd();
  TRFrameRateControllerReset();
  EXPECT_DOUBLE_EQ(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  EXPECT_EQ(TRFrameRateControllerGetFrameCount(), 0u);
}

TEST(FrameClock, ShortFramesAreStretchedLongOnesAreNotClamped) {
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(60);
  TRFrameRateControllerStart();
  TRFrameRateControllerEnd();
  EXPECT_GE(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  EXPECT_LT(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0 + 0.01);

  TRFrameRateControllerStart();
  Work(0.1);
  TRFrameRateControllerEnd();
  EXPECT_NEAR(TRFrameRateControllerGetFrameTime(), 0.1, 0.02);
  EXPECT_EQ(TRFrameRateControllerGetFrameCount(), 2u);
}

TEST(FrameClock, RateZeroMeansNoWait) {
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(0);
  EXPECT_EQ(TRFrameRateControllerGetFrameTime(), 0.0);
  TRFrameRateControllerStart();
  TRFrameRateControllerEnd();
  EXPECT_LT(TRFrameRateControllerGetFrameTime(), 0.005);
}

TEST(FrameClock, GetTimeWritesThroughItsPointerAndMeasuresDifferences) {
  TRFrameRateControllerSetFixedStep(0);
  double stored = -1.0;
  double a = TRGetTime(&stored);
  EXPECT_DOUBLE_EQ(stored, a);
  EXPECT_GT(TRGetTime(nullptr), 0.0);
  SDL_Delay(250);
  EXPECT_NEAR(TRGetTime(nullptr) - a, 0.25, 0.05);
}

TEST(FrameClock, FixedSteppingAdvancesExactlyOneSixtiethPerFrame) {
  TRFrameRateControllerSetFixedStep(1);
  TRFrameRateControllerInit(60);
  double before = TRGetTime(nullptr);
  double wallBefore = (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
  for (int i = 0; i < 120; ++i) {
    TRFrameRateControllerStart();
    TRFrameRateControllerEnd();
    EXPECT_EQ(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0);
  }
  double wallAfter = (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
  EXPECT_NEAR(TRGetTime(nullptr) - before, 2.0, 1e-9);
  EXPECT_LT(wallAfter - wallBefore, 0.5);  // nobody waited out the 2 s
  TRFrameRateControllerSetFixedStep(0);
}

}  // namespace
