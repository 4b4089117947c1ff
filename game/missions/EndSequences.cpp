/*******************************************************************************
 * EndSequences.cpp - Vexlor: the exit marker and win test, the alert
 * overlay's pulse, the use prompt, the letterbox bars and the death and win
 * sequences.
 *
 * Owns:   gExitMarker, gUsePrompt, gEndBar, gWinPicture and their records,
 *         gEndBarOffset, gEndPhase, and the frame's pictures (gEndBarTop,
 *         gEndBarBottom, gWinPictureShown, gUsePromptShows).
 * Needs:  GameObject (LoadArchetype, FreeArchetype, SetUpGameObject,
 *         BuildObjectTransformAt, DrawGameObject, DrawGameObjectAt), TileMap
 *         (TileAt),
 *         GameClock (GameFrameTime, GameStepTime), TREngine
 *         (TRGfxSetCamPosition, the device used last for the prompt's
 *         button).
 * Sections: shared objects, exit marker, alert overlay, use prompt, end
 *           overlays, letterbox bars, end sequences.
 ******************************************************************************/
#include "missions/EndSequences.h"

#include "shell/GameClock.h"

/* ---- shared objects ------------------------------------------------------- */
Archetype gExitMarkerArchetype = {0, nullptr, nullptr};
GameObject gExitMarker = {};
Archetype gUsePromptArchetype = {0, nullptr, nullptr};
Archetype gUsePromptPadArchetype = {0, nullptr, nullptr};
GameObject gUsePrompt = {};
Archetype gEndBarArchetype = {0, nullptr, nullptr};
GameObject gEndBar = {};
Archetype gWinPictureArchetype = {0, nullptr, nullptr};
GameObject gWinPicture = {};
float gEndBarOffset = 0.0f;
int gEndPhase = END_PHASE_BARS_IN;
TRMtx33 gEndBarTop = {};
TRMtx33 gEndBarBottom = {};
GameObject gWinPictureShown = {};
bool gUsePromptShows = false;

/* ---- exit marker ---------------------------------------------------------- */

/* Builds the marker and finds the exit cell. Called by the mission load. */
bool LoadExitMarker(const TileMap *map) {
  FreeExitMarker();
  LoadArchetype(&gExitMarkerArchetype, 0, EXIT_MARKER_TEXTURE_PATH, 1.0f);
  gExitMarker.archetype = &gExitMarkerArchetype;
  gExitMarker.scaleX = EXIT_MARKER_SIZE;
  gExitMarker.scaleY = EXIT_MARKER_SIZE;
  gExitMarker.texOffsetU = 0.0f;
  gExitMarker.texOffsetV = 0.0f;
  gExitMarker.transparency = 1.0f;

  bool found = false;
  const int width = map ? map->width : 0, height = map ? map->height : 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const Tile *tile = TileAt(map, column, row);
      if (tile == nullptr || tile->type != TILE_END_POINT) continue;
      gExitMarker.x = tile->centreX;
      gExitMarker.y = tile->centreY;
      found = true;
    }
  }
  BuildObjectTransform(&gExitMarker);
  return found;
}

/* A living player with the objective done who stands on the marker wins. A
   fallen player (carried past the exit by the death sequence, or struck down
   on it) does not win while he is down. Called first by the mission's
   end-of-frame steps. */
void CheckExitReached(const Player *player, unsigned char *won) {
  if (player == nullptr || won == nullptr) return;
  const float dx = player->object.x - gExitMarker.x;
  const float dy = player->object.y - gExitMarker.y;
  const float reach = player->object.radius;
  if (dx * dx + dy * dy < reach * reach && player->objectiveDone && player->health >= 1) *won = 1;
}

/* Called by the mission draw. */
void DrawExitMarker(void) { DrawGameObject(&gExitMarker); }

/* Releases the marker. Called by the mission unload. */
void FreeExitMarker(void) { FreeArchetype(&gExitMarkerArchetype); }

/* ---- alert overlay -------------------------------------------------------- */

