/*******************************************************************************
 * SoakRun.cpp - vexlor-soak: the soak: a seeded random stream over every
 * screen, a way out of each after a while, and the share of frames each got
 *
 * Owns:   the run's generator, the visit of the screen showing, the route
 *         being followed, the frames, visits and longest stays per screen,
 *         the report.
 * Needs:  SoakTool.h, SoakDriver, SoakStream, SoakScreens, SoakCounts, SDL
 *         (the clock for the report).
 * Sections: visits, the policy, the report, the run.
 *
 * Each visit of a screen gets a random stretch of the stream (a few seconds
 * on menus, up to a minute and a half in a mission; an eighth of that in a
 * quick run); when it is over and the stream has not left the screen by
 * itself, the soak leaves it as a player would, by a way out picked with the
 * weights of SoakScreens or by the first step of a route to the screen that
 * has had the fewest frames (always while a screen has had none, so that a
 * short run reaches every screen: a quick run of 3000 frames, a full one of
 * 20000). A route is followed over the visits it takes; the screens passed
 * on it, and until every screen has been reached any screen shown before,
 * get a short stretch. Stuck: the screen is still showing
 * SOAK_STUCK_FRAMES frames (five seconds of game time) after the soak began
 * to leave it; every way out of every screen takes two seconds at most.
 ******************************************************************************/
#include <SDL.h>
#include <stdio.h>

#include "SoakCounts.h"
#include "SoakDriver.h"
#include "SoakScreens.h"
#include "SoakStream.h"
#include "SoakTool.h"
#include "shell/GameStates.h"

#define SOAK_STUCK_FRAMES 300
#define SOAK_PROGRESS_FRAMES 10000
#define SOAK_QUICK_DIVISOR 8
#define SOAK_ROUTE_STRETCH 20 /* at most, on a screen passed on a route */
#define SOAK_ROUTE_ODDS 0.5   /* of a route to the fewest frames, all reached */

/* ---- visits --------------------------------------------------------------------- */
struct SoakVisit {
  int screen;
  long start;      /* its first frame                                 */
  long stretch;    /* frames of random stream before leaving it       */
  bool leaving;    /* the soak is taking the way out                  */
  long leaveStart; /* the frame it began to                           */
  int way;
};

static SoakRandom sRandom;
static SoakVisit sVisit = {SOAK_SCREEN_NONE, 0, 0, false, 0, 0};
static long sFrames[SOAK_SCREEN_COUNT];
static long sVisits[SOAK_SCREEN_COUNT];
static long sLongest[SOAK_SCREEN_COUNT];
static double sSeconds[SOAK_SCREEN_COUNT]; /* wall time of its frames */
static Uint64 sLastFrameEnd = 0;
static long sFrameLimit = 0;
static int sScreensReached = 0; /* screens that have had a frame            */
static long sAllReachedAt = 0;  /* the frame the last of them had its first */
static int sStayDivisor = 1;

/* How long the stream plays a screen before the soak leaves it (divided
   for a quick run). */
static long StretchFor(int screen);

static long StretchOf(int screen) { return StretchFor(screen) / sStayDivisor; }

static long StretchFor(int screen) {
  if (SoakScreenIsMission(screen)) return SoakRandomBetween(&sRandom, 600, 4800);
  switch (screen) {
    case SOAK_SCREEN_SPLASH: return SoakRandomBetween(&sRandom, 30, 240);
    case SOAK_SCREEN_TITLE:
    case SOAK_SCREEN_LEVEL_SELECT:
    case SOAK_SCREEN_INSTRUCTIONS:
    case SOAK_SCREEN_CREDITS: return SoakRandomBetween(&sRandom, 60, 480);
    case SOAK_SCREEN_RESTART_FADE: return SoakRandomBetween(&sRandom, 0, 30);
    default: return SoakRandomBetween(&sRandom, 30, 300);
  }
}

/* Closes the visit that ends before frame, keeping its length. */
static void EndVisit(long frame) {
  if (sVisit.screen < 0) return;
  const long length = frame - sVisit.start;
  if (length > sLongest[sVisit.screen]) sLongest[sVisit.screen] = length;
}

/* A mission's stretch runs from the entry of its state: coming back from
   the pause menu does not start a new one (else a mission paused and resumed
   again and again would never be left). */
static GameStateId sMissionState = -1;
static long sMissionStart = 0, sMissionStretch = 0;

/* The screen the soak is heading for, over as many visits as the route to
   it takes (SOAK_SCREEN_NONE: none). A screen passed on the way gets only a
   short stretch of the stream, so that its random Enter or Escape seldom
   takes the run elsewhere first; when it does, the route is found again
   from wherever the run is. */
