/*******************************************************************************
 * BenchReport.cpp - vexlor-bench: the figures of a run as a table and as JSON
 *
 * Owns:   the statistics (median, 99th percentile, worst, the share of
 *         well-paced frames), the targets the figures are held against (the
 *         shipped missions' against their empty rooms', the scale scenes'),
 *         the table and the JSON file.
 * Needs:  Bench.h.
 * Sections: statistics, targets, the table, JSON.
 ******************************************************************************/
#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "Bench.h"

/* ---- statistics ----------------------------------------------------------------- */
static const double BENCH_FRAME_PERIOD_MS = 1000.0 / 60.0;
// Either side and inclusive: an interval of 16.37 to 16.96 ms counts as paced. The table's heading
// and target line spell out "0.3 ms" as text, so they must change with this value.
static const double BENCH_PACING_TOLERANCE_MS = 0.3;

// Nearest-rank percentile: the value at rank ceil(share * count) of the sorted series, with no
// interpolation. Five values at share 0.5 give ceil(2.5) = 3, the middle one; four give rank 2,
// the lower of the two middle ones. The result is therefore a time that was measured.
double BenchPercentile(const std::vector<double> &values, double share) {
  // An empty series, such as the intervals of a pacing pass that was not run, gives 0 and keeps
  // sorted[rank - 1] below within bounds.
  if (values.empty()) return 0.0;
  // Sorted in a copy: the passes keep their series in frame order, and the caller's must stay that
  // way.
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  size_t rank = (size_t)ceil(share * (double)sorted.size());
  // Share 0 gives rank 0, which would index before the first element; the two clamps keep the rank
  // within 1 to the count.
  if (rank < 1) rank = 1;
  if (rank > sorted.size()) rank = sorted.size();
  return sorted[rank - 1];
}

static double Median(const std::vector<double> &values) { return BenchPercentile(values, 0.5); }
// With fewer than 100 values the rank rounds up to the count, so the result is simply the largest:
// 50 values give ceil(49.5) = 50.
static double P99(const std::vector<double> &values) { return BenchPercentile(values, 0.99); }

/* The share of frame intervals within the tolerance of 1/60 s. */
static double PacedShare(const std::vector<double> &intervals) {
  // 0 here means no intervals as well as none paced, so callers that must tell the two apart test
  // the series for being empty first.
  if (intervals.empty()) return 0.0;
  size_t paced = 0;
  for (double ms : intervals)
    if (fabs(ms - BENCH_FRAME_PERIOD_MS) <= BENCH_PACING_TOLERANCE_MS) ++paced;
  return (double)paced / (double)intervals.size();
}

// Sums over one pass for a chosen set of sources. firstFrame counts from 1, so that 0 can mean
// that no frame allocated; most is the largest count in a single frame.
struct AllocationFigures {
  unsigned long total = 0, most = 0;
  long framesWith = 0, firstFrame = 0;
  long frames = 0;
};

/* The allocations of the given sources (a mask of 1 << BENCH_ALLOC_...) in
   each frame of a pass. */
static AllocationFigures AllocationsOf(const BenchPass &pass, unsigned sources) {
  AllocationFigures figures;
  // The length of drawCalls stands for the number of frames, so each allocations[source] series
  // that the mask selects must hold at least as many entries.
  figures.frames = (long)pass.drawCalls.size();
  for (long f = 0; f < figures.frames; ++f) {
    unsigned long n = 0;
    // One bit for each source: BENCH_OURS is binary 101, which adds sources 0 and 2 and leaves out
    // the driver, source 1.
    for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source)
      if (sources & (1u << source)) n += pass.allocations[source][(size_t)f];
    figures.total += n;
    figures.most = std::max(figures.most, n);
    if (n) {
      // framesWith is still 0 only at the first frame that allocates, so it has to be raised after
      // this test.
      if (!figures.framesWith) figures.firstFrame = f + 1;
      figures.framesWith += 1;
    }
  }
  return figures;
}

/* What the game requires to be 0: the game's and the engine's own
   allocations and those of the libraries it calls, apart from the OpenGL
   driver's inside the draw calls. */
static const unsigned BENCH_OURS = (1u << BENCH_ALLOC_GAME) | (1u << BENCH_ALLOC_LIBRARIES);
// Kept apart from BENCH_OURS and reported without a target: the driver's allocations are shown but
// do not decide whether a run meets the zero.
static const unsigned BENCH_DRIVER = 1u << BENCH_ALLOC_DRIVER;

// Summed as double, so the division keeps its fraction: 3 and 4 draws give 3.5. An empty series
// gives 0.
static double MeanOf(const std::vector<unsigned long> &values) {
  double sum = 0.0;
  for (unsigned long v : values) sum += (double)v;
  return values.empty() ? 0.0 : sum / (double)values.size();
}

// A pass without frames gives 0, which is also what a pass free of allocations gives.
static double PerFrame(const AllocationFigures &figures) {
  return figures.frames ? (double)figures.total / (double)figures.frames : 0.0;
}

