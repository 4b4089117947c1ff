/*******************************************************************************
 * SoakDriver.cpp - vexlor-soak: the game's state loop under the soak's
 * keyboard and mouse, with checks after every frame
 *
 * Owns:   the frame counter, the input handed to the engine, the policy, the
 *         failure flag and report, the entry counts of the title and the
 *         level select, the watchdog.
 * Needs:  SoakDriver.h, SoakScreens, SoakCounts, the game (GameStates,
 *         ResourceFolder, ScriptedRun, Mission, the snapshots of TitleScreen
 *         and PauseMenu, ScreenStack),
 *         TREngine, OpenGL, the sanitizers' death callback when built with
 *         them.
 * Sections: state, start, the frame, the run, failures.
 ******************************************************************************/
#include "SoakDriver.h"

#include <GL/gl.h>
#include <math.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "SoakCounts.h"
#include "SoakScreens.h"
#include "SoakTool.h"
#include "TREngine.h"
#include "missions/Mission.h"
#include "screens/PauseMenu.h"
#include "screens/ScreenStack.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"
#include "shell/GameWindow.h"
#include "shell/ResourceFolder.h"
#include "shell/ResourcePaths.h"
#include "shell/PauseSteps.h"
#include "shell/ScriptedRun.h"
#include "shell/Trace.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define SOAK_HAS_SANITIZER 1
#endif

/* ---- state ------------------------------------------------------------------------ */
static const SoakPolicy *sPolicy = nullptr;
static SoakInput sInput;
static long sFramesDone = 0;
static long sFrameRunning = 0; /* the frame in progress (frames done + 1) */
static int sScreenAtStart = SOAK_SCREEN_NONE;
static int sExits = 0;
static bool sFailed = false;
static bool sEnding = false;
static bool sFinished = true; /* no run started yet: nothing to report */
static char sReplay[256] = "vexlor-soak";
static GameStateId sLastState = -1;
static bool sHaveTitleEntry = false, sHaveLevelEntry = false;
static SoakCounts sTitleEntry, sLevelEntry;
static int sFault = SOAK_FAULT_NONE;
static long sDrawEvery = 1;

/* ---- start ------------------------------------------------------------------------- */
bool StartSoakEngine(void) {
  if (!CheckResourceFolder()) return false;
  if (!OpenGameWindow("Vexlor soak")) {
    fprintf(stderr, "vexlor-soak: no window with an OpenGL renderer could be opened\n");
    return false;
  }
  return true;
}

/* ---- the frame ------------------------------------------------------------------------ */

/* The engine's input source: the policy decides the frame's keys and cursor
   on the screen as the frame finds it. */
static void SoakInputSource(unsigned char keys[256], int *cursorX, int *cursorY, void *) {
  sFrameRunning = sFramesDone + 1;
  sScreenAtStart = CurrentSoakScreen();
  if (!sEnding && !sFailed && sPolicy) sPolicy->input(&sInput, sFrameRunning, sScreenAtStart);
  memcpy(keys, sInput.keys, sizeof sInput.keys);
  ScriptClientPosition(sInput.cursorX, sInput.cursorY, cursorX, cursorY);
}

static bool IsGameState(GameStateId state) {
  return (state >= GS_LEVEL_SELECT && state <= GS_MISSION_3) || state == GS_SPLASH;
}

/* The player, the camera and the guards of the running mission stand at
   finite positions. */
static void CheckMissionPositions(void) {
  const Mission *mission = MissionOfState(gGameStateCurr);
  if (!mission) return;
  const Player *player = &mission->player;
  if (!isfinite(player->object.x) || !isfinite(player->object.y))
    SoakFail("the player stands at (%g, %g)", (double)player->object.x, (double)player->object.y);
  float camX = 0, camY = 0;
  TRGfxGetCamPosition(&camX, &camY);
  if (!isfinite(camX) || !isfinite(camY))
    SoakFail("the camera is at (%g, %g)", (double)camX, (double)camY);
  for (int i = 0; mission->enemies && i < mission->enemyCount; ++i) {
    const GameObject *guard = &mission->enemies[i].object;
    if (!isfinite(guard->x) || !isfinite(guard->y))
      SoakFail("guard %d stands at (%g, %g)", i, (double)guard->x, (double)guard->y);
  }
}

