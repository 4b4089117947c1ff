/*******************************************************************************
 * MissionFrame.cpp - Vexlor: the frame logic the three missions share
 *
 * Owns:   gMissions, the mission music, the player whose clocks the next
 *         mission takes over, the six state callbacks of every mission with
 *         their argument-free forms, and the in-place restart.
 * Needs:  Mission.h, TileMap (map, walls, ground), Player, Items, Enemy,
 *         EnemyBehaviour (the guards, their shared alert), Vision (a gunshot
 *         heard, a fallen colleague found), GuardBodies (the player kept off
 *         them), EdgeMarkers (their marks), PathSearch,
 *         MapCollision (the shot against the map), ShotResolution (kills and
 *         blasts), EndSequences (exit, alert overlay, use prompt, death and
 *         win), Debrief (the won mission's figures and rating), Hud,
 *         Objectives (sites and the objective cells kept, escape, spotted
 *         failure, texts), ScreenStack (the win's Enter), MissionStats (the
 *         figures counted), ProgressFile (a win kept),
 *         GameObject (archetypes, drawing), Audio (music, housekeeping),
 *         Cursor, GameClock (the frame time, the game clock stepped each
 *         frame), GameStates, TREngine.
 * Sections: state, helpers, load, init, update, draw, free and unload,
 *           restart, the argument-free callbacks.
 *
 * One logic runs on three sets of data; what differs is read from the
 * mission's MissionConfig. The update decides the whole frame: the world's
 * step (skipped while paused or won), then the steps every frame runs (the
 * win, the end sequences, the sites, mission 2's countdown, the prompt);
 * the draw then shows what they left and changes nothing. Everything here
 * is safe on a mission whose map was refused: the game is then already
 * leaving (GS_QUIT) and no frame of it runs, but the load, init and unload
 * steps still do.
 ******************************************************************************/
#include "missions/Mission.h"

#include <stdio.h>

#include "enemies/EnemyBehaviour.h"
#include "enemies/GuardBodies.h"
#include "enemies/PathSearch.h"
#include "enemies/Vision.h"
#include "missions/Debrief.h"
#include "missions/EndSequences.h"
#include "missions/Hud.h"
#include "missions/Objectives.h"
#include "missions/ShotResolution.h"
#include "screens/ScreenStack.h"
#include "shell/Cursor.h"
#include "shell/GameClock.h"
#include "shell/ProgressFile.h"
#include "shell/ResourcePaths.h"
#include "world/MapCollision.h"

/* ---- state --------------------------------------------------------------------- */
Mission gMissions[MISSION_COUNT];

/* The music of whichever mission runs (one at a time). */
static Sound *sMissionMusic = nullptr;

/* The player of the mission started last: the next mission's player takes
   the clocks over from him. */
static const Player *sLastPlayer = nullptr;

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

/* The number of the map's cells of a type. */
static int CountCells(const TileMap *map, int type) {
  int count = 0;
  for (int r = 0; map->rows && r < map->height; ++r)
    for (int c = 0; c < map->width; ++c)
      if (map->rows[r][c].type == type) ++count;
  return count;
}

/* Missions 2 and 3 play on objective sites. */
static bool HasSites(const Mission *mission) { return mission->config->siteImage != nullptr; }

/* Refuses a map the mission cannot be played on: without a start cell,
   without an exit, or (missions 2 and 3) with fewer objective cells than
   the mission has sites (cells beyond the sites' become floor after the
   check). Returns true when the map can be played. */
static bool CheckMissionMap(const Mission *mission) {
  const TileMap *map = &mission->map;
  const char *path = mission->config->mapFile;
  if (CountCells(map, TILE_PLAYER_START) == 0) {
    QuitOnBrokenData(path, "the map has no start cell (code 2)");
    return false;
  }
  if (CountCells(map, TILE_END_POINT) == 0) {
    QuitOnBrokenData(path, "the map has no exit cell (code 8)");
    return false;
  }
  const int sites = CountCells(map, TILE_OBJECTIVE);
  if (HasSites(mission) && sites < MISSION_SITE_COUNT) {
    char problem[128];
    snprintf(problem, sizeof problem,
             "the map has %d objective cell%s (code 3), but the mission needs %d", sites,
             sites == 1 ? "" : "s", MISSION_SITE_COUNT);
    QuitOnBrokenData(path, problem);
    return false;
  }
  return true;
}

