/*******************************************************************************
 * SoakCycles.cpp - vexlor-soak: the state cycles: the same round through
 * every state again and again, with what is alive counted at every step and
 * the resident memory at the start of every round
 *
 * Owns:   the round (CYCLE), where the run is in it, the counts of the first
 *         two rounds, the resident memory per round, the report.
 * Needs:  SoakTool.h, SoakDriver, SoakStream, SoakScreens, SoakCounts, SDL
 *         (the clock for the report).
 * Sections: the round, progress, the policy, checks, the report, the run.
 *
 * One round: title -> credits -> title -> instructions -> title -> level
 * select, then for each mission: play a second, pause, open the options
 * and leave them by their back entry, open the instructions page and close
 * it with Escape, restart the mission, play a third of a second, pause,
 * quit and answer yes, back on the level select; at last the back arrow to
 * the title.
 * After the last round the title's exit ends the game.
 *
 * At the first frame of every step of a round the live textures, meshes and
 * fonts must be what they were at that step of the first round, and the
 * sounds what they were at that step of the second round (the sound handles
 * the game keeps from one load of a screen to the next are all made during
 * the first round). The resident memory may grow by at most
 * SOAK_RESIDENT_GROWTH_KB from the start of round 5 to the end of the last
 * (checked when there are at least 10 rounds).
 ******************************************************************************/
#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include "SoakCounts.h"
#include "SoakDriver.h"
#include "SoakScreens.h"
#include "SoakStream.h"
#include "SoakTool.h"
#include "TREngine.h"

#define SOAK_RESIDENT_GROWTH_KB 1024
#define SOAK_RESIDENT_FROM_CYCLE 5
#define SOAK_RESIDENT_CHECK_CYCLES 10
#define SOAK_CYCLE_STUCK_FRAMES 300
#define SOAK_CYCLE_MAX 10000
#define SOAK_SETTLE_MS 3000

/* ---- the round ------------------------------------------------------------------ */
struct CycleStep {
  int screen; /* what the step shows                          */
  int way;    /* the way out of it (SoakScreens)              */
  int play;   /* frames of the random stream before leaving   */
};

/* A mission's steps: play, pause, options and back, the instructions page
   and Escape, restart, play, pause, quit, yes. */
