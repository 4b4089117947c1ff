/*******************************************************************************
 * TileMap.cpp - Vexlor: reading a map file, the walls and the ground
 *
 * Owns:   gThrowSound, gThrowBlastSound, gPickUpSound; the number reader of
 *         the map file; the grid, wall and item arrays it allocates.
 * Needs:  TileMap.h, Items (the Item record), GameObject (set-up, drawing),
 *         Audio (CreateSound), FileText (the file read whole), GameStates
 *         (QuitOnBrokenData), ResourcePaths, TRGraphics (the visible world
 *         rectangle, for the ground).
 * Sections: item sounds, the number reader, loading, release, walls, ground.
 ******************************************************************************/
#include "world/TileMap.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell/FileText.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"
#include "world/Items.h"

/* ---- item sounds ------------------------------------------------------------ */
Sound *gThrowSound = nullptr;
Sound *gThrowBlastSound = nullptr;
Sound *gPickUpSound = nullptr;

/* ---- the number reader ----------------------------------------------------------
 * Reads whitespace-separated decimal integers the way a C++ text stream's
 * `>> int` does: white space is skipped, an optional sign and the longest run
 * of digits make the number, and anything else stops the reading. Once one
 * read has failed (no digits where a number should be, the end of the text,
 * or a number too large for an int) the reader stays failed and every later
 * read gives 0. */
struct NumberReader {
  const char *text;
  size_t length;
  size_t at;
  size_t wordAt; /* where the last read's number began, white space skipped */
  bool failed;
  bool ended;    /* the failed read found the end of the text       */
  bool tooLarge; /* the failed read found digits too many for an int */
};

static bool IsStreamSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/* The next integer, or 0 (and the reader failed) when there is none. Called
   for the width, the height and every cell code. */
static int ReadNumber(NumberReader *reader) {
  if (reader->failed) return 0;
  size_t at = reader->at;
  while (at < reader->length && IsStreamSpace(reader->text[at])) ++at;
  reader->wordAt = at;
  bool negative = false;
  if (at < reader->length && (reader->text[at] == '+' || reader->text[at] == '-')) {
    negative = reader->text[at] == '-';
    ++at;
  }
  long long value = 0;
  bool digits = false, overflow = false;
  while (at < reader->length && reader->text[at] >= '0' && reader->text[at] <= '9') {
    digits = true;
    if (!overflow) {
      value = value * 10 + (reader->text[at] - '0');
      if (value > 2147483648LL) overflow = true;
    }
    ++at;
  }
  reader->at = at;
  if (!digits) {
    reader->failed = true;
    reader->ended = at >= reader->length;
    return 0;
  }
  if (negative) value = -value;
  if (overflow || value > 2147483647LL || value < -2147483647LL - 1) {
    /* As the stream does: the nearest int is stored and the stream fails. */
    reader->failed = true;
    reader->tooLarge = true;
    return negative ? -2147483647 - 1 : 2147483647;
  }
  return (int)value;
}

/* ---- loading ------------------------------------------------------------------ */

/* The tile type of a file code. */
static int TileTypeOfCode(int code) {
  switch (code) {
    case 1: return TILE_BUILDING;
    case 2: return TILE_PLAYER_START;
    case 3: return TILE_OBJECTIVE;
    case 4: return TILE_THROWABLE;
    case 8: return TILE_END_POINT;
    case 9: return TILE_AMMO;
    default: return TILE_FLOOR;
  }
}

/* The word of the text from at to the next white space, as a message
   quotes it. */
static void QuoteWordAt(const NumberReader &reader, size_t at, char *quoted, size_t size) {
  size_t end = at;
  while (end < reader.length && !IsStreamSpace(reader.text[end])) ++end;
  QuoteFileTextWord(reader.text + at, end - at, quoted, size);
}

/* Checks a side just read from the file; false (after the refusal) when it
   cannot make a map. The message quotes the file's own text. */
