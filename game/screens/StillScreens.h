/*******************************************************************************
 * StillScreens.h - Vexlor: the instructions (GS_INSTRUCTIONS) and credits
 * (GS_CREDITS) screens: one still picture each until Enter returns to the
 * title
 *
 * Owns:   each screen's picture record and picture object.
 * Needs:  GameObject, TRGraphics (camera). Their update is the shared
 *         UpdateStillScreen of the state table, their free DoNothing.
 * Sections: callbacks.
 ******************************************************************************/
#ifndef VEXLOR_STILL_SCREENS_H
#define VEXLOR_STILL_SCREENS_H

#include "shell/GameObject.h"

extern Archetype gInstructionsRecord;
extern GameObject gInstructionsPicture;
extern Archetype gCreditsRecord;
extern GameObject gCreditsPicture;

/* ---- callbacks ------------------------------------------------------------ */
void InstructionsLoad(void);
void InstructionsInit(void);
void InstructionsDraw(void);
void InstructionsUnload(void);

void CreditsLoad(void);
void CreditsInit(void);
void CreditsDraw(void);
void CreditsUnload(void);

#endif
