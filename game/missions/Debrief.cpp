/*******************************************************************************
 * Debrief.cpp - Vexlor: the won mission's figures and rating on its end screen
 *
 * Owns:   the two panels and their records, the debrief's font, the frame's
 *         text of the figures.
 * Needs:  Debrief.h, EndSequences (gWinPictureShown), GameObject, TREngine.
 * Sections: state, loading and release, the frame's step, drawing.
 ******************************************************************************/
#include "missions/Debrief.h"

#include <stdio.h>

#include "missions/EndSequences.h"

/* ---- state ------------------------------------------------------------------------- */
static Archetype sPanelArchetype = {0, nullptr, nullptr};
static Archetype sRatingsArchetype = {0, nullptr, nullptr};
static GameObject sPanel = {};  /* the figures, left of the win picture   */
static GameObject sRating = {}; /* the rating, right of it                */
static int sFont = 0;           /* TRGfxCreateFont handle, 0 for none     */

/* what the frame shows: each row's value and where its text starts */
static char sRowText[DEBRIEF_ROW_COUNT][DEBRIEF_VALUE_SIZE];
static int sRowX = 0, sRowY[DEBRIEF_ROW_COUNT];
static float sShown = 0.0f; /* the panels' and the text's transparency */

/* ---- loading and release ----------------------------------------------------------- */

/* Called by the mission load. */
void LoadDebrief(void) {
  FreeDebrief();
  LoadArchetype(&sPanelArchetype, 0, DEBRIEF_PANEL_TEXTURE_PATH, 1.0f);
  LoadArchetype(&sRatingsArchetype, 0, DEBRIEF_RATINGS_TEXTURE_PATH, 1.0f / 3.0f);
  SetUpGameObject(&sPanel, &sPanelArchetype, DEBRIEF_PANEL_WIDTH, DEBRIEF_PANEL_HEIGHT);
  SetUpGameObject(&sRating, &sRatingsArchetype, DEBRIEF_PANEL_WIDTH, DEBRIEF_PANEL_HEIGHT);
  sPanel.transparency = sRating.transparency = sShown = 0.0f;
  sFont = TRGfxCreateFont(DEBRIEF_FONT_FACE, DEBRIEF_FONT_HEIGHT, true, false);
}

/* Called by the mission unload. */
void FreeDebrief(void) {
  FreeArchetype(&sPanelArchetype);
  FreeArchetype(&sRatingsArchetype);
  sPanel.archetype = nullptr;
  sRating.archetype = nullptr;
  if (sFont != 0) TRGfxDestroyFont(sFont);
  sFont = 0;
}

/* ---- the frame's step ---------------------------------------------------------------- */

void FormatDebriefRow(const MissionStats *stats, int row, char *text, int size) {
  const GuardTally &guards = stats->guards;
  const int figures[DEBRIEF_ROW_COUNT] = {0,
                                          guards.detections,
                                          stats->alerts,
                                          stats->shots,
                                          guards.kills,
                                          guards.stuns,
                                          stats->damage,
                                          stats->restarts};
  if (row == 0 && size > 0) {
    FormatPlayTime(stats->time, text, (size_t)size);
  } else if (row > 0 && row < DEBRIEF_ROW_COUNT) {
    snprintf(text, (size_t)size, "%d", figures[row]);
  } else if (size > 0) {
    text[0] = 0;
  }
}

/* Called by the mission's end-of-frame steps once won. */
void UpdateDebrief(const Mission *mission) {
  if (mission == nullptr) return;
  const float x = mission->player.object.x, y = mission->player.object.y;
  sShown = gWinPictureShown.transparency;
  sPanel.transparency = sRating.transparency = sShown;
  const int rating = RateMission(&mission->stats);
  sRating.texOffsetU = (float)(rating - RATING_OPERATIVE) / 3.0f;
  BuildObjectTransformAt(&sPanel, x - DEBRIEF_PANEL_DX, y);
  BuildObjectTransformAt(&sRating, x + DEBRIEF_PANEL_DX, y);

  /* each value from the panel's value column, its baseline a little below
     the row's centre line (half the letters' height) */
  const float left = x - DEBRIEF_PANEL_DX - DEBRIEF_PANEL_WIDTH / 2.0f;
  const float top = y + DEBRIEF_PANEL_HEIGHT / 2.0f;
  sRowX = (int)(left + DEBRIEF_VALUE_X);
  for (int row = 0; row < DEBRIEF_ROW_COUNT; ++row) {
    FormatDebriefRow(&mission->stats, row, sRowText[row], DEBRIEF_VALUE_SIZE);
    sRowY[row] = (int)(top - DEBRIEF_ROW_TOP - DEBRIEF_ROW_STEP * (float)row -
                       (float)DEBRIEF_FONT_HEIGHT * 0.35f);
  }
}

/* ---- drawing --------------------------------------------------------------------------- */

/* Called by the mission draw once won. */
void DrawDebrief(void) {
  if (sShown <= 0.0f) return;
  DrawGameObject(&sPanel);
  DrawGameObject(&sRating);
  if (sFont == 0) return;
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(sShown);
  for (int row = 0; row < DEBRIEF_ROW_COUNT; ++row)
    TRGfxPrint(sFont, sRowText[row], sRowX, sRowY[row], 0.92f, 0.94f, 0.96f);
}
