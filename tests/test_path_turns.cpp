/*******************************************************************************
 * test_path_turns.cpp - many guards searching at once, through their real
 * frames
 *
 * Covers: three hundred guards chasing one player on a 200 x 200 map all
 *         have their paths within a few frames (they share the walk from
 *         where he was seen) and walk them; three hundred guards going home
 *         from places of their own all have their ways home within a few
 *         frames, the frames' searches never visiting much more than a
 *         frame's cells, and none walks a way home before it was planned.
 * Needs:  EnemyBehaviour (UpdateEnemy), Enemy (the reader, set-up, states),
 *         PathSearch, GridFixture, the engine's fixed frame step, GoogleTest.
 *         No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/PathSearch.h"

namespace {

const int SIDE = 200;
const int GUARDS = 300;

/* An open field of SIDE x SIDE cells inside a border of buildings. */
TileMap MakeField() {
  std::vector<std::string> art(SIDE, "#" + std::string(SIDE - 2, '.') + "#");
  art.front() = art.back() = std::string(SIDE, '#');
  return MakeGridFixture(art);
}

class PathTurnsGuardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRFrameRateControllerSetFixedStep(1);
    TRFrameRateControllerEnd();
    map = MakeField();
    ReservePathSearch(SIDE * SIDE);
    player = Player{};
    player.health = HEALTH_MAX;
    player.noiseRadius = PLAYER_NOISE_QUIET;
    player.object.scaleX = player.object.scaleY = PLAYER_SIZE;
    player.object.x = CellCentre(100);
    player.object.y = CellCentre(100);
  }
  void TearDown() override {
    FreeEnemies(&guards, &count);
    FreeGridFixture(&map);
  }

  /* GUARDS guards, guard i on a ring 14 to 26 cells round the field's
     middle, each patrolling a short route of its own, as the mission sets
     them up (one path pool with the map's room). */
  void AddGuards() {
    std::string counter = std::to_string(GUARDS), data;
    for (int i = 0; i < GUARDS; ++i) {
      const int ring = 14 + i % 13, side = i % 4, along = (i * 7) % (2 * ring) - ring;
      int c = 100, r = 100;
      if (side == 0) c += ring, r += along;
      if (side == 1) c -= ring, r -= along;
      if (side == 2) r += ring, c -= along;
      if (side == 3) r -= ring, c += along;
      counter += " 2";
      data += std::to_string(CellCentre(c)) + " " + std::to_string(CellCentre(r)) + " " +
              std::to_string(CellCentre(c)) + " " + std::to_string(CellCentre(r) + 100) + " ";
    }
    ASSERT_TRUE(LoadEnemiesFromText(&guards, nullptr, &count, "counter", counter.data(),
                                    counter.size(), "data", data.data(), data.size()));
    ReserveEnemyPaths(guards, count, PathRoomForMap(&map));
    ResetGuardAlert(&alert);
    for (int i = 0; i < count; ++i) {
      InitEnemy(&guards[i], &player);
      guards[i].map = &map;
      guards[i].alert = &alert;
    }
  }

  /* One frame of the mission's guard loop, then the frame clock; the
     cells the frame's searches visited. */
  long Frame() {
    long cells = 0;
    for (int i = 0; i < count; ++i) {
      const int before = guards[i].path.count;
      const bool planned = guards[i].pathPlanned, wanted = guards[i].pathHomeWanted;
      UpdateEnemy(&guards[i]);
      if (guards[i].pathPlanned != planned || guards[i].pathHomeWanted != wanted ||
          guards[i].path.count != before)
        cells += PathSearchCellsVisited();
    }
    TRFrameRateControllerEnd();
    return cells;
  }

  TileMap map = {nullptr, 0, 0};
  Player player = {};
  GuardAlert alert = {};
  Enemy *guards = nullptr;
  int count = 0;
};

TEST_F(PathTurnsGuardsTest, GuardsChasingOnePlayerAllHaveTheirPathsWithinAFewFrames) {
  AddGuards();
  ASSERT_EQ(count, GUARDS);
  /* every guard lost sight of the player where he stands: the chase plans
     a path to his tile (he is too far off to be seen in a cone) */
  for (int i = 0; i < count; ++i) {
    EnterEnemyState(&guards[i], ENEMY_CHASE);
    guards[i].lastSeenCol = 100;
    guards[i].lastSeenRow = 100;
  }
  std::vector<int> plannedIn(count, -1);
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    for (int i = 0; i < count; ++i)
      if (plannedIn[i] < 0 && guards[i].pathPlanned) plannedIn[i] = frame;
  }
  for (int i = 0; i < count; ++i) {
    ASSERT_GE(plannedIn[i], 0) << "guard " << i << " never had its path";
    EXPECT_LE(plannedIn[i], 2) << "guard " << i;
    EXPECT_EQ(guards[i].state, ENEMY_CHASE) << "guard " << i;
    ASSERT_GT(guards[i].path.count, 1) << "guard " << i;
    /* the path leads to the player's tile */
    const Tile &end = guards[i].path.tiles[guards[i].path.count - 1];
    EXPECT_EQ(end.column, 100);
    EXPECT_EQ(end.row, 100);
  }
  EXPECT_EQ(PathSearchesWaiting(), 0);
}

TEST_F(PathTurnsGuardsTest, GuardsGoingHomeFromPlacesOfTheirOwnAllHaveTheirWaysWithinAFewFrames) {
  /* the player in a far corner of the field: guards going home look about
     them, and none may see him on the way */
  player.object.x = CellCentre(2);
  player.object.y = CellCentre(2);
  AddGuards();
  ASSERT_EQ(count, GUARDS);
  /* every guard 12 cells from its route, going home: one search each, from
     a tile of its own */
  for (int i = 0; i < count; ++i) {
    guards[i].object.x += 12 * TILE_SIZE * (i % 2 ? 1.0f : -1.0f);
    guards[i].object.y += 12 * TILE_SIZE * (i % 3 ? 1.0f : -1.0f);
    guards[i].pathPlanned = true; /* the chase had a path: the way home is wanted */
    EnterEnemyState(&guards[i], ENEMY_RETURN);
    ASSERT_TRUE(guards[i].pathHomeWanted);
  }
  std::vector<int> plannedIn(count, -1);
  for (int frame = 0; frame < 12; ++frame) {
    std::vector<float> x(count), y(count);
    for (int i = 0; i < count; ++i) x[i] = guards[i].object.x, y[i] = guards[i].object.y;
    const long cells = Frame();
    EXPECT_LE(cells, 2L * PATH_SEARCH_CELLS_PER_FRAME) << "frame " << frame;
    for (int i = 0; i < count; ++i) {
      if (plannedIn[i] < 0 && !guards[i].pathHomeWanted) plannedIn[i] = frame;
      if (plannedIn[i] < 0) {
        /* waiting for its turn: it stands */
        EXPECT_EQ(guards[i].object.x, x[i]) << "guard " << i << " frame " << frame;
        EXPECT_EQ(guards[i].object.y, y[i]) << "guard " << i << " frame " << frame;
      }
    }
  }
  int latest = 0;
  for (int i = 0; i < count; ++i) {
    ASSERT_GE(plannedIn[i], 0) << "guard " << i << " never had its way home";
    if (plannedIn[i] > latest) latest = plannedIn[i];
  }
  EXPECT_GE(latest, 1); /* they did not all fit in one frame */
  EXPECT_LE(latest, 5);
}

}  // namespace
