/*******************************************************************************
 * Vision.cpp - Vexlor: what a guard sees and hears, and when moving boxes meet
 *
 * Owns:   the guards' sight line (CastRay), the fan of 180 rays built from a
 *         guard's ConeShape with the strips drawn along it, the test of a
 *         point against the fan, the detection by sight and by hearing with
 *         its latch, the moving-box test, and a shot's way through a frame
 *         against a body.
 * Needs:  Vision, Enemy (ConeShape, EnterEnemyState), Player, GuardBodies (a
 *         touch), GridRay (the grid walk), TileMap, GameObject (the turned
 *         transform of a strip), Shot (the way a shot went). The moving-box
 *         test takes the frame time from its caller.
 * Sections: sight lines, the cone, detection, moving boxes.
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
float CastRay(const Enemy *enemy, float dx, float dy, float cap) {
  bool found = false;
  float hit = WalkGridRayWithin(enemy->map, enemy->object.x, enemy->object.y, dx, dy, cap, &found);
  if (!found) return cap;
  return hit < cap ? hit : cap;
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

/* Every ray's length (cut by walls, capped at the reach) and its strip: a
   bar len long and 7 wide from the guard along the ray. Called every frame
   by UpdateEnemy. */
void UpdateVisionCone(Enemy *enemy) {
  VisionCone *cone = &enemy->cone;
  cone->shape = ConeShapeOf(enemy);
  PrepareRayAngles(&cone->shape);
  const float ex = enemy->object.x, ey = enemy->object.y;
  const float fx = enemy->facingX, fy = enemy->facingY;
  cone->originX = ex;
  cone->originY = ey;
  cone->facingX = fx;
  cone->facingY = fy;
  cone->raysCast = true;

  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    /* d = rotate(F, a) */
    const float dx = fx * sRayCos[i] - fy * sRaySin[i];
    const float dy = fx * sRaySin[i] + fy * sRayCos[i];
    const float length = CastRay(enemy, dx, dy, cone->shape.reach);
    cone->rayLengths[i] = length;
    /* translation(E + d len / 2) . rotation(d) . S, S scaling to len x 7:
       the bar from the guard along the ray */
    TRMtx33 turn;
    RotationFromFacing(&turn, dx, dy);
    BuildTurnedTransform(&cone->rayTransforms[i], &turn, length, VISION_STRIP_WIDTH,
                         ex + dx * (length * 0.5f), ey + dy * (length * 0.5f));
  }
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
  const ConeShape shape = ConeShapeOf(enemy);
  if (FanMayBeRead(enemy, shape.reach)) {
    UpdateVisionCone(enemy);
    return;
  }
  VisionCone *cone = &enemy->cone;
  cone->shape = shape;
  cone->originX = enemy->object.x;
  cone->originY = enemy->object.y;
  cone->facingX = enemy->facingX;
  cone->facingY = enemy->facingY;
  cone->raysCast = false;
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

/* Puts the guard on alert: the player's flash, ENEMY_ALERTED (which saves
   the state left and sets the latch) and the player's tile remembered (also
   when he was only heard, so a chase that follows aims at where he was). */
static void AlertEnemy(Enemy *enemy, Player *player) {
  player->hitFlash = 1;
  EnterEnemyState(enemy, ENEMY_ALERTED);
  enemy->lastSeenCol = CellOf(player->object.x);
  enemy->lastSeenRow = CellOf(player->object.y);
}

/* True when no building stands on the line from the guard to the point,
   dist away (the line the fan's rays are cut on). A point on the guard
   itself needs no line. */
static bool LineIsClear(const Enemy *enemy, float ox, float oy, float dist) {
  if (dist <= 0.0f) return true;
  return CastRay(enemy, ox / dist, oy / dist, dist) >= dist;
}

/* Sight first, then hearing; see Vision.h. Called every frame by
   UpdateEnemy after the cone. */
void DetectPlayer(Enemy *enemy) {
  Player *player = enemy->player;
  if (!player) return;
  const bool allowed = (enemy->state == ENEMY_PATROL || enemy->state == ENEMY_SEARCH ||
                        enemy->state == ENEMY_RETURN) &&
                       !enemy->alertLatch;
  if (!allowed) return;
  const float px = player->object.x, py = player->object.y;
  /* a player it bumps into, or who bumps into it, is noticed as seen */
  if (GuardTouchesPlayer(enemy) || (player->health >= 1 && IsInSight(enemy, px, py))) {
    AlertEnemy(enemy, player);
    enemy->seesPlayer = 1;
    return;
  }
  const float ox = px - enemy->object.x, oy = py - enemy->object.y;
  const float dist = sqrtf(ox * ox + oy * oy);
  if (PlayerHearingReach(player) > dist && LineIsClear(enemy, ox, oy, dist))
    AlertEnemy(enemy, player);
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
