/*******************************************************************************
 * fuzz_map_file.cpp - Vexlor fuzz target: the map file reader
 *
 * Owns:   the target's entry point and its checks.
 * Needs:  TileMap (LoadTileMapFromText, FreeTileMap, the cell lookups,
 *         UpdateWalls), Items (the Item record), GameStates (the refusal),
 *         FuzzCheck.
 * Sections: the expected map, checks of a built map, checks of a refusal,
 *           the target.
 *
 * The input is the whole map file. What the reader must make of it is
 * worked out independently with a C++ text stream (the map file is defined
 * as what `>> int` reads: width, height, then the codes from the top row
 * down, a failed read giving 0 from there on), and the reader's grid, walls
 * and items are compared with that cell by cell. The map is released every
 * time, so the leak checker sees anything kept.
 ******************************************************************************/
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "shell/GameStates.h"
#include "world/Items.h"
#include "world/TileMap.h"

/* ---- the expected map ------------------------------------------------------ */

/* What a map file holds, as a text stream reads it. */
struct ExpectedMap {
  bool usable; /* width and height read and within 1 .. TILE_MAP_MAX_SIDE */
  int width, height;
  std::vector<int> types; /* the tile type of each cell in file order (top row first) */
  int walls, items;
};

/* The tile type a file code gives. */
static int ExpectedType(int code) {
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

/* Reads the text with a stream the way the map file is defined. */
static void ReadExpectedMap(const char *text, size_t length, ExpectedMap *expected) {
  std::istringstream in(std::string(text, length));
  expected->usable = false;
  expected->width = expected->height = 0;
  expected->walls = expected->items = 0;
  int width = 0, height = 0;
  if (!(in >> width) || width < 1 || width > TILE_MAP_MAX_SIDE) return;
  if (!(in >> height) || height < 1 || height > TILE_MAP_MAX_SIDE) return;
  expected->usable = true;
  expected->width = width;
  expected->height = height;
  expected->types.assign((size_t)width * (size_t)height, TILE_FLOOR);
  for (size_t cell = 0; cell < expected->types.size() && in; ++cell) {
    int code = 0;
    if (!(in >> code)) break; /* this and every later code read as 0: floor */
    const int type = ExpectedType(code);
    expected->types[cell] = type;
    if (type == TILE_BUILDING) ++expected->walls;
    if (type == TILE_THROWABLE || type == TILE_AMMO) ++expected->items;
  }
}

/* ---- checks of a built map -------------------------------------------------- */

/* Every tile against the expected one, and the lookups at the edges. */
static void CheckGrid(const TileMap &map, const ExpectedMap &expected) {
  FUZZ_CHECK(map.width == expected.width && map.height == expected.height,
             "the map is %d x %d, the file says %d x %d", map.width, map.height, expected.width,
             expected.height);
  FUZZ_CHECK(map.rows != nullptr, "a built map has rows");
  size_t cell = 0;
  for (int r = map.height - 1; r >= 0; --r) {
    FUZZ_CHECK(map.rows[r] != nullptr, "row %d exists", r);
    for (int c = 0; c < map.width; ++c, ++cell) {
      const Tile &tile = map.rows[r][c];
      FUZZ_CHECK(tile.column == c && tile.row == r, "tile (%d, %d) says it is (%d, %d)", c, r,
                 tile.column, tile.row);
      FUZZ_CHECK(tile.centreX == (float)(50 * c + 25) && tile.centreY == (float)(50 * r + 25),
                 "tile (%d, %d) has its centre at (%g, %g)", c, r, tile.centreX, tile.centreY);
      FUZZ_CHECK(tile.type == expected.types[cell], "tile (%d, %d) is type %d, the file gives %d",
                 c, r, tile.type, expected.types[cell]);
      FUZZ_CHECK(CellOf(tile.centreX) == c && CellOf(tile.centreY) == r,
                 "the centre of tile (%d, %d) lies in another cell", c, r);
    }
  }
  const int w = map.width - 1, h = map.height - 1;
  FUZZ_CHECK(TileAt(&map, 0, 0) == &map.rows[0][0] && TileAt(&map, w, h) == &map.rows[h][w],
             "the corner lookups find the corner tiles");
  FUZZ_CHECK(TileAt(&map, -1, 0) == nullptr && TileAt(&map, 0, -1) == nullptr &&
                 TileAt(&map, w + 1, 0) == nullptr && TileAt(&map, 0, h + 1) == nullptr,
             "a lookup outside the map finds nothing");
  FUZZ_CHECK(IsBuildingCell(&map, -1, h) && IsBuildingCell(&map, w + 1, 0),
             "a cell outside the map counts as a building");
}

/* One object made for a cell: at the cell's centre, with the archetype of
   the table and the given size, nothing else set. */
static void CheckCellObject(const GameObject &object, const Tile &tile, const Archetype *archetype,
                            float size, const char *what, int index) {
  FUZZ_CHECK(object.x == tile.centreX && object.y == tile.centreY,
             "%s %d is at (%g, %g), its cell's centre is (%g, %g)", what, index, object.x, object.y,
             tile.centreX, tile.centreY);
  FUZZ_CHECK(object.archetype == archetype, "%s %d has the wrong archetype", what, index);
  FUZZ_CHECK(object.scaleX == size && object.scaleY == size, "%s %d is %g x %g", what, index,
             object.scaleX, object.scaleY);
  FUZZ_CHECK(object.transparency == 1.0f && object.texOffsetU == 0.0f && object.texOffsetV == 0.0f,
             "%s %d is drawn opaque from the start of its picture", what, index);
  static const TRMtx33 ZERO = {};
  FUZZ_CHECK(memcmp(&object.transform, &ZERO, sizeof ZERO) == 0,
             "%s %d has a transform before its first update", what, index);
  FUZZ_CHECK(
      object.stepX == 0.0f && object.stepY == 0.0f && object.radius == 0.0f && object.timer == 0.0,
      "%s %d starts still", what, index);
}

/* The walls and items, one per building and item cell, in file order. */
static void CheckWallsAndItems(const TileMap &map, const ExpectedMap &expected,
                               const Archetype *table, GameObject *walls, int wallCount,
                               const Item *items, int itemCount) {
  FUZZ_CHECK(wallCount == expected.walls, "%d walls for %d building cells", wallCount,
             expected.walls);
  FUZZ_CHECK(itemCount == expected.items, "%d items for %d item cells", itemCount, expected.items);
  FUZZ_CHECK((walls != nullptr) == (wallCount > 0), "a wall array exactly when there are walls");
  FUZZ_CHECK((items != nullptr) == (itemCount > 0), "an item array exactly when there are items");
  const Archetype *wallArchetype = table ? &table[ARCH_BUILDING] : nullptr;
  const Archetype *itemArchetype = table ? &table[ARCH_ITEMS] : nullptr;
  int w = 0, i = 0;
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      const Tile &tile = map.rows[r][c];
      if (tile.type == TILE_BUILDING) {
        CheckCellObject(walls[w], tile, wallArchetype, TILE_SIZE, "wall", w);
        ++w;
      } else if (tile.type == TILE_THROWABLE || tile.type == TILE_AMMO) {
        const Item &item = items[i];
        CheckCellObject(item.object, tile, itemArchetype, ITEM_SIZE, "item", i);
        FUZZ_CHECK(item.itemKind == (tile.type == TILE_THROWABLE ? ITEM_THROWABLE : ITEM_AMMO),
                   "item %d is of kind %d on a tile of type %d", i, item.itemKind, tile.type);
        FUZZ_CHECK(!item.flying && !item.ammoTaken && !item.inInventory && !item.stunDone &&
                       item.fuseTimer == 0.0 && item.spinAngle == 0.0f && item.owner == nullptr,
                   "item %d starts lying untouched", i);
        ++i;
      }
    }
  }
  /* The first update gives every wall its transform: scale, then its centre. */
  UpdateWalls(walls, wallCount);
  for (int k = 0; k < wallCount; ++k) {
    const TRMtx33 &m = walls[k].transform;
    FUZZ_CHECK(m.m[0][0] == TILE_SIZE && m.m[1][1] == TILE_SIZE && m.m[0][2] == walls[k].x &&
                   m.m[1][2] == walls[k].y,
               "wall %d's transform does not put it on its cell", k);
  }
}

