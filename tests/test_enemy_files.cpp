/*******************************************************************************
 * test_enemy_files.cpp - reading the guards' counter and data files, the
 * patrol routes, the per-run set-up and the release
 *
 * Covers: every kind of broken or missing file is refused (the player's
 *         message on standard output, a line naming the file and the guard
 *         on standard error, GS_QUIT with exit status 1, no guards kept); a
 *         counter file of "0"; a good pair of files gives routes, facings
 *         and archetypes; InitEnemy's values and the shared alert's reset;
 *         FreeEnemies.
 * Needs:  Enemy, EnemyBehaviour (ResetGuardAlert), GameStates, GoogleTest,
 *         temporary files. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyBehaviour.h"
#include "shell/GameStates.h"

namespace {

/* A file of the given text in a fresh temporary place, removed at the end. */
class TempFile {
 public:
  explicit TempFile(const std::string &text) {
    char name[] = "/tmp/vexlor_enemy_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    path_ = name;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      close(fd);
    }
  }
  ~TempFile() { unlink(path_.c_str()); }
  const char *path() const { return path_.c_str(); }

 private:
  std::string path_;
};

/* What one LoadEnemies call did. */
struct LoadResult {
  bool loaded;
  Enemy *enemies;
  int count;
  std::string out, err;
  GameStateId next;
  int exitStatus;
};

LoadResult Load(const char *counterPath, const char *dataPath, Archetype *table = nullptr) {
  gGameStateNext = GS_MISSION_1;
  gGameExitStatus = 0;
  LoadResult r;
  r.enemies = reinterpret_cast<Enemy *>(0x1); /* must be overwritten */
  r.count = -5;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.loaded = LoadEnemies(&r.enemies, table, &r.count, counterPath, dataPath);
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  r.next = gGameStateNext;
  r.exitStatus = gGameExitStatus;
  return r;
}

/* ---- refusals --------------------------------------------------------------- */

struct BrokenCase {
  const char *what;
  const char *counter;
  const char *data;
  bool blameData;    /* the data file is the one named               */
  const char *guard; /* the guard named in the message, or null      */
};

const BrokenCase kBroken[] = {
    {"count not a number", "three\n2 2 2\n", "0 0 1 1\n", false, nullptr},
    {"count with a fraction", "1.5\n2\n", "0 0 1 1\n", false, nullptr},
    {"negative count", "-1\n", "", false, nullptr},
    {"count over 1000", "1001\n", "", false, nullptr},
    {"empty counter file", "", "", false, nullptr},
    {"point count missing", "2\n2\n", "0 0 1 1 5 5 6 6\n", false, "guard 1"},
    {"point count not a number", "2\n2 x\n", "0 0 1 1 5 5 6 6\n", false, "guard 1"},
    {"one point", "1\n1\n", "0 0\n", false, "guard 0"},
    {"no points", "2\n2 0\n", "0 0 1 1\n", false, "guard 1"},
    {"over 1000 points", "1\n1001\n", "0 0 1 1\n", false, "guard 0"},
    {"data ends early", "2\n2 3\n0 0\n", "0 0 100 0 300 300 400 300 500\n", true, "guard 1"},
    {"data empty", "1\n2\n", "", true, "guard 0"},
    {"coordinate not a number", "1\n2\n", "0 0 1e3x 5\n", true, "guard 0"},
    {"coordinate nan", "1\n2\n", "0 0 nan 5\n", true, "guard 0"},
    {"coordinate infinite", "1\n2\n", "0 0 inf 5\n", true, "guard 0"},
    {"coordinate too large for a float", "1\n2\n", "0 0 1e39 5\n", true, "guard 0"},
    {"first two points coincide", "2\n2 3\n", "0 0 100 0 250 75 250 75 400 75\n", true, "guard 1"},
};

TEST(EnemyFiles, BrokenFilesAreRefusedAndNothingIsKept) {
  for (const BrokenCase &c : kBroken) {
    SCOPED_TRACE(c.what);
    TempFile counter(c.counter), data(c.data);
    LoadResult r = Load(counter.path(), data.path());
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.enemies, nullptr);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.next, GS_QUIT);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "YOU CANNOT OPEN FILE!\n");
    /* one line on standard error naming the file (and the guard) */
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.blameData ? data.path() : counter.path()), std::string::npos) << r.err;
    if (c.guard) {
      EXPECT_NE(r.err.find(c.guard), std::string::npos) << r.err;
    }
  }
}

