/*******************************************************************************
 * test_enemy_behaviour.cpp - the guards' states, stepped frame by frame
 *
 * Covers: a two-point patrol (exact axis-aligned legs, turning at both ends
 *         for ever); a sprinting player heard from behind and chased; a guard
 *         that loses the player chasing, searching, walking home and
 *         patrolling; a chasing guard's re-plan deadline standing still
 *         while paused; two guards alerted in one frame sharing the counter;
 *         a searching or home-going guard seeing and hearing as on patrol;
 *         a guard sent home with its next cell behind it turning round at
 *         its fixed rate; a patrol leg across a building walked round it;
 *         walks home from all over the room staying out of buildings and
 *         arriving; the player and a guard keeping apart, with a touch
 *         noticed;
 *         shots on their cooldowns costing 15 health, down to a fallen player
 *         the guard gives up on; shots at point-blank range beside a wall
 *         that hit; a shot cutting across a wall's corner ended there; a
 *         stun of 2.5 s that resumes the state; the
 *         shared alert cleared when no alerted guard is left; the latch
 *         cleared when a fallen player ends an alert; a player standing on
 *         the guard; a guard finding a fallen colleague turning to the body,
 *         searching, and never alerted by the same body again.
 * Needs:  EnemyBehaviour, Vision, GuardBodies, MapCollision, PathSearch,
 *         Enemy, GridFixture, the engine's fixed frame step (1/60 s,
 *         GameFrameTime), the game clock (stepped each frame as the mission
 *         frame steps it), GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/GuardBodies.h"
#include "enemies/PathSearch.h"
#include "enemies/Vision.h"
#include "shell/GameClock.h"
#include "world/MapCollision.h"

namespace {

const int MAX_GUARDS = 4;

/* A room of 24 x 14 cells with a closed room in its upper right (inside:
   columns 17 to 19, rows 8 and 9) where the player can hide. */
TileMap MakeRoom() {
  return MakeGridFixture({
      "########################",
      "#......................#",
      "#......................#",
      "#...............#####..#",
      "#...............#...#..#",
      "#...............#...#..#",
      "#...............#####..#",
      "#......................#",
      "#......................#",
      "#......................#",
      "#......................#",
      "#......................#",
      "#......................#",
      "########################",
  });
}

const float HIDDEN_X = 925, HIDDEN_Y = 425; /* inside the closed room */

class GuardsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TRFrameRateControllerSetFixedStep(1);
    TRFrameRateControllerEnd(); /* from now on every frame lasts 1/60 s */
  }

  void SetUp() override {
    map = MakeRoom();
    ReservePathSearch(map.width * map.height);
    player = Player{};
    player.health = HEALTH_MAX;
    player.noiseRadius = PLAYER_NOISE_QUIET;
    player.object.scaleX = player.object.scaleY = PLAYER_SIZE;
    /* the walking step the player's movement leaves in stepX / stepY */
    player.object.stepX = player.object.stepY = 115.0f / 60.0f;
    MovePlayer(HIDDEN_X, HIDDEN_Y);
    count = 0;
  }

  void TearDown() override {
    FreeEnemies(&guardArray, &count);
    FreeGridFixture(&map);
  }

  /* The player at (x, y) with its box, as its aiming step leaves it. */
  void MovePlayer(float x, float y) {
    player.object.x = x;
    player.object.y = y;
    player.object.boxMinX = x - 25;
    player.object.boxMaxX = x + 25;
    player.object.boxMinY = y - 25;
    player.object.boxMaxY = y + 25;
  }

  /* Loads guards from their routes (each a list of x y) as the mission does:
     read, paths reserved, the shared alert cleared, set up, map and alert
     stored. */
  void AddGuards(const std::vector<std::vector<float>> &routes) {
    std::string counter = std::to_string(routes.size()), data;
    for (const auto &route : routes) {
      counter += " " + std::to_string(route.size() / 2);
      for (float v : route) data += std::to_string(v) + " ";
    }
    ASSERT_TRUE(LoadEnemiesFromText(&guardArray, nullptr, &count, "counter", counter.data(),
                                    counter.size(), "data", data.data(), data.size()));
    ReserveEnemyPaths(guardArray, count, map.width * map.height);
    ResetGuardAlert(&alert);
    for (int i = 0; i < count; ++i) {
      InitEnemy(&guardArray[i], &player);
      guardArray[i].map = &map;
      guardArray[i].alert = &alert;
    }
  }

  Enemy &Guard(int i) { return guardArray[i]; }

  /* One frame of the mission's guard loop, then the frame clock; game time
     steps first, as the mission frame steps it. */
  void Frame() {
    StepGameClock(false);
    for (int i = 0; i < count; ++i) UpdateEnemy(&guardArray[i]);
    SettleSharedAlert(&alert, guardArray, count);
    TRFrameRateControllerEnd();
  }

  /* A frame of a paused mission: the frame clock runs on, game time and the
     guards stand. */
  void PausedFrame() {
    StepGameClock(true);
    TRFrameRateControllerEnd();
  }

  /* Runs frames until done() holds (true) or the limit passes (false); *frames
     receives the frames run. */
  template <typename Done>
  bool RunUntil(Done done, int limit, int *frames = nullptr) {
    for (int f = 0; f < limit; ++f) {
      Frame();
      if (done()) {
        if (frames) *frames = f + 1;
        return true;
      }
    }
    return false;
  }

  TileMap map;
  Player player;
  GuardAlert alert = {};
  Enemy *guardArray = nullptr;
  int count = 0;
};

