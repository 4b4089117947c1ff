/*******************************************************************************
 * PauseMenu.h - Vexlor: the pause menu drawn over a paused mission, with its
 * instructions page and its restart fade
 *
 * Owns:   the pause menu's pictures and objects, gPauseSelection, the
 *         sub-screen flags gInstructionsOpen, gOptionsOpen, gQuitConfirmOpen,
 *         gRestartPending, gMenuEnterArmed, and what the missions ask about
 *         Enter while paused.
 * Needs:  MenuPictures, GameStates (gGamePaused, the running state's
 *         callbacks), Audio (the music channel), OptionsScreen,
 *         QuitConfirmation, GameClock.
 * Sections: entries, globals, pictures, state loop steps, pausing and
 *           resuming, Enter.
 *
 * The state loop loads the menu with every state, initialises it with every
 * state, runs UpdatePauseMenu after the state's draw in every paused frame,
 * and releases it when the state is left (none of that on GS_RESTART, which
 * only initialises it again). Leaving a state also closes whatever the menu
 * had open and clears every pause flag, so no state starts paused.
 ******************************************************************************/
#ifndef VEXLOR_PAUSE_MENU_H
#define VEXLOR_PAUSE_MENU_H

#include "shell/GameObject.h"

/* ---- entries (top to bottom) ---------------------------------------------- */
enum {
  PAUSE_RESUME = 0,
  PAUSE_INSTRUCTIONS = 1,
  PAUSE_OPTIONS = 2,
  PAUSE_RESTART = 3,
  PAUSE_QUIT = 4,
  PAUSE_ENTRY_COUNT = 5
};

/* ---- globals -------------------------------------------------------------- */
extern int gPauseSelection;    /* the entry under the highlight, 0..4      */
extern bool gInstructionsOpen; /* the instructions page is shown           */
extern bool gOptionsOpen;      /* the options screen is shown              */
extern bool gQuitConfirmOpen;  /* the quit confirmation is shown           */
extern bool gRestartPending;   /* the restart fade runs                    */
/* Set at the end of every options and confirmation frame; an Enter reaches
   those screens (and the level select) only while it is set as they expect,
   so the press that opened a screen does not act on it too. */
extern bool gMenuEnterArmed;

/* ---- pictures (the records live from a state's entry to its exit) --------- */
enum {
  PAUSE_PICTURE_PANEL = 0,
  PAUSE_PICTURE_TEXT = 1,
  PAUSE_PICTURE_INSTRUCTIONS = 2,
  PAUSE_PICTURE_FADE = 3,
  PAUSE_PICTURE_COUNT = 4
};
extern Archetype gPauseRecords[PAUSE_PICTURE_COUNT];
extern GameObject gPausePanel;
extern GameObject gPauseEntries[PAUSE_ENTRY_COUNT];
extern GameObject gPauseInstructionsPage;
extern GameObject gPauseFade;

/* ---- state loop steps ----------------------------------------------------- */

/* Loads the four pictures. The loop's entry step, before the cursor's load. */
void LoadPauseMenu(void);

/* Puts the panel, the entries, the page and the fade at their starting
   sizes, places and offsets (the fade clear). The loop's initialising step,
   on a restart too. */
void InitPauseMenu(void);

/* One paused frame: the menu's keys and animation, the restart fade, then
   the menu drawn over the state's picture, then the open sub-screen. Run by
   the loop after StateDraw while gGamePaused is set. */
void UpdatePauseMenu(void);

/* Closes the options screen and the quit confirmation if they are open,
   clears every pause flag (paused, sub-screens, restart, selection) and
   releases the four pictures. The loop's leaving step before StateUnload. */
void FreePauseMenu(void);

/* ---- pausing and resuming ------------------------------------------------- */

/* True while the instructions page, the options screen or the quit
   confirmation is open: then Escape belongs to that screen. */
bool PauseSubScreenOpen(void);

/* Pauses the running mission: gGamePaused set, the selection on the first
   entry, the music halted where it is. Called by the Escape step. */
void PauseMission(void);

/* Lets the mission run again: the music goes on where it stopped, gGamePaused
   is cleared, and a restart fade that was running is called off. Called by
   the Escape step, the resume entry and the quit confirmation's yes. */
void ResumeMission(void);

/* ---- Enter ------------------------------------------------------------------
 * The mission draws before the pause menu runs, so a mission that acts on
 * Enter itself (the win sequence's way back to the level select) must leave
 * it alone while this answers true: the press belongs to the pause menu. */

/* True while the game is paused (the menu takes this frame's Enter) or when
   the menu or one of its sub-screens already acted on Enter in this frame. */
bool PauseMenuTookEnter(void);

/* Notes that the menu acted on this frame's Enter. Called by the menu, the
   options screen and the quit confirmation. */
void NotePauseMenuTookEnter(void);

/* Forgets the Enter of the frame before. Called by the Escape step at the
   start of every frame. */
void StartPauseFrame(void);

#endif
