// The frame clock on the real counter: the cap's wait (asleep but for its
// last moments: the thread's processor time over a second of light frames,
// and every frame still at its time), no upper clamp, the rate-0 case, and
// TRGetTime; then the deterministic stepping tests use.
// A busy machine may take the processor away in the middle of a measured
// frame, which only ever makes it longer: lower bounds hold for every
// attempt, upper bounds for the best of a few.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "TREngine.h"

namespace {

// Spins for the given seconds of real time.
void Work(double seconds) {
  double until = TRGetTime(nullptr) + seconds;
  while (TRGetTime(nullptr) < until) {}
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
  double shortest = 1e9;
  for (int attempt = 0; attempt < 5; ++attempt) {
    TRFrameRateControllerStart();
    TRFrameRateControllerEnd();
    EXPECT_GE(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    shortest = std::min(shortest, TRFrameRateControllerGetFrameTime());
  }
  EXPECT_LT(shortest, 1.0 / 60.0 + 0.01);

  double closest = 1e9;
  for (int attempt = 0; attempt < 3; ++attempt) {
    TRFrameRateControllerStart();
    Work(0.1);
    TRFrameRateControllerEnd();
    EXPECT_GE(TRFrameRateControllerGetFrameTime(), 0.1);
    closest = std::min(closest, TRFrameRateControllerGetFrameTime());
  }
  EXPECT_LT(closest, 0.12);
  EXPECT_EQ(TRFrameRateControllerGetFrameCount(), 8u);
}

// The processor time this thread has used, in seconds.
double ThreadSeconds() {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

TEST(FrameClock, TheCapsWaitSleepsAndStillEndsEachFrameOnTime) {
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(60);
  /* A second of frames with a millisecond of work each: a wait that spun
     would take the whole second of processor time (the part it does spin,
     1 to 4 ms of each frame, takes at most a third). No frame ends early; how
     late one ends is the scheduler's to say on a busy machine, so the best
     of a few attempts counts, by its middle frame. */
  double leastShare = 1e9, bestMiddle = 1e9;
  for (int attempt = 0; attempt < 5 && (leastShare > 0.5 || bestMiddle > 1.0 / 60.0 + 0.002);
       ++attempt) {
    const double cpuBefore = ThreadSeconds(), wallBefore = TRGetTime(nullptr);
    std::vector<double> took;
    for (int frame = 0; frame < 60; ++frame) {
      TRFrameRateControllerStart();
      Work(0.001);
      TRFrameRateControllerEnd();
      took.push_back(TRFrameRateControllerGetFrameTime());
      EXPECT_GE(took.back(), 1.0 / 60.0) << "a frame ended before its time";
    }
    const double wall = TRGetTime(nullptr) - wallBefore;
    leastShare = std::min(leastShare, (ThreadSeconds() - cpuBefore) / wall);
    std::nth_element(took.begin(), took.begin() + 30, took.end());
    bestMiddle = std::min(bestMiddle, took[30]);
  }
  EXPECT_LT(leastShare, 0.5) << "the wait kept the processor busy";
  EXPECT_LT(bestMiddle, 1.0 / 60.0 + 0.002) << "the frames end late";
}

TEST(FrameClock, RateZeroMeansNoWait) {
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(0);
  EXPECT_EQ(TRFrameRateControllerGetFrameTime(), 0.0);
  double shortest = 1e9;
  for (int attempt = 0; attempt < 5; ++attempt) {
    TRFrameRateControllerStart();
    TRFrameRateControllerEnd();
    shortest = std::min(shortest, TRFrameRateControllerGetFrameTime());
  }
  EXPECT_LT(shortest, 0.005);
}

TEST(FrameClock, GetTimeWritesThroughItsPointerAndMeasuresDifferences) {
  TRFrameRateControllerSetFixedStep(0);
  double stored = -1.0;
  double a = TRGetTime(&stored);
  EXPECT_DOUBLE_EQ(stored, a);
  EXPECT_GT(TRGetTime(nullptr), 0.0);
  double closest = 1e9;
  for (int attempt = 0; attempt < 3 && closest > 0.3; ++attempt) {
    double start = TRGetTime(nullptr);
    SDL_Delay(250);
    double slept = TRGetTime(nullptr) - start;
    EXPECT_GT(slept, 0.245);
    closest = std::min(closest, slept);
  }
  EXPECT_LT(closest, 0.3);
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

// A replay's steps: a frame given its own time reads it until it ends, the
// clock moves on as if the frame before had lasted that long, and the next
// frame is back on the fixed step; on the real clock nothing changes.
TEST(FrameClock, AFrameGivenItsTimeReadsItAndTheClockMovesOnByIt) {
  TRFrameRateControllerSetFixedStep(1);
  TRFrameRateControllerInit(60);
  EXPECT_EQ(TRFrameRateControllerGetFixedStep(), 1.0 / 60.0);
  const double start = TRGetTime(nullptr);
  const double steps[] = {0.0345678901234567, 2.5, 0.0, 1.0 / 60.0};
  double sum = 0.0;
  for (double step : steps) {
    TRFrameRateControllerStart();
    TRFrameRateControllerSetFrameTime(step);
    EXPECT_EQ(TRFrameRateControllerGetFrameTime(), step);
    sum += step;
    EXPECT_NEAR(TRGetTime(nullptr) - start, sum - 1.0 / 60.0, 1e-9) << step;
    TRFrameRateControllerEnd();
    EXPECT_EQ(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0) << "the next frame's step";
  }
  TRFrameRateControllerSetFixedStep(0);
  TRFrameRateControllerInit(60);
  TRFrameRateControllerSetFrameTime(5.0);
  EXPECT_EQ(TRFrameRateControllerGetFrameTime(), 1.0 / 60.0) << "the real clock is not set";
}

}  // namespace
