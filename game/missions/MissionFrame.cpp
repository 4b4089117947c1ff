/*******************************************************************************
 * MissionFrame.cpp - Vexlor: the frame logic the three missions share
 *
 * Owns:   gMissions, the mission music, the six state callbacks of every
 *         mission with their argument-free forms, and the in-place restart.
 * Needs:  Mission.h, TileMap (map, walls, ground), Player, MapCollision (the
 *         shot against the map), GameObject (archetypes, drawing), Audio
 *         (music, housekeeping), Cursor, GameClock, GameStates, TREngine.
 * Sections: state, helpers, load, init, update, draw, free and unload,
 *           restart, the argument-free callbacks.
 *
 * One logic runs on three sets of data; what differs is read from the
 * mission's MissionConfig. Places that later parts of the game fill are
 * marked "Later:" with what comes there, in the order the frame runs them.
 * Everything here is safe on a mission whose map was refused: the game is
 * then already leaving (GS_QUIT) and no frame of it runs, but the load, init
 * and unload steps still do.
 ******************************************************************************/
#include "missions/Mission.h"

#include "shell/Cursor.h"
#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"
#include "world/MapCollision.h"

/* ---- state --------------------------------------------------------------------- */
Mission gMissions[MISSION_COUNT];

/* The music of whichever mission runs (one at a time). */
static Sound *sMissionMusic = nullptr;

/* ---- helpers ---------------------------------------------------------------------- */

/* The mission of number n, or null for a number that names none. */
static Mission *MissionNumber(int n) {
  if (n < 1 || n > MISSION_COUNT) return nullptr;
  Mission *mission = &gMissions[n - 1];
  mission->number = n;
  mission->config = &gMissionConfigs[n - 1];
  return mission;
}

Mission *MissionOfState(GameStateId state) {
  if (state < GS_MISSION_1 || state > GS_MISSION_3) return nullptr;
  return MissionNumber(state - GS_MISSION_1 + 1);
}

/* An entry of the mission's archetype table, or null without a table. */
static Archetype *ArchetypeOf(Mission *mission, int id) {
  return mission->archetypes ? &mission->archetypes[id] : nullptr;
}

/* Points the mission's own objects at their archetypes (or at nothing, when
   the table is gone) and the player at the mission's map and overlays. */
static void PointMissionObjects(Mission *mission) {
  Player *player = &mission->player;
  player->object.archetype = ArchetypeOf(mission, ARCH_PLAYER);
  player->shot.object.archetype = ArchetypeOf(mission, ARCH_BULLET);
  mission->aimLine.object.archetype = ArchetypeOf(mission, ARCH_TRAJECTORY);
  mission->hitFlashOverlay.archetype = ArchetypeOf(mission, ARCH_DETECTED);
  mission->alertOverlay.archetype = ArchetypeOf(mission, ARCH_DAMAGE);
  mission->bombGuide.archetype = ArchetypeOf(mission, ARCH_BOMB_GUIDE);
  mission->fade.archetype = ArchetypeOf(mission, ARCH_BLACK_SCREEN);
  player->hitFlashOverlay = &mission->hitFlashOverlay;
  player->bombGuide = &mission->bombGuide;
  player->mapRows = &mission->map.rows;
  player->mapWidth = &mission->map.width;
  player->mapHeight = &mission->map.height;
}

/* True when the map has a cell the player can start on. */
static bool MapHasStartCell(const TileMap *map) {
  for (int r = 0; map->rows && r < map->height; ++r)
    for (int c = 0; c < map->width; ++c)
      if (map->rows[r][c].type == TILE_PLAYER_START) return true;
  return false;
}

/* ---- load ------------------------------------------------------------------------- */

/* StateLoad of mission n: everything that comes from files. A map that
   cannot be used ends the game (the rest of the load is then skipped). */
