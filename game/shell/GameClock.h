/*******************************************************************************
 * GameClock.h - Vexlor: the frame time the game's logic runs on
 *
 * Owns:   the cap on the frame time that moves the world.
 * Needs:  TRFrameRateController (the measured frame time).
 * Sections: frame time.
 *
 * The engine measures each frame (at least 1/60 s, not clamped above). One
 * slow frame (a window drag, a busy machine) would otherwise carry a shot
 * through a wall or the player into one, so everything the game moves or
 * counts by the frame time reads it through here, capped at 0.05 s.
 ******************************************************************************/
#ifndef VEXLOR_GAME_CLOCK_H
#define VEXLOR_GAME_CLOCK_H

#include "TREngine.h"

/* ---- frame time ----------------------------------------------------------- */
constexpr double GAME_FRAME_TIME_MAX = 0.05;

/* The previous frame's time in seconds, at most GAME_FRAME_TIME_MAX. Called by
   every game step that moves or times something by the frame. */
inline double GameFrameTime(void) {
  double dt = TRFrameRateControllerGetFrameTime();
  return dt > GAME_FRAME_TIME_MAX ? GAME_FRAME_TIME_MAX : dt;
}

#endif
