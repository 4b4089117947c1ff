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
 * For each mission asked for, the passes of the same scripted walk (see
 * walks/): a short warm-up (the mission's first load in the process, and the
 * software renderer's shader variants made ready), measured passes on the
 * fixed frame step with no wait (the split of each frame's work, the game
 * logic alone, the allocations), and a pass in real time with the frame
 * clock's 60 fps cap (the pacing). Beside each mission the empty room the
 * bench makes (BenchScenes.cpp) is walked the same way, the two taken in
 * turn round after round, so that the ratio of their frames comes from the
 * same moments of the machine. Then the scale scenes, generated missions of
 * many guards on maps up to 1000 x 1000, each for its frames, logic, worst
 * frame, load and memory. Then the table on standard output and, with
 * --json, the same figures as JSON.
 *
 *   vexlor-bench [--frames N] [--warm-up N] [--missions 1,2,3] [--no-pacing]
 *                [--json PATH] [--label TEXT] [--walks DIR] [--reference]
 *                [--show-allocations] [--rounds N] [--scale-frames N]
 *                [--no-scale] [--scene WxH:GUARDS[:chase|:patrol]]...
 *                [--scenes-dir DIR]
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

/* A field of /proc/self/status in KiB (0 when it is not there). */
static long StatusKb(const char *field) {
  FILE *file = fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  long kb = 0;
  const size_t length = strlen(field);
  while (fgets(line, sizeof line, file))
    if (strncmp(line, field, length) == 0) kb = atol(line + length);
  fclose(file);
  return kb;
}

/* The process's peak resident memory (VmHWM) and peak address space
   (VmPeak), in KiB. */
static long PeakResidentKb(void) { return StatusKb("VmHWM:"); }
static long PeakVmKb(void) { return StatusKb("VmPeak:"); }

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
  int rounds = 3;                 /* rounds of each mission's and its empty room's work passes */
  long scaleFrames = 600;         /* frames of a scale scene's pass                         */
  bool scale = true;              /* the scale scenes run                                   */
  std::vector<BenchScene> scenes; /* --scene: these instead of the usual scale scenes */
  std::string scenesDir = "../bench-missions"; /* where the generated missions are written */
};

