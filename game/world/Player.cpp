/*******************************************************************************
 * Player.cpp - Vexlor: the player's set-up, aiming and firing, movement and
 * camera
 *
 * Owns:   gFootstepSound, gShotSound, gReloadSound.
 * Needs:  Player.h, MapCollision (the square, the aiming line, the shot's
 *         wall), Controls (the keyboard, the mouse and the pad as actions),
 *         Audio (sounds), GameClock (the capped frame time, game time),
 *         GameObject (the rotation from a facing, drawing), ScreenSize (the
 *         screen centre),
 *         TREngine (input, camera, TRMtx33), ResourcePaths.
 * Sections: sounds, helpers, set-up, aiming and firing, movement, walk
 *           animation, noise ring, camera shake, drawing.
 ******************************************************************************/
#include "world/Player.h"

#include <math.h>

#include "shell/Controls.h"
#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"
#include "shell/ScreenSize.h"
#include "world/MapCollision.h"

/* ---- sounds -------------------------------------------------------------------- */
Sound *gFootstepSound = nullptr;
Sound *gShotSound = nullptr;
Sound *gReloadSound = nullptr;

static const float PLAYER_SET_UP_STEP = 90.0f; /* units per second, until the first move */
static const float SHOT_SPEED = 1000.0f;       /* units per second at firing             */
static const float BOMB_GUIDE_SIZE = 250.0f;
static const float BOMB_GUIDE_REACH = 125.0f;        /* blast radius                           */
static const float NOISE_GROWTH = 350.0f;            /* units per second while sprinting       */
static const float NOISE_SHRINK = 175.0f;            /* units per second otherwise             */
static const float NOISE_RING_U = 0.5f;              /* the ring half of the guide's sheet     */
static const float NOISE_RING_RIM = 125.0f / 128.0f; /* its outer edge, of its half side */
static const float NOISE_RING_SHOWN = 0.75f;         /* the ring's transparency         */
static const float WALK_FRAME_U = 0.2f;
static const float STANDING_FRAME_U = 0.8f;
static const double WALK_FRAME_TIME = 0.5;
static const double SPRINT_FRAME_TIME = 0.2;
static const int FOOTSTEP_FRAMES = 25;   /* a step when the counter is past this   */
static const float SHAKE_SPEED = 360.0f; /* units per second                       */
static const double SHAKE_TIME = 0.15;
static const float HIT_FLASH_PEAK = 0.6f;
static const float HIT_FLASH_SPEED = 4.0f; /* transparency per second                */
static const float HIT_FLASH_FLOOR = 0.1f;

/* With the pad, the point it steers (the throw target) starts this far along
   the aim from the screen centre and moves at up to this speed, in pixels
   of the design screen and pixels a second. */
static const float PAD_POINT_START = 200.0f;
static const float PAD_POINT_SPEED = 600.0f;

/* The noise ring's step (its section below). */
static void StepNoiseRing(Player *player, bool sprinting);

/* ---- helpers ---------------------------------------------------------------------- */
static bool AnyWalkHeld(void) {
  return ControlHeld(CONTROL_WALK_UP) || ControlHeld(CONTROL_WALK_LEFT) ||
         ControlHeld(CONTROL_WALK_DOWN) || ControlHeld(CONTROL_WALK_RIGHT);
}

static float Clamped(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

/* The cursor is measured from the top-left corner of the design screen, y
   down. Called by the throw target and the item throw. */
void CursorWorldPoint(const Player *player, float *x, float *y) {
  *x = player->object.x + (float)(player->mouseScreenX - SCREEN_CENTRE_X);
  *y = player->object.y - (float)(player->mouseScreenY - SCREEN_CENTRE_Y);
}

static void ZeroMatrix(TRMtx33 *matrix) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) matrix->m[r][c] = 0.0f;
}

/* ---- set-up ------------------------------------------------------------------------- */

/* The player, its shot and overlays at the start of a run. The archetype
   pointers and the map pointers the mission set are kept. Called by the
   mission init, before PlacePlayerAtStart. */
