/*******************************************************************************
 * ShotResolution.cpp - Vexlor: the player's shot against the guards, kills
 * and blasts.
 *
 * Owns:   gEnemyDeathSound, gShotBlastSound.
 * Needs:  ShotResolution.h, Enemy (EnterEnemyState), Vision (HitBoxOf,
 *         ShotPathMeetsBox), Shot (the way the shot went), Items
 *         (gExplosionEffect), MapCollision (ParkShot), GridRay (the lines
 *         from a blast to the guards), TileMap (cell lookups), Audio (CreateSound, PlayOnChannel), SoundLayer
 *         (RetireSound), ResourcePaths, TREngine (TRMtx33).
 * Sections: sounds, the blast, resolution.
 ******************************************************************************/
#include "missions/ShotResolution.h"

#include "enemies/Vision.h"
#include "shell/ResourcePaths.h"
#include "world/GridRay.h"
#include "world/Items.h"
#include "world/MapCollision.h"

/* ---- sounds --------------------------------------------------------------- */
Sound *gEnemyDeathSound = nullptr;
Sound *gShotBlastSound = nullptr;

/* Called by the mission load. */
void LoadShotSounds(void) {
  CreateSound(&gEnemyDeathSound, RES_AUDIO "EnemyDeath.ogg");
  CreateSound(&gShotBlastSound, RES_AUDIO "explosionBullet.ogg");
}

/* Gives a sound up: one still sounding (the bombs' blast while the mission
   restarts, a guard's death as the mission is left) plays to its end, then
   it is freed. */
static void GiveUpSound(Sound **handle) {
  if (*handle) RetireSound(*handle);
  *handle = nullptr;
}

/* Called by the mission unload. */
void FreeShotSounds(void) {
  GiveUpSound(&gEnemyDeathSound);
  GiveUpSound(&gShotBlastSound);
}

/* ---- the blast ------------------------------------------------------------ */

/* The effect, the sound and the kill square, shielded by buildings: a
   guard dies only when the grid walk from the blast's centre to his finds
   no building boundary before him; then the guards in earshot of the blast
   hear it. Called by the resolution. */
void DetonateShotBlast(Mission *mission, float x, float y) {
  if (mission == nullptr) return;
  gExplosionEffect.x = x;
  gExplosionEffect.y = y;
  TRMtx33Scale(&gExplosionEffect.transform, SHOT_BLAST_SIZE, SHOT_BLAST_SIZE);
  TRMtx33TransApply(&gExplosionEffect.transform, &gExplosionEffect.transform, x, y);
  PlayOnChannel(&gEffectChannel, gShotBlastSound);
  mission->explosionActive = true;

  for (int i = 0; i < mission->enemyCount; ++i) {
    Enemy *enemy = &mission->enemies[i];
    const float dx = enemy->object.x - x, dy = enemy->object.y - y;
    const bool inSquare = dx > -SHOT_BLAST_HALF && dx < SHOT_BLAST_HALF && dy > -SHOT_BLAST_HALF &&
                          dy < SHOT_BLAST_HALF;
    if (inSquare &&
        !WalkGridSegment(&mission->map, x, y, enemy->object.x, enemy->object.y, nullptr))
      EnterEnemyState(enemy, ENEMY_DEAD);
  }
  /* the blast is heard by the living guards in earshot of it */
  HearWeaponSound(mission->enemies, mission->enemyCount, x, y, ALERT_CAUSE_BLAST);
}

/* ---- resolution ----------------------------------------------------------- */

/* Called by the mission update after the guards, before the shot meets the
   map. */
void ResolvePlayerShot(Mission *mission) {
  if (mission == nullptr) return;
  Bullet *shot = &mission->player.shot;
  if (!shot->active) return;
  const bool explosive = shot->mode == SHOT_EXPLOSIVE;
  const float x = shot->object.x, y = shot->object.y;

  /* The guards along the whole way the shot went this frame, before any
     wall it ended in takes it. */
  const ShotPath path = ShotPathThisFrame(shot);
  for (int i = 0; i < mission->enemyCount && shot->active; ++i) {
    Enemy *enemy = &mission->enemies[i];
    if (enemy->state == ENEMY_DEAD) continue;
    const HitBox body = HitBoxOf(&enemy->object);
    if (!ShotPathMeetsBox(&path, PLAYER_SHOT_HALF, &body)) continue;
    if (explosive) DetonateShotBlast(mission, x, y);
    ParkShot(shot);
    EnterEnemyState(enemy, ENEMY_DEAD);
    PlayOnChannel(&gDeathChannel, gEnemyDeathSound);
  }
  if (!shot->active) return;

  /* A wall ended the move (the shot stands just short of it); a cell
     outside the map counts as no building here: the map test that follows
     parks a shot that left the map. */
  const Tile *cell = TileAt(&mission->map, CellOf(x), CellOf(y));
  if (explosive && (shot->wallMet || (cell != nullptr && cell->type == TILE_BUILDING))) {
    DetonateShotBlast(mission, x, y);
    ParkShot(shot);
  }
}
