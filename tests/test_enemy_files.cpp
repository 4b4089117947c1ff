/*******************************************************************************
 * test_enemy_files.cpp - reading the guards' counter and data files, the
 * patrol routes, the per-run set-up and the release
 *
 * Covers: every kind of broken or missing file is refused (the player's
 *         message on standard output, a line naming the file and the guard
 *         on standard error, GS_QUIT with exit status 1, no guards kept); a
 *         counter file of "0"; a good pair of files gives routes, facings
 *         and archetypes; InitEnemy's values and the shared alert's reset;
 *         FreeEnemies; the words of the messages (the file's own text
 *         quoted, text after the data told), the size limit, a byte-order
 *         mark, and the routes checked against the map (no point in a
 *         building or outside).
 * Needs:  Enemy, EnemyBehaviour (ResetGuardAlert), GameStates, GoogleTest,
 *         temporary files. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/Vision.h"
#include "shell/GameStates.h"

namespace {

/* A file of the given text in a fresh temporary place, removed at the end. */
class TempFile {
 public:
  // The text is written by its size, not up to a terminator, so a zero byte in it would reach the
  // file as well. The checks are the EXPECT kind because GoogleTest's ASSERT macros return from
  // the function, which a constructor does not allow.
  explicit TempFile(const std::string &text) {
    // mkstemp writes the final name over the six X's, so this must be a writable array; a pointer
    // to a string literal would not do.
    char name[] = "/tmp/vexlor_enemy_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    // Copied only after mkstemp, when the array holds the real name. Two TempFiles alive in one
    // test therefore never share a path.
    path_ = name;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      close(fd);
    }
  }
  ~TempFile() { unlink(path_.c_str()); }
  // The pointer is into path_, so it is good only while the TempFile lives; the tests keep their
  // files as locals until the last check on the path.
  const char *path() const { return path_.c_str(); }

 private:
  std::string path_;
};

/* What one LoadEnemies call did. */
struct LoadResult {
  bool loaded;
  // After a successful load the test owns this array and hands it to FreeEnemies together with
  // count.
  Enemy *enemies;
  int count;
  std::string out, err;
  // gGameStateNext as the call left it: still GS_MISSION_1 when the load was accepted, GS_QUIT
  // when it was refused.
  GameStateId next;
  int exitStatus;
};

// Runs LoadEnemies on two paths with both output streams captured. The table may stay null for
// tests that do not look at archetypes.
LoadResult Load(const char *counterPath, const char *dataPath, Archetype *table = nullptr) {
  // Both globals are set before every call, since an earlier refusal leaves GS_QUIT and 1 behind
  // and would make the next result look like a refusal too.
  gGameStateNext = GS_MISSION_1;
  gGameExitStatus = 0;
  LoadResult r;
  r.enemies = reinterpret_cast<Enemy *>(0x1); /* must be overwritten */
  // No real count is negative, so a load that forgot to write the count shows up as -5 rather than
  // passing for 0.
  r.count = -5;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.loaded = LoadEnemies(&r.enemies, table, &r.count, counterPath, dataPath);
  // Captures are ended before any check runs, so that GoogleTest's own failure reports are not
  // swallowed, and so the next capture can start: only one may be open per stream.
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
  // Null for faults in the guard count itself, which come up before there is any guard to name.
  const char *guard; /* the guard named in the message, or null      */
};

// Guards are numbered from 0. In "data ends early" guard 0 takes 0 0 100 0, guard 1 needs three
// points, that is six numbers, and finds only five, so guard 1 is blamed. In "first two points
// coincide" guard 1 has (250, 75) twice, which leaves no direction to face. The value 1e39 is a
// proper number, but the largest float is about 3.4e38.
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
    // Made afresh for each case and kept to the end of the loop body, because the check on the
    // message below still compares against their paths.
    TempFile counter(c.counter), data(c.data);
    LoadResult r = Load(counter.path(), data.path());
    EXPECT_FALSE(r.loaded);
    // Load put 0x1 here, so null proves that the refusal cleared the pointer, even when guard 0
    // had been read well before guard 1 failed.
    EXPECT_EQ(r.enemies, nullptr);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.next, GS_QUIT);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "YOU CANNOT OPEN FILE!\n");
    /* one line on standard error naming the file (and the guard) */
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The temporary names differ, so finding the right path shows that the blame went to the right
    // file of the two.
    EXPECT_NE(r.err.find(c.blameData ? data.path() : counter.path()), std::string::npos) << r.err;
    if (c.guard) {
      EXPECT_NE(r.err.find(c.guard), std::string::npos) << r.err;
    }
  }
}

