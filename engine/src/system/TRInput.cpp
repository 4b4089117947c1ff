/*******************************************************************************
 * TRInput.cpp - Tavrel Engine: keyboard and mouse input
 *
 * Owns:   the current and previous key arrays, the cursor position and delta,
 *         the system cursor's visibility count, the replacement source.
 * Needs:  SDL2 (keyboard and mouse state), TRSystem (window, scale factors),
 *         TRKeyMap (SDL keys to virtual-key codes).
 * Sections: module state, operations, queries, cursor, replacement source.
 ******************************************************************************/
#include "TRInput.h"

#include <SDL.h>
#include <string.h>

#include "TRSystem.h"
#include "system/TRSysInternal.h"

/* ---- module state ---------------------------------------------------------- */
unsigned char gTRInputKeyCurr[256];
unsigned char gTRInputKeyPrev[256];
int gTRInputCursorX = 0, gTRInputCursorY = 0;
int gTRInputCursorDeltaX = 0, gTRInputCursorDeltaY = 0;

static int sCursorShowCount = 0; /* visible while 0 or more, as the platform counts */
static TRInputSource sSource = nullptr;
static void *sSourceUser = nullptr;

/* ---- operations ------------------------------------------------------------------ */
/* Nothing to start or stop; part of the engine's interface, kept for callers. */
int TRInputInit(void) { return 1; }
void TRInputExit(void) {}

/* Zeroes both key arrays and the cursor; called by TRSysReset. */
void TRInputReset(void) {
  memset(gTRInputKeyCurr, 0, sizeof gTRInputKeyCurr);
  memset(gTRInputKeyPrev, 0, sizeof gTRInputKeyPrev);
  gTRInputCursorX = gTRInputCursorY = 0;
  gTRInputCursorDeltaX = gTRInputCursorDeltaY = 0;
}

/* Takes the frame's snapshot of the keyboard and the mouse; called once at the
   start of every frame by the game's loop. The cursor position is in client
   pixels and is not clamped to the window. */
void TRInputUpdate(void) {
  memcpy(gTRInputKeyPrev, gTRInputKeyCurr, sizeof gTRInputKeyCurr);
  int x = gTRInputCursorX, y = gTRInputCursorY;
  if (sSource) {
    sSource(gTRInputKeyCurr, &x, &y, sSourceUser);
  } else {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
    SDL_Window *window = TRSysWindow();
    if (window) SDL_GetWindowPosition(window, &wx, &wy);
    TRInputReadKeyboard(gTRInputKeyCurr, buttons);
    x = gx - wx;
    y = gy - wy;
  }
  gTRInputCursorDeltaX = x - gTRInputCursorX;
  gTRInputCursorDeltaY = y - gTRInputCursorY;
  gTRInputCursorX = x;
  gTRInputCursorY = y;
}

/* ---- queries (keys are taken modulo 256) --------------------------------------------- */
bool TRInputCheckCurr(unsigned int key) { return (gTRInputKeyCurr[key & 0xFF] & 0x80) != 0; }
bool TRInputCheckPrev(unsigned int key) { return (gTRInputKeyPrev[key & 0xFF] & 0x80) != 0; }
bool TRInputCheckTriggered(unsigned int key) {
  return TRInputCheckCurr(key) && !TRInputCheckPrev(key);
}
bool TRInputCheckReleased(unsigned int key) {
  return !TRInputCheckCurr(key) && TRInputCheckPrev(key);
}

/* ---- cursor ------------------------------------------------------------------------------ */

/* The cursor in pixels of the design area: client pixels divided by the
   presentation scale factors, truncated toward zero. */
void TRInputGetCursorPosition(int *x, int *y) {
  if (x) *x = (int)((float)gTRInputCursorX / gTRSysScaleX);
  if (y) *y = (int)((float)gTRInputCursorY / gTRSysScaleY);
}

void TRInputGetCursorPositionDelta(int *dx, int *dy) {
  if (dx) *dx = (int)((float)gTRInputCursorDeltaX / gTRSysScaleX);
  if (dy) *dy = (int)((float)gTRInputCursorDeltaY / gTRSysScaleY);
}

/* Shows or hides the system cursor; each hide must be matched by a show
   before it is visible again. */
void TRInputShowCursor(int show) {
  sCursorShowCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(sCursorShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

/* ---- replacement source ------------------------------------------------------------------ */
void TRInputSetSource(TRInputSource source, void *user) {
  sSource = source;
  sSourceUser = user;
}
