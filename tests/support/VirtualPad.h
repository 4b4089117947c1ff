/*******************************************************************************
 * VirtualPad.h - a game controller made in the test program: SDL's virtual
 * joystick with a game-controller mapping, driven by setting its buttons and
 * axes, so that the engine reads it through SDL's own code paths (the
 * device's arrival and departure, its events, the mapping).
 *
 * Needs:  SDL2 (SDL_JoystickAttachVirtualEx), TREngine (the message pump).
 * Sections: the pad.
 ******************************************************************************/
#ifndef VIRTUAL_PAD_H
#define VIRTUAL_PAD_H

#include <SDL.h>

/* ---- the pad --------------------------------------------------------------- */
struct VirtualPad {
  int deviceIndex;      /* SDL's device index, -1 when not attached */
  SDL_Joystick *handle; /* the test's own handle, to set its values */
};

/* Lets the pads' events through whichever window has the keyboard focus.
   SDL passes over them while no window of the program has it, and the test
   programs share one X screen without a window manager (under ctest -j the
   focus is wherever a window last asked for it). The real pointer goes to
   the screen's corner, out of every test program's window (they open
   centred): without a window manager the focus follows the pointer, and a
   window opened or closed under it would move the focus, whose loss lets go
   of what the pad holds. Call before attaching. */
void VirtualPadAllowEvents();

/* Plugs a pad in (fifteen buttons and six axes, named as SDL names them,
   triggers released) and pumps the messages until the engine has opened it.
   False, with the pad not attached, when SDL cannot make one. */
bool VirtualPadAttach(VirtualPad *pad, const char *name);

/* Unplugs it and pumps the messages. */
void VirtualPadDetach(VirtualPad *pad);

/* A button (TR_PAD_A .. TR_PAD_DPRIGHT) down or up, an axis (TR_PAD_LEFTX ..
   TR_PAD_TRIGGERRIGHT) at a value: -1 .. 1 for the sticks (y down), 0 .. 1 for
   the triggers. Seen by the engine at the next message pump. */
void VirtualPadButton(VirtualPad *pad, int button, bool down);
void VirtualPadAxis(VirtualPad *pad, int axis, float value);

#endif
