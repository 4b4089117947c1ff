/*******************************************************************************
 * TileMap.h - Vexlor: the mission grid, its map file, walls and the ground
 *
 * Owns:   Tile, TileMap and the tile types, the map file reader (which also
 *         creates a wall object per building cell and an item per item cell),
 *         the walls' per-frame transforms, the tiled ground picture, the
 *         three item sounds, and the cell lookups every grid user shares.
 * Needs:  GameObject (walls, the ground), Items (the Item record), Audio
 *         (item sounds), GameStates (refusing a broken file), ResourcePaths.
 * Sections: constants, records, cell lookups, loading and release, walls,
 *           ground.
 *
 * World space: x to the right, y up, one cell is TILE_SIZE units; column c
 * spans x in [50c, 50c + 50), row r spans y in [50r, 50r + 50), row 0 is the
 * bottom row. The map file lists the codes from the TOP row down.
 ******************************************************************************/
#ifndef VEXLOR_TILE_MAP_H
#define VEXLOR_TILE_MAP_H

#include <stddef.h>

#include "shell/Audio.h"
#include "shell/GameObject.h"

struct Item;

/* ---- constants ------------------------------------------------------------ */
constexpr float TILE_SIZE = 50.0f;

/* A map wider or higher than this is refused, by the game and by the map
   checker alike (the grid walks of sight and aim stop after 100 cells; this
   only keeps a broken file from asking for gigabytes). */
constexpr int TILE_MAP_MAX_SIDE = 1000;

/* Tile types, by value (the file codes that produce them in brackets). */
enum TileType {
  TILE_FLOOR = 0,        /* any other code                              */
  TILE_BUILDING = 1,     /* (1) solid; a wall object is created         */
  TILE_THROWABLE = 2,    /* (4) a throwable item lies here              */
  TILE_AMMO = 3,         /* (9) an ammunition box lies here             */
  TILE_PLAYER_START = 4, /* (2) the player's start                      */
  TILE_OBJECTIVE = 6,    /* (3) objective site; solid for the player only */
  TILE_END_POINT = 7     /* (8) the mission's exit                      */
};

/* ---- records -------------------------------------------------------------- */
/* One cell of the grid. The path search keeps its own marks (PathSearch),
   so a tile is only what the map says of its cell. */
struct Tile {
  int column;    /* 0 at the left    */
  int row;       /* 0 at the bottom  */
  float centreX; /* 50 * column + 25 */
  float centreY; /* 50 * row + 25    */
  int type;      /* a TileType       */
};

/* rows[r][c] is the tile in row r, column c. */
struct TileMap {
  Tile **rows;
  int width;  /* columns */
  int height; /* rows    */
};

/* The item sounds the map loader creates (played by the items). */
extern Sound *gThrowSound;      /* "throw.ogg"      */
extern Sound *gThrowBlastSound; /* "explosionW.ogg" */
extern Sound *gPickUpSound;     /* "PickupItem.ogg" */

/* ---- cell lookups --------------------------------------------------------- */

/* The column or row under a world coordinate: trunc(v / 50), towards zero.
   A coordinate whose cell lies beyond the int range (or is not a number)
   gives a cell outside every map, never an undefined conversion. */
inline int CellOf(float v) {
  const float cell = v / TILE_SIZE;
  if (cell != cell) return -1;
  if (cell >= 2147483648.0f) return 2147483647;
  if (cell <= -2147483648.0f) return -2147483647 - 1;
  return (int)cell;
}

/* The tile at (column, row), or null outside the map. */
inline Tile *TileAt(const TileMap *map, int column, int row) {
  if (map == nullptr || map->rows == nullptr) return nullptr;
  if (column < 0 || column >= map->width || row < 0 || row >= map->height) return nullptr;
  return &map->rows[row][column];
}

/* True when the cell is a building; a cell outside the map counts as one
   (the map's border of buildings keeps every mover inside it, and a map
   without one must not let a lookup read outside the grid). */
inline bool IsBuildingCell(const TileMap *map, int column, int row) {
  const Tile *tile = TileAt(map, column, row);
  return tile == nullptr || tile->type == TILE_BUILDING;
}

/* ---- loading and release -------------------------------------------------- */

/* Reads a map file into *map, creates one wall (archetype ARCH_BUILDING of
   the table) per building cell and one item (ARCH_ITEMS) per item cell, in
   file order, and creates the three item sounds. The caller has set the
   counts to 0. A file that cannot be read or is larger than
   FILE_TEXT_MAP_LARGEST, or whose width or height is missing, is not a
   number, is 0 or less, or is over TILE_MAP_MAX_SIDE, is refused through
   QuitOnBrokenData (the message quoting the file's own text) and nothing is
   created; a file that ends early, or holds a code that is not a number,
   gives floor from there on, and one line on standard error says where the
   reading stopped; text after the last cell code is told in one line naming
   its line, and ignored. Returns true when the map was built. Called by
   each mission's load step. */
bool LoadTileMap(const char *path, Archetype *table, TileMap *map, GameObject **walls,
                 int *wallCount, Item **items, int *itemCount);

/* As LoadTileMap on the file's text already in memory (name is what the
   refusal message names). Creates no sounds. Used by LoadTileMap and by the
   tests and fuzzers of the reader. */
bool LoadTileMapFromText(const char *name, const char *text, size_t length, Archetype *table,
                         TileMap *map, GameObject **walls, int *wallCount, Item **items,
                         int *itemCount);

/* Frees every row and the rows array (width and height become 0), the walls
   and the items (both counts become 0). Safe on an empty or released map.
   Called by each mission's unload step. */
void FreeTileMap(TileMap *map, GameObject **walls, int *wallCount, Item **items, int *itemCount);

/* ---- walls ---------------------------------------------------------------- */

/* Rebuilds each wall's transform: scale (scaleX, scaleY), then translation to
   its centre. Walls do not move: called once by the mission load, after the
   map. */
void UpdateWalls(GameObject *walls, int count);

/* Draws the walls in array order (those that cannot touch the screen are
   skipped: same picture, less work). Every wall is looked at; for walls
   of any arrangement. */
void DrawWalls(const GameObject *walls, int count);

/* Draws the walls of a map as DrawWalls draws them (the same walls, in the
   same order), for walls in the order the map file made them (rows from
   the top, each from the left, one a building cell): only the walls of the
   rows and columns around the camera window are looked at, found by
   halving, so a map of any size costs the walls near the screen. Called by
   the mission draw. */
void DrawMapWalls(const TileMap *map, const GameObject *walls, int count);

/* ---- ground --------------------------------------------------------------- */

/* Loads "BG2.jpg" into the record, builds its full quad and points the object
   at it. Called by the mission load. The record is released with
   FreeArchetype by the mission unload. */
void CreateBackground(GameObject *background, Archetype *record);

/* Draws the ground under the whole map, whatever its size: squares of 500
   units centred on -2500 + 500 k on both axes, from -2750 to 2750 past the
   map's far edge on each axis, never less than [-2750, 7250) (20 x 20
   squares; a null map has that much); texture offset (0, 0), transparency
   1, whatever the object holds (it is left as it is). Only the squares
   around the camera are looked at, and those that cannot touch the screen
   are skipped; when the (opaque) ground covers the whole camera window the
   frame's clear is left out (TRGfxSkipFrameClear; not with the reference
   switch gTRGfxBatchDisabled). Called first in the mission draw, so the
   ground lies beneath everything. */
void DrawBackground(const GameObject *background, const TileMap *map);

#endif
