/*******************************************************************************
 * StillScreens.cpp - Vexlor: the instructions and credits screens, each one
 * full-window picture drawn the same way.
 *
 * Owns:   the two records, gInstructionsRecord, gInstructionsPicture,
 *         gCreditsRecord, gCreditsPicture.
 * Needs:  ScreenStack, GameObject, GameStates, ResourcePaths, TRGraphics,
 *         TRInput (key codes).
 * Sections: globals, one still screen, instructions, credits, the records.
 ******************************************************************************/
#include "screens/StillScreens.h"

#include "TREngine.h"
#include "shell/GameStates.h"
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

/* The update of both screens. */
void UpdateStillScreen(void) {
  if (TakeScreenKey(TR_KEY_RETURN)) gGameStateNext = GS_SPLASH;
}

/* ---- instructions --------------------------------------------------------- */

/* GS_INSTRUCTIONS's load, init, draw and unload. */
static void InstructionsLoad(void) {
  LoadStillScreen(&gInstructionsRecord, &gInstructionsPicture, RES_IMG "InstMain.jpg");
}
static void InstructionsInit(void) { InitStillScreen(&gInstructionsRecord, &gInstructionsPicture); }
static void InstructionsDraw(void) { DrawGameObject(&gInstructionsPicture); }
static void InstructionsUnload(void) { FreeArchetype(&gInstructionsRecord); }

/* ---- credits -------------------------------------------------------------- */

/* GS_CREDITS's load, init, draw and unload. */
static void CreditsLoad(void) {
  LoadStillScreen(&gCreditsRecord, &gCreditsPicture, RES_IMG "Credit.jpg");
}
static void CreditsInit(void) { InitStillScreen(&gCreditsRecord, &gCreditsPicture); }
static void CreditsDraw(void) { DrawGameObject(&gCreditsPicture); }
static void CreditsUnload(void) { FreeArchetype(&gCreditsRecord); }

/* ---- the records ---------------------------------------------------------- */
// clang-format off
const Screen gInstructionsScreen = {
    "instructions",
    InstructionsLoad,   /* load */
    InstructionsInit,   /* init */
    UpdateStillScreen,  /* update */
    InstructionsDraw,   /* draw */
    nullptr,            /* late */
    DoNothing,          /* free */
    InstructionsUnload, /* close */
    false,              /* answersEnter */
};
// clang-format on

// clang-format off
const Screen gCreditsScreen = {
    "credits",
    CreditsLoad,       /* load */
    CreditsInit,       /* init */
    UpdateStillScreen, /* update */
    CreditsDraw,       /* draw */
    nullptr,           /* late */
    DoNothing,         /* free */
    CreditsUnload,     /* close */
    false,             /* answersEnter */
};
// clang-format on
