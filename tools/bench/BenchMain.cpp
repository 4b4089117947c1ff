/*******************************************************************************
 * BenchMain.cpp - vexlor-bench: times the game's missions on the machine it
 * runs on
 *
 * Owns:   the command line, the engine's start-up and shutdown as the game
 *         does them, the order of the passes, what is learnt of the machine.
 * Needs:  Bench.h (passes, report), BenchAlloc, TREngine, GameStates, Audio
 *         (starting and closing the sound system), OpenGL (the renderer's
 *         name).
 * Sections: the machine, the command line, the run.
 *
 * For each mission asked for, three passes of the same scripted walk (see
 * walks/): a short warm-up (the mission's first load in the process, and the
 * software renderer's shader variants made ready), a measured pass on the
 * fixed frame step with no wait (the split of each frame's work, the game
 * logic alone, the allocations), and a pass in real time with the frame
 * clock's 60 fps cap (the pacing). Then the table on standard output and,
 * with --json, the same figures as JSON.
 *
 *   vexlor-bench [--frames N] [--warm-up N] [--missions 1,2,3] [--no-pacing]
 *                [--json PATH] [--label TEXT] [--walks DIR] [--reference]
 *                [--show-allocations]
 * Run from build/bin (the game's resource paths), on a display: `make bench`
 * starts its own Xvfb screen.
 ******************************************************************************/
#include <GL/gl.h>
#include <dirent.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "Bench.h"
#include "BenchAlloc.h"
#include "TREngine.h"
#include "shell/Audio.h"
#include "shell/GameStates.h"
#include "shell/GameWindow.h"

#ifndef VEXLOR_BENCH_WALKS
#define VEXLOR_BENCH_WALKS "walks"
#endif

/* ---- the machine ------------------------------------------------------------------ */

/* The processors this process may run on (what taskset allows). */
static int CountProcessors(void) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

/* The software renderer's worker threads: the threads named llvmpipe-N. */
static int CountRendererThreads(void) {
  DIR *tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  int count = 0;
  while (struct dirent *entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    char path[300], name[64] = {0};
    snprintf(path, sizeof path, "/proc/self/task/%s/comm", entry->d_name);
    FILE *file = fopen(path, "r");
    if (!file) continue;
    if (fgets(name, sizeof name, file) && strncmp(name, "llvmpipe", 8) == 0) ++count;
    fclose(file);
  }
  closedir(tasks);
  return count;
}

/* The process's peak resident memory in KiB (VmHWM). */
static long PeakResidentKb(void) {
  FILE *file = fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  long kb = 0;
  while (fgets(line, sizeof line, file))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  fclose(file);
  return kb;
}

/* The machine's load averages over 1, 5 and 15 minutes: how busy the
   other programs keep it, which the wall-clock figures depend on. */
