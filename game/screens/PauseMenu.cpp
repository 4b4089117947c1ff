/*******************************************************************************
 * PauseMenu.cpp - Vexlor: the pause menu: five entries, the instructions
 * page, the restart fade, and the hand-over to the options screen and the
 * quit confirmation.
 *
 * Owns:   gPauseSelection, the sub-screen flags, gRestartPending,
 *         gMenuEnterArmed, the four pause pictures and their objects.
 * Needs:  MenuPictures, OptionsScreen, QuitConfirmation, GameStates, Audio,
 *         GameClock, TRInput.
 * Sections: globals, table, loading and release, pausing and resuming,
 *           Enter, the frame.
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
int gPauseSelection = PAUSE_RESUME;
bool gInstructionsOpen = false;
bool gOptionsOpen = false;
bool gQuitConfirmOpen = false;
bool gRestartPending = false;
bool gMenuEnterArmed = false;

Archetype gPauseRecords[PAUSE_PICTURE_COUNT] = {};
GameObject gPausePanel = {};
GameObject gPauseEntries[PAUSE_ENTRY_COUNT] = {};
GameObject gPauseInstructionsPage = {};
GameObject gPauseFade = {};

/* The menu acted on Enter in this frame (cleared as each frame starts). */
static bool sEnterTaken = false;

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

/* Closes what is open, clears the pause and releases the pictures. The state
   loop's leaving step: whichever way a mission is left (its win, the quit
   confirmation, a closed window), the next state starts unpaused with no
   sub-screen and no restart waiting. */
void FreePauseMenu(void) {
  CloseOptionsScreen();
  CloseQuitConfirmation();
  gGamePaused = 0;
  gInstructionsOpen = false;
  gRestartPending = false;
  gPauseSelection = PAUSE_RESUME;
  gPauseFade.transparency = 0.0f;
  sEnterTaken = false;
  FreeMenuPictures(gPauseRecords, PAUSE_PICTURE_COUNT);
}

/* ---- pausing and resuming ------------------------------------------------- */

/* Whether a sub-screen owns the keys. Read by the Escape step and the menu. */
bool PauseSubScreenOpen(void) { return gInstructionsOpen || gOptionsOpen || gQuitConfirmOpen; }

/* Pauses. Called by the Escape step in a mission. */
void PauseMission(void) {
  gGamePaused = 1;
  gPauseSelection = PAUSE_RESUME;
  PauseChannel(gMusicChannel);
}

/* Resumes. Called by the Escape step, the resume entry and the quit
   confirmation's yes. Resuming calls off a restart whose fade was running:
   left pending, it would carry on at the next pause. */
void ResumeMission(void) {
  ResumeChannel(gMusicChannel);
  gGamePaused = 0;
  gRestartPending = false;
  gPauseFade.transparency = 0.0f;
}

/* ---- Enter ---------------------------------------------------------------- */

/* Whether this frame's Enter belongs to the pause menu. Asked by the mission
   draw before it acts on Enter itself. */
bool PauseMenuTookEnter(void) { return gGamePaused || sEnterTaken; }

/* Remembers it for the rest of the frame. Called wherever the menu acts on
   Enter. */
void NotePauseMenuTookEnter(void) { sEnterTaken = true; }

/* A new frame: no Enter taken yet. Called by the Escape step. */
void StartPauseFrame(void) { sEnterTaken = false; }

/* ---- the frame ------------------------------------------------------------ */

/* Acts on the entry chosen with Enter. */
static void ChoosePauseEntry(void) {
  NotePauseMenuTookEnter();
  switch (gPauseSelection) {
    case PAUSE_RESUME: ResumeMission(); break;
    case PAUSE_INSTRUCTIONS: gInstructionsOpen = true; break;
    case PAUSE_OPTIONS:
      gOptionsOpen = true;
      gMenuEnterArmed = false; /* the same press must not act on the options */
      break;
    case PAUSE_RESTART: gRestartPending = true; break;
    case PAUSE_QUIT:
      gQuitConfirmOpen = true;
      gMenuEnterArmed = false;
      break;
    default: break;
  }
}

/* One frame of the highlight of the five entries. */
static void AnimatePauseEntries(void) {
  for (int i = 0; i < PAUSE_ENTRY_COUNT; ++i)
    AnimateMenuEntry(&gPauseEntries[i], i == gPauseSelection, &PAUSE_ENTRY_LIMITS);
}

/* The panel, the entries while still paused, the fade, the page. */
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
  if (gInstructionsOpen) {
    PlaceAtCamera(&gPauseInstructionsPage);
    DrawGameObject(&gPauseInstructionsPage);
  }
}

/* The running fade: once it is opaque, the mission restarts from its files,
   unpaused. Returns true in the frame the restart happened. */
static bool RunRestartFade(void) {
  if (!gRestartPending) return false;
  gPauseFade.transparency += (float)GameFrameTime();
  if (gPauseFade.transparency < 1.0f) return false;
  gGamePaused = 0;
  gRestartPending = false;
  StateUnload();
  StateLoad();
  StateInit();
  return true;
}

/* One paused frame. Run by the state loop after StateDraw while gGamePaused
   is set. What the menu's keys do is decided on the screens as they stood
   when the frame began: the Escape that closes the instructions page does not
   let the same frame's Enter act on the menu beneath it. While the restart
   fade runs the menu takes no keys (Escape still resumes, which calls the
   restart off). */
void UpdatePauseMenu(void) {
  const bool menuTakesKeys = !PauseSubScreenOpen() && !gRestartPending;

  if (menuTakesKeys) {
    if (TRInputCheckTriggered(TR_KEY_UP))
      gPauseSelection = WrapSelection(gPauseSelection, -1, PAUSE_RESUME, PAUSE_QUIT);
    else if (TRInputCheckTriggered(TR_KEY_DOWN))
      gPauseSelection = WrapSelection(gPauseSelection, +1, PAUSE_RESUME, PAUSE_QUIT);
  }
  AnimatePauseEntries();

  if (TRInputCheckTriggered(TR_KEY_ESCAPE)) gInstructionsOpen = false;
  if (menuTakesKeys && TRInputCheckTriggered(TR_KEY_RETURN)) ChoosePauseEntry();

  /* The frame of the restart is drawn black (the fade opaque over the
     freshly started mission's first position); the fade clears after it. */
  const bool restarted = RunRestartFade();
  if (restarted) gPauseFade.transparency = 1.0f;
  DrawPauseMenu();
  if (restarted) gPauseFade.transparency = 0.0f;

  if (gOptionsOpen) RunOptionsScreen();
  if (gQuitConfirmOpen) RunQuitConfirmation();
}
