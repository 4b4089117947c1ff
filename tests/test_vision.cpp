/*******************************************************************************
 * test_vision.cpp - the guards' sight line, cone, fan of rays, detection and
 * the moving-box test
 *
 * Covers: CastRay on small maps (axis rays measured on one axis, the grid
 *         walk's clamps, the cap, a map without walls); the cone's corners
 *         and normals; the fan's lengths, angles and strip transforms;
 *         detection by sight and by hearing (cone edge, walls, a dead
 *         player, the latch and the states that may detect);
 *         MovingBoxesOverlap (overlap now, touching edges, motion within the
 *         frame's window, an axis without relative motion); a shot's way
 *         through a frame (its latest move) against a body along its whole
 *         length.
 * Needs:  Vision, Enemy, Shot, GridFixture, GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>

#include "GridFixture.h"
#include "enemies/Vision.h"

namespace {

/* A guard at (x, y) facing (fx, fy) on map, with an ordinary cone. */
void PlaceGuard(Enemy *enemy, TileMap *map, Player *player, float x, float y, float fx, float fy) {
  *enemy = Enemy{};
  enemy->object.x = x;
  enemy->object.y = y;
  enemy->facingX = fx;
  enemy->facingY = fy;
  enemy->cone.object.scaleX = ENEMY_CONE_LENGTH;
  enemy->cone.object.scaleY = ENEMY_CONE_WIDTH;
  enemy->state = ENEMY_PATROL;
  enemy->map = map;
  enemy->player = player;
}

/* ---- sight lines ------------------------------------------------------------ */

