/*******************************************************************************
 * Bench.h - vexlor-bench: what the passes measure and the report reads
 *
 * Owns:   BenchPass (one scripted run of one mission and its figures),
 *         BenchMission (the passes of a shipped mission and of the empty
 *         room walked the same way), BenchScene (a mission the bench makes:
 *         an empty room, a scale scene), BenchRunInfo (the machine and the
 *         run's settings).
 * Needs:  BenchAlloc (the counters).
 * Sections: records, the scenes, the passes, the report.
 ******************************************************************************/
#ifndef VEXLOR_BENCH_H
#define VEXLOR_BENCH_H

#include <string>
#include <vector>

#include "BenchAlloc.h"

/* ---- records -------------------------------------------------------------- */

/* One run of a mission through the game's state loop. The per-frame series
   are in milliseconds, one value a frame, sized before the run starts so
   that the bench itself allocates nothing while frames run. */
struct BenchPass {
  int mission = 0;
  long frames = 0;    /* frames asked for                                  */
  long framesRun = 0; /* frames the loop ran                               */
  bool realTime = false;
  double loadMs = 0.0, initMs = 0.0; /* the mission's StateLoad and StateInit */
  std::vector<double> start;         /* frame start to the update: clear, input, Escape step */
  std::vector<double> update;        /* the state's update step                   */
  std::vector<double> logic;         /* the update less the drawing it does        */
  std::vector<double> draw;          /* the state's draw step                     */
  std::vector<double> present;       /* draw end to frame end: buffer swap, window messages
                                  (on the fixed step there is no wait)      */
  std::vector<double> work;          /* start + update + draw + present            */
  std::vector<double> interval;      /* real time from one frame's end to the next's */
  std::vector<double> processorAll;  /* processor time of the frame, every thread */
  std::vector<double> processorFrameThread; /* processor time of the frame thread alone  */
  /* frame-thread allocations per frame, by source (BENCH_ALLOC_GAME,
     _DRIVER, _LIBRARIES) */
  std::vector<unsigned long> allocations[BENCH_ALLOC_SOURCES];
  std::vector<unsigned long> drawCalls;     /* glDrawArrays calls per frame    */
  unsigned long otherThreadAllocations = 0; /* every other thread, whole run */
  long seenAtFrame = 0;                     /* first frame a guard left its patrol or spotted the
                           player (0: the walk stayed unseen)             */
  bool brokenData = false;                  /* the mission could not load its files        */
  long peakVmKb = 0, peakRssKb = 0;         /* the process's address space and resident memory,
                                       the most seen from the load to the last frame */
  long vmBeforeKb = 0, rssBeforeKb = 0;     /* the same just before the load */
  int guardsAwake = 0; /* guards of mission 1 neither patrolling nor dead after the last frame
                          (a chasing scene's chase still going on)                   */
};

/* The passes of one shipped mission and of the empty room walked the same
   way, the work passes taken in turn, round by round. */
struct BenchMission {
  int mission = 0;
  BenchPass warmUp;      /* the first load in the process, and every shader the
                            mission's drawing needs made ready                */
  BenchPass work;        /* the fixed frame step, as fast as the machine goes:
                            every round's frames together                     */
  BenchPass pacing;      /* real time with the frame clock's 60 fps cap       */
  BenchPass emptyWarmUp; /* the empty room's first load                       */
  BenchPass empty;       /* the empty room, walked the same way: every round  */
  std::vector<double> roundFrames, roundEmptyFrames; /* each round's frame medians */
};

/* A mission the bench makes for itself (BenchScenes.cpp), played as
   mission 1 from a run folder of its own. */
