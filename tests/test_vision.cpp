/*******************************************************************************
 * test_vision.cpp - the guards' sight line, cone, fan of rays, detection and
 * the moving-box test
 *
 * Covers: CastRay on small maps (axis rays measured on one axis, the grid
 *         walk's clamps, the cap, a map without walls); the fan spread
 *         evenly over the cone's shape about any facing; the fan's lengths,
 *         angles and strip transforms; detection by sight and by hearing
 *         (the cone's edges near and far, its reach, walls, a dead player,
 *         the latch and the states that may detect); sound stopping at the
 *         walls that stop sight, inside the cone and out of it; the player's
 *         gunshots and blasts heard within their reach by the guards that
 *         listen, unless a wall stands between; a fallen colleague found in
 *         the cone, once;
 *         MovingBoxesOverlap (overlap now, touching edges, motion within the
 *         frame's window, an axis without relative motion); a shot's way
 *         through a frame (its latest move) against a body along its whole
 *         length.
 *         A fan nobody can read this frame (the player beyond its reach, the
 *         screen far) left out, with the same sight of the player.
 * Needs:  Vision, Enemy, Shot, GridFixture, TREngine (the camera window's
 *         variables, set by hand), GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>

#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/Vision.h"

namespace {

/* A guard at (x, y) facing (fx, fy) on map, with an ordinary cone. */
void PlaceGuard(Enemy *enemy, TileMap *map, Player *player, float x, float y, float fx, float fy) {
  *enemy = Enemy{};
  enemy->object.x = x;
  enemy->object.y = y;
  enemy->facingX = fx;
  enemy->facingY = fy;
  enemy->state = ENEMY_PATROL;
  enemy->map = map;
  enemy->player = player;
}

/* ---- the fan left out ---------------------------------------------------------- */

/* The camera window (gTRWinMinX .. gTRWinMaxY) set to a 1280 x 720 screen
   about (x, y) while the object lives, and put back after. */
struct ScreenAt {
  float saved[4];
  ScreenAt(float x, float y) {
    saved[0] = gTRWinMinX, saved[1] = gTRWinMaxX, saved[2] = gTRWinMinY, saved[3] = gTRWinMaxY;
    gTRWinMinX = x - 640, gTRWinMaxX = x + 640, gTRWinMinY = y - 360, gTRWinMaxY = y + 360;
  }
  ~ScreenAt() {
    gTRWinMinX = saved[0], gTRWinMaxX = saved[1], gTRWinMinY = saved[2], gTRWinMaxY = saved[3];
  }
};

/* A guard far from the player and from the screen leaves its rays out, and
   what it sees of the player is what the whole fan would show; near either,
   the fan is cast as UpdateVisionCone casts it. Swept over player places
   about the reach and screens near and far, on a map with walls about the
   guard, for a guard and the target. */
TEST(VisionCone, AFanNobodyCanReadIsLeftOutAndTheSightStaysTheSame) {
  std::vector<std::string> art(120, std::string(120, '.'));
  for (int r = 50; r < 70; r += 3)
    for (int c = 52; c < 70; c += 4) art[(size_t)r][(size_t)c] = '#';
  TileMap map = MakeGridFixture(art);
  Player player{};
  player.health = HEALTH_MAX;
  unsigned seed = 12345;
  const auto next = [&seed](float range) {
    seed = seed * 1103515245u + 12345u;
    return range * (float)((seed >> 8) & 0xffff) / 65535.0f;
  };
  int leftOut = 0, cast = 0;
  for (int n = 0; n < 4000; ++n) {
    const bool target = n % 5 == 0;
    const float reach = target ? 650.0f : 350.0f;
    const float angle = next(6.2831853f);
    Enemy guard;
    PlaceGuard(&guard, &map, &player, 3000, 3000, std::cos(angle), std::sin(angle));
    guard.isTarget = target;
    /* the player from on the guard to twice the reach away, on any side */
    const float bearing = next(6.2831853f), dist = next(2.0f * reach);
    player.object.x = 3000 + dist * std::cos(bearing);
    player.object.y = 3000 + dist * std::sin(bearing);
    /* the screen about the guard, or up to 3000 units off */
    const float off = next(3000.0f), way = next(6.2831853f);
    ScreenAt screen(3000 + off * std::cos(way), 3000 + off * std::sin(way));
    Enemy whole = guard;
    UpdateVisionCone(&whole);
    UpdateVisionConeAsNeeded(&guard);
    SCOPED_TRACE(n);
    ASSERT_EQ(IsInSight(&guard, player.object.x, player.object.y),
              IsInSight(&whole, player.object.x, player.object.y));
    EXPECT_EQ(guard.cone.originX, whole.cone.originX);
    EXPECT_EQ(guard.cone.facingX, whole.cone.facingX);
    EXPECT_EQ(guard.cone.shape.reach, reach);
    const bool playerNear = dist < reach;
    const bool screenNear = off < 640.0f + reach;
    if (playerNear || screenNear) {
      ASSERT_TRUE(guard.cone.raysCast) << "player " << dist << " away, screen " << off;
      for (int i = 0; i < ENEMY_RAY_COUNT; ++i)
        ASSERT_EQ(guard.cone.rayLengths[i], whole.cone.rayLengths[i]) << "ray " << i;
    }
    if (guard.cone.raysCast) ++cast;
    else ++leftOut;
  }
  /* both ways were taken, many times */
  EXPECT_GT(leftOut, 500);
  EXPECT_GT(cast, 500);
  FreeGridFixture(&map);
}

