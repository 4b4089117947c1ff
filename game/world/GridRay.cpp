/*******************************************************************************
 * GridRay.cpp - Vexlor: the walk along the grid lines
 *
 * Owns:   nothing (reads the map it is given).
 * Needs:  GridRay.h, TileMap (cell lookups; a cell outside the map is a
 *         building).
 * Sections: the walk.
 ******************************************************************************/
#include "world/GridRay.h"

#include <math.h>

/* ---- the walk --------------------------------------------------------------- */

/* Distance from (x, y) to a hit point, as the square root of the float sum of
   the squared differences. */
static float HitDistance(float x, float y, float hitX, float hitY) {
  const float ddx = hitX - x;
  const float ddy = hitY - y;
  return sqrtf(ddx * ddx + ddy * ddy);
}

/* The line the walk reaches on one axis at its next pass (a pass after the
   first), by the same steps and clamps as the walk: the vertical lines drop
   to 0 below one cell, the horizontal ones at one cell (atOneCell); side is
   the map's side in world units. */
static int NextLine(int line, float d, int side, bool atOneCell) {
  const int cell = (int)TILE_SIZE;
  if (d > 0) line += cell;
  else line -= cell;
  if (atOneCell ? line <= cell : line < cell) line = 0;
  if (line >= side) line = side - cell;
  return line;
}

/* Whether no building still to be found on one axis can lie nearer than
   `nearest` (the hit the other axis found, or the caller's reach). After the first
   pass the lines of an axis only move away from the start in the ray's
   direction (at the map's edge the clamps hold them in place), and a hit is
   at least as far from the start as its line; an axis the ray does not move
   along (d 0, or not a number) never finds a building. The margin of one
   unit covers the rounding of the distances, so stopping here gives exactly
   the walk's own result. */
static bool AxisCannotBeat(int nextLine, float start, float d, float nearest) {
  if (!(d > 0) && !(d < 0)) return true;
  const float gap = d > 0 ? (float)nextLine - start : start - (float)(nextLine - 1);
  return gap > nearest + 1.0f;
}

/* The start cell's column or row, kept in a range whose corner fits an int
   (a start far outside the map is clamped back onto it by the walk). */
static int StartCell(float v) {
  const int cell = CellOf(v);
  if (cell < -1000000) return -1000000;
  if (cell > 1000000) return 1000000;
  return cell;
}

/* Walks the grid lines from the corner of the start cell: at each pass the
   next vertical line (x = lineX) and the next horizontal line (y = lineY)
   the ray crosses, the crossing clamped into the map, and the building
   behind each line, until both axes have found one or 100 passes are done.
   The clamps and the infinite cases are the game's own: they keep a ray
   that runs along an axis, or leaves the map, on cells of the map. Called by
   WalkGridRay (the aim line) and by the guards' CastRay. */