/* One step of the overlay's pulse. Called by the mission update. */
void UpdateAlertOverlay(Player *player, GameObject *overlay, double *pulseClock) {
  if (player == nullptr || overlay == nullptr || pulseClock == nullptr) return;
  const double dt = GameFrameTime();
  const float step = static_cast<float>(dt);
  float &level = overlay->transparency;

  if (player->detected && player->alertTime > 0.0) {
    if (*pulseClock < ALERT_PULSE_RISE_TIME) {
      if (level < ALERT_PULSE_TOP) level += step;
    } else {
      if (level > ALERT_PULSE_FLOOR) level -= step;
      if (level <= ALERT_PULSE_FLOOR) {
        level = ALERT_PULSE_FLOOR;
        *pulseClock = 0.0;
      }
    }
    *pulseClock += dt;
  } else {
    /* Fades out, and an overlay resting at the pulse floor goes out too
       instead of staying faintly over the screen. */
    if (level > ALERT_PULSE_FLOOR) level -= step;
    if (level <= ALERT_PULSE_FLOOR) level = 0.0f;
    *pulseClock = 0.0;
  }

  /* Placed on the player in every frame, so the overlay still covers the
     whole screen while it fades out behind a player on the move. */
  overlay->scaleX = ALERT_OVERLAY_WIDTH;
  overlay->scaleY = ALERT_OVERLAY_HEIGHT;
  BuildObjectTransformAt(overlay, player->object.x, player->object.y);

  /* Counted down to 0, never below. */
  if (player->alertTime > dt) player->alertTime -= dt;
  else player->alertTime = 0.0;
}

/* ---- use prompt ----------------------------------------------------------- */

/* Builds the prompt: the E key, and the pad's A button. Called by the
   mission load. */
void LoadUsePrompt(void) {
  FreeUsePrompt();
  LoadArchetype(&gUsePromptArchetype, 0, USE_PROMPT_TEXTURE_PATH, 1.0f);
  LoadArchetype(&gUsePromptPadArchetype, 0, USE_PROMPT_PAD_TEXTURE_PATH, 1.0f);
  SetUpGameObject(&gUsePrompt, &gUsePromptArchetype, USE_PROMPT_SIZE, USE_PROMPT_SIZE);
  gUsePrompt.transparency = USE_PROMPT_TRANSPARENCY;
}

/* The prompt over the player's head when asked, with the button of the
   device used last (E, or the pad's A); the request then ends. Called last
   by the mission's end-of-frame steps. */
void PlaceUsePrompt(Player *player) {
  gUsePromptShows = player != nullptr && player->showUsePrompt;
  if (!gUsePromptShows) return;
  const bool pad = TRInputGetLastDevice() == TR_INPUT_DEVICE_PAD;
  gUsePrompt.archetype = pad ? &gUsePromptPadArchetype : &gUsePromptArchetype;
  BuildObjectTransformAt(&gUsePrompt, player->object.x, player->object.y + USE_PROMPT_RAISE);
  player->showUsePrompt = 0;
}

/* Called by the mission draw, before the cursor. */
void DrawUsePrompt(void) {
  if (gUsePromptShows) DrawGameObject(&gUsePrompt);
}

/* Releases the prompt's two pictures. Called by the mission unload. */
void FreeUsePrompt(void) {
  FreeArchetype(&gUsePromptArchetype);
  FreeArchetype(&gUsePromptPadArchetype);
}

/* ---- end overlays --------------------------------------------------------- */

/* Builds the bar and the win picture. Called by the mission load. */
void LoadEndOverlays(void) {
  FreeEndOverlays();
  LoadArchetype(&gEndBarArchetype, 0, END_BAR_TEXTURE_PATH, 0.5f);
  LoadArchetype(&gWinPictureArchetype, 0, WIN_PICTURE_TEXTURE_PATH, 1.0f);
  gEndBar.archetype = &gEndBarArchetype;
  gWinPicture.archetype = &gWinPictureArchetype;
}

/* Puts both sequences at their start. Called by the mission init. */
void InitEndOverlays(void) {
  SetUpGameObject(&gEndBar, &gEndBarArchetype, END_BAR_WIDTH, END_BAR_HEIGHT);
  SetUpGameObject(&gWinPicture, &gWinPictureArchetype, 0.0f, 0.0f);
  gWinPicture.transparency = 0.0f;
  gEndBarOffset = 0.0f;
  gEndPhase = END_PHASE_BARS_IN;
  gUsePromptShows = false;
}

/* Releases both overlays. Called by the mission unload. */
void FreeEndOverlays(void) {
  FreeArchetype(&gEndBarArchetype);
  FreeArchetype(&gWinPictureArchetype);
}

/* ---- letterbox bars ------------------------------------------------------- */

/* Top bar, then bottom bar. Called by both sequences' steps. */
void PlaceLetterboxBars(const Player *player) {
  if (player == nullptr) return;
  gEndBar.scaleX = END_BAR_WIDTH;
  gEndBar.scaleY = END_BAR_HEIGHT;
  gEndBar.texOffsetU = 0.0f;
  gEndBar.texOffsetV = 0.0f;
  const float x = player->object.x, y = player->object.y;
  TRMtx33Scale(&gEndBarTop, gEndBar.scaleX, gEndBar.scaleY);
  TRMtx33TransApply(&gEndBarTop, &gEndBarTop, x, y + END_BAR_DISTANCE + gEndBarOffset);
  TRMtx33Scale(&gEndBarBottom, gEndBar.scaleX, gEndBar.scaleY);
  TRMtx33TransApply(&gEndBarBottom, &gEndBarBottom, x, y - END_BAR_DISTANCE - gEndBarOffset);
}