TEST(CastRay, WalksTheGridToTheFirstWall) {
  TileMap map = MakeGridFixture({
      "##########",
      "#........#",
      "#...#....#",
      "#........#",
      "##########",
  });
  const struct {
    const char *what;
    float x, y, dx, dy, cap, expected;
  } cases[] = {
      {"ahead to the wall's face", 75, 125, 1, 0, 350, 125},
      {"the cap", 75, 125, 1, 0, 100, 100},
      {"left: one unit into the wall cell", 75, 125, -1, 0, 350, 26},
      {"left across floor", 375, 125, -1, 0, 350, 126},
      {"straight up, one axis only", 75, 125, 0, 1, 350, 75},
      {"straight down: the bottom line clamps to 0", 75, 125, 0, -1, 350, 126},
      {"diagonal: the horizontal line is met first", 75, 125, 0.6f, 0.8f, 350, 93.75f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Enemy enemy;
    PlaceGuard(&enemy, &map, nullptr, c.x, c.y, 1, 0);
    EXPECT_NEAR(CastRay(&enemy, c.dx, c.dy, c.cap), c.expected, 1e-3f);
  }
  FreeGridFixture(&map);
}

TEST(CastRay, GivesTheCapWhenNoWallIsFound) {
  TileMap open = MakeGridFixture({
      "......",
      "......",
      "......",
  });
  Enemy enemy;
  PlaceGuard(&enemy, &open, nullptr, 125, 75, 1, 0);
  EXPECT_EQ(CastRay(&enemy, 1, 0, 350), 350);
  EXPECT_EQ(CastRay(&enemy, 0.6f, -0.8f, 123), 123);
  EXPECT_TRUE(std::isinf(CastRay(&enemy, 1, 0, INFINITY)));
  FreeGridFixture(&open);

  /* a map without cells: everything around counts as wall */
  TileMap none = {nullptr, 0, 0};
  PlaceGuard(&enemy, &none, nullptr, 125, 75, 1, 0);
  float d = CastRay(&enemy, 0.6f, 0.8f, 350);
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_LE(d, 350);
}

/* ---- the cone --------------------------------------------------------------- */

TEST(VisionCone, CornersAndNormalsFollowTheFacing) {
  TileMap map = MakeGridFixture({"....", "....", "...."});
  Enemy enemy;
  PlaceGuard(&enemy, &map, nullptr, 1000, 2000, 0.6f, 0.8f);
  UpdateVisionCone(&enemy);
  const VisionCone &c = enemy.cone;
  /* E + R_F (315, +-250) */
  EXPECT_NEAR(c.leftCornerX, 1000 - 11, 1e-3);
  EXPECT_NEAR(c.leftCornerY, 2000 + 402, 1e-3);
  EXPECT_NEAR(c.rightCornerX, 1000 + 389, 1e-3);
  EXPECT_NEAR(c.rightCornerY, 2000 + 102, 1e-3);
  /* unit, perpendicular to their edges, pointing out of the cone */
  EXPECT_NEAR(std::hypot(c.leftNormalX, c.leftNormalY), 1.0, 1e-6);
  EXPECT_NEAR(std::hypot(c.rightNormalX, c.rightNormalY), 1.0, 1e-6);
  EXPECT_NEAR(c.leftNormalX * -11 + c.leftNormalY * 402, 0.0, 1e-3);
  EXPECT_NEAR(c.rightNormalX * 389 + c.rightNormalY * 102, 0.0, 1e-3);
  EXPECT_LT(c.leftNormalX * (c.rightCornerX - c.leftCornerX) +
                c.leftNormalY * (c.rightCornerY - c.leftCornerY),
            0.0f);
  FreeGridFixture(&map);
}

TEST(VisionCone, RaysStopAtWallsAndTheirStripsRunFromTheGuard) {
  TileMap map = MakeGridFixture({
      "##########",
      "#........#",
      "#...#....#",
      "#........#",
      "##########",
  });
  Enemy enemy;
  PlaceGuard(&enemy, &map, nullptr, 75, 125, 1, 0);
  UpdateVisionCone(&enemy);
  const VisionCone &c = enemy.cone;
  EXPECT_NEAR(c.rayLengths[90], 125, 1e-3); /* straight ahead: the wall cell's face */
  for (int i : {0, 45, 90, 135, 179}) {
    SCOPED_TRACE(i);
    const float degrees = -45.0f + 0.5f * i;
    const float a = degrees * 3.1415f / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    EXPECT_NEAR(c.rayLengths[i], CastRay(&enemy, dx, dy, 350), 1e-3);
    EXPECT_LE(c.rayLengths[i], 350);
    /* the strip's ends: local (-0.5, 0) at the guard, (0.5, 0) at the ray's end */
    const TRMtx33 &m = c.rayTransforms[i];
    const float len = c.rayLengths[i];
    EXPECT_NEAR(m.m[0][0] * -0.5f + m.m[0][2], 75, 1e-3);
    EXPECT_NEAR(m.m[1][0] * -0.5f + m.m[1][2], 125, 1e-3);
    EXPECT_NEAR(m.m[0][0] * 0.5f + m.m[0][2], 75 + len * dx, 1e-2);
    EXPECT_NEAR(m.m[1][0] * 0.5f + m.m[1][2], 125 + len * dy, 1e-2);
    /* 7 units wide, across the ray */
    EXPECT_NEAR(std::hypot(m.m[0][1], m.m[1][1]), 7, 1e-4);
    EXPECT_NEAR(m.m[0][0] * m.m[0][1] + m.m[1][0] * m.m[1][1], 0, 1e-2);
    EXPECT_NEAR(std::atan2(m.m[1][0], m.m[0][0]), a, 2e-6); /* degrees * 3.1415 / 180 */
  }
  FreeGridFixture(&map);
}

/* ---- detection ---------------------------------------------------------------- */

/* A 16 x 12 room; the guard stands at (275, 275) facing +x, with a wall cell
   ahead at column 8 and one behind at column 3, both in its row. */
TileMap DetectionRoom() {
  return MakeGridFixture({
      "################",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..#....#......#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "################",
  });
}

TEST(Detection, SightAndHearing) {
  TileMap map = DetectionRoom();
  /* the left edge runs from (275, 275) to (590, 525); its outward normal */
  const float nx = -250.0f / std::hypot(250.0f, 315.0f), ny = 315.0f / std::hypot(250.0f, 315.0f);
  const struct {
    const char *what;
    float px, py;
    int health;
    float noise;
    EnemyState state;
    unsigned char latch;
    bool detected;
  } cases[] = {
      {"on the cone's edge", 432.5f, 400, 100, 25, ENEMY_PATROL, 0, true},
      {"25 outside the edge", 432.5f + 25 * nx, 400 + 25 * ny, 100, 25, ENEMY_PATROL, 0, true},
      {"40 outside the edge", 432.5f + 40 * nx, 400 + 40 * ny, 100, 25, ENEMY_PATROL, 0, false},
      {"in the open ahead", 375, 275, 100, 25, ENEMY_PATROL, 0, true},
      {"searching guards see too", 375, 275, 100, 25, ENEMY_SEARCH, 0, true},
      {"near the far corner", 275 + 260, 275 + 240, 100, 25, ENEMY_PATROL, 0, true},
      {"beyond the cone's reach", 275 + 270, 275 + 250, 100, 25, ENEMY_PATROL, 0, false},
      {"in the cone behind a wall, however loud", 500, 275, 100, 1000, ENEMY_PATROL, 0, false},
      {"behind the guard, heard through a wall", 125, 275, 100, 350, ENEMY_PATROL, 0, true},
      {"behind the guard, beyond half the ring", 125, 275, 100, 290, ENEMY_PATROL, 0, false},
      {"behind the guard, walking quietly", 215, 275, 100, 25, ENEMY_PATROL, 0, false},
      {"dead in plain view, quiet", 375, 275, 0, 25, ENEMY_PATROL, 0, false},
      {"dead in plain view, heard", 375, 275, 0, 250, ENEMY_PATROL, 0, true},
      {"the latch blocks", 375, 275, 100, 250, ENEMY_PATROL, 1, false},
      {"a chasing guard does not detect", 375, 275, 100, 250, ENEMY_CHASE, 0, false},
      {"a returning guard does not detect", 375, 275, 100, 250, ENEMY_RETURN, 0, false},
      {"standing on the guard", 275, 275, 100, 25, ENEMY_PATROL, 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Player player = {};
    player.object.x = c.px;
    player.object.y = c.py;
    player.health = c.health;
    player.noiseRadius = c.noise;
    Enemy enemy;
    PlaceGuard(&enemy, &map, &player, 275, 275, 1, 0);
    enemy.state = c.state;
    enemy.alertLatch = c.latch;
    enemy.lastSeenCol = enemy.lastSeenRow = -7;
    UpdateVisionCone(&enemy);
    DetectPlayer(&enemy);
    if (c.detected) {
      EXPECT_EQ(enemy.state, ENEMY_ALERTED);
      EXPECT_EQ(enemy.previousState, c.state);
      EXPECT_EQ(enemy.alertLatch, 1);
      EXPECT_EQ(player.hitFlash, 1);
      EXPECT_EQ(enemy.lastSeenCol, static_cast<int>(c.px / 50));
      EXPECT_EQ(enemy.lastSeenRow, static_cast<int>(c.py / 50));
    } else {
      EXPECT_EQ(enemy.state, c.state);
      EXPECT_EQ(enemy.alertLatch, c.latch);
      EXPECT_EQ(player.hitFlash, 0);
      EXPECT_EQ(enemy.lastSeenCol, -7);
    }
    EXPECT_EQ(enemy.facingX, 1.0f);
    EXPECT_EQ(enemy.facingY, 0.0f);
  }
  FreeGridFixture(&map);
}

/* ---- moving boxes ---------------------------------------------------------------- */

TEST(MovingBoxes, OverlapNowOrWithinTheFrame) {
  const float dt = 1.0f / 60.0f;
  const struct {
    const char *what;
    HitBox a;
    float ax, ay;
    HitBox b;
    float bx, by;
    bool expected;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, 0, 0, {5, 5, 15, 15}, 0, 0, true},
      {"touching along an edge", {0, 0, 10, 10}, 0, 0, {10, 0, 20, 10}, 0, 0, false},
      {"touching along a top edge", {0, 0, 10, 10}, 0, 0, {0, 10, 10, 20}, 0, 0, false},
      {"touching at a corner", {0, 0, 10, 10}, 0, 0, {10, 10, 20, 20}, 0, 0, false},
      {"apart, still", {0, 0, 10, 10}, 0, 0, {30, 30, 40, 40}, 0, 0, false},
      {"closing on x within the window", {0, 0, 10, 10}, 0, 0, {10.5f, 0, 20.5f, 10}, -60, 0, true},
      {"closing on x, too far for the window",
       {0, 0, 10, 10},
       0,
       0,
       {20, 0, 30, 10},
       -60,
       0,
       false},
      {"moving away on x", {0, 0, 10, 10}, 0, 0, {10.5f, 0, 20.5f, 10}, 60, 0, false},
      {"closing on y within the window", {0, 0, 10, 10}, 0, 0, {0, 10.5f, 10, 20.5f}, 0, -60, true},
      {"closing on y, apart on x with no x motion",
       {0, 0, 10, 10},
       0,
       0,
       {50, 10.5f, 60, 20.5f},
       0,
       -60,
       false},
      /* a horizontal shot under a guard on a horizontal route: its x passes
         the guard's, its height never meets it */
      {"shot passing under a guard", {100, 500, 130, 530}, 1, 0, {105, 0, 115, 10}, 16, 0, false},
      {"shot passing through a guard",
       {100, 500, 130, 530},
       1,
       0,
       {95, 505, 105, 515},
       16,
       0,
       true},
      {"shot meeting a walking player",
       {0, 0, 50, 50},
       1.9f,
       1.9f,
       {50.5f, 20, 60.5f, 30},
       -41,
       0,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MovingBoxesOverlap(&c.a, c.ax, c.ay, &c.b, c.bx, c.by, dt), c.expected);
  }
}

/* A shot's way through one frame against a standing body: met at its start,
   at its end, or anywhere between (a body it passes through whole); not met
   beside the way, short of the body or past it. The box is 50 x 50 at the
   origin's corner (a player). */
TEST(ShotPath, MeetsABodyAnywhereAlongTheWayItWentThisFrame) {
  const HitBox body = {0, 0, 50, 50};
  const struct {
    const char *what;
    ShotPath path;
    float half;
    bool expected;
  } cases[] = {
      {"starting inside, ending far past", {25, 25, 25, -17}, 5, true},
      {"ending inside", {25, 100, 25, 50}, 5, true},
      {"passing through the whole body", {-30, 25, 80, 25}, 5, true},
      {"its square grazing the edge as it passes", {-30, 53, 80, 53}, 5, true},
      {"short of the body", {25, 120, 25, 70}, 5, false},
      {"starting past the body, going away", {25, -10, 25, -52}, 5, false},
      {"beside the way", {-30, 60, 80, 60}, 5, false},
      {"no move, on the body", {40, 40, 40, 40}, 5, true},
      {"no move, off the body", {70, 40, 70, 40}, 5, false},
      /* across the corner: the shot passes the corner's diagonal */
      {"across a corner", {30, 70, 70, 30}, 5, true},
      {"outside a corner", {60, 80, 80, 60}, 5, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShotPathMeetsBox(&c.path, c.half, &body), c.expected);
  }
}

/* A shot's way is where its latest move began to where it is now: a fresh
   shot's first move begins at the firer. */
TEST(ShotPath, IsTheLatestMoveFromWhereItBegan) {
  Bullet shot;
  InitBullet(&shot, nullptr, 100, 200);
  shot.object.stepX = 30;
  shot.object.stepY = -40;
  MoveShot(&shot);
  ShotPath path = ShotPathThisFrame(&shot);
  EXPECT_EQ(path.fromX, 100);
  EXPECT_EQ(path.fromY, 200);
  EXPECT_EQ(path.toX, 130);
  EXPECT_EQ(path.toY, 160);
  MoveShot(&shot);
  path = ShotPathThisFrame(&shot);
  EXPECT_EQ(path.fromX, 130);
  EXPECT_EQ(path.fromY, 160);
  EXPECT_EQ(path.toX, 160);
  EXPECT_EQ(path.toY, 120);
}

}  // namespace
