/*******************************************************************************
 * EnemyBehaviour.cpp - Vexlor: the guards' brain and their drawing
 *
 * Owns:   UpdateEnemy and the states (patrol, alert, chase with its shots,
 *         search, return, stun, death fade), the walk home along a path, the
 *         turn toward a tile, the guard's shot and its hit on the player, the
 *         chase given up on a player who fell later in the frame, the shared
 *         alert's reset and end, and drawing a guard.
 * Needs:  EnemyBehaviour, Enemy (EnterEnemyState, GuardAlert), Vision (cone,
 *         sight line, moving boxes), GuardBodies (every move kept out of
 *         buildings and off the player), PathSearch, MapCollision (a shot's
 *         way ended at a wall), Player, GameObject (the
 *         transform from a facing, drawing), Audio (the gunshot), GameClock
 *         (dt, game time for the re-plan deadline).
 * Sections: small vector helpers, per-frame update, the states, the walk
 *           home, helpers, the chase of a fallen player, the shared alert,
 *           drawing.
 *
 * E is the guard's position (object.x, object.y) and F its facing, the unit
 * vector (facingX, facingY). Walking is per frame (1, 1.2 or 2.5 units),
 * every step through MoveGuard; turning (at ENEMY_TURN_RATE, the patrol's
 * bend aside) and timers go by the frame time. A direction toward a point
 * the guard stands on leaves the facing as it was. Every change of state
 * goes through EnterEnemyState.
 ******************************************************************************/
#include "enemies/EnemyBehaviour.h"

#include <math.h>

#include "enemies/GuardBodies.h"
#include "enemies/PathSearch.h"
#include "enemies/Vision.h"
#include "shell/GameClock.h"
#include "world/MapCollision.h"

/* ---- small vector helpers ------------------------------------------------- */

/* The look-around turn of a searching guard: 3 degrees a frame. */
static const float ENEMY_SEARCH_TURN = 0.05235966667532921f;
static const float ENEMY_PATH_REACH_SQ = 16.0f; /* a path tile's centre reached */
/* A guard on a path steps only when its facing is this near the way to the
   next centre (45 degrees); farther off it turns where it stands. */
static const float ENEMY_WALK_WHILE_TURNING = 0.785398163f;
static const double ENEMY_CHASE_LOST_TIME = 1.0;
static const double ENEMY_REPLAN_INTERVAL = 2.0;
static const double ENEMY_HOME_WALK_AFTER = 5.0;
static const double ENEMY_HOME_PATH_TIMER = 5.5;

/* (x, y) scaled to length 1 into (*ux, *uy); false, leaving them alone, for
   a vector of length 0. */
static bool UnitOf(float x, float y, float *ux, float *uy) {
  float length = sqrtf(x * x + y * y);
  if (!(length > 0.0f)) return false;
  *ux = x / length;
  *uy = y / length;
  return true;
}

/* The signed angle from the facing to the unit direction (dx, dy), in
   radians: positive anticlockwise, pi for a direction straight behind. */
static float AngleFromFacing(const Enemy *enemy, float dx, float dy) {
  const float fx = enemy->facingX, fy = enemy->facingY;
  float c = fx * dx + fy * dy;
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  const float angle = acosf(c);
  return fx * dy - fy * dx < 0.0f ? -angle : angle;
}

/* Turns the facing by angle radians (anticlockwise for a positive one). */
static void RotateFacing(Enemy *enemy, float angle) {
  const float fx = enemy->facingX, fy = enemy->facingY;
  const float cs = cosf(angle), sn = sinf(angle);
  UnitOf(fx * cs - fy * sn, fx * sn + fy * cs, &enemy->facingX, &enemy->facingY);
}

/* Turns the facing toward the unit direction (dx, dy) at ENEMY_TURN_RATE:
   by this frame's turn at most, onto the direction when it is nearer. A
   direction straight behind is turned to like any other. Returns the angle
   still left between them. Shared by the alert, the chase and the walks
   along a path. */
static float TurnFacingToward(Enemy *enemy, float dx, float dy) {
  const float most = ENEMY_TURN_RATE * (float)GameFrameTime();
  const float angle = AngleFromFacing(enemy, dx, dy);
  if (fabsf(angle) <= most) {
    enemy->facingX = dx;
    enemy->facingY = dy;
    return 0.0f;
  }
  RotateFacing(enemy, angle > 0.0f ? most : -most);
  return fabsf(angle) - most;
}