/* With no screen yet (the camera window without a size) every fan is cast. */
TEST(VisionCone, WithoutAScreenEveryFanIsCast) {
  std::vector<std::string> art(40, std::string(40, '.'));
  TileMap map = MakeGridFixture(art);
  ScreenAt none(0, 0);
  gTRWinMinX = gTRWinMaxX = gTRWinMinY = gTRWinMaxY = 0;
  Enemy guard;
  PlaceGuard(&guard, &map, nullptr, 1000, 1000, 1, 0);
  UpdateVisionConeAsNeeded(&guard);
  EXPECT_TRUE(guard.cone.raysCast);
  EXPECT_EQ(guard.cone.rayLengths[90], 350);
  FreeGridFixture(&map);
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

/* The fan spreads its rays evenly from -45 to +45 degrees of the facing,
   whichever way the guard looks: the first and last rays lie on the cone's
   edges, the middle pair either side of the facing, and on open floor every
   ray runs to the reach (350 for a guard, 650 for the target). */
TEST(VisionCone, TheFanSpansTheShapeEvenlyAboutTheFacing) {
  std::vector<std::string> art(40, std::string(60, '.'));
  TileMap map = MakeGridFixture(art);
  const struct {
    const char *what;
    float fx, fy;
    bool target;
    float reach;
  } cases[] = {
      {"facing +x", 1, 0, false, 350},
      {"facing up and right", 0.6f, 0.8f, false, 350},
      {"facing -y", 0, -1, false, 350},
      {"the target facing -x", -1, 0, true, 650},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Enemy enemy;
    PlaceGuard(&enemy, &map, nullptr, 1500, 1000, c.fx, c.fy);
    enemy.isTarget = c.target;
    UpdateVisionCone(&enemy);
    const VisionCone &cone = enemy.cone;
    EXPECT_EQ(cone.shape.reach, c.reach);
    EXPECT_NEAR(cone.shape.halfAngle, 3.14159265 / 4, 1e-6);
    EXPECT_EQ(cone.originX, 1500);
    EXPECT_EQ(cone.originY, 1000);
    const double facing = std::atan2(c.fy, c.fx);
    const double step = (3.14159265 / 2) / (ENEMY_RAY_COUNT - 1);
    for (int i = 0; i < ENEMY_RAY_COUNT; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(ConeRayAngle(&cone.shape, i), -3.14159265 / 4 + i * step, 1e-5);
      EXPECT_NEAR(cone.rayLengths[i], c.reach, 1e-3);
      /* the strip's far end: where the ray points, as far as it reaches */
      const TRMtx33 &m = cone.rayTransforms[i];
      const double endX = m.m[0][0] * 0.5 + m.m[0][2] - 1500,
                   endY = m.m[1][0] * 0.5 + m.m[1][2] - 1000;
      double off = std::atan2(endY, endX) - facing - (-3.14159265 / 4 + i * step);
      off = std::remainder(off, 2 * 3.14159265);
      EXPECT_NEAR(off, 0, 1e-4);
      EXPECT_NEAR(std::hypot(endX, endY), c.reach, 1e-2);
    }
    /* symmetric: the middle pair lies half a step either side of the facing */
    EXPECT_NEAR(ConeRayAngle(&cone.shape, ENEMY_RAY_COUNT / 2 - 1),
                -ConeRayAngle(&cone.shape, ENEMY_RAY_COUNT / 2), 1e-6);
  }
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
  /* the two rays either side of straight ahead: the wall cell's face */
  EXPECT_NEAR(c.rayLengths[89], 125, 0.1f);
  EXPECT_NEAR(c.rayLengths[90], 125, 0.1f);
  for (int i : {0, 45, 89, 90, 135, 179}) {
    SCOPED_TRACE(i);
    const float a = -3.14159265f / 4 + i * (3.14159265f / 2) / (ENEMY_RAY_COUNT - 1);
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
    EXPECT_NEAR(std::atan2(m.m[1][0], m.m[0][0]), a, 2e-6);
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
  /* a point r from the guard, at `degrees` from its facing (+x) */
  const auto at = [](float r, float degrees, float *x, float *y) {
    const float a = degrees * 3.14159265f / 180.0f;
    *x = 275 + r * std::cos(a);
    *y = 275 + r * std::sin(a);
  };
  float edgeInX, edgeInY, edgeOutX, edgeOutY, nearInX, nearInY, nearOutX, nearOutY, reachX, reachY,
      pastX, pastY;
  at(200, 44.5f, &edgeInX, &edgeInY);
  at(200, 45.5f, &edgeOutX, &edgeOutY);
  at(60, -44.5f, &nearInX, &nearInY);
  at(60, -46.0f, &nearOutX, &nearOutY); /* no widening near the guard */
  at(345, 30, &reachX, &reachY);
  at(355, 30, &pastX, &pastY);
  const struct {
    const char *what;
    float px, py;
    int health;
    float noise;
    EnemyState state;
    unsigned char latch;
    bool detected;
  } cases[] = {
      {"just inside the cone's edge", edgeInX, edgeInY, 100, 25, ENEMY_PATROL, 0, true},
      {"just outside the cone's edge", edgeOutX, edgeOutY, 100, 25, ENEMY_PATROL, 0, false},
      {"near the guard, inside the other edge", nearInX, nearInY, 100, 25, ENEMY_PATROL, 0, true},
      {"near the guard, outside it", nearOutX, nearOutY, 100, 25, ENEMY_PATROL, 0, false},
      {"in the open ahead", 375, 275, 100, 25, ENEMY_PATROL, 0, true},
      {"searching guards see too", 375, 275, 100, 25, ENEMY_SEARCH, 0, true},
      {"just within the cone's reach", reachX, reachY, 100, 25, ENEMY_PATROL, 0, true},
      {"beyond the cone's reach", pastX, pastY, 100, 25, ENEMY_PATROL, 0, false},
      {"in the cone behind a wall, however loud", 500, 275, 100, 1000, ENEMY_PATROL, 0, false},
      {"behind the guard, a wall between: unheard", 125, 275, 100, 350, ENEMY_PATROL, 0, false},
      {"behind the guard in the open, heard", 225, 275, 100, 350, ENEMY_PATROL, 0, true},
      {"behind the guard, beyond half the ring", 225, 275, 100, 99, ENEMY_PATROL, 0, false},
      {"behind the guard, walking quietly", 215, 275, 100, 25, ENEMY_PATROL, 0, false},
      {"dead in plain view, quiet", 375, 275, 0, 25, ENEMY_PATROL, 0, false},
      {"dead in plain view, heard", 375, 275, 0, 250, ENEMY_PATROL, 0, true},
      {"the latch blocks", 375, 275, 100, 250, ENEMY_PATROL, 1, false},
      {"a chasing guard does not detect", 375, 275, 100, 250, ENEMY_CHASE, 0, false},
      {"a returning guard detects as on patrol", 375, 275, 100, 25, ENEMY_RETURN, 0, true},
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

/* Sound and sight stop at the same walls: a sprint is heard within half
   the noise ring's size wherever the line from the guard to the player is
   clear, inside the cone or out of it, and nowhere a building stands
   between them. */
TEST(Detection, SoundStopsWhereSightStops) {
  TileMap map = DetectionRoom();
  const struct {
    const char *what;
    float px, py, noise;
    bool heard;
  } cases[] = {
      {"behind, the open floor between", 225, 275, 120, true},
      {"behind, the wall cell between", 125, 275, 400, false},
      {"beside, the open floor between", 275, 125, 350, true},
      {"beside, beyond the ring's reach", 275, 125, 290, false},
      {"ahead in the cone, the wall cell between", 500, 275, 1000, false},
      {"ahead in the cone, past the wall's end", 500, 225, 1000, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Player player = {};
    player.object.x = c.px;
    player.object.y = c.py;
    player.health = 100;
    player.noiseRadius = c.noise;
    Enemy enemy;
    /* facing away from the player where he is ahead, so only hearing can
       notice him */
    const bool ahead = c.px > 275;
    PlaceGuard(&enemy, &map, &player, 275, 275, ahead ? -1.0f : 1.0f, 0);
    UpdateVisionCone(&enemy);
    DetectPlayer(&enemy);
    EXPECT_EQ(enemy.state == ENEMY_ALERTED, c.heard);
  }
  FreeGridFixture(&map);
}

/* ---- sounds and bodies ------------------------------------------------------------ */

/* A hall of 30 x 12 cells with a wall cell at column 10 of the guard's row:
   the guard stands at (275, 275), the player's weapon sounds at points
   around it. */
TileMap SoundHall() {
  return MakeGridFixture({
      "##############################",
      "#............................#",
      "#............................#",
      "#............................#",
      "#............................#",
      "#............................#",
      "#.........#..................#",
      "#............................#",
      "#............................#",
      "#............................#",
      "#............................#",
      "##############################",
  });
}

/* A gunshot is heard 400 units round where the player fires, a blast 400
   units round where it bursts, by every guard that looks and listens, and
   nowhere a building stands between: the one rule the sprint's noise ring
   keeps too. A gunshot turns the alert toward the player (the last known
   tile his), a blast toward itself (the last known tile the blast's). */
TEST(WeaponSounds, AreHeardWithinTheirReachUnlessAWallStandsBetween) {
  TileMap map = SoundHall();
  const struct {
    const char *what;
    float x, y;
    AlertCause cause;
    EnemyState state;
    unsigned char latch;
    bool heard;
  } cases[] = {
      {"a gunshot where the guard stands", 275, 275, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0, true},
      {"a gunshot 399 units off, the line clear", 575, 538.6f, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0,
       true},
      {"a gunshot 401 units off", 575, 541.1f, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0, false},
      {"a gunshot behind the guard, in reach", 75, 175, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0, true},
      {"a gunshot beyond the wall cell, in reach", 625, 275, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0,
       false},
      {"a gunshot past the wall's end", 625, 425, ALERT_CAUSE_SHOT, ENEMY_PATROL, 0, true},
      {"a searching guard hears it", 475, 175, ALERT_CAUSE_SHOT, ENEMY_SEARCH, 0, true},
      {"a guard going home hears it", 475, 175, ALERT_CAUSE_SHOT, ENEMY_RETURN, 0, true},
      {"a chasing guard is past hearing", 475, 175, ALERT_CAUSE_SHOT, ENEMY_CHASE, 0, false},
      {"a stunned guard hears nothing", 475, 175, ALERT_CAUSE_SHOT, ENEMY_STUNNED, 0, false},
      {"a dead guard hears nothing", 475, 175, ALERT_CAUSE_SHOT, ENEMY_DEAD, 0, false},
      {"the latch blocks", 475, 175, ALERT_CAUSE_SHOT, ENEMY_PATROL, 1, false},
      {"a blast in reach", 575, 175, ALERT_CAUSE_BLAST, ENEMY_PATROL, 0, true},
      {"a blast beyond the wall cell", 625, 300, ALERT_CAUSE_BLAST, ENEMY_PATROL, 0, false},
      {"a blast beyond reach", 575, 545, ALERT_CAUSE_BLAST, ENEMY_PATROL, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Player player = {};
    player.health = 100;
    player.noiseRadius = PLAYER_NOISE_QUIET;
    /* the player fires where a gunshot sounds; a blast bursts far from him */
    player.object.x = c.cause == ALERT_CAUSE_SHOT ? c.x : 1375;
    player.object.y = c.cause == ALERT_CAUSE_SHOT ? c.y : 475;
    Enemy guards[2];
    PlaceGuard(&guards[0], &map, &player, 275, 275, -1, 0); /* looking away */
    guards[0].state = c.state;
    guards[0].alertLatch = c.latch;
    guards[0].lastSeenCol = guards[0].lastSeenRow = -7;
    /* a second guard far off hears nothing of it */
    PlaceGuard(&guards[1], &map, &player, 1375, 125, 1, 0);
    HearWeaponSound(guards, 2, c.x, c.y, c.cause);
    EXPECT_EQ(guards[1].state, ENEMY_PATROL);
    const Enemy &g = guards[0];
    if (c.heard) {
      EXPECT_EQ(g.state, ENEMY_ALERTED);
      EXPECT_EQ(g.previousState, c.state);
      EXPECT_EQ(g.alertLatch, 1);
      EXPECT_EQ(g.alertCause, c.cause);
      EXPECT_EQ(g.noticesPlayer, c.cause == ALERT_CAUSE_SHOT ? 1 : 0);
      EXPECT_EQ(player.hitFlash, c.cause == ALERT_CAUSE_SHOT ? 1 : 0);
      EXPECT_EQ(g.noticeX, c.x);
      EXPECT_EQ(g.noticeY, c.y);
      EXPECT_EQ(g.lastSeenCol, static_cast<int>(c.x / 50));
      EXPECT_EQ(g.lastSeenRow, static_cast<int>(c.y / 50));
    } else {
      EXPECT_EQ(g.state, c.state);
      EXPECT_EQ(g.alertLatch, c.latch);
      EXPECT_EQ(g.alertCause, ALERT_CAUSE_NONE);
      EXPECT_EQ(g.lastSeenCol, -7);
      EXPECT_EQ(player.hitFlash, 0);
    }
  }
  FreeGridFixture(&map);
}

/* A guard that has a dead colleague's body in its cone, as drawn, raises
   the alert toward the body; the body is found then and alerts nobody
   again. A body behind a wall, beside the cone or beyond its reach is not
   found, nor a living colleague, nor by a guard that does not look. */
TEST(FallenGuards, ABodyInTheConeIsFoundOnce) {
  TileMap map = SoundHall();
  const struct {
    const char *what;
    float x, y;
    EnemyState bodyState, state;
    bool found;
  } cases[] = {
      {"ahead in the open", 475, 325, ENEMY_DEAD, ENEMY_PATROL, true},
      {"30 degrees off, near the cone's end", 569.4f, 445, ENEMY_DEAD, ENEMY_PATROL, true},
      {"30 degrees off, beyond its reach", 586.8f, 455, ENEMY_DEAD, ENEMY_PATROL, false},
      {"beside the cone", 275, 475, ENEMY_DEAD, ENEMY_PATROL, false},
      {"behind the wall cell", 575, 275, ENEMY_DEAD, ENEMY_PATROL, false},
      {"a living colleague", 475, 325, ENEMY_PATROL, ENEMY_PATROL, false},
      {"a stunned colleague", 475, 325, ENEMY_STUNNED, ENEMY_PATROL, false},
      {"found by a searching guard", 475, 325, ENEMY_DEAD, ENEMY_SEARCH, true},
      {"not by a chasing one", 475, 325, ENEMY_DEAD, ENEMY_CHASE, false},
  };
  /* each case with the whole fan, and with the fan left out (the player
     beyond its reach, the screen far away): the body is found alike */
  for (int leftOut = 0; leftOut < 2; ++leftOut)
    for (const auto &c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(leftOut ? "the fans left out" : "the whole fans");
      ScreenAt screen(leftOut ? 100000.0f : 300.0f, leftOut ? 100000.0f : 300.0f);
      Player player = {};
      player.health = 100;
      player.object.x = 1375; /* far off, unseen */
      player.object.y = 475;
      Enemy guards[3];
      PlaceGuard(&guards[0], &map, &player, 275, 275, 1, 0);
      guards[0].state = c.state;
      PlaceGuard(&guards[1], &map, &player, c.x, c.y, 0, 1);
      guards[1].state = c.bodyState;
      /* a third guard beside the first, looking the same way */
      PlaceGuard(&guards[2], &map, &player, 275, 325, 1, 0);
      for (Enemy &g : guards) {
        if (leftOut) UpdateVisionConeAsNeeded(&g);
        else UpdateVisionCone(&g);
      }
      if (leftOut) {
        EXPECT_FALSE(guards[0].cone.raysCast);
      }
      NoticeFallenGuards(&guards[0], guards, 3);
      const Enemy &g = guards[0];
      if (c.found) {
        EXPECT_EQ(g.state, ENEMY_ALERTED);
        EXPECT_EQ(g.alertCause, ALERT_CAUSE_BODY);
        EXPECT_EQ(g.noticesPlayer, 0);
        EXPECT_EQ(g.noticeX, c.x);
        EXPECT_EQ(g.noticeY, c.y);
        EXPECT_EQ(guards[1].bodyFound, 1);
        EXPECT_EQ(player.hitFlash, 0);
        /* found once: the third guard, seeing the same body, is not alerted */
        NoticeFallenGuards(&guards[2], guards, 3);
        EXPECT_EQ(guards[2].state, ENEMY_PATROL);
      } else {
        EXPECT_EQ(g.state, c.state);
        EXPECT_EQ(g.alertCause, ALERT_CAUSE_NONE);
        EXPECT_EQ(guards[1].bodyFound, 0);
      }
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