static bool CheckMapSide(const char *name, const char *side, int value,
                         const NumberReader &reader) {
  char problem[160], quoted[48];
  QuoteWordAt(reader, reader.wordAt, quoted, sizeof quoted);
  if (reader.failed && reader.ended) {
    snprintf(problem, sizeof problem, "the map %s is missing (the file ends before it)", side);
  } else if (reader.failed && !reader.tooLarge) {
    snprintf(problem, sizeof problem, "the map %s \"%s\" is not a number", side, quoted);
  } else if (reader.failed || value <= 0 || value > TILE_MAP_MAX_SIDE) {
    snprintf(problem, sizeof problem, "the map %s %s is not between 1 and %d", side, quoted,
             TILE_MAP_MAX_SIDE);
  } else {
    return true;
  }
  QuitOnBrokenData(name, problem);
  return false;
}

/* A map whose cells the reader could not all read is still played, its
   unread cells as floor, but the player is told which cell the reading
   stopped at (cells counted in file order, the top row first). Not printed
   for a program that reads the files without running the game (the map
   checker reports such a file itself). */
static void ReportUnreadCells(const char *name, const NumberReader &reader, int firstUnread,
                              int width, int height) {
  if (gBrokenDataHandler) return;
  const int cells = width * height;
  if (reader.ended) {
    fprintf(
        stderr,
        "Vexlor: %s: the map has %d of the %d cells its size needs; the missing ones are floor\n",
        name, firstUnread, cells);
    return;
  }
  const int after = cells - firstUnread - 1;
  fprintf(
      stderr,
      "Vexlor: %s: cell %d (row %d from the top, column %d) is %s; it and the %d cell%s after it "
      "are floor\n",
      name, firstUnread + 1, firstUnread / width + 1, firstUnread % width + 1,
      reader.tooLarge ? "too large a number" : "not a number", after, after == 1 ? "" : "s");
}

/* The map's cells are all read; anything after them is not, and the player
   is told where it begins (one line, then the game plays on). Not printed
   for the map checker, which reports such a file itself. */
static void ReportTextAfterCells(const char *name, const NumberReader &reader) {
  if (gBrokenDataHandler) return;
  size_t at = reader.at;
  while (at < reader.length && IsStreamSpace(reader.text[at])) ++at;
  if (at >= reader.length) return;
  char quoted[48];
  QuoteWordAt(reader, at, quoted, sizeof quoted);
  fprintf(stderr,
          "Vexlor: %s: line %d: \"%s\" and what follows come after the last cell code; they are "
          "ignored\n",
          name, FileTextLineOf(reader.text, at), quoted);
}

/* Frees rows 0 .. count - 1 and the rows array. */
static void FreeRows(Tile **rows, int count) {
  if (rows == nullptr) return;
  for (int r = 0; r < count; ++r) free(rows[r]);
  free(rows);
}

/* Parses the text into a new grid and its walls and items. Called by
   LoadTileMap and by the tests. */
