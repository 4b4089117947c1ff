/*******************************************************************************
 * Vision.h - Vexlor: the guards' cones, sight lines, hearing and the moving
 * box test
 *
 * Owns:   the fan of 180 rays cut by walls with its strip transforms, built
 *         from the guard's ConeShape (Enemy.h), CastRay (the guards' line of
 *         sight), the test of a point against the fan, the detection by
 *         sight and by hearing with its latch, and the test with which shots
 *         meet bodies; the one rule by which a guard hears a sound, and the
 *         notice of a gunshot, a blast and a fallen colleague.
 * Needs:  Enemy (ConeShape, EnterEnemyState), Player (the hearing reach),
 *         GridRay, TileMap, GameObject, Shot (the way a shot went in a
 *         frame).
 * Sections: sight lines, the cone, detection, sounds and bodies, moving
 *           boxes.
 ******************************************************************************/
#ifndef VEXLOR_VISION_H
#define VEXLOR_VISION_H

#include "enemies/Enemy.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float VISION_STRIP_WIDTH = 7.0f; /* a drawn strip, across its ray */

/* ---- sight lines ---------------------------------------------------------- */

/* Distance from the guard along the unit direction (dx, dy) to the first wall
   of its map (the grid walk of GridRay.h; cells outside the map are walls),
   never more than cap; cap when the walk finds none. Called by the cone, the
   hearing and the chase. */
float CastRay(const Enemy *enemy, float dx, float dy, float cap);

/* ---- the cone ------------------------------------------------------------- */

/* The shape a guard sees with: ENEMY_TARGET_CONE for mission 1's target,
   ENEMY_GUARD_CONE for every other guard. */
inline const ConeShape &ConeShapeOf(const Enemy *enemy) {
  return enemy->isTarget ? ENEMY_TARGET_CONE : ENEMY_GUARD_CONE;
}

/* The angle of ray i (0 .. ENEMY_RAY_COUNT - 1) from the facing, in radians:
   -halfAngle for the first, +halfAngle for the last, evenly between. */
float ConeRayAngle(const ConeShape *shape, int i);

/* Builds the guard's fan from its position, facing and ConeShapeOf: every
   ray's length (the reach, or the distance to the first wall) and the strip
   drawn along it, a bar from the guard as long as the ray and 7 units wide.
   Called every frame by UpdateEnemy, before anything reads the cone. */
void UpdateVisionCone(Enemy *enemy);

/* As UpdateVisionCone, but the rays and strips are left as they were (and
   raysCast false) when nothing can read them this frame: the player farther
   from the guard than the reach (so the sight test, which is asked only
   about him, finds him out of sight whatever the rays) and the fan's box
   farther than VISION_FAN_SCREEN_MARGIN from the screen (so it is not
   drawn; the drawing leaves out a fan whose rays were not cast). Its shape,
   origin and facing are this frame's either way, and NoticeFallenGuards
   casts a fan left out, from that origin, for a body within its reach.
   Called every frame by UpdateEnemy. */
constexpr float VISION_FAN_SCREEN_MARGIN = 400.0f;
void UpdateVisionConeAsNeeded(Enemy *enemy);

/* True when (px, py) lies in the cone as last built: within halfAngle of the
   facing and no farther from the guard than the ray nearest its bearing
   (which the reach and the walls have cut). A point on the guard itself is
   in it. This is what the drawn cone covers, up to half a strip's width at
   its edges. Called by the detection, the alert and the chase. */
bool IsInSight(const Enemy *enemy, float px, float py);

/* ---- detection ------------------------------------------------------------ */

/* True for a guard that notices what goes on: patrolling, searching or
   returning, without its latch (the three states in which a guard looks
   and listens alike). Read by the detection and by the notice of sounds
   and bodies. */
bool GuardIsWatchful(const Enemy *enemy);

/* The one rule of hearing: true when the guard stands within reach of the
   point (x, y) where a sound is made and no building stands on the line
   between them. Sound stops at the walls that stop sight, inside the cone
   and out of it, whatever the sound: the sprint's noise ring (reach
   PlayerHearingReach, the ring as drawn), a gunshot or a blast
   (SHOT_HEARD_REACH). */
bool GuardHearsSound(const Enemy *enemy, float x, float y, float reach);

/* A watchful guard (GuardIsWatchful) detects a living player whose body
   touches its own (GuardTouchesPlayer) or who is in its cone (IsInSight),
   or any player whose noise ring it hears (GuardHearsSound at
   PlayerHearingReach: the ring as it is drawn this frame).
   On detection: the player's hitFlash, ENEMY_ALERTED entered (previousState
   saved, the latch set) turned toward the player, the last known tile the
   player's, the cause sight or sprint. Called every frame by UpdateEnemy
   after the cone. */
void DetectPlayer(Enemy *enemy);

/* ---- sounds and bodies ------------------------------------------------------ */

/* A sound the player's weapon makes at (x, y): every watchful guard that
   hears it (GuardHearsSound at SHOT_HEARD_REACH) is alerted. A gunshot
   (cause ALERT_CAUSE_SHOT) sounds where the player stands, and the alert
   turns toward him as for his sprint (the last known tile his); a blast
   (ALERT_CAUSE_BLAST) sounds where it bursts, and the alert turns toward
   that point (the last known tile the blast's). Called by the mission
   update in the frame the player fires (after his aiming step, before the
   guards' own steps) and by the blast. */
void HearWeaponSound(Enemy *enemies, int count, float x, float y, AlertCause cause);

/* A watchful guard that has in its cone (IsInSight, as last built) the
   body of a dead colleague not yet found is alerted (ALERT_CAUSE_BODY),
   turning toward the body, the last known tile the body's; the body is
   found then, and alerts nobody again. The first such body in array order
   counts. Called by the mission update after each guard's UpdateEnemy. */
void NoticeFallenGuards(Enemy *enemy, Enemy *enemies, int count);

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
