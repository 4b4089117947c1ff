// MapCheckLayout.cpp -- the map's size, border and special cells.
//
// Owns:  the cell look-up shared by the other checks, the search for the
//        exit, and the layout rules: a size the grid walks reach, a border
//        of buildings, one start, one exit, the mission's number of
//        objective cells.
// Needs: MapCheck.h, the game's TileMap (tiles) and Player (the start the
//        game picks).
// Sections: cell helpers -- start and exit -- layout rules.
#include "MapCheck.h"

#include <string>

// --- cell helpers -----------------------------------------------------------

// Tile type of a cell; a cell outside the map counts as a building, as the
// game's cell lookups (IsBuildingCell) count it. Used by every check.
int TypeAt(const TileMap &map, int column, int row) {
  const Tile *tile = TileAt(&map, column, row);
  return tile ? tile->type : TILE_BUILDING;
}

// --- start and exit ---------------------------------------------------------

// The player's start cell, as the game's PlacePlayerAtStart picks it. Used
// by the reach and sight checks.
bool FindStart(const TileMap &map, int *column, int *row) {
  Player player = {};
  if (!PlacePlayerAtStart(&player, &map)) {
    return false;
  }
  *column = CellOf(player.object.x);
  *row = CellOf(player.object.y);
  return true;
}

// The exit cell the mission puts its marker on: rows from the bottom up,
// columns from the left, the last one found wins. Used by the reach checks.
bool FindExit(const TileMap &map, int *column, int *row) {
  bool found = false;
  for (int r = 0; r < map.height; ++r) {
    for (int c = 0; c < map.width; ++c) {
      if (TypeAt(map, c, r) == TILE_END_POINT) {
        *column = c;
        *row = r;
        found = true;
      }
    }
  }
  return found;
}

// --- layout rules -----------------------------------------------------------

// Lists the cells of one type as "(c, r), (c, r)" in file order.
static std::string ListCells(const TileMap &map, int type, int *count) {
  std::string list;
  *count = 0;
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      if (TypeAt(map, c, r) == type) {
        list += (*count ? ", (" : "(") + std::to_string(c) + ", " + std::to_string(r) + ")";
        ++*count;
      }
    }
  }
  return list;
}

// Checks size, border and the counts of start, exit and objective cells.
// Called by the command's main step.
void CheckLayout(const CheckMission &mission) {
  const TileMap &map = mission.map;
  if (map.width < MAP_MIN_CELLS || map.height < MAP_MIN_CELLS) {
    AddProblem(
        "the map is %d by %d cells; it needs at least %d on each side to hold a border and floor",
        map.width, map.height, MAP_MIN_CELLS);
  }
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      const bool onBorder = r == 0 || c == 0 || r == map.height - 1 || c == map.width - 1;
      if (onBorder && TypeAt(map, c, r) != TILE_BUILDING) {
        const std::string code(CodeWordAt(mission, c, r));
        AddProblem("border cell (%d, %d) is not a building (code %s); the border must be closed", c,
                   r, code.c_str());
      }
    }
  }
  int count = 0;
  std::string list = ListCells(map, TILE_PLAYER_START, &count);
  if (count == 0) {
    AddProblem("the map has no player start (code 2)");
  } else if (count > 1) {
    AddProblem("the map has %d player starts, at %s; it needs exactly one", count, list.c_str());
  }
  list = ListCells(map, TILE_END_POINT, &count);
  if (count == 0) {
    AddProblem("the map has no exit (end point, code 8)");
  } else if (count > 1) {
    AddProblem("the map has %d exits, at %s; it needs exactly one", count, list.c_str());
  }
  list = ListCells(map, TILE_OBJECTIVE, &count);
  // A mission with sites (its picture in the game's table) has all of them
  // on its map.
  const int wanted = mission.config->siteImage != nullptr ? MISSION_SITE_COUNT : 0;
  if (count != wanted) {
    AddProblem("the map has %d objective cells (code 3)%s%s; mission %d needs %s", count,
               count ? ", at " : "", list.c_str(), mission.number,
               wanted ? "exactly three" : "none");
  }
}
