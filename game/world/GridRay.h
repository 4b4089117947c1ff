/*******************************************************************************
 * GridRay.h - Vexlor: the walk along the grid lines that finds the first
 * building a ray meets
 *
 * Owns:   the one grid walk shared by the player's aiming line, the
 *         guards' sight, the shots' flight and the blast of an explosive
 *         shot, and its form for a straight way between two points.
 * Needs:  TileMap.
 * Sections: the walk.
 *
 * From the corner of the start cell the walk steps, at most 100 times, to the
 * next vertical and the next horizontal grid line the ray crosses, clamping
 * the crossing into the map as the game always has, and tests the building
 * behind each line separately on the two axes until both have found one. A
 * cell outside the map counts as a building.
 ******************************************************************************/
#ifndef VEXLOR_GRID_RAY_H
#define VEXLOR_GRID_RAY_H

#include "world/TileMap.h"

/* ---- the walk ------------------------------------------------------------- */
constexpr int GRID_RAY_STEPS = 100;

/* Distance from (x, y) along the unit direction (dx, dy) to the nearest
   building boundary found on either axis (each distance the square root of
   the float sum of squares; an axis without a hit does not count). *found is
   false, and the result 0, when neither axis finds a building. Called by
   CastAimRay (the aiming line) and CastRay (the guards' sight). */
float WalkGridRay(const TileMap *map, float x, float y, float dx, float dy, bool *found);

/* The same walk for a caller that needs no distance beyond reach: the result
   is WalkGridRay's whenever that is nearer than reach; otherwise it is at
   least reach, or nothing is found. It stops as soon as no building still
   ahead can be nearer than reach, which a short sight line needs far fewer
   passes for. Called by the guards' CastRay, which caps at reach anyway. */
float WalkGridRayWithin(const TileMap *map, float x, float y, float dx, float dy, float reach,
                        bool *found);

/* The walk along the straight way from (x0, y0) to (x1, y1): true when it
   finds a building boundary before the way's end, with *along (may be null)
   the distance to it from (x0, y0); false, *along the way's length, when the
   way reaches its end first or has no length. Called by the shots' flight
   (the first wall the way a shot went in a frame enters) and by the blast
   of an explosive shot (a building between its centre and a guard). */
bool WalkGridSegment(const TileMap *map, float x0, float y0, float x1, float y1, float *along);

#endif
