/*******************************************************************************
 * BenchReport.cpp - vexlor-bench: the figures of a run as a table and as JSON
 *
 * Owns:   the statistics (median, 99th percentile, the share of well-paced
 *         frames), the targets the figures are held against, the table and
 *         the JSON file.
 * Needs:  Bench.h.
 * Sections: statistics, targets, the table, JSON.
 ******************************************************************************/
#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "Bench.h"

/* ---- statistics ----------------------------------------------------------------- */
static const double BENCH_FRAME_PERIOD_MS = 1000.0 / 60.0;
static const double BENCH_PACING_TOLERANCE_MS = 0.3;

double BenchPercentile(const std::vector<double> &values, double share) {
  if (values.empty()) return 0.0;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  size_t rank = (size_t)ceil(share * (double)sorted.size());
  if (rank < 1) rank = 1;
  if (rank > sorted.size()) rank = sorted.size();
  return sorted[rank - 1];
}

static double Median(const std::vector<double> &values) { return BenchPercentile(values, 0.5); }
static double P99(const std::vector<double> &values) { return BenchPercentile(values, 0.99); }

/* The share of frame intervals within the tolerance of 1/60 s. */
static double PacedShare(const std::vector<double> &intervals) {
  if (intervals.empty()) return 0.0;
  size_t paced = 0;
  for (double ms : intervals)
    if (fabs(ms - BENCH_FRAME_PERIOD_MS) <= BENCH_PACING_TOLERANCE_MS) ++paced;
  return (double)paced / (double)intervals.size();
}

struct AllocationFigures {
  unsigned long total = 0, most = 0;
  long framesWith = 0, firstFrame = 0;
  long frames = 0;
};

/* The allocations of the given sources (a mask of 1 << BENCH_ALLOC_...) in
   each frame of a pass. */
static AllocationFigures AllocationsOf(const BenchPass &pass, unsigned sources) {
  AllocationFigures figures;
  figures.frames = (long)pass.drawCalls.size();
  for (long f = 0; f < figures.frames; ++f) {
    unsigned long n = 0;
    for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source)
      if (sources & (1u << source)) n += pass.allocations[source][(size_t)f];
    figures.total += n;
    figures.most = std::max(figures.most, n);
    if (n) {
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
static const unsigned BENCH_DRIVER = 1u << BENCH_ALLOC_DRIVER;

static double MeanOf(const std::vector<unsigned long> &values) {
  double sum = 0.0;
  for (unsigned long v : values) sum += (double)v;
  return values.empty() ? 0.0 : sum / (double)values.size();
}

static double PerFrame(const AllocationFigures &figures) {
  return figures.frames ? (double)figures.total / (double)figures.frames : 0.0;
}

/* ---- targets --------------------------------------------------------------------- */
static const double TARGET_FRAME_MEDIAN_MS = 4.2;
static const double TARGET_LOGIC_MS = 0.5;
static const double TARGET_LOAD_INIT_MS = 150.0;
static const double TARGET_PEAK_MB = 200.0;
static const double TARGET_PACED_SHARE = 0.99;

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
  double pacedShare = 1.0; /* the smallest                              */
  bool unseen = true;
};

static BenchTargets TargetsOf(const BenchRunInfo &info, const std::vector<BenchMission> &missions) {
  BenchTargets t;
  t.peakMb = (double)info.peakResidentKb / 1024.0;
  for (const BenchMission &m : missions) {
    const double frame = Median(m.work.work);
    if (!t.busiest || frame > t.frameMedian) {
      t.busiest = m.mission;
      t.frameMedian = frame;
    }
    const double logic = Median(m.work.logic);
    if (!t.logicMission || logic > t.logicMedian) {
      t.logicMission = m.mission;
      t.logicMedian = logic;
    }
    t.allocationsPerFrame =
        std::max(t.allocationsPerFrame, PerFrame(AllocationsOf(m.work, BENCH_OURS)));
    t.allocationsPerFrame =
        std::max(t.allocationsPerFrame, PerFrame(AllocationsOf(m.pacing, BENCH_OURS)));
    const double load = m.warmUp.loadMs + m.warmUp.initMs;
    if (!t.loadMission || load > t.loadInit) {
      t.loadMission = m.mission;
      t.loadInit = load;
    }
    const double paced = PacedShare(m.pacing.interval);
    if (!m.pacing.interval.empty() && (!t.pacingMission || paced < t.pacedShare)) {
      t.pacingMission = m.mission;
      t.pacedShare = paced;
    }
    if (m.work.seenAtFrame || m.pacing.seenAtFrame) t.unseen = false;
  }
  return t;
}

static const char *Met(bool met) { return met ? "met" : "NOT MET"; }

/* ---- the table ---------------------------------------------------------------------- */
void PrintBenchReport(const BenchRunInfo &info, const std::vector<BenchMission> &missions) {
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
    char load[32], again[32], allocations[64], drivers[64], paced[64], walk[64];
    snprintf(load, sizeof load, "%.0f ms", m.warmUp.loadMs + m.warmUp.initMs);
    snprintf(again, sizeof again, "%.0f ms", m.work.loadMs + m.work.initMs);
    snprintf(allocations, sizeof allocations, "%.3f (%lu in %ld fr.)",
             std::max(PerFrame(work), PerFrame(pacing)), work.total + pacing.total,
             work.framesWith + pacing.framesWith);
    snprintf(drivers, sizeof drivers, "%.1f (%.1f draws)", PerFrame(driver),
             MeanOf(m.work.drawCalls));
    if (m.pacing.interval.empty()) snprintf(paced, sizeof paced, "not run");
    else
      snprintf(paced, sizeof paced, "%.2f%% (worst %.2f ms)", 100.0 * PacedShare(m.pacing.interval),
               *std::max_element(m.pacing.interval.begin(), m.pacing.interval.end()));
    const long seen = m.work.seenAtFrame ? m.work.seenAtFrame : m.pacing.seenAtFrame;
    if (seen) snprintf(walk, sizeof walk, "SEEN at frame %ld", seen);
    else snprintf(walk, sizeof walk, "unseen");
    printf("%-8d %-11s %-11s %-24s %-18s %-24s %s\n", m.mission, load, again, allocations, drivers,
           paced, walk);
  }
  printf(
      "(allocations: the game's, the engine's and the libraries' they call on the frame "
      "thread; the driver's: Mesa's and X's inside the draw calls and the buffer swap)\n");
  const BenchTargets t = TargetsOf(info, missions);
  printf("\ntargets:\n");
  printf("  frame work median <= %.1f ms in the busiest mission (%d): %.2f ms  %s\n",
         TARGET_FRAME_MEDIAN_MS, t.busiest, t.frameMedian,
         Met(t.frameMedian <= TARGET_FRAME_MEDIAN_MS));
  printf("  game logic median <= %.1f ms (largest, mission %d): %.3f ms  %s\n", TARGET_LOGIC_MS,
         t.logicMission, t.logicMedian, Met(t.logicMedian <= TARGET_LOGIC_MS));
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
  fprintf(file, "\"%s\": {\"median\": %.4f, \"p99\": %.4f, \"p10\": %.4f}%s", name, Median(values),
          P99(values), BenchPercentile(values, 0.1), after);
}