/* Called by both sequences' drawing. */
void DrawLetterboxBars(void) {
  DrawGameObjectAt(&gEndBar, &gEndBarTop);
  DrawGameObjectAt(&gEndBar, &gEndBarBottom);
}

/* ---- end sequences -------------------------------------------------------- */

/* One frame of the fallen player's way back. Called by the mission's
   end-of-frame steps while his health is 0 or less. */
void UpdateDeathSequence(Player *player) {
  if (player == nullptr) return;
  PlaceLetterboxBars(player);
  const float dt = static_cast<float>(GameStepTime());
  GameObject &body = player->object;

  switch (gEndPhase) {
    case END_PHASE_BARS_IN:
      if (gEndBarOffset > END_BAR_OFFSET_IN) gEndBarOffset -= END_BARS_IN_SPEED * dt;
      else gEndPhase = END_PHASE_CARRY;
      break;

    case END_PHASE_CARRY: {
      if (body.transparency >= 0.1f) {
        body.transparency -= DEATH_FADE_SPEED * dt;
        break;
      }
      /* Glides a fixed share of the remaining way each frame. */
      body.stepX = (player->spawnX - body.x) * (dt * DEATH_CARRY_RATE);
      body.stepY = (player->spawnY - body.y) * (dt * DEATH_CARRY_RATE);
      body.x += body.stepX;
      body.y += body.stepY;
      TRGfxSetCamPosition(body.x, body.y);
      body.transparency = 0.0f;
      const float dx = body.x - player->spawnX, dy = body.y - player->spawnY;
      if (dx * dx + dy * dy < DEATH_ARRIVED_SQUARED) gEndPhase = END_PHASE_REVIVE;
      break;
    }

    case END_PHASE_REVIVE:
      if (body.transparency < 1.0f) body.transparency += DEATH_FADE_SPEED * dt;
      else body.transparency = 1.0f;
      if (gEndBarOffset < 0.0f) {
        gEndBarOffset += END_BARS_OUT_SPEED * dt;
      } else {
        player->canMove = 1;
        player->canAim = 1;
        player->health = HEALTH_MAX;
        gEndBarOffset = 0.0f;
        gEndPhase = END_PHASE_BARS_IN;
      }
      break;

    default: gEndPhase = END_PHASE_BARS_IN; break;
  }
}

/* Called by the mission draw while the player is down. */
void DrawDeathSequence(void) { DrawLetterboxBars(); }

/* One frame of the win: bars, then the picture. Called by the mission's
   end-of-frame steps once won. */
void UpdateWinSequence(const Player *player) {
  if (player == nullptr) return;
  PlaceLetterboxBars(player);
  gWinPicture.texOffsetU = 0.0f;
  gWinPicture.texOffsetV = 0.0f;
  BuildObjectTransformAt(&gWinPicture, player->object.x, player->object.y);
  gWinPictureShown = gWinPicture;

  if (gEndPhase != END_PHASE_BARS_IN) return;
  const float dt = static_cast<float>(GameStepTime());
  if (gEndBarOffset > END_BAR_OFFSET_IN) {
    gEndBarOffset -= END_BARS_IN_SPEED * dt;
    return;
  }
  /* The picture grows at a steady rate and stops at its full size (its own
     pixel size), reached with full opacity one second after the bars are in. */
  gWinPicture.scaleX += WIN_PICTURE_WIDTH * dt;
  gWinPicture.scaleY += WIN_PICTURE_HEIGHT * dt;
  if (gWinPicture.scaleX > WIN_PICTURE_WIDTH) gWinPicture.scaleX = WIN_PICTURE_WIDTH;
  if (gWinPicture.scaleY > WIN_PICTURE_HEIGHT) gWinPicture.scaleY = WIN_PICTURE_HEIGHT;
  if (gWinPicture.transparency < 1.0f) {
    gWinPicture.transparency += dt;
    if (gWinPicture.transparency > 1.0f) gWinPicture.transparency = 1.0f;
  } else {
    gWinPicture.transparency = 1.0f;
    gEndPhase = END_PHASE_CARRY;
  }
}

/* Called by the mission draw once won. */
void DrawWinSequence(void) {
  DrawLetterboxBars();
  DrawGameObject(&gWinPictureShown);
}