TEST(EnemyFiles, AFileThatCannotBeOpenedEndsTheGame) {
  TempFile counter("1\n2\n"), data("0 0 100 0\n");
  // Its directory does not exist either, so the open fails. The other file of the pair is a good
  // one each time, which leaves the missing file as the only reason to refuse.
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
  // Null here goes with loaded being true. The pointer alone cannot tell an empty mission from a
  // refusal; only the returned flag does.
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
  // The test's own table, so that the guards' archetype pointers can be compared with the
  // addresses of its entries. It has to outlive the guards that point into it.
  Archetype table[ARCHETYPE_COUNT] = {};
  LoadResult r = Load(counter.path(), data.path(), table);
  // Fatal, unlike most checks here: the lines below read r.enemies[0] and [1], which exist only
  // after a successful load.
  ASSERT_TRUE(r.loaded) << r.err;
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.next, GS_MISSION_1);

  // The counter's words are 2, 3, 2: two guards, with three points and two. Guard 0 takes the
  // first six numbers of the data and guard 1 the remaining four, wherever the lines break.
  const Enemy &a = r.enemies[0];
  EXPECT_EQ(a.state, ENEMY_PATROL);
  EXPECT_EQ(a.object.archetype, &table[ARCH_ENEMY]);
  EXPECT_EQ(a.cone.object.archetype, &table[ARCH_VISION_CONE]);
  EXPECT_EQ(a.bullet.object.archetype, &table[ARCH_BULLET]);
  EXPECT_EQ(a.startX, 100.0f);
  EXPECT_EQ(a.startY, 200.0f);
  // The facing runs from the first point to the second: (400, 200) less (100, 200) is (300, 0),
  // which at length 1 gives (1, 0).
  EXPECT_EQ(a.facingX, 1.0f);
  EXPECT_EQ(a.facingY, 0.0f);
  const float expectX[] = {100, 400, 400}, expectY[] = {200, 200, -250};
  const PatrolNode *node = a.patrolNode;
  ASSERT_NE(node, nullptr);
  // A loaded guard's patrolNode is the head of a doubly linked list, so nothing comes before it.
  EXPECT_EQ(node->prev, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->x, expectX[i]);
    EXPECT_EQ(node->y, expectY[i]);
    // Each link is checked in both directions, since a guard may walk its route backwards as well
    // as forwards.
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
  // From (75.5, 80) to (75.5, 380) is (0, 300), so this guard faces along positive y.
  EXPECT_EQ(b.facingX, 0.0f);
  EXPECT_EQ(b.facingY, 1.0f);
  // Loading gives a guard no room for planned paths; that comes from ReserveEnemyPaths, as the
  // set-up test below shows.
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
  // "c" and "d" are only the names the messages use for the two texts; no file is opened under
  // them.
  const bool loaded = LoadEnemiesFromText(enemies, nullptr, count, "c", counter.data(),
                                          counter.size(), "d", data.data(), data.size());
  // The captured words are dropped, but the calls are still needed to end the captures before the
  // next load starts its own.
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
  // The squared lengths go beyond a float at both ends: 1e20 squared is 1e40, above the limit of
  // about 3.4e38, and 1e-30 squared is 1e-60, which rounds to 0. From -3e38 to 3e38 even the
  // difference, 6e38, is too large. The plain case is (3, 4), of length 5, which gives (0.6, 0.8).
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
  // sizeof counts the terminating zero of the array, so one is taken off to pass the text alone.
  ASSERT_TRUE(LoadEnemiesFromText(&enemies, nullptr, &count, "c", counter, sizeof counter - 1, "d",
                                  data, sizeof data - 1));
  ASSERT_EQ(count, 1);
  // A separate step after loading: the guard gets room for 40 tiles while its path still holds
  // none.
  ReserveEnemyPaths(enemies, count, 40);
  EXPECT_EQ(enemies[0].path.capacity, 40);
  EXPECT_EQ(enemies[0].path.count, 0);

  Player player = {};
  Enemy &e = enemies[0];
  // These fields are put out of their starting values first, so that the checks after InitEnemy
  // show a real reset and not the zeros the loader left.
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
  // Tiles are 50 units wide: 130 / 50 is 2.6, so column 2, and 260 / 50 is 5.2, so row 5.
  EXPECT_EQ(e.lastSeenCol, 2); /* its own tile */
  EXPECT_EQ(e.lastSeenRow, 5);
  EXPECT_EQ(e.targetX, 330.0f); /* the route's second point */
  EXPECT_EQ(e.targetY, 260.0f);
  EXPECT_EQ(e.state, ENEMY_PATROL);
  EXPECT_EQ(ConeShapeOf(&e).reach, 350.0f); /* an ordinary guard's cone */
  EXPECT_EQ(e.cone.object.transparency, 1.0f);
  EXPECT_FALSE(e.bullet.active);
  // The idle bullet waits at the guard's own start point.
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
  // The guard now holds the route's last node, so the release has to find the earlier ones through
  // prev. The reference e points into the array and must not be used after this.
  FreeEnemies(&enemies, &count);
  EXPECT_EQ(enemies, nullptr);
  EXPECT_EQ(count, 0);
}