TEST(EnemyFiles, AFileThatCannotBeOpenedEndsTheGame) {
  TempFile counter("1\n2\n"), data("0 0 100 0\n");
  const char *missing = "/nonexistent/vexlor/EnemyData.txt";
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "counter file missing" : "data file missing");
    LoadResult r = which == 0 ? Load(missing, data.path()) : Load(counter.path(), missing);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.enemies, nullptr);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.next, GS_QUIT);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "YOU CANNOT OPEN FILE!\n");
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  }
}

TEST(EnemyFiles, ACounterOfZeroGivesNoGuardsAndIsFine) {
  TempFile counter("0\n"), data("");
  LoadResult r = Load(counter.path(), data.path());
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(r.enemies, nullptr);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.next, GS_MISSION_1);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  FreeEnemies(&r.enemies, &r.count); /* safe on nothing */
}

/* ---- good files ------------------------------------------------------------------ */

TEST(EnemyFiles, GoodFilesGiveRoutesFacingsAndArchetypes) {
  /* line breaks carry no meaning; reals may carry signs, points, exponents */
  TempFile counter("2 3\n2"), data("100 200\n400 200 400 -2.5e2\t\n75.5 +80 75.5 380\n");
  Archetype table[ARCHETYPE_COUNT] = {};
  LoadResult r = Load(counter.path(), data.path(), table);
  ASSERT_TRUE(r.loaded) << r.err;
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.next, GS_MISSION_1);

  const Enemy &a = r.enemies[0];
  EXPECT_EQ(a.state, ENEMY_PATROL);
  EXPECT_EQ(a.object.archetype, &table[ARCH_ENEMY]);
  EXPECT_EQ(a.cone.object.archetype, &table[ARCH_VISION_CONE]);
  EXPECT_EQ(a.bullet.object.archetype, &table[ARCH_BULLET]);
  EXPECT_EQ(a.startX, 100.0f);
  EXPECT_EQ(a.startY, 200.0f);
  EXPECT_EQ(a.facingX, 1.0f);
  EXPECT_EQ(a.facingY, 0.0f);
  const float expectX[] = {100, 400, 400}, expectY[] = {200, 200, -250};
  const PatrolNode *node = a.patrolNode;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->prev, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->x, expectX[i]);
    EXPECT_EQ(node->y, expectY[i]);
    if (node->next) {
      EXPECT_EQ(node->next->prev, node);
    }
    if (i == 2) {
      EXPECT_EQ(node->next, nullptr);
    }
    node = node->next;
  }

  const Enemy &b = r.enemies[1];
  EXPECT_EQ(b.startX, 75.5f);
  EXPECT_EQ(b.startY, 80.0f);
  EXPECT_EQ(b.facingX, 0.0f);
  EXPECT_EQ(b.facingY, 1.0f);
  EXPECT_EQ(b.path.count, 0);
  EXPECT_EQ(b.path.tiles, nullptr);

  FreeEnemies(&r.enemies, &r.count);
  EXPECT_EQ(r.enemies, nullptr);
  EXPECT_EQ(r.count, 0);
}

/* Loads one guard from texts in memory; false (and no guard) when refused. */
bool LoadOneGuard(const std::string &counter, const std::string &data, Enemy **enemies,
                  int *count) {
  gGameStateNext = GS_MISSION_1;
  gGameExitStatus = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool loaded = LoadEnemiesFromText(enemies, nullptr, count, "c", counter.data(),
                                          counter.size(), "d", data.data(), data.size());
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return loaded;
}

TEST(EnemyFiles, CoordinatesAreReadWhateverTheirLength) {
  /* leading zeros and long decimals make words of 70 and more characters */
  const std::string x = std::string(67, '0') + "100";
  const std::string y = "5." + std::string(80, '0');
  Enemy *enemies = nullptr;
  int count = 0;
  ASSERT_TRUE(LoadOneGuard("1\n2\n", "0 0 " + x + " " + y + "\n", &enemies, &count));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(enemies[0].patrolNode->next->x, 100.0f);
  EXPECT_EQ(enemies[0].patrolNode->next->y, 5.0f);
  FreeEnemies(&enemies, &count);

  /* a long word is still refused when it is not a number */
  EXPECT_FALSE(LoadOneGuard("1\n2\n", "0 0 " + x + "x 5\n", &enemies, &count));
  EXPECT_EQ(enemies, nullptr);
  EXPECT_EQ(gGameStateNext, GS_QUIT);
}

