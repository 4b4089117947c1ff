/*******************************************************************************
 * GameStateManager.cpp - the state loop: one state at a time, one frame at a
 * time
 *
 * Owns:   the three state ids, the installed callbacks, the pause flag, the
 *         running of the loop's shared steps and the frame sequence.
 * Needs:  GameStates.h (the table, the places), PauseSteps.cpp (what fills
 *         the places), Failure (broken data said), TREngine (frame clock,
 *         input, renderer, window).
 * Sections: globals, installing a state, the frame, the loop.
 ******************************************************************************/
#include "shell/GameStates.h"

#include <stdio.h>

#include "TREngine.h"
#include "shell/Failure.h"

/* ---- globals ----------------------------------------------------------------- */
GameStateId gGameStatePrev = GS_SPLASH;
GameStateId gGameStateCurr = GS_SPLASH;
GameStateId gGameStateNext = GS_SPLASH;
unsigned char gGamePaused = 0;
int gGameExitStatus = 0;
BrokenDataHandler gBrokenDataHandler = nullptr;

StateCallback StateLoad = DoNothing;
StateCallback StateInit = DoNothing;
StateCallback StateUpdate = DoNothing;
StateCallback StateDraw = DoNothing;
StateCallback StateFree = DoNothing;
StateCallback StateUnload = DoNothing;

/* gStateLoopSteps, what fills the loop's places, lives in PauseSteps.cpp. */

static void RunStep(StateCallback step) {
  if (step) step();
}

/* Runs a place's steps in their order. */
static void RunPlace(const StateLoopPlace &place) {
  for (int i = 0; i < STATE_LOOP_PLACE_STEPS; ++i) RunStep(place.steps[i]);
}

/* A run ended by broken data must not report success. Called by the loaders
   when a file cannot be used. */
void QuitOnBrokenData(const char *path, const char *problem) {
  if (gBrokenDataHandler) {
    gBrokenDataHandler(path, problem);
    return;
  }
  char message[8192];
  snprintf(message, sizeof message, "Vexlor: %s: %s\n", path ? path : "(no file)",
           problem ? problem : "cannot be used");
  ReportFailure(message);
  QuitWithStatus(1);
}

void QuitWithStatus(int status) {
  gGameStateNext = GS_QUIT;
  if (gGameExitStatus == 0) gGameExitStatus = status;
}

/* ---- installing a state ---------------------------------------------------------- */
void InstallStateCallbacks(GameStateId id) {
  if (id < 0 || id >= GS_STATE_TABLE_SIZE) return;
  const StateCallbacks *row = &gStateTable[id];
  if (!row->load) return; /* a pseudo-state: the callbacks stay as they are */
  StateLoad = row->load;
  StateInit = row->init;
  StateUpdate = row->update;
  StateDraw = row->draw;
  StateFree = row->free;
  StateUnload = row->unload;
}

/* ---- the frame ----------------------------------------------------------------------- */

/* One frame, in its fixed order. A closed window ends the game through
   GS_QUIT, so the running state leaves normally and the engine shuts down. */
static void RunFrame(void) {
  TRFrameRateControllerStart();
  TRGfxStart();
  TRInputUpdate();
  RunStep(gStateLoopSteps.window);
  RunStep(gStateLoopSteps.escape);
  StateUpdate();
  StateDraw();
  RunStep(gStateLoopSteps.screens);
  TRGfxEnd();
  TRFrameRateControllerEnd();
  TRSysUpdate();
  if (!TRSysDoesWindowExist()) gGameStateNext = GS_QUIT;
  RunStep(gStateLoopSteps.frameDone);
}

/* ---- the loop --------------------------------------------------------------------------- */
void RunGameStateLoop(void) {
  while (gGameStateCurr != GS_QUIT) {
    if (gGameStateCurr == GS_RESTART) {
      gGameStateCurr = gGameStatePrev;
      gGameStateNext = gGameStatePrev;
    } else {
      InstallStateCallbacks(gGameStateCurr);
      RunPlace(gStateLoopSteps.enter);
      StateLoad();
    }
    RunPlace(gStateLoopSteps.initialise);
    StateInit();

    while (gGameStateCurr == gGameStateNext) RunFrame();

    StateFree();
    if (gGameStateNext != GS_RESTART) {
      RunPlace(gStateLoopSteps.leaveBefore);
      StateUnload();
      RunPlace(gStateLoopSteps.leaveAfter);
    }
    gGameStatePrev = gGameStateCurr;
    gGameStateCurr = gGameStateNext;
  }
}