/* Mission 1's target is the last guard: it is drawn with the target picture,
   larger, sees farther (ENEMY_TARGET_CONE, through isTarget), and the
   objective is done once it is dead.
   Written every frame, over what InitEnemy set. A mission 1 without guards
   has no target: its objective counts as done (the load said so). */
static void MarkTargetGuard(Mission *mission) {
  Player *player = &mission->player;
  if (mission->enemyCount < 1) {
    player->objectiveDone = 1;
    return;
  }
  Enemy *target = &mission->enemies[mission->enemyCount - 1];
  const bool dead = target->state == ENEMY_DEAD;
  target->isTarget = 1;
  target->object.texOffsetU = 0.0f;
  target->object.scaleX = ENEMY_TARGET_SIZE;
  target->object.scaleY = ENEMY_TARGET_SIZE;
  if (dead) player->objectiveDone = 1;
}

/* ---- load ------------------------------------------------------------------------- */

/* The most pictures a mission's load takes. */
#define MISSION_PICTURES_MAX 40
static_assert(ARCHETYPE_COUNT + HUD_ELEMENT_COUNT + 10 <= MISSION_PICTURES_MAX,
              "room for every picture of a mission's load");

/* Starts finding the mission's font face and decoding its pictures on
   worker threads, in the order the load below takes them, so that the load
   mostly uploads. The ground (TileMap) and explosion (Items) pictures are
   named by their loaders alone; a picture missing from the list is decoded
   where it is loaded, as without the list. */
static void StartMissionLoadAhead(const Mission *mission) {
  const MissionConfig *config = mission->config;
  if (HasSites(mission) && config->fontFace != nullptr)
    TRGfxFontLoadAhead(config->fontFace, true, false); /* as ResetObjectives makes it */
  TRGfxFontLoadAhead(DEBRIEF_FONT_FACE, true, false);  /* as LoadDebrief makes it */
  const char *paths[MISSION_PICTURES_MAX];
  int count = 0;
  for (int i = 0; i < ARCHETYPE_COUNT; ++i) paths[count++] = ArchetypePicturePath(i);
  paths[count++] = RES_IMG "BG2.jpg";
  paths[count++] = END_BAR_TEXTURE_PATH;
  paths[count++] = WIN_PICTURE_TEXTURE_PATH;
  paths[count++] = DEBRIEF_PANEL_TEXTURE_PATH;
  paths[count++] = DEBRIEF_RATINGS_TEXTURE_PATH;
  paths[count++] = EXIT_MARKER_TEXTURE_PATH;
  paths[count++] = RES_IMG "Explosion2.png";
  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) paths[count++] = HudPicturePath(i);
  paths[count++] = USE_PROMPT_TEXTURE_PATH;
  paths[count++] = USE_PROMPT_PAD_TEXTURE_PATH;
  if (HasSites(mission)) paths[count++] = config->siteImage;
  TRGfxTextureLoadAhead(paths, count);
}

/* What MissionLoad does from the files. A map or guard file that cannot be
   used ends the game (the rest of the load is then skipped; the unload
   copes with what was built). */
