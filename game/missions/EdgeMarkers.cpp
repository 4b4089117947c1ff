/*******************************************************************************
 * EdgeMarkers.cpp - Vexlor: marks at the screen's edge for what lies off it
 *
 * Owns:   nothing beyond the marks' room it is given.
 * Needs:  EdgeMarkers.h, Enemy, GameObject (the turned transform, drawing at
 *         a transform), ScreenSize.
 * Sections: the edge point, guard marks, place marks.
 ******************************************************************************/
#include "missions/EdgeMarkers.h"

#include <math.h>
#include <stdlib.h>

#include "missions/Hud.h"
#include "shell/ScreenSize.h"

/* ---- the edge point ------------------------------------------------------- */

/* Off the screen when farther than half its width or height from the
   centre; the line toward the place is cut where it first meets the inset
   rectangle. Used by the guard marks. */
bool EdgePointToward(float viewX, float viewY, float x, float y, float inset, float *edgeX,
                     float *edgeY) {
  const float dx = x - viewX, dy = y - viewY;
  const float halfW = SCREEN_WIDTH * 0.5f, halfH = SCREEN_HEIGHT * 0.5f;
  if (fabsf(dx) <= halfW && fabsf(dy) <= halfH) return false;
  float t = 1.0f;
  if (fabsf(dx) > 0.0f) t = fminf(t, (halfW - inset) / fabsf(dx));
  if (fabsf(dy) > 0.0f) t = fminf(t, (halfH - inset) / fabsf(dy));
  *edgeX = viewX + dx * t;
  *edgeY = viewY + dy * t;
  return true;
}

/* ---- guard marks ---------------------------------------------------------- */

/* Room for count marks, none shown. Called by the mission load. */
void ReserveGuardMarks(GuardMarks *marks, int count) {
  FreeGuardMarks(marks);
  if (count <= 0) return;
  marks->ringPlaces = static_cast<TRMtx33 *>(calloc((size_t)count, sizeof(TRMtx33)));
  marks->guardPlaces = static_cast<TRMtx33 *>(calloc((size_t)count, sizeof(TRMtx33)));
  marks->shown = static_cast<unsigned char *>(calloc((size_t)count, 1));
  if (marks->ringPlaces && marks->guardPlaces && marks->shown) {
    marks->count = count;
  } else {
    FreeGuardMarks(marks); /* no memory: no marks */
  }
}

/* Called by the mission unload. */
void FreeGuardMarks(GuardMarks *marks) {
  free(marks->ringPlaces);
  free(marks->guardPlaces);
  free(marks->shown);
  marks->ringPlaces = nullptr;
  marks->guardPlaces = nullptr;
  marks->shown = nullptr;
  marks->count = 0;
}

/* Seeing the player, or shooting at him. */
bool GuardWatchesPlayer(const Enemy *enemy) {
  return enemy->state != ENEMY_DEAD && (enemy->seesPlayer || enemy->bullet.active);
}

/* Each guard's mark from where it stands and faces. Called by the mission
   update after the guards. */
void UpdateGuardMarks(GuardMarks *marks, const Enemy *enemies, int count, float viewX,
                      float viewY) {
  for (int i = 0; i < marks->count; ++i) {
    marks->shown[i] = 0;
    if (i >= count || !GuardWatchesPlayer(&enemies[i])) continue;
    const Enemy *enemy = &enemies[i];
    float x = 0.0f, y = 0.0f;
    if (!EdgePointToward(viewX, viewY, enemy->object.x, enemy->object.y, EDGE_MARK_INSET, &x, &y))
      continue;
    TRMtx33 turn;
    RotationFromFacing(&turn, enemy->facingX, enemy->facingY);
    BuildTurnedTransform(&marks->guardPlaces[i], &turn, EDGE_MARK_SIZE, EDGE_MARK_SIZE, x, y);
    TRMtx33Scale(&marks->ringPlaces[i], EDGE_MARK_RING, EDGE_MARK_RING);
    TRMtx33TransApply(&marks->ringPlaces[i], &marks->ringPlaces[i], x, y);
    marks->shown[i] = 1;
  }
}

/* The ring, then the guard's own picture (its half of the sheet). Called by
   the mission draw after the HUD. */
void DrawGuardMarks(const GuardMarks *marks, const Enemy *enemies, int count,
                    const GameObject *ring) {
  for (int i = 0; i < marks->count && i < count; ++i) {
    if (!marks->shown[i]) continue;
    if (ring) DrawGameObjectAt(ring, &marks->ringPlaces[i]);
    DrawGameObjectAt(&enemies[i].object, &marks->guardPlaces[i]);
  }
}

/* ---- place marks ---------------------------------------------------------- */

/* Called by the mission load and restart. */
void ResetPlaceMarks(PlaceMarks *marks) {
  for (int i = 0; i < PLACE_MARK_COUNT; ++i) marks->shown[i] = 0;
}

/* The mark upright at the edge point. Called by the mission update. */
void UpdatePlaceMark(PlaceMarks *marks, int slot, bool wanted, float x, float y, float viewX,
                     float viewY) {
  if (slot < 0 || slot >= PLACE_MARK_COUNT) return;
  marks->shown[slot] = 0;
  float edgeX = 0.0f, edgeY = 0.0f;
  if (!wanted || !EdgePointToward(viewX, viewY, x, y, EDGE_MARK_INSET, &edgeX, &edgeY)) return;
  /* Off the corner panels: the mark is the place's small picture, the panel
     the player's health or objectives, and neither may hide the other. */
  float offsetX = edgeX - viewX, offsetY = edgeY - viewY;
  KeepOffHudPanels(&offsetX, &offsetY, PLACE_MARK_SIZE * 0.5f);
  edgeX = viewX + offsetX;
  edgeY = viewY + offsetY;
  TRMtx33Scale(&marks->places[slot], PLACE_MARK_SIZE, PLACE_MARK_SIZE);
  TRMtx33TransApply(&marks->places[slot], &marks->places[slot], edgeX, edgeY);
  marks->shown[slot] = 1;
}

/* The place's picture at the mark. Called by the mission draw. */
void DrawPlaceMark(const PlaceMarks *marks, int slot, const GameObject *picture) {
  if (slot < 0 || slot >= PLACE_MARK_COUNT || !marks->shown[slot] || picture == nullptr) return;
  DrawGameObjectAt(picture, &marks->places[slot]);
}
