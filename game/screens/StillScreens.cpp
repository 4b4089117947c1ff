/*******************************************************************************
 * StillScreens.cpp - Vexlor: the instructions and credits screens, each one
 * full-window picture drawn the same way.
 *
 * Owns:   gInstructionsRecord, gInstructionsPicture, gCreditsRecord,
 *         gCreditsPicture.
 * Needs:  GameObject, ResourcePaths, TRGraphics.
 * Sections: globals, one still screen, instructions, credits.
 ******************************************************************************/
#include "screens/StillScreens.h"

#include "TREngine.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
Archetype gInstructionsRecord = {};
GameObject gInstructionsPicture = {};
Archetype gCreditsRecord = {};
GameObject gCreditsPicture = {};

/* ---- one still screen ----------------------------------------------------- */

/* Loads the picture and its quad, and points the object at them. */
static void LoadStillScreen(Archetype *record, GameObject *picture, const char *path) {
  FreeArchetype(record);
  LoadArchetype(record, 0, path, 1.0f);
  picture->archetype = record;
}

/* The picture over the whole 1280 x 720 window, the camera at the origin. */
static void InitStillScreen(Archetype *record, GameObject *picture) {
  SetUpGameObject(picture, record, 1280.0f, 720.0f);
  BuildObjectTransform(picture);
  TRGfxSetCamPosition(0, 0);
}

/* ---- instructions --------------------------------------------------------- */

/* GS_INSTRUCTIONS's load, init, draw and unload. */
void InstructionsLoad(void) {
  LoadStillScreen(&gInstructionsRecord, &gInstructionsPicture, RES_IMG "InstMain.jpg");
}
void InstructionsInit(void) { InitStillScreen(&gInstructionsRecord, &gInstructionsPicture); }
void InstructionsDraw(void) { DrawGameObject(&gInstructionsPicture); }
void InstructionsUnload(void) { FreeArchetype(&gInstructionsRecord); }

/* ---- credits -------------------------------------------------------------- */

/* GS_CREDITS's load, init, draw and unload. */
void CreditsLoad(void) { LoadStillScreen(&gCreditsRecord, &gCreditsPicture, RES_IMG "Credit.jpg"); }
void CreditsInit(void) { InitStillScreen(&gCreditsRecord, &gCreditsPicture); }
void CreditsDraw(void) { DrawGameObject(&gCreditsPicture); }
void CreditsUnload(void) { FreeArchetype(&gCreditsRecord); }