void SetUpPlayer(Player *player, AimLine *aimLine) {
  GameObject *body = &player->object;
  body->stepX = body->stepY = (float)GameFrameTime() * PLAYER_SET_UP_STEP;
  ZeroMatrix(&body->transform);
  body->scaleX = body->scaleY = PLAYER_SIZE;
  body->radius = PLAYER_REACH;
  body->texOffsetU = body->texOffsetV = 0.0f;
  body->transparency = 1.0f;
  body->timer = 0.0;
  body->boxMinX = body->boxMinY = body->boxMaxX = body->boxMaxY = 0.0f;
  for (int i = 0; i < 8; ++i) body->cornerCells[i] = 0;

  /* The player starts facing right (the picture's own direction), so a
     cursor resting on the screen centre, which gives no direction, never
     leaves the aim or the shot without one. */
  player->aimDirX = 1.0f;
  player->aimDirY = 0.0f;
  RotationFromFacing(&player->facing, 1.0f, 0.0f);

  player->objectiveDone = 0;
  player->shotCooldown = 0;
  player->shotFired = 0;
  player->hitFlash = 0;
  player->detected = 0;
  player->showUsePrompt = 0;
  player->shaking = 0;
  /* A run never starts in the middle of a throw a previous run left. */
  player->throwAiming = 0;
  player->throwInProgress = 0;
  player->canMove = 1;
  player->canAim = 1;
  player->reloadEndTime = 0.0;
  player->health = HEALTH_MAX;
  player->noiseRadius = PLAYER_NOISE_QUIET;
  player->shakeOffset = 0.0f;
  player->alertTime = 0.0;
  player->noiseRingShows = 0;
  player->throwTargetShows = 0;

  if (player->hitFlashOverlay) {
    player->hitFlashOverlay->scaleX = 1285.0f;
    player->hitFlashOverlay->scaleY = 725.0f;
    player->hitFlashOverlay->transparency = 0.0f;
  }
  if (player->bombGuide) {
    GameObject *guide = player->bombGuide;
    guide->scaleX = guide->scaleY = BOMB_GUIDE_SIZE;
    guide->radius = BOMB_GUIDE_REACH;
    guide->texOffsetU = guide->texOffsetV = 0.0f;
    guide->transparency = 1.0f;
    guide->timer = 0.0;
  }

  InitBullet(&player->shot, player->shot.object.archetype, body->x, body->y);

  if (aimLine) {
    ZeroMatrix(&aimLine->object.transform);
    aimLine->length = AIM_LINE_DEFAULT_LENGTH;
    aimLine->object.transparency = 1.0f;
  }

  /* CreateSound gives up what each handle held, so a restart does not pile
     sounds up. */
  CreateSound(&gFootstepSound, RES_AUDIO "shiftW.ogg");
  CreateSound(&gShotSound, RES_AUDIO "normalW.ogg");
  CreateSound(&gReloadSound, RES_AUDIO "Reload.ogg");
}

/* The last start cell, scanning rows upwards and each row rightwards.
   Called by the mission init. */
bool PlacePlayerAtStart(Player *player, const TileMap *map) {
  bool found = false;
  for (int r = 0; map && map->rows && r < map->height; ++r) {
    for (int c = 0; c < map->width; ++c) {
      const Tile *tile = &map->rows[r][c];
      if (tile->type != TILE_PLAYER_START) continue;
      player->object.x = player->spawnX = tile->centreX;
      player->object.y = player->spawnY = tile->centreY;
      found = true;
    }
  }
  return found;
}

/* ---- aiming and firing ------------------------------------------------------------- */

/* Fires the shot along the aim direction from the player. */
static void FireShot(Player *player, double now, float dt) {
  Bullet *shot = &player->shot;
  shot->active = true;
  /* A piercing shot enters its first wall afresh, however the last one
     ended. */
  shot->pierceState = 1;
  player->ammo -= 1;
  player->shotCooldown = 1;
  player->shotFired = 1;
  player->reloadEndTime = now + PLAYER_RELOAD_TIME;
  shot->object.stepX = player->aimDirX * (dt * SHOT_SPEED);
  shot->object.stepY = player->aimDirY * (dt * SHOT_SPEED);
  shot->object.x = player->object.x;
  shot->object.y = player->object.y;
  shot->rotation = player->facing;
  PlayEffect(gShotSound);
}