/* ---- patrol ------------------------------------------------------------------ */

TEST_F(GuardsTest, ATwoPointPatrolWalksExactLegsAndTurnsAtBothEndsForEver) {
  const struct { float ax, ay, bx, by; } routes[] = {{125, 275, 525, 275}, {275, 125, 275, 525}};
  for (const auto &r : routes) {
    SCOPED_TRACE(testing::Message() << "route from " << r.ax << "," << r.ay);
    FreeEnemies(&guardArray, &count);
    AddGuards({{r.ax, r.ay, r.bx, r.by}});
    Enemy &g = Guard(0);
    const float fx = r.bx > r.ax ? 1.0f : 0.0f, fy = r.by > r.ay ? 1.0f : 0.0f;

    /* the first leg: exactly along the axis, exactly one unit a frame */
    int frame = 0;
    while (g.patrolForward == 1 && frame < 1000) {
      const float x = g.object.x, y = g.object.y;
      Frame();
      ++frame;
      if (g.patrolForward != 1) break;
      ASSERT_EQ(g.facingX, fx) << "frame " << frame;
      ASSERT_EQ(g.facingY, fy) << "frame " << frame;
      ASSERT_EQ(g.object.x, x + fx);
      ASSERT_EQ(g.object.y, y + fy);
    }
    ASSERT_EQ(g.patrolForward, 0) << "never reached the far end";

    /* then back and forth: each turn within reach of its end, never off
       into the room */
    int turns = 1;
    unsigned char forward = g.patrolForward;
    for (int f = 0; f < 12000; ++f) {
      Frame();
      ASSERT_EQ(g.state, ENEMY_PATROL);
      ASSERT_LT(std::fabs(fx * (g.object.y - r.ay) + fy * (g.object.x - r.ax)), 60.0f);
      ASSERT_NEAR(std::hypot(g.facingX, g.facingY), 1.0f, 1e-5f);
      if (g.patrolForward != forward) {
        forward = g.patrolForward;
        ++turns;
        const float endX = forward ? r.ax : r.bx, endY = forward ? r.ay : r.by;
        EXPECT_LT(std::hypot(g.object.x - endX, g.object.y - endY), 25.0f + 1.0f);
      }
    }
    EXPECT_GE(turns, 30);
  }
}

/* ---- noticing and chasing ------------------------------------------------------ */

TEST_F(GuardsTest, ASprintingPlayerBehindIsHeardAndChased) {
  AddGuards({{275, 275, 775, 275}});
  Enemy &g = Guard(0);
  MovePlayer(175, 300); /* behind the guard, outside its cone */
  player.noiseRadius = 300;
  Frame();
  EXPECT_EQ(g.state, ENEMY_ALERTED);
  EXPECT_EQ(g.previousState, ENEMY_PATROL);
  EXPECT_EQ(player.hitFlash, 1);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return g.state != ENEMY_ALERTED; }, 100, &frames));
  EXPECT_EQ(g.state, ENEMY_CHASE);
  EXPECT_EQ(frames, 20); /* the alert's 20 counts, this one being the 21st frame */
  /* shooting, and soon turned round toward the player */
  ASSERT_TRUE(RunUntil([&] { return player.health < HEALTH_MAX; }, 120));
  EXPECT_EQ(g.state, ENEMY_CHASE);
  EXPECT_EQ(player.detected, 1);
  for (int f = 0; f < 60; ++f) Frame();
  const float dx = 175 - g.object.x, dy = 300 - g.object.y, d = std::hypot(dx, dy);
  EXPECT_GT(g.facingX * dx / d + g.facingY * dy / d, 0.99f);
}