float WalkGridRayWithin(const TileMap *map, float x, float y, float dx, float dy, float reach,
                        bool *found) {
  const int mapW = map ? map->width * (int)TILE_SIZE : 0;
  const int mapH = map ? map->height * (int)TILE_SIZE : 0;
  const int cell = (int)TILE_SIZE;
  const float fMapW = (float)mapW, fMapH = (float)mapH;
  const bool bigMap = mapW >= 2 * cell && mapH >= 2 * cell;

  int lineX = cell * StartCell(x);
  int lineY = cell * StartCell(y);
  bool foundX = false, foundY = false;
  float hitXx = 0.0f, hitXy = 0.0f, hitYx = 0.0f, hitYy = 0.0f;
  /* The reach, or the first hit found when that is nearer. */
  float nearest = reach;
  bool nearestIsHit = false;

  for (int i = 0; i < GRID_RAY_STEPS && !(foundX && foundY); ++i) {
    /* The next vertical line and the ray's height there. */
    if (dx > 0) {
      lineX += cell;
    } else if (i > 0) {
      lineX -= cell;
    }
    if (lineX < cell) lineX = 0;
    if (lineX >= mapW) lineX = mapW - cell;
    float crossY = ((float)lineX - x) / dx * dy + y;
    if (crossY >= fMapH && dy >= 0) {
      crossY = fMapH - TILE_SIZE;
    } else if (crossY <= 0 && dy <= 0) {
      crossY = TILE_SIZE;
    } else if (crossY == INFINITY) {
      crossY = 0.0f;
    } else if (crossY == -INFINITY) {
      crossY = fMapH - TILE_SIZE;
    }

    /* The next horizontal line and the ray's x there (at or below one cell
       the line drops to 0, where the vertical line needs below one cell). */
    if (dy > 0) {
      lineY += cell;
    } else if (i > 0) {
      lineY -= cell;
    }
    if (lineY <= cell) lineY = 0;
    if (lineY >= mapH) lineY = mapH - cell;
    float crossX = ((float)lineY - y) / dy * dx + x;
    if (crossX >= fMapW && dx >= 0) {
      crossX = fMapW - TILE_SIZE;
    } else if (crossX <= 0 && dx <= 0) {
      crossX = TILE_SIZE;
    } else if (crossX == INFINITY) {
      crossX = TILE_SIZE;
    } else if (crossX == -INFINITY) {
      crossX = fMapW - TILE_SIZE;
    }

    /* The building behind each line; the integer divisions truncate toward
       zero, so the line at 0 looks at column (or row) 0 on either side. */
    if (!foundX) {
      if (dx < 0 && IsBuildingCell(map, (lineX - 1) / cell, CellOf(crossY))) {
        foundX = true;
        hitXx = (float)(lineX - 1);
        hitXy = crossY;
      } else if (dx > 0 && IsBuildingCell(map, lineX / cell, CellOf(crossY))) {
        foundX = true;
        hitXx = (float)lineX;
        hitXy = crossY;
      }
    }
    if (!foundY) {
      if (dy < 0 && IsBuildingCell(map, CellOf(crossX), (lineY - 1) / cell)) {
        foundY = true;
        hitYx = crossX;
        hitYy = (float)(lineY - 1);
      } else if (dy > 0 && IsBuildingCell(map, CellOf(crossX), lineY / cell)) {
        foundY = true;
        hitYx = crossX;
        hitYy = (float)lineY;
      }
    }

    /* Stop as soon as no building still to be found can change the result:
       every axis without a hit can only find one farther than the nearest
       hit so far, or than the reach. Most of the guards' 180 rays a frame
       end here. The lines' order holds only on a map of two cells or more
       a side. */
    if (bigMap && !(foundX && foundY)) {
      if (!nearestIsHit && (foundX || foundY)) {
        const float hit =
            foundX ? HitDistance(x, y, hitXx, hitXy) : HitDistance(x, y, hitYx, hitYy);
        if (hit < nearest) nearest = hit;
        nearestIsHit = true;
      }
      if ((foundX || AxisCannotBeat(NextLine(lineX, dx, mapW, false), x, dx, nearest)) &&
          (foundY || AxisCannotBeat(NextLine(lineY, dy, mapH, true), y, dy, nearest)))
        break;
    }
  }

  if (found) *found = foundX || foundY;
  if (!foundX && !foundY) return 0.0f;
  const float distX = foundX ? HitDistance(x, y, hitXx, hitXy) : 0.0f;
  const float distY = foundY ? HitDistance(x, y, hitYx, hitYy) : 0.0f;
  if (!foundX) return distY;
  if (!foundY) return distX;
  return distX < distY ? distX : distY; /* a tie gives the horizontal line's */
}

float WalkGridRay(const TileMap *map, float x, float y, float dx, float dy, bool *found) {
  return WalkGridRayWithin(map, x, y, dx, dy, INFINITY, found);
}

/* The way's direction walked as far as its length. Called by the shots'
   flight and the explosive blast. */
bool WalkGridSegment(const TileMap *map, float x0, float y0, float x1, float y1, float *along) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length = sqrtf(dx * dx + dy * dy);
  if (along) *along = length > 0.0f ? length : 0.0f;
  if (!(length > 0.0f) || length == INFINITY) return false;
  bool found = false;
  const float hit = WalkGridRayWithin(map, x0, y0, dx / length, dy / length, length, &found);
  if (!found || !(hit < length)) return false;
  if (along) *along = hit;
  return true;
}