static int sRouteTarget = SOAK_SCREEN_NONE;

static long RouteStretch(void) { return SoakRandomBetween(&sRandom, 0, SOAK_ROUTE_STRETCH); }

static void StartVisit(int screen, long frame) {
  EndVisit(frame);
  sVisit.screen = screen;
  sVisit.start = frame;
  sVisit.leaving = false;
  sVisit.leaveStart = 0;
  sVisit.way = 0;
  if (screen < 0) return;
  sVisits[screen] += 1;
  if (screen == sRouteTarget) sRouteTarget = SOAK_SCREEN_NONE;
  /* Until every screen has been reached, a screen already shown is passed
     quickly too, whatever brought the run there (the stream leaving a
     screen just reached for a mission played before, say). */
  const bool passing = sRouteTarget != SOAK_SCREEN_NONE ||
                       (sFrames[screen] > 0 && sScreensReached < SOAK_SCREEN_COUNT);
  if (!SoakScreenIsMission(screen)) {
    if (gGameStateCurr < GS_MISSION_1 || gGameStateCurr > GS_MISSION_3) sMissionState = -1;
    sVisit.stretch = passing ? RouteStretch() : StretchOf(screen);
    return;
  }
  if (gGameStateCurr != sMissionState) {
    sMissionState = gGameStateCurr;
    sMissionStart = frame;
    sMissionStretch = StretchOf(screen);
  }
  sVisit.stretch = sMissionStretch - (frame - sMissionStart);
  if (passing) {
    const long shortStretch = RouteStretch();
    if (shortStretch < sVisit.stretch) sVisit.stretch = shortStretch;
  }
}

/* ---- the policy --------------------------------------------------------------------- */

/* The screen with the fewest frames so far that a route from this one
   reaches (not this one), ties broken at random; SOAK_SCREEN_NONE when
   there is none. */
static int FewestFramesTarget(int screen) {
  int target = SOAK_SCREEN_NONE, ties = 0;
  for (int other = 0; other < SOAK_SCREEN_COUNT; ++other) {
    if (SoakRouteWay(screen, other) < 0) continue;
    if (target >= 0 && sFrames[other] > sFrames[target]) continue;
    if (target < 0 || sFrames[other] < sFrames[target]) {
      target = other;
      ties = 1;
    } else if (SoakRandomBelow(&sRandom, ++ties) == 0) {
      target = other;
    }
  }
  return target;
}

/* The way out of a screen: the next step of the route while one is being
   followed; otherwise the first step of a route to the screen that has had
   the fewest frames so far - always while a screen the soak can still
   reach has had none (so that a short run reaches every screen), half the
   time after that - and the rest of the time one picked by the ways'
   weights. */
static int PickWayOut(int screen) {
  if (sRouteTarget != SOAK_SCREEN_NONE) {
    const int way = SoakRouteWay(screen, sRouteTarget);
    if (way >= 0) return way;
    sRouteTarget = SOAK_SCREEN_NONE;
  }
  const int ways = SoakScreenWays(screen);
  const int target = FewestFramesTarget(screen);
  if (target != SOAK_SCREEN_NONE &&
      (sFrames[target] == 0 || SoakRandomChance(&sRandom, SOAK_ROUTE_ODDS))) {
    sRouteTarget = target;
    return SoakRouteWay(screen, target);
  }
  int weights[8];
  for (int way = 0; way < ways && way < 8; ++way) weights[way] = SoakWayWeight(screen, way);
  return SoakRandomWeighted(&sRandom, weights, ways);
}

/* The keys of the frame about to start: the random stream during the
   visit's stretch, then the way out, one tap every other frame. */
static void SoakRunInput(SoakInput *input, long frame, int screen) {
  /* The title's exit starts the game again on the title: a new visit, not
     the old one still leaving by the exit. */
  static int exitsSeen = 0;
  if (screen != sVisit.screen || SoakExitsTaken() != exitsSeen) StartVisit(screen, frame);
  exitsSeen = SoakExitsTaken();
  if (screen < 0) return;
  /* The stuck screen made on purpose: nothing is pressed on the title menu. */
  const bool idle = SoakFault() == SOAK_FAULT_STUCK && screen == SOAK_SCREEN_TITLE;
  if (!sVisit.leaving && frame - sVisit.start >= sVisit.stretch) {
    sVisit.leaving = true;
    sVisit.leaveStart = frame;
    sVisit.way = PickWayOut(screen);
    ReleaseSoakKeys(input);
    return;
  }
  if (!sVisit.leaving) {
    if (!idle) AdvanceSoakStream(input, &sRandom, screen, frame);
    return;
  }
  if (frame - sVisit.leaveStart >= SOAK_STUCK_FRAMES) {
    SoakFail("stuck: the %s still shows %d frames after the soak began to leave it by %s",
             SoakScreenName(screen), SOAK_STUCK_FRAMES, SoakWayName(screen, sVisit.way));
    return;
  }
  if (SoakKeysDown(input)) {
    ReleaseSoakKeys(input);
    return;
  }
  const unsigned int key = SoakGuidedKey(screen, sVisit.way);
  if (key && !idle) HoldSoakKey(input, key, frame);
}