static void LoadMissionFiles(Mission *mission, int n) {
  const MissionConfig *config = mission->config;

  /* Nothing loaded yet; the objectives afresh. */
  mission->wallCount = 0;
  mission->enemyCount = 0;
  mission->itemCount = 0;
  mission->fadeInDone = 0;
  if (HasSites(mission)) ResetObjectives(mission);

  /* The archetypes, and the mission's own objects on them. */
  mission->archetypes = BuildArchetypeTable();
  PointMissionObjects(mission);
  SetUpGameObject(&mission->hitFlashOverlay, ArchetypeOf(mission, ARCH_DETECTED),
                  MISSION_OVERLAY_WIDTH, MISSION_OVERLAY_HEIGHT);
  SetUpGameObject(&mission->alertOverlay, ArchetypeOf(mission, ARCH_DAMAGE), ALERT_OVERLAY_WIDTH,
                  ALERT_OVERLAY_HEIGHT);
  SetUpGameObject(&mission->bombGuide, ArchetypeOf(mission, ARCH_BOMB_GUIDE), 250.0f, 250.0f);
  SetUpGameObject(&mission->fade, ArchetypeOf(mission, ARCH_BLACK_SCREEN), MISSION_OVERLAY_WIDTH,
                  MISSION_OVERLAY_HEIGHT);
  SetUpGameObject(&mission->aimLine.object, ArchetypeOf(mission, ARCH_TRAJECTORY), 0.0f, 1.0f);

  /* The map, its walls and items. */
  if (!LoadTileMap(config->mapFile, mission->archetypes, &mission->map, &mission->walls,
                   &mission->wallCount, &mission->items, &mission->itemCount))
    return;
  if (!CheckMissionMap(mission)) return;
  FloorObjectiveCellsBeyond(&mission->map, HasSites(mission) ? MISSION_SITE_COUNT : 0);
  UpdateWalls(mission->walls, mission->wallCount); /* placed once: walls do not move */
  BuildItemIndex(&mission->itemIndex, mission->items, mission->itemCount, &mission->map);

  /* The guards (none standing in a wall), the search's room for every cell
     of the map and one pool with room for the longest path the map holds
     for every guard, so no search allocates during a frame. */
  if (!LoadEnemies(&mission->enemies, mission->archetypes, &mission->enemyCount,
                   config->counterFile, config->dataFile))
    return;
  if (!CheckEnemyRoutes(mission->enemies, mission->enemyCount, &mission->map, config->dataFile)) {
    FreeEnemies(&mission->enemies, &mission->enemyCount);
    return;
  }
  const int cells = mission->map.width * mission->map.height;
  ReservePathSearch(cells);
  ReserveEnemyPaths(mission->enemies, mission->enemyCount, PathRoomForMap(&mission->map));
  ReserveGuardMarks(&mission->guardMarks, mission->enemyCount);
  if (config->hasTarget && mission->enemyCount == 0)
    fprintf(stderr,
            "Vexlor: %s: there are no guards, so mission %d has no target; its objective counts "
            "as done\n",
            config->counterFile, n);

  /* The ground, the end overlays and the debrief, the exit, the explosion,
     the HUD, the prompt and the sites. */
  CreateBackground(&mission->background, &mission->backgroundArchetype);
  LoadEndOverlays();
  LoadDebrief();
  LoadExitMarker(&mission->map);
  CreateExplosionEffect();
  LoadHud();
  LoadUsePrompt();
  if (HasSites(mission)) LoadObjectiveSites(mission, &mission->map);

  /* The music and the shots' sounds. */
  StartMusic(&sMissionMusic, RES_AUDIO "l1bm.ogg");
  LoadShotSounds();
}

/* StateLoad of mission n: everything that comes from files, the pictures
   decoded ahead on worker threads meanwhile; what is decoded ahead and not
   taken is freed before the load returns. */
void MissionLoad(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  StartMissionLoadAhead(mission);
  LoadMissionFiles(mission, n);
  TRGfxLoadAheadEnd();
}

/* ---- init ------------------------------------------------------------------------- */

