/*******************************************************************************
 * Vision.cpp - Vexlor: what a guard sees and hears, and when moving boxes meet
 *
 * Owns:   the guards' sight line (CastRay), the cone geometry and its fan of
 *         180 strips, the cone test, the detection by sight and by hearing
 *         with its latch, the moving-box test, and a shot's way through a
 *         frame against a body.
 * Needs:  Vision, Enemy (EnterEnemyState), Player, GridRay (the grid walk),
 *         TileMap, GameObject (the turned transform of a strip), Shot (the
 *         way a shot went). The moving-box test takes the frame time from
 *         its caller.
 * Sections: sight lines, the cone, detection, moving boxes.
 *
 * The cone of a guard at E facing F (facingX, facingY), L long and W wide, has
 * its far corners at E + R_F (L - 35, +-W / 2), R_F being the rotation with
 * cos F.x and sin F.y. Nothing here needs a window or a sound.
 ******************************************************************************/
#include "enemies/Vision.h"

#include <math.h>

#include "world/GridRay.h"

/* ---- sight lines ---------------------------------------------------------- */

/* Distance to the first wall along (dx, dy), at most cap (cap when the walk
   finds none). Called by the cone, the detection, the alert and the chase. */
float CastRay(const Enemy *enemy, float dx, float dy, float cap) {
  bool found = false;
  float hit = WalkGridRayWithin(enemy->map, enemy->object.x, enemy->object.y, dx, dy, cap, &found);
  if (!found) return cap;
  return hit < cap ? hit : cap;
}

/* ---- the cone ------------------------------------------------------------- */

/* The fan's angles: -45 to +44.5 degrees in steps of 0.5, as radians
   (degrees * 3.1415 / 180), with their cosines and sines, made once. */
static float sRayCos[ENEMY_RAY_COUNT];
static float sRaySin[ENEMY_RAY_COUNT];
static bool sRayAnglesReady = false;

static void PrepareRayAngles(void) {
  if (sRayAnglesReady) return;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    float degrees = -45.0f + 0.5f * (float)i;
    float radians = degrees * 3.1415f / 180.0f;
    sRayCos[i] = (float)cos((double)radians);
    sRaySin[i] = (float)sin((double)radians);
  }
  sRayAnglesReady = true;
}

/* (x, y) scaled to length 1; a vector of length 0 is left as it is. */
static void MakeUnit(float *x, float *y) {
  float length = sqrtf(*x * *x + *y * *y);
  if (length > 0.0f) {
    *x /= length;
    *y /= length;
  }
}

/* Corners, normals, then every ray's length (cut by walls, capped at 350, or
   650 for the target) and its strip: a bar len long and 7 wide from the
   guard along the ray. Called every frame by UpdateEnemy. */
void UpdateVisionCone(Enemy *enemy) {
  PrepareRayAngles();
  VisionCone *cone = &enemy->cone;
  const float ex = enemy->object.x, ey = enemy->object.y;
  const float fx = enemy->facingX, fy = enemy->facingY;
  const float ahead = cone->object.scaleX - VISION_CORNER_SETBACK;
  const float half = cone->object.scaleY * 0.5f;

  /* far corners: E + R_F (ahead, +-half) */
  cone->leftCornerX = ex + fx * ahead - fy * half;
  cone->leftCornerY = ey + fy * ahead + fx * half;
  cone->rightCornerX = ex + fx * ahead + fy * half;
  cone->rightCornerY = ey + fy * ahead - fx * half;

  /* outward edge normals: unit(R_F (-half, +-ahead)) */
  cone->leftNormalX = -fx * half - fy * ahead;
  cone->leftNormalY = -fy * half + fx * ahead;
  MakeUnit(&cone->leftNormalX, &cone->leftNormalY);
  cone->rightNormalX = -fx * half + fy * ahead;
  cone->rightNormalY = -fy * half - fx * ahead;
  MakeUnit(&cone->rightNormalX, &cone->rightNormalY);

  const float cap = enemy->isTarget ? VISION_RAY_RANGE_TARGET : VISION_RAY_RANGE;
  for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
    /* d = rotate(F, a) */
    const float dx = fx * sRayCos[i] - fy * sRaySin[i];
    const float dy = fx * sRaySin[i] + fy * sRayCos[i];
    const float length = CastRay(enemy, dx, dy, cap);
    cone->rayLengths[i] = length;
    /* translation(E + d len / 2) . R_F . rotation(a) . S, where R_F .
       rotation(a) turns by d and S scales to len x 7: the bar from the
       guard along the ray */
    TRMtx33 turn;
    RotationFromFacing(&turn, dx, dy);
    BuildTurnedTransform(&cone->rayTransforms[i], &turn, length, VISION_STRIP_WIDTH,
                         ex + dx * (length * 0.5f), ey + dy * (length * 0.5f));
  }
}

/* Inside both edges (30 units of tolerance) and nearer than the far corners
   by more than margin. Called by the detection and the chase. */
bool IsInVisionCone(const Enemy *enemy, float px, float py, float margin) {
  const VisionCone *cone = &enemy->cone;
  const float ex = enemy->object.x, ey = enemy->object.y;
  const float left =
      cone->leftNormalX * (px - cone->leftCornerX) + cone->leftNormalY * (py - cone->leftCornerY);
  const float right = cone->rightNormalX * (px - cone->rightCornerX) +
                      cone->rightNormalY * (py - cone->rightCornerY);
  const float cx = cone->leftCornerX - ex, cy = cone->leftCornerY - ey;
  const float ox = px - ex, oy = py - ey;
  return left < VISION_EDGE_TOLERANCE && right < VISION_EDGE_TOLERANCE &&
         cx * cx + cy * cy > ox * ox + oy * oy + margin;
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

/* Sight first, then hearing; see Vision.h. Called every frame by
   UpdateEnemy after the cone. */
void DetectPlayer(Enemy *enemy) {
  Player *player = enemy->player;
  if (!player) return;
  const bool allowed =
      (enemy->state == ENEMY_PATROL || enemy->state == ENEMY_SEARCH) && !enemy->alertLatch;
  const float px = player->object.x, py = player->object.y;
  const float margin = enemy->isTarget ? VISION_MARGIN_TARGET : VISION_MARGIN;
  const float ox = px - enemy->object.x, oy = py - enemy->object.y;
  const float distSq = ox * ox + oy * oy;

  if (allowed && player->health >= 1 && IsInVisionCone(enemy, px, py, margin)) {
    const float dist = sqrtf(distSq);
    /* A player standing on the guard is seen without a line to cast. */
    if (dist <= 0.0f || CastRay(enemy, ox / dist, oy / dist, margin) >= dist)
      AlertEnemy(enemy, player);
    return; /* a wall in the way: neither seen nor heard this frame */
  }
  const float hearing = player->noiseRadius * 0.5f;
  if (allowed && hearing * hearing > distSq) AlertEnemy(enemy, player);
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