/* The hit flash fades in to 0.6 while requested, then out to nothing. */
static void UpdateHitFlash(Player *player, float dt) {
  GameObject *overlay = player->hitFlashOverlay;
  if (overlay == nullptr) return;
  float a = overlay->transparency;
  if (player->hitFlash) {
    if (a >= HIT_FLASH_PEAK) {
      player->hitFlash = 0;
    } else {
      a += HIT_FLASH_SPEED * dt;
    }
  }
  if (!player->hitFlash) {
    if (a > HIT_FLASH_FLOOR) a -= HIT_FLASH_SPEED * dt;
    if (a <= HIT_FLASH_FLOOR) a = 0.0f;
  }
  overlay->transparency = a;
  TRMtx33Scale(&overlay->transform, overlay->scaleX, overlay->scaleY);
  TRMtx33TransApply(&overlay->transform, &overlay->transform, player->object.x, player->object.y);
}

/* The aim direction toward the pointed point (mouseScreenX, mouseScreenY).
   A point on the very centre gives no direction; the previous one is kept. */
static void AimAtPoint(Player *player) {
  TRVec2 toPoint = {(float)(player->mouseScreenX - SCREEN_CENTRE_X),
                    -(float)(player->mouseScreenY - SCREEN_CENTRE_Y)};
  if (toPoint.x != 0.0f || toPoint.y != 0.0f) {
    TRVec2 unit;
    TRVec2Normalize(&unit, &toPoint);
    player->aimDirX = unit.x;
    player->aimDirY = unit.y;
  }
}

/* With the pad: while the throw target shows, the right stick steers the
   pointed point over the screen and the aim follows it, as it follows the
   mouse; otherwise the stick, pushed past its dead zone, turns the aim, and
   the point waits ahead along it for the next target. */
static void AimWithPad(Player *player, float dt) {
  float x = 0.0f, y = 0.0f;
  const bool pushed = PadAimStick(&x, &y);
  if (player->throwAiming) {
    if (pushed) {
      player->padPointX = Clamped(player->padPointX + x * PAD_POINT_SPEED * dt, 0.0f,
                                  (float)(2 * SCREEN_CENTRE_X - 1));
      player->padPointY = Clamped(player->padPointY - y * PAD_POINT_SPEED * dt, 0.0f,
                                  (float)(2 * SCREEN_CENTRE_Y - 1));
    }
  } else {
    if (pushed) {
      TRVec2 stick = {x, y}, unit;
      TRVec2Normalize(&unit, &stick);
      player->aimDirX = unit.x;
      player->aimDirY = unit.y;
    }
    player->padPointX = (float)SCREEN_CENTRE_X + player->aimDirX * PAD_POINT_START;
    player->padPointY = (float)SCREEN_CENTRE_Y - player->aimDirY * PAD_POINT_START;
  }
  player->mouseScreenX = (int)lroundf(player->padPointX);
  player->mouseScreenY = (int)lroundf(player->padPointY);
  if (player->throwAiming) AimAtPoint(player);
}

/* The aim follows the device used last: the mouse's cursor (in pixels of
   the design screen; the engine has divided out the presentation), or the
   pad's right stick. */
static void TakeAim(Player *player, float dt) {
  if (TRInputGetLastDevice() == TR_INPUT_DEVICE_PAD) {
    AimWithPad(player, dt);
    return;
  }
  TRInputGetCursorPosition(&player->mouseScreenX, &player->mouseScreenY);
  AimAtPoint(player);
}

/* The body turned with the aim while alive, the aiming line from the player
   along the aim (as long as the previous frame found it), and the boxes of
   the body and the shot. */