TEST_F(GuardsTest, AGuardThatLosesThePlayerSearchesReturnsAndPatrols) {
  AddGuards({{275, 275, 775, 275}});
  Enemy &g = Guard(0);
  MovePlayer(475, 275); /* in plain view */
  std::vector<EnemyState> states = {g.state};
  bool hidden = false;
  float lowestX = 1e9f;
  for (int f = 0; f < 3000; ++f) {
    Frame();
    if (g.state != states.back()) states.push_back(g.state);
    if (g.state == ENEMY_CHASE && !hidden) {
      MovePlayer(HIDDEN_X, HIDDEN_Y); /* gone into the closed room */
      hidden = true;
    }
    if (g.state == ENEMY_SEARCH && g.object.x < lowestX) lowestX = g.object.x;
    if (states.size() == 5 && g.object.x > 740) break; /* patrolling on toward its end */
  }
  EXPECT_EQ(states, (std::vector<EnemyState>{ENEMY_PATROL, ENEMY_ALERTED, ENEMY_CHASE, ENEMY_SEARCH,
                                             ENEMY_PATROL}));
  EXPECT_EQ(g.alertLatch, 0);
  EXPECT_EQ(g.patrolNode->next->x, 775); /* heading for the point it had before */
  EXPECT_EQ(g.patrolForward, 1);
  EXPECT_GT(g.object.x, 740);
  /* it had walked to where the player was last seen (its tile is column 9) */
  EXPECT_GE(lowestX, 450 - 4);
  EXPECT_LT(lowestX, 500);
}

