/*******************************************************************************
 * Vision.cpp - Vexlor: what a guard sees and hears, and when moving boxes meet
 *
 * Owns:   the guards' sight line (CastRay), the fan of 180 rays built from a
 *         guard's ConeShape with the strips drawn along it, the test of a
 *         point against the fan, the detection by sight and by hearing with
 *         its latch, the one rule of hearing, the notice of the player's
 *         gunshots and blasts and of fallen colleagues, the moving-box test,
 *         and a shot's way through a frame against a body.
 * Needs:  Vision, Enemy (ConeShape, EnterEnemyState), Player, GuardBodies (a
 *         touch), GridRay (the grid walk), TileMap, GameObject (the turned
 *         transform of a strip), Shot (the way a shot went). The moving-box
 *         test takes the frame time from its caller.
 * Sections: sight lines, the cone, detection, sounds and bodies, moving
 *           boxes.
 *
 * A guard's cone is one thing with one description (ConeShape): the fan is
 * built from it once a frame, and the detection, the alert and the chase
 * read the fan's rays, which are what the mission draws. Nothing here needs
 * a window or a sound.
 ******************************************************************************/
#include "enemies/Vision.h"

#include <math.h>

#include "enemies/GuardBodies.h"
#include "world/GridRay.h"

/* ---- sight lines ---------------------------------------------------------- */

/* Distance to the first wall along (dx, dy), at most cap (cap when the walk
   finds none). Called by the cone, the hearing and the chase. */
/* The same walk from (x, y) on the map. */
static float CastRayFrom(const TileMap *map, float x, float y, float dx, float dy, float cap) {
  bool found = false;
  float hit = WalkGridRayWithin(map, x, y, dx, dy, cap, &found);
  if (!found) return cap;
  return hit < cap ? hit : cap;
}

float CastRay(const Enemy *enemy, float dx, float dy, float cap) {
  return CastRayFrom(enemy->map, enemy->object.x, enemy->object.y, dx, dy, cap);
}

/* ---- the cone ------------------------------------------------------------- */

/* The rays' angles from the facing for one half-angle, with their cosines
   and sines, made when a fan of another half-angle is first built (every
   shape shipped has the same one, so once). */
static float sRayCos[ENEMY_RAY_COUNT];
static float sRaySin[ENEMY_RAY_COUNT];
static float sRayHalfAngle = -1.0f;

static void PrepareRayAngles(const ConeShape *shape) {
  if (sRayHalfAngle == shape->halfAngle) return;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    const double radians = (double)ConeRayAngle(shape, i);
    sRayCos[i] = (float)cos(radians);
    sRaySin[i] = (float)sin(radians);
  }
  sRayHalfAngle = shape->halfAngle;
}

/* -halfAngle + 2 halfAngle i / (count - 1). */
float ConeRayAngle(const ConeShape *shape, int i) {
  return shape->halfAngle * (2.0f * (float)i / (float)(ENEMY_RAY_COUNT - 1) - 1.0f);
}

/* The fan's shape, origin and facing: the guard's now. */
static void SetFanPlace(Enemy *enemy) {
  VisionCone *cone = &enemy->cone;
  cone->shape = ConeShapeOf(enemy);
  cone->originX = enemy->object.x;
  cone->originY = enemy->object.y;
  cone->facingX = enemy->facingX;
  cone->facingY = enemy->facingY;
}

/* Every ray's length from the fan's origin (cut by walls, capped at the
   reach) and its strip: a bar len long and 7 wide from the origin along
   the ray. */
static void CastFan(Enemy *enemy) {
  VisionCone *cone = &enemy->cone;
  PrepareRayAngles(&cone->shape);
  const float ex = cone->originX, ey = cone->originY;
  const float fx = cone->facingX, fy = cone->facingY;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    /* d = rotate(F, a) */
    const float dx = fx * sRayCos[i] - fy * sRaySin[i];
    const float dy = fx * sRaySin[i] + fy * sRayCos[i];
    const float length = CastRayFrom(enemy->map, ex, ey, dx, dy, cone->shape.reach);
    cone->rayLengths[i] = length;
    /* translation(E + d len / 2) . rotation(d) . S, S scaling to len x 7:
       the bar from the guard along the ray */
    TRMtx33 turn;
    RotationFromFacing(&turn, dx, dy);
    BuildTurnedTransform(&cone->rayTransforms[i], &turn, length, VISION_STRIP_WIDTH,
                         ex + dx * (length * 0.5f), ey + dy * (length * 0.5f));
  }
  cone->raysCast = true;
}

/* Builds the whole fan: see Vision.h. Called by tools and tests that read
   it whole, and by UpdateVisionConeAsNeeded. */
void UpdateVisionCone(Enemy *enemy) {
  SetFanPlace(enemy);
  CastFan(enemy);
}

/* Whether the fan's rays can be read this frame: the player within the
   reach (a unit more, for the rounding of the distance), or the fan's box,
   widened by the margin, on the screen as the camera stands (a screen
   without a size, before the renderer starts, counts as everywhere). */
