/*******************************************************************************
 * GameStates.h - the game's states, the state table and the state loop
 *
 * Owns:   the state ids, gGameStatePrev / gGameStateCurr / gGameStateNext,
 *         the six installed callbacks, the pause flag, the state table and the
 *         loop's shared steps.
 * Needs:  TREngine (frame clock, input, renderer, window).
 * Sections: state ids, globals, state table, shared steps, the loop.
 ******************************************************************************/
#ifndef GAME_STATES_H
#define GAME_STATES_H

/* ---- state ids ---------------------------------------------------------------- */
typedef int GameStateId;

enum {
  GS_LEVEL_SELECT = 0,
  GS_INSTRUCTIONS = 1,
  GS_CREDITS = 2,
  GS_MISSION_1 = 3,
  GS_MISSION_2 = 4,
  GS_MISSION_3 = 5,
  GS_RESTART = 6, /* re-run the current state without reloading it */
  GS_QUIT = 7,    /* leave the loop and end the program             */
  GS_SPLASH = 10, /* the title: splash logo, then the start screen  */
  GS_STATE_TABLE_SIZE = 11
};

/* ---- globals --------------------------------------------------------------------- */
typedef void (*StateCallback)(void);

extern GameStateId gGameStatePrev;
extern GameStateId gGameStateCurr;
extern GameStateId gGameStateNext;

/* The callbacks of the running state (other modules call them, e.g. the
   pause menu restarts a mission with StateUnload, StateLoad and StateInit). */
extern StateCallback StateLoad;
extern StateCallback StateInit;
extern StateCallback StateUpdate;
extern StateCallback StateDraw;
extern StateCallback StateFree;
extern StateCallback StateUnload;

/* The game-wide pause: 1 while a mission is paused (the pause menu is open
   over it; the pause menu sets and clears it). */
extern unsigned char gGamePaused;

/* What the program returns when the loop ends: 0 normally, 1 when the game
   ended because a data file it needs was missing or broken, or an output
   of a scripted run (a trace, a capture) could not be written. */
extern int gGameExitStatus;

/* Ends the game with an exit status: asks for GS_QUIT (the running state
   then leaves normally) and sets the status, unless an earlier call set one
   already (the first failure is the one the status tells). Called by
   QuitOnBrokenData and by the scripted run when an output fails. */
void QuitWithStatus(int status);

/* Ends the game because a data file cannot be used: prints one line
   "Vexlor: PATH: PROBLEM" on standard error, asks for GS_QUIT (the running
   state then leaves normally) and sets the exit status to 1. Called by the
   map and enemy loaders and the mission load. */
void QuitOnBrokenData(const char *path, const char *problem);

/* Set by a program that reads the game's data files without running the game
   (the map checker): a refused file is then handed to it with its problem,
   and neither QuitOnBrokenData nor the loaders print anything or ask for
   GS_QUIT. Null in the game. */
typedef void (*BrokenDataHandler)(const char *path, const char *problem);
extern BrokenDataHandler gBrokenDataHandler;

/* ---- state table --------------------------------------------------------------------- */
struct StateCallbacks {
  StateCallback load, init, update, draw, free, unload;
};

/* One row per id; rows without a load callback (ids 6 to 9) install nothing
   and leave the previous callbacks in place. */
extern StateCallbacks gStateTable[GS_STATE_TABLE_SIZE];

/* The callback of a screen with nothing to do in that place. */
void DoNothing(void);

/* ---- shared steps ---------------------------------------------------------------------- */

/* What the loop runs around every state and in every frame besides the
   state's own callbacks. The four places of a state's entry, initialisation
   and exit each run up to STATE_LOOP_PLACE_STEPS steps in order (null ones
   are skipped); the four frame places run one step each (null: none).
   PauseSteps.cpp fills them with the pause menu's, the cursor's and the
   screen stack's steps. */
#define STATE_LOOP_PLACE_STEPS 4

struct StateLoopPlace {
  StateCallback steps[STATE_LOOP_PLACE_STEPS];
};

struct StateLoopSteps {
  StateLoopPlace enter; /* after the callbacks are installed, before StateLoad (not on a restart) */
  StateLoopPlace
      initialise; /* before StateInit, on a restart too                                      */
  StateLoopPlace
      leaveBefore; /* before StateUnload (not on a restart)                                   */
  StateLoopPlace
      leaveAfter; /* after StateUnload (not on a restart)                                    */
  StateCallback
      escape; /* each frame after the input update, before StateUpdate                   */
  StateCallback
      screens; /* each frame after StateDraw: the screens open over the state            */
  StateCallback
      frameDone; /* each frame after the window messages (scripted runs)                    */
  StateCallback window; /* each frame after the input update, before the Escape step: what the
                 window's changes mean for the game (focus, full screen)                 */
};

extern StateLoopSteps gStateLoopSteps;

/* ---- the loop --------------------------------------------------------------------------- */

/* Installs the six callbacks of a state from the state table. */
void InstallStateCallbacks(GameStateId id);

/* Runs states until one asks for GS_QUIT; called by the entry point. */
void RunGameStateLoop(void);

#endif