/* The tile (column, row) of a world point. */
static void TileOf(float x, float y, int *column, int *row) {
  *column = CellOf(x);
  *row = CellOf(y);
}

/* Turns toward the cursor tile's centre and, once facing within 45 degrees
   of it, steps along the facing by speed (so every step brings the guard
   nearer and none circles the centre); moves the path cursor on when the
   centre is reached. Shared by the chase and the walk home. */
static void StepAlongPath(Enemy *enemy, float speed) {
  const Tile *tile = &enemy->path.tiles[enemy->pathCursor];
  if (TurnTowardTile(enemy, tile) <= ENEMY_WALK_WHILE_TURNING)
    MoveGuard(enemy, enemy->facingX * speed, enemy->facingY * speed);
  const float dx = enemy->object.x - tile->centreX, dy = enemy->object.y - tile->centreY;
  if (dx * dx + dy * dy < ENEMY_PATH_REACH_SQ) enemy->pathCursor++;
}

/* ---- per-frame update ----------------------------------------------------- */

/* The body's transform: translation(E) . rotation(F) . scale (the guard's
   two scales are equal, so the scale may stand on either side). */
static void PlaceGuardBody(Enemy *enemy) {
  GameObject *body = &enemy->object;
  TRMtx33 turn;
  RotationFromFacing(&turn, enemy->facingX, enemy->facingY);
  BuildTurnedTransform(&body->transform, &turn, body->scaleX, body->scaleY, body->x, body->y);
}

/* The shot's flight this frame: its step (ended at the first wall its way
   enters), its box, its hit on the player (15 health and the shake)
   anywhere along the way it went this frame, and only then its end at the
   map's border or at the wall: a player at point-blank range beside a wall
   is hit before the wall takes the shot, and one beyond a wall's corner the
   shot cut across is not hit at all. */
static void FlyGuardShot(Enemy *enemy, Player *player) {
  Bullet *bullet = &enemy->bullet;
  UpdateEnemyBullet(enemy);
  GameObject *shot = &bullet->object;
  shot->boxMinX = shot->x - ENEMY_SHOT_HALF;
  shot->boxMinY = shot->y - ENEMY_SHOT_HALF;
  shot->boxMaxX = shot->x + ENEMY_SHOT_HALF;
  shot->boxMaxY = shot->y + ENEMY_SHOT_HALF;
  const HitBox playerBox = HitBoxOf(&player->object);
  const ShotPath path = ShotPathThisFrame(bullet);
  if (ShotPathMeetsBox(&path, ENEMY_SHOT_HALF, &playerBox)) {
    if (!player->shaking) player->shaking = 1;
    bullet->active = false;
    player->health -= ENEMY_SHOT_DAMAGE;
    if (player->health < 1) player->health = 0;
  }
  const int width = enemy->map ? enemy->map->width : 0;
  const int height = enemy->map ? enemy->map->height : 0;
  if (shot->x > width * TILE_SIZE - TILE_SIZE || shot->x < TILE_SIZE ||
      shot->y > height * TILE_SIZE - TILE_SIZE || shot->y < TILE_SIZE) {
    bullet->active = false;
  } else if (bullet->wallMet || (bullet->mode == SHOT_NORMAL &&
                                 IsBuildingCell(enemy->map, CellOf(shot->x), CellOf(shot->y)))) {
    bullet->active = false;
  }
}

/* Body transform, cone and detection, body box, the shot and its hit, then
   the state's step; nothing for a guard without its player or its shared
   alert (one the mission has not set up). Called by the mission update for
   every guard in array order. */
