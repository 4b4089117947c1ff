/*******************************************************************************
 * SoakMain.cpp - vexlor-soak: runs the game's states for a long time under a
 * random keyboard and mouse, or round and round a fixed path, and checks that
 * nothing breaks, sticks or leaks
 *
 *   vexlor-soak [--frames N] [--seed S] [--quick] [--every-screen]
 *       the soak: N frames (100000 by default) of a random stream seeded
 *       with S (by default a seed made from the clock; it is printed, and
 *       the same seed gives the same run); --quick stays on each screen an
 *       eighth as long (for short runs); --every-screen fails the run when
 *       a screen got no frame; --fault gl-error|leak|stuck makes that fault
 *       on purpose (the tool's own test shows each is caught); --trace FILE
 *       writes the game's trace of every frame, as the game's own --trace
 *   vexlor-soak --cycles N
 *       N rounds of title, credits, instructions, level select and each
 *       mission with its pause menu, options, restart and quit
 * Run it from the game's run folder (build/bin), on a display (Xvfb will
 * do), with SDL_AUDIODRIVER=dummy or a real device; tools/run-soak.sh does
 * all of that. Exit status: 0 when nothing failed, 1 on a failure, 2 for a
 * bad command line, 3 when a frame hung.
 *
 * Owns:   the command line.
 * Needs:  SoakTool.h (the runs), SoakDriver (the engine), TREngine (its
 *         shutdown), Audio (the sound system, started first and closed last
 *         as the game's entry point does).
 * Sections: options, entry point.
 ******************************************************************************/
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "SoakDriver.h"
#include "SoakTool.h"
#include "TREngine.h"
#include "shell/Audio.h"
#include "shell/Trace.h"

/* ---- options ---------------------------------------------------------------------- */
static const char USAGE[] =
    "usage: vexlor-soak [--frames N] [--seed S] [--quick] [--every-screen] [--fault NAME] | --cycles N\n"
    "                   [--draw-every N] [--trace FILE]\n";

/* A whole decimal number from min to max, nothing else in the text. */
static bool ReadCount(const char *text, unsigned long long max, unsigned long long *value) {
  if (!text || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char *end = nullptr;
  const unsigned long long number = strtoull(text, &end, 10);
  if (errno != 0 || *end != 0 || number > max) return false;
  *value = number;
  return true;
}

/* The name of a fault made on purpose (for the tool's own test). */
static bool ReadFault(const char *name, int *fault) {
  static const char *const NAMES[] = {"gl-error", "leak", "stuck"};
  static const int FAULTS[] = {SOAK_FAULT_GL_ERROR, SOAK_FAULT_LEAK, SOAK_FAULT_STUCK};
  for (int i = 0; i < 3; ++i) {
    if (strcmp(name, NAMES[i]) == 0) {
      *fault = FAULTS[i];
      return true;
    }
  }
  return false;
}

static bool ReadOptions(int argc, char **argv, SoakOptions *options) {
  *options = SoakOptions{100000, 0, false, false, 0, SOAK_FAULT_NONE, 1, nullptr};
  bool seeded = false;
  for (int i = 1; i < argc; ++i) {
    unsigned long long value = 0;
    const bool hasValue = i + 1 < argc;
    if (strcmp(argv[i], "--every-screen") == 0) {
      options->everyScreen = true;
    } else if (strcmp(argv[i], "--quick") == 0) {
      options->quick = true;
    } else if (strcmp(argv[i], "--fault") == 0 && hasValue &&
               ReadFault(argv[i + 1], &options->fault)) {
      ++i;
    } else if (strcmp(argv[i], "--frames") == 0 && hasValue &&
               ReadCount(argv[i + 1], 1000000000ull, &value) && value > 0) {
      options->frames = (long)value;
      ++i;
    } else if (strcmp(argv[i], "--seed") == 0 && hasValue &&
               ReadCount(argv[i + 1], ~0ull, &value)) {
      options->seed = value;
      seeded = true;
      ++i;
    } else if (strcmp(argv[i], "--draw-every") == 0 && hasValue &&
               ReadCount(argv[i + 1], 1000000ull, &value) && value > 0) {
      options->drawEvery = (long)value;
      ++i;
    } else if (strcmp(argv[i], "--trace") == 0 && hasValue && argv[i + 1][0] != 0) {
      options->tracePath = argv[i + 1];
      ++i;
    } else if (strcmp(argv[i], "--cycles") == 0 && hasValue &&
               ReadCount(argv[i + 1], 10000ull, &value) && value > 0) {
      options->cycles = (int)value;
      ++i;
    } else {
      fprintf(stderr, "vexlor-soak: \"%s\" is not an option or lacks its value\n%s", argv[i],
              USAGE);
      return false;
    }
  }
  if (!seeded)
    options->seed = (unsigned long long)time(nullptr) * 1000003ull + (unsigned long long)getpid();
  return true;
}

/* ---- entry point ---------------------------------------------------------------------- */
int main(int argc, char **argv) {
  InitAudio(); /* as the game's entry point starts: the sound system first */
  SoakOptions options;
  if (!ReadOptions(argc, argv, &options)) return 2;
  if (options.tracePath && !OpenTrace(options.tracePath)) {
    fprintf(stderr, "vexlor-soak: the trace file %s cannot be written\n", options.tracePath);
    return 1;
  }
  if (!StartSoakEngine()) return 1;
  SetSoakFault(options.fault);
  SetSoakDrawEvery(options.drawEvery);
  const int status = options.cycles > 0 ? RunStateCycles(&options) : RunSoak(&options);
  /* Every state has been left; the engine and the sound system shut down
     as the game's entry point shuts them down, and the sanitizer build's
     leak checker then sees whatever the game failed to give back. */
  const bool traced = CloseTrace();
  TRSysExit();
  CloseAudio();
  if (!traced) {
    fprintf(stderr, "vexlor-soak: the trace file %s could not be written in full\n",
            options.tracePath);
    return 1;
  }
  return status;
}