static std::string LoadAverages(void) {
  FILE *file = fopen("/proc/loadavg", "r");
  if (!file) return "";
  double one = 0, five = 0, fifteen = 0;
  const int read = fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
  fclose(file);
  if (read != 3) return "";
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

/* ---- the command line ----------------------------------------------------------------- */
struct BenchOptions {
  long frames = 1800;
  long warmUp = 120;
  std::vector<int> missions = {1, 2, 3};
  bool pacing = true;
  const char *jsonPath = nullptr;
  std::string label = "this machine";
  std::string walks = VEXLOR_BENCH_WALKS;
  bool reference = false;
  bool showAllocations = false;
};

static const char USAGE[] =
    "usage: vexlor-bench [--frames N] [--warm-up N] [--missions 1,2,3] [--no-pacing]\n"
    "                    [--json PATH] [--label TEXT] [--walks DIR] [--reference]\n"
    "                    [--show-allocations]\n";

/* A whole number from min to max, or -1. */
static long WholeNumber(const char *text, long min, long max) {
  char *end = nullptr;
  const long value = strtol(text, &end, 10);
  if (!*text || *end || value < min || value > max) return -1;
  return value;
}

static bool ParseMissions(const char *text, std::vector<int> *missions) {
  missions->clear();
  for (const char *at = text; *at;) {
    if (*at < '1' || *at > '3') return false;
    missions->push_back(*at - '0');
    ++at;
    if (*at == ',') ++at;
    else if (*at) return false;
  }
  return !missions->empty();
}

static bool ParseOptions(int argc, char **argv, BenchOptions *options) {
  for (int i = 1; i < argc; ++i) {
    const char *option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (!strcmp(option, "--frames") && hasValue) {
      if ((options->frames = WholeNumber(argv[++i], 2, 1000000)) < 0) return false;
    } else if (!strcmp(option, "--warm-up") && hasValue) {
      if ((options->warmUp = WholeNumber(argv[++i], 1, 1000000)) < 0) return false;
    } else if (!strcmp(option, "--missions") && hasValue) {
      if (!ParseMissions(argv[++i], &options->missions)) return false;
    } else if (!strcmp(option, "--json") && hasValue) {
      options->jsonPath = argv[++i];
    } else if (!strcmp(option, "--label") && hasValue) {
      options->label = argv[++i];
    } else if (!strcmp(option, "--walks") && hasValue) {
      options->walks = argv[++i];
    } else if (!strcmp(option, "--no-pacing")) {
      options->pacing = false;
    } else if (!strcmp(option, "--reference")) {
      options->reference = true;
    } else if (!strcmp(option, "--show-allocations")) {
      options->showAllocations = true;
    } else {
      return false;
    }
  }
  return true;
}

/* ---- the run ------------------------------------------------------------------------------ */
int main(int argc, char **argv) {
  InitAudio(); /* as the game's entry point starts: the sound system first */
  BenchAllocMarkFrameThread();
  BenchOptions options;
  if (!ParseOptions(argc, argv, &options)) {
    fputs(USAGE, stderr);
    return 2;
  }
  /* The game's own start-up. */
  if (!OpenGameWindow("Vexlor")) {
    fprintf(stderr, "vexlor-bench: no window with an OpenGL renderer (is there a display?)\n");
    CloseAudio();
    return 1;
  }
  BenchAllocLearnLibraries(); /* the OpenGL driver is loaded now */
  gTRGfxBatchDisabled = options.reference ? 1 : 0;
  gTRGfxPlainProgramsDisabled = options.reference ? 1 : 0;

  BenchRunInfo info;
  info.label = options.label;
  const char *renderer = (const char *)glGetString(GL_RENDERER);
  info.renderer = renderer ? renderer : "(unknown)";
  info.processors = CountProcessors();
  info.width = (int)((float)TRGetWindowWidth() * gTRSysScaleX);
  info.height = (int)((float)TRGetWindowHeight() * gTRSysScaleY);
  info.frames = options.frames;
  info.batchDisabled = options.reference;
  info.loadBefore = LoadAverages();

  std::vector<BenchMission> missions;
  int status = 0;
  for (int n : options.missions) {
    const std::string walk = options.walks + "/mission" + std::to_string(n) + ".script";
    BenchMission mission;
    mission.mission = n;
    fprintf(stderr, "vexlor-bench: mission %d ...\n", n);
    bool ran = RunBenchPass(n, walk.c_str(), options.warmUp, false, &mission.warmUp);
    SetBenchAllocationReports(options.showAllocations);
    ran = ran && RunBenchPass(n, walk.c_str(), options.frames, false, &mission.work);
    if (ran && options.pacing)
      ran = RunBenchPass(n, walk.c_str(), options.frames, true, &mission.pacing);
    SetBenchAllocationReports(false);
    if (!ran) {
      fprintf(stderr, "vexlor-bench: mission %d could not be run (walk %s)\n", n, walk.c_str());
      status = 1;
      break;
    }
    missions.push_back(mission);
  }
  info.rendererThreads = CountRendererThreads();
  info.peakResidentKb = PeakResidentKb();
  info.loadAfter = LoadAverages();

  if (!missions.empty()) {
    PrintBenchReport(info, missions);
    if (options.jsonPath && !WriteBenchJson(options.jsonPath, info, missions)) {
      fprintf(stderr, "vexlor-bench: %s cannot be written\n", options.jsonPath);
      status = 1;
    }
  }
  TRSysExit();
  CloseAudio();
  return status;
}
