/*******************************************************************************
 * test_path_search.cpp - breadth-first paths over the grid
 *
 * Covers: a path round a wall (fewest steps, goal first, start last, no
 *         step through a wall or across a wall's corner), no path to a
 *         walled-off cell or a wall, start equal to goal, a goal next to the
 *         start, corners that block diagonal steps, the order that settles
 *         ties, ends outside the map, a path cut to its room; the paths the
 *         same as a plain search's (every mark cleared before each search)
 *         on the shipped maps and on random ones, searches one after another
 *         with nothing cleared between them, searches from one start going
 *         on with one walk; a search costing the cells it
 *         visits, not the map's; the far goal given up; the room a map's
 *         paths need (PathRoomForMap) holding every path found; and the
 *         turns: every search of a frame runs while the frame's cells last,
 *         the rest wait in line in the order they asked, none waits more
 *         than the line's length allows, and one that stops asking leaves.
 * Needs:  PathSearch, TileMap (the shipped maps' reader), FileText,
 *         GridFixture, TREngine (the frame clock, for the turns), GoogleTest.
 *         No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/PathSearch.h"
#include "shell/FileText.h"
#include "world/Items.h"

namespace {

typedef std::vector<std::pair<int, int>> Cells;

/* A path with room for every cell of the map (the tests' own). */
struct OwnPath {
  EnemyPath path = {};
  explicit OwnPath(int room) {
    path.capacity = room;
    path.tiles = static_cast<Tile *>(std::malloc(sizeof(Tile) * (room > 0 ? room : 1)));
  }
  ~OwnPath() { std::free(path.tiles); }
  OwnPath(const OwnPath &) = delete;
  OwnPath &operator=(const OwnPath &) = delete;
};

Cells CellsOf(const EnemyPath &path) {
  Cells cells;
  for (int i = 0; i < path.count; ++i) cells.push_back({path.tiles[i].column, path.tiles[i].row});
  return cells;
}

/* Runs one search as the guards do and gives the path as (column, row)
   pairs. */
Cells Search(TileMap *map, int startCol, int startRow, int goalCol, int goalRow) {
  OwnPath own(map->width * map->height);
  ReservePathSearch(own.path.capacity);
  FindPath(map, startCol, startRow, goalCol, goalRow, &own.path);
  EXPECT_LE(own.path.count, own.path.capacity);
  return CellsOf(own.path);
}

/* The plain search the guards ran before the stamps: every cell's mark and
   parent cleared first, the same neighbour order and the same two passes
   over each tile's neighbours. What FindPath must still find, step for
   step. */
