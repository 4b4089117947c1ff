/*******************************************************************************
 * TRInput.cpp - Tavrel Engine: keyboard and mouse input
 *
 * Owns:   the current and previous key arrays, what the events left held and
 *         pressed, the pointer over our window, the cursor position and
 *         delta and design-area pixel, the device used last, the system
 *         cursor's visibility count, the replacement source, the watcher.
 * Needs:  SDL2 (keyboard, mouse and window events, the mouse focus),
 *         TRSystem (window, scale factors), TRKeyMap (SDL keys to
 *         virtual-key codes), TRPad (its events and snapshot).
 * Sections: module state, operations, events, the snapshot, queries,
 *           cursor, replacement source, watcher.
 ******************************************************************************/
#include "TRInput.h"

#include <SDL.h>
#include <string.h>

#include "TRPad.h"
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
static TRInputWatcher sWatcher = nullptr;
static void *sWatcherUser = nullptr;

/* What the events of the real keyboard and mouse left, by virtual-key code:
   held now, and pressed since the last snapshot (so that a press released
   before the snapshot still reads as down once). */
static unsigned char sHeld[256];
static unsigned char sPressed[256];
static int sPointerX = 0, sPointerY = 0; /* client pixels, from our window's mouse events */
static int sLastDevice = TR_INPUT_DEVICE_KEYS;
static int sDesignX = 0, sDesignY = 0; /* the cursor in design pixels, as of the last snapshot */
static bool sCursorMoved = false;

/* ---- operations ------------------------------------------------------------------ */
/* Nothing to start or stop; part of the engine's interface, kept for callers. */
int TRInputInit(void) { return 1; }
void TRInputExit(void) {}

/* Where SDL last saw the pointer over the engine's window, when it is over
   it (otherwise the pointer position stays as it was). */
static void ReadPointerOverWindow(void) {
  SDL_Window *window = TRSysWindow();
  if (window && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetMouseFocus() == window)
    SDL_GetMouseState(&sPointerX, &sPointerY);
}

/* Zeroes both key arrays, what the events left, the cursor and the pad's
   snapshots; the device used last goes back to the keys. Called by
   TRSysReset. */
void TRInputReset(void) {
  memset(gTRInputKeyCurr, 0, sizeof gTRInputKeyCurr);
  memset(gTRInputKeyPrev, 0, sizeof gTRInputKeyPrev);
  memset(sHeld, 0, sizeof sHeld);
  memset(sPressed, 0, sizeof sPressed);
  gTRInputCursorX = gTRInputCursorY = 0;
  gTRInputCursorDeltaX = gTRInputCursorDeltaY = 0;
  TRInputClientToDesign(0, 0, &sDesignX, &sDesignY);
  sCursorMoved = false;
  ReadPointerOverWindow();
  sLastDevice = TR_INPUT_DEVICE_KEYS;
  TRPadReset();
}

/* ---- events ---------------------------------------------------------------------- */

/* Whether an event of a window is one of the engine's window (0: SDL knew
   of no window with the focus, which in a program of one window is ours). */
static bool OurWindow(Uint32 windowID) {
  SDL_Window *window = TRSysWindow();
  return windowID == 0 || (window && windowID == SDL_GetWindowID(window));
}

/* The virtual-key code of an SDL mouse button, 0 for none. */
static unsigned char ButtonCode(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return TR_KEY_LBUTTON;
    case SDL_BUTTON_RIGHT: return TR_KEY_RBUTTON;
    case SDL_BUTTON_MIDDLE: return TR_KEY_MBUTTON;
    case SDL_BUTTON_X1: return 0x05;
    case SDL_BUTTON_X2: return 0x06;
    default: return 0;
  }
}

/* A key or button went down (pressed) or up. */
static void NoteKey(unsigned char code, bool down) {
  if (code == 0) return;
  sHeld[code] = down ? 1 : 0;
  if (down) sPressed[code] = 1;
}

/* Takes what an event says about the keyboard, the mouse or a pad. Presses
   and the pointer count only from the engine's window; a release counts
   from anywhere (it can only let go). Losing the focus lets go of every key
   and button. Called by TRSysUpdate for every event it takes from SDL. */