TEST_F(GuardsTest, TwoGuardsAlertedInOneFrameShareTheCounter) {
  const struct {
    const char *what;
    std::vector<std::vector<float>> routes;
    std::vector<int> leaveFrames;
  } cases[] = {
      {"one guard", {{275, 275, 775, 275}}, {20}},
      /* both count on it: the first leaves after 10 frames, resetting it;
         the other counts 20 afresh */
      {"two guards", {{275, 275, 775, 275}, {275, 425, 775, 425}}, {10, 30}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards(c.routes);
    MovePlayer(475, 350); /* seen by both */
    std::vector<int> leave(count, -1);
    for (int f = 0; f < 60; ++f) {
      Frame();
      for (int i = 0; i < count; ++i) {
        if (f == 0) {
          ASSERT_EQ(Guard(i).state, ENEMY_ALERTED);
        }
        if (leave[i] < 0 && Guard(i).state != ENEMY_ALERTED) {
          leave[i] = f;
          EXPECT_EQ(Guard(i).state, ENEMY_CHASE);
        }
      }
    }
    EXPECT_EQ(leave, c.leaveFrames);
  }
}

/* A guard whose alert found nobody searches, and walks home, seeing and
   hearing as on patrol: the player stepping into its cone is noticed at
   once, whether it is looking round, walking home in its search or going
   home after a chase, and a sprint is heard. */
TEST_F(GuardsTest, ASearchingOrHomeGoingGuardSeesAndHearsAsOnPatrol) {
  const struct {
    const char *what;
    bool afterChase; /* going home after a chase (else searching)     */
    int frames;      /* frames into that state before the player shows */
    bool sprinting;  /* heard behind it rather than seen ahead         */
  } cases[] = {
      {"looking round in its search", false, 30, false},
      {"walking home in its search", false, 180, false},
      {"heard sprinting while it searches", false, 60, true},
      {"going home after a chase", true, 60, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    MovePlayer(HIDDEN_X, HIDDEN_Y);
    player.noiseRadius = PLAYER_NOISE_QUIET;
    player.hitFlash = 0;
    const EnemyState expected = c.afterChase ? ENEMY_RETURN : ENEMY_SEARCH;
    if (c.afterChase) {
      /* a chase given up on a fallen player, the latch kept */
      EnterEnemyState(&g, ENEMY_ALERTED);
      EnterEnemyState(&g, ENEMY_CHASE);
      EnterEnemyState(&g, ENEMY_RETURN);
    } else {
      /* alerted by a sound, and nobody found in the alert */
      EnterEnemyState(&g, ENEMY_ALERTED);
      ASSERT_TRUE(RunUntil([&] { return g.state != ENEMY_ALERTED; }, 100));
    }
    ASSERT_EQ(g.state, expected);
    for (int f = 0; f < c.frames; ++f) Frame();
    ASSERT_EQ(g.state, expected) << "left its state before the player showed";
    if (c.frames > 132) {
      ASSERT_GT(g.pathCursor, 0) << "not walking home yet";
    }
    /* 150 units ahead of it (seen), or 100 behind it sprinting (heard) */
    const float ahead = c.sprinting ? -100.0f : 150.0f;
    MovePlayer(g.object.x + g.facingX * ahead, g.object.y + g.facingY * ahead);
    if (c.sprinting) player.noiseRadius = 300;
    Frame();
    EXPECT_EQ(g.state, ENEMY_ALERTED);
    EXPECT_EQ(g.previousState, expected);
    EXPECT_EQ(player.hitFlash, 1);
  }
}

/* ---- turning ---------------------------------------------------------------------- */

/* A guard sent home whose next cell lies straight behind it turns round (at
   its fixed rate, never more than that a frame) where it stands and walks
   home along its path, never leaving the room; the same for a path that
   starts behind and a row aside. */
TEST_F(GuardsTest, AGuardSentHomeWithItsNextCellBehindItTurnsRound) {
  const struct {
    const char *what;
    int rowStep; /* the path's rows: 5, then 5 + rowStep, ... */
  } cases[] = {
      {"the next cell straight behind", 0},
      {"the next cell behind and a row up", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    /* in the middle of its cell (9, 5), facing away from home, its way home
       planned: (9, 5), (8, 5 + step), (7, 5 + step), (6, 5 + step), (5, 5 + step) */
    g.object.x = 475;
    g.object.y = 275;
    g.facingX = 1;
    g.facingY = 0;
    EnterEnemyState(&g, ENEMY_RETURN);
    for (int i = 0; i < 5; ++i) g.path.tiles[i] = *TileAt(&map, 9 - i, i == 0 ? 5 : 5 + c.rowStep);
    g.path.count = 5;
    g.pathCursor = 1;
    g.stateTimer = 5.5; /* as the planning leaves it: the walk is due */
    const float homeX = 275, homeY = 275 + 50 * c.rowStep;
    float lastX = g.facingX, lastY = g.facingY, highestX = g.object.x;
    const auto home = [&] {
      const float dot = std::max(-1.0f, std::min(1.0f, lastX * g.facingX + lastY * g.facingY));
      EXPECT_LE(std::acos(dot), ENEMY_TURN_RATE / 60.0f + 1e-3f);
      lastX = g.facingX;
      lastY = g.facingY;
      highestX = std::max(highestX, g.object.x);
      EXPECT_TRUE(g.object.x > 50 && g.object.x < 1150 && g.object.y > 50 && g.object.y < 650)
          << g.object.x << ", " << g.object.y;
      return g.state == ENEMY_PATROL;
    };
    int frames = 0;
    ASSERT_TRUE(RunUntil(home, 600, &frames)) << "still at " << g.object.x << ", " << g.object.y;
    EXPECT_LT(highestX, 475 + 3); /* it turned where it stood, not walking on */
    EXPECT_LT(std::hypot(g.object.x - homeX, g.object.y - homeY), 4);
    EXPECT_GT(frames, 100); /* 200 units home at 1.2 a frame */
  }
}

/* ---- bodies among the walls and the player ------------------------------------------ */

/* True when the guard's body square lies in a building cell (or off the
   map) at any of its corners. */
bool InBuilding(const TileMap &map, const Enemy &g) {
  const float h = GuardBodyHalf(&g);
  for (float sx : {-h, h})
    for (float sy : {-h, h})
      if (IsBuildingCell(&map, CellOf(g.object.x + sx), CellOf(g.object.y + sy))) return true;
  return false;
}

/* A patrol leg drawn across a building's corner (both its points on open
   floor) is walked round the building, its body sliding along the wall,
   never through it; the guard still reaches both ends, again and again. */
TEST_F(GuardsTest, APatrolLegAcrossABuildingIsWalkedRoundIt) {
  /* from (725, 325) to (1125, 625): the straight leg crosses the closed
     room's lower left corner at (800, 350) */
  AddGuards({{725, 325, 1125, 625}});
  Enemy &g = Guard(0);
  int insideFrames = 0, nearA = 0, nearB = 0;
  bool wasNearA = true, wasNearB = false;
  for (int f = 0; f < 5200; ++f) { /* a round takes some 2400 frames */
    Frame();
    ASSERT_EQ(g.state, ENEMY_PATROL) << "frame " << f;
    if (InBuilding(map, g)) ++insideFrames;
    const bool atA = std::hypot(g.object.x - 725, g.object.y - 325) < 30;
    const bool atB = std::hypot(g.object.x - 1125, g.object.y - 625) < 30;
    if (atA && !wasNearA) ++nearA;
    if (atB && !wasNearB) ++nearB;
    wasNearA = atA;
    wasNearB = atB;
  }
  EXPECT_EQ(insideFrames, 0);
  EXPECT_GE(nearA, 2);
  EXPECT_GE(nearB, 2);
}

/* Guards sent home from many places about the room, facing every way, walk
   their paths home without their bodies ever entering a building, and get
   there. */
TEST_F(GuardsTest, GuardsWalkingHomeStayOutOfBuildingsAndGetThere) {
  unsigned seed = 12345;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  int walks = 0, inside = 0, lost = 0;
  while (walks < 60) {
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    g.object.x = 60 + next(1080);
    g.object.y = 60 + next(580);
    const float a = next(360) * 3.14159265f / 180.0f;
    g.facingX = std::cos(a);
    g.facingY = std::sin(a);
    const Tile *home = TileAt(&map, 1 + next(22), 1 + next(12));
    if (InBuilding(map, g) || home->type == TILE_BUILDING) continue;
    if (CellOf(g.object.x) >= 16 && CellOf(g.object.x) <= 20 && CellOf(g.object.y) >= 7 &&
        CellOf(g.object.y) <= 10)
      continue; /* inside the closed room */
    if (home->column >= 16 && home->column <= 20 && home->row >= 7 && home->row <= 10) continue;
    ++walks;
    SCOPED_TRACE(testing::Message()
                 << "walk " << walks << " from " << g.object.x << ", " << g.object.y << " to cell "
                 << home->column << ", " << home->row);
    g.targetX = home->centreX;
    g.targetY = home->centreY;
    g.pathPlanned = true;
    EnterEnemyState(&g, ENEMY_RETURN); /* its way home wanted */
    int frames = 0;
    const bool arrived = RunUntil(
        [&] {
          if (InBuilding(map, g)) ++inside;
          return g.state == ENEMY_PATROL;
        },
        3000, &frames);
    if (!arrived) ++lost;
    EXPECT_TRUE(arrived);
  }
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(lost, 0);
}

/* The player and a guard keep apart as walls keep them: a player walking
   into a standing guard stops at its body (or slides past it when walking
   slantwise), and neither stands inside the other; a guard bumped into
   notices the player, unless it is stunned. */
TEST_F(GuardsTest, APlayerAndAGuardKeepApartAsWallsKeepThem) {
  const struct {
    const char *what;
    EnemyState state;
    float stepX, stepY; /* the player's step a frame */
    bool noticed;
  } cases[] = {
      {"walking straight into a stunned guard", ENEMY_STUNNED, 2.0f, 0.0f, false},
      {"walking slantwise into a stunned guard", ENEMY_STUNNED, 2.0f, 1.0f, false},
      {"catching up with a patrolling guard from behind", ENEMY_PATROL, 2.8f, 0.0f, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{475, 275, 1075, 275}});
    Enemy &g = Guard(0);
    player.hitFlash = 0;
    player.mapRows = &map.rows; /* the map the player's square is held to */
    player.mapWidth = &map.width;
    player.mapHeight = &map.height;
    if (c.state == ENEMY_STUNNED) EnterEnemyState(&g, ENEMY_STUNNED);
    MovePlayer(375, 275); /* behind the guard, quiet */
    const float reach = GuardBodyHalf(&g) + PLAYER_COLLISION_HALF;
    int overlapping = 0;
    float highestY = player.object.y;
    for (int f = 0; f < 120 && g.state != ENEMY_ALERTED; ++f) {
      const float fromX = player.object.x, fromY = player.object.y;
      MovePlayer(fromX + c.stepX, fromY + c.stepY);
      KeepPlayerOffGuards(&player, guardArray, count, fromX, fromY);
      MovePlayer(player.object.x, player.object.y);
      Frame();
      if (std::fabs(player.object.x - g.object.x) < reach &&
          std::fabs(player.object.y - g.object.y) < reach)
        ++overlapping;
      highestY = std::max(highestY, player.object.y);
    }
    EXPECT_EQ(overlapping, 0);
    EXPECT_EQ(g.state == ENEMY_ALERTED, c.noticed);
    if (c.stepY == 0.0f && !c.noticed) {
      /* stopped at the guard's side, a step short at most */
      EXPECT_NEAR(player.object.x, g.object.x - reach, c.stepX + 0.01f);
    }
    if (c.stepY > 0.0f) {
      EXPECT_GT(highestY, g.object.y + reach); /* slid up past it */
      EXPECT_GT(player.object.x, g.object.x);  /* and on beyond it */
    }
  }
}

/* A chasing guard walks toward a player in the open far beyond its sight,
   planning its way anew every 2 s. Played twice, straight through and with
   600 frames paused (the frame clock running on, the guards standing, as a
   paused mission leaves them) after its 60th frame: its plans come at the
   same frames of play. */
TEST_F(GuardsTest, AChasingGuardsReplanDeadlineStandsStillWhilePaused) {
  auto plans = [&](int pausedFrames) {
    FreeEnemies(&guardArray, &count);
    AddGuards({{125, 125, 175, 125}});
    Enemy &g = Guard(0);
    MovePlayer(1125, 125); /* 1000 units along the bottom of the room */
    EnterEnemyState(&g, ENEMY_CHASE);
    std::vector<int> planned;
    double deadline = alert.replanTime;
    for (int f = 1; f <= 250 && g.state == ENEMY_CHASE; ++f) {
      Frame();
      if (alert.replanTime != deadline) planned.push_back(f);
      deadline = alert.replanTime;
      if (f == 60)
        for (int i = 0; i < pausedFrames; ++i) PausedFrame();
    }
    EXPECT_FALSE(g.bullet.active) << "the player stayed out of its sight";
    return planned;
  };
  const std::vector<int> straight = plans(0);
  /* planned at once; then, 2 s on, the deadline is past at the end of the
     frame after it, and the next frame plans */
  EXPECT_EQ(straight, (std::vector<int>{1, 123, 245}));
  EXPECT_EQ(plans(600), straight);
}

/* ---- shots ----------------------------------------------------------------------- */

TEST_F(GuardsTest, ShotsComeOnTheCooldownAndCost15HealthUntilThePlayerFalls) {
  const struct {
    const char *what;
    bool target;
    int minGap, maxGap;
  } cases[] = {
      {"a guard: 0.5 s", false, 30, 32},
      {"the target: 0.2 s", true, 12, 14},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    g.isTarget = c.target;
    player.health = HEALTH_MAX;
    player.shaking = 0;
    MovePlayer(475, 275);
    EnterEnemyState(&g, ENEMY_CHASE);

    std::vector<int> fired;
    std::vector<int> healths = {player.health};
    bool wasActive = false;
    for (int f = 0; f < 400 && player.health > 0; ++f) {
      Frame();
      if (g.bullet.active && !wasActive) fired.push_back(f);
      wasActive = g.bullet.active;
      if (player.health != healths.back()) {
        healths.push_back(player.health);
        EXPECT_EQ(player.shaking, 1);
        player.shaking = 0;
      }
    }
    EXPECT_EQ(healths, (std::vector<int>{100, 85, 70, 55, 40, 25, 10, 0}));
    ASSERT_EQ(fired.size(), 7u);
    EXPECT_EQ(fired[0], 0); /* the first frame in view */
    for (size_t i = 1; i < fired.size(); ++i) {
      EXPECT_GE(fired[i] - fired[i - 1], c.minGap);
      EXPECT_LE(fired[i] - fired[i - 1], c.maxGap);
    }
    /* a fallen player: the shot is dropped and the guard goes home, the
       alert over for it and its way home planned at once (the walk is due:
       its timer past 5 s) */
    Frame();
    EXPECT_FALSE(g.bullet.active);
    EXPECT_EQ(g.state, ENEMY_RETURN);
    EXPECT_EQ(g.alertLatch, 0);
    EXPECT_FALSE(g.pathHomeWanted);
    EXPECT_GT(g.stateTimer, 5.0);
  }
}

/* A guard on the player, or a few units from him, with the player against a
   wall behind him: the shot's first move (about 42 units) ends in the wall
   or past the map's edge, so it must hit along the way it went, from the
   guard, before the wall takes it. */
TEST_F(GuardsTest, AGuardAtPointBlankRangeBesideAWallHitsThePlayer) {
  const struct {
    const char *what;
    float px, py, gx, gy, fx, fy;
  } cases[] = {
      {"on him, against the bottom wall", 400, 70, 400, 70, 0, -1},
      {"just above him, against the bottom wall", 400, 70, 400, 80, 0, -1},
      {"beside him, against the left wall", 70, 300, 78, 300, -1, 0},
      {"on him, against the top wall", 400, 630, 400, 630, 0, 1},
      {"just left of him, against the right wall", 1130, 300, 1121, 300, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    g.object.x = c.gx;
    g.object.y = c.gy;
    g.facingX = c.fx;
    g.facingY = c.fy;
    player.health = HEALTH_MAX;
    player.shaking = 0;
    MovePlayer(c.px, c.py);
    EnterEnemyState(&g, ENEMY_CHASE);

    std::vector<int> hitFrames;
    int fired = 0;
    bool wasActive = false;
    for (int f = 1; f <= 900 && player.health > 0; ++f) {
      const int before = player.health;
      Frame();
      if (g.bullet.active && !wasActive) ++fired;
      wasActive = g.bullet.active;
      if (player.health < before) hitFrames.push_back(f);
    }
    ASSERT_GE(fired, 1) << "the guard never fired";
    if (hitFrames.empty()) {
      ADD_FAILURE() << "fired " << fired << " shots, none hit";
      continue;
    }
    EXPECT_EQ(hitFrames[0], 2) << "fired in the first frame, the shot hits in its first move";
    EXPECT_EQ(player.health, 0);
    EXPECT_EQ(hitFrames.size(), 7u);
  }
}

/* A guard's shot (41.7 units a frame) at 45 degrees in an open room with a
   single wall cell (column 7, row 5: x 350 to 400, y 250 to 300). Its third
   move starts 5 units beside the cell and 20 short of the corner, so it
   cuts across the corner: in through one face, out through the other, with
   neither end in the wall. The player stands on its line beyond. The wall
   takes the shot where it enters the cell, and the player is not hit. */
TEST_F(GuardsTest, AGuardsShotEndsAtTheWallCornerItCutsAcross) {
  FreeGridFixture(&map);
  map = MakeGridFixture({
      "################",
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "#......#.......#", /* row 5 */
      "#..............#",
      "#..............#",
      "#..............#",
      "#..............#",
      "################",
  });
  ReservePathSearch(map.width * map.height);
  const float s = ENEMY_SHOT_SPEED / 60.0f * std::sqrt(0.5f); /* its step on each axis */
  const struct {
    const char *what;
    float dx, dy;
  } cases[] = {
      {"up and right, across the top-left corner", 1, 1},
      {"up and left, across the top-right corner", -1, 1},
      {"down and right, across the bottom-left corner", 1, -1},
      {"down and left, across the bottom-right corner", -1, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FreeEnemies(&guardArray, &count);
    AddGuards({{125, 475, 175, 475}});
    const float kx = 375 - 25 * c.dx, ky = 275 + 25 * c.dy; /* the corner */
    const float sx = kx - 5 * c.dx, sy = ky - 20 * c.dy;    /* where the third move starts */
    Bullet &shot = Guard(0).bullet;
    shot.active = true;
    shot.mode = SHOT_NORMAL;
    shot.object.x = sx - 2 * s * c.dx;
    shot.object.y = sy - 2 * s * c.dy;
    shot.object.stepX = s * c.dx;
    shot.object.stepY = s * c.dy;
    player.health = HEALTH_MAX;
    MovePlayer(sx + 3 * s * c.dx, sy + 3 * s * c.dy);
    int endedIn = 0;
    for (int f = 1; f <= 10 && player.health == HEALTH_MAX; ++f) {
      Frame();
      if (!endedIn && !shot.active) endedIn = f;
    }
    EXPECT_EQ(player.health, HEALTH_MAX) << "hit through the corner";
    EXPECT_EQ(endedIn, 3) << "the third move ends at the wall";
  }
}

/* ---- stun ------------------------------------------------------------------------- */

TEST_F(GuardsTest, AStunnedGuardStands2Point5SecondsAndResumesItsState) {
  const EnemyState resumed[] = {ENEMY_PATROL, ENEMY_CHASE};
  for (EnemyState before : resumed) {
    SCOPED_TRACE(before);
    FreeEnemies(&guardArray, &count);
    AddGuards({{275, 275, 775, 275}});
    Enemy &g = Guard(0);
    player.health = HEALTH_MAX;
    player.hitFlash = 0;
    MovePlayer(475, 275); /* in plain view all along */
    /* what a flashbang does to a guard in that state */
    EnterEnemyState(&g, before);
    EnterEnemyState(&g, ENEMY_STUNNED);
    ASSERT_EQ(g.previousState, before);
    const float x = g.object.x, y = g.object.y;
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          EXPECT_EQ(g.object.x, x);
          EXPECT_EQ(g.object.y, y);
          EXPECT_FALSE(g.bullet.active);
          EXPECT_EQ(player.hitFlash, 0);
          return g.state != ENEMY_STUNNED;
        },
        300, &frames));
    EXPECT_EQ(g.state, before);
    EXPECT_NEAR(frames / 60.0, 2.5, 1.5 / 60.0);
    Frame(); /* awake: it notices (or shoots) at once */
    if (before == ENEMY_PATROL) {
      EXPECT_EQ(g.state, ENEMY_ALERTED);
    } else {
      EXPECT_TRUE(g.bullet.active);
    }
  }
}

/* ---- fallen colleagues ------------------------------------------------------------- */

/* A guard that finds a colleague's body raises the alert toward it (not
   toward the hidden player), searches when the alert finds nobody, and the
   body, found, raises no alert again however often it comes into view. */
TEST_F(GuardsTest, AGuardThatFindsAFallenColleagueTurnsToTheBodyThenSearches) {
  AddGuards({{275, 275, 775, 275}, {500, 150, 500, 600}});
  Enemy &a = Guard(0);
  Enemy &body = Guard(1);
  body.object.x = 500;
  body.object.y = 150;
  EnterEnemyState(&body, ENEMY_DEAD);
  /* the mission's guard loop: each guard's step, then what its cone shows */
  const auto frame = [&] {
    StepGameClock(false);
    for (int i = 0; i < count; ++i) {
      UpdateEnemy(&guardArray[i]);
      NoticeFallenGuards(&guardArray[i], guardArray, count);
    }
    SettleSharedAlert(&alert, guardArray, count);
    TRFrameRateControllerEnd();
  };
  frame();
  ASSERT_EQ(a.state, ENEMY_ALERTED);
  EXPECT_EQ(a.alertCause, ALERT_CAUSE_BODY);
  EXPECT_EQ(body.bodyFound, 1);
  EXPECT_EQ(player.hitFlash, 0);
  int frames = 1;
  while (a.state == ENEMY_ALERTED && frames < 100) {
    frame();
    ++frames;
  }
  /* raised after the guard's own step of frame 1, the alert counts its 20
     in frames 2 to 21 and is left in frame 22 */
  EXPECT_EQ(frames, 22);
  EXPECT_EQ(a.state, ENEMY_SEARCH);
  /* facing the body, 29 degrees below the way it walked; the player hides
     13 degrees above it */
  const float dx = 500 - a.object.x, dy = 150 - a.object.y, d = std::hypot(dx, dy);
  EXPECT_GT(a.facingX * dx / d + a.facingY * dy / d, 0.995f);
  /* the search, the walk home and the patrol past the body: no new alert */
  for (int f = 0; f < 900; ++f) {
    frame();
    ASSERT_NE(a.state, ENEMY_ALERTED) << "frame " << f;
  }
  EXPECT_EQ(a.state, ENEMY_PATROL);
}

/* ---- the shared alert -------------------------------------------------------------- */

TEST_F(GuardsTest, TheSharedAlertClearsWhenNoAlertedGuardIsLeft) {
  AddGuards({{275, 275, 775, 275}, {275, 625, 775, 625}});
  Enemy &a = Guard(0);
  Enemy &b = Guard(1);
  /* b looks away, so only a notices the player */
  b.facingX = -1;
  MovePlayer(475, 275);
  for (int f = 0; f < 8; ++f) Frame();
  ASSERT_EQ(a.state, ENEMY_ALERTED);
  ASSERT_EQ(b.state, ENEMY_PATROL);
  EXPECT_EQ(alert.count, 8);
  EXPECT_EQ(alert.seen, 1);

  EnterEnemyState(&a, ENEMY_DEAD); /* shot mid-alert */
  Frame();
  EXPECT_EQ(alert.count, 0);
  EXPECT_EQ(alert.seen, 0);

  /* b's alert later runs its full 20 counts and, not having seen the
     player (hidden in the closed room, where no sound comes out either),
     searches */
  MovePlayer(HIDDEN_X, HIDDEN_Y);
  b.facingX = 1;
  EnterEnemyState(&b, ENEMY_ALERTED); /* as the detection enters it */
  Frame();
  ASSERT_EQ(b.state, ENEMY_ALERTED);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return b.state != ENEMY_ALERTED; }, 100, &frames));
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(b.state, ENEMY_SEARCH);
}