bool LoadTileMapFromText(const char *name, const char *text, size_t length, Archetype *table,
                         TileMap *map, GameObject **walls, int *wallCount, Item **items,
                         int *itemCount) {
  NumberReader reader = {text, text ? length : 0, 0, 0, false, false, false};
  const int width = ReadNumber(&reader);
  if (!CheckMapSide(name, "width", width, reader)) return false;
  const int height = ReadNumber(&reader);
  if (!CheckMapSide(name, "height", height, reader)) return false;

  Tile **rows = static_cast<Tile **>(calloc((size_t)height, sizeof(Tile *)));
  bool allocated = rows != nullptr;
  for (int r = 0; allocated && r < height; ++r) {
    rows[r] = static_cast<Tile *>(calloc((size_t)width, sizeof(Tile)));
    allocated = rows[r] != nullptr;
  }
  if (!allocated) {
    FreeRows(rows, height);
    QuitOnBrokenData(name, "there is not enough memory for a map of this size");
    return false;
  }

  /* The file lists the top row first. */
  int walls0 = 0, items0 = 0, read = 0, firstUnread = -1;
  for (int r = height - 1; r >= 0; --r) {
    for (int c = 0; c < width; ++c) {
      Tile *tile = &rows[r][c];
      tile->column = c;
      tile->row = r;
      tile->centreX = TILE_SIZE * (float)c + TILE_SIZE / 2.0f;
      tile->centreY = TILE_SIZE * (float)r + TILE_SIZE / 2.0f;
      tile->type = TileTypeOfCode(ReadNumber(&reader));
      if (reader.failed && firstUnread < 0) firstUnread = read;
      ++read;
      if (tile->type == TILE_BUILDING) ++walls0;
      if (tile->type == TILE_THROWABLE || tile->type == TILE_AMMO) ++items0;
    }
  }

  if (firstUnread >= 0) ReportUnreadCells(name, reader, firstUnread, width, height);
  else ReportTextAfterCells(name, reader);

  GameObject *wallArray =
      walls0 > 0 ? static_cast<GameObject *>(calloc((size_t)walls0, sizeof(GameObject))) : nullptr;
  Item *itemArray =
      items0 > 0 ? static_cast<Item *>(calloc((size_t)items0, sizeof(Item))) : nullptr;
  if ((walls0 > 0 && wallArray == nullptr) || (items0 > 0 && itemArray == nullptr)) {
    free(wallArray);
    free(itemArray);
    FreeRows(rows, height);
    QuitOnBrokenData(name, "there is not enough memory for the walls and items of this map");
    return false;
  }

  /* Walls and items in file order. */
  Archetype *wallArchetype = table ? &table[ARCH_BUILDING] : nullptr;
  Archetype *itemArchetype = table ? &table[ARCH_ITEMS] : nullptr;
  int w = 0, i = 0;
  for (int r = height - 1; r >= 0; --r) {
    for (int c = 0; c < width; ++c) {
      const Tile *tile = &rows[r][c];
      if (tile->type == TILE_BUILDING) {
        GameObject *wall = &wallArray[w++];
        SetUpGameObject(wall, wallArchetype, TILE_SIZE, TILE_SIZE);
        wall->x = tile->centreX;
        wall->y = tile->centreY;
      } else if (tile->type == TILE_THROWABLE || tile->type == TILE_AMMO) {
        Item *item = &itemArray[i++];
        memset(item, 0, sizeof *item);
        SetUpGameObject(&item->object, itemArchetype, ITEM_SIZE, ITEM_SIZE);
        item->object.x = tile->centreX;
        item->object.y = tile->centreY;
        item->itemKind = tile->type == TILE_THROWABLE ? ITEM_THROWABLE : ITEM_AMMO;
      }
    }
  }

  map->rows = rows;
  map->width = width;
  map->height = height;
  *walls = wallArray;
  *wallCount = walls0;
  *items = itemArray;
  *itemCount = items0;
  return true;
}

/* Reads a mission's map file, then creates the item sounds. Called by each
   mission's load step. */
bool LoadTileMap(const char *path, Archetype *table, TileMap *map, GameObject **walls,
                 int *wallCount, Item **items, int *itemCount) {
  FileText file;
  if (!ReadFileText(path, FILE_TEXT_MAP_LARGEST, &file)) {
    char problem[160], limit[64];
    DescribeFileTextLimit(FILE_TEXT_MAP_LARGEST, limit, sizeof limit);
    if (file.problem == FILE_TEXT_TOO_LARGE)
      snprintf(problem, sizeof problem,
               "the map file is larger than %s, the most a map file may hold", limit);
    else snprintf(problem, sizeof problem, "the map file cannot be read");
    QuitOnBrokenData(path, problem);
    return false;
  }
  const bool built = LoadTileMapFromText(path, file.text, file.length, table, map, walls, wallCount,
                                         items, itemCount);
  FreeFileText(&file);
  if (!built) return false;
  CreateSound(&gThrowSound, RES_AUDIO "throw.ogg");
  CreateSound(&gThrowBlastSound, RES_AUDIO "explosionW.ogg");
  CreateSound(&gPickUpSound, RES_AUDIO "PickupItem.ogg");
  return true;
}

/* ---- release -------------------------------------------------------------------- */

/* Gives back the grid, the walls and the items. Called by each mission's
   unload step. */