static const char USAGE[] =
    "usage: vexlor-bench [--frames N] [--warm-up N] [--missions 1,2,3] [--no-pacing]\n"
    "                    [--json PATH] [--label TEXT] [--walks DIR] [--reference]\n"
    "                    [--show-allocations] [--rounds N] [--scale-frames N]\n"
    "                    [--no-scale] [--scene WxH:GUARDS[:chase|:patrol]]... [--scenes-dir DIR]\n";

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
    } else if (!strcmp(option, "--rounds") && hasValue) {
      if ((options->rounds = (int)WholeNumber(argv[++i], 1, 100)) < 0) return false;
    } else if (!strcmp(option, "--scale-frames") && hasValue) {
      if ((options->scaleFrames = WholeNumber(argv[++i], 2, 1000000)) < 0) return false;
    } else if (!strcmp(option, "--no-scale")) {
      options->scale = false;
    } else if (!strcmp(option, "--scene") && hasValue) {
      BenchScene scene;
      if (!ParseBenchScene(argv[++i], &scene)) return false;
      options->scenes.push_back(scene);
    } else if (!strcmp(option, "--scenes-dir") && hasValue) {
      options->scenesDir = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

/* The walk of a shipped mission. */
static std::string WalkOf(const BenchOptions &options, int mission) {
  return options.walks + "/mission" + std::to_string(mission) + ".script";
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

  info.rounds = options.rounds;
  info.scaleFrames = options.scale ? options.scaleFrames : 0;
  int status = 0;
  std::vector<BenchMission> missions;
  std::vector<BenchScene> empties = BenchEmptyScenes();
  for (BenchScene &scene : empties)
    if (!WriteBenchScene(options.scenesDir, &scene)) {
      fprintf(stderr, "vexlor-bench: the empty room %s cannot be written under %s\n",
              scene.name.c_str(), options.scenesDir.c_str());
      status = 1;
    }
  /* First loads and warm-ups, then the rounds, then the pacing. */
  for (int n : options.missions) {
    if (status) break;
    BenchMission mission;
    mission.mission = n;
    const std::string walk = WalkOf(options, n);
    fprintf(stderr, "vexlor-bench: mission %d ...\n", n);
    bool ran = RunBenchPass(n, walk.c_str(), options.warmUp, false, &mission.warmUp) &&
               RunBenchPass(1, walk.c_str(), options.warmUp, false, &mission.emptyWarmUp,
                            &empties[(size_t)n - 1]);
    if (!ran) {
      fprintf(stderr, "vexlor-bench: mission %d could not be run (walk %s)\n", n, walk.c_str());
      status = 1;
    }
    missions.push_back(mission);
  }
  SetBenchAllocationReports(options.showAllocations);
  for (int round = 0; round < options.rounds && !status; ++round) {
    fprintf(stderr, "vexlor-bench: round %d of %d ...\n", round + 1, options.rounds);
    for (BenchMission &mission : missions) {
      const std::string walk = WalkOf(options, mission.mission);
      BenchPass work, empty;
      if (!RunBenchPass(mission.mission, walk.c_str(), options.frames, false, &work) ||
          !RunBenchPass(1, walk.c_str(), options.frames, false, &empty,
                        &empties[(size_t)mission.mission - 1])) {
        fprintf(stderr, "vexlor-bench: mission %d could not be run\n", mission.mission);
        status = 1;
        break;
      }
      mission.roundFrames.push_back(BenchPercentile(work.work, 0.5));
      mission.roundEmptyFrames.push_back(BenchPercentile(empty.work, 0.5));
      AppendBenchPass(&mission.work, work);
      AppendBenchPass(&mission.empty, empty);
    }
  }
  for (BenchMission &mission : missions) {
    if (status || !options.pacing) break;
    const std::string walk = WalkOf(options, mission.mission);
    if (!RunBenchPass(mission.mission, walk.c_str(), options.frames, true, &mission.pacing)) {
      fprintf(stderr, "vexlor-bench: mission %d could not be paced\n", mission.mission);
      status = 1;
    }
  }
  SetBenchAllocationReports(false);

  /* The scale scenes, each from a run folder of its own. */
  std::vector<BenchScene> scenes;
  if (options.scale && !status)
    scenes = options.scenes.empty() ? BenchScaleScenes() : options.scenes;
  const std::string stand = options.walks + "/stand.script";
  for (BenchScene &scene : scenes) {
    if (status) break;
    fprintf(stderr, "vexlor-bench: scene %s ...\n", scene.name.c_str());
    if (!WriteBenchScene(options.scenesDir, &scene)) {
      fprintf(stderr, "vexlor-bench: the scene %s cannot be written\n", scene.name.c_str());
      status = 1;
      break;
    }
    long frames = (long)((double)options.scaleFrames * scene.framesShare);
    if (frames < 2) frames = 2;
    if (!RunBenchPass(1, stand.c_str(), frames, false, &scene.work, &scene)) {
      fprintf(stderr, "vexlor-bench: the scene %s could not be run\n", scene.name.c_str());
      status = 1;
    }
  }
  info.rendererThreads = CountRendererThreads();
  info.peakResidentKb = PeakResidentKb();
  info.peakVmKb = PeakVmKb();
  info.loadAfter = LoadAverages();

  if (!status && !missions.empty()) {
    PrintBenchReport(info, missions, scenes);
    if (options.jsonPath && !WriteBenchJson(options.jsonPath, info, missions, scenes)) {
      fprintf(stderr, "vexlor-bench: %s cannot be written\n", options.jsonPath);
      status = 1;
    }
  }
  TRSysExit();
  CloseAudio();
  return status;
}
