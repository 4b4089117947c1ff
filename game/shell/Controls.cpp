/*******************************************************************************
 * Controls.cpp - Vexlor: the keyboard, the mouse and the pad as the game's
 * actions
 *
 * Owns:   the controls' table and the menus' pad keys.
 * Needs:  Controls.h, TREngine (TRInput, TRPad).
 * Sections: the tables, the left stick's eight directions, controls, menus,
 *           sticks.
 ******************************************************************************/
#include "shell/Controls.h"

#include <math.h>

#include "TREngine.h"

/* ---- the tables ----------------------------------------------------------- */

/* A control: its key (virtual-key code), up to two pad buttons (-1 none),
   and the direction of the left stick that also holds it (-1 none). */
struct ControlRow {
  unsigned int key;
  int padButton, otherPadButton;
  int stickDirection;
};

enum { STICK_UP = 0, STICK_DOWN, STICK_LEFT, STICK_RIGHT };

static const ControlRow CONTROL_ROWS[CONTROL_COUNT] = {
    {'W', TR_PAD_DPUP, -1, STICK_UP},                           /* walk up       */
    {'S', TR_PAD_DPDOWN, -1, STICK_DOWN},                       /* walk down     */
    {'A', TR_PAD_DPLEFT, -1, STICK_LEFT},                       /* walk left     */
    {'D', TR_PAD_DPRIGHT, -1, STICK_RIGHT},                     /* walk right    */
    {TR_KEY_LSHIFT, TR_PAD_LEFTSTICK, TR_PAD_LEFTSHOULDER, -1}, /* sprint       */
    {TR_KEY_RBUTTON, TR_PAD_LTRIGGER, -1, -1},                  /* aim           */
    {TR_KEY_LBUTTON, TR_PAD_RTRIGGER, -1, -1},                  /* fire, throw   */
    {'E', TR_PAD_A, -1, -1},                                    /* use           */
    {TR_KEY_SPACE, TR_PAD_X, -1, -1},                           /* throw target  */
    {'1', -1, -1, -1},                                          /* mode 1        */
    {'2', -1, -1, -1},                                          /* mode 2        */
    {'3', -1, -1, -1},                                          /* mode 3        */
    {0, TR_PAD_Y, -1, -1},                                      /* next mode     */
    {TR_KEY_ESCAPE, TR_PAD_START, -1, -1},                      /* pause         */
};

/* A menu key and what stands for it on the pad (-1 none). */
struct MenuKeyRow {
  unsigned int key;
  int padButton, otherPadButton;
};

static const MenuKeyRow MENU_KEY_ROWS[] = {
    {TR_KEY_UP, TR_PAD_DPUP, TR_PAD_LSTICK_UP},
    {TR_KEY_DOWN, TR_PAD_DPDOWN, TR_PAD_LSTICK_DOWN},
    {TR_KEY_LEFT, TR_PAD_DPLEFT, TR_PAD_LSTICK_LEFT},
    {TR_KEY_RIGHT, TR_PAD_DPRIGHT, TR_PAD_LSTICK_RIGHT},
    {TR_KEY_RETURN, TR_PAD_A, -1},
    {TR_KEY_ESCAPE, TR_PAD_B, TR_PAD_START},
};

/* ---- the left stick's eight directions ------------------------------------ */

/* Whether the left stick, past its dead zone, points into one of the eight
   45-degree sectors that hold the direction: up holds for up-left, up and
   up-right, and so on round. Read from the snapshot's stick (y down). */
static bool StickHolds(int direction) {
  float x = 0.0f, y = 0.0f;
  if (!TRPadGetStick(TR_PAD_STICK_LEFT, TR_PAD_DEAD_ZONE, &x, &y)) return false;
  const double angle = atan2(-(double)y, (double)x); /* up positive */
  int sector = (int)lround(angle / (M_PI / 4.0));    /* 0 right, 2 up, -2 down */
  sector = ((sector % 8) + 8) % 8;
  switch (direction) {
    case STICK_UP: return sector >= 1 && sector <= 3;
    case STICK_LEFT: return sector >= 3 && sector <= 5;
    case STICK_DOWN: return sector >= 5 && sector <= 7;
    case STICK_RIGHT: return sector == 7 || sector <= 1;
    default: return false;
  }
}

/* ---- controls ------------------------------------------------------------- */

static bool PadHolds(int button) { return button >= 0 && TRPadCheckCurr(button); }
static bool PadPressed(int button) { return button >= 0 && TRPadCheckTriggered(button); }

/* Called by the player, the items and the objective sites. */
bool ControlHeld(int control) {
  if (control < 0 || control >= CONTROL_COUNT) return false;
  const ControlRow &row = CONTROL_ROWS[control];
  if (row.key && TRInputCheckCurr(row.key)) return true;
  if (PadHolds(row.padButton) || PadHolds(row.otherPadButton)) return true;
  return row.stickDirection >= 0 && StickHolds(row.stickDirection);
}

/* The key or a pad button went down (the left stick's part of the walk is
   held only: the game asks for presses of the buttons alone). Called by the
   player, the items, the objective sites and the Escape step. */
bool ControlPressed(int control) {
  if (control < 0 || control >= CONTROL_COUNT) return false;
  const ControlRow &row = CONTROL_ROWS[control];
  if (row.key && TRInputCheckTriggered(row.key)) return true;
  return PadPressed(row.padButton) || PadPressed(row.otherPadButton);
}

/* ---- menus ------------------------------------------------------------------ */
bool MenuKeyTriggered(unsigned int key) {
  if (TRInputCheckTriggered(key)) return true;
  for (const MenuKeyRow &row : MENU_KEY_ROWS)
    if (row.key == (key & 0xFF)) return PadPressed(row.padButton) || PadPressed(row.otherPadButton);
  return false;
}

/* ---- sticks ----------------------------------------------------------------- */
bool PadAimStick(float *x, float *y) {
  float sx = 0.0f, sy = 0.0f;
  if (!TRPadGetStick(TR_PAD_STICK_RIGHT, TR_PAD_DEAD_ZONE, &sx, &sy)) return false;
  *x = sx;
  *y = -sy;
  return true;
}