/* ---- the words of the messages ------------------------------------------------ */

/* What LoadEnemiesFromText said of two texts (the files named "c" and "d"). */
struct Said {
  bool loaded;
  std::string out, err;
};

Said LoadTexts(const std::string &counter, const std::string &data) {
  gGameStateNext = GS_MISSION_1;
  gGameExitStatus = 0;
  Enemy *enemies = nullptr;
  int count = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Said said;
  said.loaded = LoadEnemiesFromText(&enemies, nullptr, &count, "c", counter.data(), counter.size(),
                                    "d", data.data(), data.size());
  said.out = testing::internal::GetCapturedStdout();
  said.err = testing::internal::GetCapturedStderr();
  // Frees the guards of an accepted text; after a refusal there are none and the call does
  // nothing. Callers therefore get only the words, with nothing to release.
  FreeEnemies(&enemies, &count);
  return said;
}

TEST(EnemyFiles, ARefusalQuotesTheFilesOwnTextAndSaysWhatIsWrongWithIt) {
  struct Case {
    std::string counter, data, said;
  };
  // 61 characters, not a number only because of its last one. The message shows the start of the
  // word and then three dots.
  const std::string longWord = std::string(60, '7') + "x";
  // Numbers out of range are quoted bare, words that are no number in quotation marks, and
  // unprintable bytes as question marks. 1e308 fits a double and 1e999 does not, yet both get the
  // same message. A count of many digits is quoted as written instead of wrapping round to some
  // value that might pass.
  const Case cases[] = {
      {"1 2", "0 0 1e308 5",
       "d: guard 0: point 1: the coordinate 1e308 is out of range (at most "
       "3e+38 either way)"},
      {"1 2", "0 0 -4e38 5",
       "d: guard 0: point 1: the coordinate -4e38 is out of range (at most "
       "3e+38 either way)"},
      {"1 2", "0 0 5 1e999",
       "d: guard 0: point 1: the coordinate 1e999 is out of range (at most "
       "3e+38 either way)"},
      {"1 2", "0 0 0x10 5", "d: guard 0: point 1: the coordinate \"0x10\" is not a number"},
      {"1 2", "0 0 nan 5", "d: guard 0: point 1: the coordinate \"nan\" is not a number"},
      {"1 2", "0 0 inf 5", "d: guard 0: point 1: the coordinate \"inf\" is not a number"},
      {"1 2", "0 0 5 east", "d: guard 0: point 1: the coordinate \"east\" is not a number"},
      {"1 2", "0 \x01\x02", "d: guard 0: point 0: the coordinate \"??\" is not a number"},
      {"1 2", "0 0 " + longWord,
       "d: guard 0: point 1: the coordinate \"7777777777777777777777777777777777777777...\" is not a "
       "number"},
      {"100000000000000000000000000", "",
       "c: the number of guards 100000000000000000000000000 is not between 0 and 1000"},
      {"-3", "", "c: the number of guards -3 is not between 0 and 1000"},
      {"three", "", "c: the number of guards \"three\" is not a number"},
      {"", "", "c: the number of guards is missing"},
      {"1 99999999999999999999", "",
       "c: guard 0: 99999999999999999999 patrol points, but a guard needs 2 to 1000"},
      {"2 2 1", "0 0 1 1 2 2", "c: guard 1: 1 patrol point, but a guard needs 2 to 1000"},
      {"2 2 x", "", "c: guard 1: the number of patrol points \"x\" is not a number"},
      {"2 2", "", "c: guard 1: the number of patrol points is missing"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    const Said said = LoadTexts(c.counter, c.data);
    EXPECT_FALSE(said.loaded);
    EXPECT_EQ(said.out, "YOU CANNOT OPEN FILE!\n");
    // Compared whole, so the program name, the file's name, the single line and its end are all
    // fixed by the test.
    EXPECT_EQ(said.err, "Vexlor: " + c.said + "\n");
  }
}

TEST(EnemyFiles, TextAfterTheDataIsToldByItsLineAndTheGuardsPlay) {
  struct Case {
    const char *counter, *data, *said;
  };
  const Case cases[] = {
      {"1\n2\n7\n", "0 0 1 1",
       "Vexlor: c: line 3: \"7\" and what follows come after the last guard's number of patrol "
       "points; they are ignored\n"},
      {"1 2", "0 0\n1 1\n\n  2 2 3 3\n",
       "Vexlor: d: line 4: \"2\" and what follows come after the last guard's last point; they are "
       "ignored\n"},
      {"1\n2\n# the end", "0 0 1 1 end",
       "Vexlor: c: line 3: \"#\" and what follows come after the last guard's number of patrol "
       "points; they are ignored\n"
       "Vexlor: d: line 1: \"end\" and what follows come after the last guard's last point; they are "
       "ignored\n"},
      {"0 4", "",
       "Vexlor: c: line 1: \"4\" and what follows come after the number of guards; they "
       "are ignored\n"},
      {"0", "\n100 200",
       "Vexlor: d: line 2: \"100\" and what follows come where the counter file announces no "
       "guards; they are ignored\n"},
      {"1 2\n \t\r\n", "0 0 1 1 \n\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    const Said said = LoadTexts(c.counter, c.data);
    EXPECT_TRUE(said.loaded);
    EXPECT_EQ(said.out, "");
    EXPECT_EQ(said.err, c.said);
    EXPECT_EQ(gGameStateNext, GS_MISSION_1) << "the game plays on";
    EXPECT_EQ(gGameExitStatus, 0);
  }
  /* The map checker reports such files itself: nothing is printed for it. */
  gBrokenDataHandler = [](const char *, const char *) {};
  // Both texts have something left over, the 3 and the last 2, so without the handler two lines
  // would be printed.
  const Said checked = LoadTexts("1 2 3", "0 0 1 1 2");
  // Taken away again at once, as the handler is a global and would change what later tests see.
  gBrokenDataHandler = nullptr;
  EXPECT_TRUE(checked.loaded);
  EXPECT_EQ(checked.err, "");
}

TEST(EnemyFiles, AGuardFileThatNeverEndsIsRefusedAtItsLimit) {
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  TempFile counter("1\n2\n"), data("0 0 100 0\n");
  const char *said =
      ": the guard file is larger than 64 MB (67108864 bytes), the most a guard file may hold\n";
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "the counter file" : "the data file");
    // /dev/zero can be read without end, so the loader has to stop by the amount read. The limit
    // is 64 * 1024 * 1024 = 67108864 bytes.
    LoadResult r = which == 0 ? Load("/dev/zero", data.path()) : Load(counter.path(), "/dev/zero");
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.enemies, nullptr);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.next, GS_QUIT);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "YOU CANNOT OPEN FILE!\n");
    EXPECT_EQ(r.err, std::string("Vexlor: /dev/zero") + said);
  }
}

