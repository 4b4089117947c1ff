/*******************************************************************************
 * MapCollision.h - Vexlor: what the map stops
 *
 * Owns:   the tests against the grid: the player's square, a guard's square
 *         (the same rule on buildings alone), a shot's move ended at the
 *         first wall its way enters, the player's shot by mode, the aiming
 *         line's length, a thrown item's corners.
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

/* How far short of the wall it entered a shot the wall ended is put: two
   units, which keeps it in the open cell it came from (the grid walk finds
   a wall met going left or down one unit inside it). */
constexpr float SHOT_WALL_SETBACK = 2.0f;

/* Right after an active shot's move (MoveShot), whoever fired it: walks the
   cells the way it went this frame crosses (WalkGridSegment, the game's
   grid walk) for the first building it enters, so a shot cutting across a
   wall's corner between two frames meets it too. A normal or explosive
   shot, or a piercing one past its wall (pierceState 3), is brought back to
   SHOT_WALL_SETBACK short of where it enters and marked wallMet; the same
   when its move ends in a building the walk did not find (one going down
   into the bottom row, or less than a unit into a wall going left or
   down), stepping back along its way until it is out. A piercing shot
   before its wall enters it (pierceState 2) and flies on; inside it
   (pierceState 2) the shot is not stopped (the cell under it decides when
   it is out, in UpdateShotAgainstMap). So the hit tests of the frame take
   only the way before the wall. Called by the player's and the guards'
   flight steps. */
void StopShotAtWall(Bullet *shot, const TileMap *map);

/* Every frame while the player's shot is active: parks it when it left the
   map or a wall ended its move (wallMet); otherwise, by the cell under it,
   a normal shot stops at the first building; a piercing one passes one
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