TEST(EnemyFiles, TheFacingIsAUnitVectorHoweverFarApartTheFirstPoints) {
  struct FacingCase {
    const char *data;
    float facingX, facingY;
  };
  const FacingCase cases[] = {
      {"0 0 1e20 0", 1.0f, 0.0f},     /* the square overflows a float    */
      {"0 0 1e-30 0", 1.0f, 0.0f},    /* the square vanishes in a float  */
      {"-3e38 0 3e38 0", 1.0f, 0.0f}, /* the difference overflows a float */
      {"0 3e38 0 -3e38", 0.0f, -1.0f}, {"1e19 1e19 -1e19 -1e19", -0.70710678f, -0.70710678f},
      {"0 0 3 4", 0.6f, 0.8f},
  };
  for (const FacingCase &c : cases) {
    SCOPED_TRACE(c.data);
    Enemy *enemies = nullptr;
    int count = 0;
    ASSERT_TRUE(LoadOneGuard("1\n2\n", c.data, &enemies, &count));
    EXPECT_NEAR(enemies[0].facingX, c.facingX, 1e-6);
    EXPECT_NEAR(enemies[0].facingY, c.facingY, 1e-6);
    FreeEnemies(&enemies, &count);
  }
}

TEST(EnemyFiles, SetUpPutsTheGuardAtItsStartWithItsDefaults) {
  const char counter[] = "1 3";
  const char data[] = "130 260 330 260 330 60";
  Enemy *enemies = nullptr;
  int count = 0;
  ASSERT_TRUE(LoadEnemiesFromText(&enemies, nullptr, &count, "c", counter, sizeof counter - 1, "d",
                                  data, sizeof data - 1));
  ASSERT_EQ(count, 1);
  ReserveEnemyPaths(enemies, count, 40);
  EXPECT_EQ(enemies[0].path.capacity, 40);
  EXPECT_EQ(enemies[0].path.count, 0);

  Player player = {};
  Enemy &e = enemies[0];
  e.patrolForward = 0;
  e.alertLatch = 1;
  e.playerKnown = 1;
  e.pathPlanned = true;
  e.pathHomeWanted = true;
  e.isTarget = 1;
  e.stateTimer = 3.0;
  InitEnemy(&e, &player);

  EXPECT_EQ(e.object.x, 130.0f);
  EXPECT_EQ(e.object.y, 260.0f);
  EXPECT_EQ(e.object.scaleX, 60.0f);
  EXPECT_EQ(e.object.scaleY, 60.0f);
  EXPECT_EQ(e.object.radius, 25.0f);
  EXPECT_EQ(e.object.texOffsetU, 0.5f);
  EXPECT_EQ(e.object.transparency, 1.0f);
  EXPECT_EQ(e.stateTimer, 0.0);
  EXPECT_EQ(e.patrolForward, 1);
  EXPECT_FALSE(e.pathPlanned);
  EXPECT_FALSE(e.pathHomeWanted);
  EXPECT_EQ(e.alertLatch, 0);
  EXPECT_EQ(e.playerKnown, 0);
  EXPECT_EQ(e.isTarget, 0);
  EXPECT_EQ(e.player, &player);
  EXPECT_EQ(e.lastSeenCol, 2); /* its own tile */
  EXPECT_EQ(e.lastSeenRow, 5);
  EXPECT_EQ(e.targetX, 330.0f); /* the route's second point */
  EXPECT_EQ(e.targetY, 260.0f);
  EXPECT_EQ(e.state, ENEMY_PATROL);
  EXPECT_EQ(e.cone.object.scaleX, 350.0f);
  EXPECT_EQ(e.cone.object.scaleY, 500.0f);
  EXPECT_EQ(e.cone.object.transparency, 1.0f);
  EXPECT_FALSE(e.bullet.active);
  EXPECT_EQ(e.bullet.object.x, 130.0f);
  EXPECT_EQ(e.bullet.object.y, 260.0f);
  EXPECT_EQ(e.bullet.object.scaleX, 20.0f);
  EXPECT_EQ(e.bullet.object.radius, 20.0f);
  EXPECT_EQ(e.bullet.mode, SHOT_NORMAL);
  EXPECT_EQ(e.bullet.pierceState, 1);
  EXPECT_EQ(e.bullet.shotTimer, 0.0f);

  /* the alert the guards share starts afresh with every run */
  GuardAlert alert = {7.0f, 1, 99.0};
  ResetGuardAlert(&alert);
  EXPECT_EQ(alert.count, 0.0f);
  EXPECT_EQ(alert.seen, 0);
  EXPECT_EQ(alert.replanTime, 0.0);

  /* released from any node of the route: each node once (the sanitizer
     build would catch a double free or a leak) */
  e.patrolNode = e.patrolNode->next->next;
  FreeEnemies(&enemies, &count);
  EXPECT_EQ(enemies, nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
