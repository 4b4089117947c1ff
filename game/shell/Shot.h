/*******************************************************************************
 * Shot.h - Vexlor: the shot and the aiming line, shared by the player and the
 * guards.
 *
 * Owns:   Bullet (one shot in flight, with its mode), the SHOT_ modes,
 *         AimLine (the player's aiming line), ShotPath (the way a shot went
 *         in one frame) and the shot's move.
 * Needs:  GameObject.
 * Sections: shot modes, records, set-up, flight.
 *
 * A shot moves tens of units a frame. What it meets in a frame is decided
 * along the whole way it went in that frame (ShotPathThisFrame), from where
 * the move began, not only where it ended: a body right at the firer, or
 * just before a wall the shot ends in, lies on that way. A wall the way
 * enters ends it there (the map's side, StopShotAtWall in MapCollision.h,
 * brings the shot back to it and marks it wallMet), so nothing beyond the
 * wall is met.
 ******************************************************************************/
#ifndef VEXLOR_SHOT_H
#define VEXLOR_SHOT_H

#include "shell/GameObject.h"

/* ---- shot modes (the player's weapons; guards always fire SHOT_NORMAL) ---- */
enum { SHOT_NORMAL = 0, SHOT_PIERCING = 2, SHOT_EXPLOSIVE = 3 };

/* The shot's size and reach. */
constexpr float SHOT_SIZE = 20.0f;
constexpr float SHOT_RADIUS = 20.0f;

/* How far the player's gunshot carries, and an explosive shot's blast:
   a guard within 400 units of where it sounds hears it, unless a building
   stands between (sound stops at walls as the sprint's noise does). More
   than a guard sees (350) and twice the loudest sprint (187.5): a shot
   fired from out of a guard's sight may still be heard. */
constexpr float SHOT_HEARD_REACH = 400.0f;

/* ---- records -------------------------------------------------------------- */

/* One shot: the player has one, every guard has one. Its velocity is
   object.stepX, object.stepY in world units per frame. */
struct Bullet {
  GameObject object;  /* archetype ARCH_BULLET, 20 x 20                       */
  bool active;        /* in flight and drawn                                  */
  int pierceState;    /* 1 before any wall, 2 inside the first wall, 3 past it */
  TRMtx33 rotation;   /* matches the flight direction                         */
  int mode;           /* SHOT_NORMAL, SHOT_PIERCING or SHOT_EXPLOSIVE          */
  float shotTimer;    /* a guard's firing cadence accumulator, seconds        */
  float fromX, fromY; /* where the shot's latest move began (the firer, for
                         the first move of a shot)                          */
  bool wallMet;       /* a wall ended the latest move: the shot stands just
                         short of it, and the map's test spends it          */
};

/* The straight way a shot went in one frame, from where its move began to
   where it ended. */
struct ShotPath {
  float fromX, fromY;
  float toX, toY;
};

/* The player's aiming line. */
struct AimLine {
  GameObject object; /* archetype ARCH_TRAJECTORY                    */
  float length;      /* drawn length, world units; 800 at mission start */
};

/* ---- set-up --------------------------------------------------------------- */

/* Puts a shot in its resting state at its owner's position: inactive, before
   any wall, no wall met, SHOT_NORMAL, cadence 0, 20 x 20, radius 20, opaque, no step, no
   box, texture offset 0, an all-zero transform and an identity rotation.
   Called by the player's and the guards' set-up. */
void InitBullet(Bullet *bullet, Archetype *archetype, float ownerX, float ownerY);

/* ---- flight --------------------------------------------------------------- */

/* Moves the shot by its step (object.stepX, object.stepY), remembering where
   the move began; no wall has ended the move yet. Called once a frame by the player's and the guards'
   flight steps while the shot is active. */
void MoveShot(Bullet *bullet);

/* The way the shot went in its latest move: from (fromX, fromY) to where it
   is now (short of the wall the move entered, once StopShotAtWall has
   brought it back). Hit tests take it whole; they are made after the move
   in the same frame, before the map's test spends a shot a wall ended or
   the map's border ends it. */
ShotPath ShotPathThisFrame(const Bullet *bullet);

#endif
