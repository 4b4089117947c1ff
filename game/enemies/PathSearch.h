/*******************************************************************************
 * PathSearch.h - Vexlor: breadth-first paths over the grid
 *
 * Owns:   the search's scratch (a visit stamp and a parent per cell, the
 *         frontier queue; reserved once per map, so a search never
 *         allocates), FindPath, the longest path a map can hold
 *         (PathRoomForMap), and the turns that spread the searches over the
 *         frames (TakePathSearchTurn).
 * Needs:  TileMap, Enemy (EnemyPath), TREngine (the frame count).
 * Sections: storage, search, turns.
 *
 * Eight neighbours per tile, walls block, a diagonal step may not cut a
 * wall's corner; every step costs the same, so the path has the fewest steps,
 * and ties go to the first found (neighbour order below, first-in-first-out).
 * A search touches only the cells it visits: each walk over the grid has a
 * stamp of its own, and a cell counts as visited when it carries the running
 * walk's stamp, so nothing is cleared between searches. A search from the
 * start of the search before goes on with that walk (the same walk a fresh
 * search makes, step for step), so guards chasing one player share it.
 ******************************************************************************/
#ifndef VEXLOR_PATH_SEARCH_H
#define VEXLOR_PATH_SEARCH_H

#include "enemies/Enemy.h"
#include "world/TileMap.h"

/* ---- storage -------------------------------------------------------------- */

/* The most cells one search visits, and the most the searches started in
   one frame visit together before the next waits for the following frame
   (see the turns below). A search that would visit more gives up without a
   path: on an open map that is a goal some 150 cells away. */
constexpr int PATH_SEARCH_CELLS_PER_FRAME = 100000;

/* Makes room for searches over a map of cellCount tiles (kept between
   missions; grows only). Call it for every map before its first search: a
   search goes on with the walk of the last one when it starts from the same
   tile of the same map, and this forgets that walk. Called by the mission
   load. */
void ReservePathSearch(int cellCount);

/* Releases the search's storage. Called at program end and by tests. */
void FreePathSearch(void);

/* The most tiles a path FindPath finds on this map can hold: the path runs
   inside one connected stretch of open cells, and no two cells of a stretch
   are farther apart than twice the steps from one of its cells to the
   farthest one, so one breadth-first walk of each stretch bounds them all
   (plus the search's start, which may stand on a wall). At least 1, at most
   the cell count. Uses the search's storage (ReservePathSearch first).
   Called by the mission load to size the guards' one path pool. */
int PathRoomForMap(const TileMap *map);

/* ---- search --------------------------------------------------------------- */

/* Empties path, then fills it with the fewest-steps route from start to goal
   as copies of tiles, goal first and start last (so a guard searching from
   its destination to itself finds its own tile first and its first step
   second). Neighbours are visited in the order (-1,-1), (0,-1), (+1,-1),
   (-1,0), (+1,0), (-1,+1), (0,+1), (+1,+1). path stays empty when start
   equals goal, when either lies outside the map, when the goal cannot be
   reached, or when the search would visit more than
   PATH_SEARCH_CELLS_PER_FRAME cells; a path longer than its room is cut to
   the room from the goal's end (the steps nearest the guard). The search
   never visits a tile twice, never writes past the path's room and
   allocates nothing (without ReservePathSearch for the map it finds
   nothing). Called by the chase and by the walk home, through their turns. */
void FindPath(TileMap *map, int startCol, int startRow, int goalCol, int goalRow, EnemyPath *path);

/* The cells the last FindPath visited (for tests and the benchmark). */
int PathSearchCellsVisited(void);

/* ---- turns -----------------------------------------------------------------
 * The searches started in one frame visit at most about
 * PATH_SEARCH_CELLS_PER_FRAME cells between them (the first search of a
 * frame always runs): a guard that wants a search asks for a turn; it gets
 * one at once while the frame's cells last and no guard that began waiting
 * in an earlier frame is still waiting, otherwise it waits in line and asks
 * again the next frame. Those that began waiting in one frame all go before
 * any that began in a later one; of them, the 64 first in line may take a
 * turn, in the order their frame asks them. A guard that stops asking
 * leaves the line at the next frame. The frames are told apart by the
 * engine's frame count. */

/* True when the search of this path may run now (it is then taken out of
   the line); false when it waits (it keeps its place). path->turnAsked
   holds its place. Called by the chase and the walk home before FindPath. */
bool TakePathSearchTurn(EnemyPath *path);

/* The paths waiting for a turn now (for tests and the benchmark). */
int PathSearchesWaiting(void);

/* Forgets the line (a mission's guards are released or set up afresh).
   Called by the guards' release and by tests. */
void ResetPathSearchTurns(void);

#endif