static bool FanMayBeRead(const Enemy *enemy, float reach) {
  const Player *player = enemy->player;
  const float ex = enemy->object.x, ey = enemy->object.y;
  if (player) {
    const float ox = player->object.x - ex, oy = player->object.y - ey;
    if (!(ox * ox + oy * oy > (reach + 1.0f) * (reach + 1.0f))) return true;
  }
  if (!(gTRWinMaxX > gTRWinMinX) || !(gTRWinMaxY > gTRWinMinY)) return true;
  const float half = reach + VISION_STRIP_WIDTH + VISION_FAN_SCREEN_MARGIN;
  return ex + half >= gTRWinMinX && ex - half <= gTRWinMaxX && ey + half >= gTRWinMinY &&
         ey - half <= gTRWinMaxY;
}

/* See Vision.h. */
void UpdateVisionConeAsNeeded(Enemy *enemy) {
  SetFanPlace(enemy);
  if (FanMayBeRead(enemy, enemy->cone.shape.reach)) CastFan(enemy);
  else enemy->cone.raysCast = false;
}

/* The point's bearing from the fan's facing, within the half-angle, picks
   the nearest ray; the point is in sight when no farther than that ray
   reaches. Called by the detection, the alert and the chase. */
bool IsInSight(const Enemy *enemy, float px, float py) {
  const VisionCone *cone = &enemy->cone;
  const float ox = px - cone->originX, oy = py - cone->originY;
  const float dist = sqrtf(ox * ox + oy * oy);
  if (dist <= 0.0f) return true;
  const float half = cone->shape.halfAngle;
  if (!(half > 0.0f)) return false;
  /* the signed angle from the facing to the point */
  const float along = cone->facingX * ox + cone->facingY * oy;
  const float across = cone->facingX * oy - cone->facingY * ox;
  const float bearing = atan2f(across, along);
  if (bearing < -half || bearing > half) return false;
  int ray = (int)lroundf((bearing + half) / (2.0f * half) * (float)(ENEMY_RAY_COUNT - 1));
  if (ray < 0) ray = 0;
  if (ray > ENEMY_RAY_COUNT - 1) ray = ENEMY_RAY_COUNT - 1;
  return dist <= cone->rayLengths[ray];
}

/* ---- detection ------------------------------------------------------------ */

/* Patrolling, searching or returning, latch free. */
bool GuardIsWatchful(const Enemy *enemy) {
  return (enemy->state == ENEMY_PATROL || enemy->state == ENEMY_SEARCH ||
          enemy->state == ENEMY_RETURN) &&
         !enemy->alertLatch;
}

/* Puts the guard on alert: ENEMY_ALERTED (which saves the state left and
   sets the latch) with what it noticed and why, and the last known tile
   the one of (x, y). */
static void RaiseAlert(Enemy *enemy, float x, float y, bool towardPlayer, AlertCause cause) {
  EnterEnemyState(enemy, ENEMY_ALERTED);
  enemy->noticesPlayer = towardPlayer ? 1 : 0;
  enemy->noticeX = x;
  enemy->noticeY = y;
  enemy->alertCause = cause;
  enemy->lastSeenCol = CellOf(x);
  enemy->lastSeenRow = CellOf(y);
}

/* Puts the guard on alert for the player: his flash, the alert turned
   toward him (the last known tile his also when he was only heard, so a
   chase that follows aims at where he was), and a detection counted in the
   guard's tally (when it has one). */
static void AlertEnemy(Enemy *enemy, Player *player, AlertCause cause) {
  player->hitFlash = 1;
  RaiseAlert(enemy, player->object.x, player->object.y, true, cause);
  if (enemy->tally) enemy->tally->detections++;
}

/* True when no building stands on the line from the guard to the point,
   dist away (the line the fan's rays are cut on). A point on the guard
   itself needs no line. */
static bool LineIsClear(const Enemy *enemy, float ox, float oy, float dist) {
  if (dist <= 0.0f) return true;
  return CastRay(enemy, ox / dist, oy / dist, dist) >= dist;
}

/* Within reach, the line clear. */
bool GuardHearsSound(const Enemy *enemy, float x, float y, float reach) {
  const float ox = x - enemy->object.x, oy = y - enemy->object.y;
  const float dist = sqrtf(ox * ox + oy * oy);
  return reach > dist && LineIsClear(enemy, ox, oy, dist);
}

/* Sight first, then hearing; see Vision.h. Called every frame by
   UpdateEnemy after the cone. */
void DetectPlayer(Enemy *enemy) {
  Player *player = enemy->player;
  if (!player || !GuardIsWatchful(enemy)) return;
  const float px = player->object.x, py = player->object.y;
  /* a player it bumps into, or who bumps into it, is noticed as seen */
  if (GuardTouchesPlayer(enemy) || (player->health >= 1 && IsInSight(enemy, px, py))) {
    AlertEnemy(enemy, player, ALERT_CAUSE_SIGHT);
    enemy->seesPlayer = 1;
    return;
  }
  if (GuardHearsSound(enemy, px, py, PlayerHearingReach(player)))
    AlertEnemy(enemy, player, ALERT_CAUSE_SPRINT);
}