void UpdateEnemy(Enemy *enemy) {
  Player *player = enemy->player;
  if (!player || !enemy->alert) return;
  const float dt = (float)GameFrameTime();
  GameObject *body = &enemy->object;

  PlaceGuardBody(enemy);

  /* The cone, its rays and what it sees or hears (seesPlayer set afresh by
     the detection, the alert or the chase). */
  enemy->seesPlayer = 0;
  UpdateVisionConeAsNeeded(enemy);
  DetectPlayer(enemy);

  /* The body's box: half the drawn size. */
  body->boxMinX = body->x - body->scaleX / 4.0f;
  body->boxMinY = body->y - body->scaleY / 4.0f;
  body->boxMaxX = body->x + body->scaleX / 4.0f;
  body->boxMaxY = body->y + body->scaleY / 4.0f;

  if (enemy->bullet.active) FlyGuardShot(enemy, player);

  /* A fallen player is not shot at. */
  if (player->health < 1) enemy->bullet.active = false;

  /* The state's own step. */
  switch (enemy->state) {
    case ENEMY_STUNNED:
      enemy->stateTimer += dt;
      if (enemy->stateTimer > ENEMY_STUN_TIME) EnterEnemyState(enemy, enemy->previousState);
      break;
    case ENEMY_PATROL: EnemyPatrol(enemy); break;
    case ENEMY_ALERTED: EnemyAlert(enemy); break;
    case ENEMY_CHASE: EnemyChase(enemy); break;
    case ENEMY_SEARCH: EnemySearch(enemy); break;
    case ENEMY_RETURN: EnemyReturn(enemy); break;
    case ENEMY_DEAD:
      /* the body fades to lie faint where it fell, for the rest of the run */
      if (body->transparency > ENEMY_BODY_TRANSPARENCY) {
        player->detected = 0;
        body->transparency -= 2.0f * dt;
      }
      if (body->transparency < ENEMY_BODY_TRANSPARENCY)
        body->transparency = ENEMY_BODY_TRANSPARENCY;
      break;
    default: break;
  }
}

/* ---- the states ----------------------------------------------------------- */

/* The route point the guard heads for from node: next when going forward,
   prev when going back (the other one at an end of the route). */
static const PatrolNode *PatrolTarget(const PatrolNode *node, bool forward) {
  const PatrolNode *target = forward ? node->next : node->prev;
  if (!target) target = forward ? node->prev : node->next;
  return target;
}

/* Walks one unit a frame toward the next point of the route, turning by
   3 * dt of the remaining angle, and turns back at either end. */
void EnemyPatrol(Enemy *enemy) {
  const float dt = (float)GameFrameTime();
  GameObject *body = &enemy->object;
  PatrolNode *node = enemy->patrolNode;
  if (!node) return;
  const PatrolNode *target = PatrolTarget(node, enemy->patrolForward == 1);
  if (!target) return; /* a route of one point: the guard stands */
  enemy->targetX = target->x;
  enemy->targetY = target->y;

  float ox = enemy->targetX - body->x, oy = enemy->targetY - body->y;
  if (ox * ox + oy * oy < body->radius * body->radius) {
    const bool wasForward = enemy->patrolForward == 1;
    if (wasForward && node->next) {
      node = node->next;
      target = node->next ? node->next : node->prev;
    } else if (!wasForward && node->prev) {
      node = node->prev;
      target = node->prev ? node->prev : node->next;
    }
    enemy->patrolNode = node;
    if (!node->next) enemy->patrolForward = 0;
    if (!node->prev) enemy->patrolForward = 1;
    if (target) {
      enemy->targetX = target->x;
      enemy->targetY = target->y;
    }
    ox = enemy->targetX - body->x;
    oy = enemy->targetY - body->y;
  }

  /* turn by 3 * dt of the signed angle between the facing and the target
     (a smooth bend along the route, never faster than ENEMY_TURN_RATE:
     3 * pi * dt at the most) */
  float dx, dy;
  if (UnitOf(ox, oy, &dx, &dy)) RotateFacing(enemy, 3.0f * AngleFromFacing(enemy, dx, dy) * dt);

  /* one unit along the facing, kept out of buildings and off the player */
  MoveGuard(enemy, enemy->facingX * ENEMY_PATROL_SPEED, enemy->facingY * ENEMY_PATROL_SPEED);
}

/* Turns toward the player (or the still point it noticed) at
   ENEMY_TURN_RATE and counts on the shared counter; the first guard
   to find it at 20 leaves for the chase (some alerted guard's cone held the
   player meanwhile) or the search. */
