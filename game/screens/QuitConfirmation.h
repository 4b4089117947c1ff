/*******************************************************************************
 * QuitConfirmation.h - Vexlor: the yes / no question of the pause menu's quit
 * entry; yes leaves the mission for the level select
 *
 * Owns:   the question's screen record, its pictures and objects, its choice,
 *         gQuitConfirmLoaded, gQuitConfirmInitialised.
 * Needs:  ScreenStack (the record, the keys, closing back to the state),
 *         MenuPictures, GameStates (gGameStateNext).
 * Sections: choices, the question, globals, pictures, snapshot.
 *
 * The pictures are loaded when the question opens and released when it
 * closes; every opening starts on "no" with both words at their smallest.
 ******************************************************************************/
#ifndef VEXLOR_QUIT_CONFIRMATION_H
#define VEXLOR_QUIT_CONFIRMATION_H

#include "screens/ScreenStack.h"
#include "shell/GameObject.h"

/* ---- choices -------------------------------------------------------------- */
enum { QUIT_CHOICE_YES = 0, QUIT_CHOICE_NO = 1 };

/* ---- the question --------------------------------------------------------- */

/* Opened by the pause menu's quit entry. Each frame: Left or Right (or the
   pointer moved onto a word) switches the choice, the highlight grows, the
   question is drawn; then Escape closes it (the frame's Enter acts no more)
   and Enter (or a left click on a word) answers: no closes it, yes
   closes every screen over the mission (the pause menu's closing lets it run
   again) and asks for the level select, which the state loop enters at the
   end of the frame. It answers Enter (answersEnter). */
extern const Screen gQuitScreen;

/* ---- globals -------------------------------------------------------------- */
extern bool gQuitConfirmLoaded;      /* the pictures are loaded           */
extern bool gQuitConfirmInitialised; /* the objects are set up            */

/* ---- pictures ------------------------------------------------------------- */
enum { QUIT_PICTURE_BACKGROUND = 0, QUIT_PICTURE_WORDS = 1, QUIT_PICTURE_COUNT = 2 };
extern Archetype gQuitRecords[QUIT_PICTURE_COUNT];
extern GameObject gQuitBackground;
extern GameObject gQuitWords[2]; /* indexed by choice: yes, no        */

/* ---- snapshot ------------------------------------------------------------- */
struct QuitSnapshot {
  int choice; /* QUIT_CHOICE_*: QUIT_CHOICE_NO while the question is closed */
};

/* What the question shows. Read by the pause menu's snapshot. */
QuitSnapshot SnapshotQuit(void);

#endif
