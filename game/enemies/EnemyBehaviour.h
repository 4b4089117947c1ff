/*******************************************************************************
 * EnemyBehaviour.h - Vexlor: the guards' brain and their drawing
 *
 * Owns:   UpdateEnemy with its seven states (patrol, alert, chase with its
 *         shots, search, return, stun, death fade), the turn toward a tile,
 *         the guard's shot and its hit on the player, the chase given up on
 *         a player who fell later in the frame, the shared alert's reset and
 *         end, and drawing a guard.
 * Needs:  Enemy (EnterEnemyState, GuardAlert), Vision, PathSearch, Player,
 *         GameObject, Audio, GameClock (the frame time, game time).
 * Sections: constants, per-frame update, helpers, the chase of a fallen
 *           player, the shared alert, drawing.
 ******************************************************************************/
#ifndef VEXLOR_ENEMY_BEHAVIOUR_H
#define VEXLOR_ENEMY_BEHAVIOUR_H

#include "enemies/Enemy.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float ENEMY_PATROL_SPEED = 1.0f; /* units per frame */
constexpr float ENEMY_CHASE_SPEED = 2.5f;
constexpr float ENEMY_HOME_SPEED = 1.2f;
/* How fast a guard turns toward where it goes or what it noticed, radians
   a second: one and a half turns (540 degrees), 9 degrees a frame. A guard
   that hears a sprint behind it faces it within the alert. */
constexpr float ENEMY_TURN_RATE = 3.0f * 3.14159265f;
constexpr double ENEMY_STUN_TIME = 2.5;
constexpr float ENEMY_ALERT_LENGTH = 20.0f; /* counts of GuardAlert::count */
constexpr float ENEMY_SHOT_SPEED = 2500.0f; /* units per second at firing */
constexpr float ENEMY_SHOT_COOLDOWN = 0.5f;
constexpr float ENEMY_SHOT_COOLDOWN_TARGET = 0.2f;
constexpr int ENEMY_SHOT_DAMAGE = 15;
constexpr float ENEMY_SHOT_HALF = 5.0f; /* half side of the shot's hit square */

/* ---- per-frame update ----------------------------------------------------- */

/* One guard's frame, whatever its state: body transform, cone and detection,
   body box, its shot's flight and hit on the player, then the state's own
   step. A guard without its player or its shared alert (enemy->alert) does
   nothing. Called by the mission update for every guard in array order. */
void UpdateEnemy(Enemy *enemy);

/* The states, called only from UpdateEnemy. */
void EnemyPatrol(Enemy *enemy);
void EnemyAlert(Enemy *enemy);
void EnemyChase(Enemy *enemy);
void EnemySearch(Enemy *enemy);
void EnemyReturn(Enemy *enemy);

/* ---- helpers -------------------------------------------------------------- */

/* Turns the facing toward the tile's centre at ENEMY_TURN_RATE (this
   frame's turn at most); returns the angle still left, in radians. */
float TurnTowardTile(Enemy *enemy, const Tile *tile);

/* Moves the guard's shot by its step (MoveShot: the way it went this frame
   is kept for the hit test), ends the move at the first wall that way
   enters (StopShotAtWall) and rebuilds its transform. */
void UpdateEnemyBullet(Enemy *enemy);

/* ---- the chase of a fallen player ----------------------------------------- */

/* A guard still in ENEMY_CHASE while its player's health is 0 or less goes
   home (ENEMY_RETURN, as EnterEnemyState enters it: the way home only when
   the chase had its path planned, the latch let go). This is the player who
   fell after the guard's own step, to another guard's shot later in the
   frame; the chase step gives up on one it finds down itself. Called by the
   mission frame's end-of-frame steps for every guard in array order, also
   while paused or won. */
void DropChaseOfFallenPlayer(Enemy *enemy);

/* ---- the shared alert ----------------------------------------------------- */

/* No alert under way: count 0, nobody seen, no re-plan deadline. Called by
   the mission init, beside every guard's InitEnemy. */
void ResetGuardAlert(GuardAlert *alert);

/* Clears the alert's count and seen flag when none of the guards is in
   ENEMY_ALERTED any more (those alerted were killed or stunned mid-alert), so
   the next alert runs its full length and chases only a player seen in it.
   Called by the mission update after every guard's UpdateEnemy. */
void SettleSharedAlert(GuardAlert *alert, const Enemy *enemies, int count);

/* ---- drawing -------------------------------------------------------------- */

/* Draws one guard as the mission draw does: the cone's 180 strips unless dead
   or stunned, its shot while active, then the body (also faded when dead).
   Reads the guard only. Called by the mission draw for every guard in array
   order. */
void DrawEnemy(const Enemy *enemy);

#endif
