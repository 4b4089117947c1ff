/*******************************************************************************
 * GridFixture.cpp - small tile maps for the tests, drawn as ASCII art
 *
 * Owns:   the rows of the maps it makes.
 * Needs:  GridFixture.h, TileMap.
 ******************************************************************************/
#include "GridFixture.h"

#include <cstring>
#include <vector>

namespace {

// Any character without a case of its own, '.' included, becomes floor, so a mistyped letter gives
// an open cell and no failure.
int TypeOfCode(char code) {
  switch (code) {
    case '#': return TILE_BUILDING;
    case 'S': return TILE_PLAYER_START;
    case 'O': return TILE_OBJECTIVE;
    case 'X': return TILE_END_POINT;
    case 'T': return TILE_THROWABLE;
    case 'A': return TILE_AMMO;
    default: return TILE_FLOOR;
  }
}

}  // namespace

TileMap MakeGridFixture(std::initializer_list<const char *> art) {
  std::vector<std::string> lines(art.begin(), art.end());
  return MakeGridFixture(lines);
}

TileMap MakeGridFixture(const std::vector<std::string> &lines) {
  TileMap map = {nullptr, 0, 0};
  map.height = static_cast<int>(lines.size());
  // Empty art gives width 0 without touching lines[0], which would not exist.
  map.width = map.height > 0 ? static_cast<int>(lines[0].size()) : 0;
  map.rows = new Tile *[map.height];
  for (int r = 0; r < map.height; ++r) {
    // Row 0 is the bottom of the map: with three lines, r = 0 takes lines[2] and r = 2 takes
    // lines[0].
    const std::string &line = lines[map.height - 1 - r]; /* the art starts at the top row */
    map.rows[r] = new Tile[map.width];
    for (int c = 0; c < map.width; ++c) {
      Tile &tile = map.rows[r][c];
      tile.column = c;
      tile.row = r;
      tile.centreX = CellCentre(c);
      tile.centreY = CellCentre(r);
      tile.type = TypeOfCode(line[c]);
    }
  }
  return map;
}

// The rows are separate allocations, so they go before the array that points at them, while height
// still says how many there are. Clearing the fields afterwards makes a second call do nothing.
void FreeGridFixture(TileMap *map) {
  for (int r = 0; r < map->height; ++r) delete[] map->rows[r];
  delete[] map->rows;
  map->rows = nullptr;
  map->width = 0;
  map->height = 0;
}