/* ---- targets --------------------------------------------------------------------- */
static const double TARGET_EMPTY_RATIO = 1.3; /* busiest mission's frame / its empty room's */
// Used twice: for the largest logic median of the missions and for the 20-guard scenes, so
// changing it moves both verdicts.
static const double TARGET_LOGIC_MS = 0.5;    /* the shipped missions, and 20 guards on 40 x 40 */
// In milliseconds like the others; the table multiplies by 1000 and shows it as 25 us, the JSON
// keeps 0.025.
static const double TARGET_LOGIC_PER_GUARD_MS = 0.025;
static const double TARGET_CHASE_FRAME_RATIO = 2.0; /* 20 guards chasing on screen / 1 guard */
// The one limit compared with < instead of <=, in the table and in the JSON alike.
static const double TARGET_WORST_LOGIC_MS = 8.0;    /* 300 guards chasing on 1000 x 1000      */
static const double TARGET_PEAK_VM_MB = 2048.0;     /* 1000 guards on 1000 x 1000             */
static const double TARGET_LOAD_INIT_MS = 150.0;
static const double TARGET_PEAK_MB = 200.0;
// A share from 0 to 1, as PacedShare returns it; the table's line spells out 99% as text, so the
// two must be kept in step.
static const double TARGET_PACED_SHARE = 0.99;

// The verdict figures over all missions, each the worst one found with the mission it came from.
// Mission 0 means none taken yet, which works because the command line accepts only missions 1 to
// 3.
struct BenchTargets {
  int busiest = 0;          /* the mission with the largest frame median */
  double frameMedian = 0.0; /* in the busiest mission                    */
  int logicMission = 0;
  double logicMedian = 0.0;         /* the largest logic median                  */
  double allocationsPerFrame = 0.0; /* the largest, work and pacing passes   */
  int loadMission = 0;
  double loadInit = 0.0; /* the largest first load + init             */
  double peakMb = 0.0;
  int pacingMission = 0;
  // Starts at the best possible value and stays there when no pacing pass ran; pacingMission,
  // still 0 then, is what tells the two apart.
  double pacedShare = 1.0; /* the smallest                              */
  bool unseen = true;
  double emptyFrame = 0.0;                  /* the busiest mission's empty room: its frame median */
  double ratio = 0.0;                       /* frameMedian / emptyFrame                          */
  double ratioLeast = 0.0, ratioMost = 0.0; /* the rounds' ratios                  */
};

