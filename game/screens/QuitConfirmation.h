/*******************************************************************************
 * QuitConfirmation.h - Vexlor: the yes / no question of the pause menu's quit
 * entry; yes leaves the mission for the level select
 *
 * Owns:   the confirmation's pictures and objects, gQuitChoice,
 *         gQuitConfirmLoaded, gQuitConfirmInitialised.
 * Needs:  MenuPictures, PauseMenu (gQuitConfirmOpen, gMenuEnterArmed,
 *         ResumeMission), GameStates (gGameStateNext), TRInput.
 * Sections: choices, globals, pictures, the screen.
 *
 * The pictures are loaded when the question opens and released when it
 * closes; every opening starts on "no" with both words at their smallest.
 ******************************************************************************/
#ifndef VEXLOR_QUIT_CONFIRMATION_H
#define VEXLOR_QUIT_CONFIRMATION_H

#include "shell/GameObject.h"

/* ---- choices -------------------------------------------------------------- */
enum { QUIT_CHOICE_YES = 0, QUIT_CHOICE_NO = 1 };

/* ---- globals -------------------------------------------------------------- */
extern int gQuitChoice;              /* QUIT_CHOICE_NO at start           */
extern bool gQuitConfirmLoaded;      /* the pictures are loaded           */
extern bool gQuitConfirmInitialised; /* the objects are set up            */

/* ---- pictures ------------------------------------------------------------- */
enum { QUIT_PICTURE_BACKGROUND = 0, QUIT_PICTURE_WORDS = 1, QUIT_PICTURE_COUNT = 2 };
extern Archetype gQuitRecords[QUIT_PICTURE_COUNT];
extern GameObject gQuitBackground;
extern GameObject gQuitWords[2]; /* indexed by choice: yes, no        */

/* ---- the screen ----------------------------------------------------------- */

/* One frame of the open confirmation: loads and sets it up when needed,
   switches the choice with Left or Right, animates, draws, then acts on
   Escape and Enter. Called by UpdatePauseMenu while gQuitConfirmOpen is set. */
void RunQuitConfirmation(void);

/* Loads the two pictures and sets gQuitConfirmLoaded. */
void LoadQuitConfirmation(void);

/* Sets the objects up from their table and sets gQuitConfirmInitialised. */
void InitQuitConfirmation(void);

/* One frame of the highlight of yes and no. */
void AnimateQuitChoices(void);

/* Releases the two pictures. */
void FreeQuitConfirmation(void);

/* Closes the question: gQuitConfirmOpen clear, the choice back on no, the
   pictures released (once, however often it is called). Called by Escape,
   yes, no and the pause menu's release. */
void CloseQuitConfirmation(void);

#endif
