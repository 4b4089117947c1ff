/*******************************************************************************
 * Objectives.cpp - Vexlor: objective sites, mission 2's escape and blast,
 * mission 3's spotted failure, and the mission texts.
 *
 * Owns:   nothing of its own: it works on the Mission record it is handed.
 * Needs:  GameObject (LoadArchetype, FreeArchetype, SetUpGameObject,
 *         BuildObjectTransformAt, DrawGameObject), TileMap (TileAt), Audio
 *         (PlayEffect), Controls (use: E, the pad's A), GameClock
 *         (GameFrameTime, GameStepTime), TREngine (TRGfxCreateFont,
 *         TRGfxDestroyFont, TRGfxPrint, render state).
 * Sections: load and release (with the objective cells kept), objective
 *           sites, escape, spotted failure, mission texts.
 ******************************************************************************/
#include "missions/Objectives.h"

#include <cstdio>
#include <cstring>

#include "shell/Controls.h"
#include "shell/GameClock.h"

/* Where the texts stand relative to the player (left end of the baseline):
   the countdown and the reminder in the screen's bottom-right corner,
   outside the band the HUD keeps clear around the player (HUD_CLEAR_REACH);
   "Detected!" over him, as the mission fades out. */
static const float ESCAPE_TEXT_DX = 330.0f, ESCAPE_TEXT_DY = -330.0f;
static const float SPOTTED_TEXT_DX = -80.0f, SPOTTED_TEXT_DY = -20.0f;
static const float STEALTH_TEXT_DX = 350.0f, STEALTH_TEXT_DY = -295.0f;
static const float NO_KILLS_TEXT_DX = 350.0f, NO_KILLS_TEXT_DY = -337.0f;

/* ---- load and release ----------------------------------------------------- */

/* The objective reset. Called by the mission load. */
void ResetObjectives(Mission *mission) {
  if (mission == nullptr) return;
  mission->objectiveCount = 0;
  if (mission->font != 0) TRGfxDestroyFont(mission->font);
  mission->font = 0;
  const MissionConfig *config = mission->config;
  if (config != nullptr && config->fontFace != nullptr)
    mission->font = TRGfxCreateFont(config->fontFace, config->fontHeight, true, false);
  mission->blastSoundPlayed = 0;
  mission->escapeTimer = ESCAPE_TIME;
  mission->spotted = 0;
  std::memset(mission->text, 0, sizeof(mission->text));
}

/* The cell at place `at` of the map file's order (the top row first, each
   row left to right), or null past the last cell. */
static Tile *CellInFileOrder(const TileMap *map, int at) {
  if (map == nullptr || map->width <= 0 || at < 0 || at / map->width >= map->height) return nullptr;
  return TileAt(map, at % map->width, map->height - 1 - at / map->width);
}

/* Called by the mission load after the map check. */
void FloorObjectiveCellsBeyond(TileMap *map, int kept) {
  int found = 0;
  for (int at = 0;; ++at) {
    Tile *tile = CellInFileOrder(map, at);
    if (tile == nullptr) return;
    if (tile->type == TILE_OBJECTIVE && ++found > kept) tile->type = TILE_FLOOR;
  }
}

/* Builds the sites' record and places the sites. Called by the mission load. */
bool LoadObjectiveSites(Mission *mission, const TileMap *map) {
  if (mission == nullptr) return false;
  FreeArchetype(&mission->siteArchetype);
  const MissionConfig *config = mission->config;
  if (config != nullptr && config->siteImage != nullptr)
    LoadArchetype(&mission->siteArchetype, 0, config->siteImage, 0.5f);
  for (int i = 0; i < MISSION_SITE_COUNT; ++i) {
    SetUpGameObject(&mission->sites[i], &mission->siteArchetype, 0.0f, 0.0f);
    mission->siteMarks[i] = SITE_MARK_OPEN;
  }

  /* The order of the map file: top row first. */
  int placed = 0;
  for (int at = 0; placed < MISSION_SITE_COUNT; ++at) {
    const Tile *tile = CellInFileOrder(map, at);
    if (tile == nullptr) break;
    if (tile->type != TILE_OBJECTIVE) continue;
    GameObject &site = mission->sites[placed++];
    site.x = tile->centreX;
    site.y = tile->centreY;
    site.scaleX = SITE_SIZE;
    site.scaleY = SITE_SIZE;
    site.texOffsetU = 0.0f;
    site.texOffsetV = 0.0f;
    site.transparency = 1.0f;
  }
  return placed == MISSION_SITE_COUNT;
}