/* The worst value of a series (0 for none). */
static double Worst(const std::vector<double> &values) {
  // The test is needed because max_element returns the end iterator for an empty series, which
  // must not be dereferenced.
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

/* The scene of that name among those run, or null. */
static const BenchScene *SceneNamed(const std::vector<BenchScene> &scenes,
                                    const std::string &name) {
  // A scene that was listed but ran no frames counts as absent, so its empty series cannot pass
  // for times of 0 ms. The pointer leads into the caller's vector and holds only while that is
  // unchanged.
  for (const BenchScene &scene : scenes)
    if (scene.name == name && scene.work.framesRun > 0) return &scene;
  return nullptr;
}

/* The targets of the scale scenes, each with whether its scenes ran. */
struct ScaleTargets {
  // A flag stays false when its scenes are not among those run (--no-scale, or other scenes given
  // by --scene). The table and the JSON then leave the target out, where a value of 0 would look
  // as if it were met.
  bool logicRan = false, slopeRan = false, chaseRan = false, worstRan = false, memoryRan = false;
  double logic20 = 0.0;  /* the larger logic median of 20 guards, patrolling or chasing */
  double perGuard = 0.0; /* the larger (logic(100) - logic(1)) / 99                     */
  double chase1 = 0.0, chase20 = 0.0; /* frame medians, chasing on screen                */
  double worstLogic = 0.0; /* 300 guards chasing on 1000 x 1000: the worst frame's logic  */
  double worstFrame = 0.0;
  double peakVmMb = 0.0; /* 1000 guards on 1000 x 1000: the most address space          */
};

// Finds its scenes by exact name, so these strings must match the names the scenes are given
// elsewhere. A different name raises no error: the target just drops out of both reports.
static ScaleTargets ScaleTargetsOf(const std::vector<BenchScene> &scenes) {
  ScaleTargets t;
  // Each mode completes the names, as in 40x40-20-patrol, and the worse of the two modes is kept.
  // One mode is enough to set a flag.
  for (const char *mode : {"-patrol", "-chase"}) {
    const BenchScene *one = SceneNamed(scenes, std::string("40x40-1") + mode);
    const BenchScene *twenty = SceneNamed(scenes, std::string("40x40-20") + mode);
    const BenchScene *hundred = SceneNamed(scenes, std::string("40x40-100") + mode);
    if (twenty) {
      t.logicRan = true;
      t.logic20 = std::max(t.logic20, Median(twenty->work.logic));
    }
    // Needs both ends of the slope; the comparison of the guard counts keeps the divisor above 0.
    if (one && hundred && hundred->guards > one->guards) {
      t.slopeRan = true;
      // Taking the difference cancels the cost a scene has whatever its guards: 1.60 ms for 100
      // guards and 0.12 ms for one give 1.48 / 99 = 0.015 ms a guard. Since perGuard starts at 0,
      // a negative slope from noise is reported as 0.
      t.perGuard = std::max(t.perGuard, (Median(hundred->work.logic) - Median(one->work.logic)) /
                                            (double)(hundred->guards - one->guards));
    }
  }
  // Looked up again because the pointers in the loop above are gone, and only the chase pair
  // counts here: the target compares whole frames, not the logic alone.
  const BenchScene *one = SceneNamed(scenes, "40x40-1-chase");
  const BenchScene *twenty = SceneNamed(scenes, "40x40-20-chase");
  if (one && twenty) {
    t.chaseRan = true;
    t.chase1 = Median(one->work.work);
    t.chase20 = Median(twenty->work.work);
  }
  if (const BenchScene *big = SceneNamed(scenes, "1000x1000-300-chase")) {
    t.worstRan = true;
    // Two separate maxima: the frame with the slowest logic need not be the slowest frame.
    t.worstLogic = Worst(big->work.logic);
    t.worstFrame = Worst(big->work.work);
  }
  if (const BenchScene *many = SceneNamed(scenes, "1000x1000-1000-chase")) {
    t.memoryRan = true;
    // KiB to MB by 1024, as for each memory figure here.
    t.peakVmMb = (double)many->work.peakVmKb / 1024.0;
  }
  return t;
}

// Takes two walks over the missions: the first finds the busiest, the second compares it with its
// own empty room, which can only be done once the choice is final.
static BenchTargets TargetsOf(const BenchRunInfo &info, const std::vector<BenchMission> &missions) {
  BenchTargets t;
  t.peakMb = (double)info.peakResidentKb / 1024.0;
  for (const BenchMission &m : missions) {
    const double frame = Median(m.work.work);
    // The first mission is taken whatever its time, later ones only when strictly slower, so a tie
    // stays with the earlier. The logic, load and pacing choices below work likewise, each on its
    // own, so they may name different missions.
    if (!t.busiest || frame > t.frameMedian) {
      t.busiest = m.mission;
      t.frameMedian = frame;
    }
    const double logic = Median(m.work.logic);
    if (!t.logicMission || logic > t.logicMedian) {
      t.logicMission = m.mission;
      t.logicMedian = logic;
    }
    // The passes are compared by their rates, not added together: the higher of the work and
    // pacing rates is kept.
    t.allocationsPerFrame =
        std::max(t.allocationsPerFrame, PerFrame(AllocationsOf(m.work, BENCH_OURS)));
    t.allocationsPerFrame =
        std::max(t.allocationsPerFrame, PerFrame(AllocationsOf(m.pacing, BENCH_OURS)));
    // The warm-up pass is the one main runs first for a mission, so its load is the first one; the
    // load times in m.work are from later passes.
    const double load = m.warmUp.loadMs + m.warmUp.initMs;
    if (!t.loadMission || load > t.loadInit) {
      t.loadMission = m.mission;
      t.loadInit = load;
    }
    const double paced = PacedShare(m.pacing.interval);
    // Without the test for an empty series, --no-pacing would give a share of 0 and name a mission
    // that was never paced.
    if (!m.pacing.interval.empty() && (!t.pacingMission || paced < t.pacedShare)) {
      t.pacingMission = m.mission;
      t.pacedShare = paced;
    }
    // Judges the measured passes only; being seen in the warm-up does not change the answer.
    if (m.work.seenAtFrame || m.pacing.seenAtFrame) t.unseen = false;
  }
  for (const BenchMission &m : missions) {
    if (m.mission != t.busiest) continue;
    t.emptyFrame = Median(m.empty.work);
    // 0 stands for no usable ratio, and the verdict asks for a ratio above 0, so a missing empty
    // room cannot pass. Medians of 3.6 and 3.0 ms give 1.2, within the limit of 1.3.
    t.ratio = t.emptyFrame > 0.0 ? t.frameMedian / t.emptyFrame : 0.0;
    // Pairs the medians by round: main runs a mission and its empty room one after the other and
    // appends both together, so the same index means the same stretch of time.
    for (size_t r = 0; r < m.roundFrames.size() && r < m.roundEmptyFrames.size(); ++r) {
      if (m.roundEmptyFrames[r] <= 0.0) continue;
      const double ratio = m.roundFrames[r] / m.roundEmptyFrames[r];
      if (r == 0 || ratio < t.ratioLeast) t.ratioLeast = ratio;
      if (r == 0 || ratio > t.ratioMost) t.ratioMost = ratio;
    }
  }
  return t;
}

static const char *Met(bool met) { return met ? "met" : "NOT MET"; }

/* ---- the table ---------------------------------------------------------------------- */
/* The scale scenes' rows: frame, logic and draw (median and worst), load,
   memory. */
static void PrintScenes(const std::vector<BenchScene> &scenes) {
  if (scenes.empty()) return;
  printf(
      "\nscale scenes (%s): milliseconds, median / worst frame; memory in MB: the process's "
      "most address space and resident memory in the scene, and its growth from before the "
      "load\n",
      "generated missions, the player standing, chasing guards sent after him at frame 30");
  // The widths must match the rows below: a pair such as "%6.2f / %6.2f" fills 15 characters, the
  // width of its heading.
  printf("%-22s %6s %5s %6s %-15s %-15s %-15s %9s %-15s %-15s\n", "scene", "guards", "awake",
         "frames", "frame", "logic", "draw", "load+init", "address space", "resident");
  for (const BenchScene &scene : scenes) {
    const BenchPass &w = scene.work;
    // framesRun is the number actually run, which the JSON lists beside the number asked for.
    printf("%-22s %6d %5d %6ld", scene.name.c_str(), scene.guards, w.guardsAwake, w.framesRun);
    // Goes through pointers so that no series is copied; their order has to follow the headings.
    for (const std::vector<double> *series : {&w.work, &w.logic, &w.draw})
      printf(" %6.2f / %6.2f", Median(*series), Worst(*series));
    printf(" %9.0f", w.loadMs + w.initMs);
    // The growth in brackets is the peak less the value from before the load, so it leaves out
    // what the process already held from earlier passes.
    printf(" %6.0f (+%5.0f) %6.0f (+%5.0f)\n", (double)w.peakVmKb / 1024.0,
           (double)(w.peakVmKb - w.vmBeforeKb) / 1024.0, (double)w.peakRssKb / 1024.0,
           (double)(w.peakRssKb - w.rssBeforeKb) / 1024.0);
  }
}

// Prints the measurements first and the verdicts last. A missed target only shows as NOT MET:
// nothing is returned, and main's exit status does not depend on it.
void PrintBenchReport(const BenchRunInfo &info, const std::vector<BenchMission> &missions,
                      const std::vector<BenchScene> &scenes) {
  printf(
      "\nvexlor-bench (%s): %s, %d processor%s, %d renderer thread%s, %dx%d, %ld frames a pass%s\n",
      info.label.c_str(), info.renderer.c_str(), info.processors, info.processors == 1 ? "" : "s",
      info.rendererThreads, info.rendererThreads == 1 ? "" : "s", info.width, info.height,
      info.frames, info.batchDisabled ? ", one draw per object through the general programs" : "");
  printf("machine load average (1, 5, 15 minutes): %s at the start, %s at the end\n",
         info.loadBefore.c_str(), info.loadAfter.c_str());
  printf(
      "milliseconds, median / 99th percentile, fixed frame step without the cap's wait; cpu: "
      "processor time of the frame thread and of all threads\n");
  // Eight pairs of "%5.2f / %5.2f", 13 characters each, follow in the order of these headings; a
  // new column needs its heading here and its series in the list below.
  printf("%-8s %-13s %-13s %-13s %-13s %-13s %-13s %-13s %-13s\n", "mission", "frame", "start",
         "update", "draw", "present", "logic", "cpu: thread", "cpu: all");
  for (const BenchMission &m : missions) {
    const BenchPass &w = m.work;
    printf("%-8d", m.mission);
    for (const std::vector<double> *series : {&w.work, &w.start, &w.update, &w.draw, &w.present,
                                              &w.logic, &w.processorFrameThread, &w.processorAll})
      printf(" %5.2f / %5.2f", Median(*series), P99(*series));
    printf("\n");
  }
  printf("\n%-8s %-11s %-11s %-24s %-18s %-24s %s\n", "mission", "load+init", "again",
         "allocations a frame", "driver's a frame", "paced within 0.3 ms", "walk");
  for (const BenchMission &m : missions) {
    const AllocationFigures work = AllocationsOf(m.work, BENCH_OURS);
    const AllocationFigures pacing = AllocationsOf(m.pacing, BENCH_OURS);
    const AllocationFigures driver = AllocationsOf(m.work, BENCH_DRIVER);
    // Each cell is built as text first, so that a number with its unit can be padded as one
    // column; snprintf cuts whatever would overrun a buffer.
    char load[32], again[32], allocations[64], drivers[64], paced[64], walk[64];
    snprintf(load, sizeof load, "%.0f ms", m.warmUp.loadMs + m.warmUp.initMs);
    snprintf(again, sizeof again, "%.0f ms", m.work.loadMs + m.work.initMs);
    // Mixes two views: the rate is the higher of the two passes, while the counts in brackets are
    // the sums of both. With 27 allocations in 27 of 5400 work frames and none in pacing it reads
    // "0.005 (27 in 27 fr.)".
    snprintf(allocations, sizeof allocations, "%.3f (%lu in %ld fr.)",
             std::max(PerFrame(work), PerFrame(pacing)), work.total + pacing.total,
             work.framesWith + pacing.framesWith);
    snprintf(drivers, sizeof drivers, "%.1f (%.1f draws)", PerFrame(driver),
             MeanOf(m.work.drawCalls));
    // Says "not run" instead of a share of 0%, and keeps max_element below away from an empty
    // series.
    if (m.pacing.interval.empty()) snprintf(paced, sizeof paced, "not run");
    else
      snprintf(paced, sizeof paced, "%.2f%% (worst %.2f ms)", 100.0 * PacedShare(m.pacing.interval),
               *std::max_element(m.pacing.interval.begin(), m.pacing.interval.end()));
    // Frame 0 means unseen; when both passes were seen, the work pass's frame is the one shown.
    const long seen = m.work.seenAtFrame ? m.work.seenAtFrame : m.pacing.seenAtFrame;
    if (seen) snprintf(walk, sizeof walk, "SEEN at frame %ld", seen);
    else snprintf(walk, sizeof walk, "unseen");
    printf("%-8d %-11s %-11s %-24s %-18s %-24s %s\n", m.mission, load, again, allocations, drivers,
           paced, walk);
  }
  printf(
      "(allocations: the game's, the engine's and the libraries' they call on the frame "
      "thread; the driver's: Mesa's and X's inside the draw calls and the buffer swap)\n");
  printf(
      "\nbeside the empty room (40 x 40, nothing but the start and the exit, the same walk), "
      "%d round%s taken in turn:\n",
      info.rounds, info.rounds == 1 ? "" : "s");
  printf("%-8s %-10s %-10s %-7s %s\n", "mission", "frame", "empty", "ratio", "rounds' ratios");
  for (const BenchMission &m : missions) {
    const double frame = Median(m.work.work), empty = Median(m.empty.work);
    printf("%-8d %6.2f ms  %6.2f ms  %5.2f  ", m.mission, frame, empty,
           empty > 0 ? frame / empty : 0.0);
    // Shows the spread behind the single ratio: rounds that differ widely point to a machine that
    // was busy during part of the run.
    for (size_t r = 0; r < m.roundFrames.size() && r < m.roundEmptyFrames.size(); ++r)
      printf(" %.2f", m.roundEmptyFrames[r] > 0 ? m.roundFrames[r] / m.roundEmptyFrames[r] : 0.0);
    printf("\n");
  }
  PrintScenes(scenes);
  const BenchTargets t = TargetsOf(info, missions);
  const ScaleTargets s = ScaleTargetsOf(scenes);
  printf("\ntargets:\n");
  printf(
      "  busiest mission (%d) frame / empty room's <= %.1f: %.2f / %.2f ms = %.2f (rounds %.2f "
      "to %.2f)  %s\n",
      t.busiest, TARGET_EMPTY_RATIO, t.frameMedian, t.emptyFrame, t.ratio, t.ratioLeast,
      t.ratioMost, Met(t.ratio > 0.0 && t.ratio <= TARGET_EMPTY_RATIO));
  // The scale verdicts are printed only for scenes that ran; the missions' own verdicts further
  // down need no such test, apart from the pacing.
  if (s.logicRan)
    printf("  logic median of 20 guards on 40 x 40 <= %.1f ms: %.3f ms  %s\n", TARGET_LOGIC_MS,
           s.logic20, Met(s.logic20 <= TARGET_LOGIC_MS));
  if (s.slopeRan)
    printf("  logic growth a guard (1 to 100 guards) <= %.0f us: %.1f us  %s\n",
           TARGET_LOGIC_PER_GUARD_MS * 1000.0, s.perGuard * 1000.0,
           Met(s.perGuard <= TARGET_LOGIC_PER_GUARD_MS));
  // Compares by multiplying, so the verdict needs no division: 5.0 ms against 3.0 ms is met
  // because 5.0 <= 6.0, and is shown as 1.67.
  if (s.chaseRan)
    printf(
        "  frame of 20 guards chasing on screen <= %.0fx one guard's: %.2f / %.2f ms = %.2f  %s\n",
        TARGET_CHASE_FRAME_RATIO, s.chase20, s.chase1, s.chase1 > 0 ? s.chase20 / s.chase1 : 0.0,
        Met(s.chase20 <= TARGET_CHASE_FRAME_RATIO * s.chase1));
  if (s.worstRan)
    printf(
        "  worst frame's logic, 300 guards chasing on 1000 x 1000 < %.0f ms: %.2f ms (its worst "
        "frame %.2f ms)  %s\n",
        TARGET_WORST_LOGIC_MS, s.worstLogic, s.worstFrame,
        Met(s.worstLogic < TARGET_WORST_LOGIC_MS));
  if (s.memoryRan)
    printf("  peak address space, 1000 guards on 1000 x 1000 <= %.0f MB: %.0f MB  %s\n",
           TARGET_PEAK_VM_MB, s.peakVmMb, Met(s.peakVmMb <= TARGET_PEAK_VM_MB));
  printf("  game logic median <= %.1f ms (largest, mission %d): %.3f ms  %s\n", TARGET_LOGIC_MS,
         t.logicMission, t.logicMedian, Met(t.logicMedian <= TARGET_LOGIC_MS));
  // Compared with exactly 0, so one allocation in the whole pass fails it: 1 in 5400 frames is
  // 0.0002, which prints as 0.000 and still reads NOT MET.
  printf("  allocations a frame (game, engine, libraries) = 0: %.3f  %s\n", t.allocationsPerFrame,
         Met(t.allocationsPerFrame == 0.0));
  printf("  load + init <= %.0f ms (largest first load, mission %d): %.1f ms  %s\n",
         TARGET_LOAD_INIT_MS, t.loadMission, t.loadInit, Met(t.loadInit <= TARGET_LOAD_INIT_MS));
  printf("  peak resident memory <= %.0f MB: %.1f MB  %s\n", TARGET_PEAK_MB, t.peakMb,
         Met(t.peakMb <= TARGET_PEAK_MB));
  if (t.pacingMission)
    printf("  frames paced within 0.3 ms >= 99%% (smallest, mission %d): %.2f%%  %s\n",
           t.pacingMission, 100.0 * t.pacedShare, Met(t.pacedShare >= TARGET_PACED_SHARE));
  printf("  the walks stayed unseen: %s\n", t.unseen ? "yes" : "NO");
}

/* ---- JSON ----------------------------------------------------------------------------- */

static void JsonStatistics(FILE *file, const char *name, const std::vector<double> &values,
                           const char *after) {
  // The caller passes in after what follows the object, a comma or the closing brace, because JSON
  // allows no comma after the last member.
  fprintf(file, "\"%s\": {\"median\": %.4f, \"p99\": %.4f, \"p10\": %.4f}%s", name, Median(values),
          P99(values), BenchPercentile(values, 0.1), after);
}

static void JsonString(FILE *file, const std::string &text) {
  fputc('"', file);
  for (char c : text) {
    // The cast to unsigned char in the next test matters where char is signed: a UTF-8 byte such
    // as 0xC3 would be negative, fall below 0x20 and be escaped as a control character.
    if (c == '"' || c == '\\') fprintf(file, "\\%c", c);
    else if ((unsigned char)c < 0x20) fprintf(file, "\\u%04x", (unsigned char)c);
    else fputc(c, file);
  }
  fputc('"', file);
}

static void JsonAllocations(FILE *file, const char *name, const BenchPass &pass) {
  fprintf(file, "\"%s\": {", name);
  // Indexed by source, so the names must keep the order of the BENCH_ALLOC_ values, and a new
  // source needs its name here.
  static const char *const SOURCES[BENCH_ALLOC_SOURCES] = {"gameAndEngine", "driver", "libraries"};
  for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source) {
    const AllocationFigures a = AllocationsOf(pass, 1u << source);
    // Each entry may end in a comma, since "frames" always follows the last one.
    fprintf(file,
            "\"%s\": {\"perFrame\": %.4f, \"total\": %lu, \"framesWithAny\": %ld, "
            "\"mostInOneFrame\": %lu, \"firstFrameWithAny\": %ld}, ",
            SOURCES[source], PerFrame(a), a.total, a.framesWith, a.most, a.firstFrame);
  }
  fprintf(file, "\"frames\": %zu, \"drawCallsPerFrame\": %.2f, \"otherThreadsWholeRun\": %lu}",
          pass.drawCalls.size(), MeanOf(pass.drawCalls), pass.otherThreadAllocations);
}

