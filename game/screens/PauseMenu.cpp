/*******************************************************************************
 * PauseMenu.cpp - Vexlor: the pause menu: five entries, the instructions
 * page, the restart fade, and the options page and the quit question opened
 * over it.
 *
 * Owns:   the menu's and the instructions page's records, the selection, the
 *         restart fade, the four pause pictures and their objects.
 * Needs:  ScreenStack, MenuPictures, OptionsScreen, QuitConfirmation,
 *         GameStates, Audio, GameClock, TRInput (key codes); the pointer
 *         through ScreenStack and MenuPictures.
 * Sections: globals, table, loading and release, pausing and resuming, the
 *           menu's frame, the instructions page, snapshot, the records.
 ******************************************************************************/
#include "screens/PauseMenu.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "screens/OptionsScreen.h"
#include "screens/QuitConfirmation.h"
#include "shell/Audio.h"
#include "shell/GameClock.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
Archetype gPauseRecords[PAUSE_PICTURE_COUNT] = {};
GameObject gPausePanel = {};
GameObject gPauseEntries[PAUSE_ENTRY_COUNT] = {};
GameObject gPauseInstructionsPage = {};
GameObject gPauseFade = {};

static int sSelection = PAUSE_RESUME;
static bool sRestartPending = false; /* the restart fade runs              */
static bool sRestartedNow = false;   /* the restart happened in this frame */

/* ---- table ---------------------------------------------------------------- */
static const MenuPicture PAUSE_PICTURES[PAUSE_PICTURE_COUNT] = {
    {RES_IMG "Paused.png", 1.0f, 1.0f},
    {RES_IMG "PauseText.png", 1.0f, 0.2f}, /* five lines, one per entry */
    {RES_IMG "InstOption.png", 1.0f, 1.0f},
    {RES_IMG "BlackScreen.png", 1.0f, 1.0f},
};

static const float PAUSE_ENTRY_X = 50.0f;
static const float PAUSE_ENTRY_Y[PAUSE_ENTRY_COUNT] = {100.0f, 20.0f, -60.0f, -140.0f, -220.0f};
static const float PAUSE_ENTRY_V[PAUSE_ENTRY_COUNT] = {0.0f, 0.2f, 0.41f, 0.6f, 0.8f};
static const MenuEntryLimits PAUSE_ENTRY_LIMITS = {250.0f, 300.0f, 50.0f, 60.000004f};

/* The entries only grow and shrink in place. (A sideways slide was once
   sketched for them, but with its thresholds it could never move an entry,
   and sliding would take the words off the panel's column; it is left out.) */

/* ---- loading and release -------------------------------------------------- */

/* Loads the pictures. The state loop's entry step. */
void LoadPauseMenu(void) { LoadMenuPictures(gPauseRecords, PAUSE_PICTURES, PAUSE_PICTURE_COUNT); }

/* The objects at their starting values. The state loop's initialising step. */
void InitPauseMenu(void) {
  SetUpMenuObject(&gPausePanel, &gPauseRecords[PAUSE_PICTURE_PANEL], 0, 0, 960, 540, 0, 0);
  for (int i = 0; i < PAUSE_ENTRY_COUNT; ++i)
    SetUpMenuObject(&gPauseEntries[i], &gPauseRecords[PAUSE_PICTURE_TEXT], PAUSE_ENTRY_X,
                    PAUSE_ENTRY_Y[i], 250, 50, 0, PAUSE_ENTRY_V[i]);
  SetUpMenuObject(&gPauseInstructionsPage, &gPauseRecords[PAUSE_PICTURE_INSTRUCTIONS], MENU_PAGE_X,
                  0, MENU_PAGE_WIDTH, MENU_PAGE_HEIGHT, 0, 0);
  SetUpMenuObject(&gPauseFade, &gPauseRecords[PAUSE_PICTURE_FADE], 0, 0, 1280, 720, 0, 0);
  gPauseFade.transparency = 0.0f;
}

