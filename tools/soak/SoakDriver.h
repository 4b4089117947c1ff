/*******************************************************************************
 * SoakDriver.h - vexlor-soak: the game started as its entry point starts it,
 * its state loop run on the fixed frame step with the soak's keyboard and
 * mouse, the checks every frame gets, and failure reports that say how to
 * replay them
 *
 * Owns:   the run's frame counter, the input handed to the engine, the
 *         policy that decides it, the failure flag and its report, the
 *         watchdog against a hung frame, the restarts after the title's exit.
 * Needs:  SoakStream (SoakInput), SoakScreens, SoakCounts, GameStates (the
 *         loop, its frameDone place), ScriptedRun (client pixels), the
 *         game's state globals, TREngine, OpenGL (the error queue).
 * Sections: start, policies, the run, failures.
 *
 * Every frame, after it has been presented, the driver checks:
 *   - the OpenGL error queue is empty (the renderer's own check at the end of
 *     the frame halts the program on any error it finds first);
 *   - the running state is one of the game's seven and the pause hangs
 *     together (paused only in a mission and exactly while the pause menu
 *     is open; a page of it or the restart fade only while paused);
 *   - in a mission, the player, the camera and every guard are at finite
 *     positions;
 *   - each time the title or the level select is entered, the live textures,
 *     meshes and fonts are what they were at its first entry.
 * A frame that runs longer than SOAK_HANG_SECONDS ends the program with a
 * report (a hang). The title's exit entry ends the state loop as it ends the
 * game; the driver counts it and starts the loop again at the title.
 ******************************************************************************/
#ifndef SOAK_DRIVER_H
#define SOAK_DRIVER_H

#include "SoakStream.h"

#define SOAK_HANG_SECONDS 60

/* ---- start ---------------------------------------------------------------------- */

/* Starts the engine and the window as the game's entry point does (its
   title "Vexlor soak", so that tests closing the game's windows by their
   title leave it alone); false with a message when no window can be opened. */
bool StartSoakEngine(void);

/* ---- policies --------------------------------------------------------------------- */

/* What a run does with the frames: input fills the keyboard and mouse of the
   frame about to start (frame counts from 1; screen is what the game shows
   as it starts); frameDone runs after each frame (the checks above have
   passed) and returns false to end the run there; exitEndsRun, when it is
   set, makes the title's exit end the run (as it ends the game) instead of
   starting the loop again. */
struct SoakPolicy {
  void (*input)(SoakInput *input, long frame, int screen);
  bool (*frameDone)(long frame, int screen);
  bool exitEndsRun;
};

/* ---- the run ------------------------------------------------------------------------ */

/* Runs the state loop from the title with the policy until it ends the run
   or something fails. The title's exit starts the loop again. Afterwards
   every state has been left as the game leaves it. True when nothing failed. */
bool RunSoakLoop(const SoakPolicy *policy);

/* Frames run so far, and how often the title's exit was taken. */
long SoakFramesDone(void);
int SoakExitsTaken(void);

/* ---- failures ------------------------------------------------------------------------- */

/* What a failure report gives as the way to replay it, e.g.
   "vexlor-soak --seed 7 --frames 100000". */
void SetSoakReplay(const char *command);

/* Reports a failure (one line on standard error naming the frame and the
   screen, with the replay command) and ends the run at the end of this
   frame. */
void SoakFail(const char *format, ...) __attribute__((format(printf, 1, 2)));

bool SoakFailed(void);

/* The fault to make on purpose (SOAK_FAULT_*, SoakTool.h); the driver makes
   the OpenGL error and the leak, the soak's policy the stuck screen. */
void SetSoakFault(int fault);
int SoakFault(void);

/* Draws only every Nth frame (1: all): the game runs the same, every check
   runs after every frame, and the software renderer does a part of the
   work. */
void SetSoakDrawEvery(long every);

/* Marks the run as finished in order: an exit of the process after this is
   not reported as a stop in the middle of a frame. */
void FinishSoakRun(void);

#endif