/* ---- sounds and bodies ------------------------------------------------------ */

/* Every watchful guard in earshot. Called by the mission update when the
   player fires, and by the blast. */
void HearWeaponSound(Enemy *enemies, int count, float x, float y, AlertCause cause) {
  for (int i = 0; enemies && i < count; ++i) {
    Enemy *enemy = &enemies[i];
    if (!GuardIsWatchful(enemy) || !GuardHearsSound(enemy, x, y, SHOT_HEARD_REACH)) continue;
    if (cause == ALERT_CAUSE_SHOT && enemy->player) {
      AlertEnemy(enemy, enemy->player, cause);
    } else {
      RaiseAlert(enemy, x, y, false, cause);
    }
  }
}

/* The first unfound body in the guard's cone. Called by the mission update
   after each guard's step. */
void NoticeFallenGuards(Enemy *enemy, Enemy *enemies, int count) {
  if (!GuardIsWatchful(enemy)) return;
  for (int i = 0; enemies && i < count; ++i) {
    Enemy *body = &enemies[i];
    if (body == enemy || body->state != ENEMY_DEAD || body->bodyFound) continue;
    /* a fan left out this frame is cast, from where it was, for a body
       within its reach (beyond it, none is in sight whatever the rays) */
    const float ox = body->object.x - enemy->cone.originX,
                oy = body->object.y - enemy->cone.originY;
    const float reach = enemy->cone.shape.reach + 1.0f;
    if (!enemy->cone.raysCast && !(ox * ox + oy * oy > reach * reach)) CastFan(enemy);
    if (!IsInSight(enemy, body->object.x, body->object.y)) continue;
    body->bodyFound = 1;
    RaiseAlert(enemy, body->object.x, body->object.y, false, ALERT_CAUSE_BODY);
    return;
  }
}

/* ---- moving boxes --------------------------------------------------------- */

/* Overlap now, else the swept test over a window of dt; an axis without
   relative motion needs the boxes to overlap on it already. Called for guard
   shots against the player and the player's shot against the guards. */
bool MovingBoxesOverlap(const HitBox *a, float stepAX, float stepAY, const HitBox *b, float stepBX,
                        float stepBY, float dt) {
  const bool overlapX = a->maxX > b->minX && b->maxX > a->minX;
  const bool overlapY = b->maxY > a->minY && a->maxY > b->minY;
  if (overlapX && overlapY) return true;

  float vx = stepBX, vy = stepBY;
  if (stepAX != 0.0f || stepAY != 0.0f) {
    vx = stepBX - stepAX;
    vy = stepBY - stepAY;
  }
  float tFirst = 0.0f, tLast = dt;

  if (vx == 0.0f && !overlapX) return false;
  if (vx < 0.0f) {
    if (b->minX > a->maxX || b->maxX > a->minX) {
      tFirst = fmaxf(tFirst, (a->maxX - b->minX) / vx);
      tLast = fminf(tLast, (a->minX - b->maxX) / vx);
    } else if (a->minX > b->maxX) {
      return false;
    }
  }
  if (vx > 0.0f) {
    if (a->minX > b->maxX || a->maxX > b->minX) {
      tFirst = fmaxf(tFirst, (a->minX - b->maxX) / vx);
      tLast = fminf(tLast, (a->maxX - b->minX) / vx);
    } else if (b->minX > a->maxX) {
      return false;
    }
  }

  if (vy == 0.0f && !overlapY) return false;
  if (vy < 0.0f) {
    if (a->minY > b->maxY) return false;
    if (b->minY > a->maxY || b->maxY > a->minY) {
      tFirst = fmaxf(tFirst, (a->maxY - b->minY) / vy);
      tLast = fminf(tLast, (a->minY - b->maxY) / vy);
    }
  }
  if (vy > 0.0f) {
    if (b->minY > a->maxY) return false;
    if (a->minY > b->maxY || a->maxY > b->minY) {
      tFirst = fmaxf(tFirst, (a->minY - b->maxY) / vy);
      tLast = fminf(tLast, (a->maxY - b->minY) / vy);
    }
  }
  return tFirst <= tLast;
}

/* The shot's square where its move began, swept over the whole move (one
   frame, the step being the move) against the standing box. Called for both
   kinds of shot. */
bool ShotPathMeetsBox(const ShotPath *path, float half, const HitBox *box) {
  if (path == nullptr || box == nullptr) return false;
  const HitBox start = {path->fromX - half, path->fromY - half, path->fromX + half,
                        path->fromY + half};
  return MovingBoxesOverlap(box, 0.0f, 0.0f, &start, path->toX - path->fromX,
                            path->toY - path->fromY, 1.0f);
}
