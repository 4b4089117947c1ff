/*******************************************************************************
 * TitleScreen.h - Vexlor: the title state (GS_SPLASH): the maker's logo once
 * per program run, then the start screen with its menu of four words
 *
 * Owns:   the title's pictures and objects, the splash-done flag, the menu's
 *         selection and choice, the select sound.
 * Needs:  MenuPictures, Audio (PlayMenuMove), GameStates, GameClock, TRInput,
 *         TRGraphics (camera).
 * Sections: menu items, globals, callbacks.
 *
 * World coordinates on this screen are window pixels from its centre: the
 * camera sits at the origin.
 ******************************************************************************/
#ifndef VEXLOR_TITLE_SCREEN_H
#define VEXLOR_TITLE_SCREEN_H

#include "shell/GameObject.h"

/* ---- menu items (top to bottom) ------------------------------------------- */
enum {
  TITLE_ITEM_START = 1,        /* GS_LEVEL_SELECT */
  TITLE_ITEM_CREDITS = 2,      /* GS_CREDITS      */
  TITLE_ITEM_INSTRUCTIONS = 3, /* GS_INSTRUCTIONS */
  TITLE_ITEM_EXIT = 4,         /* GS_QUIT         */
  TITLE_ITEM_COUNT = 4
};

/* ---- globals -------------------------------------------------------------- */
extern bool gSplashDone;    /* the logo has been shown (once a run)       */
extern int gTitleSelection; /* 1..4, 1 at every entry                      */
extern bool gTitleChosen;   /* Enter was pressed: the fade to black runs   */

extern GameObject gTitleLogo;
extern GameObject gTitlePicture;
extern GameObject gTitleItems[TITLE_ITEM_COUNT]; /* item k at index k - 1 */
extern GameObject gTitleOverlay;

/* ---- callbacks (the GS_SPLASH row; its free step is DoNothing) ------------ */
void TitleLoad(void);
void TitleInit(void);
void TitleUpdate(void);
void TitleDraw(void);
void TitleUnload(void);

#endif
