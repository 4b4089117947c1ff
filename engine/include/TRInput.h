/*******************************************************************************
 * TRInput.h - Tavrel Engine: keyboard and mouse input
 *
 * Owns:   the current and previous 256-byte key arrays (indexed by Windows
 *         virtual-key codes, bit 0x80 = down; mouse buttons are codes 1 and 2),
 *         the cursor position in client pixels and its delta, the system
 *         cursor's visibility count.
 * Needs:  TRSystem (window, scale factors), SDL's keyboard and mouse state.
 * Sections: key codes, state, operations, replacement source for tests, the
 *           key map.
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
void TRInputGetCursorPosition(int *x, int *y);
void TRInputGetCursorPositionDelta(int *dx, int *dy);
void TRInputShowCursor(int show);

/* ---- replacement source ----------------------------------------------------
 * A source fills the 256 key bytes and the cursor's client position in place
 * of the real keyboard and mouse, once per TRInputUpdate. Null restores the
 * real devices (the default). Used by tests and scripted runs. */
typedef void (*TRInputSource)(unsigned char keys[256], int *cursorX, int *cursorY, void *user);
void TRInputSetSource(TRInputSource source, void *user);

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