static void PlacePlayer(Player *player, AimLine *aimLine) {
  GameObject *body = &player->object;
  Bullet *shot = &player->shot;
  TRMtx33Scale(&body->transform, body->scaleX, body->scaleY);
  if (player->health > 1) RotationFromFacing(&player->facing, player->aimDirX, player->aimDirY);
  TRMtx33Concat(&body->transform, &body->transform, &player->facing);

  if (aimLine) {
    TRMtx33 *line = &aimLine->object.transform;
    TRMtx33Scale(line, aimLine->length, 1.0f);
    TRMtx33TransApply(line, line, aimLine->length / 2.0f, 0.0f);
    TRMtx33Concat(line, &player->facing, line);
    TRMtx33TransApply(line, line, body->x, body->y);
  }

  TRMtx33TransApply(&body->transform, &body->transform, body->x, body->y);
  body->boxMinX = body->x - body->scaleX / 2.0f;
  body->boxMaxX = body->x + body->scaleX / 2.0f;
  body->boxMinY = body->y - body->scaleY / 2.0f;
  body->boxMaxY = body->y + body->scaleY / 2.0f;
  shot->object.boxMinX = shot->object.x - SHOT_SIZE / 2.0f;
  shot->object.boxMaxX = shot->object.x + SHOT_SIZE / 2.0f;
  shot->object.boxMinY = shot->object.y - SHOT_SIZE / 2.0f;
  shot->object.boxMaxY = shot->object.y + SHOT_SIZE / 2.0f;
}

/* The right button, the left trigger or the right stick (while it does not
   steer the throw target) aim: the aiming line shows and finds its length,
   the walk and the throw target stop. The left button or the right trigger
   fire while aiming. */
static void AimAndFire(Player *player, AimLine *aimLine, float dt) {
  const GameObject *body = &player->object;
  float stickX = 0.0f, stickY = 0.0f;
  const bool stickAims = !player->throwAiming && PadAimStick(&stickX, &stickY);
  if ((ControlHeld(CONTROL_AIM) || stickAims) && player->canAim && !player->shotCooldown) {
    const TileMap map = PlayerMap(player);
    if (aimLine) {
      CastAimRay(body->x, body->y, player->aimDirX, player->aimDirY, aimLine, &map);
      aimLine->object.transparency = 1.0f;
    }
    player->canMove = 0;
    player->throwAiming = 0;
    if (ControlPressed(CONTROL_FIRE) && player->ammo >= 1) FireShot(player, GameTime(), dt);
  } else {
    if (aimLine) aimLine->object.transparency = 0.0f;
    player->canMove = 1;
  }
}

/* The shot in flight moves by its step (MoveShot keeps the way it went,
   which the hit test on the guards takes whole) and stops at the first wall
   that way enters (StopShotAtWall); its transform follows. */
static void FlyShot(Player *player) {
  Bullet *shot = &player->shot;
  if (!shot->active) return;
  MoveShot(shot);
  const TileMap map = PlayerMap(player);
  StopShotAtWall(shot, &map);
  TRMtx33 scale;
  TRMtx33Scale(&scale, SHOT_SIZE, SHOT_SIZE);
  TRMtx33Concat(&shot->object.transform, &scale, &shot->rotation);
  TRMtx33TransApply(&shot->object.transform, &shot->object.transform, shot->object.x,
                    shot->object.y);
}

/* The reload time has passed (in game time): the weapon is ready again, with
   its sound. */
static void FinishReload(Player *player) {
  if (GameTimePassed(player->reloadEndTime) && player->shotCooldown) {
    player->shotCooldown = 0;
    PlayOnChannel(&gEffectChannel, gReloadSound);
  }
}

/* A living, hurt player gains 3 health every 7.5 s of game time, never past
   full. */
static void Regenerate(Player *player) {
  if (player->health < 1 || player->health >= HEALTH_MAX) return;
  const double now = GameTime();
  if (GameTimePassed(player->clocks.nextRegenTime)) {
    player->health += PLAYER_REGEN_AMOUNT;
    if (player->health > HEALTH_MAX) player->health = HEALTH_MAX;
    player->clocks.nextRegenTime = now + PLAYER_REGEN_INTERVAL;
  }
}

/* A fallen player neither moves nor aims, and the shake stops. */
static void StayDown(Player *player) {
  if (player->health >= 1) return;
  player->shaking = 0;
  player->canMove = 0;
  player->canAim = 0;
}