void MissionLoad(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  const MissionConfig *config = mission->config;

  /* 1. */
  mission->wallCount = 0;
  mission->enemyCount = 0;
  mission->itemCount = 0;
  mission->fadeInDone = 0;
  /* Later: missions 2 and 3 reset their objectives here (count, font; for
     mission 2 also the blast-sound flag and the escape timer). */

  /* 2 - 3. */
  mission->archetypes = BuildArchetypeTable();
  PointMissionObjects(mission);
  SetUpGameObject(&mission->hitFlashOverlay, ArchetypeOf(mission, ARCH_DETECTED),
                  MISSION_OVERLAY_WIDTH, MISSION_OVERLAY_HEIGHT);
  SetUpGameObject(&mission->alertOverlay, ArchetypeOf(mission, ARCH_DAMAGE), 1290.0f, 730.0f);
  SetUpGameObject(&mission->bombGuide, ArchetypeOf(mission, ARCH_BOMB_GUIDE), 250.0f, 250.0f);
  SetUpGameObject(&mission->fade, ArchetypeOf(mission, ARCH_BLACK_SCREEN), MISSION_OVERLAY_WIDTH,
                  MISSION_OVERLAY_HEIGHT);
  SetUpGameObject(&mission->aimLine.object, ArchetypeOf(mission, ARCH_TRAJECTORY), 0.0f, 1.0f);

  /* 4. The map, its walls and items. */
  if (!LoadTileMap(config->mapFile, mission->archetypes, &mission->map, &mission->walls,
                   &mission->wallCount, &mission->items, &mission->itemCount))
    return;
  if (!MapHasStartCell(&mission->map)) {
    QuitOnBrokenData(config->mapFile, "the map has no start cell (code 2)");
    return;
  }

  /* 5. Later: the guards (LoadEnemies with the mission's two enemy files,
     then their paths' room for every cell of the map). */

  /* 6. */
  CreateBackground(&mission->background, &mission->backgroundArchetype);

  /* 7 - 12. Later: the end-of-mission overlays, the exit marker, the
     explosion effect, the HUD, the use prompt and, for missions 2 and 3, the
     objective sites. */

  /* 13. */
  StartMusic(&sMissionMusic, RES_AUDIO "l1bm.ogg");

  /* 14. Later: the guard-death and shot-blast sounds of the shot
     resolution. */
}

/* ---- init ------------------------------------------------------------------------- */

/* StateInit of mission n: the starting state of a run. */
void MissionInit(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  Player *player = &mission->player;

  /* 1. */
  mission->won = 0;
  mission->fadeInDone = 0;
  mission->explosionActive = false;
  mission->explosionTime = 1.0;

  /* 2 - 3. */
  SetUpPlayer(player, &mission->aimLine);
  PlacePlayerAtStart(player, &mission->map);
  player->inventoryCount = 0;
  for (int i = 0; i < INVENTORY_CAPACITY; ++i) player->inventory[i] = 0;
  player->ammo = mission->config->startAmmo;
  /* The camera starts on the player, so the first frame already shows the
     start (and not wherever the previous screen left the camera). */
  TRGfxSetCamPosition(player->object.x, player->object.y);

  /* 4. Later: every guard's per-run set-up (InitEnemy with the player), each
     then given the mission's map. */

  /* 5. */
  mission->alertOverlay.texOffsetU = 0.0f;
  mission->alertOverlay.texOffsetV = 0.0f;
  mission->alertOverlay.transparency = 0.0f;
  mission->alertPulseClock = 0.0;

  /* 6. Later: the end-of-mission overlays' starting values. */

  /* 7. Black, to fade in from. */
  GameObject *fade = &mission->fade;
  fade->x = 0.0f;
  fade->y = 0.0f;
  fade->timer = 0.0;
  fade->texOffsetU = 0.0f;
  fade->texOffsetV = 0.0f;
  fade->scaleX = MISSION_OVERLAY_WIDTH;
  fade->scaleY = MISSION_OVERLAY_HEIGHT;
  fade->transparency = 1.0f;
}

/* ---- update ----------------------------------------------------------------------- */

/* StateUpdate of mission n: one frame of the world. The ground is drawn
   first, beneath everything. While won or paused only the fade runs. */
void MissionUpdate(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  Player *player = &mission->player;
  const float dt = (float)GameFrameTime();

  /* 1 - 2. */
  UpdateAudio();
  DrawBackground(&mission->background);

  /* 3 - 4. The screen clears from black in one second; the fade never goes
     below clear (a negative transparency would brighten the whole picture). */
  GameObject *fade = &mission->fade;
  BuildObjectTransformAt(fade, player->object.x, player->object.y);
  if (fade->transparency > 0.0f && !mission->fadeInDone) {
    fade->transparency -= dt;
    if (fade->transparency < 0.0f) fade->transparency = 0.0f;
  } else {
    mission->fadeInDone = 1;
  }

  /* 5. */
  if (mission->won || gGamePaused) return;

  /* 6. */
  if (player->health < 1) {
    player->canMove = 0;
    player->canAim = 0;
  }

  /* 7. Later: the HUD's update (with 0 in mission 1, the objective count in
     missions 2 and 3). */
  /* 8. Later: the alert overlay's pulse. */

  /* 9 - 11. */
  UpdatePlayerAim(player, &mission->aimLine);
  UpdatePlayerMovement(player);
  UpdateWalls(mission->walls, mission->wallCount);

  /* 12. Later: every item in order (pick-ups, throws, blasts). */
  /* 13. Later: mission 1's target guard (the last guard) and its objective. */
  /* 14. Later: every guard's update; mission 3 tests after each whether it
     spotted the player, and fails the mission after the loop. */

  /* 15. */
  UpdateShotAgainstMap(&player->shot, &mission->map);

  /* 16. Later: the shot resolution (an explosive shot's wall blast, the shot
     against the guards with kills and blasts). */
}

