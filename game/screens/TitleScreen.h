/*******************************************************************************
 * TitleScreen.h - Vexlor: the title state (GS_SPLASH): the maker's logo once
 * per program run, then the start screen with its menu of five words
 *
 * Owns:   the title's screen record (the GS_SPLASH row), its pictures and
 *         objects, the splash-done flag, the menu's selection and choice,
 *         the select sound.
 * Needs:  ScreenStack (the record, the keys, the options page opened over
 *         it), MenuPictures, OptionsScreen, Audio (PlayMenuMove), GameStates,
 *         GameClock, TRGraphics (camera).
 * Sections: menu items, the screen, globals, snapshot.
 *
 * World coordinates on this screen are window pixels from its centre: the
 * camera sits at the origin.
 ******************************************************************************/
#ifndef VEXLOR_TITLE_SCREEN_H
#define VEXLOR_TITLE_SCREEN_H

#include "screens/ScreenStack.h"
#include "shell/GameObject.h"

/* ---- menu items (top to bottom) ------------------------------------------- */
enum {
  TITLE_ITEM_START = 1,        /* GS_LEVEL_SELECT                       */
  TITLE_ITEM_CREDITS = 2,      /* GS_CREDITS                            */
  TITLE_ITEM_INSTRUCTIONS = 3, /* GS_INSTRUCTIONS                       */
  TITLE_ITEM_OPTIONS = 4,      /* the options page, over the title      */
  TITLE_ITEM_EXIT = 5,         /* GS_QUIT                               */
  TITLE_ITEM_COUNT = 5
};

/* ---- the screen ----------------------------------------------------------- */

/* The logo until it has faded out (Enter, Space or Escape cuts it short),
   then the start screen: its fade-in, Up and Down (or the pointer moved onto
   an item) with the select sound, Enter (or a left click on an item), the
   fade to black and the chosen item's state; the options item opens the
   options page over the title instead (no fade; Escape or its back entry
   returns to the title as it was). Its free step is DoNothing. */
extern const Screen gTitleScreen;

/* ---- globals -------------------------------------------------------------- */
/* The logo has been shown (once a run). Tests that start on the title set
   it to begin past the logo. */
extern bool gSplashDone;

extern GameObject gTitleLogo;
extern GameObject gTitlePicture;
extern GameObject gTitleItems[TITLE_ITEM_COUNT]; /* item k at index k - 1 */
extern GameObject gTitleOverlay;

/* ---- snapshot ------------------------------------------------------------- */
struct TitleSnapshot {
  bool splashDone;  /* the logo has been shown                          */
  int selection;    /* TITLE_ITEM_*, 1 at every entry                   */
  bool optionsOpen; /* the options page is open over the title          */
  bool chosen;      /* Enter was pressed: the fade to black runs         */
  float fade;       /* the black overlay's transparency                  */
  float logo;       /* the logo's transparency                           */
};

/* What the title shows. Read by the trace, the soak and the tests. */
TitleSnapshot SnapshotTitle(void);

#endif
