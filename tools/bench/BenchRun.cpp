/*******************************************************************************
 * BenchRun.cpp - vexlor-bench: one scripted mission run through the game's
 * own state loop, with a clock on each step
 *
 * Owns:   the pass being run, the timing hooks put into the mission's row
 *         of the state table and into the loop's frameDone place, and the
 *         linker wraps around the drawing the update step does.
 * Needs:  Bench.h, BenchAlloc (counts per frame), GameStates (the loop, the
 *         table, the frameDone place), ScriptedRun (the walk's input on the
 *         game's own script reader), Mission (the guards and the player, to
 *         tell whether the walk stayed unseen), GameObject, TREngine.
 * Sections: the clock, memory, the pass being run, the drawing in the
 *           update, a chasing scene, the hooks, a pass.
 *
 * A frame of the state loop runs: frame clock start, clear, input, Escape
 * step, StateUpdate, StateDraw, (pause menu), buffer swap, frame clock end,
 * window messages, frameDone. The hooks take the time at the update's and
 * the draw's start and end and at frameDone, so a frame splits into start
 * (clear to the update), update, draw and present (the swap and the window
 * messages, and in real time the cap's wait). The mission's update draws
 * nothing (its draw shows the ground, the noise ring and the throw target
 * too); the bench is still linked with --wrap around DrawBackground,
 * DrawGameObject and DrawGameObjectAdditive, so that any time those took
 * inside the update would be known, and the game logic is the update less
 * it.
 * glDrawArrays is wrapped too, to count a frame's draw calls.
 ******************************************************************************/
#include <GL/gl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "Bench.h"
#include "BenchAlloc.h"
#include "TREngine.h"
#include "missions/Mission.h"
#include "shell/GameObject.h"
#include "shell/GameStates.h"
#include "shell/ScriptedRun.h"

/* ---- the clock ---------------------------------------------------------------- */

/* Seconds on the monotonic clock. */
static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Processor seconds used so far by the whole process (the software
   renderer's threads included) or by the calling thread. */
static double ProcessorSeconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* ---- memory ------------------------------------------------------------------- */

/* The number after a field's name in the text of /proc/self/status (kB). */
static long StatusField(const char *text, const char *name) {
  const char *at = strstr(text, name);
  return at ? atol(at + strlen(name)) : 0;
}

/* The process's address space and resident memory now, in kB, read with
   plain system calls into a buffer of the stack: a frame's reading
   allocates nothing. */
static void ReadMemory(long *vmKb, long *rssKb) {
  char text[4096];
  *vmKb = *rssKb = 0;
  const int file = open("/proc/self/status", O_RDONLY);
  if (file < 0) return;
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  if (length <= 0) return;
  text[length] = 0;
  *vmKb = StatusField(text, "VmSize:");
  *rssKb = StatusField(text, "VmRSS:");
}

/* ---- the pass being run ------------------------------------------------------- */
static BenchPass *sPass = nullptr;
static StateCallbacks sRow;             /* the mission's own callbacks          */
static StateCallback sChainedFrameDone; /* the scripted run's step             */
static long sFrame = 0;                 /* frames finished in this pass         */
static double sFrameEnd = 0.0;          /* when the previous frame ended        */
static double sUpdateStart = 0.0, sUpdateEnd = 0.0, sDrawStart = 0.0, sDrawEnd = 0.0;
static double sLoadStart = 0.0;
static double sPreviousEnd = 0.0; /* when the previous frame reached frameDone */
static double sProcessBefore = 0.0, sThreadBefore = 0.0; /* processor time at the frame start */
static BenchAllocCount sAllocationsBefore;
static unsigned long sDrawCallsBefore = 0;
static bool sFirstFrame = true;
static bool sReportAllocations = false;    /* print each allocation made in a frame */
static const BenchScene *sScene = nullptr; /* the generated mission played, or null */

/* The most memory seen so far in the pass. */
static void NoteMemory(void) {
  long vm = 0, rss = 0;
  ReadMemory(&vm, &rss);
  if (vm > sPass->peakVmKb) sPass->peakVmKb = vm;
  if (rss > sPass->peakRssKb) sPass->peakRssKb = rss;
}

/* ---- the drawing in the update ------------------------------------------------ */
static int sInUpdate = 0;         /* the update step is running               */
static int sDrawDepth = 0;        /* wrapped drawing calls under way          */
static double sUpdateDrawing = 0; /* seconds the update spent drawing         */

/* The draw calls the engine makes (every mesh, batch, text and primitive
   draw ends in glDrawArrays). */
static unsigned long sDrawCalls = 0;

extern "C" {
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  sDrawCalls += 1;
  __real_glDrawArrays(mode, first, count);
}
}