/* The movement step, which moves the noise ring, does not run while aiming
   or down: an aiming player's ring shrinks here as a standing one's does
   (so aiming a frame does not hush a sprint), a fallen player's is gone at
   once. */
static void QuietenWhenStill(Player *player) {
  if (player->canMove) return;
  if (player->health < 1) {
    player->noiseRadius = PLAYER_NOISE_QUIET;
    player->noiseRingShows = 0;
    return;
  }
  StepNoiseRing(player, false);
}

/* The steps in their order. Called every frame the mission runs, before
   UpdatePlayerMovement. */
void UpdatePlayerAim(Player *player, AimLine *aimLine) {
  const float dt = (float)GameFrameTime();
  player->shotFired = 0;
  TakeAim(player, dt);
  PlacePlayer(player, aimLine);
  AimAndFire(player, aimLine, dt);
  FlyShot(player);
  FinishReload(player);
  Regenerate(player);
  StayDown(player);
  QuietenWhenStill(player);
  UpdateHitFlash(player, dt);
}

/* ---- movement --------------------------------------------------------------------- */

/* Called every frame the mission runs, after UpdatePlayerAim. */
void UpdatePlayerMovement(Player *player) {
  player->throwTargetShows = 0;
  if (player->canMove != 1) return;
  const float dt = (float)GameFrameTime();
  GameObject *body = &player->object;

  AnimatePlayerWalk(player);

  /* Sprinting: a faster step and a footstep every 26th frame the sprint is
     held while walking. */
  float step = dt * PLAYER_WALK_SPEED;
  if (ControlHeld(CONTROL_SPRINT)) {
    step = dt * PLAYER_SPRINT_SPEED;
    if (AnyWalkHeld() && player->clocks.footstepFrames > FOOTSTEP_FRAMES) {
      player->clocks.footstepFrames = 0;
      PlayOnChannel(&gEffectChannel, gFootstepSound);
    }
    player->clocks.footstepFrames += 1;
  }
  body->stepX = body->stepY = step;

  /* One axis at a time, each checked at once: a diagonal walk into a wall
     slides along it. The pad's stick walks in the keys' eight directions. */
  const TileMap map = PlayerMap(player);
  if (ControlHeld(CONTROL_WALK_UP)) {
    body->y += step;
    CheckPlayerMove(&map, body, MOVE_UP);
  }
  if (ControlHeld(CONTROL_WALK_DOWN)) {
    body->y -= step;
    CheckPlayerMove(&map, body, MOVE_DOWN);
  }
  if (ControlHeld(CONTROL_WALK_LEFT)) {
    body->x -= step;
    CheckPlayerMove(&map, body, MOVE_LEFT);
  }
  if (ControlHeld(CONTROL_WALK_RIGHT)) {
    body->x += step;
    CheckPlayerMove(&map, body, MOVE_RIGHT);
  }

  /* The ring where the player now stands, as loud as the guards hear him
     this frame. */
  UpdateNoiseRing(player);

  /* The weapon keys, and the pad's next mode (1, 2, 3, then 1 again); the
     flying shot follows the mode chosen. */
  if (ControlPressed(CONTROL_MODE_1)) player->shot.mode = SHOT_NORMAL;
  if (ControlPressed(CONTROL_MODE_2)) player->shot.mode = SHOT_PIERCING;
  if (ControlPressed(CONTROL_MODE_3)) player->shot.mode = SHOT_EXPLOSIVE;
  if (ControlPressed(CONTROL_NEXT_MODE))
    player->shot.mode = player->shot.mode == SHOT_NORMAL     ? SHOT_PIERCING
                        : player->shot.mode == SHOT_PIERCING ? SHOT_EXPLOSIVE
                                                             : SHOT_NORMAL;

  /* Space (or X) shows or hides the throw target. */
  if (ControlPressed(CONTROL_THROW_TARGET)) {
    if (player->throwAiming) {
      player->throwAiming = 0;
    } else if (player->inventoryCount > 0 && !player->throwInProgress) {
      player->throwAiming = 1;
    }
  }
  if (player->throwAiming && player->bombGuide) {
    float targetX = 0.0f, targetY = 0.0f;
    CursorWorldPoint(player, &targetX, &targetY);
    TRMtx33Scale(&player->throwTarget, BOMB_GUIDE_SIZE, BOMB_GUIDE_SIZE);
    TRMtx33TransApply(&player->throwTarget, &player->throwTarget, targetX, targetY);
    player->throwTargetShows = 1;
  }

  if (player->shaking) ShakeCamera(player);
  TRGfxSetCamPosition(body->x + player->shakeOffset, body->y);
}

