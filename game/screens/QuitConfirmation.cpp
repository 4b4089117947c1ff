/*******************************************************************************
 * QuitConfirmation.cpp - Vexlor: the quit entry's yes / no question.
 *
 * Owns:   gQuitChoice, gQuitConfirmLoaded, gQuitConfirmInitialised, the
 *         confirmation's pictures and objects.
 * Needs:  MenuPictures, PauseMenu, GameStates, TRInput.
 * Sections: globals, table, loading and release, the frame.
 ******************************************************************************/
#include "screens/QuitConfirmation.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "screens/PauseMenu.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
int gQuitChoice = QUIT_CHOICE_NO;
bool gQuitConfirmLoaded = false;
bool gQuitConfirmInitialised = false;

Archetype gQuitRecords[QUIT_PICTURE_COUNT] = {};
GameObject gQuitBackground = {};
GameObject gQuitWords[2] = {};

/* ---- table ---------------------------------------------------------------- */
static const MenuPicture QUIT_PICTURES[QUIT_PICTURE_COUNT] = {
    {RES_IMG "ReturnMainScreen.png", 1.0f, 1.0f},
    {RES_IMG "YesNoText.png", 1.0f, 0.5f}, /* two words */
};

static const MenuEntryLimits QUIT_CHOICE_LIMITS = {100.0f, 120.00001f, 50.0f, 60.000004f};

/* The words grow and shrink in place and never slide, as in the pause menu. */

/* ---- loading and release -------------------------------------------------- */

/* Loads the pictures. Called when the question opens. */
void LoadQuitConfirmation(void) {
  LoadMenuPictures(gQuitRecords, QUIT_PICTURES, QUIT_PICTURE_COUNT);
  gQuitConfirmLoaded = true;
}

/* The background and both words at their smallest. Called when the question
   opens. */
void InitQuitConfirmation(void) {
  SetUpMenuObject(&gQuitBackground, &gQuitRecords[QUIT_PICTURE_BACKGROUND], MENU_PAGE_X, 0,
                  MENU_PAGE_WIDTH, MENU_PAGE_HEIGHT, 0, 0);
  SetUpMenuObject(&gQuitWords[QUIT_CHOICE_YES], &gQuitRecords[QUIT_PICTURE_WORDS], -150, -100, 100,
                  50, 0, 0);
  SetUpMenuObject(&gQuitWords[QUIT_CHOICE_NO], &gQuitRecords[QUIT_PICTURE_WORDS], 200, -100, 100,
                  50, 0, 0.5f);
  gQuitConfirmInitialised = true;
}

/* Releases the pictures. Called by CloseQuitConfirmation. */
void FreeQuitConfirmation(void) { FreeMenuPictures(gQuitRecords, QUIT_PICTURE_COUNT); }

/* Closes the question. Called by Escape, yes, no and the pause menu's
   release. */
void CloseQuitConfirmation(void) {
  gQuitConfirmOpen = false;
  gQuitChoice = QUIT_CHOICE_NO;
  gQuitConfirmInitialised = false;
  if (!gQuitConfirmLoaded) return;
  gQuitConfirmLoaded = false;
  FreeQuitConfirmation();
}

/* ---- the frame ------------------------------------------------------------ */

/* One frame of the highlight. */
void AnimateQuitChoices(void) {
  for (int choice = QUIT_CHOICE_YES; choice <= QUIT_CHOICE_NO; ++choice)
    AnimateMenuEntry(&gQuitWords[choice], choice == gQuitChoice, &QUIT_CHOICE_LIMITS);
}

/* The background and both words. */
static void DrawQuitConfirmation(void) {
  PlaceAtCamera(&gQuitBackground);
  DrawGameObject(&gQuitBackground);
  for (int choice = QUIT_CHOICE_YES; choice <= QUIT_CHOICE_NO; ++choice) {
    PlaceAtCamera(&gQuitWords[choice]);
    DrawGameObject(&gQuitWords[choice]);
  }
}

/* One frame of the open question. Called by UpdatePauseMenu. Escape closes it
   and ends its frame there, so a same-frame Enter neither closes it again nor
   answers it. Yes unpauses, lets the music go on and asks for the level
   select, which the state loop enters at the end of the frame. */
void RunQuitConfirmation(void) {
  if (!gQuitConfirmLoaded) LoadQuitConfirmation();
  if (!gQuitConfirmInitialised) InitQuitConfirmation();

  if (TRInputCheckTriggered(TR_KEY_LEFT) || TRInputCheckTriggered(TR_KEY_RIGHT))
    gQuitChoice = gQuitChoice == QUIT_CHOICE_YES ? QUIT_CHOICE_NO : QUIT_CHOICE_YES;

  AnimateQuitChoices();
  DrawQuitConfirmation();

  if (TRInputCheckTriggered(TR_KEY_ESCAPE)) {
    CloseQuitConfirmation();
    gMenuEnterArmed = true;
    return;
  }

  if (TRInputCheckTriggered(TR_KEY_RETURN) && gMenuEnterArmed) {
    NotePauseMenuTookEnter();
    if (gQuitChoice == QUIT_CHOICE_YES) {
      ResumeMission();
      CloseQuitConfirmation();
      gGameStateNext = GS_LEVEL_SELECT;
    } else {
      CloseQuitConfirmation();
    }
  }

  gMenuEnterArmed = true;
}