/* ---- checks of a refusal ---------------------------------------------------- */

/* A refused file ends the game and creates nothing. */
static void CheckRefusal(const TileMap &map, const GameObject *walls, int wallCount,
                         const Item *items, int itemCount) {
  FUZZ_CHECK(gGameStateNext == GS_QUIT && gGameExitStatus == 1,
             "a refused map ends the game with status 1 (next %d, status %d)", gGameStateNext,
             gGameExitStatus);
  FUZZ_CHECK(map.rows == nullptr && map.width == 0 && map.height == 0,
             "a refused map leaves the map as it was");
  FUZZ_CHECK(walls == nullptr && wallCount == 0 && items == nullptr && itemCount == 0,
             "a refused map creates no walls or items");
}

/* ---- the target --------------------------------------------------------------- */

/* A table of archetypes that are never drawn: the reader only stores
   pointers to its entries. */
static Archetype sTable[ARCHETYPE_COUNT];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *text = reinterpret_cast<const char *>(data);
  ExpectedMap expected;
  ReadExpectedMap(text, size, &expected);

  /* Inputs of odd length run with no table, as the tests do. */
  Archetype *table = (size & 1) ? nullptr : sTable;
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  const bool built = LoadTileMapFromText("fuzz-map.txt", text, size, table, &map, &walls,
                                         &wallCount, &items, &itemCount);

  FUZZ_CHECK(built == expected.usable, "the reader %s a map the file %s",
             built ? "built" : "refused", expected.usable ? "describes" : "does not describe");
  if (built) {
    FUZZ_CHECK(gGameStateNext == GS_SPLASH && gGameExitStatus == 0,
               "a usable map does not end the game");
    CheckGrid(map, expected);
    CheckWallsAndItems(map, expected, table, walls, wallCount, items, itemCount);
  } else {
    CheckRefusal(map, walls, wallCount, items, itemCount);
  }

  FreeTileMap(&map, &walls, &wallCount, &items, &itemCount);
  FUZZ_CHECK(map.rows == nullptr && map.width == 0 && map.height == 0 && walls == nullptr &&
                 wallCount == 0 && items == nullptr && itemCount == 0,
             "freeing empties the map, the walls and the items");
  FreeTileMap(&map, &walls, &wallCount, &items, &itemCount); /* safe on a released map */
  return 0;
}
