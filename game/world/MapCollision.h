/*******************************************************************************
 * MapCollision.h - Vexlor: what the map stops
 *
 * Owns:   the tests against the grid: the player's square, a guard's square
 *         (the same rule on buildings alone), the player's shot by mode, the
 *         aiming line's length, a thrown item's corners.
 * Needs:  TileMap, GridRay, Shot (Bullet, AimLine), GameObject.
 * Sections: player, guards, shot, aiming line, thrown item.
 *
 * A cell is solid for the player when it is a building or an objective site;
 * it stops a shot, the aiming line and a thrown item only when it is a
 * building. Cells outside the map count as buildings.
 ******************************************************************************/
#ifndef VEXLOR_MAP_COLLISION_H
#define VEXLOR_MAP_COLLISION_H

#include "shell/Shot.h"
#include "world/TileMap.h"

/* ---- player --------------------------------------------------------------- */
enum { MOVE_UP = 0, MOVE_DOWN = 1, MOVE_LEFT = 2, MOVE_RIGHT = 3 };

/* Half side of the player's collision square (40 x 40, smaller than the
   50 x 50 sprite). */
constexpr float PLAYER_COLLISION_HALF = 20.0f;

/* Right after a single-axis move of the player by its stepX / stepY: stores
   the four corner cells of the square x +- 20, y +- 20 in cornerCells, tests
   the two corners on the side moved towards and, if either is solid for the
   player, undoes the move exactly. Called four times a frame by the
   player's movement step (so a diagonal walk into a wall slides along it). */
void CheckPlayerMove(const TileMap *map, GameObject *player, int direction);

/* True when no corner of the player's collision square centred at (x, y)
   lies in a cell solid for the player. Used when the player is kept off the
   guards, to choose where he may stand. */
bool PlayerSquareIsClear(const TileMap *map, float x, float y);

/* ---- guards --------------------------------------------------------------- */

/* Moves a guard's square, half side `half`, centred at (*x, *y), as the
   player's moves go: by dx along x, then by dy along y, each part undone
   exactly when a corner on the side it moved towards lies in a building or
   outside the map (so a slanting walk into a wall slides along it). Returns
   a bit for each part undone: 1 for x, 2 for y. Called by the guards'
   walks. */
int MoveSquareAmongBuildings(const TileMap *map, float *x, float *y, float half, float dx,
                             float dy);

/* ---- shot ----------------------------------------------------------------- */

/* Where a shot that is no longer in flight is put. */
constexpr float SHOT_PARKED = 1000000.0f;

/* Moves the shot far away and marks it no longer active. */
void ParkShot(Bullet *shot);

/* Every frame while the player's shot is active: parks it when it left the
   map; a normal shot stops at the first building; a piercing one passes one
   unbroken run of buildings and stops at the next (pierceState 1 -> 2 -> 3);
   an explosive one is not stopped here (the mission blows it up). Then
   rebuilds the shot's rotation from its velocity. Called by the mission
   update after the shot met the guards (ResolvePlayerShot), so what stood
   on its way this frame was hit before a wall ends it. */
void UpdateShotAgainstMap(Bullet *shot, const TileMap *map);

/* ---- aiming line ---------------------------------------------------------- */

/* The aiming line's length when the walk finds no building. */
constexpr float AIM_LINE_DEFAULT_LENGTH = 800.0f;

/* Sets aimLine->length to the distance from (x, y) along the unit aim
   direction to the first building boundary crossed (the grid walk of
   GridRay.h), or AIM_LINE_DEFAULT_LENGTH when none is found. Called by the
   player's aiming step while the right button is held. */
void CastAimRay(float x, float y, float dirX, float dirY, AimLine *aimLine, const TileMap *map);

/* ---- thrown item ---------------------------------------------------------- */

/* True when the cell under (x - 20, y - 20) or under (x + 20, y + 20) is a
   building (only these two opposite corners). Called by the item update
   while an item flies. */
bool CheckThrownItem(float x, float y, const TileMap *map);

#endif