/* StateInit of mission n: the starting state of a run. */
void MissionInit(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  Player *player = &mission->player;

  /* The figures afresh; a run already under way starts again in place
     (the pause menu's restart, the blast, the failure): one restart more. */
  StartMissionStats(&mission->stats, mission->inPlay != 0);
  mission->inPlay = 1;

  /* Not won, not faded in, no explosion. */
  mission->won = 0;
  mission->fadeInDone = 0;
  mission->explosionActive = false;
  mission->explosionTime = 1.0;

  /* The player at the start, empty-handed with the mission's rounds; his
     clocks run on from the mission played last. */
  if (sLastPlayer != nullptr && sLastPlayer != player) player->clocks = sLastPlayer->clocks;
  sLastPlayer = player;
  SetUpPlayer(player, &mission->aimLine);
  PlacePlayerAtStart(player, &mission->map);
  player->inventoryCount = 0;
  for (int i = 0; i < INVENTORY_CAPACITY; ++i) player->inventory[i] = 0;
  player->ammo = mission->config->startAmmo;
  /* The camera starts on the player, so the first frame already shows the
     start (and not wherever the previous screen left the camera). */
  TRGfxSetCamPosition(player->object.x, player->object.y);
  mission->viewX = player->object.x;
  mission->viewY = player->object.y;
  mission->worldStepped = 0;
  mission->deathShows = 0;
  mission->playerPicture = player->object;

  /* The guards, on the mission's map, sharing its alert and counting into
     its figures, none marked. */
  ResetGuardAlert(&mission->guardAlert);
  for (int i = 0; i < mission->guardMarks.count; ++i) mission->guardMarks.shown[i] = 0;
  ResetPlaceMarks(&mission->placeMarks);
  for (int i = 0; i < mission->enemyCount; ++i) {
    InitEnemy(&mission->enemies[i], player);
    mission->enemies[i].map = &mission->map;
    mission->enemies[i].alert = &mission->guardAlert;
    mission->enemies[i].tally = &mission->stats.guards;
  }

  /* The alert overlay clear. */
  mission->alertOverlay.texOffsetU = 0.0f;
  mission->alertOverlay.texOffsetV = 0.0f;
  mission->alertOverlay.transparency = 0.0f;
  mission->alertPulseClock = 0.0;

  InitEndOverlays();

  /* Black, to fade in from. */
  GameObject *fade = &mission->fade;
  fade->x = 0.0f;
  fade->y = 0.0f;
  fade->timer = 0.0;
  fade->texOffsetU = 0.0f;
  fade->texOffsetV = 0.0f;
  fade->scaleX = MISSION_OVERLAY_WIDTH;
  fade->scaleY = MISSION_OVERLAY_HEIGHT;
  fade->transparency = 1.0f;
  /* Placed over the start at once: a restart in the middle of a frame (the
     bombs going off, the spotted failure) draws the rest of that frame
     before any update places it, and that frame must be black too. */
  BuildObjectTransformAt(fade, player->object.x, player->object.y);
}

/* ---- update ----------------------------------------------------------------------- */

/* The exit, and in missions 2 and 3 each site not yet done, marked at the
   screen's edge while off the screen, so the player always knows which way
   is left to go. Called by the world's step after the guards' marks. */
static void MarkPlacesToReach(Mission *mission) {
  UpdatePlaceMark(&mission->placeMarks, PLACE_MARK_EXIT, true, gExitMarker.x, gExitMarker.y,
                  mission->viewX, mission->viewY);
  for (int i = 0; i < MISSION_SITE_COUNT && PLACE_MARK_SITES + i < PLACE_MARK_COUNT; ++i) {
    const bool open = HasSites(mission) && mission->siteMarks[i] < SITE_MARK_DONE;
    UpdatePlaceMark(&mission->placeMarks, PLACE_MARK_SITES + i, open, mission->sites[i].x,
                    mission->sites[i].y, mission->viewX, mission->viewY);
  }
}

/* The world's step, in the order it always ran: the player's aim (a
   gunshot heard by the guards in earshot) and movement (kept off the
   guards' bodies), the items (those the frame can change: ItemIndex),
   mission 1's target, the guards
   (each noticing a fallen colleague in its cone, with the spotted test after
   each, the shared alert settled and the marks of those watching from off
   the screen and of the places left to reach placed after them all, then mission 3's spotted failure, which
   may restart the mission: the rest runs on the fresh mission), the
   player's shot against the guards along the whole way it went this frame
   (a kill is noticed in mission 3), then against the map (a guard beside
   the wall the shot ends in is hit before the wall stops it); last, the
   figures of the step (rounds fired are counted across the aim). The walls
   never move: placed at the load. */