extern "C" {
void __real__Z14DrawBackgroundPK10GameObjectPK7TileMap(const GameObject *background,
                                                       const TileMap *map);
void __real__Z14DrawGameObjectPK10GameObject(const GameObject *object);
void __real__Z22DrawGameObjectAdditivePK10GameObject(const GameObject *object);
}

/* Times the outermost drawing call made by the update step. */
#define BENCH_TIMED_DRAW(call)          \
  do {                                  \
    if (!sInUpdate || sDrawDepth > 0) { \
      call;                             \
      break;                            \
    }                                   \
    sDrawDepth += 1;                    \
    const double started = Now();       \
    call;                               \
    sUpdateDrawing += Now() - started;  \
    sDrawDepth -= 1;                    \
  } while (0)

extern "C" {
void __wrap__Z14DrawBackgroundPK10GameObjectPK7TileMap(const GameObject *background,
                                                       const TileMap *map) {
  BENCH_TIMED_DRAW(__real__Z14DrawBackgroundPK10GameObjectPK7TileMap(background, map));
}
void __wrap__Z14DrawGameObjectPK10GameObject(const GameObject *object) {
  BENCH_TIMED_DRAW(__real__Z14DrawGameObjectPK10GameObject(object));
}
void __wrap__Z22DrawGameObjectAdditivePK10GameObject(const GameObject *object) {
  BENCH_TIMED_DRAW(__real__Z22DrawGameObjectAdditivePK10GameObject(object));
}
}

/* ---- a chasing scene ---------------------------------------------------------- */

/* The frame a chasing scene's guards are sent after the player. */
static const long BENCH_CHASE_FRAME = 30;

/* Every living guard of mission 1 set on the player: the chase, with his
   tile as the tile he was last known at (as a guard that heard him where he
   stands would have it). */
static void SendGuardsAfterPlayer(void) {
  Mission *m = &gMissions[0];
  for (int i = 0; i < m->enemyCount; ++i) {
    Enemy *enemy = &m->enemies[i];
    if (enemy->state == ENEMY_DEAD) continue;
    EnterEnemyState(enemy, ENEMY_CHASE);
    enemy->lastSeenCol = CellOf(m->player.object.x);
    enemy->lastSeenRow = CellOf(m->player.object.y);
  }
}

/* The guards' shots take his health: topped up after every frame, so he
   stays on his feet and the chase goes on. */
static void KeepPlayerStanding(void) { gMissions[0].player.health = HEALTH_MAX; }

/* The guards of mission 1 neither patrolling nor dead. */
static int CountGuardsAwake(void) {
  const Mission *m = &gMissions[0];
  int awake = 0;
  for (int i = 0; i < m->enemyCount; ++i)
    awake += m->enemies[i].state != ENEMY_PATROL && m->enemies[i].state != ENEMY_DEAD;
  return awake;
}

/* ---- the hooks ----------------------------------------------------------------- */

static void TimedLoad(void) {
  sLoadStart = Now();
  sRow.load();
  sPass->loadMs = (Now() - sLoadStart) * 1000.0;
}

static void TimedInit(void) {
  const double started = Now();
  sRow.init();
  sPass->initMs = (Now() - started) * 1000.0;
  /* The first frame starts now. */
  sFrameEnd = Now();
  sProcessBefore = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
  sThreadBefore = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
  NoteMemory();
  sAllocationsBefore = BenchAllocRead();
  sDrawCallsBefore = sDrawCalls;
  if (sReportAllocations) BenchAllocSetReporting(1);
}