/* clang-format off */
#define MISSION_STEPS(N)                                                  \
  {SOAK_SCREEN_MISSION_##N, 0, 60},                                       \
  {SOAK_SCREEN_PAUSE, 2, 0}, {SOAK_SCREEN_OPTIONS, 1, 0},                 \
  {SOAK_SCREEN_PAUSE, 1, 0}, {SOAK_SCREEN_PAUSE_INSTRUCTIONS, 0, 0},      \
  {SOAK_SCREEN_PAUSE, 3, 0}, {SOAK_SCREEN_RESTART_FADE, 0, 0},            \
  {SOAK_SCREEN_MISSION_##N, 0, 20},                                       \
  {SOAK_SCREEN_PAUSE, 4, 0}, {SOAK_SCREEN_QUIT_CONFIRM, 0, 0}

static const CycleStep CYCLE[] = {
  {SOAK_SCREEN_TITLE, 1, 0}, {SOAK_SCREEN_CREDITS, 0, 0},
  {SOAK_SCREEN_TITLE, 2, 0}, {SOAK_SCREEN_INSTRUCTIONS, 0, 0},
  {SOAK_SCREEN_TITLE, 3, 0}, {SOAK_SCREEN_TITLE_OPTIONS, 1, 0},
  {SOAK_SCREEN_TITLE, 0, 0},
  {SOAK_SCREEN_LEVEL_SELECT, 1, 0}, MISSION_STEPS(1),
  {SOAK_SCREEN_LEVEL_SELECT, 2, 0}, MISSION_STEPS(2),
  {SOAK_SCREEN_LEVEL_SELECT, 3, 0}, MISSION_STEPS(3),
  {SOAK_SCREEN_LEVEL_SELECT, 0, 0},
};
/* clang-format on */
static const int CYCLE_STEPS = (int)(sizeof CYCLE / sizeof CYCLE[0]);
static const CycleStep LAST_STEP = {SOAK_SCREEN_TITLE, 4, 0}; /* the title's exit */

/* ---- progress ----------------------------------------------------------------------- */
static int sCycles = 0; /* rounds asked for                               */
static int sCycle = 0;  /* the round running (from 1); sCycles + 1 at the end */
static int sStep = -1;  /* its step; -1 before the first                  */
static int sScreen = SOAK_SCREEN_NONE;
static long sStepStart = 0; /* the step's first frame                         */
static bool sCheckpointDue = false;
static SoakRandom sPlay; /* the same play in every round                   */
static SoakCounts sFirst[sizeof CYCLE / sizeof CYCLE[0]];
static SoakCounts sSecond[sizeof CYCLE / sizeof CYCLE[0]];
static long sResident[SOAK_CYCLE_MAX + 2];

static bool AtLastStep(void) { return sCycle > sCycles; }
static const CycleStep &CurrentStep(void) { return AtLastStep() ? LAST_STEP : CYCLE[sStep]; }

/* The screen changed: the round moves on to its next step, which must be the
   screen showing. */
static void EnterScreen(int screen, long frame) {
  const int previous = sScreen;
  sScreen = screen;
  sStepStart = frame;
  if (screen == SOAK_SCREEN_SPLASH && previous == SOAK_SCREEN_NONE) return;
  int next = sStep + 1;
  int cycle = sCycle == 0 ? 1 : sCycle;
  if (next >= CYCLE_STEPS) {
    next = 0;
    cycle += 1;
  }
  const int expected = cycle > sCycles ? LAST_STEP.screen : CYCLE[next].screen;
  if (screen != expected || AtLastStep()) {
    SoakFail("round %d expected the %s after the %s, but the game shows the %s", cycle,
             SoakScreenName(expected), SoakScreenName(previous), SoakScreenName(screen));
    return;
  }
  sCycle = cycle;
  sStep = next;
  sCheckpointDue = true;
  SeedSoakRandom(&sPlay, 1000u + (unsigned)next);
}

/* ---- the policy ------------------------------------------------------------------------ */
static void CyclesInput(SoakInput *input, long frame, int screen) {
  if (screen != sScreen) EnterScreen(screen, frame);
  if (SoakFailed()) return;
  const bool splash = screen == SOAK_SCREEN_SPLASH;
  const CycleStep step = splash ? CycleStep{SOAK_SCREEN_SPLASH, 0, 0} : CurrentStep();
  const long into = frame - sStepStart;
  if (into < step.play) {
    /* The stream plays the mission, but neither pauses it nor answers
       anything: the round decides where it goes. */
    AdvanceSoakStream(input, &sPlay, screen, frame);
    input->keys[TR_KEY_ESCAPE] = 0;
    input->keys[TR_KEY_RETURN] = 0;
    return;
  }
  if (into - step.play >= SOAK_CYCLE_STUCK_FRAMES) {
    SoakFail("stuck: round %d still shows the %s %d frames after it began to leave by %s", sCycle,
             SoakScreenName(screen), SOAK_CYCLE_STUCK_FRAMES, SoakWayName(screen, step.way));
    return;
  }
  if (SoakKeysDown(input)) {
    ReleaseSoakKeys(input);
    return;
  }
  const unsigned int key = SoakGuidedKey(screen, step.way);
  if (key) HoldSoakKey(input, key, frame);
}

/* ---- checks ------------------------------------------------------------------------------ */

/* The counts at the first frame of a step against the first two rounds. */
static void CheckStep(void) {
  const SoakCounts now = ReadSettledSoakCounts(SOAK_SETTLE_MS);
  if (sStep == 0) sResident[sCycle] = SoakResidentKilobytes();
  if (sCycle == 1) {
    sFirst[sStep] = now;
    return;
  }
  if (sCycle == 2) sSecond[sStep] = now;
  const bool objects = SameSoakObjects(now, sFirst[sStep]);
  const bool sounds = sCycle == 2 || SameSoakSounds(now, sSecond[sStep]);
  if (objects && sounds) return;
  char is[200], was[200];
  FormatSoakCounts(now, is, sizeof is);
  FormatSoakCounts(objects ? sSecond[sStep] : sFirst[sStep], was, sizeof was);
  SoakFail("round %d, step %d (the %s): %s alive; round %d had %s", sCycle, sStep + 1,
           SoakScreenName(sScreen), is, objects ? 2 : 1, was);
}

static bool CyclesFrameDone(long, int) {
  if (sCheckpointDue && !SoakFailed()) {
    sCheckpointDue = false;
    CheckStep();
  }
  return true;
}

/* ---- the report ------------------------------------------------------------------------------ */
static void PrintCycleReport(long frames, double seconds) {
  printf("vexlor-soak: %d rounds, %ld frames in %.1f s (%.2f s a round)\n", sCycles, frames,
         seconds, sCycles > 0 ? seconds / sCycles : 0.0);
  printf(
      "alive at the first frame of each step (round 1; every later round the same, the sounds from "
      "round 2 on):\n");
  for (int i = 0; i < CYCLE_STEPS; ++i) {
    char counts[200];
    FormatSoakCounts(sCycles >= 2 ? sSecond[i] : sFirst[i], counts, sizeof counts);
    printf("  %2d %-26s %s\n", i + 1, SoakScreenName(CYCLE[i].screen), counts);
  }
  printf("resident memory at the start of round 1, 5, 10, ...:");
  for (int c = 1; c <= sCycles + 1; ++c)
    if (c == 1 || c % 5 == 0 || c == sCycles + 1) printf(" %d:%ld", c, sResident[c]);
  printf(" kB (%d: after the last round)\n", sCycles + 1);
}

/* ---- the run ---------------------------------------------------------------------------------- */
int RunStateCycles(const SoakOptions *options) {
  sCycles = options->cycles < 1                ? 1
            : options->cycles > SOAK_CYCLE_MAX ? SOAK_CYCLE_MAX
                                               : options->cycles;
  char replay[96];
  snprintf(replay, sizeof replay, "vexlor-soak --cycles %d", sCycles);
  SetSoakReplay(replay);
  printf("vexlor-soak: %d rounds of the states, %d steps each\n", sCycles, CYCLE_STEPS);
  fflush(stdout);

  const SoakPolicy policy = {CyclesInput, CyclesFrameDone, true};
  const Uint64 started = SDL_GetPerformanceCounter();
  bool passed = RunSoakLoop(&policy);
  const double seconds =
      (double)(SDL_GetPerformanceCounter() - started) / (double)SDL_GetPerformanceFrequency();
  if (passed && !(AtLastStep() && SoakExitsTaken() == 1)) {
    fprintf(stderr,
            "vexlor-soak: FAIL: the run ended in round %d, step %d, without the title's exit\n",
            sCycle, sStep + 1);
    passed = false;
  }
  if (passed) PrintCycleReport(SoakFramesDone(), seconds);
  if (passed && sCycles >= SOAK_RESIDENT_CHECK_CYCLES) {
    const long growth = sResident[sCycles + 1] - sResident[SOAK_RESIDENT_FROM_CYCLE];
    printf(
        "vexlor-soak: resident memory grew by %ld kB from the start of round %d to the end of round %d\n",
        growth, SOAK_RESIDENT_FROM_CYCLE, sCycles);
    if (growth > SOAK_RESIDENT_GROWTH_KB) {
      fprintf(stderr, "vexlor-soak: FAIL: resident memory grew by %ld kB (at most %d allowed)\n",
              growth, SOAK_RESIDENT_GROWTH_KB);
      passed = false;
    }
  }
  char counts[200];
  FormatSoakCounts(ReadSoakCounts(), counts, sizeof counts);
  printf("vexlor-soak: alive after the game ended: %s\n", counts);
  printf("vexlor-soak: %s\n", passed ? "no failure" : "FAILED");
  FinishSoakRun();
  return passed ? 0 : 1;
}