/* Releases the sites' record and the font. Called by the mission unload. */
void FreeObjectives(Mission *mission) {
  if (mission == nullptr) return;
  FreeArchetype(&mission->siteArchetype);
  if (mission->font != 0) TRGfxDestroyFont(mission->font);
  mission->font = 0;
}

/* ---- objective sites ------------------------------------------------------ */

/* Shows and places the sites and takes E at those in reach. Called by the
   mission's end-of-frame steps. */
void UpdateObjectiveSites(Mission *mission, Player *player, bool acceptUse) {
  if (mission == nullptr || player == nullptr) return;
  const bool usePressed = acceptUse && ControlPressed(CONTROL_USE); /* E, or the pad's A */
  const float reach = player->object.radius;
  for (int i = 0; i < MISSION_SITE_COUNT; ++i) {
    GameObject &site = mission->sites[i];
    float &mark = mission->siteMarks[i];
    site.radius = SITE_REACH;
    site.texOffsetU = mark;

    const float dx = player->object.x - site.x, dy = player->object.y - site.y;
    const bool inReach = dx * dx + dy * dy < reach * reach + SITE_REACH * SITE_REACH;
    if (inReach && acceptUse && mark < SITE_MARK_DONE) {
      player->showUsePrompt = 1;
      if (usePressed) {
        mission->objectiveCount += 1;
        mark = SITE_MARK_DONE;
      }
    }

    BuildObjectTransformAt(&site, site.x, site.y);
  }
  if (mission->objectiveCount >= MISSION_SITE_COUNT) player->objectiveDone = 1;
}

/* Called by the mission draw. */
void DrawObjectiveSites(const Mission *mission) {
  if (mission == nullptr) return;
  for (int i = 0; i < MISSION_SITE_COUNT; ++i) DrawGameObject(&mission->sites[i]);
}

/* ---- mission texts (shared by the escape countdown) ----------------------- */

/* Text is drawn with alpha blending at full strength in the texture program,
   whatever the draws before left behind. */
static void SetTextRenderState(void) {
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(1.0f);
}

/* Prints a text in red in the mission font at the player's position plus an
   offset, truncated to whole units. */
static void PrintMissionText(const Mission *mission, const char *text, float dx, float dy) {
  const Player &player = mission->player;
  TRGfxPrint(mission->font, text, static_cast<int>(player.object.x + dx),
             static_cast<int>(player.object.y + dy), 1.0f, 0.0f, 0.0f);
}

/* ---- escape --------------------------------------------------------------- */

/* Mission 2 with its three bombs planted. */
static bool EscapeRuns(const Mission *mission) {
  return mission != nullptr && mission->config != nullptr && mission->config->hasEscape &&
         mission->objectiveCount == MISSION_SITE_COUNT;
}