void EnemyAlert(Enemy *enemy) {
  Player *player = enemy->player;
  GuardAlert *alert = enemy->alert;
  if (player->health < 1) {
    /* back to the route; the latch goes too, or the guard could never
       notice the player again */
    EnterEnemyState(enemy, ENEMY_PATROL);
    return;
  }
  if (alert->count >= ENEMY_ALERT_LENGTH) {
    /* the frame it leaves, its cone still holds the player as before */
    enemy->seesPlayer = IsInSight(enemy, player->object.x, player->object.y);
    alert->count = 0.0f;
    EnterEnemyState(enemy, alert->seen ? ENEMY_CHASE : ENEMY_SEARCH);
    alert->seen = 0;
    return;
  }
  /* toward the player, or toward the still point it noticed (a blast, a
     fallen colleague) */
  const float tx = enemy->noticesPlayer ? player->object.x : enemy->noticeX;
  const float ty = enemy->noticesPlayer ? player->object.y : enemy->noticeY;
  float dx = 0.0f, dy = 0.0f;
  if (UnitOf(tx - enemy->object.x, ty - enemy->object.y, &dx, &dy)) TurnFacingToward(enemy, dx, dy);
  alert->count += 1.0f;
  if (IsInSight(enemy, player->object.x, player->object.y)) {
    alert->seen = 1;
    enemy->seesPlayer = 1;
    TileOf(player->object.x, player->object.y, &enemy->lastSeenCol, &enemy->lastSeenRow);
  }
}

/* The chase step finds its player down: the guard goes home. Unlike a guard
   whose player falls later in the frame (DropChaseOfFallenPlayer), it plans
   its way home at once, whatever its chase path. */
static void GiveUpChase(Enemy *enemy) {
  EnterEnemyState(enemy, ENEMY_RETURN);
  enemy->pathHomeWanted = true;
}

/* Fires the guard's single shot from E at the player, 2500 units a second
   at this frame's time. */
static void FireEnemyShot(Enemy *enemy, float dt) {
  Player *player = enemy->player;
  Bullet *bullet = &enemy->bullet;
  PlayEffect(gEnemyShotSound);
  bullet->object.x = enemy->object.x;
  bullet->object.y = enemy->object.y;
  bullet->active = true;
  /* toward the player; a player on the guard is shot along the facing */
  float vx = enemy->facingX, vy = enemy->facingY;
  UnitOf(player->object.x - bullet->object.x, player->object.y - bullet->object.y, &vx, &vy);
  RotationFromFacing(&bullet->rotation, vx, vy);
  bullet->object.stepX = vx * ENEMY_SHOT_SPEED * dt;
  bullet->object.stepY = vy * ENEMY_SHOT_SPEED * dt;
}

/* Plans a path from the guard's tile to the last known tile of the player
   and puts the shared re-plan deadline 2 s on; false (nothing planned) when
   the search must wait for its turn (PathSearch.h). */
static bool PlanChasePath(Enemy *enemy) {
  if (!TakePathSearchTurn(&enemy->path)) return false;
  int column, row;
  TileOf(enemy->object.x, enemy->object.y, &column, &row);
  FindPath(enemy->map, enemy->lastSeenCol, enemy->lastSeenRow, column, row, &enemy->path);
  if (enemy->path.count > 1) enemy->pathCursor = 1;
  enemy->pathPlanned = true;
  enemy->alert->replanTime = GameTime() + ENEMY_REPLAN_INTERVAL;
  return true;
}

/* Shoots a player in view on the cooldown; otherwise follows a path to where
   the player was last known, re-planned on the shared 2 s deadline, and
   starts searching when there is none or it is walked. A guard whose search
   waits for its turn stands that frame. */
