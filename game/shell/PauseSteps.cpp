/*******************************************************************************
 * PauseSteps.cpp - Vexlor: the contents of the state loop's places and the
 * Escape step.
 *
 * Owns:   gStateLoopSteps, the window step's state.
 * Needs:  GameStates, PauseMenu, ScreenStack, Cursor, Controls (Escape and
 *         the pad's Start and B), Settings, TRInput, TRSystem.
 * Sections: the places, the window step, the Escape step, the screens step.
 ******************************************************************************/
#include "shell/PauseSteps.h"

#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "screens/ScreenStack.h"
#include "shell/Controls.h"
#include "shell/Cursor.h"
#include "shell/GameStates.h"
#include "shell/Settings.h"

/* ---- the places ----------------------------------------------------------- */

static void RunScreensAndPointer(void);

/* The pause menu is loaded with every state before the cursor, initialised
   with every state, and released before the state's unload; the cursor goes
   after it. A restart (GS_RESTART) runs only the initialising place. The
   screens open over the state (the pause menu and its pages) run after the
   state's draw. */
StateLoopSteps gStateLoopSteps = {
    {{LoadPauseMenu, LoadGameCursor}}, /* enter       */
    {{InitPauseMenu}},                 /* initialise  */
    {{FreePauseMenu}},                 /* leaveBefore */
    {{FreeGameCursor}},                /* leaveAfter  */
    HandleEscapeKey,                   /* escape      */
    RunScreensAndPointer,              /* screens     */
    nullptr,                           /* frameDone   */
    FollowWindowChanges,               /* window      */
};

/* Whether the running state is one of the three missions. */
static bool InMission(void) {
  return gGameStateCurr == GS_MISSION_1 || gGameStateCurr == GS_MISSION_2 ||
         gGameStateCurr == GS_MISSION_3;
}

/* ---- the window step ------------------------------------------------------ */
static bool sFollowFocus = true;
static unsigned int sBackgroundSeen = 0; /* the engine's count of focus losses, as last seen */

static bool sBackgroundNoted = false;  /* NoteWindowBackground before this frame's step */
static bool sWentToBackground = false; /* this frame's step found a focus loss */

void FollowWindowFocus(bool follow) {
  sFollowFocus = follow;
  sBackgroundSeen = TRSysGetBackgroundCount();
}

void NoteWindowBackground(void) { sBackgroundNoted = true; }

bool WindowWentToBackground(void) { return sWentToBackground; }

/* The loop's window step. */
void FollowWindowChanges(void) {
  const unsigned int background = TRSysGetBackgroundCount();
  sWentToBackground = (sFollowFocus && background != sBackgroundSeen) || sBackgroundNoted;
  sBackgroundNoted = false;
  if (sWentToBackground && InMission() && !gGamePaused) PauseMission();
  if (sFollowFocus) sBackgroundSeen = background;
  const bool fullScreen = gTRSysFullScreen != 0;
  if (fullScreen != SnapshotSettings().fullScreen) NoteFullScreen(fullScreen);
}

/* ---- the screens step ----------------------------------------------------- */

/* The screens open over the state, then the system pointer: shown over the
   menus (everywhere but a running mission, where the game's cursor is
   drawn) while the keys and the mouse were used last. */
static void RunScreensAndPointer(void) {
  RunScreens();
  const bool missionRuns = InMission() && !gGamePaused;
  ShowSystemPointer(!missionRuns && TRInputGetLastDevice() == TR_INPUT_DEVICE_KEYS);
}

/* ---- the Escape step ------------------------------------------------------ */

/* Pause or resume on Escape. Run by the state loop each frame, as the state
   (level 0 of the screen stack). The pad's Start pauses as Escape does, and
   on the bare pause menu B backs out as Escape does (a menu's Escape). */
void HandleEscapeKey(void) {
  if (gGamePaused) {
    if (TopScreen() == &gPauseMenuScreen && MenuKeyTriggered(TR_KEY_ESCAPE)) ResumeMission();
  } else if (InMission() && ControlPressed(CONTROL_PAUSE) && TakeScreenKey(TR_KEY_ESCAPE)) {
    PauseMission();
  }
}