/* ---- walk animation ------------------------------------------------------------------ */

/* Called by UpdatePlayerMovement. */
void AnimatePlayerWalk(Player *player) {
  float u = player->object.texOffsetU;
  if (!AnyWalkHeld()) {
    player->object.texOffsetU = STANDING_FRAME_U;
    return;
  }
  if (u >= 1.0f) u = 0.0f;
  const double now = GameTime();
  if (GameTimePassed(player->clocks.nextWalkFrameTime)) {
    player->clocks.nextWalkFrameTime =
        now + (ControlHeld(CONTROL_SPRINT) ? SPRINT_FRAME_TIME : WALK_FRAME_TIME);
    u += WALK_FRAME_U;
    if (u >= STANDING_FRAME_U) u = 0.0f;
  }
  player->object.texOffsetU = u;
}

/* ---- noise ring ------------------------------------------------------------------------ */

/* Grows or shrinks the noise radius and places the ring shown: the guide's
   sheet with its ring half, scaled so that the picture's outer edge lies at
   the hearing reach. Called by UpdateNoiseRing and, while the player cannot
   move, by the aiming step. */
static void StepNoiseRing(Player *player, bool sprinting) {
  const float dt = (float)GameFrameTime();
  float radius = player->noiseRadius;
  if (sprinting) {
    radius += dt * NOISE_GROWTH;
    if (radius > PLAYER_NOISE_LOUDEST) radius = PLAYER_NOISE_LOUDEST;
  } else {
    radius -= dt * NOISE_SHRINK;
    if (radius < PLAYER_NOISE_QUIET) radius = PLAYER_NOISE_QUIET;
  }
  player->noiseRadius = radius;
  player->noiseRingShows = 0;
  GameObject *guide = player->bombGuide;
  if (guide == nullptr || radius <= PLAYER_NOISE_QUIET) return;
  GameObject *ring = &player->noiseRing;
  *ring = *guide;
  const float side = 2.0f * PlayerHearingReach(player) / NOISE_RING_RIM;
  TRMtx33Scale(&ring->transform, side, side);
  TRMtx33TransApply(&ring->transform, &ring->transform, player->object.x, player->object.y);
  ring->texOffsetU = NOISE_RING_U;
  ring->texOffsetV = 0.0f;
  ring->transparency = NOISE_RING_SHOWN;
  player->noiseRingShows = 1;
}

/* Sprinting is the sprint control held with a walk. Called by
   UpdatePlayerMovement, after the walk. */
void UpdateNoiseRing(Player *player) {
  StepNoiseRing(player, ControlHeld(CONTROL_SPRINT) && AnyWalkHeld());
}

/* ---- camera shake ----------------------------------------------------------------------- */

/* Called by UpdatePlayerMovement while shaking. */
void ShakeCamera(Player *player) {
  const float dt = (float)GameFrameTime();
  if (player->shakeOffset < 0.0f) {
    player->shakeOffset += SHAKE_SPEED * dt;
  } else {
    player->shakeOffset -= SHAKE_SPEED * dt;
  }
  if (player->clocks.shakeTime > SHAKE_TIME) {
    player->clocks.shakeTime = 0.0;
    player->shaking = 0;
  }
  player->clocks.shakeTime += dt;
}

/* ---- drawing -------------------------------------------------------------------------- */

/* The ring, then the guide at the target. Called by the mission draw after
   the ground. */
void DrawPlayerMovementPictures(const Player *player) {
  if (player->noiseRingShows) DrawGameObject(&player->noiseRing);
  if (player->throwTargetShows && player->bombGuide)
    DrawGameObjectAt(player->bombGuide, &player->throwTarget);
}
