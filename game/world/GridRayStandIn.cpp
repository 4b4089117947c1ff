/*******************************************************************************
 * GridRayStandIn.cpp - Vexlor: stand-ins for the grid walk and the thrown
 * item test, and the three item sound handles, until the world's own
 * GridRay.cpp, MapCollision.cpp and TileMap.cpp join this branch (then this
 * file is deleted)
 *
 * Owns:   WalkGridRay, CheckThrownItem, gThrowSound, gThrowBlastSound,
 *         gPickUpSound.
 * Needs:  GridRay, MapCollision, TileMap.
 * Sections: cells, the walk, thrown item, item sounds.
 *
 * Both functions behave as the world's own: cells outside the map are
 * buildings.
 ******************************************************************************/
#include <math.h>

#include "world/GridRay.h"
#include "world/MapCollision.h"
#include "world/TileMap.h"

/* ---- cells ---------------------------------------------------------------- */

/* trunc(v / 50) for a coordinate; one too far out to be a cell index (or
   not a number) gives -1, which lies outside every map. */
static int SafeCellOf(float v) {
  if (!(v > -1.0e8f && v < 1.0e8f)) return -1;
  return CellOf(v);
}

/* ---- the walk ------------------------------------------------------------- */

/* Steps from the corner of the start cell to the next vertical and the next
   horizontal grid line, at most GRID_RAY_STEPS times, clamping crossings into
   the map, and tests the cell behind each line on its own axis until both
   axes have found a building. Called by the guards' sight (and the aiming
   line). */
float WalkGridRay(const TileMap *map, float x, float y, float dx, float dy, bool *found) {
  const float wpx = (map ? (float)map->width : 0.0f) * TILE_SIZE;
  const float hpx = (map ? (float)map->height : 0.0f) * TILE_SIZE;
  float gx = TILE_SIZE * truncf(x / TILE_SIZE);
  float gy = TILE_SIZE * truncf(y / TILE_SIZE);
  bool hitV = false, hitH = false;
  float vx = 0.0f, vy = 0.0f, hx = 0.0f, hy = 0.0f;

  for (int i = 0; i < GRID_RAY_STEPS && !(hitV && hitH); ++i) {
    /* the next vertical line and the ray's height there */
    if (dx > 0.0f)
      gx += TILE_SIZE;
    else if (i > 0)
      gx -= TILE_SIZE;
    if (gx < TILE_SIZE) gx = 0.0f;
    if (gx >= wpx) gx = wpx - TILE_SIZE;
    float yx = (gx - x) / dx * dy + y;
    if (yx >= hpx && dy >= 0.0f)
      yx = hpx - TILE_SIZE;
    else if (yx <= 0.0f && dy <= 0.0f)
      yx = TILE_SIZE;
    else if (isinf(yx) && yx > 0.0f)
      yx = 0.0f;
    else if (isinf(yx))
      yx = hpx - TILE_SIZE;

    /* the next horizontal line and the ray's x there */
    if (dy > 0.0f)
      gy += TILE_SIZE;
    else if (i > 0)
      gy -= TILE_SIZE;
    if (gy <= TILE_SIZE) gy = 0.0f;
    if (gy >= hpx) gy = hpx - TILE_SIZE;
    float xy = (gy - y) / dy * dx + x;
    if (xy >= wpx && dx >= 0.0f)
      xy = wpx - TILE_SIZE;
    else if (xy <= 0.0f && dx <= 0.0f)
      xy = TILE_SIZE;
    else if (isinf(xy) && xy > 0.0f)
      xy = TILE_SIZE;
    else if (isinf(xy))
      xy = wpx - TILE_SIZE;

    if (!hitV) {
      if (dx < 0.0f && IsBuildingCell(map, SafeCellOf(gx - 1.0f), SafeCellOf(yx))) {
        hitV = true, vx = gx - 1.0f, vy = yx;
      } else if (dx > 0.0f && IsBuildingCell(map, SafeCellOf(gx), SafeCellOf(yx))) {
        hitV = true, vx = gx, vy = yx;
      }
    }
    if (!hitH) {
      if (dy < 0.0f && IsBuildingCell(map, SafeCellOf(xy), SafeCellOf(gy - 1.0f))) {
        hitH = true, hx = xy, hy = gy - 1.0f;
      } else if (dy > 0.0f && IsBuildingCell(map, SafeCellOf(xy), SafeCellOf(gy))) {
        hitH = true, hx = xy, hy = gy;
      }
    }
  }

  float best = 0.0f;
  if (hitV) best = sqrtf((vx - x) * (vx - x) + (vy - y) * (vy - y));
  if (hitH) {
    float d = sqrtf((hx - x) * (hx - x) + (hy - y) * (hy - y));
    if (!hitV || d <= best) best = d;
  }
  if (found) *found = hitV || hitH;
  return best;
}

/* ---- thrown item ---------------------------------------------------------- */

/* True when the cell under (x - 20, y - 20) or under (x + 20, y + 20) is a
   building. Called by the item update while an item flies. */
bool CheckThrownItem(float x, float y, const TileMap *map) {
  return IsBuildingCell(map, SafeCellOf(x - 20.0f), SafeCellOf(y - 20.0f)) ||
         IsBuildingCell(map, SafeCellOf(x + 20.0f), SafeCellOf(y + 20.0f));
}

/* ---- item sounds ---------------------------------------------------------- */
Sound *gThrowSound = nullptr;
Sound *gThrowBlastSound = nullptr;
Sound *gPickUpSound = nullptr;
