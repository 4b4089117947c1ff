/*******************************************************************************
 * PauseMenu.h - Vexlor: the pause menu drawn over a paused mission, with its
 * instructions page and its restart fade
 *
 * Owns:   the pause menu's screen record (open while the game is paused),
 *         its instructions page's record, the menu's pictures and objects,
 *         its selection and the restart fade.
 * Needs:  ScreenStack, MenuPictures, GameStates (gGamePaused, the running
 *         state's callbacks), Audio (the music channel), OptionsScreen and
 *         QuitConfirmation (the pages its entries open), GameClock.
 * Sections: entries, pages, pictures, state loop steps, pausing and
 *           resuming, snapshot.
 *
 * Pausing opens the menu over the mission and resuming closes it: the game is
 * paused exactly while the menu is open. The state loop loads the menu's
 * pictures with every state, initialises them with every state, and releases
 * them when the state is left (none of that on GS_RESTART, which only
 * initialises them again); leaving a state also closes the menu and whatever
 * it had open, so no state starts paused.
 ******************************************************************************/
#ifndef VEXLOR_PAUSE_MENU_H
#define VEXLOR_PAUSE_MENU_H

#include "screens/ScreenStack.h"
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

/* ---- pages (what an entry opens over the menu) ---------------------------- */
enum { PAUSE_PAGE_NONE = 0, PAUSE_PAGE_INSTRUCTIONS, PAUSE_PAGE_OPTIONS, PAUSE_PAGE_QUIT };

/* The menu: each frame Up and Down (or the pointer moved onto an entry)
   move the selection (not while the restart fade runs or a page is open
   over it), the highlight grows, Enter (or a left click on an entry) acts on
   the entry, the restart fade runs, and the menu is drawn. Resuming by its
   entry lets the mission run at once but the frame still shows the panel
   (without its entries); the menu closes after that picture, as it does
   after the restart's black frame. */
extern const Screen gPauseMenuScreen;

/* The instructions page: Escape closes it (and it is not drawn in that
   frame). Its picture is one of the menu's. */
extern const Screen gPauseInstructionsScreen;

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

/* Ends the pause without letting the state's music go on (the state's free
   has stopped it), closes the menu and every page (their pictures
   released), puts the selection back on the first entry and releases the
   four pictures. The loop's leaving step before StateUnload. */
void FreePauseMenu(void);

/* ---- pausing and resuming ------------------------------------------------- */

/* Pauses the running mission: opens the menu, which sets gGamePaused, puts
   the selection on the first entry and halts the music where it is. Called
   by the Escape step. */
void PauseMission(void);

/* Lets the mission run again: closes the menu and whatever is open over it;
   the music goes on where it stopped, gGamePaused is cleared, and a restart
   fade that was running is called off. Called by the Escape step. */
void ResumeMission(void);

/* ---- snapshot ------------------------------------------------------------- */
struct PauseMenuSnapshot {
  bool open;            /* the menu shows (the game is paused)              */
  int selection;        /* PAUSE_*: the entry under the highlight           */
  int page;             /* PAUSE_PAGE_*: the page open over the menu         */
  int optionsSelection; /* OPTION_* of the options page                      */
  int quitChoice;       /* QUIT_CHOICE_* of the quit question                */
  bool restarting;      /* the restart fade runs                             */
  float fade;           /* its transparency                                  */
};

/* What the menu and its pages show. Read by the trace, the soak and the
   tests. */
PauseMenuSnapshot SnapshotPauseMenu(void);

#endif