/* ---- draw ------------------------------------------------------------------------- */

/* StateDraw of mission n: the frame's picture, over the ground the update
   drew. Runs while paused and after the win too. */
void MissionDraw(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  Player *player = &mission->player;

  /* 1. Later: the exit marker and the win test. */
  /* 2. Later: the guards, each with its cone and shot (chasing guards give up
     while the player is down). */
  /* 3. Later: the items. */

  /* 4 - 7. */
  DrawGameObject(&mission->aimLine.object);
  DrawGameObject(&player->object);
  if (player->shot.active) DrawGameObject(&player->shot.object);
  DrawWalls(mission->walls, mission->wallCount);

  /* 8. Later: missions 2 and 3 draw their objective sites. */

  /* 9 - 10. The full-screen overlays are skipped while clear: blended at
     transparency 0 they leave every pixel as it is, and each would cost a
     whole screen of fill. */
  if (mission->hitFlashOverlay.transparency > 0) DrawGameObject(&mission->hitFlashOverlay);
  if (mission->alertOverlay.transparency > 0) DrawGameObject(&mission->alertOverlay);

  /* 11. Down: no shake. Later: the death sequence. */
  if (player->health <= 0) player->shaking = 0;

  /* 12. Won: Enter leads to the level select. Later: the win sequence, and
     otherwise the HUD. */
  if (mission->won) {
    if (TRInputCheckTriggered(TR_KEY_RETURN)) gGameStateNext = GS_LEVEL_SELECT;
  }

  /* 13. Later: the explosion effect while it shows. */
  /* 14. Later: mission 2's escape phase, mission 3's texts. */

  /* 15. Skipped once clear, as the overlays above. */
  if (mission->fade.transparency > 0) DrawGameObject(&mission->fade);

  /* 16. Later: the use prompt above the player while asked for. The request
     holds for one frame. */
  player->showUsePrompt = 0;

  /* 17. */
  DrawGameCursor(&player->object);
}

/* ---- free and unload -------------------------------------------------------------- */

/* StateFree of the three missions: the music stops. Not run by an in-place
   restart. */
void MissionFree(void) { StopMusic(&sMissionMusic); }

/* StateUnload of mission n: releases what MissionLoad built. Safe on a
   mission whose load stopped early, and when run twice. */
void MissionUnload(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  FreeArchetypeTable(&mission->archetypes);
  PointMissionObjects(mission); /* nothing points into the freed table */
  FreeArchetype(&mission->backgroundArchetype);
  mission->background.archetype = nullptr;
  FreeTileMap(&mission->map, &mission->walls, &mission->wallCount, &mission->items,
              &mission->itemCount);
  /* Later: each guard's route and the guard array (count 0); the
     end-of-mission overlays; the exit marker; the explosion effect; the HUD;
     the use prompt; missions 2 and 3: the objective sites. */
}

/* ---- restart ---------------------------------------------------------------------- */

/* Unload, load, init of mission n, in the middle of a frame: the rest of the
   frame runs on the fresh mission. The music starts again from its
   beginning. */
void RestartMission(int n) {
  MissionUnload(n);
  MissionLoad(n);
  MissionInit(n);
}

/* ---- the argument-free callbacks (installed by the state table) --------------------- */
void Mission1Load(void) { MissionLoad(1); }
void Mission1Init(void) { MissionInit(1); }
void Mission1Update(void) { MissionUpdate(1); }
void Mission1Draw(void) { MissionDraw(1); }
void Mission1Unload(void) { MissionUnload(1); }
void Mission2Load(void) { MissionLoad(2); }
void Mission2Init(void) { MissionInit(2); }
void Mission2Update(void) { MissionUpdate(2); }
void Mission2Draw(void) { MissionDraw(2); }
void Mission2Unload(void) { MissionUnload(2); }
void Mission3Load(void) { MissionLoad(3); }
void Mission3Init(void) { MissionInit(3); }
void Mission3Update(void) { MissionUpdate(3); }
void Mission3Draw(void) { MissionDraw(3); }
void Mission3Unload(void) { MissionUnload(3); }
