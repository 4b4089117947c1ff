/*******************************************************************************
 * PathSearch.cpp - Vexlor: breadth-first paths over the grid
 *
 * Owns:   the search's scratch (per cell a visit stamp and the cell it was
 *         reached from, and the frontier queue of cell numbers; room for
 *         every cell of the largest map seen, reserved when a mission loads),
 *         the running stamp, FindPath, PathRoomForMap, and the line of
 *         paths waiting for a search turn with the frame's count of cells.
 * Needs:  PathSearch, TileMap, Enemy (EnemyPath), TREngine (the frame count).
 * Sections: storage, stamps, search, room, turns.
 *
 * Cell number n = row * width + column. A search takes a fresh stamp; a cell
 * whose stamp is the running one was visited by this search, so no search
 * clears anything and each costs only the cells it visits. Every cell enters
 * the frontier at most once, so a frontier with room for every cell never
 * overflows.
 ******************************************************************************/
#include "enemies/PathSearch.h"

#include <stdlib.h>
#include <string.h>

#include "TREngine.h"

/* ---- storage -------------------------------------------------------------- */
static unsigned int *sStamps = nullptr; /* per cell: the search that visited it */
static int *sParents = nullptr;         /* per cell: the cell it was reached from, -1 none */
static int *sFrontier = nullptr;        /* cell numbers in the order they were reached */
static int sCapacity = 0;               /* cells the three arrays hold */
static unsigned int sStamp = 0;         /* the running search's stamp */
static int sLastVisited = 0;            /* cells the last search visited */

/* The breadth-first walk under way: the last search's, kept so that the
   next search from the same start on the same map goes on where it stopped
   instead of walking the same cells again (the guards chasing one player
   all search from the tile where he was seen). It is the walk a fresh
   search would make, step for step: the cells of the frontier in the same
   order, and of the tile being looked round, its neighbours found but not
   yet queued (pending, from pendingNext on: the goal the last search
   stopped at and those after it). */
struct PathWalk {
  const TileMap *map;
  int width, height, start;
  unsigned int stamp; /* the walk's stamp: valid while no other search took one */
  int head, tail;
  int pending[8], pendingCount, pendingNext;
  bool gaveUp; /* went past PATH_SEARCH_CELLS_PER_FRAME cells */
};
static PathWalk sWalk = {};

/* Grows the scratch to cellCount cells (never shrinks); the stamps start at
   0, which no search uses. The walk under way is forgotten: the searches
   that follow are on a map of their own. Called by the mission load. */
void ReservePathSearch(int cellCount) {
  sWalk = PathWalk{};
  if (cellCount <= sCapacity) return;
  unsigned int *stamps = (unsigned int *)realloc(sStamps, sizeof(unsigned int) * (size_t)cellCount);
  if (stamps) sStamps = stamps;
  int *parents = (int *)realloc(sParents, sizeof(int) * (size_t)cellCount);
  if (parents) sParents = parents;
  int *frontier = (int *)realloc(sFrontier, sizeof(int) * (size_t)cellCount);
  if (frontier) sFrontier = frontier;
  if (!stamps || !parents || !frontier) return; /* the old room stays */
  memset(sStamps + sCapacity, 0, sizeof(unsigned int) * (size_t)(cellCount - sCapacity));
  sCapacity = cellCount;
}

/* Releases the scratch. Called at program end and by tests. */
void FreePathSearch(void) {
  free(sStamps);
  free(sParents);
  free(sFrontier);
  sStamps = nullptr;
  sParents = nullptr;
  sFrontier = nullptr;
  sCapacity = 0;
  sStamp = 0;
  sWalk = PathWalk{};
}

/* ---- stamps --------------------------------------------------------------- */

/* A stamp no cell carries yet. After four thousand million searches the
   count comes round: the stamps are cleared once and it starts again. */
static unsigned int NewStamp(void) {
  sStamp += 1;
  if (sStamp == 0) {
    memset(sStamps, 0, sizeof(unsigned int) * (size_t)sCapacity);
    sStamp = 1;
  }
  return sStamp;
}

/* ---- search --------------------------------------------------------------- */

/* The eight neighbours, in the order ties are settled by: the row below
   from the left, the same row, then the row above. */