static void TimedUpdate(void) {
  sUpdateDrawing = 0.0;
  sInUpdate = 1;
  sUpdateStart = Now();
  sRow.update();
  sUpdateEnd = Now();
  sInUpdate = 0;
}

static void TimedDraw(void) {
  sDrawStart = Now();
  sRow.draw();
  sDrawEnd = Now();
}

/* The first frame a guard of the running mission left its patrol or
   spotted the player. */
static void WatchForSighting(int mission) {
  if (sPass->seenAtFrame) return;
  const Mission *m = &gMissions[mission - 1];
  bool seen = m->player.detected != 0;
  for (int i = 0; i < m->enemyCount && !seen; ++i)
    seen = m->enemies[i].state != ENEMY_PATROL && m->enemies[i].state != ENEMY_DEAD;
  if (seen) sPass->seenAtFrame = sFrame;
}

/* After every frame: the frame's figures into their slots, then the
   scripted run's own step (frame count, quitting after the last). */
static void MeasuredFrameDone(void) {
  const double end = Now();
  const double process = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double thread = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
  const BenchAllocCount allocations = BenchAllocRead();
  if (sFrame < (long)sPass->work.size()) {
    const long f = sFrame;
    sPass->start[f] = (sUpdateStart - sFrameEnd) * 1000.0;
    sPass->update[f] = (sUpdateEnd - sUpdateStart) * 1000.0;
    sPass->logic[f] = (sUpdateEnd - sUpdateStart - sUpdateDrawing) * 1000.0;
    sPass->draw[f] = (sDrawEnd - sDrawStart) * 1000.0;
    sPass->present[f] = (end - sDrawEnd) * 1000.0;
    sPass->work[f] = (end - sFrameEnd) * 1000.0;
    sPass->interval[f] = sFirstFrame ? 0.0 : (end - sPreviousEnd) * 1000.0;
    for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source)
      sPass->allocations[source][f] =
          allocations.frameThread[source] - sAllocationsBefore.frameThread[source];
    sPass->drawCalls[f] = sDrawCalls - sDrawCallsBefore;
    sPass->processorAll[f] = (process - sProcessBefore) * 1000.0;
    sPass->processorFrameThread[f] = (thread - sThreadBefore) * 1000.0;
  }
  sFrame += 1;
  sFirstFrame = false;
  sPreviousEnd = end;
  WatchForSighting(sPass->mission);
  if (sChainedFrameDone) sChainedFrameDone();
  /* After the last frame the state leaves: its unload is no frame. */
  if (gGameStateNext != gGameStateCurr) BenchAllocSetReporting(0);
  /* Outside the frames' figures: the scene's own steps, and every tenth
     frame the memory. */
  if (sScene && sScene->chase && gGameStateNext == gGameStateCurr) {
    if (sFrame == BENCH_CHASE_FRAME) SendGuardsAfterPlayer();
    KeepPlayerStanding();
  }
  if (sScene && gGameStateNext == gGameStateCurr) sPass->guardsAwake = CountGuardsAwake();
  if (sFrame % 10 == 0) NoteMemory();
  sAllocationsBefore = BenchAllocRead();
  sDrawCallsBefore = sDrawCalls;
  sProcessBefore = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
  sThreadBefore = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
  sFrameEnd = Now();
}

/* ---- a pass -------------------------------------------------------------------- */

void SetBenchAllocationReports(bool on) { sReportAllocations = on; }

void AppendBenchPass(BenchPass *into, const BenchPass &pass) {
  if (into->framesRun == 0 && into->frames == 0) {
    *into = pass;
    return;
  }
  into->frames += pass.frames;
  into->framesRun += pass.framesRun;
  for (auto series : {&BenchPass::start, &BenchPass::update, &BenchPass::logic, &BenchPass::draw,
                      &BenchPass::present, &BenchPass::work, &BenchPass::interval,
                      &BenchPass::processorAll, &BenchPass::processorFrameThread})
    (into->*series).insert((into->*series).end(), (pass.*series).begin(), (pass.*series).end());
  for (int source = 0; source < BENCH_ALLOC_SOURCES; ++source)
    into->allocations[source].insert(into->allocations[source].end(),
                                     pass.allocations[source].begin(),
                                     pass.allocations[source].end());
  into->drawCalls.insert(into->drawCalls.end(), pass.drawCalls.begin(), pass.drawCalls.end());
  into->otherThreadAllocations += pass.otherThreadAllocations;
  if (!into->seenAtFrame) into->seenAtFrame = pass.seenAtFrame;
  into->brokenData = into->brokenData || pass.brokenData;
  if (pass.peakVmKb > into->peakVmKb) into->peakVmKb = pass.peakVmKb;
  if (pass.peakRssKb > into->peakRssKb) into->peakRssKb = pass.peakRssKb;
}

