/*******************************************************************************
 * GameClock.cpp - Vexlor: the game's own clock
 *
 * Owns:   game time and whether the current frame is paused.
 * Needs:  GameClock.h (the capped frame time).
 * Sections: game time.
 ******************************************************************************/
#include "shell/GameClock.h"

/* ---- game time -------------------------------------------------------------- */
static double sGameTime = 0.0;
static bool sPaused = false;

/* Called at the start of every mission frame. */
void StepGameClock(bool paused) {
  sPaused = paused;
  sGameTime += GameStepTime();
}

double GameTime(void) { return sGameTime; }

/* The frame time is the frame's until the frame ends, so within a playing
   frame this is what StepGameClock added. A frame before the first step
   counts as playing. */
double GameStepTime(void) { return sPaused ? 0.0 : GameFrameTime(); }