Cells PlainSearch(const TileMap &map, int startCol, int startRow, int goalCol, int goalRow) {
  Cells cells;
  if (startCol == goalCol && startRow == goalRow) return cells;
  auto inside = [&](int c, int r) { return c >= 0 && c < map.width && r >= 0 && r < map.height; };
  if (!inside(startCol, startRow) || !inside(goalCol, goalRow)) return cells;
  const int width = map.width, all = map.width * map.height;
  std::vector<unsigned char> visited(all, 0);
  std::vector<int> parent(all, -1), frontier;
  auto wall = [&](int c, int r) { return map.rows[r][c].type == TILE_BUILDING; };
  static const int DC[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static const int DR[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  frontier.push_back(startRow * width + startCol);
  bool reached = false;
  for (size_t head = 0; head < frontier.size() && !reached; ++head) {
    const int current = frontier[head], column = current % width, row = current / width;
    std::vector<int> discovered;
    for (int k = 0; k < 8; ++k) {
      const int c = column + DC[k], r = row + DR[k];
      if (!inside(c, r) || wall(c, r) || visited[r * width + c]) continue;
      if (c == startCol && r == startRow) continue;
      if (DC[k] != 0 && DR[k] != 0 && (wall(column + DC[k], row) || wall(column, row + DR[k])))
        continue;
      parent[r * width + c] = current;
      discovered.push_back(r * width + c);
    }
    for (int cell : discovered) {
      if (cell == goalRow * width + goalCol) {
        reached = true;
        break;
      }
      visited[cell] = 1;
      frontier.push_back(cell);
    }
  }
  if (!reached) return cells;
  for (int cell = goalRow * width + goalCol; cell >= 0; cell = parent[cell])
    cells.push_back({cell % width, cell / width});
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

/* A shipped map as the mission reads it (from the run folder). */
TileMap ShippedMap(const char *name) {
  TileMap map = {nullptr, 0, 0};
  const std::string path = std::string("../Vexlor/resources/dump/") + name;
  FileText file;
  if (!ReadFileText(path.c_str(), FILE_TEXT_MAP_LARGEST, &file)) {
    ADD_FAILURE() << path << " cannot be read";
    return map;
  }
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  EXPECT_TRUE(LoadTileMapFromText(name, file.text, file.length, nullptr, &map, &walls, &wallCount,
                                  &items, &itemCount));
  FreeFileText(&file);
  std::free(walls);
  std::free(items);
  return map;
}

void FreeShippedMap(TileMap *map) {
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  FreeTileMap(map, &walls, &wallCount, &items, &itemCount);
}

/* A map of the given size whose cells are walls with the given chance. */
TileMap RandomMap(std::mt19937 *random, int width, int height, double walls) {
  std::bernoulli_distribution wall(walls);
  std::vector<std::string> art(height, std::string(width, '.'));
  for (auto &line : art)
    for (char &cell : line)
      if (wall(*random)) cell = '#';
  return MakeGridFixture(art);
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

TEST(PathSearch, APathLongerThanItsRoomKeepsTheStepsNearestTheGoal) {
  /* a winding corridor of 11 tiles */
  TileMap map = MakeGridFixture({
      ".#...",
      ".#.#.",
      ".#.#.",
      "...#.",
  });
  const Cells whole = Search(&map, 0, 3, 4, 3);
  ASSERT_EQ(whole.size(), 11u);
  EXPECT_TRUE(IsWalkable(map, whole));

  /* room for 4: the goal (the guard's own tile) and the three steps after
     it, the rest of the way left out; no room, no path */
  OwnPath four(4);
  FindPath(&map, 0, 3, 4, 3, &four.path);
  EXPECT_EQ(CellsOf(four.path), Cells(whole.begin(), whole.begin() + 4));
  EnemyPath none = {};
  FindPath(&map, 0, 3, 4, 3, &none);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.tiles, nullptr); /* no room is made: a search allocates nothing */
  FreeGridFixture(&map);
}

TEST(PathSearch, TheShippedMapsGiveThePlainSearchsPaths) {
  for (const char *name : {"MapData.txt", "MapData2.txt", "MapData3.txt"}) {
    SCOPED_TRACE(name);
    TileMap map = ShippedMap(name);
    ASSERT_GT(map.width, 0);
    const int cells = map.width * map.height;
    ReservePathSearch(cells);
    OwnPath own(cells);
    /* every open cell to a spread of goals, one search after another with
       nothing cleared between them */
    std::mt19937 random(11);
    std::uniform_int_distribution<int> column(0, map.width - 1), row(0, map.height - 1);
    int compared = 0, found = 0;
    for (int i = 0; i < 3000; ++i) {
      const int sc = column(random), sr = row(random), gc = column(random), gr = row(random);
      FindPath(&map, sc, sr, gc, gr, &own.path);
      const Cells plain = PlainSearch(map, sc, sr, gc, gr);
      ASSERT_EQ(CellsOf(own.path), plain) << sc << "," << sr << " to " << gc << "," << gr;
      compared += 1;
      found += plain.empty() ? 0 : 1;
    }
    EXPECT_GT(found, compared / 4); /* most of them found a way */
    FreeShippedMap(&map);
  }
}

TEST(PathSearch, RandomMapsGiveThePlainSearchsPaths) {
  std::mt19937 random(5);
  for (double walls : {0.0, 0.15, 0.3, 0.45}) {
    for (int round = 0; round < 6; ++round) {
      const int width = 5 + (int)(random() % 40), height = 5 + (int)(random() % 40);
      TileMap map = RandomMap(&random, width, height, walls);
      ReservePathSearch(width * height);
      OwnPath own(width * height);
      std::uniform_int_distribution<int> column(-1, width), row(-1, height);
      for (int i = 0; i < 300; ++i) {
        const int sc = column(random), sr = row(random), gc = column(random), gr = row(random);
        FindPath(&map, sc, sr, gc, gr, &own.path);
        const Cells plain = PlainSearch(map, sc, sr, gc, gr);
        ASSERT_EQ(CellsOf(own.path), plain) << width << "x" << height << " walls " << walls << ": "
                                            << sc << "," << sr << " to " << gc << "," << gr;
        if (!plain.empty()) {
          EXPECT_TRUE(IsWalkable(map, Cells(plain.begin(), plain.end() - 1)));
        }
      }
      FreeGridFixture(&map);
    }
  }
}

TEST(PathSearch, SearchesFromOneStartGoOnWithOneWalkAndGiveThePlainPaths) {
  /* guards chasing one player all search from where he was seen: after the
     first, each goes on with the same walk, costs only the cells it adds,
     and finds what a fresh search finds, whatever the order of the goals */
  std::mt19937 random(3);
  for (int round = 0; round < 8; ++round) {
    TileMap map = RandomMap(&random, 60, 45, 0.25);
    ReservePathSearch(60 * 45);
    OwnPath own(60 * 45);
    std::uniform_int_distribution<int> column(0, 59), row(0, 44);
    const int sc = column(random), sr = row(random);
    long added = 0;
    for (int i = 0; i < 200; ++i) {
      const int gc = column(random), gr = row(random);
      FindPath(&map, sc, sr, gc, gr, &own.path);
      added += PathSearchCellsVisited();
      ASSERT_EQ(CellsOf(own.path), PlainSearch(map, sc, sr, gc, gr))
          << "round " << round << ": " << sc << "," << sr << " to " << gc << "," << gr;
    }
    /* the walk queues each cell once, not once per search */
    EXPECT_LE(added, 60 * 45 + 1) << "round " << round;
    /* a search from elsewhere in between starts a walk of its own, and the
       walk after it is a fresh one again */
    FindPath(&map, (sc + 7) % 60, sr, (sc + 20) % 60, (sr + 9) % 45, &own.path);
    EXPECT_EQ(CellsOf(own.path),
              PlainSearch(map, (sc + 7) % 60, sr, (sc + 20) % 60, (sr + 9) % 45));
    FindPath(&map, sc, sr, (sc + 30) % 60, (sr + 30) % 45, &own.path);
    EXPECT_EQ(CellsOf(own.path), PlainSearch(map, sc, sr, (sc + 30) % 60, (sr + 30) % 45));
    FreeGridFixture(&map);
  }
}

TEST(PathSearch, ASearchCostsTheCellsItVisitsNotTheMaps) {
  std::vector<std::string> art(1000, std::string(1000, '.'));
  TileMap map = MakeGridFixture(art);
  ReservePathSearch(1000 * 1000);
  OwnPath own(64);
  /* a goal five cells away: a few hundred cells, however large the map */
  FindPath(&map, 500, 500, 505, 503, &own.path);
  EXPECT_EQ(own.path.count, 6);
  EXPECT_LT(PathSearchCellsVisited(), 200);
  /* the same search a thousand times takes no longer than a handful of full
     floods would: nothing is cleared between them */
  for (int i = 0; i < 1000; ++i) FindPath(&map, 500, 500, 505, 503, &own.path);
  EXPECT_EQ(own.path.count, 6);
  EXPECT_LT(PathSearchCellsVisited(), 200);
  FreeGridFixture(&map);
}

TEST(PathSearch, AGoalTooFarAwayIsGivenUp) {
  /* a goal walled off from a start in a 1000 x 1000 field: the search stops
     after its most cells instead of flooding a million */
  std::vector<std::string> art(1000, std::string(1000, '.'));
  art[1000 - 1 - 998] = std::string(1000, '#'); /* row 998 closes off row 999 */
  TileMap map = MakeGridFixture(art);
  ReservePathSearch(1000 * 1000);
  OwnPath own(4000);
  FindPath(&map, 10, 10, 500, 999, &own.path);
  EXPECT_EQ(own.path.count, 0);
  EXPECT_LE(PathSearchCellsVisited(), PATH_SEARCH_CELLS_PER_FRAME + 8);
  EXPECT_GE(PathSearchCellsVisited(), PATH_SEARCH_CELLS_PER_FRAME);
  /* a goal within reach is still found */
  FindPath(&map, 10, 10, 110, 60, &own.path);
  EXPECT_EQ(own.path.count, 101);
  FreeGridFixture(&map);
}

TEST(PathSearch, TheRoomForAMapHoldsEveryPathFoundOnIt) {
  /* an open room: the longest fewest-steps path is its width */
  TileMap open = MakeGridFixture({
      "..........",
      "..........",
      "..........",
  });
  ReservePathSearch(30);
  const int openRoom = PathRoomForMap(&open);
  EXPECT_GE(openRoom, 10);
  EXPECT_LE(openRoom, 30);
  FreeGridFixture(&open);

  /* a winding corridor: its length, however few the cells around it */
  TileMap winding = MakeGridFixture({
      ".#...#...",
      ".#.#.#.#.",
      ".#.#.#.#.",
      "...#...#.",
  });
  ReservePathSearch(36);
  EXPECT_GE(PathRoomForMap(&winding), (int)Search(&winding, 0, 3, 8, 3).size());
  FreeGridFixture(&winding);

  /* random maps: every path found between any two cells fits */
  std::mt19937 random(9);
  for (double walls : {0.0, 0.2, 0.35}) {
    for (int round = 0; round < 5; ++round) {
      const int width = 4 + (int)(random() % 20), height = 4 + (int)(random() % 20);
      TileMap map = RandomMap(&random, width, height, walls);
      ReservePathSearch(width * height);
      const int room = PathRoomForMap(&map);
      EXPECT_LE(room, width * height);
      OwnPath own(width * height);
      int longest = 0;
      for (int s = 0; s < width * height; ++s)
        for (int g = 0; g < width * height; g += 3) {
          FindPath(&map, s % width, s / width, g % width, g / width, &own.path);
          if (own.path.count > longest) longest = own.path.count;
        }
      EXPECT_LE(longest, room) << width << "x" << height << " walls " << walls;
      FreeGridFixture(&map);
    }
  }
}

/* ---- turns ------------------------------------------------------------------ */

class PathTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRFrameRateControllerSetFixedStep(1);
    ResetPathSearchTurns();
    NextFrame();
  }
  void TearDown() override { ResetPathSearchTurns(); }
  static void NextFrame() { TRFrameRateControllerEnd(); }
};

TEST_F(PathTurnsTest, CheapSearchesAllRunInTheFrameTheyAskIn) {
  std::vector<EnemyPath> paths(40, EnemyPath{});
  for (EnemyPath &path : paths) EXPECT_TRUE(TakePathSearchTurn(&path));
  EXPECT_EQ(PathSearchesWaiting(), 0);
}

/* A 1000 x 1000 field, and a search from near its corner that visits a
   quarter of a frame's cells or more. */
class DearSearchTest : public PathTurnsTest {
 protected:
  void SetUp() override {
    PathTurnsTest::SetUp();
    std::vector<std::string> art(1000, std::string(1000, '.'));
    map = MakeGridFixture(art);
    ReservePathSearch(1000 * 1000);
  }
  void TearDown() override {
    FreeGridFixture(&map);
    PathTurnsTest::TearDown();
  }
  /* each from a start of its own: a search from the last one's start would
     go on with its walk and cost next to nothing */
  void DearSearch(EnemyPath *path) {
    const int start = 10 + searches++;
    FindPath(&map, start, 10, start + 157, 10 + 157, path);
    ASSERT_GT(PathSearchCellsVisited(), PATH_SEARCH_CELLS_PER_FRAME / 5);
  }
  TileMap map = {nullptr, 0, 0};
  int searches = 0;
};

TEST_F(DearSearchTest, TheFramesCellsSpreadSearchesOverFramesEarlierWaitersFirst) {
  /* frame 0: a dear search uses the frame up, then group A asks and waits;
     from frame 1 on group B asks too, each frame before group A: every path
     of A runs before any of B, a few a frame, and none waits long */
  std::vector<EnemyPath> a(8, EnemyPath{}), b(8, EnemyPath{});
  std::vector<int> ranA(a.size(), -1), ranB(b.size(), -1);
  EnemyPath first = {};
  ASSERT_TRUE(TakePathSearchTurn(&first));
  DearSearch(&first);
  DearSearch(&first);
  DearSearch(&first);
  DearSearch(&first);
  auto ask = [&](std::vector<EnemyPath> &group, std::vector<int> &ran, int frame) {
    int count = 0;
    for (size_t i = 0; i < group.size(); ++i) {
      if (ran[i] >= 0 || !TakePathSearchTurn(&group[i])) continue;
      DearSearch(&group[i]);
      ran[i] = frame;
      count += 1;
    }
    return count;
  };
  EXPECT_EQ(ask(a, ranA, 0), 0); /* the frame's cells are used up */
  for (int frame = 1; frame < 8; ++frame) {
    NextFrame();
    const bool waiting =
        std::count(ranA.begin(), ranA.end(), -1) + std::count(ranB.begin(), ranB.end(), -1) > 0;
    const int ran = ask(b, ranB, frame) + ask(a, ranA, frame);
    if (waiting) {
      EXPECT_GE(ran, 1) << "frame " << frame; /* the line moves every frame */
    }
    EXPECT_LE(ran, 5) << "frame " << frame;
  }
  const int lastA = *std::max_element(ranA.begin(), ranA.end());
  const int firstB = *std::min_element(ranB.begin(), ranB.end());
  EXPECT_GE(*std::min_element(ranA.begin(), ranA.end()), 1);
  EXPECT_LE(lastA, 2); /* 8 searches, about 4 a frame */
  EXPECT_GE(firstB, lastA);
  EXPECT_LE(*std::max_element(ranB.begin(), ranB.end()), 5);
}

TEST_F(DearSearchTest, APathThatStopsAskingLeavesTheLine) {
  /* with the frame's cells used up, every path asking waits; once they stop
     asking they are gone from the line a frame later */
  EnemyPath first = {};
  ASSERT_TRUE(TakePathSearchTurn(&first));
  for (int i = 0; i < 4; ++i) DearSearch(&first);
  std::vector<EnemyPath> paths(100, EnemyPath{});
  for (EnemyPath &path : paths) EXPECT_FALSE(TakePathSearchTurn(&path));
  EXPECT_EQ(PathSearchesWaiting(), 100);
  NextFrame();
  EXPECT_EQ(PathSearchesWaiting(), 100); /* asked in the frame before: kept */
  NextFrame();
  EXPECT_EQ(PathSearchesWaiting(), 0); /* asked in neither of the last two frames: gone */
  EXPECT_TRUE(TakePathSearchTurn(&paths.back()));
}

TEST_F(DearSearchTest, OnlyTheFirstInALongLineMayGo) {
  /* 100 paths waiting since the frame before: the first 64 in line may take
     their turns (the frame's cells allowing), the others wait behind them
     even when they ask first */
  EnemyPath first = {};
  ASSERT_TRUE(TakePathSearchTurn(&first));
  for (int i = 0; i < 4; ++i) DearSearch(&first);
  std::vector<EnemyPath> paths(100, EnemyPath{});
  for (EnemyPath &path : paths) EXPECT_FALSE(TakePathSearchTurn(&path));
  NextFrame();
  for (int i = 99; i >= 64; --i) EXPECT_FALSE(TakePathSearchTurn(&paths[i])) << i;
  for (int i = 0; i < 64; ++i)
    EXPECT_TRUE(TakePathSearchTurn(&paths[i])) << i; /* cheap: no search */
  NextFrame();
  for (int i = 64; i < 100; ++i) EXPECT_TRUE(TakePathSearchTurn(&paths[i])) << i;
  EXPECT_EQ(PathSearchesWaiting(), 0);
}

}  // namespace