static void StepWorld(Mission *mission, int n) {
  Player *player = &mission->player;
  /* what the step's figures are counted from */
  const bool onAlert = GuardsOnAlert(mission->enemies, mission->enemyCount);
  const int alertsEntered = mission->stats.guards.alertsEntered, health = player->health;

  /* A fallen player stays put. */
  if (player->health < 1) {
    player->canMove = 0;
    player->canAim = 0;
  }

  UpdateHud(player, HasSites(mission) ? mission->objectiveCount : 0);
  UpdateAlertOverlay(player, &mission->alertOverlay, &mission->alertPulseClock);

  const int ammoBefore = player->ammo;
  UpdatePlayerAim(player, &mission->aimLine);
  CountShotsFired(&mission->stats, ammoBefore, player->ammo);
  /* a gunshot: the guards in earshot hear it where he stands */
  if (player->shotFired)
    HearWeaponSound(mission->enemies, mission->enemyCount, player->object.x, player->object.y,
                    ALERT_CAUSE_SHOT);
  const float fromX = player->object.x, fromY = player->object.y;
  UpdatePlayerMovement(player);
  /* the guards keep the player out as walls do; the camera follows him back */
  if (KeepPlayerOffGuards(player, mission->enemies, mission->enemyCount, fromX, fromY))
    TRGfxSetCamPosition(player->object.x + player->shakeOffset, player->object.y);

  UpdateItemsNear(&mission->itemIndex, mission->items, mission->itemCount, player, mission->enemies,
                  mission->enemyCount);

  if (mission->config->hasTarget) MarkTargetGuard(mission);

  for (int i = 0; i < mission->enemyCount; ++i) {
    UpdateEnemy(&mission->enemies[i]);
    NoticeFallenGuards(&mission->enemies[i], mission->enemies, mission->enemyCount);
    CheckSpotted(mission, &mission->enemies[i]);
  }
  SettleSharedAlert(&mission->guardAlert, mission->enemies, mission->enemyCount);
  UpdateGuardMarks(&mission->guardMarks, mission->enemies, mission->enemyCount, mission->viewX,
                   mission->viewY);
  MarkPlacesToReach(mission);
  if (UpdateSpottedFailure(mission)) RestartMission(n);

  ResolvePlayerShot(mission);
  /* mission 3: a guard the shot killed counts as being noticed */
  for (int i = 0; i < mission->enemyCount; ++i) CheckSpotted(mission, &mission->enemies[i]);
  UpdateShotAgainstMap(&player->shot, &mission->map);
  CountWorldStep(&mission->stats, onAlert, alertsEntered, health, player->health);
}

/* The steps every frame runs after the world's, also while paused or won,
   in the order they always ran: the win test (a win kept in the progress),
   the guards still chasing a fallen player, E at the sites (only while the
   player can act: not paused, since the menu has the keys, not down, not
   after the win), the player's picture taken, the death sequence, the win
   sequence and the debrief with its Enter, the explosion effect, mission
   2's countdown and blast (which may restart the mission: the rest runs on
   the fresh mission), the use prompt. */
