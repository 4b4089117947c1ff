/*******************************************************************************
 * EnemyBehaviour.h - Vexlor: the guards' brain and their drawing
 *
 * Owns:   UpdateEnemy with its seven states (patrol, alert, chase with its
 *         shots, search, return, stun, death fade), the turn toward a tile,
 *         the guard's shot and its hit on the player, the end of an alert
 *         no guard takes part in any more, and drawing a guard.
 * Needs:  Enemy, Vision, PathSearch, Player, GameObject, Audio, GameClock,
 *         TREngine (time).
 * Sections: constants, per-frame update, helpers, the shared alert, drawing.
 ******************************************************************************/
#ifndef VEXLOR_ENEMY_BEHAVIOUR_H
#define VEXLOR_ENEMY_BEHAVIOUR_H

#include "enemies/Enemy.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float ENEMY_PATROL_SPEED = 1.0f; /* units per frame */
constexpr float ENEMY_CHASE_SPEED = 2.5f;
constexpr float ENEMY_HOME_SPEED = 1.2f;
constexpr double ENEMY_STUN_TIME = 2.5;
constexpr float ENEMY_ALERT_LENGTH = 20.0f; /* counts of gEnemyAlertCount */
constexpr float ENEMY_SHOT_SPEED = 2500.0f; /* units per second at firing */
constexpr float ENEMY_SHOT_COOLDOWN = 0.5f;
constexpr float ENEMY_SHOT_COOLDOWN_TARGET = 0.2f;
constexpr int ENEMY_SHOT_DAMAGE = 15;

/* ---- per-frame update ----------------------------------------------------- */

/* One guard's frame, whatever its state: body transform, cone and detection,
   body box, its shot's flight and hit on the player, then the state's own
   step. Called by the mission update for every guard in array order. */
void UpdateEnemy(Enemy *enemy);

/* The states, called only from UpdateEnemy. */
void EnemyPatrol(Enemy *enemy);
void EnemyAlert(Enemy *enemy);
void EnemyChase(Enemy *enemy);
void EnemySearch(Enemy *enemy);
void EnemyReturn(Enemy *enemy);

/* ---- helpers -------------------------------------------------------------- */

/* Turns the facing toward the tile's centre by 10 * dt of the difference. */
void TurnTowardTile(Enemy *enemy, const Tile *tile);

/* Moves the guard's shot by its step and rebuilds its transform. */
void UpdateEnemyBullet(Enemy *enemy);

/* ---- the shared alert ----------------------------------------------------- */

/* Clears gEnemyAlertCount and gEnemyAlertSeen when none of the guards is in
   ENEMY_ALERTED any more (those alerted were killed or stunned mid-alert), so
   the next alert runs its full length and chases only a player seen in it.
   Called by the mission update after every guard's UpdateEnemy. */
void SettleSharedAlert(const Enemy *enemies, int count);

/* ---- drawing -------------------------------------------------------------- */

/* Draws one guard as the mission draw does: the cone's 180 strips unless dead
   or stunned, its shot while active, then the body (also faded when dead).
   A guard still chasing a fallen player gives up here (ENEMY_RETURN). Called
   by the mission draw for every guard in array order. */
void DrawEnemy(Enemy *enemy);

#endif