static void JsonString(FILE *file, const std::string &text) {
  fputc('"', file);
  for (char c : text) {
    if (c == '"' || c == '\\') fprintf(file, "\\%c", c);
    else if ((unsigned char)c < 0x20) fprintf(file, "\\u%04x", (unsigned char)c);
    else fputc(c, file);
  }
  fputc('"', file);
}

static void JsonAllocations(FILE *file, const char *name, const BenchPass &pass) {
  fprintf(file, "\"%s\": {", name);
  static const char *const SOURCES[BENCH_ALLOC_SOURCES] = {"gameAndEngine", "driver", "libraries"};
  for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source) {
    const AllocationFigures a = AllocationsOf(pass, 1u << source);
    fprintf(file,
            "\"%s\": {\"perFrame\": %.4f, \"total\": %lu, \"framesWithAny\": %ld, "
            "\"mostInOneFrame\": %lu, \"firstFrameWithAny\": %ld}, ",
            SOURCES[source], PerFrame(a), a.total, a.framesWith, a.most, a.firstFrame);
  }
  fprintf(file, "\"frames\": %zu, \"drawCallsPerFrame\": %.2f, \"otherThreadsWholeRun\": %lu}",
          pass.drawCalls.size(), MeanOf(pass.drawCalls), pass.otherThreadAllocations);
}

bool WriteBenchJson(const char *path, const BenchRunInfo &info,
                    const std::vector<BenchMission> &missions) {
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
    const std::vector<double> &iv = m.pacing.interval;
    fprintf(file,
            "     \"pacing\": {\"intervals\": %zu, \"withinShare\": %.5f, \"medianMs\": %.4f, "
            "\"p99Ms\": %.4f, \"worstMs\": %.4f},\n",
            iv.size(), PacedShare(iv), Median(iv), P99(iv),
            iv.empty() ? 0.0 : *std::max_element(iv.begin(), iv.end()));
    fprintf(file, "     \"seenAtFrame\": {\"work\": %ld, \"pacing\": %ld}}%s\n", m.work.seenAtFrame,
            m.pacing.seenAtFrame, i + 1 < missions.size() ? "," : "");
  }
  const BenchTargets t = TargetsOf(info, missions);
  fprintf(file, "  ],\n  \"targets\": {\n");
  fprintf(
      file,
      "    \"frameMedianMs\": {\"target\": %.1f, \"value\": %.4f, \"mission\": %d, \"met\": %s},\n",
      TARGET_FRAME_MEDIAN_MS, t.frameMedian, t.busiest,
      t.frameMedian <= TARGET_FRAME_MEDIAN_MS ? "true" : "false");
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
  fprintf(
      file,
      "    \"pacedShare\": {\"target\": %.2f, \"value\": %.5f, \"mission\": %d, \"met\": %s},\n",
      TARGET_PACED_SHARE, t.pacedShare, t.pacingMission,
      t.pacingMission && t.pacedShare >= TARGET_PACED_SHARE ? "true" : "false");
  fprintf(file, "    \"walksUnseen\": %s\n  }\n}\n", t.unseen ? "true" : "false");
  const bool written = ferror(file) == 0;
  return fclose(file) == 0 && written;
}