void EnemyChase(Enemy *enemy) {
  const float dt = (float)GameFrameTime();
  Player *player = enemy->player;
  Bullet *bullet = &enemy->bullet;
  const float px = player->object.x, py = player->object.y;
  const float ox = px - enemy->object.x, oy = py - enemy->object.y;
  const float dist = sqrtf(ox * ox + oy * oy);
  float dx = 0.0f, dy = 0.0f;
  const bool hasDirection = UnitOf(ox, oy, &dx, &dy);
  /* the chasing guard shoots at what its cone, as drawn, holds */
  if (IsInSight(enemy, px, py)) {
    enemy->seesPlayer = 1;
    if (player->health < 1) {
      GiveUpChase(enemy);
      return;
    }
    if (!bullet->active && bullet->shotTimer <= 0.0f) FireEnemyShot(enemy, dt);
    enemy->playerKnown = 1;
    player->detected = 1;
    player->alertTime = 1.0;
    TileOf(px, py, &enemy->lastSeenCol, &enemy->lastSeenRow);
    if (hasDirection) TurnFacingToward(enemy, dx, dy);
    bullet->shotTimer += dt;
    const float cooldown = enemy->isTarget ? ENEMY_SHOT_COOLDOWN_TARGET : ENEMY_SHOT_COOLDOWN;
    if (bullet->shotTimer > cooldown) bullet->shotTimer = 0.0f;
    return;
  }

  if (player->health < 1) {
    GiveUpChase(enemy);
    return;
  }
  if (CastRay(enemy, dx, dy, INFINITY) > dist) {
    enemy->playerKnown = 1;
    enemy->stateTimer = 0.0;
  } else {
    enemy->stateTimer += dt;
    if (enemy->stateTimer >= ENEMY_CHASE_LOST_TIME) enemy->playerKnown = 0;
  }
  if (enemy->playerKnown) TileOf(px, py, &enemy->lastSeenCol, &enemy->lastSeenRow);

  if (!enemy->pathPlanned && !PlanChasePath(enemy)) return;
  if (enemy->path.count > 1 && enemy->pathCursor < enemy->path.count) {
    StepAlongPath(enemy, ENEMY_CHASE_SPEED);
  } else {
    EnterEnemyState(enemy, ENEMY_SEARCH);
    return;
  }
  if (GameTimePassed(enemy->alert->replanTime)) enemy->pathPlanned = false;
}

/* ---- the walk home -------------------------------------------------------- */

/* A path from the guard's tile to the tile of its patrol target; without
   one, the guard's own tile alone, so the walk ends where it stands. While
   the search waits for its turn (PathSearch.h) the way home stays wanted
   and nothing changes. */
static void ComputePathHome(Enemy *enemy) {
  if (!TakePathSearchTurn(&enemy->path)) return;
  enemy->pathHomeWanted = false;
  enemy->path.count = 0;
  int targetCol, targetRow, column, row;
  TileOf(enemy->targetX, enemy->targetY, &targetCol, &targetRow);
  TileOf(enemy->object.x, enemy->object.y, &column, &row);
  FindPath(enemy->map, targetCol, targetRow, column, row, &enemy->path);
  enemy->stateTimer = ENEMY_HOME_PATH_TIMER;
  if (enemy->path.count > 1) {
    enemy->pathCursor = 1;
    return;
  }
  enemy->path.count = 0;
  enemy->pathCursor = 0;
  if (enemy->path.capacity < 1) return;
  const Tile *own = TileAt(enemy->map, column, row);
  Tile tile;
  if (own) {
    tile = *own;
  } else {
    /* a guard off the map walks to the centre of the cell it is over */
    tile = Tile{column, row, column * TILE_SIZE + 25.0f, row * TILE_SIZE + 25.0f, TILE_BUILDING};
  }
  enemy->path.tiles[0] = tile;
  enemy->path.count = 1;
}

/* Follows the path home at 1.2 units a frame; at its end the guard patrols
   again toward the point it was walking to before. */
static void WalkHome(Enemy *enemy) {
  if (enemy->path.count == 0 || enemy->pathCursor >= enemy->path.count) {
    EnterEnemyState(enemy, ENEMY_PATROL);
    return;
  }
  StepAlongPath(enemy, ENEMY_HOME_SPEED);
}

/* Looks left (0.2 to 1.2 s), then right (1.2 to 2.2 s); until 5 s it plans
   its way home afresh every frame, then walks it (once planned: a way home
   still waiting for its search turn is not walked). */
