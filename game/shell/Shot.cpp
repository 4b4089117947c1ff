/*******************************************************************************
 * Shot.cpp - Vexlor: setting up a shot.
 *
 * Owns:   nothing (Bullet records live in their owners).
 * Needs:  Shot, GameObject, TRMath2D (TRMtx33Identity).
 * Sections: set-up, flight.
 ******************************************************************************/
#include "shell/Shot.h"

/* ---- set-up --------------------------------------------------------------- */

/* Resets a shot to resting at its owner. Called by the player's and the
   guards' set-up at mission start. */
void InitBullet(Bullet *bullet, Archetype *archetype, float ownerX, float ownerY) {
  SetUpGameObject(&bullet->object, archetype, SHOT_SIZE, SHOT_SIZE);
  bullet->object.x = ownerX;
  bullet->object.y = ownerY;
  bullet->fromX = ownerX;
  bullet->fromY = ownerY;
  bullet->object.radius = SHOT_RADIUS;
  bullet->active = false;
  bullet->pierceState = 1;
  bullet->wallMet = false;
  TRMtx33Identity(&bullet->rotation);
  bullet->mode = SHOT_NORMAL;
  bullet->shotTimer = 0.0f;
}

/* ---- flight --------------------------------------------------------------- */

/* One frame's move. Called by the player's and the guards' flight steps. */
void MoveShot(Bullet *bullet) {
  bullet->fromX = bullet->object.x;
  bullet->fromY = bullet->object.y;
  bullet->wallMet = false;
  bullet->object.x += bullet->object.stepX;
  bullet->object.y += bullet->object.stepY;
}

/* Called by the hit tests of both kinds of shot. */
ShotPath ShotPathThisFrame(const Bullet *bullet) {
  ShotPath path = {bullet->fromX, bullet->fromY, bullet->object.x, bullet->object.y};
  return path;
}
