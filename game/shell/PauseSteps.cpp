/*******************************************************************************
 * PauseSteps.cpp - Vexlor: the contents of the state loop's places and the
 * Escape step.
 *
 * Owns:   gStateLoopSteps.
 * Needs:  GameStates, PauseMenu, Cursor, TRInput.
 * Sections: the places, the Escape step.
 ******************************************************************************/
#include "shell/PauseSteps.h"

#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "shell/Cursor.h"
#include "shell/GameStates.h"

/* ---- the places ----------------------------------------------------------- */

/* The pause menu is loaded with every state before the cursor, initialised
   with every state, and released before the state's unload; the cursor goes
   after it. A restart (GS_RESTART) runs only the initialising place. */
StateLoopSteps gStateLoopSteps = {
    {{LoadPauseMenu, LoadGameCursor}}, /* enter       */
    {{InitPauseMenu}},                 /* initialise  */
    {{FreePauseMenu}},                 /* leaveBefore */
    {{FreeGameCursor}},                /* leaveAfter  */
    HandleEscapeKey,                   /* escape      */
    UpdatePauseMenu,                   /* pauseMenu   */
    nullptr,                           /* frameDone   */
};

/* ---- the Escape step ------------------------------------------------------ */

/* Whether the running state is one of the three missions. */
static bool InMission(void) {
  return gGameStateCurr == GS_MISSION_1 || gGameStateCurr == GS_MISSION_2 ||
         gGameStateCurr == GS_MISSION_3;
}

/* Pause or resume on Escape. Run by the state loop each frame. */
void HandleEscapeKey(void) {
  StartPauseFrame();
  if (!TRInputCheckTriggered(TR_KEY_ESCAPE)) return;
  if (gGamePaused) {
    if (!PauseSubScreenOpen()) ResumeMission();
  } else if (InMission()) {
    PauseMission();
  }
}
