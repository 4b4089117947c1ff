/*******************************************************************************
 * PathSearch.h - Vexlor: breadth-first paths over the grid
 *
 * Owns:   the search's two queues (reserved once per map, so a search never
 *         allocates), ClearPathMarks and FindPath.
 * Needs:  TileMap, Enemy (EnemyPath).
 * Sections: storage, search.
 *
 * Eight neighbours per tile, walls block, a diagonal step may not cut a
 * wall's corner; every step costs the same, so the path has the fewest steps,
 * and ties go to the first found (neighbour order below, first-in-first-out).
 ******************************************************************************/
#ifndef VEXLOR_PATH_SEARCH_H
#define VEXLOR_PATH_SEARCH_H

#include "enemies/Enemy.h"
#include "world/TileMap.h"

/* ---- storage -------------------------------------------------------------- */

/* Makes room for searches over a map of cellCount tiles (kept between
   missions; grows only). Called by the mission load. */
void ReservePathSearch(int cellCount);

/* Releases the search's storage. Called at program end and by tests. */
void FreePathSearch(void);

/* ---- search --------------------------------------------------------------- */

/* Clears every tile's visited mark and parent. Callers run it before every
   FindPath. */
void ClearPathMarks(TileMap *map);

/* Empties path, then fills it with the fewest-steps route from start to goal
   as copies of tiles, goal first and start last (so a guard searching from
   its destination to itself finds its own tile first and its first step
   second). Neighbours are visited in the order (-1,-1), (0,-1), (+1,-1),
   (-1,0), (+1,0), (-1,+1), (0,+1), (+1,+1). path stays empty when start
   equals goal, when either lies outside the map, or when the goal cannot be
   reached; the search never visits a tile twice and never writes past the
   path's room. Called by the chase and by the walk home. */
void FindPath(TileMap *map, int startCol, int startRow, int goalCol, int goalRow, EnemyPath *path);

#endif
