/*******************************************************************************
 * Player.h - Vexlor: the player
 *
 * Owns:   the Player record with its clocks (walk frames, footsteps,
 *         regeneration, shake: PlayerClocks), the player's three sounds, the per-run
 *         set-up and start placement, the world point under the cursor, the
 *         two per-frame steps (aiming and firing; movement and camera) with
 *         the walk animation, the sprint noise ring, the hit flash and the
 *         camera shake, and drawing what the movement step shows (the noise
 *         ring and the throw target).
 * Needs:  GameObject, Shot, TileMap, MapCollision, Controls (the keys and
 *         the pad as actions), Audio, GameClock (the frame time, game time),
 *         ScreenSize, TREngine (input, camera).
 * Sections: constants, record, sounds, set-up, per-frame steps, drawing.
 *
 * The camera follows the player, so the player is always at the centre of the
 * design screen (ScreenSize.h). Each mission has its own Player; all run this
 * code.
 ******************************************************************************/
#ifndef VEXLOR_PLAYER_H
#define VEXLOR_PLAYER_H

#include "shell/Audio.h"
#include "shell/GameObject.h"
#include "shell/Shot.h"
#include "world/TileMap.h"

/* ---- constants ------------------------------------------------------------ */
constexpr int INVENTORY_CAPACITY = 3; /* throwables carried at most */
constexpr int AMMO_MAX = 8;
constexpr int HEALTH_MAX = 100;
constexpr float PLAYER_SIZE = 50.0f;
constexpr float PLAYER_REACH = 37.0f;       /* object.radius: pick-up reach */
constexpr float PLAYER_WALK_SPEED = 115.0f; /* units per second             */
constexpr float PLAYER_SPRINT_SPEED = 170.0f;
constexpr float PLAYER_NOISE_QUIET = 25.0f;    /* noise radius of a quiet player     */
constexpr float PLAYER_NOISE_LOUDEST = 375.0f; /* after a second's sprint, at most  */
constexpr double PLAYER_RELOAD_TIME = 3.0;
constexpr double PLAYER_REGEN_INTERVAL = 7.5;
constexpr int PLAYER_REGEN_AMOUNT = 3;

/* ---- record --------------------------------------------------------------- */

/* The player's clocks, all 0 at the program's start. One person plays the
   three missions: a mission's player takes them over from the player of the
   mission played last (the mission init does), so they run on from mission
   to mission. */
struct PlayerClocks {
  int footstepFrames;       /* frames since the last sprint footstep     */
  double nextWalkFrameTime; /* game time of the next walk frame          */
  double nextRegenTime;     /* game time of the next health regeneration */
  double shakeTime;         /* how long the camera shake has run         */
};

struct Player {
  GameObject object;              /* ARCH_PLAYER, 50 x 50, radius 37, stepX/Y this frame's step */
  unsigned char objectiveDone;    /* the mission's objective is done            */
  int mouseScreenX, mouseScreenY; /* the pointed point on the design screen, y
                                     down: the cursor, or the pad's point     */
  float padPointX, padPointY;     /* the point the pad steers (design pixels) */
  float spawnX, spawnY;           /* centre of the start cell                   */
  int inventory[INVENTORY_CAPACITY]; /* kinds carried (ITEM_THROWABLE)        */
  int inventoryCount;                /* its length: what counts                    */
  float aimDirX, aimDirY;            /* unit vector from the screen centre to the cursor, y up */
  TRMtx33 facing;                    /* rotation matching the aim direction        */
  Bullet shot;                       /* the player's single shot                   */
  int ammo;                          /* rounds left, at most AMMO_MAX              */
  unsigned char shotCooldown;        /* fired; the reload time has not yet passed  */
  unsigned char shotFired;           /* the shot left the gun in this frame's aiming
                                        step: the guards in earshot hear it  */
  unsigned char canMove;             /* the movement step runs this frame          */
  unsigned char canAim;              /* aiming is allowed (cleared at death)       */
  unsigned char hitFlash;            /* fade the flash overlay in                  */
  unsigned char throwAiming;         /* the throw target follows the cursor        */
  unsigned char throwInProgress;     /* a thrown item has not finished            */
  unsigned char detected;            /* a guard has spotted the player             */
  unsigned char showUsePrompt;       /* show the use prompt this frame             */
  double alertTime;                  /* seconds the alert overlay still shows      */
  double reloadEndTime;              /* game time at which shotCooldown ends       */
  int health;                        /* 0 .. HEALTH_MAX                            */
  Tile ***mapRows;                   /* the mission's TileMap rows, width, height  */
  int *mapWidth;
  int *mapHeight;
  GameObject *hitFlashOverlay; /* full-screen flash, ARCH_DETECTED           */
  GameObject *bombGuide;       /* throw target and noise ring, ARCH_BOMB_GUIDE */
  float noiseRadius;           /* the noise ring's size: guards hear within
                                  half of it (PlayerHearingReach)            */
  float shakeOffset;           /* horizontal camera offset of the shake      */
  unsigned char shaking;       /* the camera shake runs                      */
  PlayerClocks clocks;         /* kept over a restart (the set-up leaves them) */
  /* What the movement step shows in its frame, for the mission draw. */
  GameObject noiseRing;           /* the guide's ring half at the noise radius  */
  unsigned char noiseRingShows;   /* the ring is drawn this frame               */
  TRMtx33 throwTarget;            /* the bomb guide's transform at the cursor   */
  unsigned char throwTargetShows; /* the target is drawn this frame            */
};