/* On the first frame of the title and of the level select, the engine's
   live objects are what they were at the first entry: whatever the way in,
   what the state before loaded has been released. */
static void CheckEntryCounts(void) {
  if (gGameStateCurr == sLastState) return;
  sLastState = gGameStateCurr;
  if (gGameStateCurr != GS_SPLASH && gGameStateCurr != GS_LEVEL_SELECT) return;
  const SoakCounts now = ReadSoakCounts();
  SoakCounts *first = gGameStateCurr == GS_SPLASH ? &sTitleEntry : &sLevelEntry;
  bool *have = gGameStateCurr == GS_SPLASH ? &sHaveTitleEntry : &sHaveLevelEntry;
  if (!*have) {
    *first = now;
    *have = true;
  } else if (!SameSoakObjects(now, *first)) {
    char was[200], is[200];
    FormatSoakCounts(*first, was, sizeof was);
    FormatSoakCounts(now, is, sizeof is);
    SoakFail("entering the %s finds %s alive; its first entry found %s",
             gGameStateCurr == GS_SPLASH ? "title" : "level select", is, was);
  }
}

/* The checks of every frame (listed in SoakDriver.h). */
static void CheckFrame(void) {
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR)
    SoakFail("OpenGL reports error 0x%04x after the frame", (unsigned int)error);
  if (!IsGameState(gGameStateCurr)) SoakFail("the running state is %d", (int)gGameStateCurr);
  if (gGamePaused && !MissionOfState(gGameStateCurr))
    SoakFail("the game is paused outside a mission");
  const PauseMenuSnapshot pause = SnapshotPauseMenu();
  if ((pause.open || pause.page != PAUSE_PAGE_NONE || pause.restarting) && !gGamePaused)
    SoakFail(
        "a screen of the pause menu is open (%s on top, restart %d) while the game is not paused",
        TopScreen() ? TopScreen()->name : "nothing", pause.restarting);
  if (gGamePaused && !pause.open) SoakFail("the game is paused with no pause menu open");
  CheckMissionPositions();
  CheckEntryCounts();
}

/* The OpenGL error and the leak made on purpose. */
static void MakeFault(void) {
  if (sFault == SOAK_FAULT_GL_ERROR && sFramesDone == 20) glEnable(0xFFFF); /* no such capability */
  if (sFault == SOAK_FAULT_LEAK && gGameStateCurr == GS_SPLASH && sLastState != GS_SPLASH) {
    sFault = SOAK_FAULT_NONE;
    static TRGfxTexture *kept = nullptr; /* reachable: the leak checker must not see it */
    kept = TRGfxTextureLoad(RES_IMG "BlackScreen.png");
    (void)kept;
  }
}

/* The loop's step after every frame: count it, rearm the watchdog, check,
   and let the policy go on or end the run. */
static void SoakFrameDone(void) {
  sFramesDone += 1;
  WriteTraceFrame(sFramesDone);
  alarm(SOAK_HANG_SECONDS);
  MakeFault();
  CheckFrame();
  if (!sFailed && !sEnding && sPolicy && !sPolicy->frameDone(sFramesDone, sScreenAtStart))
    sEnding = true;
  if (sFailed || sEnding) gGameStateNext = GS_QUIT;
  TRGfxSetDrawing((sFramesDone + 1) % sDrawEvery == 0);
}

/* ---- failures (the process ending early) ------------------------------------------------- */

