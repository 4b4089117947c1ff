/*******************************************************************************
 * PathSearch.cpp - Vexlor: breadth-first paths over the grid
 *
 * Owns:   the frontier queue (room for every cell of the largest map seen,
 *         reserved when a mission loads), ClearPathMarks and FindPath.
 * Needs:  PathSearch, TileMap, Enemy (EnemyPath).
 * Sections: storage, search.
 *
 * The search marks the map's own tiles (searchVisited, searchParent) and
 * copies tiles into the queue and the path. Every tile enters the frontier
 * at most once, so a frontier with room for every cell never overflows, and
 * a path is never longer than the map has cells.
 ******************************************************************************/
#include "enemies/PathSearch.h"

#include <stdlib.h>

/* ---- storage -------------------------------------------------------------- */
static Tile *sFrontier = nullptr;
static int sFrontierCapacity = 0;

/* Grows the frontier to cellCount tiles (never shrinks). Called by the
   mission load; FindPath calls it too should a map be larger than what was
   reserved. */
void ReservePathSearch(int cellCount) {
  if (cellCount <= sFrontierCapacity) return;
  Tile *tiles = (Tile *)realloc(sFrontier, sizeof(Tile) * (size_t)cellCount);
  if (!tiles) return;
  sFrontier = tiles;
  sFrontierCapacity = cellCount;
}

/* Releases the frontier. Called at program end and by tests. */
void FreePathSearch(void) {
  free(sFrontier);
  sFrontier = nullptr;
  sFrontierCapacity = 0;
}

/* Makes room for cellCount tiles in a path (only when a caller did not
   reserve enough). False when there is none. */
static bool EnsurePathRoom(EnemyPath *path, int cellCount) {
  if (path->capacity >= cellCount) return true;
  Tile *tiles = (Tile *)realloc(path->tiles, sizeof(Tile) * (size_t)cellCount);
  if (!tiles) return false;
  path->tiles = tiles;
  path->capacity = cellCount;
  return true;
}

/* ---- search --------------------------------------------------------------- */

/* Clears every tile's mark and parent. Run before every FindPath. */
void ClearPathMarks(TileMap *map) {
  if (!map || !map->rows) return;
  for (int r = 0; r < map->height; ++r)
    for (int c = 0; c < map->width; ++c) {
      map->rows[r][c].searchVisited = 0;
      map->rows[r][c].searchParent = nullptr;
    }
}

/* The eight neighbours, in the order ties are settled by: the row below
   from the left, the same row, then the row above. */
static const int NEIGHBOUR_COLUMN[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
static const int NEIGHBOUR_ROW[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

static bool IsWallTile(const TileMap *map, int column, int row) {
  return map->rows[row][column].type == TILE_BUILDING;
}

/* Breadth-first from start; on meeting goal, the path is the chain of
   parents from goal back to start. See PathSearch.h. Called by the chase and
   the walk home. */
void FindPath(TileMap *map, int startCol, int startRow, int goalCol, int goalRow, EnemyPath *path) {
  if (!path) return;
  path->count = 0;
  if (startCol == goalCol && startRow == goalRow) return;
  if (!TileAt(map, startCol, startRow) || !TileAt(map, goalCol, goalRow)) return;
  const int cells = map->width * map->height;
  ReservePathSearch(cells);
  if (sFrontierCapacity < cells || !EnsurePathRoom(path, cells)) return;

  int head = 0, tail = 0;
  sFrontier[tail++] = map->rows[startRow][startCol];
  bool reached = false;
  while (head < tail && !reached) {
    const Tile current = sFrontier[head++];
    Tile *parent = &map->rows[current.row][current.column];

    /* discover the neighbours, then go through them in the same order */
    Tile *discovered[8];
    int found = 0;
    for (int k = 0; k < 8; ++k) {
      const int dc = NEIGHBOUR_COLUMN[k], dr = NEIGHBOUR_ROW[k];
      const int c = current.column + dc, r = current.row + dr;
      if (c < 0 || c >= map->width || r < 0 || r >= map->height) continue;
      Tile *tile = &map->rows[r][c];
      if (tile->type == TILE_BUILDING || tile->searchVisited) continue;
      if (c == startCol && r == startRow) continue;
      /* a diagonal step may not cut the corner of a wall */
      if (dc != 0 && dr != 0 &&
          (IsWallTile(map, current.column + dc, current.row) ||
           IsWallTile(map, current.column, current.row + dr)))
        continue;
      tile->searchParent = parent;
      discovered[found++] = tile;
    }
    for (int k = 0; k < found; ++k) {
      Tile *tile = discovered[k];
      if (tile->column == goalCol && tile->row == goalRow) {
        reached = true;
        break;
      }
      tile->searchVisited = 1;
      if (tail < sFrontierCapacity) sFrontier[tail++] = *tile;
    }
  }
  if (!reached) return;

  /* goal, ..., start: the walk back is bounded by the cell count, so even
     marks left by a broken caller cannot make it loop */
  const Tile *tile = &map->rows[goalRow][goalCol];
  while (tile && path->count < cells) {
    path->tiles[path->count++] = *tile;
    tile = tile->searchParent;
  }
}