void FreeTileMap(TileMap *map, GameObject **walls, int *wallCount, Item **items, int *itemCount) {
  if (map) {
    FreeRows(map->rows, map->height);
    map->rows = nullptr;
    map->width = 0;
    map->height = 0;
  }
  if (walls) {
    free(*walls);
    *walls = nullptr;
  }
  if (wallCount) *wallCount = 0;
  if (items) {
    free(*items);
    *items = nullptr;
  }
  if (itemCount) *itemCount = 0;
}

/* ---- walls ---------------------------------------------------------------------- */

/* Rebuilds each wall's transform (walls do not turn or move). Called once by
   the mission load. */
void UpdateWalls(GameObject *walls, int count) {
  for (int i = 0; i < count; ++i) BuildObjectTransform(&walls[i]);
}

/* Draws the walls in array order. A mission has hundreds of walls and the
   screen shows a few dozen; those that cannot touch the screen are skipped
   (same picture, less work), and those that can share one draw call.
   Called by the mission draw. */
void DrawWalls(const GameObject *walls, int count) {
  SpriteBatch batch = {};
  for (int i = 0; i < count; ++i) {
    const GameObject *wall = &walls[i];
    if (SpriteMayShow(&wall->transform)) AddToSpriteBatch(&batch, wall);
  }
  EndSpriteBatch(&batch);
}

/* Whether wall a comes before the cell (row, column) in file order: a row
   nearer the top, or the same row and a column to the left. */
static bool WallComesBefore(const GameObject *wall, int row, int column) {
  const int r = CellOf(wall->y), c = CellOf(wall->x);
  return r > row || (r == row && c < column);
}

/* The first wall from index `from` on that does not come before the cell
   (row, column), found by halving (the walls being in file order). */
static int FirstWallAt(const GameObject *walls, int from, int count, int row, int column) {
  int low = from, high = count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (WallComesBefore(&walls[middle], row, column)) low = middle + 1;
    else high = middle;
  }
  return low;
}

/* The rows (or columns) of the cells whose walls may touch the span
   [low, high] of the camera window: a wall shows as far as SpriteMayShow
   lets it, half a cell and the margin beyond its centre, and one cell more
   is looked at on each side. */
static void WallSpan(float low, float high, int cells, int *first, int *last) {
  const float reach = TILE_SIZE * 1.5f + SPRITE_SHOW_MARGIN;
  float from = floorf((low - reach) / TILE_SIZE), to = floorf((high + reach) / TILE_SIZE);
  if (!(from > 0.0f)) from = 0.0f; /* also a span that is not a number */
  if (!(to < (float)(cells - 1))) to = (float)(cells - 1);
  *first = (int)from;
  *last = (int)to;
}

/* The rows around the camera from the top down, in each the walls of the
   columns around it from the left: the walls DrawWalls would draw, in its
   order. Called by the mission draw. */
void DrawMapWalls(const TileMap *map, const GameObject *walls, int count) {
  if (!map || !walls || count <= 0) return;
  int firstColumn, lastColumn, firstRow, lastRow;
  WallSpan(gTRWinMinX, gTRWinMaxX, map->width, &firstColumn, &lastColumn);
  WallSpan(gTRWinMinY, gTRWinMaxY, map->height, &firstRow, &lastRow);
  SpriteBatch batch = {};
  int at = 0;
  for (int row = lastRow; row >= firstRow && at < count; --row) {
    at = FirstWallAt(walls, at, count, row, firstColumn);
    for (; at < count && CellOf(walls[at].y) == row && CellOf(walls[at].x) <= lastColumn; ++at)
      if (SpriteMayShow(&walls[at].transform)) AddToSpriteBatch(&batch, &walls[at]);
  }
  EndSpriteBatch(&batch);
}

/* ---- ground ---------------------------------------------------------------------- */
static const float GROUND_SQUARE = 500.0f;
static const float GROUND_FIRST = -2500.0f; /* centre of the first square on each axis */
/* The ground reaches this far past the map's far edges, as far as it
   reaches before its near edges (GROUND_FIRST less half a square). */