TEST(EnemyFiles, AByteOrderMarkBeforeTheCountIsSkipped) {
  // The literals are split after the mark on purpose: a hex escape takes every hex digit that
  // follows, so "\xBF1" in one piece would be read as a single, too large character.
  TempFile counter(
      "\xEF\xBB\xBF"
      "1 2"),
      data(
          "\xEF\xBB\xBF"
          "0 0 100 0");
  LoadResult r = Load(counter.path(), data.path());
  EXPECT_TRUE(r.loaded) << r.err;
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.err, "");
  FreeEnemies(&r.enemies, &r.count);
}

/* ---- routes against the map --------------------------------------------------- */

/* A 4 x 3 map: a border of buildings around two floor cells, (1, 1) and
   (2, 1), covering x 50..150, y 50..100. */
const char ROUTE_MAP[] =
    "4 3\n"
    "1 1 1 1\n"
    "1 0 0 1\n"
    "1 1 1 1\n";

TEST(EnemyFiles, ARoutePointInABuildingOrOutsideTheMapIsRefused) {
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  ASSERT_TRUE(LoadTileMapFromText("m", ROUTE_MAP, sizeof ROUTE_MAP - 1, nullptr, &map, &walls,
                                  &wallCount, &items, &itemCount));
  struct Case {
    const char *counter, *data, *said; /* said: "" when the routes are fine */
  };
  // A cell is the coordinate divided by 50 and rounded down: 175 gives column 3, and -10 gives -1,
  // where cutting off the fraction would give 0, a cell of the map. A lower edge belongs to its
  // cell and an upper one does not, so (50, 50) and (149.9, 99.9) are both on the floor. 1e30
  // stops at the largest int instead of overflowing.
  const Case cases[] = {
      {"1 2", "75 75 125 75", ""},
      {"2 2 2", "75 75 125 75  50 50 149.9 99.9", ""},
      {"1 3", "75 75 125 75 175 75", "guard 0: point 2 (175, 75) lies inside building cell (3, 1)"},
      {"2 2 2", "75 75 125 75  125 75 125 25",
       "guard 1: point 1 (125, 25) lies inside building cell (2, 0)"},
      {"1 2", "49.5 75 125 75", "guard 0: point 0 (49.5, 75) lies inside building cell (0, 1)"},
      {"1 2", "75 75 225 75",
       "guard 0: point 1 (225, 75) lies outside the map, in cell (4, 1); the map's cells are (0, 0) "
       "to (3, 2)"},
      {"1 2", "75 75 -10 75",
       "guard 0: point 1 (-10, 75) lies outside the map, in cell (-1, 1); the map's cells are (0, 0) "
       "to (3, 2)"},
      {"1 2", "75 75 75 1e30",
       "guard 0: point 1 (75, 1e+30) lies outside the map, in cell (1, 2147483647); the map's cells "
       "are (0, 0) to (3, 2)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    Enemy *enemies = nullptr;
    int count = 0;
    // Loading knows nothing of the map, so even the routes refused below load well; only
    // CheckEnemyRoutes holds them against the cells.
    ASSERT_TRUE(LoadEnemiesFromText(&enemies, nullptr, &count, "c", c.counter, strlen(c.counter),
                                    "d", c.data, strlen(c.data)));
    // Set after loading, and the captures start here too, so that the state and the words checked
    // below come from CheckEnemyRoutes alone.
    gGameStateNext = GS_MISSION_1;
    gGameExitStatus = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool fine = CheckEnemyRoutes(enemies, count, &map, "d");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const bool refused = c.said[0] != 0;
    EXPECT_EQ(fine, !refused);
    EXPECT_EQ(out, refused ? "YOU CANNOT OPEN FILE!\n" : "");
    EXPECT_EQ(err, refused ? std::string("Vexlor: d: ") + c.said + "\n" : "");
    EXPECT_EQ(gGameStateNext, refused ? GS_QUIT : GS_MISSION_1);
    EXPECT_EQ(gGameExitStatus, refused ? 1 : 0);
    // Needed after a refusal as well: CheckEnemyRoutes gets the array and the count by value, so
    // it cannot clear them and the guards stay with the caller.
    FreeEnemies(&enemies, &count);
  }
  FreeTileMap(&map, &walls, &wallCount, &items, &itemCount);
}

}  // namespace
