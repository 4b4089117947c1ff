/*******************************************************************************
 * ShotResolution.h - Vexlor: what the player's shot does to the guards, and
 * the blast of an explosive shot
 *
 * Owns:   the guard-death sound ("EnemyDeath.ogg") and the shot-blast sound
 *         ("explosionBullet.ogg"), the shot against the guards with its kills,
 *         and the blast with its 360 x 360 kill square (what a line from its
 *         centre reaches unbroken by buildings) and explosion effect.
 * Needs:  Mission (the player's shot, the guards, the map, the explosion
 *         flag), Vision (ShotPathMeetsBox), GridRay (the blast's lines),
 *         Items (the explosion effect),
 *         MapCollision (parking the shot), Audio.
 * Sections: constants, sounds, resolution.
 *
 * Runs once a frame in the mission update, after the shot has moved and
 * before it is checked against the map. A shot of any mode that touches a
 * living guard on its way through the frame kills that guard (with the
 * death sound) and is spent; an explosive shot also blows up there, and
 * blows up just short of the first building it enters. A blast kills every
 * guard in the square around it that no building hides from its centre,
 * whatever the guard was doing, and is heard by the guards in earshot.
 ******************************************************************************/
#ifndef VEXLOR_SHOT_RESOLUTION_H
#define VEXLOR_SHOT_RESOLUTION_H

#include "missions/Mission.h"
#include "shell/Audio.h"

/* ---- constants ------------------------------------------------------------ */
constexpr float SHOT_BLAST_HALF = 180.0f;            /* half side of the kill square   */
constexpr float SHOT_BLAST_SIZE = 300.0f;            /* the explosion effect's size    */
constexpr float PLAYER_SHOT_HALF = SHOT_SIZE / 2.0f; /* half side of its hit square */

/* ---- sounds --------------------------------------------------------------- */
extern Sound *gEnemyDeathSound; /* "EnemyDeath.ogg", on gDeathChannel      */
extern Sound *gShotBlastSound;  /* "explosionBullet.ogg", on gEffectChannel */

/* Creates the two sounds (ones still held are given up first). Called at
   the end of the mission load. */
void LoadShotSounds(void);

/* Gives the two sounds up (one still sounding plays to its end, then is
   freed); safe twice. Called by the mission unload. */
void FreeShotSounds(void);

/* ---- resolution ----------------------------------------------------------- */

/* The blast at (x, y): the explosion effect placed there at 300 x 300 and
   started, the blast sound, and every guard whose centre lies strictly
   within 180 of the point on both axes, with no building on the straight
   line from the point to him (the game's grid walk, WalkGridSegment), is
   dead: a wall shields whoever stands behind it. Then the living guards in
   earshot of the point hear the blast (HearWeaponSound: within
   SHOT_HEARD_REACH, no building between) and are alerted toward it. Called by the shot
   resolution, with a point in the open (a shot a wall ended stands just
   short of it). */
void DetonateShotBlast(Mission *mission, float x, float y);

/* The player's shot this frame, when it flies: the first living guard, in
   array order, whose body box the shot's square meets anywhere along the
   way it went this frame (from where its move began to where it ended) is
   killed with the death sound (an explosive shot also blows up where the
   shot is) and the shot is spent, so no later guard is hit; otherwise an
   explosive shot whose move a wall ended blows up where it stands, just
   short of the wall (or, in a building cell, there), and is spent. Called by
   the mission update after the guards and before UpdateShotAgainstMap, so
   a guard at point-blank range beside a wall is hit before the wall stops
   the shot. */
void ResolvePlayerShot(Mission *mission);

#endif
