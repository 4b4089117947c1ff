// MapCheckLayout.cpp -- the map's size, border and special cells.
//
// Owns:  cell look-up helpers shared by the other checks, the search for the
//        player start and the exit as the game does it, and the layout rules:
//        a size the grid walks reach, a border of buildings, one start, one
//        exit, the mission's number of objective cells.
// Needs: MapCheck.h.
// Sections: cell helpers -- start and exit -- layout rules.
#include "MapCheck.h"

#include <cmath>
#include <string>

// --- cell helpers -----------------------------------------------------------

// Tile type of a cell; a cell outside the map counts as a building, which is
// what the map's own border makes it in play. Used by every check.
int TypeAt(const CheckMap& map, int column, int row)
{
    if (column < 0 || row < 0 || column >= map.width || row >= map.height) {
        return TILE_BUILDING;
    }
    return map.types[row * map.width + column];
}

// Column or row under a world coordinate, truncated towards zero as the game
// does. Used by every check.
int CellOf(double v)
{
    return static_cast<int>(v / TILE_SIZE);
}

// --- start and exit ---------------------------------------------------------

// Finds the cell of the given type the game would use: rows from the bottom
// up, columns from the left, the last one found wins.
static bool FindLastOfType(const CheckMap& map, int type, int* column, int* row)
{
    bool found = false;
    for (int r = 0; r < map.height; ++r) {
        for (int c = 0; c < map.width; ++c) {
            if (TypeAt(map, c, r) == type) {
                *column = c;
                *row = r;
                found = true;
            }
        }
    }
    return found;
}

// The player's start cell as the game picks it. Used by the reach and sight checks.
bool FindStart(const CheckMap& map, int* column, int* row)
{
    return FindLastOfType(map, TILE_PLAYER_START, column, row);
}

// The exit cell as the game picks it. Used by the reach checks.
bool FindExit(const CheckMap& map, int* column, int* row)
{
    return FindLastOfType(map, TILE_END_POINT, column, row);
}

// --- layout rules -----------------------------------------------------------

// Lists the cells of one type as "(c, r), (c, r)" in file order.
static std::string ListCells(const CheckMap& map, int type, int* count)
{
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
void CheckLayout(const CheckMission& mission)
{
    const CheckMap& map = mission.map;
    if (map.width > MAP_MAX_CELLS || map.height > MAP_MAX_CELLS) {
        AddProblem("the map is %d by %d cells; sight and aim reach only %d cells, so neither side may be larger",
                   map.width, map.height, MAP_MAX_CELLS);
    }
    if (map.width < MAP_MIN_CELLS || map.height < MAP_MIN_CELLS) {
        AddProblem("the map is %d by %d cells; it needs at least %d on each side to hold a border and floor",
                   map.width, map.height, MAP_MIN_CELLS);
    }
    for (int r = map.height - 1; r >= 0; --r) {
        for (int c = 0; c < map.width; ++c) {
            const bool onBorder = r == 0 || c == 0 || r == map.height - 1 || c == map.width - 1;
            if (onBorder && TypeAt(map, c, r) != TILE_BUILDING) {
                AddProblem("border cell (%d, %d) is not a building (code %d); the border must be closed",
                           c, r, map.codes[r * map.width + c]);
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
    const int wanted = mission.number == 1 ? 0 : 3;
    if (count != wanted) {
        AddProblem("the map has %d objective cells (code 3)%s%s; mission %d needs %s", count,
                   count ? ", at " : "", list.c_str(), mission.number, wanted ? "exactly three" : "none");
    }
}