bool RunBenchPass(int mission, const char *script, long frames, bool realTime, BenchPass *pass,
                  const BenchScene *scene) {
  if (mission < 1 || mission > MISSION_COUNT) return false;
  char home[4096];
  if (!getcwd(home, sizeof home)) return false;
  if (scene && chdir(scene->runFolder.c_str()) != 0) return false;
  sScene = scene;
  char missionText[8], framesText[24];
  snprintf(missionText, sizeof missionText, "%d", mission);
  snprintf(framesText, sizeof framesText, "%ld", frames);
  const char *argv[] = {"vexlor-bench", "--mission", missionText, "--script",
                        script,         "--frames",  framesText,  nullptr};
  if (PrepareScriptedRun(7, const_cast<char **>(argv)) != 0) {
    if (chdir(home) != 0) return false;
    return false;
  }

  *pass = BenchPass();
  pass->mission = mission;
  pass->frames = frames;
  pass->realTime = realTime;
  const size_t slots = (size_t)frames;
  for (std::vector<double> *series :
       {&pass->start, &pass->update, &pass->logic, &pass->draw, &pass->present, &pass->work,
        &pass->interval, &pass->processorAll, &pass->processorFrameThread})
    series->assign(slots, 0.0);
  for (std::vector<unsigned long> &series : pass->allocations) series.assign(slots, 0);
  pass->drawCalls.assign(slots, 0);

  ReadMemory(&pass->vmBeforeKb, &pass->rssBeforeKb);
  TRSysReset();
  StartScriptedRun();
  if (realTime) TRFrameRateControllerSetFixedStep(0);
  sChainedFrameDone = gStateLoopSteps.frameDone;
  gStateLoopSteps.frameDone = MeasuredFrameDone;

  const GameStateId state = GS_MISSION_1 + mission - 1;
  sRow = gStateTable[state];
  gStateTable[state].load = TimedLoad;
  gStateTable[state].init = TimedInit;
  gStateTable[state].update = TimedUpdate;
  gStateTable[state].draw = TimedDraw;
  sPass = pass;
  sFrame = 0;
  sFirstFrame = true;
  const unsigned long otherBefore = BenchAllocRead().otherThreads;

  gGameExitStatus = 0;
  gGameStatePrev = state;
  gGameStateCurr = state;
  gGameStateNext = state;
  RunGameStateLoop();

  pass->otherThreadAllocations = BenchAllocRead().otherThreads - otherBefore;
  pass->framesRun = sFrame < frames ? sFrame : frames;
  pass->brokenData = gGameExitStatus != 0;
  for (std::vector<double> *series :
       {&pass->start, &pass->update, &pass->logic, &pass->draw, &pass->present, &pass->work,
        &pass->interval, &pass->processorAll, &pass->processorFrameThread})
    series->resize((size_t)pass->framesRun);
  for (std::vector<unsigned long> &series : pass->allocations)
    series.resize((size_t)pass->framesRun);
  pass->drawCalls.resize((size_t)pass->framesRun);
  if (!pass->interval.empty())
    pass->interval.erase(pass->interval.begin()); /* no frame before the first */

  gStateTable[state] = sRow;
  gStateLoopSteps.frameDone = sChainedFrameDone;
  sPass = nullptr;
  FinishScriptedRun();
  TRFrameRateControllerSetFixedStep(0);
  gGameExitStatus = 0;
  sScene = nullptr;
  if (chdir(home) != 0) return false;
  return !pass->brokenData;
}
