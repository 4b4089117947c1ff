/*******************************************************************************
 * Vision.h - Vexlor: the guards' cones, sight lines, hearing and the moving
 * box test
 *
 * Owns:   the cone geometry, the fan of 180 rays cut by walls with its strip
 *         transforms, CastRay (the guards' line of sight), the cone test, the
 *         detection by sight and by hearing with its latch, and the test with
 *         which shots meet bodies.
 * Needs:  Enemy (EnterEnemyState), Player, GridRay, TileMap, GameObject,
 *         Shot (the way a shot went in a frame).
 * Sections: sight lines, the cone, detection, moving boxes.
 ******************************************************************************/
#ifndef VEXLOR_VISION_H
#define VEXLOR_VISION_H

#include "enemies/Enemy.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float VISION_RAY_RANGE = 350.0f; /* cap of a drawn ray          */
constexpr float VISION_RAY_RANGE_TARGET = 650.0f;
constexpr float VISION_MARGIN = 30000.0f; /* detection margin, squared units */
constexpr float VISION_MARGIN_TARGET = 120000.0f;
constexpr float VISION_EDGE_TOLERANCE = 30.0f;
constexpr float VISION_CORNER_SETBACK = 35.0f;
constexpr float VISION_STRIP_WIDTH = 7.0f;

/* ---- sight lines ---------------------------------------------------------- */

/* Distance from the guard along the unit direction (dx, dy) to the first wall
   of its map (the grid walk of GridRay.h; cells outside the map are walls),
   never more than cap; cap when the walk finds none. Called by the cone, the
   detection, the alert and the chase. */
float CastRay(const Enemy *enemy, float dx, float dy, float cap);

/* ---- the cone ------------------------------------------------------------- */

/* Rebuilds the far corners and edge normals from the guard's position,
   facing, cone length and width, then the 180 rays (-45 to +44.5 degrees in
   steps of 0.5) with their lengths and strip transforms. Called every frame
   by UpdateEnemy. */
void UpdateVisionCone(Enemy *enemy);

/* True when (px, py) lies inside the guard's cone as last built: within 30
   units outside each edge and nearer than the far corners by more than
   margin (squared units). Called by the detection and the chase. */
bool IsInVisionCone(const Enemy *enemy, float px, float py, float margin);

/* ---- detection ------------------------------------------------------------ */

/* A patrolling or searching guard without its latch detects a living player
   in its cone with a clear line, or any player within half the noise radius
   (a wall in the way of a player in the cone hides him from both). On
   detection: the player's hitFlash, ENEMY_ALERTED entered (previousState
   saved, the latch set), the last known tile the player's. Called every
   frame by UpdateEnemy after the cone. */
void DetectPlayer(Enemy *enemy);

/* ---- moving boxes --------------------------------------------------------- */
struct HitBox {
  float minX, minY, maxX, maxY;
};

/* The box of an object's box fields. */
inline HitBox HitBoxOf(const GameObject *object) {
  HitBox box = {object->boxMinX, object->boxMinY, object->boxMaxX, object->boxMaxY};
  return box;
}

/* True when boxes a and b, each moving by its per-frame step, overlap now or
   during the frame (a time window of dt seconds). On an axis where the
   relative motion is exactly 0 the boxes must already overlap on that axis.
   Called for guard shots against the player and the player's shot against
   the guards. */
bool MovingBoxesOverlap(const HitBox *a, float stepAX, float stepAY, const HitBox *b, float stepBX,
                        float stepBY, float dt);

/* True when a shot, a square of half side `half` centred on its way, meets
   the box anywhere along the way it went this frame (its start and its end
   included); the box stands as it is. Called for guard shots against the
   player and the player's shot against the guards, before the map ends the
   shot. */
bool ShotPathMeetsBox(const ShotPath *path, float half, const HitBox *box);

#endif
