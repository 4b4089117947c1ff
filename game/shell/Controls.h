/*******************************************************************************
 * Controls.h - Vexlor: the player's hands: the keyboard, the mouse and a
 * game controller read as the game's actions
 *
 * Owns:   the table of controls (each one's key or button and its pad
 *         button), the menus' keys on the pad, the walk from the left stick
 *         in eight directions, the aim from the right stick.
 * Needs:  TRInput (keys, buttons, the device used last), TRPad (the pad's
 *         snapshot).
 * Sections: controls, menus, sticks.
 *
 * The twin-stick layout: the left stick or the D-pad walks (past a radial
 * dead zone of 0.25, in eight directions, at the keys' speed), its click or
 * the left shoulder sprints; the right stick aims, and so does the left
 * trigger past half-way; the right trigger fires, or throws while the
 * flashbang target shows; A uses (E), X shows the target (Space), Y takes
 * the next shot mode, Start pauses (Escape). In the menus the D-pad or the
 * left stick are the arrow keys, A is Enter and B (or Start) is Escape. The
 * keyboard and the mouse work beside the pad all the while: with no pad
 * plugged in, every control is exactly its key.
 ******************************************************************************/
#ifndef VEXLOR_CONTROLS_H
#define VEXLOR_CONTROLS_H

/* ---- controls ------------------------------------------------------------- */
enum {
  CONTROL_WALK_UP = 0,  /* W, the D-pad, the left stick */
  CONTROL_WALK_DOWN,    /* S                            */
  CONTROL_WALK_LEFT,    /* A                            */
  CONTROL_WALK_RIGHT,   /* D                            */
  CONTROL_SPRINT,       /* left Shift; the left stick's click, the left shoulder */
  CONTROL_AIM,          /* right button; the left trigger (the right stick: PadAimStick) */
  CONTROL_FIRE,         /* left button; the right trigger (also throws)          */
  CONTROL_USE,          /* E; A                                                  */
  CONTROL_THROW_TARGET, /* Space; X                                             */
  CONTROL_MODE_1,       /* 1                                                     */
  CONTROL_MODE_2,       /* 2                                                     */
  CONTROL_MODE_3,       /* 3                                                     */
  CONTROL_NEXT_MODE,    /* Y: 1 -> 2 -> 3 -> 1                                   */
  CONTROL_PAUSE,        /* Escape; Start                                         */
  CONTROL_COUNT
};

/* Held in this frame's snapshot: the key, or the pad's button or stick. */
bool ControlHeld(int control);

/* Went down in this frame (held now, not in the frame before). */
bool ControlPressed(int control);

/* ---- menus ------------------------------------------------------------------ */

/* A menu key (TR_KEY_UP, _DOWN, _LEFT, _RIGHT, _RETURN, _ESCAPE) pressed in
   this frame on the keyboard or its pad equivalent; any other key as the
   keyboard has it. Read by the screen stack's key functions and the Escape
   step. */
bool MenuKeyTriggered(unsigned int key);

/* ---- sticks ----------------------------------------------------------------- */

/* The right stick past its dead zone, as an aim in world directions (x
   right, y up); false, leaving x and y alone, while it rests. */
bool PadAimStick(float *x, float *y);

#endif
