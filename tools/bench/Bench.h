/*******************************************************************************
 * Bench.h - vexlor-bench: what the passes measure and the report reads
 *
 * Owns:   BenchPass (one scripted run of one mission and its figures),
 *         BenchMission (the three passes of a mission), BenchRunInfo (the
 *         machine and the run's settings).
 * Needs:  BenchAlloc (the counters).
 * Sections: records, the passes, the report.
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
};

/* The three passes of one mission. */
struct BenchMission {
  int mission = 0;
  BenchPass warmUp; /* the first load in the process, and every shader the
                       mission's drawing needs made ready                */
  BenchPass work;   /* the fixed frame step, as fast as the machine goes */
  BenchPass pacing; /* real time with the frame clock's 60 fps cap       */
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
};

/* ---- the passes (BenchRun.cpp) -------------------------------------------- */

/* Runs one scripted pass of mission 1..3 through RunGameStateLoop: script is
   the walk's input script, frames the frames to run, realTime whether the
   frame clock's 60 fps cap and the real clock run it (otherwise the fixed
   step, with no wait). Fills *pass; false when the script or the mission
   could not be started. */
bool RunBenchPass(int mission, const char *script, long frames, bool realTime, BenchPass *pass);

/* Whether the passes from now on print every allocation made in one of
   their frames, with its callers (--show-allocations). */
void SetBenchAllocationReports(bool on);

/* ---- the report (BenchReport.cpp) ----------------------------------------- */

/* The value below which the given share (0..1) of the values lie (nearest
   rank); 0 for no values. */
double BenchPercentile(const std::vector<double> &values, double share);

/* Prints the table of every mission's figures and the targets, met or not. */
void PrintBenchReport(const BenchRunInfo &info, const std::vector<BenchMission> &missions);

/* Writes the same figures as one JSON object; false when the file cannot be
   written. */
bool WriteBenchJson(const char *path, const BenchRunInfo &info,
                    const std::vector<BenchMission> &missions);

#endif