static const int NEIGHBOUR_COLUMN[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
static const int NEIGHBOUR_ROW[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

static bool IsWallTile(const TileMap *map, int column, int row) {
  return map->rows[row][column].type == TILE_BUILDING;
}

static void CountSearchCells(int cells);

/* Starts a fresh walk from start. */
static void BeginWalk(const TileMap *map, int start) {
  sWalk.map = map;
  sWalk.width = map->width;
  sWalk.height = map->height;
  sWalk.start = start;
  sWalk.stamp = NewStamp();
  sStamps[start] = sWalk.stamp;
  sParents[start] = -1;
  sWalk.head = 0;
  sWalk.tail = 0;
  sFrontier[sWalk.tail++] = start;
  sWalk.pendingCount = 0;
  sWalk.pendingNext = 0;
  sWalk.gaveUp = false;
}

/* Whether the walk under way started from start on this map. */
static bool WalkGoesOnFrom(const TileMap *map, int start) {
  return sWalk.map == map && sWalk.stamp == sStamp && sWalk.stamp != 0 &&
         sWalk.width == map->width && sWalk.height == map->height && sWalk.start == start;
}

/* Walks on until the goal is found (true: its chain of parents leads back
   to the start) or the walk ends without it (every reachable cell queued,
   or too many). A cell carries the walk's stamp from the moment it is
   found, so a goal found before is found at once. */
static bool WalkUntil(const TileMap *map, int goal) {
  const int width = map->width;
  if (sStamps[goal] == sWalk.stamp) return true;
  for (;;) {
    /* the rest of the tile being looked round: queued in the order found */
    while (sWalk.pendingNext < sWalk.pendingCount) {
      const int cell = sWalk.pending[sWalk.pendingNext];
      if (cell == goal) return true;
      sFrontier[sWalk.tail++] = cell;
      sWalk.pendingNext += 1;
    }
    if (sWalk.gaveUp) return false;
    if (sWalk.tail > PATH_SEARCH_CELLS_PER_FRAME) { /* too far: no path */
      sWalk.gaveUp = true;
      return false;
    }
    if (sWalk.head >= sWalk.tail) return false;

    /* the next tile's neighbours, found in the order ties are settled by */
    const int current = sFrontier[sWalk.head++];
    const int column = current % width, row = current / width;
    sWalk.pendingCount = 0;
    sWalk.pendingNext = 0;
    for (int k = 0; k < 8; ++k) {
      const int dc = NEIGHBOUR_COLUMN[k], dr = NEIGHBOUR_ROW[k];
      const int c = column + dc, r = row + dr;
      if (c < 0 || c >= width || r < 0 || r >= map->height) continue;
      const int cell = r * width + c;
      if (map->rows[r][c].type == TILE_BUILDING || sStamps[cell] == sWalk.stamp) continue;
      /* a diagonal step may not cut the corner of a wall */
      if (dc != 0 && dr != 0 &&
          (IsWallTile(map, column + dc, row) || IsWallTile(map, column, row + dr)))
        continue;
      sStamps[cell] = sWalk.stamp;
      sParents[cell] = current;
      sWalk.pending[sWalk.pendingCount++] = cell;
    }
  }
}

/* Breadth-first from start (going on with the walk under way when it came
   from the same start); on meeting goal, the path is the chain of parents
   from goal back to start. See PathSearch.h. Called by the chase and the
   walk home. */
void FindPath(TileMap *map, int startCol, int startRow, int goalCol, int goalRow, EnemyPath *path) {
  sLastVisited = 0;
  if (!path) return;
  path->count = 0;
  if (startCol == goalCol && startRow == goalRow) return;
  if (!TileAt(map, startCol, startRow) || !TileAt(map, goalCol, goalRow)) return;
  const int width = map->width;
  if (sCapacity < width * map->height) return;

  const int start = startRow * width + startCol, goal = goalRow * width + goalCol;
  if (!WalkGoesOnFrom(map, start)) BeginWalk(map, start);
  const int queuedBefore = sWalk.tail;
  const bool reached = WalkUntil(map, goal);
  sLastVisited = sWalk.tail - queuedBefore + (queuedBefore == 1 ? 1 : 0);
  CountSearchCells(sLastVisited);
  if (!reached) return;

  /* goal, ..., start, as far as the path's room goes */
  for (int cell = goal; cell >= 0 && path->count < path->capacity; cell = sParents[cell])
    path->tiles[path->count++] = map->rows[cell / width][cell % width];
}

int PathSearchCellsVisited(void) { return sLastVisited; }

/* ---- room ----------------------------------------------------------------- */

/* The farthest number of steps from start over the open cells reachable
   from it (the same steps FindPath takes), every cell reached stamped.
   Uses the frontier; returns 0 for a start without open neighbours. */
static int WalkStretch(const TileMap *map, int start, unsigned int stamp) {
  const int width = map->width;
  int head = 0, tail = 0, depth = 0;
  sStamps[start] = stamp;
  sParents[start] = 0; /* here: the cell's steps from start */
  sFrontier[tail++] = start;
  while (head < tail) {
    const int current = sFrontier[head++];
    const int column = current % width, row = current / width;
    for (int k = 0; k < 8; ++k) {
      const int dc = NEIGHBOUR_COLUMN[k], dr = NEIGHBOUR_ROW[k];
      const int c = column + dc, r = row + dr;
      if (c < 0 || c >= width || r < 0 || r >= map->height) continue;
      const int cell = r * width + c;
      if (map->rows[r][c].type == TILE_BUILDING || sStamps[cell] == stamp) continue;
      if (dc != 0 && dr != 0 &&
          (IsWallTile(map, column + dc, row) || IsWallTile(map, column, row + dr)))
        continue;
      sStamps[cell] = stamp;
      sParents[cell] = sParents[current] + 1;
      if (sParents[cell] > depth) depth = sParents[cell];
      sFrontier[tail++] = cell;
    }
  }
  return depth;
}

/* A path lies within one stretch of open cells, but for its first tile when
   the search starts on a wall; within a stretch of eccentricity e (from the
   cell the walk began at) no two cells are more than 2e steps apart, so a
   path holds at most 2e + 1 tiles, plus that first one. */
int PathRoomForMap(const TileMap *map) {
  if (!map || !map->rows || map->width <= 0 || map->height <= 0) return 1;
  const int cells = map->width * map->height;
  if (sCapacity < cells) return cells;
  sWalk = PathWalk{}; /* its stamps are about to be taken */
  const unsigned int stamp = NewStamp();
  long room = 1;
  for (int cell = 0; cell < cells; ++cell) {
    const int row = cell / map->width, column = cell % map->width;
    if (sStamps[cell] == stamp || map->rows[row][column].type == TILE_BUILDING) continue;
    const long tiles = 2L * WalkStretch(map, cell, stamp) + 2;
    if (tiles > room) room = tiles;
  }
  return room < cells ? (int)room : cells;
}

/* ---- turns ---------------------------------------------------------------- */

/* The line: paths in the order they first asked, each with the frame it
   joined in and the frame it last asked in (read from the entry, never
   through the path, which may be gone). Only the first PATH_TURN_WINDOW may
   take a turn, and only those that joined in the same frame as the first in
   line: no path goes before one that has waited longer. */
enum { PATH_TURN_LINE_MAX = ENEMY_FILE_MAX_COUNT, PATH_TURN_WINDOW = 64 };
struct PathTurn {
  EnemyPath *path;
  long since, asked;
};
static PathTurn sLine[PATH_TURN_LINE_MAX];
static int sLineCount = 0;
static long sFrame = 1;               /* frames seen, counted from 1 */
static unsigned int sEngineFrame = 0; /* the engine's frame count at sFrame */
static long sFrameCells = 0;          /* cells the frame's searches visited */
static int sFrameSearches = 0;        /* searches run in the frame */

/* Starts the game's frame in the line when the engine's frame count has
   moved: the frame's cells and searches back to 0, and the paths that did
   not ask in the previous frame out of the line. */
static void FollowFrame(void) {
  const unsigned int engineFrame = TRFrameRateControllerGetFrameCount();
  if (engineFrame == sEngineFrame) return;
  sEngineFrame = engineFrame;
  sFrame += 1;
  sFrameCells = 0;
  sFrameSearches = 0;
  int kept = 0;
  for (int i = 0; i < sLineCount; ++i)
    if (sLine[i].asked >= sFrame - 1) sLine[kept++] = sLine[i];
  sLineCount = kept;
}

/* A search ran: its cells count against the frame. */
static void CountSearchCells(int cells) {
  FollowFrame();
  sFrameCells += cells;
  sFrameSearches += 1;
}

bool TakePathSearchTurn(EnemyPath *path) {
  if (!path) return false;
  FollowFrame();
  /* its place in the line, or a new one at the end */
  int place = -1;
  if (path->turnAsked >= sFrame - 1)
    for (int i = 0; i < sLineCount; ++i)
      if (sLine[i].path == path) {
        place = i;
        break;
      }
  if (place < 0) {
    if (sLineCount >= PATH_TURN_LINE_MAX) return sFrameSearches == 0;
    place = sLineCount++;
    sLine[place].path = path;
    sLine[place].since = sFrame;
  }
  sLine[place].asked = sFrame;
  path->turnAsked = sFrame;
  const bool cellsLeft = sFrameSearches == 0 || sFrameCells < PATH_SEARCH_CELLS_PER_FRAME;
  if (place >= PATH_TURN_WINDOW || !cellsLeft || sLine[place].since != sLine[0].since) return false;
  memmove(&sLine[place], &sLine[place + 1], sizeof(PathTurn) * (size_t)(sLineCount - place - 1));
  sLineCount -= 1;
  path->turnAsked = 0;
  return true;
}

int PathSearchesWaiting(void) {
  FollowFrame();
  return sLineCount;
}

void ResetPathSearchTurns(void) {
  sLineCount = 0;
  sFrameCells = 0;
  sFrameSearches = 0;
}
