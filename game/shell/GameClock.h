/*******************************************************************************
 * GameClock.h - Vexlor: the frame time the game's logic runs on, and the
 * game's own clock
 *
 * Owns:   the cap on the frame time that moves the world, and game time:
 *         the seconds of play, which stand still while a mission is paused.
 * Needs:  TRFrameRateController (the measured frame time).
 * Sections: frame time, game time.
 *
 * The engine measures each frame (at least 1/60 s, not clamped above). One
 * slow frame (a window drag, a busy machine) would otherwise carry a shot
 * through a wall or the player into one, so everything the game moves or
 * counts by the frame time reads it through here, capped at 0.05 s.
 *
 * Game time adds up those capped frame times, one per mission frame that
 * is not paused; it stands still while paused and between missions (the
 * menus are no play). Every moment a mission waits for (the reload, the
 * regeneration, the walk's pictures, the explosion's pictures, a chasing
 * guard's next plan) is a moment of game time, and every step that also
 * runs while paused (the end sequences, the explosion's fade, mission 2's
 * countdown) counts the game's step of the frame, 0 while paused. So a
 * pause changes nothing of the game, and a run replayed frame by frame
 * times everything alike.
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

/* ---- game time ------------------------------------------------------------ */

/* What a sum of frame times may be off by: a moment this close counts as not
   yet passed, so a moment a whole number of frames away is passed in the same
   frame whatever game time read when it was set. */
constexpr double GAME_TIME_ROUNDING = 1e-9;

/* One mission frame of game time: paused, the clock stands and the frame's
   step is 0; otherwise both advance by GameFrameTime. Called once at the
   start of every mission frame (MissionUpdate), before anything reads the
   clock; tests that step the world's parts by hand call it as that frame
   would. */
void StepGameClock(bool paused);

/* Seconds of play since the program started (0 before the first mission
   frame). Read by every wait of a mission: a moment to wait for is
   GameTime() plus the wait. */
double GameTime(void);

/* The game time the current frame added: GameFrameTime, or 0 in a paused
   frame. Read by the steps that run in every mission frame, paused ones
   included. */
double GameStepTime(void);

/* True once game time is later than the moment, by more than
   GAME_TIME_ROUNDING. */
inline bool GameTimePassed(double moment) { return GameTime() > moment + GAME_TIME_ROUNDING; }

#endif