/* Closes what is open and releases the pictures. The state loop's leaving
   step: whichever way a mission is left (its win, the quit question, a
   closed window), the next state starts unpaused with no page and no
   restart waiting. The pause ends first, so that closing the menu does not
   let go of the music the state's free has already stopped. */
void FreePauseMenu(void) {
  gGamePaused = 0;
  CloseAllScreens();
  sSelection = PAUSE_RESUME;
  FreeMenuPictures(gPauseRecords, PAUSE_PICTURE_COUNT);
}

/* ---- pausing and resuming ------------------------------------------------- */

/* The pause: the selection on the first entry, the music halted. The menu's
   load, when the Escape step opens it. */
static void OpenPauseMenu(void) {
  gGamePaused = 1;
  sSelection = PAUSE_RESUME;
  PauseChannel(gMusicChannel);
}

/* A pause still on ends: the music goes on where it stopped. Called by the
   resume entry and by the menu's closing. */
static void EndPause(void) {
  if (!gGamePaused) return;
  ResumeChannel(gMusicChannel);
  gGamePaused = 0;
}

/* The game runs again. The menu's close, however it closes: a restart whose
   fade was running is called off (left pending, it would carry on at the
   next pause). */
static void ClosePauseMenu(void) {
  EndPause();
  sRestartPending = false;
  gPauseFade.transparency = 0.0f;
}

/* Called by the Escape step in a mission. */
void PauseMission(void) { OpenScreen(&gPauseMenuScreen); }

/* Called by the Escape step on the bare menu. */
void ResumeMission(void) { CloseScreen(&gPauseMenuScreen); }

/* ---- the menu's frame ----------------------------------------------------- */

/* Acts on the entry chosen with Enter: a page opens over the menu and runs
   in this frame too. */
static void ChoosePauseEntry(void) {
  switch (sSelection) {
    case PAUSE_RESUME: EndPause(); break;
    case PAUSE_INSTRUCTIONS: OpenScreen(&gPauseInstructionsScreen); break;
    case PAUSE_OPTIONS: OpenScreen(&gOptionsScreen); break;
    case PAUSE_RESTART: sRestartPending = true; break;
    case PAUSE_QUIT: OpenScreen(&gQuitScreen); break;
    default: break;
  }
}

/* One frame of the highlight of the five entries. */
static void AnimatePauseEntries(void) {
  for (int i = 0; i < PAUSE_ENTRY_COUNT; ++i)
    AnimateMenuEntry(&gPauseEntries[i], i == sSelection, &PAUSE_ENTRY_LIMITS);
}

/* The running fade: once it is opaque, the mission restarts from its files,
   unpaused. Returns true in the frame the restart happened. */
static bool RunRestartFade(void) {
  if (!sRestartPending) return false;
  gPauseFade.transparency += (float)GameFrameTime();
  if (gPauseFade.transparency < 1.0f) return false;
  gGamePaused = 0;
  sRestartPending = false;
  StateUnload();
  StateLoad();
  StateInit();
  return true;
}

/* The entry under the mouse's pointer, -1 for none. */
static int PauseEntryUnderPointer(void) {
  for (int i = 0; i < PAUSE_ENTRY_COUNT; ++i)
    if (PointerOnObject(&gPauseEntries[i])) return i;
  return -1;
}

/* The keys, the pointer, the highlight and the restart fade. The menu's
   update. While the restart fade runs the menu takes no keys (Escape still
   resumes, which calls the restart off); while a page is open over it the
   keys are the page's. The pointer moved onto an entry selects it, a left
   click on one chooses it. The frame of the restart is drawn black (the fade
   opaque over the freshly started mission's first position). */
