/*******************************************************************************
 * TRFrameRateController.cpp - Tavrel Engine: frame clock and time
 *
 * Owns:   the maximum frame rate, minimum frame time, the last frame's time,
 *         the frame count, the frame start and end counter values, the part
 *         of the wait that is spun, and the deterministic stepping that
 *         tests and replays switch on (with a replay's steps).
 * Needs:  SDL2's high-resolution performance counter, POSIX nanosleep.
 * Sections: module state, frame clock, time, deterministic stepping.
 *
 * The cap's wait sleeps until a little before the frame's end and spins on
 * the counter only for that last part: the thread then uses about its own
 * work's share of a processor, and the frame still ends within a fraction
 * of a millisecond of its time. The part spun is a millisecond on a quiet
 * machine (a sleep wakes up late by the scheduler's slack, far less); on a
 * busy one, where sleeps wake up later, it grows with them (up to 4 ms).
 ******************************************************************************/
#include "TRFrameRateController.h"

#include <SDL.h>
#include <errno.h>
#include <time.h>

/* ---- module state ---------------------------------------------------------- */
static double sMaxFrameRate = 0.0;
static double sMinFrameTime = 0.0;
static double sFrameTime = 0.0;
static unsigned int sFrameCount = 0;
static double sSecondsPerCount = 0.0;
static Uint64 sFrameStart = 0;
static Uint64 sFrameEnd = 0;

/* Deterministic stepping: the engine's own clock, in seconds. It starts at a
   fixed moment so runs with the same input give the same times. */
static int sFixedStep = 0;
static double sFixedNow = 1000.0;
static const double TR_FIXED_STEP_DEFAULT = 1.0 / 60.0;

/* The last part of a frame's wait that is spun rather than slept: at least
   a millisecond, more while sleeps wake up late (a busy machine), as much
   as the latest late wake-ups took and half again; it shrinks back by a
   hundredth a frame once they wake on time. */
static const double TR_FRAME_SPIN_LEAST = 0.001;
static const double TR_FRAME_SPIN_MOST = 0.004;
static const double TR_FRAME_SPIN_SHRINK = 0.99;
static double sSpinSeconds = TR_FRAME_SPIN_LEAST;

static double MinFrameTimeFor(double frameRate) { return frameRate > 0.0 ? 1.0 / frameRate : 0.0; }

/* Widens the spun part after a sleep that woke up late by the given time,
   or lets it shrink back. */
static void NoteWakeUp(double late) {
  const double wanted = late * 1.5;
  if (wanted > sSpinSeconds) sSpinSeconds = wanted;
  else sSpinSeconds *= TR_FRAME_SPIN_SHRINK;
  if (sSpinSeconds < TR_FRAME_SPIN_LEAST) sSpinSeconds = TR_FRAME_SPIN_LEAST;
  if (sSpinSeconds > TR_FRAME_SPIN_MOST) sSpinSeconds = TR_FRAME_SPIN_MOST;
}

/* Sleeps for about the given time (a signal does not cut it short). */
static void SleepSeconds(double seconds) {
  struct timespec left;
  left.tv_sec = (time_t)seconds;
  left.tv_nsec = (long)((seconds - (double)left.tv_sec) * 1e9);
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

/* ---- frame clock -------------------------------------------------------------- */

/* Called by TRSysInit with the game's frame rate. */
void TRFrameRateControllerInit(unsigned int frameRate) {
  sFrameCount = 0;
  sSpinSeconds = TR_FRAME_SPIN_LEAST;
  sMaxFrameRate = (double)frameRate;
  sMinFrameTime = MinFrameTimeFor(sMaxFrameRate);
  sFrameTime = sMinFrameTime;
  sFrameStart = SDL_GetPerformanceCounter();
}

/* Called by TRSysReset before the first frame. */
void TRFrameRateControllerReset(void) {
  sFrameCount = 0;
  sMinFrameTime = MinFrameTimeFor(sMaxFrameRate);
  sFrameTime = sMinFrameTime;
}

/* Called at the start of every frame. */
void TRFrameRateControllerStart(void) {
  sSecondsPerCount = 1.0 / (double)SDL_GetPerformanceFrequency();
  sFrameStart = SDL_GetPerformanceCounter();
}

/* Called at the end of every frame, after the frame has been presented: waits
   until the minimum frame time has passed (asleep but for its last
   millisecond, see the header block), then stores the frame's time. */
void TRFrameRateControllerEnd(void) {
  if (sFixedStep) {
    sFrameTime = TRFrameRateControllerGetFixedStep();
    sFixedNow += sFrameTime;
    sFrameCount += 1;
    return;
  }
  for (;;) {
    sFrameEnd = SDL_GetPerformanceCounter();
    Sint64 counts = (Sint64)(sFrameEnd - sFrameStart);
    sFrameTime = (double)counts * sSecondsPerCount;
    const double left = sMinFrameTime - sFrameTime;
    if (left <= 0.0) break;
    if (left > sSpinSeconds) {
      const double asleep = left - sSpinSeconds;
      SleepSeconds(asleep);
      const double woke =
          (double)(Sint64)(SDL_GetPerformanceCounter() - sFrameEnd) * sSecondsPerCount;
      NoteWakeUp(woke - asleep);
    }
  }
  sFrameCount += 1;
}

double TRFrameRateControllerGetFrameTime(void) { return sFrameTime; }
unsigned int TRFrameRateControllerGetFrameCount(void) { return sFrameCount; }

/* ---- time ------------------------------------------------------------------------ */

/* The time in seconds since the counter's origin. Whole seconds and the
   remainder are taken apart so the sub-second part stays exact however long
   the machine has been running. */
double TRGetTime(double *time) {
  double now;
  if (sFixedStep) {
    now = sFixedNow;
  } else {
    Sint64 f = (Sint64)SDL_GetPerformanceFrequency();
    Sint64 c = (Sint64)SDL_GetPerformanceCounter();
    Sint64 whole = c / f;
    Sint64 rest = c - whole * f;
    now = (double)rest / (double)f + (double)whole;
  }
  if (time) *time = now;
  return now;
}

/* ---- deterministic stepping --------------------------------------------------------- */
void TRFrameRateControllerSetFixedStep(int enabled) { sFixedStep = enabled ? 1 : 0; }

double TRFrameRateControllerGetFixedStep(void) {
  return sMinFrameTime > 0.0 ? sMinFrameTime : TR_FIXED_STEP_DEFAULT;
}

/* The clock stays the sum of the frames' times: the step the last frame end
   added is replaced by the one given. */
void TRFrameRateControllerSetFrameTime(double seconds) {
  if (!sFixedStep) return;
  sFixedNow += seconds - sFrameTime;
  sFrameTime = seconds;
}