static const float GROUND_REACH = 2750.0f;
static const int GROUND_LEAST_SQUARES = 20; /* a side, whatever the map: [-2750, 7250) */

/* Loads the ground picture on a full quad. Called by the mission load. */
void CreateBackground(GameObject *background, Archetype *record) {
  FreeArchetype(record);
  LoadArchetype(record, 0, RES_IMG "BG2.jpg", 1.0f);
  SetUpGameObject(background, record, GROUND_SQUARE, GROUND_SQUARE);
}

/* The squares of the ground on an axis whose map side is `cells` long: at
   least 20, and enough to reach GROUND_REACH past the map's far edge. */
static int GroundSquares(int cells) {
  const float far = (float)cells * TILE_SIZE + GROUND_REACH;
  int squares = GROUND_LEAST_SQUARES;
  while (GROUND_FIRST - GROUND_SQUARE / 2.0f + (float)squares * GROUND_SQUARE < far) ++squares;
  return squares;
}

/* The squares of one axis that may touch the visible span [low, high], as a
   first and a last index among count squares (first > last: none). One
   square of slack each side: SpriteMayShow makes the exact choice. */
static void GroundSpan(float low, float high, int count, int *first, int *last) {
  float from = floorf((low - GROUND_FIRST) / GROUND_SQUARE) - 1.0f;
  float to = ceilf((high - GROUND_FIRST) / GROUND_SQUARE) + 1.0f;
  if (!(from > 0.0f)) from = 0.0f; /* also a span that is not a number */
  if (!(to < (float)(count - 1))) to = (float)(count - 1);
  *first = (int)from;
  *last = (int)to;
}

/* Tiles the ground over the whole map and around it, rows from the bottom,
   squares from the left. Only the squares around the camera can touch the
   screen: the others are not looked at (the span) or skipped (same picture,
   less work), and those drawn share one draw call (without blending, the
   ground picture being opaque). When they cover the whole screen the
   frame's clear is left out. Called first in the mission draw. */
void DrawBackground(const GameObject *background, const TileMap *map) {
  const int columns = GroundSquares(map ? map->width : 0);
  const int rows = GroundSquares(map ? map->height : 0);
  int firstColumn, lastColumn, firstRow, lastRow;
  GroundSpan(gTRWinMinX, gTRWinMaxX, columns, &firstColumn, &lastColumn);
  GroundSpan(gTRWinMinY, gTRWinMaxY, rows, &firstRow, &lastRow);

  /* A whole screen of opaque ground paints over the frame's clear: the
     clear is left out (not on the reference path, which draws as before). */
  const float groundLow = GROUND_FIRST - GROUND_SQUARE / 2.0f;
  const bool covers = gTRWinMinX > groundLow + 1.0f && gTRWinMinY > groundLow + 1.0f &&
                      gTRWinMaxX < groundLow + (float)columns * GROUND_SQUARE - 1.0f &&
                      gTRWinMaxY < groundLow + (float)rows * GROUND_SQUARE - 1.0f;
  if (covers && !gTRGfxBatchDisabled && background->archetype &&
      TRGfxTextureIsOpaque(background->archetype->texture) && background->archetype->mesh)
    TRGfxSkipFrameClear();

  SpriteBatch batch = {};
  GameObject square = *background;
  square.texOffsetU = 0.0f;
  square.texOffsetV = 0.0f;
  square.transparency = 1.0f;
  square.scaleX = GROUND_SQUARE;
  square.scaleY = GROUND_SQUARE;
  for (int row = firstRow; row <= lastRow; ++row) {
    const float y = GROUND_FIRST + (float)row * GROUND_SQUARE;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const float x = GROUND_FIRST + (float)column * GROUND_SQUARE;
      TRMtx33Scale(&square.transform, GROUND_SQUARE, GROUND_SQUARE);
      TRMtx33TransApply(&square.transform, &square.transform, x, y);
      if (!SpriteMayShow(&square.transform)) continue;
      square.x = x;
      square.y = y;
      AddToSpriteBatch(&batch, &square);
    }
  }
  EndSpriteBatch(&batch);
}