struct BenchScene {
  std::string name;      /* e.g. "empty-2", "40x40-20-chase"                   */
  std::string runFolder; /* its bin/, absolute, once written                   */
  int width = 40, height = 40;
  int guards = 0;
  int startColumn = 2, startRow = 2;
  int walk = 0;             /* the shipped mission whose walk it takes; 0: the player stands */
  bool chase = false;       /* every guard sent after the player at frame 30, the player kept
                         on his feet so the chase goes on                             */
  int spread = 0;           /* the guards within this many cells of the player (0: on screen) */
  bool blocks = false;      /* blocks of buildings over the map                   */
  bool scale = false;       /* a scale scene (else an empty room)                 */
  double framesShare = 1.0; /* of the run's scale frames                          */
  BenchPass warmUp, work;
};

struct BenchRunInfo {
  std::string label;                 /* e.g. "16 cores" or "taskset -c 0,1"          */
  std::string renderer;              /* the OpenGL renderer string                  */
  int processors = 0;                /* processors this process may run on          */
  int rendererThreads = 0;           /* the software renderer's worker threads      */
  int width = 0, height = 0;         /* the frame's size in pixels               */
  long frames = 0;                   /* frames of each measured pass                */
  long peakResidentKb = 0;           /* the process's peak resident memory          */
  bool batchDisabled = false;        /* the reference path: one draw per object, general programs */
  std::string loadBefore, loadAfter; /* the machine's load averages (/proc/loadavg) */
  int rounds = 1;                    /* rounds of the shipped missions and their empty rooms */
  long scaleFrames = 0;              /* frames of a scale scene's pass                  */
  long peakVmKb = 0;                 /* the process's peak address space                */
};

/* ---- the scenes (BenchScenes.cpp) ----------------------------------------- */

/* The empty rooms, one for each shipped mission's walk; the scale scenes. */
std::vector<BenchScene> BenchEmptyScenes(void);
std::vector<BenchScene> BenchScaleScenes(void);

/* A scale scene of width x height cells and that many guards, chasing or
   patrolling. */
BenchScene MakeScaleScene(int width, int height, int guards, bool chase);

/* The scene of a --scene option, "WIDTHxHEIGHT:GUARDS[:chase|:patrol]";
   false when the text is not one. */
bool ParseBenchScene(const char *text, BenchScene *scene);

/* Writes the scene's run folder under root (its map, guard files and links
   to the game's pictures and sounds) and fills in runFolder and the guards
   placed; false when a file cannot be written. Run from the game's run
   folder (build/bin). */
bool WriteBenchScene(const std::string &root, BenchScene *scene);

/* ---- the passes (BenchRun.cpp) -------------------------------------------- */

/* Runs one scripted pass of mission 1..3 through RunGameStateLoop: script is
   the walk's input script, frames the frames to run, realTime whether the
   frame clock's 60 fps cap and the real clock run it (otherwise the fixed
   step, with no wait); with a scene, from the scene's run folder, and a
   chasing scene's guards are sent after the player. Fills *pass; false when
   the script or the mission could not be started. */
bool RunBenchPass(int mission, const char *script, long frames, bool realTime, BenchPass *pass,
                  const BenchScene *scene = nullptr);

/* Adds the frames of one pass to the end of another's (the rounds of a
   mission together); the load and init are the first pass's, the memory
   the most of either. */
void AppendBenchPass(BenchPass *into, const BenchPass &pass);

/* Whether the passes from now on print every allocation made in one of
   their frames, with its callers (--show-allocations). */
void SetBenchAllocationReports(bool on);

/* ---- the report (BenchReport.cpp) ----------------------------------------- */

/* The value below which the given share (0..1) of the values lie (nearest
   rank); 0 for no values. */
double BenchPercentile(const std::vector<double> &values, double share);

/* Prints the table of every mission's figures, the scale scenes' and the
   targets, met or not. */
void PrintBenchReport(const BenchRunInfo &info, const std::vector<BenchMission> &missions,
                      const std::vector<BenchScene> &scenes);

/* Writes the same figures as one JSON object; false when the file cannot be
   written. */
bool WriteBenchJson(const char *path, const BenchRunInfo &info,
                    const std::vector<BenchMission> &missions,
                    const std::vector<BenchScene> &scenes);

#endif
