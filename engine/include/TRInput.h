/*******************************************************************************
 * TRInput.h - Tavrel Engine: keyboard and mouse input
 *
 * Owns:   the current and previous 256-byte key arrays (indexed by Windows
 *         virtual-key codes, bit 0x80 = down; mouse buttons are codes 1 and 2),
 *         what the keyboard's and the mouse's events left held and pressed,
 *         the cursor position in client pixels and its delta, the device
 *         used last, the system cursor's visibility count.
 * Needs:  TRSystem (window, scale factors), TRPad (its snapshot is taken
 *         with this one), SDL's keyboard and mouse events.
 * Sections: key codes, state, operations, the device used last, replacement
 *           source for tests, watcher, the key map.
 *
 * Keys and buttons come from SDL's events between two frames, not from the
 * devices' state at the moment of the snapshot: a key pressed and released
 * between two snapshots reads as down for exactly one frame (triggered in
 * it, released in the next), whatever the frame rate. Only events of the
 * engine's own window count: a click in another window never reaches the
 * game, and the cursor is where the last event over our window put it (a
 * pointer warped onto the window moves it at once). Keys and buttons held
 * when the window loses the focus are released.
 ******************************************************************************/
#ifndef TR_INPUT_H
#define TR_INPUT_H

/* ---- key codes (the virtual-key codes the game reads) --------------------- */
/* clang-format off */
enum {
  TR_KEY_LBUTTON = 0x01, TR_KEY_RBUTTON = 0x02, TR_KEY_MBUTTON = 0x04,
  TR_KEY_BACK = 0x08, TR_KEY_TAB = 0x09, TR_KEY_RETURN = 0x0D,
  TR_KEY_SHIFT = 0x10, TR_KEY_CONTROL = 0x11, TR_KEY_MENU = 0x12,
  TR_KEY_ESCAPE = 0x1B, TR_KEY_SPACE = 0x20,
  TR_KEY_LEFT = 0x25, TR_KEY_UP = 0x26, TR_KEY_RIGHT = 0x27, TR_KEY_DOWN = 0x28,
  TR_KEY_LSHIFT = 0xA0, TR_KEY_RSHIFT = 0xA1
};
/* clang-format on */

/* ---- state ---------------------------------------------------------------- */
extern unsigned char gTRInputKeyCurr[256];
extern unsigned char gTRInputKeyPrev[256];
extern int gTRInputCursorX, gTRInputCursorY; /* client pixels */
extern int gTRInputCursorDeltaX, gTRInputCursorDeltaY;

/* ---- operations ----------------------------------------------------------- */
/* TRInputInit (returns 1) and TRInputExit do nothing: the input needs no
   start or stop. Both are part of the engine's interface, kept for callers. */
int TRInputInit(void);
void TRInputReset(void);
void TRInputUpdate(void);
void TRInputExit(void);
bool TRInputCheckCurr(unsigned int key);
bool TRInputCheckPrev(unsigned int key);
bool TRInputCheckTriggered(unsigned int key);
bool TRInputCheckReleased(unsigned int key);
/* The cursor in pixels of the design area (1280 x 720 from its top-left
   corner, y down), through TRInputClientToDesign; not clamped to it. */
void TRInputGetCursorPosition(int *x, int *y);
void TRInputGetCursorPositionDelta(int *dx, int *dy);
/* True when the last snapshot put the cursor on another pixel of the design
   area than the one before (the pointer moved, or the picture moved under
   it): how the game tells that the mouse was used, the same whatever the
   window's size, so a replay in a window of another size reads it alike. */
bool TRInputCursorMoved(void);
void TRInputShowCursor(int show);
/* 1 while the counting rule has the system cursor visible, 0 otherwise. */
int TRInputIsCursorShown(void);

/* The one conversion from client pixels of the window to pixels of the
   design area: every reading of the cursor goes through it. */
void TRInputClientToDesign(int clientX, int clientY, int *x, int *y);

/* ---- the device used last ------------------------------------------------- */
enum { TR_INPUT_DEVICE_KEYS = 0, TR_INPUT_DEVICE_PAD = 1 };

/* Which device the player used last: TR_INPUT_DEVICE_KEYS (a key or button
   pressed, the mouse moved) or TR_INPUT_DEVICE_PAD (a pad's button pressed,
   a stick pushed or a trigger moved), as of the last TRInputUpdate. Keys
   until the pad is used; the reset goes back to keys. */
int TRInputGetLastDevice(void);

/* ---- replacement source ----------------------------------------------------
 * A source fills the 256 key bytes and the cursor's client position in place
 * of the real keyboard and mouse, once per TRInputUpdate (the events of the
 * real devices are then passed over). Null restores the real devices (the
 * default). Used by tests and scripted runs. */
typedef void (*TRInputSource)(unsigned char keys[256], int *cursorX, int *cursorY, void *user);
void TRInputSetSource(TRInputSource source, void *user);

/* ---- watcher ------------------------------------------------------------------
 * A watcher is called at the end of every TRInputUpdate, once the frame's
 * snapshot of the keys, the cursor and the pad is taken (from the devices or
 * a source) and before anything of the frame reads it or the frame's time:
 * what a recording of the run reads. Null (the default) calls nothing. */
typedef void (*TRInputWatcher)(void *user);
void TRInputSetWatcher(TRInputWatcher watcher, void *user);

/* ---- the key map --------------------------------------------------------------
 * Fills keys[256] as TRInputUpdate does from the real devices: state[i] is
 * non-zero while the key of SDL scancode i is down (count entries, as
 * SDL_GetKeyboardState gives them; null means none), mouseButtons is SDL's
 * button mask. Each mapped key's virtual-key byte gets 0x80, every other
 * byte 0; the combined Shift, Control and Alt codes are down with either
 * side's key; left, right and middle buttons are codes 1, 2 and 4. */
void TRInputMapKeyboard(const unsigned char *state, int count, unsigned int mouseButtons,
                        unsigned char keys[256]);

#endif
