/*******************************************************************************
 * StillScreens.h - Vexlor: the instructions (GS_INSTRUCTIONS) and credits
 * (GS_CREDITS) screens: one still picture each until Enter returns to the
 * title
 *
 * Owns:   the two screens' records (their state-table rows), each screen's
 *         picture record and picture object, the update they share.
 * Needs:  ScreenStack (the record, Enter), GameObject, GameStates
 *         (gGameStateNext, DoNothing), TRGraphics (camera).
 * Sections: the screens, globals, the shared update.
 ******************************************************************************/
#ifndef VEXLOR_STILL_SCREENS_H
#define VEXLOR_STILL_SCREENS_H

#include "screens/ScreenStack.h"
#include "shell/GameObject.h"

/* ---- the screens (their free step is DoNothing) --------------------------- */
extern const Screen gInstructionsScreen;
extern const Screen gCreditsScreen;

/* ---- globals -------------------------------------------------------------- */
extern Archetype gInstructionsRecord;
extern GameObject gInstructionsPicture;
extern Archetype gCreditsRecord;
extern GameObject gCreditsPicture;

/* ---- the shared update ---------------------------------------------------- */

/* Enter (pressed this frame, not the frame before) returns to the title;
   nothing else happens. The update of both screens. */
void UpdateStillScreen(void);

#endif