/* One scale scene's figures. */
static void JsonScene(FILE *file, const BenchScene &scene, const char *after) {
  const BenchPass &w = scene.work;
  fprintf(file, "    {\"name\": ");
  JsonString(file, scene.name);
  fprintf(file,
          ", \"width\": %d, \"height\": %d, \"guards\": %d, \"chase\": %s, \"frames\": %ld, "
          "\"framesAsked\": %ld, \"guardsAwakeAtEnd\": %d,\n     \"ms\": {",
          scene.width, scene.height, scene.guards, scene.chase ? "true" : "false", w.framesRun,
          w.frames, w.guardsAwake);
  // Pairs each JSON key with its series, so that one loop writes all four and a further series
  // needs only one more entry.
  const struct {
    const char *name;
    const std::vector<double> *series;
  } parts[] = {{"frame", &w.work}, {"logic", &w.logic}, {"update", &w.update}, {"draw", &w.draw}};
  // The last part closes the "ms" object in place of a comma.
  for (size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i)
    fprintf(file, "\"%s\": {\"median\": %.4f, \"p99\": %.4f, \"worst\": %.4f}%s", parts[i].name,
            Median(*parts[i].series), P99(*parts[i].series), Worst(*parts[i].series),
            i + 1 < sizeof parts / sizeof parts[0] ? ", " : "},\n");
  fprintf(file,
          "     \"loadInitMs\": %.2f, \"peakAddressSpaceMB\": %.1f, \"addressSpaceGrowthMB\": "
          "%.1f, \"peakResidentMB\": %.1f, \"residentGrowthMB\": %.1f}%s\n",
          w.loadMs + w.initMs, (double)w.peakVmKb / 1024.0,
          (double)(w.peakVmKb - w.vmBeforeKb) / 1024.0, (double)w.peakRssKb / 1024.0,
          (double)(w.peakRssKb - w.rssBeforeKb) / 1024.0, after);
}

