/*******************************************************************************
 * Cursor.h - Vexlor: the game's own mouse cursor
 *
 * Owns:   the cursor's archetype record (Cursor.png on a full quad) and the
 *         cursor object (50 x 50, opaque).
 * Needs:  GameObject, ResourcePaths, TRInput (cursor position), TRGraphics.
 * Sections: state, loading and release, drawing, the system pointer.
 *
 * The missions draw this sprite under the mouse as the last thing of their
 * frame (not while the pad aims); over the menus the system's pointer shows
 * instead (ShowSystemPointer). The state loop loads it at every state entry
 * and releases it at every state exit (neither on an in-place restart).
 ******************************************************************************/
#ifndef VEXLOR_CURSOR_H
#define VEXLOR_CURSOR_H

#include "shell/GameObject.h"
#include "shell/ResourcePaths.h"

/* ---- state ---------------------------------------------------------------- */
#define CURSOR_TEXTURE_PATH RES_IMG "Cursor.png"
constexpr float CURSOR_SIZE = 50.0f;

extern Archetype gCursorArchetype;
extern GameObject gCursorObject;

/* ---- loading and release -------------------------------------------------- */

/* Loads the cursor picture, builds its quad and sets up the cursor object.
   Called by the state loop at every state entry except a restart, after the
   pause menu's load and before StateLoad. A cursor still loaded is released
   first, so repeated loads never leak. */
void LoadGameCursor(void);

/* Releases the cursor's texture and mesh. Called by the state loop at every
   state exit except a restart, right after StateUnload. Safe to call twice. */
void FreeGameCursor(void);

/* ---- drawing -------------------------------------------------------------- */

/* Draws the cursor centred on the mouse. reference is the object at the
   centre of the screen (the player in the missions, whom the camera follows);
   null means the camera position. Called by the mission draw as its last
   step. Draws nothing while the cursor is not loaded, nor while the pad is
   the device used last (it aims with its stick, not with a pointer). */
void DrawGameCursor(const GameObject *reference);

/* ---- the system pointer --------------------------------------------------- */

/* Shows or hides the system's mouse pointer (hidden when the window opens),
   whatever the engine's count of shows and hides; asking for what already
   is changes nothing. Called every frame by the
   state loop's screens step: shown over the menus while the keys and the
   mouse are the device used last, hidden in a running mission (the game's
   cursor stands for it) and while the pad is used. */
void ShowSystemPointer(bool shown);

#endif
