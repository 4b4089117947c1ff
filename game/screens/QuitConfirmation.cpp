/*******************************************************************************
 * QuitConfirmation.cpp - Vexlor: the quit entry's yes / no question.
 *
 * Owns:   the question's record, its choice, gQuitConfirmLoaded,
 *         gQuitConfirmInitialised, its pictures and objects.
 * Needs:  ScreenStack (keys, the pointer moved), MenuPictures (the pointer
 *         on a word), GameStates, TRInput (key codes).
 * Sections: globals, table, opening and closing, the frame, snapshot, the
 *           record.
 ******************************************************************************/
#include "screens/QuitConfirmation.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
bool gQuitConfirmLoaded = false;
bool gQuitConfirmInitialised = false;

Archetype gQuitRecords[QUIT_PICTURE_COUNT] = {};
GameObject gQuitBackground = {};
GameObject gQuitWords[2] = {};

static int sChoice = QUIT_CHOICE_NO;

/* ---- table ---------------------------------------------------------------- */
static const MenuPicture QUIT_PICTURES[QUIT_PICTURE_COUNT] = {
    {RES_IMG "ReturnMainScreen.png", 1.0f, 1.0f},
    {RES_IMG "YesNoText.png", 1.0f, 0.5f}, /* two words */
};

static const MenuEntryLimits QUIT_CHOICE_LIMITS = {100.0f, 120.00001f, 50.0f, 60.000004f};

/* The words grow and shrink in place and never slide, as in the pause menu. */

/* ---- opening and closing -------------------------------------------------- */

/* The pictures. The record's load, each time the question opens. */
static void LoadQuitQuestion(void) {
  LoadMenuPictures(gQuitRecords, QUIT_PICTURES, QUIT_PICTURE_COUNT);
  gQuitConfirmLoaded = true;
}

/* The background and both words at their smallest. The record's init, each
   time the question opens. */
static void InitQuitQuestion(void) {
  SetUpMenuObject(&gQuitBackground, &gQuitRecords[QUIT_PICTURE_BACKGROUND], MENU_PAGE_X, 0,
                  MENU_PAGE_WIDTH, MENU_PAGE_HEIGHT, 0, 0);
  SetUpMenuObject(&gQuitWords[QUIT_CHOICE_YES], &gQuitRecords[QUIT_PICTURE_WORDS], -150, -100, 100,
                  50, 0, 0);
  SetUpMenuObject(&gQuitWords[QUIT_CHOICE_NO], &gQuitRecords[QUIT_PICTURE_WORDS], 200, -100, 100,
                  50, 0, 0.5f);
  gQuitConfirmInitialised = true;
}

/* The choice back on no, the pictures released (once, however often it is
   called). The record's close. */
static void CloseQuitQuestion(void) {
  sChoice = QUIT_CHOICE_NO;
  gQuitConfirmInitialised = false;
  if (!gQuitConfirmLoaded) return;
  gQuitConfirmLoaded = false;
  FreeMenuPictures(gQuitRecords, QUIT_PICTURE_COUNT);
}

/* ---- the frame ------------------------------------------------------------ */

/* One frame of the highlight. */
static void AnimateQuitChoices(void) {
  for (int choice = QUIT_CHOICE_YES; choice <= QUIT_CHOICE_NO; ++choice)
    AnimateMenuEntry(&gQuitWords[choice], choice == sChoice, &QUIT_CHOICE_LIMITS);
}

/* The word under the mouse's pointer, -1 for none. */
static int QuitChoiceUnderPointer(void) {
  for (int choice = QUIT_CHOICE_YES; choice <= QUIT_CHOICE_NO; ++choice)
    if (PointerOnObject(&gQuitWords[choice])) return choice;
  return -1;
}

/* Left or Right (or the pointer moved onto a word) switches the choice; the
   highlight. The record's update. */
static void UpdateQuitQuestion(void) {
  const int pointed = QuitChoiceUnderPointer();
  if (ScreenKeyTriggered(TR_KEY_LEFT) || ScreenKeyTriggered(TR_KEY_RIGHT))
    sChoice = sChoice == QUIT_CHOICE_YES ? QUIT_CHOICE_NO : QUIT_CHOICE_YES;
  else if (pointed >= 0 && ScreenPointerMoved()) sChoice = pointed;
  AnimateQuitChoices();
}

/* The background and both words. The record's draw. */
static void DrawQuitQuestion(void) {
  PlaceAtCamera(&gQuitBackground);
  DrawGameObject(&gQuitBackground);
  for (int choice = QUIT_CHOICE_YES; choice <= QUIT_CHOICE_NO; ++choice) {
    PlaceAtCamera(&gQuitWords[choice]);
    DrawGameObject(&gQuitWords[choice]);
  }
}

/* Escape closes the question and ends its frame there, so a same-frame Enter
   neither closes it again nor answers it. Yes closes every screen over the
   mission and asks for the level select; no closes the question. Enter
   answers the choice, a left click on a word answers that word. The
   record's late step. */
static void AnswerQuitKeys(void) {
  if (TakeScreenKey(TR_KEY_ESCAPE)) {
    CloseScreen(&gQuitScreen);
    return;
  }
  const int pointed = QuitChoiceUnderPointer();
  if (TakeScreenKey(TR_KEY_RETURN)) {
    /* Enter answers the choice as it stands */
  } else if (pointed >= 0 && ScreenKeyTriggered(TR_KEY_LBUTTON) && TakeScreenKey(TR_KEY_LBUTTON)) {
    sChoice = pointed;
  } else {
    return;
  }
  if (sChoice == QUIT_CHOICE_YES) {
    CloseAllScreens();
    gGameStateNext = GS_LEVEL_SELECT;
  } else {
    CloseScreen(&gQuitScreen);
  }
}

/* ---- snapshot ------------------------------------------------------------- */
QuitSnapshot SnapshotQuit(void) { return QuitSnapshot{sChoice}; }

/* ---- the record ----------------------------------------------------------- */
// clang-format off
const Screen gQuitScreen = {
    "quit question",
    LoadQuitQuestion,   /* load */
    InitQuitQuestion,   /* init */
    UpdateQuitQuestion, /* update */
    DrawQuitQuestion,   /* draw */
    AnswerQuitKeys,     /* late */
    nullptr,            /* free */
    CloseQuitQuestion,  /* close */
    true,               /* answersEnter */
};
// clang-format on