TEST_F(GuardsTest, AStunMidAlertEndsTheAlertAndTheGuardStartsAFreshOne) {
  AddGuards({{275, 275, 775, 275}});
  Enemy &g = Guard(0);
  MovePlayer(475, 275);
  for (int f = 0; f < 12; ++f) Frame();
  ASSERT_EQ(g.state, ENEMY_ALERTED);
  EnterEnemyState(&g, ENEMY_STUNNED); /* the flashbang */
  Frame();
  EXPECT_EQ(alert.count, 0);
  EXPECT_EQ(alert.seen, 0);
  ASSERT_TRUE(RunUntil([&] { return g.state != ENEMY_STUNNED; }, 200));
  ASSERT_EQ(g.state, ENEMY_ALERTED);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return g.state != ENEMY_ALERTED; }, 100, &frames));
  EXPECT_EQ(frames, 21); /* 20 counts from the start, then the frame that leaves */
}

TEST_F(GuardsTest, AFallenPlayerEndsTheAlertAndTheGuardCanNoticeAgain) {
  AddGuards({{275, 275, 775, 275}});
  Enemy &g = Guard(0);
  MovePlayer(475, 275);
  Frame();
  ASSERT_EQ(g.state, ENEMY_ALERTED);
  player.health = 0;
  Frame();
  EXPECT_EQ(g.state, ENEMY_PATROL);
  EXPECT_EQ(g.alertLatch, 0);
  player.health = HEALTH_MAX; /* carried back and revived */
  player.hitFlash = 0;
  Frame();
  EXPECT_EQ(g.state, ENEMY_ALERTED);
  EXPECT_EQ(player.hitFlash, 1);
}

TEST_F(GuardsTest, APlayerStandingOnTheGuardLeavesItsFacingAlone) {
  AddGuards({{275, 275, 775, 275}});
  Enemy &g = Guard(0);
  EnterEnemyState(&g, ENEMY_CHASE);
  MovePlayer(g.object.x, g.object.y);
  Frame();
  EXPECT_EQ(g.facingX, 1.0f);
  EXPECT_EQ(g.facingY, 0.0f);
  ASSERT_TRUE(g.bullet.active || player.health < HEALTH_MAX);
  for (int f = 0; f < 120; ++f) {
    Frame();
    ASSERT_TRUE(std::isfinite(g.facingX) && std::isfinite(g.facingY));
    ASSERT_TRUE(std::isfinite(g.bullet.object.x) && std::isfinite(g.bullet.object.y));
  }
  EXPECT_EQ(g.facingX, 1.0f);
  EXPECT_EQ(g.facingY, 0.0f);
}

}  // namespace
