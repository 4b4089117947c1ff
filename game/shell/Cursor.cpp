/*******************************************************************************
 * Cursor.cpp - Vexlor: loading, releasing and drawing the game's cursor.
 *
 * Owns:   gCursorArchetype, gCursorObject.
 * Needs:  GameObject (LoadArchetype, FreeArchetype, DrawGameObject),
 *         ScreenSize (the screen centre), TRInput (TRInputGetCursorPosition),
 *         TRGraphics (camera position), TRMath2D (TRMtx33Scale,
 *         TRMtx33TransApply).
 * Sections: state, loading and release, drawing, the system pointer.
 ******************************************************************************/
#include "shell/Cursor.h"

#include "shell/ScreenSize.h"

/* ---- state ---------------------------------------------------------------- */
Archetype gCursorArchetype = {0, nullptr, nullptr};
GameObject gCursorObject = {};

/* ---- loading and release -------------------------------------------------- */

/* Loads the sprite and sets up the object. Called by the state loop's entry
   step. */
void LoadGameCursor(void) {
  FreeGameCursor();
  LoadArchetype(&gCursorArchetype, 0, CURSOR_TEXTURE_PATH, 1.0f);
  SetUpGameObject(&gCursorObject, &gCursorArchetype, CURSOR_SIZE, CURSOR_SIZE);
}

/* Releases the sprite. Called by the state loop's leaving step. */
void FreeGameCursor(void) { FreeArchetype(&gCursorArchetype); }

/* ---- drawing -------------------------------------------------------------- */

/* Places the sprite's centre on the mouse and draws it. Called by the mission
   draw, last, with the player as reference. */
void DrawGameCursor(const GameObject *reference) {
  if (gCursorArchetype.mesh == nullptr) return;
  if (TRInputGetLastDevice() == TR_INPUT_DEVICE_PAD) return;

  /* Design-window pixels, top-left origin, y down (the presentation scale
     is already divided out). */
  int mouseX = 0, mouseY = 0;
  TRInputGetCursorPosition(&mouseX, &mouseY);

  /* Offset from the screen centre, y up: the mouse is measured from the
     window's top-left corner, the world from its centre. */
  const int offsetX = mouseX - SCREEN_CENTRE_X;
  const int offsetY = SCREEN_CENTRE_Y - mouseY;

  /* Without a reference object the screen centre is the camera itself, so
     the cursor also sits under the mouse on screens that have no player. */
  float centreX = 0.0f, centreY = 0.0f;
  if (reference != nullptr) {
    centreX = reference->x;
    centreY = reference->y;
  } else {
    TRGfxGetCamPosition(&centreX, &centreY);
  }

  TRMtx33Scale(&gCursorObject.transform, CURSOR_SIZE, CURSOR_SIZE);
  TRMtx33TransApply(&gCursorObject.transform, &gCursorObject.transform,
                    static_cast<float>(offsetX) + centreX, static_cast<float>(offsetY) + centreY);
  DrawGameObject(&gCursorObject);
}

/* ---- the system pointer --------------------------------------------------- */

/* Called by the state loop's screens step. Each call of the engine's
   counting switch moves the count by one, so this ends once it shows what
   is asked. */
void ShowSystemPointer(bool shown) {
  while ((TRInputIsCursorShown() != 0) != shown) TRInputShowCursor(shown ? 1 : 0);
}
