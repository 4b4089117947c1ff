/*******************************************************************************
 * TRPad.cpp - Tavrel Engine: game controllers (pads)
 *
 * Owns:   the open pads (their SDL handles, what their events left held and
 *         pressed, their axes), the driving pad, the two snapshots, the
 *         replacement source.
 * Needs:  SDL2 (SDL_GameController*, its events), TRPad.h.
 * Sections: module state, helpers, start and stop, events, snapshot,
 *           queries, replacement source.
 *
 * The events are handed over by TRInputHandleEvent, which the message pump
 * (TRSysUpdate) calls for every event between two frames.
 ******************************************************************************/
#include "TRPad.h"

#include <SDL.h>
#include <math.h>
#include <string.h>

#include "system/TRSysInternal.h"

/* ---- module state ---------------------------------------------------------- */

/* One pad plugged in, as its events left it. */
struct TRPadRecord {
  SDL_GameController *controller; /* null: the slot is free        */
  SDL_JoystickID id;              /* SDL's instance id             */
  unsigned char held[TR_PAD_BUTTON_COUNT];
  unsigned char pressed[TR_PAD_BUTTON_COUNT]; /* went down since the snapshot */
  float axes[TR_PAD_AXIS_COUNT];
};

static TRPadRecord sPads[TR_PAD_MAX] = {};
static int sDriving = -1; /* the slot of the pad used last, -1 none yet */
static bool sStarted = false;

static unsigned char sCurr[TR_PAD_KEY_COUNT];
static unsigned char sPrev[TR_PAD_KEY_COUNT];
static float sAxes[TR_PAD_AXIS_COUNT];
static float sPrevAxes[TR_PAD_AXIS_COUNT];
static bool sUsed = false;

static TRPadSource sSource = nullptr;
static void *sSourceUser = nullptr;
static bool sSourcePlugged = false; /* what the source said at the last snapshot */

/* ---- helpers ------------------------------------------------------------------ */

/* SDL's axis value as -1 .. 1 (sticks) or 0 .. 1 (triggers). */
static float AxisValue(Sint16 value) {
  const float v = (float)value / 32767.0f;
  return v < -1.0f ? -1.0f : v;
}

/* The slot of the pad with SDL's instance id, or -1. */
static int SlotOf(SDL_JoystickID id) {
  for (int i = 0; i < TR_PAD_MAX; ++i)
    if (sPads[i].controller && sPads[i].id == id) return i;
  return -1;
}

/* Opens the pad at SDL's device index in a free slot (nothing when it is
   open already, is no game controller or every slot is taken). */
static void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
  for (int i = 0; i < TR_PAD_MAX; ++i) {
    if (sPads[i].controller) continue;
    SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    memset(&sPads[i], 0, sizeof sPads[i]);
    sPads[i].controller = controller;
    sPads[i].id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    return;
  }
}

/* Closes the pad of a slot; the driving pad's buttons are let go. */
static void ClosePad(int slot) {
  if (slot < 0 || !sPads[slot].controller) return;
  SDL_GameControllerClose(sPads[slot].controller);
  memset(&sPads[slot], 0, sizeof sPads[slot]);
  if (sDriving == slot) sDriving = -1;
}

/* Whether a stick's two values lie beyond the radial dead zone. */
static bool Beyond(float x, float y, float deadZone) { return x * x + y * y > deadZone * deadZone; }

/* ---- start and stop ---------------------------------------------------------- */

/* Called by TRSysInit, after the video. */
int TRPadInit(void) {
  if (sStarted) return 1;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 0;
  sStarted = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  return 1;
}

