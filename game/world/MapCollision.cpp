/*******************************************************************************
 * MapCollision.cpp - Vexlor: the player's square, the shot, the aiming line
 * and a thrown item against the grid
 *
 * Owns:   nothing (reads the map, writes the mover it is given).
 * Needs:  MapCollision.h, TileMap (cell lookups), GridRay (the walk of the
 *         aiming line and of a shot's way),
 *         GameObject (the shot's rotation from its flight direction),
 *         TRMath2D.
 * Sections: squares, player, guards, shot, aiming line, thrown item.
 ******************************************************************************/
#include "world/MapCollision.h"

#include <math.h>

#include "world/GridRay.h"

/* ---- squares ---------------------------------------------------------------- */

/* Which cells stop a mover. */
typedef bool (*SolidCellTest)(const TileMap *map, int column, int row);

/* Buildings and objective sites stop the player; so does anything outside the
   map. */
static bool IsSolidForPlayer(const TileMap *map, int column, int row) {
  const Tile *tile = TileAt(map, column, row);
  return tile == nullptr || tile->type == TILE_BUILDING || tile->type == TILE_OBJECTIVE;
}

/* Buildings stop a guard; so does anything outside the map. */
static bool IsSolidForGuard(const TileMap *map, int column, int row) {
  return IsBuildingCell(map, column, row);
}

/* True when a corner of the square (x +- half, y +- half) on the side of the
   move lies in a solid cell: the two upper corners for MOVE_UP, and so on.
   The one test both the player's and the guards' moves are held to. */
static bool SideIsSolid(const TileMap *map, float x, float y, float half, int direction,
                        SolidCellTest solid) {
  const int left = CellOf(x - half), right = CellOf(x + half);
  const int bottom = CellOf(y - half), top = CellOf(y + half);
  switch (direction) {
    case MOVE_UP: return solid(map, right, top) || solid(map, left, top);
    case MOVE_DOWN: return solid(map, left, bottom) || solid(map, right, bottom);
    case MOVE_LEFT: return solid(map, left, bottom) || solid(map, left, top);
    case MOVE_RIGHT: return solid(map, right, top) || solid(map, right, bottom);
    default: return false;
  }
}

/* ---- player ----------------------------------------------------------------- */

/* Stores the corner cells of the collision square and undoes the move just
   made when a corner on the side moved towards is solid. Called by the
   player's movement step after each single-axis move. */
void CheckPlayerMove(const TileMap *map, GameObject *player, int direction) {
  const int left = CellOf(player->x - PLAYER_COLLISION_HALF);
  const int right = CellOf(player->x + PLAYER_COLLISION_HALF);
  const int bottom = CellOf(player->y - PLAYER_COLLISION_HALF);
  const int top = CellOf(player->y + PLAYER_COLLISION_HALF);
  const int corners[8] = {left, bottom, left, top, right, bottom, right, top};
  for (int i = 0; i < 8; ++i) player->cornerCells[i] = corners[i];

  if (!SideIsSolid(map, player->x, player->y, PLAYER_COLLISION_HALF, direction, IsSolidForPlayer))
    return;
  switch (direction) {
    case MOVE_UP: player->y -= player->stepY; break;
    case MOVE_DOWN: player->y += player->stepY; break;
    case MOVE_LEFT: player->x += player->stepX; break;
    case MOVE_RIGHT: player->x -= player->stepX; break;
    default: break;
  }
}

/* All four corners clear. Used by the keeping apart of the player and the
   guards. */
bool PlayerSquareIsClear(const TileMap *map, float x, float y) {
  const float h = PLAYER_COLLISION_HALF;
  return !SideIsSolid(map, x, y, h, MOVE_UP, IsSolidForPlayer) &&
         !SideIsSolid(map, x, y, h, MOVE_DOWN, IsSolidForPlayer);
}

/* ---- guards ------------------------------------------------------------------ */

/* x first, then y, each undone exactly when its leading side meets a
   building. Called by the guards' walks. */
int MoveSquareAmongBuildings(const TileMap *map, float *x, float *y, float half, float dx,
                             float dy) {
  int undone = 0;
  if (dx != 0.0f) {
    const float from = *x;
    *x = from + dx;
    if (SideIsSolid(map, *x, *y, half, dx > 0.0f ? MOVE_RIGHT : MOVE_LEFT, IsSolidForGuard)) {
      *x = from;
      undone |= 1;
    }
  }
  if (dy != 0.0f) {
    const float from = *y;
    *y = from + dy;
    if (SideIsSolid(map, *x, *y, half, dy > 0.0f ? MOVE_UP : MOVE_DOWN, IsSolidForGuard)) {
      *y = from;
      undone |= 2;
    }
  }
  return undone;
}

/* ---- shot -------------------------------------------------------------------- */

/* Puts a shot out of play. Called by the map test and by whoever resolves a
   shot that met something. */