/* After each frame: its screen's share, a line of progress now and then,
   and the end of the run at its last frame. */
static bool SoakRunFrameDone(long frame, int screen) {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (screen >= 0) {
    if (sFrames[screen] == 0 && ++sScreensReached == SOAK_SCREEN_COUNT) sAllReachedAt = frame;
    sFrames[screen] += 1;
    if (sLastFrameEnd)
      sSeconds[screen] += (double)(now - sLastFrameEnd) / (double)SDL_GetPerformanceFrequency();
  }
  sLastFrameEnd = now;
  if (frame % SOAK_PROGRESS_FRAMES == 0 && frame < sFrameLimit) {
    printf("vexlor-soak: %ld frames\n", frame);
    fflush(stdout);
  }
  return frame < sFrameLimit;
}

/* ---- the report ------------------------------------------------------------------------- */

/* The table of screens; true when every screen had frames. */
static bool PrintShares(long total) {
  bool all = true;
  printf("%-26s %9s %7s %7s %13s %11s\n", "screen", "frames", "share", "visits", "longest stay",
         "ms a frame");
  for (int screen = 0; screen < SOAK_SCREEN_COUNT; ++screen) {
    const double share = total > 0 ? 100.0 * (double)sFrames[screen] / (double)total : 0.0;
    const double ms =
        sFrames[screen] > 0 ? 1000.0 * sSeconds[screen] / (double)sFrames[screen] : 0.0;
    printf("%-26s %9ld %6.2f%% %7ld %13ld %11.1f\n", SoakScreenName(screen), sFrames[screen], share,
           sVisits[screen], sLongest[screen], ms);
    if (sFrames[screen] == 0) all = false;
  }
  return all;
}

/* ---- the run ------------------------------------------------------------------------------ */
int RunSoak(const SoakOptions *options) {
  char replay[160];
  snprintf(replay, sizeof replay, "vexlor-soak --seed %llu --frames %ld%s", options->seed,
           options->frames, options->quick ? " --quick" : "");
  SetSoakReplay(replay);
  printf("vexlor-soak: seed %llu, %ld frames (replay: %s)\n", options->seed, options->frames,
         replay);
  fflush(stdout);

  SeedSoakRandom(&sRandom, options->seed);
  sFrameLimit = options->frames;
  sStayDivisor = options->quick ? SOAK_QUICK_DIVISOR : 1;
  const SoakPolicy policy = {SoakRunInput, SoakRunFrameDone, false};
  const Uint64 started = SDL_GetPerformanceCounter();
  bool passed = RunSoakLoop(&policy);
  const double seconds =
      (double)(SDL_GetPerformanceCounter() - started) / (double)SDL_GetPerformanceFrequency();
  EndVisit(SoakFramesDone() + 1);

  const long done = SoakFramesDone();
  printf(
      "vexlor-soak: %ld frames in %.1f s (%.0f a second); the title's exit taken %d times, the game "
      "started again after each\n",
      done, seconds, seconds > 0 ? (double)done / seconds : 0.0, SoakExitsTaken());
  const bool every = PrintShares(done);
  if (sAllReachedAt > 0) printf("vexlor-soak: every screen reached by frame %ld\n", sAllReachedAt);
  else printf("vexlor-soak: %d of %d screens reached\n", sScreensReached, SOAK_SCREEN_COUNT);
  char counts[200];
  const SoakCounts left = ReadSoakCounts();
  FormatSoakCounts(left, counts, sizeof counts);
  printf("vexlor-soak: alive after the last state was left: %s\n", counts);
  printf("vexlor-soak: resident memory %ld kB, at most %ld kB\n", SoakResidentKilobytes(),
         SoakPeakResidentKilobytes());
  if (passed && done < options->frames) {
    fprintf(stderr, "vexlor-soak: FAIL: the run ended after %ld of %ld frames\n", done,
            options->frames);
    passed = false;
  }
  if (passed && options->everyScreen && !every) {
    fprintf(stderr, "vexlor-soak: FAIL: some screen got no frame (see the table)\n  replay: %s\n",
            replay);
    passed = false;
  }
  printf("vexlor-soak: %s\n", passed ? "no failure" : "FAILED");
  FinishSoakRun();
  return passed ? 0 : 1;
}
