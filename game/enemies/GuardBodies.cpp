/*******************************************************************************
 * GuardBodies.cpp - Vexlor: the guards' bodies among the buildings and the
 * player
 *
 * Owns:   nothing (moves the bodies it is given).
 * Needs:  GuardBodies.h, Enemy, Player, MapCollision (MoveSquareAmongBuildings,
 *         PlayerSquareIsClear, PLAYER_COLLISION_HALF).
 * Sections: bodies, moves.
 *
 * How deep one square lies in another is the smaller of the two overlaps
 * along x and along y (0 when they do not meet): a move is refused when it
 * makes that deeper, so two bodies never come to overlap, and two that do
 * (a guard set down on the player) may only move apart.
 ******************************************************************************/
#include "enemies/GuardBodies.h"

#include <math.h>

#include "world/MapCollision.h"

/* ---- bodies --------------------------------------------------------------- */

/* How deep the guard's square at (gx, gy) lies in the player's square at
   (px, py). */
static float Depth(const Enemy *enemy, float gx, float gy, float px, float py) {
  const float reach = GuardBodyHalf(enemy) + PLAYER_COLLISION_HALF;
  const float inX = reach - fabsf(gx - px), inY = reach - fabsf(gy - py);
  if (inX <= 0.0f || inY <= 0.0f) return 0.0f;
  return inX < inY ? inX : inY;
}

/* Both squares within the touch gap along both axes. Read by the
   detection. */
bool GuardTouchesPlayer(const Enemy *enemy) {
  const Player *player = enemy->player;
  if (player == nullptr || player->health < 1) return false;
  const float reach = GuardBodyHalf(enemy) + PLAYER_COLLISION_HALF + GUARD_TOUCH_GAP;
  return fabsf(enemy->object.x - player->object.x) <= reach &&
         fabsf(enemy->object.y - player->object.y) <= reach;
}

/* ---- moves ---------------------------------------------------------------- */

/* How deep the guard at (gx, gy) lies in its player, or 0 for a fallen
   player or none (a fallen player is walked past: he is being carried off). */
static float DepthInPlayer(const Enemy *enemy, float gx, float gy) {
  const Player *player = enemy->player;
  if (player == nullptr || player->health < 1) return 0.0f;
  return Depth(enemy, gx, gy, player->object.x, player->object.y);
}

/* Each axis kept out of buildings, then refused when it takes the body
   deeper into the player's. Called by the guards' steps. */
void MoveGuard(Enemy *enemy, float dx, float dy) {
  GameObject *body = &enemy->object;
  const float half = GuardBodyHalf(enemy);
  const float axes[2][2] = {{dx, 0.0f}, {0.0f, dy}};
  for (const auto &axis : axes) {
    if (axis[0] == 0.0f && axis[1] == 0.0f) continue;
    const float x = body->x, y = body->y;
    const float before = DepthInPlayer(enemy, x, y);
    MoveSquareAmongBuildings(enemy->map, &body->x, &body->y, half, axis[0], axis[1]);
    if (DepthInPlayer(enemy, body->x, body->y) > before) {
      body->x = x;
      body->y = y;
    }
  }
}

/* How deep the player's square at (x, y) lies in all the standing guards'
   together. */
static float DepthInGuards(const Enemy *enemies, int count, float x, float y) {
  float depth = 0.0f;
  for (int i = 0; i < count; ++i)
    if (GuardBodyBlocks(&enemies[i]))
      depth += Depth(&enemies[i], enemies[i].object.x, enemies[i].object.y, x, y);
  return depth;
}

/* The whole move, else its x part, else its y part, else none. Called by the
   mission update after the player's movement step. */
bool KeepPlayerOffGuards(Player *player, const Enemy *enemies, int count, float fromX,
                         float fromY) {
  GameObject *body = &player->object;
  const float allowed = DepthInGuards(enemies, count, fromX, fromY);
  if (DepthInGuards(enemies, count, body->x, body->y) <= allowed) return false;
  const TileMap map = PlayerMap(player);
  const float tries[2][2] = {{body->x, fromY}, {fromX, body->y}};
  for (const auto &at : tries) {
    if (DepthInGuards(enemies, count, at[0], at[1]) <= allowed &&
        PlayerSquareIsClear(&map, at[0], at[1])) {
      body->x = at[0];
      body->y = at[1];
      return true;
    }
  }
  body->x = fromX;
  body->y = fromY;
  return true;
}
