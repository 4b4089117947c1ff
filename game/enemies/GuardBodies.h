/*******************************************************************************
 * GuardBodies.h - Vexlor: the guards' bodies among the buildings and the
 * player
 *
 * Owns:   a guard's body square, its moves kept out of buildings and off the
 *         living player, the touch of a guard's body and the player's, and
 *         the player kept off the guards.
 * Needs:  Enemy, Player (the collision square's place), MapCollision (the
 *         squares against the grid).
 * Sections: bodies, moves.
 *
 * Walls keep the player and the guards out, and the player and the guards
 * keep each other out the same way: a move that would bring one body into
 * another is not made (or only along the axis that stays clear). A guard's
 * body is its hit box (a square of half its drawn size: 30 units across,
 * the target's 37.5); the player's is his collision square (40 across).
 ******************************************************************************/
#ifndef VEXLOR_GUARD_BODIES_H
#define VEXLOR_GUARD_BODIES_H

#include "enemies/Enemy.h"

/* ---- bodies --------------------------------------------------------------- */

/* How near two bodies count as touching: a guard's longest step (2.5 units
   a frame) and a little, so that a step the other body stopped still
   touches it. */
constexpr float GUARD_TOUCH_GAP = 3.0f;

/* Half the side of a guard's body square: a quarter of its drawn size. */
inline float GuardBodyHalf(const Enemy *enemy) { return enemy->object.scaleX * 0.25f; }

/* True for a guard that stands in the way (not dead: a body fading out is
   walked through). */
inline bool GuardBodyBlocks(const Enemy *enemy) { return enemy->state != ENEMY_DEAD; }

/* True when the guard's body and its living player's touch or overlap (no
   more than GUARD_TOUCH_GAP apart along either axis). Read by the
   detection: a guard notices a player it bumps into or who bumps into it. */
bool GuardTouchesPlayer(const Enemy *enemy);

/* ---- moves ---------------------------------------------------------------- */

/* Moves the guard by (dx, dy), x first, then y, as the player moves: a part
   that would put its body square into a building, or deeper into its living
   player's square, is not made. Called by the patrol, the search's turn and
   the walks along a path. */
void MoveGuard(Enemy *enemy, float dx, float dy);

/* Keeps the player, who has just moved from (fromX, fromY), off the guards'
   bodies as walls keep him: when his square now lies deeper in the standing
   guards' than it did, he keeps only the part of the move along x, else
   along y, that does not (and leaves him clear of the map's solid cells),
   else goes back to where he was. The camera is not moved; the caller does.
   Returns true when the player was moved back. Called by the mission update
   right after the player's movement step. */
bool KeepPlayerOffGuards(Player *player, const Enemy *enemies, int count, float fromX, float fromY);

#endif