// Writes the JSON by hand in a fixed order, each piece supplying its own commas and braces, so
// adding or moving a member means checking the separators on both sides. Returns false when the
// file cannot be opened or not all of it could be written.
bool WriteBenchJson(const char *path, const BenchRunInfo &info,
                    const std::vector<BenchMission> &missions,
                    const std::vector<BenchScene> &scenes) {
  // Opening for writing empties an existing file at once, so a later failure leaves a partial file
  // behind, not the earlier results.
  FILE *file = fopen(path, "w");
  if (!file) return false;
  fprintf(file, "{\n  \"label\": ");
  JsonString(file, info.label);
  fprintf(file, ",\n  \"loadAverageBefore\": ");
  JsonString(file, info.loadBefore);
  fprintf(file, ",\n  \"loadAverageAfter\": ");
  JsonString(file, info.loadAfter);
  fprintf(file, ",\n  \"renderer\": ");
  JsonString(file, info.renderer);
  fprintf(
      file,
      ",\n  \"processors\": %d,\n  \"rendererThreads\": %d,\n  \"width\": %d,\n  \"height\": "
      "%d,\n  \"framesPerPass\": %ld,\n  \"oneDrawPerObject\": %s,\n  \"peakResidentMB\": %.1f,\n",
      info.processors, info.rendererThreads, info.width, info.height, info.frames,
      info.batchDisabled ? "true" : "false", (double)info.peakResidentKb / 1024.0);
  fprintf(file, "  \"rounds\": %d,\n  \"scaleFrames\": %ld,\n  \"peakAddressSpaceMB\": %.1f,\n",
          info.rounds, info.scaleFrames, (double)info.peakVmKb / 1024.0);
  fprintf(file, "  \"missions\": [\n");
  for (size_t i = 0; i < missions.size(); ++i) {
    const BenchMission &m = missions[i];
    const BenchPass &w = m.work;
    fprintf(file, "    {\"mission\": %d,\n     \"workMs\": {", m.mission);
    JsonStatistics(file, "frame", w.work, ", ");
    JsonStatistics(file, "start", w.start, ", ");
    JsonStatistics(file, "update", w.update, ", ");
    JsonStatistics(file, "draw", w.draw, ", ");
    JsonStatistics(file, "present", w.present, ", ");
    JsonStatistics(file, "logic", w.logic, ", ");
    JsonStatistics(file, "processorFrameThread", w.processorFrameThread, ", ");
    // The last series closes "workMs", so a new one has to go before it.
    JsonStatistics(file, "processorAllThreads", w.processorAll, "},\n");
    fprintf(file,
            "     \"loadInitMs\": {\"firstLoad\": %.2f, \"firstInit\": %.2f, \"first\": %.2f, "
            "\"again\": %.2f},\n",
            m.warmUp.loadMs, m.warmUp.initMs, m.warmUp.loadMs + m.warmUp.initMs,
            m.work.loadMs + m.work.initMs);
    fprintf(file, "     \"allocations\": {");
    JsonAllocations(file, "work", m.work);
    fprintf(file, ", ");
    JsonAllocations(file, "pacing", m.pacing);
    fprintf(file, "},\n");
    // Without a pacing pass these figures are all 0; "intervals": 0 is how a reader tells that
    // from a badly paced run.
    const std::vector<double> &iv = m.pacing.interval;
    fprintf(file,
            "     \"pacing\": {\"intervals\": %zu, \"withinShare\": %.5f, \"medianMs\": %.4f, "
            "\"p99Ms\": %.4f, \"worstMs\": %.4f},\n",
            iv.size(), PacedShare(iv), Median(iv), P99(iv),
            iv.empty() ? 0.0 : *std::max_element(iv.begin(), iv.end()));
    fprintf(file, "     \"seenAtFrame\": {\"work\": %ld, \"pacing\": %ld},\n", m.work.seenAtFrame,
            m.pacing.seenAtFrame);
    fprintf(file, "     \"empty\": {");
    JsonStatistics(file, "frame", m.empty.work, ", ");
    JsonStatistics(file, "logic", m.empty.logic, ", ");
    // The rounds' medians are written out unpaired, so a reader can work out each round's ratio
    // from equal positions in the two lists.
    fprintf(file, "\"roundFrames\": [");
    for (size_t r = 0; r < m.roundFrames.size(); ++r)
      fprintf(file, "%s%.4f", r ? ", " : "", m.roundFrames[r]);
    fprintf(file, "], \"roundEmptyFrames\": [");
    for (size_t r = 0; r < m.roundEmptyFrames.size(); ++r)
      fprintf(file, "%s%.4f", r ? ", " : "", m.roundEmptyFrames[r]);
    const double empty = Median(m.empty.work);
    // The two braces close "empty" and then the mission.
    fprintf(file, "], \"ratio\": %.4f}}%s\n", empty > 0 ? Median(m.work.work) / empty : 0.0,
            i + 1 < missions.size() ? "," : "");
  }
  fprintf(file, "  ],\n  \"scenes\": [\n");
  for (size_t i = 0; i < scenes.size(); ++i)
    JsonScene(file, scenes[i], i + 1 < scenes.size() ? "," : "");
  // Worked out by the same functions as the table's, so both give the same values; the comparisons
  // that decide "met" are written out in each and must be changed together.
  const BenchTargets t = TargetsOf(info, missions);
  const ScaleTargets st = ScaleTargetsOf(scenes);
  fprintf(file, "  ],\n  \"targets\": {\n");
  fprintf(file, "    \"frameMedianMs\": {\"value\": %.4f, \"mission\": %d},\n", t.frameMedian,
          t.busiest);
  fprintf(file,
          "    \"emptyRatio\": {\"target\": %.2f, \"value\": %.4f, \"mission\": %d, \"frameMs\": "
          "%.4f, \"emptyMs\": %.4f, \"roundsLeast\": %.4f, \"roundsMost\": %.4f, \"met\": %s},\n",
          TARGET_EMPTY_RATIO, t.ratio, t.busiest, t.frameMedian, t.emptyFrame, t.ratioLeast,
          t.ratioMost, t.ratio > 0.0 && t.ratio <= TARGET_EMPTY_RATIO ? "true" : "false");
  // The key is missing altogether when its scenes did not run, so readers of the file must treat
  // each scale target as optional.
  if (st.logicRan)
    fprintf(file, "    \"logic20GuardsMs\": {\"target\": %.2f, \"value\": %.4f, \"met\": %s},\n",
            TARGET_LOGIC_MS, st.logic20, st.logic20 <= TARGET_LOGIC_MS ? "true" : "false");
  if (st.slopeRan)
    fprintf(file, "    \"logicPerGuardMs\": {\"target\": %.3f, \"value\": %.5f, \"met\": %s},\n",
            TARGET_LOGIC_PER_GUARD_MS, st.perGuard,
            st.perGuard <= TARGET_LOGIC_PER_GUARD_MS ? "true" : "false");
  if (st.chaseRan)
    fprintf(file,
            "    \"chase20Over1\": {\"target\": %.1f, \"value\": %.4f, \"oneMs\": %.4f, "
            "\"twentyMs\": %.4f, \"met\": %s},\n",
            TARGET_CHASE_FRAME_RATIO, st.chase1 > 0 ? st.chase20 / st.chase1 : 0.0, st.chase1,
            st.chase20, st.chase20 <= TARGET_CHASE_FRAME_RATIO * st.chase1 ? "true" : "false");
  if (st.worstRan)
    fprintf(file,
            "    \"worstLogic1000x300Ms\": {\"target\": %.1f, \"value\": %.4f, \"worstFrameMs\": "
            "%.4f, \"met\": %s},\n",
            TARGET_WORST_LOGIC_MS, st.worstLogic, st.worstFrame,
            st.worstLogic < TARGET_WORST_LOGIC_MS ? "true" : "false");
  if (st.memoryRan)
    fprintf(
        file,
        "    \"peakAddressSpace1000GuardsMB\": {\"target\": %.0f, \"value\": %.1f, \"met\": %s},\n",
        TARGET_PEAK_VM_MB, st.peakVmMb, st.peakVmMb <= TARGET_PEAK_VM_MB ? "true" : "false");
  fprintf(
      file,
      "    \"logicMedianMs\": {\"target\": %.1f, \"value\": %.4f, \"mission\": %d, \"met\": %s},\n",
      TARGET_LOGIC_MS, t.logicMedian, t.logicMission,
      t.logicMedian <= TARGET_LOGIC_MS ? "true" : "false");
  fprintf(file, "    \"allocationsPerFrame\": {\"target\": 0, \"value\": %.4f, \"met\": %s},\n",
          t.allocationsPerFrame, t.allocationsPerFrame == 0.0 ? "true" : "false");
  fprintf(
      file,
      "    \"loadInitMs\": {\"target\": %.0f, \"value\": %.2f, \"mission\": %d, \"met\": %s},\n",
      TARGET_LOAD_INIT_MS, t.loadInit, t.loadMission,
      t.loadInit <= TARGET_LOAD_INIT_MS ? "true" : "false");
  fprintf(file, "    \"peakResidentMB\": {\"target\": %.0f, \"value\": %.1f, \"met\": %s},\n",
          TARGET_PEAK_MB, t.peakMb, t.peakMb <= TARGET_PEAK_MB ? "true" : "false");
  // Unlike the table's line, written even without a pacing pass: the value is then 1, the mission
  // 0, and the test of pacingMission makes "met" false.
  fprintf(
      file,
      "    \"pacedShare\": {\"target\": %.2f, \"value\": %.5f, \"mission\": %d, \"met\": %s},\n",
      TARGET_PACED_SHARE, t.pacedShare, t.pacingMission,
      t.pacingMission && t.pacedShare >= TARGET_PACED_SHARE ? "true" : "false");
  // Always written and always last, so the optional targets above can each end in a comma.
  fprintf(file, "    \"walksUnseen\": %s\n  }\n}\n", t.unseen ? "true" : "false");
  // Has to be read before fclose, after which the stream may no longer be used.
  const bool written = ferror(file) == 0;
  // fclose writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition so that the file is closed even when an earlier write failed.
  return fclose(file) == 0 && written;
}