/* Writes a number in decimal with write(): safe in a signal handler. */
static void WriteNumber(long value) {
  char digits[24];
  int n = 0;
  if (value < 0) value = 0;
  do {
    digits[sizeof digits - 1 - n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < (int)sizeof digits);
  (void)!write(2, digits + sizeof digits - n, (size_t)n);
}

static void WriteText(const char *text) { (void)!write(2, text, strlen(text)); }

/* Says where the run was when the process is ending before the run finished
   (a renderer halt, a sanitizer report, a hang). */
static void ReportStop(const char *why) {
  if (sFinished) return;
  sFinished = true;
  WriteText("vexlor-soak: ");
  WriteText(why);
  WriteText(" during frame ");
  WriteNumber(sFrameRunning);
  WriteText(" on the ");
  WriteText(SoakScreenName(sScreenAtStart));
  WriteText("\n  replay: ");
  WriteText(sReplay);
  WriteText("\n");
}

static void ReportExit(void) { ReportStop("the program ended (see the report above)"); }

#define SOAK_TEXT(x) SOAK_TEXT_OF(x)
#define SOAK_TEXT_OF(x) #x

static void ReportHang(int) {
  ReportStop("no frame has ended for " SOAK_TEXT(SOAK_HANG_SECONDS) " seconds (hung)");
  _exit(3);
}

#ifdef SOAK_HAS_SANITIZER
static void ReportSanitizer(void) {
  ReportStop("a sanitizer stopped the program (see its report above)");
}
#endif

/* ---- the run --------------------------------------------------------------------------- */

/* The loop ended because the title's exit entry was chosen, as a player ends
   the game. */
static bool TitleExitTaken(void) {
  const TitleSnapshot title = SnapshotTitle();
  return gGameStateCurr == GS_QUIT && gGameStatePrev == GS_SPLASH && title.chosen &&
         title.selection == TITLE_ITEM_EXIT && gGameExitStatus == 0 && TRSysDoesWindowExist();
}

bool RunSoakLoop(const SoakPolicy *policy) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    atexit(ReportExit);
    signal(SIGALRM, ReportHang);
#ifdef SOAK_HAS_SANITIZER
    __sanitizer_set_death_callback(ReportSanitizer);
#endif
  }
  sPolicy = policy;
  sFramesDone = 0;
  sFrameRunning = 0;
  sExits = 0;
  sFailed = false;
  sEnding = false;
  sFinished = false;
  sLastState = -1;
  sHaveTitleEntry = sHaveLevelEntry = false;
  ResetSoakInput(&sInput);
  TRInputSetSource(SoakInputSource, nullptr);
  FollowWindowFocus(false); /* the policy is the run's only input */
  TRFrameRateControllerSetFixedStep(1);
  gStateLoopSteps.frameDone = SoakFrameDone;
  TRGfxSetDrawing(1 % sDrawEvery == 0);
  alarm(SOAK_HANG_SECONDS);

  for (;;) {
    gGameStatePrev = GS_SPLASH;
    gGameStateCurr = GS_SPLASH;
    gGameStateNext = GS_SPLASH;
    RunGameStateLoop();
    if (sFailed || sEnding) break;
    if (!TitleExitTaken()) {
      SoakFail("the game ended by itself (left %s, exit status %d, window %s)",
               StateIdName(gGameStatePrev), gGameExitStatus,
               TRSysDoesWindowExist() ? "open" : "gone");
      break;
    }
    sExits += 1; /* a player starting the game again */
    if (policy->exitEndsRun) break;
    sLastState = -1;
  }
  alarm(0);
  gStateLoopSteps.frameDone = nullptr;
  TRGfxSetDrawing(1);
  /* The OpenGL driver gives back the storage of textures deleted since the
     last frame only when the next frame is presented: one empty frame, so
     that the leak checker at the exit does not count that storage as lost. */
  TRGfxStart();
  TRGfxEnd();

  /* Every state has been left as the game leaves it: nothing of the
     engine's may be alive. */
  const SoakCounts left = ReadSoakCounts();
  if (left.textures || left.meshes || left.fonts) {
    char counts[200];
    FormatSoakCounts(left, counts, sizeof counts);
    SoakFail("after the last state was left, %s are still alive", counts);
  }
  return !sFailed;
}

long SoakFramesDone(void) { return sFramesDone; }
int SoakExitsTaken(void) { return sExits; }

/* ---- failures ------------------------------------------------------------------------ */
void SetSoakReplay(const char *command) { snprintf(sReplay, sizeof sReplay, "%s", command); }

void SoakFail(const char *format, ...) {
  fprintf(stderr, "vexlor-soak: FAIL during frame %ld on the %s: ", sFrameRunning,
          SoakScreenName(sScreenAtStart));
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fprintf(stderr, "\n  replay: %s\n", sReplay);
  sFailed = true;
  gGameStateNext = GS_QUIT;
}

bool SoakFailed(void) { return sFailed; }

void SetSoakFault(int fault) { sFault = fault; }
void SetSoakDrawEvery(long every) { sDrawEvery = every > 0 ? every : 1; }
int SoakFault(void) { return sFault; }

void FinishSoakRun(void) { sFinished = true; }