void TRInputHandleEvent(const SDL_Event *event) {
  TRPadHandleEvent(event);
  if (sSource) return; /* the replacement source stands for the devices */
  switch (event->type) {
    case SDL_KEYDOWN: /* a held key's repeats are no presses */
      if (!event->key.repeat && OurWindow(event->key.windowID))
        NoteKey(TRInputVirtualKeyOf(event->key.keysym.scancode), true);
      break;
    case SDL_KEYUP: NoteKey(TRInputVirtualKeyOf(event->key.keysym.scancode), false); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event->button.windowID == 0 || !OurWindow(event->button.windowID)) break;
      NoteKey(ButtonCode(event->button.button), true);
      sPointerX = event->button.x;
      sPointerY = event->button.y;
      break;
    case SDL_MOUSEBUTTONUP: NoteKey(ButtonCode(event->button.button), false); break;
    case SDL_MOUSEMOTION:
      if (event->motion.windowID == 0 || !OurWindow(event->motion.windowID)) break;
      sPointerX = event->motion.x;
      sPointerY = event->motion.y;
      break;
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) memset(sHeld, 0, sizeof sHeld);
      break;
    default: break;
  }
}

/* ---- the snapshot ------------------------------------------------------------------ */

/* The snapshot of the real devices: each key down when held, or pressed
   since the last snapshot; the combined Shift, Control and Alt codes with
   either side's key. */
static void ReadEvents(unsigned char keys[256]) {
  for (int k = 0; k < 256; ++k) keys[k] = (sHeld[k] | sPressed[k]) ? 0x80 : 0x00;
  memset(sPressed, 0, sizeof sPressed);
  keys[TR_KEY_SHIFT] = keys[0xA0] | keys[0xA1];
  keys[TR_KEY_CONTROL] = keys[0xA2] | keys[0xA3];
  keys[TR_KEY_MENU] = keys[0xA4] | keys[0xA5];
}

/* Whether the snapshot just taken shows the keyboard or the mouse in use: a
   key or button pressed, or the cursor moved on the picture. */
static bool KeysWereUsed(void) {
  if (sCursorMoved) return true;
  for (int k = 0; k < 256; ++k)
    if ((gTRInputKeyCurr[k] & 0x80) && !(gTRInputKeyPrev[k] & 0x80)) return true;
  return false;
}

/* Takes the frame's snapshot of the keyboard, the mouse and the pad; called
   once at the start of every frame by the game's loop. The cursor position
   is in client pixels and is not clamped to the window. */
void TRInputUpdate(void) {
  memcpy(gTRInputKeyPrev, gTRInputKeyCurr, sizeof gTRInputKeyCurr);
  int x = gTRInputCursorX, y = gTRInputCursorY;
  if (sSource) {
    sSource(gTRInputKeyCurr, &x, &y, sSourceUser);
  } else {
    ReadEvents(gTRInputKeyCurr);
    x = sPointerX;
    y = sPointerY;
  }
  gTRInputCursorDeltaX = x - gTRInputCursorX;
  gTRInputCursorDeltaY = y - gTRInputCursorY;
  gTRInputCursorX = x;
  gTRInputCursorY = y;
  int designX = 0, designY = 0;
  TRInputClientToDesign(x, y, &designX, &designY);
  sCursorMoved = designX != sDesignX || designY != sDesignY;
  sDesignX = designX;
  sDesignY = designY;
  TRPadUpdate();
  if (TRPadWasUsed()) sLastDevice = TR_INPUT_DEVICE_PAD;
  else if (KeysWereUsed()) sLastDevice = TR_INPUT_DEVICE_KEYS;
  if (sWatcher) sWatcher(sWatcherUser);
}

int TRInputGetLastDevice(void) { return sLastDevice; }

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

/* Client pixels to pixels of the design area: from the picture's corner
   (past the bars beside it), divided by the presentation scale factors,
   truncated toward zero. */
void TRInputClientToDesign(int clientX, int clientY, int *x, int *y) {
  const TRSysPictureBox picture = TRSysGetPictureBox();
  if (x) *x = (int)((float)(clientX - picture.x) / gTRSysScaleX);
  if (y) *y = (int)((float)(clientY - picture.y) / gTRSysScaleY);
}

/* The cursor through the one conversion. Called by the game's aim, cursor
   and menus. */
void TRInputGetCursorPosition(int *x, int *y) {
  TRInputClientToDesign(gTRInputCursorX, gTRInputCursorY, x, y);
}

bool TRInputCursorMoved(void) { return sCursorMoved; }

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

int TRInputIsCursorShown(void) { return sCursorShowCount >= 0 ? 1 : 0; }

/* ---- replacement source ------------------------------------------------------------------ */
void TRInputSetSource(TRInputSource source, void *user) {
  sSource = source;
  sSourceUser = user;
}

/* ---- watcher ------------------------------------------------------------------------------ */
void TRInputSetWatcher(TRInputWatcher watcher, void *user) {
  sWatcher = watcher;
  sWatcherUser = user;
}