static void RunMissionEvents(Mission *mission, int n) {
  Player *player = &mission->player;

  /* The frame of the win keeps it in the progress, with the rating its
     figures earned and its time. */
  const bool wasWon = mission->won != 0;
  CheckExitReached(player, &mission->won);
  if (mission->won && !wasWon) KeepMissionWin(n, RateMission(&mission->stats), mission->stats.time);
  for (int i = 0; i < mission->enemyCount; ++i) DropChaseOfFallenPlayer(&mission->enemies[i]);

  if (HasSites(mission)) {
    const bool acceptUse = !gGamePaused && player->health > 0 && !mission->won;
    UpdateObjectiveSites(mission, player, acceptUse);
  }

  /* The player shows as he stood before the death sequence moves him on. */
  mission->playerPicture = player->object;

  /* Down: no shake while carried back. */
  mission->deathShows = player->health <= 0;
  if (mission->deathShows) {
    player->shaking = 0;
    UpdateDeathSequence(player);
  }

  /* Won: Enter leads to the level select, unless a screen over the mission
     (the pause menu) has the keys. */
  if (mission->won) {
    UpdateWinSequence(player);
    UpdateDebrief(mission);
    if (TakeScreenKey(TR_KEY_RETURN)) gGameStateNext = GS_LEVEL_SELECT;
  }

  UpdateExplosionEffect(&mission->explosionActive, &mission->explosionTime);
  if (UpdateEscapePhase(mission, gShotBlastSound)) RestartMission(n);

  /* The prompt asked for this frame shows; the request holds for one frame. */
  PlaceUsePrompt(player);
}

/* StateUpdate of mission n: the game clock's step (none while paused), one
   frame of the world, then the steps every frame runs. While won or paused
   the world stands and only the fade and those steps run (while paused,
   they count a step of 0: nothing timed moves on). A restart in the middle of the frame (mission 3's
   spotted failure, mission 2's blast) leaves the rest of the frame to the
   fresh mission, so nothing read from the mission before it is used after
   it. */
void MissionUpdate(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  Player *player = &mission->player;
  const float dt = (float)GameFrameTime();

  /* Game time: a paused frame adds none, so every wait of the mission
     stands still with it. */
  StepGameClock(gGamePaused != 0);
  CountPlayTime(&mission->stats, GameStepTime(), mission->won != 0);

  /* The frame is seen from where the camera stands now, before anything
     moves it. */
  TRGfxGetCamPosition(&mission->viewX, &mission->viewY);
  UpdateAudio();

  /* The screen clears from black in one second; the fade never goes below
     clear (a negative transparency would brighten the whole picture). While
     the spotted failure darkens the screen the fade-in leaves it be: both
     working on it in the same frame, neither would ever finish (and the
     failure, when it began, let the opening fade go). */
  GameObject *fade = &mission->fade;
  BuildObjectTransformAt(fade, player->object.x, player->object.y);
  if (fade->transparency > 0.0f && !mission->fadeInDone && !SpottedFailureRuns(mission)) {
    fade->transparency -= dt;
    if (fade->transparency < 0.0f) fade->transparency = 0.0f;
  } else {
    mission->fadeInDone = 1;
  }

  mission->worldStepped = !mission->won && !gGamePaused;
  if (mission->worldStepped) StepWorld(mission, n);
  RunMissionEvents(mission, n);
}

/* ---- draw ------------------------------------------------------------------------- */

/* StateDraw of mission n: the frame's picture of what the update left, from
   the bottom up; it changes nothing. The world is drawn from the camera as
   the frame began (the view the first drawing binds), as it always was; the
   texts, which take the camera afresh, and what follows them from where it
   stands now. */