void ParkShot(Bullet *shot) {
  shot->object.x = SHOT_PARKED;
  shot->object.y = SHOT_PARKED;
  shot->active = false;
}

/* True when the cell under (x, y) is a building of the map (a cell outside
   the map is not: the map's test parks a shot that left it). */
static bool InBuilding(const TileMap *map, float x, float y) {
  const Tile *tile = TileAt(map, CellOf(x), CellOf(y));
  return tile != nullptr && tile->type == TILE_BUILDING;
}

/* The way's first wall, by the walk; then, for a shot that stops at walls,
   the shot put back short of it. Called by the player's and the guards'
   flight steps right after the move. */
void StopShotAtWall(Bullet *shot, const TileMap *map) {
  if (!shot->active) return;
  const bool piercing = shot->mode == SHOT_PIERCING;
  if (piercing && shot->pierceState == 2) return;
  const float fromX = shot->fromX, fromY = shot->fromY;
  const float toX = shot->object.x, toY = shot->object.y;
  float along = 0.0f;
  const bool walked = WalkGridSegment(map, fromX, fromY, toX, toY, &along);
  if (piercing && shot->pierceState == 1) {
    if (walked) shot->pierceState = 2;
    return;
  }
  if (!walked && !InBuilding(map, toX, toY)) return;

  /* Back along the way, to where the shot is out of every building (at the
     way's start, at the latest: it began in the open). */
  const float length = sqrtf((toX - fromX) * (toX - fromX) + (toY - fromY) * (toY - fromY));
  float kept = (walked ? along : length) - SHOT_WALL_SETBACK;
  float x = fromX, y = fromY;
  for (; kept > 0.0f; kept -= SHOT_WALL_SETBACK) {
    x = fromX + (toX - fromX) * (kept / length);
    y = fromY + (toY - fromY) * (kept / length);
    if (!InBuilding(map, x, y)) break;
  }
  if (!(kept > 0.0f)) {
    x = fromX;
    y = fromY;
  }
  shot->object.x = x;
  shot->object.y = y;
  shot->wallMet = true;
}

/* A wall that ended the move spends the shot. Otherwise the cell under the
   shot decides, by the shot's current mode: outside the map it is parked; a
   normal shot dies in the first building; a piercing one enters a run of
   buildings (2), leaves it (3) and dies in the next (back to 1). Steps 2 to
   5 all look at the same cell in this frame. Called every frame by the
   mission update after the shot met the guards. */
void UpdateShotAgainstMap(Bullet *shot, const TileMap *map) {
  if (!shot->active) return;
  const Tile *tile = TileAt(map, CellOf(shot->object.x), CellOf(shot->object.y));
  if (tile == nullptr) {
    ParkShot(shot);
    return;
  }
  const bool building = tile->type == TILE_BUILDING;
  if (shot->wallMet) {
    ParkShot(shot);
    shot->pierceState = 1;
  } else {
    if (building && shot->mode == SHOT_NORMAL) ParkShot(shot);
    if (building && shot->mode == SHOT_PIERCING && shot->pierceState == 1) shot->pierceState = 2;
    if (shot->pierceState == 2 && !building) shot->pierceState = 3;
    if (building && shot->pierceState == 3) {
      ParkShot(shot);
      shot->pierceState = 1;
    }
  }

  /* The rotation follows the flight direction; a shot without a velocity
     keeps the rotation it has. */
  TRVec2 velocity = {shot->object.stepX, shot->object.stepY};
  if (velocity.x != 0.0f || velocity.y != 0.0f) {
    TRVec2 unit;
    TRVec2Normalize(&unit, &velocity);
    RotationFromFacing(&shot->rotation, unit.x, unit.y);
  }
}

/* ---- aiming line -------------------------------------------------------------- */

/* The aiming line reaches the first building boundary along the aim. Called
   by the player's aiming step while the right button is held. */
void CastAimRay(float x, float y, float dirX, float dirY, AimLine *aimLine, const TileMap *map) {
  bool found = false;
  const float distance = WalkGridRay(map, x, y, dirX, dirY, &found);
  aimLine->length = found ? distance : AIM_LINE_DEFAULT_LENGTH;
}

/* ---- thrown item -------------------------------------------------------------- */

/* Half side of the square whose two opposite corners a thrown item tests. */
static const float THROWN_ITEM_HALF = 20.0f;

/* Only the lower-left and the upper-right corners are tested. Called by the
   item update while an item flies. */
bool CheckThrownItem(float x, float y, const TileMap *map) {
  return IsBuildingCell(map, CellOf(x - THROWN_ITEM_HALF), CellOf(y - THROWN_ITEM_HALF)) ||
         IsBuildingCell(map, CellOf(x + THROWN_ITEM_HALF), CellOf(y + THROWN_ITEM_HALF));
}
