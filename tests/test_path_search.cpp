/*******************************************************************************
 * test_path_search.cpp - breadth-first paths over the grid
 *
 * Covers: a path round a wall (fewest steps, goal first, start last, no
 *         step through a wall or across a wall's corner), no path to a
 *         walled-off cell or a wall, start equal to goal, a goal next to the
 *         start, corners that block diagonal steps, the order that settles
 *         ties, ends outside the map, and a path that never outgrows its
 *         room.
 * Needs:  PathSearch, GridFixture, GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "enemies/PathSearch.h"

namespace {

typedef std::vector<std::pair<int, int>> Cells;

/* Runs one search the way the guards do (marks cleared first) and gives the
   path as (column, row) pairs. */
Cells Search(TileMap *map, int startCol, int startRow, int goalCol, int goalRow) {
  EnemyPath path = {};
  path.capacity = map->width * map->height;
  path.tiles = static_cast<Tile *>(std::malloc(sizeof(Tile) * path.capacity));
  ReservePathSearch(path.capacity);
  ClearPathMarks(map);
  FindPath(map, startCol, startRow, goalCol, goalRow, &path);
  Cells cells;
  for (int i = 0; i < path.count; ++i) cells.push_back({path.tiles[i].column, path.tiles[i].row});
  EXPECT_LE(path.count, path.capacity);
  std::free(path.tiles);
  return cells;
}

/* Every step goes to one of the eight neighbours, onto no wall, and cuts no
   wall's corner. */
::testing::AssertionResult IsWalkable(const TileMap &map, const Cells &cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const int c = cells[i].first, r = cells[i].second;
    if (map.rows[r][c].type == TILE_BUILDING)
      return ::testing::AssertionFailure() << "step " << i << " is a wall";
    if (i == 0) continue;
    const int dc = c - cells[i - 1].first, dr = r - cells[i - 1].second;
    if (std::abs(dc) > 1 || std::abs(dr) > 1 || (dc == 0 && dr == 0))
      return ::testing::AssertionFailure() << "step " << i << " is no neighbour";
    if (dc != 0 && dr != 0 &&
        (map.rows[cells[i - 1].second][c].type == TILE_BUILDING ||
         map.rows[r][cells[i - 1].first].type == TILE_BUILDING))
      return ::testing::AssertionFailure() << "step " << i << " cuts a corner";
  }
  return ::testing::AssertionSuccess();
}

TEST(PathSearch, GoesRoundAWallInTheFewestSteps) {
  TileMap map = MakeGridFixture({
      "#######",
      "#.....#",
      "#.###.#",
      "#..#..#",
      "#..#..#",
      "#######",
  });
  /* from the left of the wall to its right: over the top, round its corners */
  Cells path = Search(&map, 1, 1, 5, 1);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), std::make_pair(5, 1)); /* goal first */
  EXPECT_EQ(path.back(), std::make_pair(1, 1));  /* start last */
  EXPECT_TRUE(IsWalkable(map, path));
  /* the corners of the wall's top row block the diagonals, so the route
     climbs column 1 to row 4 (3 steps), runs along it (4) and comes down
     column 5 (3) */
  EXPECT_EQ(path.size(), 11u);
  FreeGridFixture(&map);
}

TEST(PathSearch, NoPathGivesAnEmptyPath) {
  TileMap map = MakeGridFixture({
      "#######",
      "#..#..#",
      "#..#.##",
      "#..#.##",
      "#######",
  });
  /* right of the wall is closed off */
  EXPECT_TRUE(Search(&map, 1, 1, 4, 3).empty());
  EXPECT_TRUE(Search(&map, 1, 1, 3, 2).empty()); /* the goal is a wall */
  FreeGridFixture(&map);
}

TEST(PathSearch, StartEqualsGoalOrEitherOutsideTheMap) {
  TileMap map = MakeGridFixture({"....", "....", "...."});
  EXPECT_TRUE(Search(&map, 2, 1, 2, 1).empty());
  EXPECT_TRUE(Search(&map, -1, 1, 2, 1).empty());
  EXPECT_TRUE(Search(&map, 2, 1, 4, 1).empty());
  EXPECT_TRUE(Search(&map, 2, 3, 2, 1).empty());
  EXPECT_TRUE(Search(&map, 2, 1, 0, -1).empty());
  FreeGridFixture(&map);
}

TEST(PathSearch, AGoalNextToTheStartGivesTwoTiles) {
  TileMap map = MakeGridFixture({"....", "....", "...."});
  EXPECT_EQ(Search(&map, 1, 1, 2, 2), (Cells{{2, 2}, {1, 1}}));
  EXPECT_EQ(Search(&map, 1, 1, 1, 0), (Cells{{1, 0}, {1, 1}}));
  FreeGridFixture(&map);
}

TEST(PathSearch, WallCornersBlockDiagonalSteps) {
  /* two walls touching only at a corner, and one wall beside a diagonal */
  TileMap map = MakeGridFixture({
      "....",
      ".#..",
      "..#.",
      "....",
  });
  /* (1,1) to (2,2) is a diagonal between the walls (1,2) and (2,1) */
  Cells between = Search(&map, 1, 1, 2, 2);
  EXPECT_EQ(between.size(), 7u); /* round the outside, orthogonally at the corners */
  EXPECT_TRUE(IsWalkable(map, between));
  /* the wall (1,2) beside the diagonal from (1,3) to (2,2) */
  Cells beside = Search(&map, 1, 3, 2, 2);
  EXPECT_EQ(beside, (Cells{{2, 2}, {2, 3}, {1, 3}}));
  FreeGridFixture(&map);
}

TEST(PathSearch, TiesGoToTheFirstFound) {
  TileMap map = MakeGridFixture({
      ".....",
      ".....",
      ".....",
      ".....",
  });
  const struct {
    int startCol, startRow, goalCol, goalRow;
    Cells expected;
  } cases[] = {
      /* (1,0) and (1,1) both lead to (2,1) in two steps; (1,0) is found first
         (the row below and the same row come before the row above) */
      {0, 0, 2, 1, {{2, 1}, {1, 0}, {0, 0}}},
      /* (0,2), (1,2) and (2,2) all lead to (1,3); left to right */
      {1, 1, 1, 3, {{1, 3}, {0, 2}, {1, 1}}},
      /* going down: (3,2), (4,2) ... the row below is discovered first */
      {4, 3, 4, 1, {{4, 1}, {3, 2}, {4, 3}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.startCol << "," << c.startRow);
    EXPECT_EQ(Search(&map, c.startCol, c.startRow, c.goalCol, c.goalRow), c.expected);
  }
  FreeGridFixture(&map);
}

TEST(PathSearch, AWindingPathAndAPathWithoutRoom) {
  /* a winding corridor */
  TileMap map = MakeGridFixture({
      ".#...",
      ".#.#.",
      ".#.#.",
      "...#.",
  });
  Cells path = Search(&map, 0, 3, 4, 3);
  EXPECT_EQ(path.size(), 11u);
  EXPECT_TRUE(IsWalkable(map, path));

  EnemyPath empty = {};
  ClearPathMarks(&map);
  FindPath(&map, 0, 3, 4, 3, &empty);
  EXPECT_EQ(empty.count, 11);
  EXPECT_GE(empty.capacity, 11);
  std::free(empty.tiles);
  FreeGridFixture(&map);
  FreePathSearch();
}

}  // namespace