void MissionDraw(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  const Player *player = &mission->player;

  float cameraX = 0.0f, cameraY = 0.0f;
  TRGfxGetCamPosition(&cameraX, &cameraY);
  TRGfxSetCamPosition(mission->viewX, mission->viewY);

  /* The ground, beneath everything, then what the world's step showed. */
  DrawBackground(&mission->background, &mission->map);
  if (mission->worldStepped) {
    DrawPlayerMovementPictures(player);
    DrawBlastCirclesNear(&mission->itemIndex, mission->items, mission->itemCount,
                         player->bombGuide);
  }

  DrawExitMarker();
  for (int i = 0; i < mission->enemyCount; ++i) DrawEnemy(&mission->enemies[i]);
  DrawItemsNear(&mission->itemIndex, mission->items, mission->itemCount);

  DrawGameObject(&mission->aimLine.object);
  DrawGameObject(&mission->playerPicture);
  if (player->shot.active) DrawGameObject(&player->shot.object);
  DrawMapWalls(&mission->map, mission->walls, mission->wallCount);
  if (HasSites(mission)) DrawObjectiveSites(mission);

  /* The full-screen overlays are skipped while clear: blended at
     transparency 0 they leave every pixel as it is, and each would cost a
     whole screen of fill. */
  if (mission->hitFlashOverlay.transparency > 0) DrawGameObject(&mission->hitFlashOverlay);
  if (mission->alertOverlay.transparency > 0) DrawGameObject(&mission->alertOverlay);

  if (mission->deathShows) DrawDeathSequence();
  if (mission->won) {
    DrawWinSequence();
    DrawDebrief();
  } else {
    DrawHud(player, mission->number);
    /* over the HUD: the places left to reach and a guard watching the
       player, when off the screen */
    if (mission->worldStepped) {
      DrawPlaceMark(&mission->placeMarks, PLACE_MARK_EXIT, &gExitMarker);
      for (int i = 0; i < MISSION_SITE_COUNT && PLACE_MARK_SITES + i < PLACE_MARK_COUNT; ++i)
        DrawPlaceMark(&mission->placeMarks, PLACE_MARK_SITES + i, &mission->sites[i]);
      DrawGuardMarks(&mission->guardMarks, mission->enemies, mission->enemyCount,
                     player->bombGuide);
    }
  }
  DrawExplosionEffect();

  TRGfxSetCamPosition(cameraX, cameraY);
  /* the play's own texts give way to the debrief once won */
  if (!mission->won) {
    DrawEscapeText(mission);
    DrawMissionTexts(mission);
  }

  /* Skipped once clear, as the overlays above. */
  if (mission->fade.transparency > 0) DrawGameObject(&mission->fade);
  DrawUsePrompt();
  DrawGameCursor(&player->object);
}

/* ---- free and unload -------------------------------------------------------------- */

/* StateFree of the three missions: the music stops, and no run is under
   way any more (the next init is a fresh start). Not run by an in-place
   restart. */
void MissionFree(void) {
  StopMusic(&sMissionMusic);
  for (int i = 0; i < MISSION_COUNT; ++i) gMissions[i].inPlay = 0;
}

/* StateUnload of mission n: releases what MissionLoad built, in the order
   it was built. Safe on a mission whose load stopped early, and when run
   twice. */
void MissionUnload(int n) {
  Mission *mission = MissionNumber(n);
  if (mission == nullptr) return;
  FreeArchetypeTable(&mission->archetypes);
  PointMissionObjects(mission); /* nothing points into the freed table */
  FreeArchetype(&mission->backgroundArchetype);
  mission->background.archetype = nullptr;
  /* The guards (and their marks) before the map they walk on. */
  FreeGuardMarks(&mission->guardMarks);
  FreeEnemies(&mission->enemies, &mission->enemyCount);
  FreeItemIndex(&mission->itemIndex);
  FreeTileMap(&mission->map, &mission->walls, &mission->wallCount, &mission->items,
              &mission->itemCount);
  FreeEndOverlays();
  FreeDebrief();
  FreeExitMarker();
  FreeExplosionEffect();
  FreeHud();
  FreeUsePrompt();
  if (HasSites(mission)) FreeObjectives(mission); /* the sites and the mission font */
  FreeShotSounds();
}

/* ---- restart ---------------------------------------------------------------------- */

/* Unload, load, init of mission n, in the middle of a frame: the rest of the
   frame runs on the fresh mission. The music starts again from its
   beginning. The fresh start moves the camera, which the renderer takes up
   only when it next binds a program: the program is let go here, so the
   rest of the frame is drawn around the start, where the fresh mission's
   black lies (and not around the old spot, which would flash up for a
   frame between the fade-out and the fade-in). */
void RestartMission(int n) {
  MissionUnload(n);
  MissionLoad(n);
  MissionInit(n);
  TRGfxSetRenderMode(TR_RENDER_NONE);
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