/* How far the guards hear the player: half the noise radius, the radius of
   the noise ring as it is drawn. Read by the guards' hearing. */
inline float PlayerHearingReach(const Player *player) { return player->noiseRadius * 0.5f; }

/* The mission's map as the player sees it (a view of the three pointers). */
inline TileMap PlayerMap(const Player *player) {
  TileMap map = {nullptr, 0, 0};
  if (player->mapRows) map.rows = *player->mapRows;
  if (player->mapWidth) map.width = *player->mapWidth;
  if (player->mapHeight) map.height = *player->mapHeight;
  return map;
}

/* ---- sounds --------------------------------------------------------------- */
extern Sound *gFootstepSound; /* "shiftW.ogg"  */
extern Sound *gShotSound;     /* "normalW.ogg" */
extern Sound *gReloadSound;   /* "Reload.ogg"  */

/* ---- set-up --------------------------------------------------------------- */

/* Puts the player, its shot, the hit-flash overlay, the bomb guide and the
   aim line in their starting values (full health, not aiming or throwing,
   noise 25, shot resting at the player, nothing of the movement step shown)
   and creates the three player sounds; the clocks are left as they are. The
   caller has pointed the objects at their archetypes and the map pointers
   at the mission's map. Called by the mission init, then
   PlacePlayerAtStart. */
void SetUpPlayer(Player *player, AimLine *aimLine);

/* Puts the player (and its spawn point) on the centre of the start cell; the
   last start cell scanning rows upwards, columns rightwards, wins. Returns
   false, leaving the position as it was, when the map has none. Called by
   the mission init. */
bool PlacePlayerAtStart(Player *player, const TileMap *map);

/* The world point under the cursor: the camera is on the player, so it lies
   as far from him as the cursor from the screen centre (y up). Used by the
   throw target and the throw. */
void CursorWorldPoint(const Player *player, float *x, float *y);

/* ---- per-frame steps ------------------------------------------------------ */

/* The aiming step, in this order: the aim from the device used last (the
   cursor, or the pad's right stick, which steers the throw target while it
   shows); the body, aim line and boxes placed; aiming with the right button,
   the left trigger or the right stick (the aim line's length) and firing
   with the left button or the right trigger (shotFired says whether the
   shot left the gun this frame); the shot's flight; the reload;
   the regeneration; being down (no moving, aiming or shake); the noise ring
   shrinking while not moving (gone at once when down); the hit flash.
   Called every frame the mission runs, before
   UpdatePlayerMovement. */
void UpdatePlayerAim(Player *player, AimLine *aimLine);

/* Unless aiming or dead: the walk animation, walking and sprinting with the
   map checks, the noise ring where the player now stands, the weapon keys,
   the throw target, the camera shake and the camera. The target it shows is
   kept in the record (throwTarget and its flag, cleared first in every
   call), the ring in noiseRing and its flag (set by whichever step moved the
   ring this frame), for DrawPlayerMovementPictures. Called every frame the
   mission runs, after UpdatePlayerAim. */
void UpdatePlayerMovement(Player *player);

/* The walk frames: standing frame without a walk (W, A, S, D, the pad's
   D-pad or left stick); otherwise the four
   walking frames, faster while sprinting. Called by UpdatePlayerMovement. */
void AnimatePlayerWalk(Player *player);

/* The sprint noise ring: while sprinting and moving it grows at 350 units
   a second up to PLAYER_NOISE_LOUDEST; otherwise (walking, standing,
   aiming) it shrinks at 175 units a second back to PLAYER_NOISE_QUIET, so
   a sprint broken by a still frame stays loud. Shown (noiseRing) with the
   bomb guide's ring half whenever it is larger than quiet, its drawn edge
   at PlayerHearingReach, the size the guards hear this frame. Called by
   UpdatePlayerMovement. */
void UpdateNoiseRing(Player *player);

/* Jitters the camera sideways for 0.15 s. Called by UpdatePlayerMovement
   while shaking. */
void ShakeCamera(Player *player);

/* ---- drawing -------------------------------------------------------------- */

/* Draws what the movement step showed in its frame: the noise ring, then the
   bomb guide at the throw target; nothing when it did not run. Called by the
   mission draw right after the ground. */
void DrawPlayerMovementPictures(const Player *player);

#endif