/* The countdown and the blast. Called by mission 2's end-of-frame steps. */
bool UpdateEscapePhase(Mission *mission, Sound *blastSound) {
  if (!EscapeRuns(mission)) return false;
  const double dt = GameStepTime(); /* 0 while paused: the bombs wait too */
  Player &player = mission->player;

  /* Thirty seconds of frame times added up leave a remainder of the order
     of 1e-13 instead of 0: shown for a frame as "4.21e-13" and putting the
     blast a frame late. Whatever is left below a microsecond is 0. */
  if (!mission->won) mission->escapeTimer -= dt;
  if (mission->escapeTimer < ESCAPE_TIME_RESOLUTION) mission->escapeTimer = 0.0;
  player.detected = 1;

  std::memset(mission->text, 0, sizeof(mission->text));
  std::snprintf(mission->text, sizeof(mission->text), MISSION_TEXT_ESCAPE_FORMAT,
                mission->escapeTimer);

  if (mission->escapeTimer > 0.0) return false;
  player.shaking = 1;
  player.canMove = 0;
  player.canAim = 0;
  mission->fade.transparency += static_cast<float>(dt);
  if (!mission->blastSoundPlayed) {
    PlayEffect(blastSound);
    mission->blastSoundPlayed = 1;
  }
  if (mission->fade.transparency < 1.0f) return false;
  mission->escapeTimer = ESCAPE_TIME;
  mission->objectiveCount = 0;
  return true;
}

/* The countdown on the screen. Called by mission 2's draw. */
void DrawEscapeText(const Mission *mission) {
  if (!EscapeRuns(mission)) return;
  SetTextRenderState();
  PrintMissionText(mission, mission->text, ESCAPE_TEXT_DX, ESCAPE_TEXT_DY);
}

/* ---- spotted failure ------------------------------------------------------ */

/* True for a mission that fails when spotted. */
static bool FailsWhenSpotted(const Mission *mission) {
  return mission != nullptr && mission->config != nullptr && mission->config->failsWhenSpotted;
}

/* The failure begins: spotted, and the screen fades out from what it shows
   now. The opening fade is let go first: were the failure to add to it
   while it is still near black, the restart would follow at once, and a
   guard that sees the start would restart the mission every frame on a
   black screen. From clear, the fade-out takes its full second and the
   picture shows between two restarts. */
static void EnterSpottedFailure(Mission *mission) {
  mission->spotted = 1;
  mission->fade.transparency = 0.0f;
  mission->fadeInDone = 1;
}

/* The spotted test after one guard. Called by mission 3's update. */
void CheckSpotted(Mission *mission, const Enemy *enemy) {
  if (!FailsWhenSpotted(mission) || enemy == nullptr) return;
  /* an alerted guard has noticed the player; a dead one counts as noticed
     too: a kill never goes unseen in this mission */
  const bool noticed = enemy->state == ENEMY_ALERTED || enemy->state == ENEMY_DEAD;
  if (noticed && !mission->spotted) EnterSpottedFailure(mission);
}

/* The fade to black after being spotted. Called by mission 3's update. */
bool UpdateSpottedFailure(Mission *mission) {
  if (!SpottedFailureRuns(mission)) return false;
  mission->fade.transparency += static_cast<float>(GameFrameTime());
  if (mission->fade.transparency < 1.0f) return false;
  mission->objectiveCount = 0;
  mission->spotted = 0;
  return true;
}

/* Whether the failure's fade is running. Called by the mission fade-in. */
bool SpottedFailureRuns(const Mission *mission) {
  return FailsWhenSpotted(mission) && mission->spotted;
}

/* ---- mission texts -------------------------------------------------------- */

/* The two texts of mission 3. Called by mission 3's draw. */
void DrawMissionTexts(const Mission *mission) {
  if (!FailsWhenSpotted(mission)) return;
  SetTextRenderState();
  if (mission->spotted)
    PrintMissionText(mission, MISSION_TEXT_SPOTTED, SPOTTED_TEXT_DX, SPOTTED_TEXT_DY);
  PrintMissionText(mission, MISSION_TEXT_STEALTH, STEALTH_TEXT_DX, STEALTH_TEXT_DY);
  PrintMissionText(mission, MISSION_TEXT_NO_KILLS, NO_KILLS_TEXT_DX, NO_KILLS_TEXT_DY);
}