void EnemySearch(Enemy *enemy) {
  const double t = enemy->stateTimer;
  float turn = 0.0f;
  if (t > 0.2 && t < 1.2) turn = ENEMY_SEARCH_TURN;
  if (t > 1.2 && t < 2.2) turn = -ENEMY_SEARCH_TURN;
  else if (t > 2.2 && t < ENEMY_HOME_WALK_AFTER) enemy->pathHomeWanted = true;
  if (turn != 0.0f) {
    /* turn on the spot (about the point one unit behind the guard) */
    const float fx = enemy->facingX, fy = enemy->facingY;
    const float cs = cosf(turn), sn = sinf(turn);
    enemy->facingX = fx * cs - fy * sn;
    enemy->facingY = fx * sn + fy * cs;
    MoveGuard(enemy, enemy->facingX - fx, enemy->facingY - fy);
  }
  if (enemy->pathHomeWanted) ComputePathHome(enemy);
  if (enemy->stateTimer > ENEMY_HOME_WALK_AFTER && !enemy->pathHomeWanted) WalkHome(enemy);
  enemy->stateTimer += GameFrameTime();
}

/* Walks home: plans the way first when it is wanted, and walks once the
   timer is past 5 s (planning puts it at 5.5, so a planned way is walked at
   once; one still waiting for its search turn is not). */
void EnemyReturn(Enemy *enemy) {
  if (enemy->pathHomeWanted) ComputePathHome(enemy);
  if (enemy->stateTimer > ENEMY_HOME_WALK_AFTER && !enemy->pathHomeWanted) WalkHome(enemy);
  enemy->stateTimer += GameFrameTime();
}

/* ---- helpers -------------------------------------------------------------- */

/* Turns at ENEMY_TURN_RATE toward the tile's centre; a guard on the centre
   keeps its facing. Called by the path walking of the chase and the walk
   home. */
float TurnTowardTile(Enemy *enemy, const Tile *tile) {
  float dx, dy;
  if (!UnitOf(tile->centreX - enemy->object.x, tile->centreY - enemy->object.y, &dx, &dy))
    return 0.0f;
  return TurnFacingToward(enemy, dx, dy);
}

/* Moves the shot by its step (remembering where the move began) and stops
   it at the first wall that way enters; transform translation . rotation .
   scale(20). Called by UpdateEnemy while the shot flies. */
void UpdateEnemyBullet(Enemy *enemy) {
  GameObject *shot = &enemy->bullet.object;
  MoveShot(&enemy->bullet);
  StopShotAtWall(&enemy->bullet, enemy->map);
  BuildTurnedTransform(&shot->transform, &enemy->bullet.rotation, SHOT_SIZE, SHOT_SIZE, shot->x,
                       shot->y);
}

/* ---- the chase of a fallen player ----------------------------------------- */

/* A guard still chasing once its player is down goes home: the player fell
   after the guard's own step (to another guard's shot later in the same
   frame). Called by the mission frame's end-of-frame steps for every guard
   in array order, also while paused or won. */
void DropChaseOfFallenPlayer(Enemy *enemy) {
  if (enemy->player && enemy->player->health <= 0 && enemy->state == ENEMY_CHASE)
    EnterEnemyState(enemy, ENEMY_RETURN);
}

/* ---- the shared alert ----------------------------------------------------- */

/* No alert: the counter and flag at 0, no re-plan deadline. Called by the
   mission init. */
void ResetGuardAlert(GuardAlert *alert) {
  alert->count = 0.0f;
  alert->seen = 0;
  alert->replanTime = 0.0;
}

/* Ends an alert that no guard takes part in any more (the alerted guards were
   killed or stunned): the shared counter and flag go back to 0, so the next
   alert runs its full length and only chases a player seen in it. Called by
   the mission update after every guard's update. */
void SettleSharedAlert(GuardAlert *alert, const Enemy *enemies, int count) {
  for (int i = 0; i < count; ++i)
    if (enemies[i].state == ENEMY_ALERTED) return;
  alert->count = 0.0f;
  alert->seen = 0;
}

/* ---- drawing -------------------------------------------------------------- */

/* The cone's strips (not for a dead or stunned guard, nor for a fan whose
   rays were left out this frame, far from the screen; all 180 in one draw
   call), the shot while it flies, then the body. Called by the mission draw
   for every guard in array order. */
void DrawEnemy(const Enemy *enemy) {
  if (enemy->state != ENEMY_DEAD && enemy->state != ENEMY_STUNNED && enemy->cone.raysCast)
    DrawGameObjectSegments(&enemy->cone.object, enemy->cone.rayTransforms, ENEMY_RAY_COUNT);
  if (enemy->bullet.active) DrawGameObject(&enemy->bullet.object);
  DrawGameObject(&enemy->object);
}