static void UpdatePauseMenu(void) {
  const bool takesKeys = !sRestartPending;
  const int pointed = takesKeys ? PauseEntryUnderPointer() : -1;
  if (takesKeys) {
    sSelection = StepMenuSelection(sSelection, TR_KEY_UP, TR_KEY_DOWN, PAUSE_RESUME, PAUSE_QUIT,
                                   pointed, -1, nullptr);
  }
  AnimatePauseEntries();
  if (takesKeys && TakeScreenKey(TR_KEY_RETURN)) {
    ChoosePauseEntry();
  } else if (pointed >= 0 && ScreenKeyTriggered(TR_KEY_LBUTTON) && TakeScreenKey(TR_KEY_LBUTTON)) {
    sSelection = pointed;
    ChoosePauseEntry();
  }
  sRestartedNow = RunRestartFade();
  if (sRestartedNow) gPauseFade.transparency = 1.0f;
}

/* The panel, the entries while still paused, the fade. The menu's draw. */
static void DrawPauseMenu(void) {
  PlaceAtCamera(&gPausePanel);
  DrawGameObject(&gPausePanel);
  if (gGamePaused) {
    for (int i = 0; i < PAUSE_ENTRY_COUNT; ++i) {
      PlaceAtCamera(&gPauseEntries[i]);
      DrawGameObject(&gPauseEntries[i]);
    }
  }
  PlaceAtCamera(&gPauseFade);
  DrawGameObject(&gPauseFade);
}

/* After the picture: the fade clears after the restart's black frame, and a
   menu whose game runs again (resumed by its entry, or restarted) closes.
   The menu's late step. */
static void FinishPauseMenuFrame(void) {
  if (sRestartedNow) gPauseFade.transparency = 0.0f;
  sRestartedNow = false;
  if (!gGamePaused) CloseScreen(&gPauseMenuScreen);
}

/* ---- the instructions page ------------------------------------------------ */

/* Escape closes the page before it is drawn. The page's update. */
static void UpdatePauseInstructions(void) {
  if (TakeScreenKey(TR_KEY_ESCAPE)) CloseScreen(&gPauseInstructionsScreen);
}

/* The page's draw. */
static void DrawPauseInstructions(void) {
  PlaceAtCamera(&gPauseInstructionsPage);
  DrawGameObject(&gPauseInstructionsPage);
}

/* ---- snapshot ------------------------------------------------------------- */

/* The page open just over the menu. */
static int OpenPage(void) {
  const Screen *page = ScreenOver(&gPauseMenuScreen);
  if (page == &gPauseInstructionsScreen) return PAUSE_PAGE_INSTRUCTIONS;
  if (page == &gOptionsScreen) return PAUSE_PAGE_OPTIONS;
  if (page == &gQuitScreen) return PAUSE_PAGE_QUIT;
  return PAUSE_PAGE_NONE;
}

/* Called by the trace and the soak after each frame. */
PauseMenuSnapshot SnapshotPauseMenu(void) {
  PauseMenuSnapshot snapshot;
  snapshot.open = ScreenIsOpen(&gPauseMenuScreen);
  snapshot.selection = sSelection;
  snapshot.page = OpenPage();
  snapshot.optionsSelection = SnapshotOptions().selection;
  snapshot.quitChoice = SnapshotQuit().choice;
  snapshot.restarting = sRestartPending;
  snapshot.fade = gPauseFade.transparency;
  return snapshot;
}

/* ---- the records ---------------------------------------------------------- */
// clang-format off
const Screen gPauseMenuScreen = {
    "pause menu",
    OpenPauseMenu,        /* load */
    nullptr,              /* init */
    UpdatePauseMenu,      /* update */
    DrawPauseMenu,        /* draw */
    FinishPauseMenuFrame, /* late */
    nullptr,              /* free */
    ClosePauseMenu,       /* close */
    false,                /* answersEnter */
};
// clang-format on

// clang-format off
const Screen gPauseInstructionsScreen = {
    "pause instructions page",
    nullptr,                   /* load */
    nullptr,                   /* init */
    UpdatePauseInstructions,   /* update */
    DrawPauseInstructions,     /* draw */
    nullptr,                   /* late */
    nullptr,                   /* free */
    nullptr,                   /* close */
    false,                     /* answersEnter */
};
// clang-format on
