/*******************************************************************************
 * test_map_collision.cpp - what the map stops: the player's square, a
 * shot's move ended short of the first wall its way enters (corners
 * included), the player's shot by mode, the aiming line's length and a
 * thrown item, on a small fixture map (and a map without a border).
 ******************************************************************************/
#include <gtest/gtest.h>

#include <string>

#include "world/GridRay.h"
#include "world/MapCollision.h"

namespace {

/* 8 x 6 cells, top row first. Row 3 holds a run of two walls (columns 3, 4)
   and an objective site (column 6); row 1 a single wall (column 3). */
const char FIXTURE[] =
    "8 6\n"
    "1 1 1 1 1 1 1 1\n"  /* row 5 */
    "1 0 0 0 0 0 0 1\n"  /* row 4 */
    "1 0 0 1 1 0 3 1\n"  /* row 3 */
    "1 0 0 0 0 0 0 1\n"  /* row 2 */
    "1 0 0 1 0 0 0 1\n"  /* row 1 */
    "1 1 1 1 1 1 1 1\n"; /* row 0 */

struct Map {
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  explicit Map(const std::string &text) {
    EXPECT_TRUE(LoadTileMapFromText("fixture", text.data(), text.size(), nullptr, &map, &walls,
                                    &wallCount, &items, &itemCount));
  }
  ~Map() { FreeTileMap(&map, &walls, &wallCount, &items, &itemCount); }
};

/* ---- the player's square ------------------------------------------------------------ */

struct WalkCase {
  const char *name;
  float x, y;
  bool up, down, left, right;   /* keys held                               */
  float minX, maxX, minY, maxY; /* where the centre must end [min, max)    */
};

/* Walks 200 frames of 2.5 units with the keys held, each axis checked right
   after its move, as the movement step does. */
void Walk(const TileMap *map, GameObject *body, const WalkCase &c) {
  const float step = 2.5f;
  body->stepX = body->stepY = step;
  for (int frame = 0; frame < 200; ++frame) {
    if (c.up) {
      body->y += step;
      CheckPlayerMove(map, body, MOVE_UP);
    }
    if (c.down) {
      body->y -= step;
      CheckPlayerMove(map, body, MOVE_DOWN);
    }
    if (c.left) {
      body->x -= step;
      CheckPlayerMove(map, body, MOVE_LEFT);
    }
    if (c.right) {
      body->x += step;
      CheckPlayerMove(map, body, MOVE_RIGHT);
    }
  }
}

TEST(MapCollision, ThePlayerStopsTwentyUnitsShortOfEverySolidFace) {
  Map m(FIXTURE);
  const WalkCase cases[] = {
      {"left into the border (face x 50)", 175, 125, false, false, true, false, 70, 72.5f, 125,
       125.01f},
      {"right into the border (face x 350)", 75, 125, false, false, false, true, 327.5f, 330, 125,
       125.01f},
      {"up into the border (face y 250)", 75, 75, true, false, false, false, 75, 75.01f, 227.5f,
       230},
      {"down into the border (face y 50)", 125, 225, false, true, false, false, 125, 125.01f, 70,
       72.5f},
      {"right into a single wall (face x 150)", 75, 75, false, false, false, true, 127.5f, 130, 75,
       75.01f},
      {"right into an objective site (face x 300)", 275, 175, false, false, false, true, 277.5f,
       280, 175, 175.01f},
      {"up and right slides along the border", 75, 215, true, false, false, true, 327.5f, 330,
       227.5f, 230},
  };
  for (const WalkCase &c : cases) {
    GameObject body = {};
    body.x = c.x;
    body.y = c.y;
    Walk(&m.map, &body, c);
    EXPECT_GE(body.x, c.minX) << c.name;
    EXPECT_LT(body.x, c.maxX) << c.name;
    EXPECT_GE(body.y, c.minY) << c.name;
    EXPECT_LT(body.y, c.maxY) << c.name;
  }
}

TEST(MapCollision, TheCornerCellsAreStoredAndAMapWithoutBorderHoldsThePlayerIn) {
  Map m(FIXTURE);
  GameObject body = {};
  body.x = 75;
  body.y = 125;
  body.stepX = body.stepY = 1;
  CheckPlayerMove(&m.map, &body, MOVE_LEFT);
  const int want[8] = {1, 2, 1, 2, 1, 2, 1, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(body.cornerCells[i], want[i]) << i;

  /* Without buildings the map's edge itself stops the square. */
  Map open("3 1  0 2 0");
  GameObject walker = {};
  walker.x = 75;
  walker.y = 25;
  WalkCase right = {"", 0, 0, false, false, false, true, 0, 0, 0, 0};
  Walk(&open.map, &walker, right);
  EXPECT_LT(walker.x + PLAYER_COLLISION_HALF, 150.0f);
  EXPECT_GE(walker.x + PLAYER_COLLISION_HALF, 147.5f);
}

/* ---- the shot -------------------------------------------------------------------------- */

struct ShotCase {
  const char *name;
  const char *map;
  int mode;
  int pierceState;        /* what the shot starts with                    */
  float x, y, stepX;      /* start and per-frame step along the row       */
  float deadFrom, deadTo; /* the centre when it is parked, [from, to) */
};

TEST(MapCollision, EachShotModeStopsWhereItShould) {
  const ShotCase cases[] = {
      {"a normal shot dies in a one-cell wall", FIXTURE, SHOT_NORMAL, 1, 75, 75, 10, 150, 160},
      {"a piercing shot passes one wall and dies at the next", FIXTURE, SHOT_PIERCING, 1, 75, 75,
       10, 350, 360},
      {"a piercing shot passes a run of walls and an objective site", FIXTURE, SHOT_PIERCING, 1, 75,
       175, 10, 350, 360},
      {"a piercing shot left past a wall dies at the first one it meets", FIXTURE, SHOT_PIERCING, 3,
       75, 75, 10, 150, 160},
      {"an explosive shot is not stopped by walls, only by the map's end", FIXTURE, SHOT_EXPLOSIVE,
       1, 75, 75, 10, 400, 410},
      {"a shot leaving an open map to the right is parked", "3 1  0 0 0", SHOT_NORMAL, 1, 25, 25,
       10, 150, 160},
      {"a shot leaving an open map to the left is parked", "3 1  0 0 0", SHOT_NORMAL, 1, 125, 25,
       -10, -59.9f, -49.9f},
  };
  for (const ShotCase &c : cases) {
    Map m(c.map);
    Bullet shot;
    InitBullet(&shot, nullptr, c.x, c.y);
    shot.active = true;
    shot.mode = c.mode;
    shot.pierceState = c.pierceState;
    shot.object.stepX = c.stepX;
    float at = c.x;
    for (int frame = 0; frame < 100 && shot.active; ++frame) {
      shot.object.x += shot.object.stepX;
      at = shot.object.x;
      UpdateShotAgainstMap(&shot, &m.map);
    }
    EXPECT_FALSE(shot.active) << c.name;
    EXPECT_GE(at, c.deadFrom) << c.name;
    EXPECT_LT(at, c.deadTo) << c.name;
    EXPECT_FLOAT_EQ(shot.object.x, SHOT_PARKED) << c.name;
    EXPECT_FLOAT_EQ(shot.object.y, SHOT_PARKED) << c.name;
  }
}

TEST(MapCollision, APiercingShotEndsReadyForTheNextAndTheRotationFollowsTheFlight) {
  Map m(FIXTURE);
  Bullet shot;
  InitBullet(&shot, nullptr, 125, 75);
  shot.active = true;
  shot.mode = SHOT_PIERCING;
  shot.object.stepX = 10;
  shot.object.x += 10;
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_EQ(shot.pierceState, 1);
  shot.object.x += 20; /* 155: inside the wall */
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_EQ(shot.pierceState, 2);
  shot.object.x += 50; /* 205: out of it */
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_EQ(shot.pierceState, 3);
  shot.object.x = 355; /* the border */
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_FALSE(shot.active);
  EXPECT_EQ(shot.pierceState, 1);

  InitBullet(&shot, nullptr, 125, 125);
  shot.active = true;
  shot.object.stepX = 0;
  shot.object.stepY = -10;
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_FLOAT_EQ(shot.rotation.m[0][0], 0.0f);
  EXPECT_FLOAT_EQ(shot.rotation.m[0][1], 1.0f);
  EXPECT_FLOAT_EQ(shot.rotation.m[1][0], -1.0f);
  EXPECT_FLOAT_EQ(shot.rotation.m[1][1], 0.0f);

  /* An inactive shot is left alone. */
  shot.active = false;
  shot.object.x = -5000;
  UpdateShotAgainstMap(&shot, &m.map);
  EXPECT_FLOAT_EQ(shot.object.x, -5000);
}

/* One move of a shot, as its flight makes it, then the wall's end of it. */
struct WallCase {
  const char *name;
  int mode, pierceState;
  float fromX, fromY, toX, toY;
  bool wallMet;
  float minX, maxX, minY, maxY; /* where the shot stands after [min, max] */
  int pierceAfter;
};

TEST(MapCollision, AShotsMoveEndsShortOfTheFirstWallItsWayEnters) {
  Map m(FIXTURE);
  const WallCase cases[] = {
      {"a normal shot into the face of a wall (x 150)", SHOT_NORMAL, 1, 130, 75, 160, 75, true, 148,
       148, 75, 75, 1},
      {"going left, into the face at x 200", SHOT_NORMAL, 1, 220, 75, 190, 75, true, 200, 202, 75,
       75, 1},
      {"across a wall's corner, neither end in the wall", SHOT_NORMAL, 1, 147, 92, 158.8f, 103.8f,
       true, 147, 150, 92, 95, 1},
      {"going down into the bottom row", SHOT_NORMAL, 1, 125, 60, 125, 40, true, 125, 125, 50, 52,
       1},
      {"an explosive shot as a normal one", SHOT_EXPLOSIVE, 1, 147, 92, 158.8f, 103.8f, true, 147,
       150, 92, 95, 1},
      {"an objective site lets it by", SHOT_NORMAL, 1, 280, 175, 310, 175, false, 310, 310, 175,
       175, 1},
      {"open ground lets it by", SHOT_NORMAL, 1, 75, 75, 100, 125, false, 100, 100, 125, 125, 1},
      {"a piercing shot enters its wall and flies on", SHOT_PIERCING, 1, 147, 92, 158.8f, 103.8f,
       false, 158.8f, 158.8f, 103.8f, 103.8f, 2},
      {"a piercing shot inside its wall goes on", SHOT_PIERCING, 2, 160, 75, 190, 75, false, 190,
       190, 75, 75, 2},
      {"a piercing shot past its wall ends at the next", SHOT_PIERCING, 3, 130, 75, 160, 75, true,
       148, 148, 75, 75, 3},
  };
  for (const WallCase &c : cases) {
    SCOPED_TRACE(c.name);
    Bullet shot;
    InitBullet(&shot, nullptr, c.fromX, c.fromY);
    shot.active = true;
    shot.mode = c.mode;
    shot.pierceState = c.pierceState;
    shot.object.stepX = c.toX - c.fromX;
    shot.object.stepY = c.toY - c.fromY;
    MoveShot(&shot);
    StopShotAtWall(&shot, &m.map);
    EXPECT_EQ(shot.wallMet, c.wallMet);
    EXPECT_TRUE(shot.active);
    EXPECT_GE(shot.object.x, c.minX - 0.01f);
    EXPECT_LE(shot.object.x, c.maxX + 0.01f);
    EXPECT_GE(shot.object.y, c.minY - 0.01f);
    EXPECT_LE(shot.object.y, c.maxY + 0.01f);
    EXPECT_EQ(shot.pierceState, c.pierceAfter);
    const ShotPath path = ShotPathThisFrame(&shot);
    EXPECT_EQ(path.fromX, c.fromX);
    EXPECT_EQ(path.toX, shot.object.x) << "the way ends where the shot stands";
    if (c.wallMet) {
      EXPECT_FALSE(IsBuildingCell(&m.map, CellOf(shot.object.x), CellOf(shot.object.y)))
          << "it stands in the open";
      /* the map's test spends it, ready for the next */
      UpdateShotAgainstMap(&shot, &m.map);
      EXPECT_FALSE(shot.active);
      EXPECT_EQ(shot.pierceState, 1);
    }
  }
}

/* ---- the aiming line -------------------------------------------------------------------- */

struct AimCase {
  const char *name;
  const char *map;
  float x, y, dx, dy;
  float length;
};

TEST(MapCollision, TheAimingLineReachesTheFirstBuildingBoundary) {
  const AimCase cases[] = {
      {"straight up in a corridor: only the horizontal line counts", FIXTURE, 75, 75, 0, 1, 175},
      {"straight right: only the vertical line counts", FIXTURE, 75, 125, 1, 0, 275},
      {"straight left: the hit is one unit inside the wall's face", FIXTURE, 125, 125, -1, 0, 76},
      {"straight down from row 2: the line at 50 drops to 0", FIXTURE, 125, 125, 0, -1, 126},
      {"a diagonal meets the vertical face first", FIXTURE, 75, 75, 0.6f, 0.8f, 125},
      {"an objective site does not stop the line", FIXTURE, 275, 175, 1, 0, 75},
      {"no building anywhere gives the default length", "3 3  0 0 0  0 0 0  0 0 0", 75, 75, 1, 0,
       800},
  };
  for (const AimCase &c : cases) {
    Map m(c.map);
    AimLine line = {};
    line.length = -1;
    CastAimRay(c.x, c.y, c.dx, c.dy, &line, &m.map);
    EXPECT_NEAR(line.length, c.length, 0.01f) << c.name;
  }
}

TEST(MapCollision, TheGridWalkSaysWhenItFoundNothingAndSurvivesAnEmptyMap) {
  Map m("3 3  0 0 0  0 0 0  0 0 0");
  bool found = true;
  EXPECT_EQ(WalkGridRay(&m.map, 75, 75, 1, 0, &found), 0.0f);
  EXPECT_FALSE(found);

  /* A refused map is empty: every cell lies outside it and counts as a
     building, so the walk ends at once. */
  TileMap empty = {nullptr, 0, 0};
  found = false;
  const float d = WalkGridRay(&empty, 10, 10, 0.6f, 0.8f, &found);
  EXPECT_TRUE(found);
  EXPECT_LT(d, 100.0f);
  /* A start far outside the grid, along one axis only: the walk clamps its
     lines back onto the map (and, with no building there, finds none). */
  found = true;
  EXPECT_EQ(WalkGridRay(&m.map, 1e30f, -1e30f, 0, -1, &found), 0.0f);
  EXPECT_FALSE(found);
}

/* ---- a thrown item -------------------------------------------------------------------------- */

TEST(MapCollision, AThrownItemTestsTwoOppositeCornersOnly) {
  Map m(FIXTURE);
  struct {
    float x, y;
    bool hits;
    const char *why;
  } cases[] = {
      {125, 125, false, "open floor"},
      {175, 75, true, "on the single wall"},
      {140, 70, true, "the upper-right corner is on the wall"},
      {145, 110, false, "overlapping the wall with neither tested corner"},
      {325, 175, false, "an objective site stops no item"},
      {-100, 125, true, "outside the map"},
  };
  for (const auto &c : cases) EXPECT_EQ(CheckThrownItem(c.x, c.y, &m.map), c.hits) << c.why;
}

}  // namespace
