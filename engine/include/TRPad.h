/*******************************************************************************
 * TRPad.h - Tavrel Engine: game controllers (pads)
 *
 * Owns:   the pads plugged in (at most TR_PAD_MAX, through SDL's game
 *         controller interface and its mapping database, so a common pad's
 *         buttons have their usual names), which of them drives (the last
 *         one used; before any is used, the first plugged in), the current and previous snapshot of its buttons and
 *         axes, the replacement source.
 * Needs:  SDL2 (game controllers, their events), TRInput (the snapshot is
 *         taken with the keyboard's).
 * Sections: buttons and axes, operations, queries, replacement source.
 *
 * Like the keyboard, the buttons come from SDL's events between frames: a
 * button pressed and released between two snapshots reads as down for
 * exactly one frame. Pads can be plugged in before or during the game;
 * unplugging the one that drives lets go of everything it held (the first
 * pad still plugged in drives then).
 ******************************************************************************/
#ifndef TR_PAD_H
#define TR_PAD_H

/* ---- buttons and axes ------------------------------------------------------ */
/* The buttons, in SDL's order and under its names (SDL_GameControllerButton). */
/* clang-format off */
enum {
  TR_PAD_A = 0, TR_PAD_B, TR_PAD_X, TR_PAD_Y, TR_PAD_BACK, TR_PAD_GUIDE, TR_PAD_START,
  TR_PAD_LEFTSTICK, TR_PAD_RIGHTSTICK, TR_PAD_LEFTSHOULDER, TR_PAD_RIGHTSHOULDER,
  TR_PAD_DPUP, TR_PAD_DPDOWN, TR_PAD_DPLEFT, TR_PAD_DPRIGHT,
  TR_PAD_BUTTON_COUNT,
  /* Buttons made of the axes, for menus and triggers: down while the left
     stick is pushed past TR_PAD_PUSHED in that direction, or the trigger is
     pulled past it. They trigger and release as the real buttons do. */
  TR_PAD_LSTICK_UP = TR_PAD_BUTTON_COUNT, TR_PAD_LSTICK_DOWN, TR_PAD_LSTICK_LEFT,
  TR_PAD_LSTICK_RIGHT, TR_PAD_LTRIGGER, TR_PAD_RTRIGGER,
  TR_PAD_KEY_COUNT
};

/* The axes, in SDL's order (SDL_GameControllerAxis): the sticks from -1 to 1
   with y positive downward, the triggers from 0 (released) to 1. */
enum {
  TR_PAD_LEFTX = 0, TR_PAD_LEFTY, TR_PAD_RIGHTX, TR_PAD_RIGHTY,
  TR_PAD_TRIGGERLEFT, TR_PAD_TRIGGERRIGHT,
  TR_PAD_AXIS_COUNT
};
/* clang-format on */

enum { TR_PAD_STICK_LEFT = 0, TR_PAD_STICK_RIGHT = 1 };

#define TR_PAD_MAX 4           /* pads followed at once                       */
#define TR_PAD_PUSHED 0.5f     /* a stick or trigger past this acts as a button */
#define TR_PAD_DEAD_ZONE 0.25f /* a stick nearer its centre counts as resting */

/* One pad's state: held buttons (non-zero: down) and axes. What a
   replacement source fills. */
typedef struct TRPadState {
  unsigned char buttons[TR_PAD_BUTTON_COUNT];
  float axes[TR_PAD_AXIS_COUNT];
} TRPadState;

/* ---- operations ------------------------------------------------------------ */

/* Starts SDL's game controller support and opens the pads already plugged
   in; returns 0 (and the game plays on without pads) when it cannot.
   Called by TRSysInit. */
int TRPadInit(void);

/* Closes every pad and stops the controller support. Called by TRSysExit. */
void TRPadExit(void);

/* Clears both snapshots and every button the events left down. Called by
   TRInputReset. */
void TRPadReset(void);

/* Takes the frame's snapshot of the driving pad. Called by TRInputUpdate. */
void TRPadUpdate(void);

/* ---- queries ----------------------------------------------------------------- */

/* How many pads are plugged in (a replacement source counts as one). */
int TRPadCount(void);

/* The snapshot's buttons (TR_PAD_A .. TR_PAD_RTRIGGER; anything else is
   never down). */
bool TRPadCheckCurr(int button);
bool TRPadCheckPrev(int button);
bool TRPadCheckTriggered(int button);
bool TRPadCheckReleased(int button);

/* An axis of the snapshot (0 for an unknown one). */
float TRPadGetAxis(int axis);

/* A stick of the snapshot (TR_PAD_STICK_LEFT or _RIGHT) through a radial
   dead zone: (0, 0) while it is within deadZone of its centre, its own
   values beyond. Returns true when it is beyond. */
bool TRPadGetStick(int stick, float deadZone, float *x, float *y);

/* True when the last snapshot found the pad in use: a button pressed, or a
   stick beyond its dead zone or a trigger moved. TRInput uses it to tell
   which device was used last. */
bool TRPadWasUsed(void);

/* ---- replacement source ------------------------------------------------------
 * A source fills one pad's state in place of the real pads, once per
 * TRPadUpdate, and returns whether that pad is plugged in (TRPadCount then
 * says 1 or 0, from the first snapshot taken with it). Null restores the
 * real pads (the default). Used by scripted runs (whose script is their only
 * input) and tests. */
typedef bool (*TRPadSource)(TRPadState *state, void *user);
void TRPadSetSource(TRPadSource source, void *user);

#endif