/* Called by TRSysExit. */
void TRPadExit(void) {
  for (int i = 0; i < TR_PAD_MAX; ++i) ClosePad(i);
  sDriving = -1;
  if (sStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  sStarted = false;
}

/* Called by TRInputReset. */
void TRPadReset(void) {
  memset(sCurr, 0, sizeof sCurr);
  memset(sPrev, 0, sizeof sPrev);
  memset(sAxes, 0, sizeof sAxes);
  memset(sPrevAxes, 0, sizeof sPrevAxes);
  for (TRPadRecord &pad : sPads) {
    memset(pad.held, 0, sizeof pad.held);
    memset(pad.pressed, 0, sizeof pad.pressed);
  }
  sUsed = false;
}

/* ---- events ---------------------------------------------------------------------- */

/* Takes a pad event: plugging in and out, buttons, axes, the window's
   loss of the focus. The pad that presses a button or moves an axis beyond
   the dead zone drives from then on. Called by TRInputHandleEvent for every event. */
void TRPadHandleEvent(const SDL_Event *event) {
  switch (event->type) {
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event->cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(SlotOf(event->cdevice.which)); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = SlotOf(event->cbutton.which);
      const int button = event->cbutton.button;
      if (slot < 0 || button < 0 || button >= TR_PAD_BUTTON_COUNT) break;
      const bool down = event->type == SDL_CONTROLLERBUTTONDOWN;
      sPads[slot].held[button] = down ? 1 : 0;
      if (down) {
        sPads[slot].pressed[button] = 1;
        sDriving = slot;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int slot = SlotOf(event->caxis.which);
      const int axis = event->caxis.axis;
      if (slot < 0 || axis < 0 || axis >= TR_PAD_AXIS_COUNT) break;
      const float value = AxisValue(event->caxis.value);
      sPads[slot].axes[axis] = value;
      if (fabsf(value) > TR_PAD_DEAD_ZONE) sDriving = slot;
      break;
    }
    case SDL_WINDOWEVENT:
      /* SDL passes over the pads' events while the window has no focus:
         what they held is let go, as the keyboard's keys are. */
      if (event->window.event != SDL_WINDOWEVENT_FOCUS_LOST) break;
      for (TRPadRecord &pad : sPads) {
        memset(pad.held, 0, sizeof pad.held);
        memset(pad.axes, 0, sizeof pad.axes);
      }
      break;
    default: break;
  }
}

/* ---- snapshot ----------------------------------------------------------------------- */

/* The buttons made of the axes, from the snapshot's axes. */
static void DeriveAxisButtons(void) {
  sCurr[TR_PAD_LSTICK_UP] = sAxes[TR_PAD_LEFTY] < -TR_PAD_PUSHED;
  sCurr[TR_PAD_LSTICK_DOWN] = sAxes[TR_PAD_LEFTY] > TR_PAD_PUSHED;
  sCurr[TR_PAD_LSTICK_LEFT] = sAxes[TR_PAD_LEFTX] < -TR_PAD_PUSHED;
  sCurr[TR_PAD_LSTICK_RIGHT] = sAxes[TR_PAD_LEFTX] > TR_PAD_PUSHED;
  sCurr[TR_PAD_LTRIGGER] = sAxes[TR_PAD_TRIGGERLEFT] > TR_PAD_PUSHED;
  sCurr[TR_PAD_RTRIGGER] = sAxes[TR_PAD_TRIGGERRIGHT] > TR_PAD_PUSHED;
}

/* Whether this snapshot finds the pad in use (see TRPadWasUsed). */
static bool SnapshotShowsUse(void) {
  for (int k = 0; k < TR_PAD_KEY_COUNT; ++k)
    if (sCurr[k] && !sPrev[k]) return true;
  for (int stick = 0; stick < 2; ++stick) {
    const int x = stick == 0 ? TR_PAD_LEFTX : TR_PAD_RIGHTX, y = x + 1;
    const bool moved = sAxes[x] != sPrevAxes[x] || sAxes[y] != sPrevAxes[y];
    if (moved && Beyond(sAxes[x], sAxes[y], TR_PAD_DEAD_ZONE)) return true;
  }
  for (int axis = TR_PAD_TRIGGERLEFT; axis <= TR_PAD_TRIGGERRIGHT; ++axis)
    if (sAxes[axis] != sPrevAxes[axis] && sAxes[axis] > TR_PAD_DEAD_ZONE) return true;
  return false;
}

/* The pad that drives: the one used last, or while none has been used (or
   it was unplugged) the first one plugged in; -1 without pads. */
static int DrivingSlot(void) {
  if (sDriving >= 0 && sPads[sDriving].controller) return sDriving;
  for (int i = 0; i < TR_PAD_MAX; ++i)
    if (sPads[i].controller) return i;
  return -1;
}

/* Called by TRInputUpdate once a frame: the driving pad's buttons (held, or
   pressed since the last snapshot) and axes, or the source's. */
void TRPadUpdate(void) {
  memcpy(sPrev, sCurr, sizeof sCurr);
  memcpy(sPrevAxes, sAxes, sizeof sAxes);
  memset(sCurr, 0, sizeof sCurr);
  if (sSource) {
    TRPadState state;
    memset(&state, 0, sizeof state);
    sSourcePlugged = sSource(&state, sSourceUser);
    for (int b = 0; b < TR_PAD_BUTTON_COUNT; ++b) sCurr[b] = state.buttons[b] ? 1 : 0;
    memcpy(sAxes, state.axes, sizeof sAxes);
  } else if (DrivingSlot() >= 0) {
    TRPadRecord *pad = &sPads[DrivingSlot()];
    for (int b = 0; b < TR_PAD_BUTTON_COUNT; ++b)
      sCurr[b] = (pad->held[b] | pad->pressed[b]) ? 1 : 0;
    memcpy(sAxes, pad->axes, sizeof sAxes);
  } else {
    memset(sAxes, 0, sizeof sAxes);
  }
  for (TRPadRecord &pad : sPads) memset(pad.pressed, 0, sizeof pad.pressed);
  DeriveAxisButtons();
  sUsed = SnapshotShowsUse();
}

/* ---- queries ---------------------------------------------------------------------------- */
int TRPadCount(void) {
  if (sSource) return sSourcePlugged ? 1 : 0;
  int count = 0;
  for (const TRPadRecord &pad : sPads) count += pad.controller ? 1 : 0;
  return count;
}

static bool Known(int button) { return button >= 0 && button < TR_PAD_KEY_COUNT; }
bool TRPadCheckCurr(int button) { return Known(button) && sCurr[button]; }
bool TRPadCheckPrev(int button) { return Known(button) && sPrev[button]; }
bool TRPadCheckTriggered(int button) { return TRPadCheckCurr(button) && !TRPadCheckPrev(button); }
bool TRPadCheckReleased(int button) { return !TRPadCheckCurr(button) && TRPadCheckPrev(button); }

float TRPadGetAxis(int axis) { return axis >= 0 && axis < TR_PAD_AXIS_COUNT ? sAxes[axis] : 0.0f; }

bool TRPadGetStick(int stick, float deadZone, float *x, float *y) {
  const int ax = stick == TR_PAD_STICK_RIGHT ? TR_PAD_RIGHTX : TR_PAD_LEFTX;
  const bool beyond = Beyond(sAxes[ax], sAxes[ax + 1], deadZone);
  if (x) *x = beyond ? sAxes[ax] : 0.0f;
  if (y) *y = beyond ? sAxes[ax + 1] : 0.0f;
  return beyond;
}

bool TRPadWasUsed(void) { return sUsed; }

/* ---- replacement source ------------------------------------------------------------------ */
void TRPadSetSource(TRPadSource source, void *user) {
  sSource = source;
  sSourceUser = user;
  sSourcePlugged = false;
}
