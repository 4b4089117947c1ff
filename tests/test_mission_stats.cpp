/*******************************************************************************
 * test_mission_stats.cpp - a mission's figures and the rating of a win: the
 * guards' detections, stuns and deaths counted as their states are entered,
 * the figures of fixture missions played frame by frame (a shot and the kill
 * it makes; a detection seen and alerted once, a second guard joining the
 * alert seen but not alerted again; the health a guard's hit takes; play
 * time that stands while paused and stops at the win; restarts in place
 * counted and the rest cleared, a fresh start clearing them too), each
 * rating's rule at its edges, and the debrief drawn beside the win picture
 * with the rating's panel (read back from the frame).
 *
 * The missions read fixed relative paths, so each test works in a run folder
 * of its own: bin/ as the working folder, Vexlor/resources/img and audio
 * linked to the real ones, dump/ holding the fixture maps and guards.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "MissionFixtures.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "missions/Debrief.h"
#include "missions/EndSequences.h"
#include "missions/Mission.h"
#include "missions/MissionStats.h"
#include "shell/Cursor.h"
#include "shell/GameClock.h"

namespace {

::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

/* ---- the guards count what befalls them ----------------------------------- */

TEST(GuardTally, CountsAlertsStunsAndDeathsAsTheyAreEntered) {
  const struct {
    const char *what;
    EnemyState from, previous, to;
    bool target;
    int alerts, stuns, kills, targetKills;
  } cases[] = {
      {"a patrol is alerted", ENEMY_PATROL, ENEMY_PATROL, ENEMY_ALERTED, false, 1, 0, 0, 0},
      {"a search is alerted", ENEMY_SEARCH, ENEMY_PATROL, ENEMY_ALERTED, false, 1, 0, 0, 0},
      {"a stunned guard wakes into its alert: no new one", ENEMY_STUNNED, ENEMY_ALERTED,
       ENEMY_ALERTED, false, 0, 0, 0, 0},
      {"a flashbang stuns a chasing guard", ENEMY_CHASE, ENEMY_PATROL, ENEMY_STUNNED, false, 0, 1,
       0, 0},
      {"a guard is shot", ENEMY_PATROL, ENEMY_PATROL, ENEMY_DEAD, false, 0, 0, 1, 0},
      {"the target is shot", ENEMY_PATROL, ENEMY_PATROL, ENEMY_DEAD, true, 0, 0, 1, 1},
      {"a dead guard is killed again: no second kill", ENEMY_DEAD, ENEMY_PATROL, ENEMY_DEAD, false,
       0, 0, 0, 0},
      {"an alert ends in a chase", ENEMY_ALERTED, ENEMY_PATROL, ENEMY_CHASE, false, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Enemy guard = {};
    GuardTally tally = {};
    guard.state = c.from;
    guard.previousState = c.previous;
    guard.isTarget = c.target;
    guard.tally = &tally;
    EnterEnemyState(&guard, c.to);
    EXPECT_EQ(guard.state, c.to);
    EXPECT_EQ(tally.alertsEntered, c.alerts);
    EXPECT_EQ(tally.stuns, c.stuns);
    EXPECT_EQ(tally.kills, c.kills);
    EXPECT_EQ(tally.targetKills, c.targetKills);
    EXPECT_EQ(tally.detections, 0) << "a detection is the detection's to count";
  }
  /* a guard without a tally counts nowhere, and still changes its state */
  Enemy alone = {};
  alone.state = ENEMY_PATROL;
  EnterEnemyState(&alone, ENEMY_DEAD);
  EXPECT_EQ(alone.state, ENEMY_DEAD);
}

/* ---- the rating's rule ---------------------------------------------------- */

TEST(Rating, EachRatingsRuleHoldsAtItsEdges) {
  const struct {
    const char *what;
    int seen, kills, targetKills, stuns, restarts;
    int rating;
  } cases[] = {
      {"nothing at all", 0, 0, 0, 0, 0, RATING_GHOST},
      {"the target alone killed", 0, 1, 1, 0, 0, RATING_GHOST},
      {"stunned guards keep it", 0, 0, 0, 3, 0, RATING_GHOST},
      {"one guard killed beside the target", 0, 2, 1, 0, 0, RATING_SHADOW},
      {"one guard killed, no target", 0, 1, 0, 0, 0, RATING_SHADOW},
      {"one restart", 0, 0, 0, 0, 1, RATING_SHADOW},
      {"seen once", 1, 0, 0, 0, 0, RATING_OPERATIVE},
      {"seen once, otherwise clean", 1, 1, 1, 2, 0, RATING_OPERATIVE},
      {"seen, killing and restarting", 4, 3, 0, 0, 2, RATING_OPERATIVE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MissionStats stats = {};
    stats.guards = GuardTally{c.seen, c.stuns, c.kills, c.targetKills, c.seen};
    stats.restarts = c.restarts;
    EXPECT_EQ(RateMission(&stats), c.rating);
  }
  EXPECT_STREQ(RatingName(RATING_GHOST), "GHOST");
  EXPECT_STREQ(RatingName(RATING_SHADOW), "SHADOW");
  EXPECT_STREQ(RatingName(RATING_OPERATIVE), "OPERATIVE");
  EXPECT_EQ(RatingName(RATING_NONE), nullptr);
  EXPECT_EQ(RatingName(RATING_COUNT), nullptr);
  EXPECT_EQ(RatingOfName("shadow", 6), RATING_SHADOW);
  EXPECT_EQ(RatingOfName("GHOSTLY", 7), RATING_NONE);
  EXPECT_EQ(RatingOfName("GHOS", 4), RATING_NONE);
}

TEST(Rating, TheTimeIsWrittenInMinutesSecondsAndTenthsNeverRoundedUp) {
  const struct {
    double seconds;
    const char *text;
  } cases[] = {{0.0, "0:00.0"},   {35.2333, "0:35.2"},  {59.99, "0:59.9"}, {60.0, "1:00.0"},
               {61.05, "1:01.0"}, {3599.95, "59:59.9"}, {-3.0, "0:00.0"},  {1e12, "999:00.0"}};
  for (const auto &c : cases) {
    char text[16];
    FormatPlayTime(c.seconds, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

/* ---- fixture missions ----------------------------------------------------- */

/* A run folder whose mission n plays on the map with the guards given. */
struct RunFolder : MissionRunFolder {
  RunFolder(int n, const char *map, const char *counter, const char *data)
      : MissionRunFolder("stats") {
    const std::string suffix = n == 1 ? "" : std::to_string(n);
    Write("MapData" + suffix + ".txt", map);
    Write("EnemyCounterData" + suffix + ".txt", counter);
    Write("EnemyData" + suffix + ".txt", data);
  }
};

/* Mission n, loaded and started, as the state loop starts it. */
struct Running {
  int n;
  Mission *m;
  explicit Running(int number) : n(number), m(&gMissions[number - 1]) {
    EXPECT_TRUE(TestStartEngine());
    TestReleaseAllKeys();
    TestSetCursor(900, 360);
    LoadGameCursor();
    gGameStateNext = GS_SPLASH;
    gGameExitStatus = 0;
    MissionLoad(n);
    MissionInit(n);
  }
  ~Running() {
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(n);
    FreeGameCursor();
  }
  /* One frame, as the state loop runs it; reading() looks at the drawn frame. */
  template <typename Look>
  void Frame(Look reading) {
    TRFrameRateControllerStart();
    TestBeginFrame();
    TRInputUpdate();
    MissionUpdate(n);
    MissionDraw(n);
    reading();
    TestEndFrame();
    TRFrameRateControllerEnd();
  }
  void Frame() {
    Frame([] {});
  }
};

/* Mission 1 in a corridor: the player at the start (75, 75), one guard (the
   target) patrolling at y 125 away from him, so it does not see him. */
const char CORRIDOR[] =
    "10 4\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 8 1\n"
    "1 2 0 0 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";
const char ONE_GUARD[] = "1\n2\n";
const char TARGET_WALKING_AWAY[] = "275 125  325 125\n";

/* Mission 1 in a long corridor: the target held 50 up and dx to the right of
   the player, on the line the shot flies. Beyond the gunshot's earshot (400)
   it dies unaware; within it, it hears the shot and turns on the player
   before the shot arrives: seen once, one alert. */
const char LONG_CORRIDOR[] =
    "16 4\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 8 1\n"
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";

TEST(MissionStats, OneShotAndTheKillItMakesAreCountedAndAShotHeardIsADetection) {
  const struct {
    const char *what;
    float dx;
    int seen;
    int rating;
  } cases[] = {
      {"the target beyond earshot: only the target killed, GHOST", 500, 0, RATING_GHOST},
      {"the target hears the shot: seen, OPERATIVE", 200, 1, RATING_OPERATIVE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    /* its route leads on away from the player: it never turns round */
    const std::string route =
        std::to_string(75 + (int)c.dx) + " 125  " + std::to_string(125 + (int)c.dx) + " 125\n";
    RunFolder folder(1, LONG_CORRIDOR, ONE_GUARD, route.c_str());
    Running run(1);
    Mission *m = run.m;
    ASSERT_EQ(m->enemyCount, 1);
    Enemy &guard = m->enemies[0];
    TestSetCursor(640 + (int)c.dx, 360 - 50);
    TestSetKey(TR_KEY_RBUTTON, true);
    for (int frames = 0; frames < 60 && guard.state != ENEMY_DEAD; ++frames) {
      guard.object.x = 75 + c.dx;
      guard.object.y = 125;
      TestSetKey(TR_KEY_LBUTTON, frames == 2);
      run.Frame();
    }
    ASSERT_EQ(guard.state, ENEMY_DEAD) << "the shot hits the target";
    for (int i = 0; i < 10; ++i) run.Frame();
    const MissionStats &stats = m->stats;
    EXPECT_EQ(stats.shots, 1);
    EXPECT_EQ(stats.guards.kills, 1);
    EXPECT_EQ(stats.guards.targetKills, 1);
    EXPECT_EQ(stats.guards.detections, c.seen);
    EXPECT_EQ(stats.alerts, c.seen);
    EXPECT_EQ(stats.damage, 0);
    EXPECT_EQ(stats.restarts, 0);
    EXPECT_EQ(RateMission(&stats), c.rating);
  }
}

/* Mission 2 in a corridor with its sites: guards at y 75 walking toward the
   player at (75, 75), who stands in their cones from the first frame. */
const char CORRIDOR_SITES[] =
    "10 4\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 9 3 3 3 0 4 1\n"
    "1 2 0 0 0 0 0 1 8 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";
const char ONE_WATCHER[] = "275 75  175 75\n";
const char TWO_GUARDS[] = "2\n2\n2\n";
const char TWO_WATCHERS[] = "275 75  175 75\n325 75  225 75\n";

TEST(MissionStats, ADetectionIsSeenAndAlertedOnceAndAGuardsHitIsHealthLost) {
  RunFolder folder(2, CORRIDOR_SITES, ONE_GUARD, ONE_WATCHER);
  Running run(2);
  Mission *m = run.m;
  ASSERT_EQ(m->enemyCount, 1);
  int frames = 0;
  for (; frames < 600 && m->stats.damage == 0; ++frames) run.Frame();
  const MissionStats &stats = m->stats;
  ASSERT_GT(stats.damage, 0) << "the guard saw the player, chased and hit him";
  EXPECT_EQ(stats.guards.detections, 1);
  EXPECT_EQ(stats.alerts, 1);
  EXPECT_EQ(stats.damage, HEALTH_MAX - m->player.health) << "each hit's health, no more";
  EXPECT_EQ(stats.shots, 0);
  EXPECT_EQ(stats.guards.kills, 0);
  EXPECT_EQ(RateMission(&stats), RATING_OPERATIVE);
}

TEST(MissionStats, ASecondGuardJoiningTheAlertIsSeenButRaisesNoSecondAlert) {
  RunFolder folder(2, CORRIDOR_SITES, TWO_GUARDS, TWO_WATCHERS);
  Running run(2);
  Mission *m = run.m;
  ASSERT_EQ(m->enemyCount, 2);
  for (int frame = 0; frame < 5; ++frame) run.Frame();
  EXPECT_EQ(m->enemies[0].state, ENEMY_ALERTED);
  EXPECT_EQ(m->enemies[1].state, ENEMY_ALERTED);
  EXPECT_EQ(m->stats.guards.detections, 2);
  EXPECT_EQ(m->stats.alerts, 1);
}

/* Mission 1 with two guards at y 125 walking away from the player (75, 75):
   the first guard falls in the cone of the second (the target), which is
   alerted by the body: an alert raised, the player not seen. */
const char TWO_WALKING_AWAY[] = "325 125  375 125\n175 125  225 125\n";

TEST(MissionStats, AGuardAlertedByAFallenColleagueRaisesTheAlertWithoutSeeingThePlayer) {
  RunFolder folder(1, CORRIDOR, TWO_GUARDS, TWO_WALKING_AWAY);
  Running run(1);
  Mission *m = run.m;
  ASSERT_EQ(m->enemyCount, 2);
  run.Frame();
  EnterEnemyState(&m->enemies[0], ENEMY_DEAD); /* as a shot kills it */
  int frames = 0;
  for (; frames < 30 && m->enemies[1].state != ENEMY_ALERTED; ++frames) run.Frame();
  ASSERT_EQ(m->enemies[1].state, ENEMY_ALERTED) << "the body is found";
  EXPECT_EQ(m->enemies[1].alertCause, ALERT_CAUSE_BODY);
  EXPECT_EQ(m->stats.alerts, 1);
  EXPECT_EQ(m->stats.guards.detections, 0) << "the player was not seen";
  EXPECT_EQ(m->stats.guards.kills, 1);
  EXPECT_EQ(m->stats.guards.targetKills, 0);
  EXPECT_EQ(RateMission(&m->stats), RATING_SHADOW) << "unseen, but a guard killed";
}

TEST(MissionStats, PlayTimeStandsWhilePausedAndStopsAtTheWin) {
  RunFolder folder(1, CORRIDOR, ONE_GUARD, TARGET_WALKING_AWAY);
  Running run(1);
  Mission *m = run.m;
  for (int frame = 0; frame < 30; ++frame) run.Frame();
  const double played = m->stats.time;
  EXPECT_NEAR(played, 30.0 / 60.0, 1e-6);
  gGamePaused = 1;
  for (int frame = 0; frame < 20; ++frame) run.Frame();
  EXPECT_EQ(m->stats.time, played) << "paused frames add none";
  gGamePaused = 0;
  run.Frame();
  m->won = 1;
  const double atTheWin = m->stats.time;
  EXPECT_NEAR(atTheWin, played + 1.0 / 60.0, 1e-6);
  for (int frame = 0; frame < 20; ++frame) run.Frame();
  EXPECT_EQ(m->stats.time, atTheWin) << "the clock of the mission stops at the win";
}

TEST(MissionStats, ARestartKeepsCountingRestartsAndClearsTheRestAndAFreshStartClearsAll) {
  RunFolder folder(2, CORRIDOR_SITES, ONE_GUARD, ONE_WATCHER);
  Running run(2);
  Mission *m = run.m;
  for (int frame = 0; frame < 5; ++frame) run.Frame();
  ASSERT_EQ(m->stats.guards.detections, 1);
  /* mission 2's blast (and mission 3's failure) restart in place */
  RestartMission(2);
  EXPECT_EQ(m->stats.restarts, 1);
  EXPECT_EQ(m->stats.guards.detections, 0);
  EXPECT_EQ(m->stats.alerts, 0);
  EXPECT_EQ(m->stats.time, 0.0);
  for (int frame = 0; frame < 5; ++frame) run.Frame();
  EXPECT_EQ(m->stats.guards.detections, 1) << "the fresh run's guards count into its figures";
  EXPECT_EQ(m->stats.restarts, 1);
  /* the pause menu's restart runs the state's unload, load and init */
  MissionUnload(2);
  MissionLoad(2);
  MissionInit(2);
  EXPECT_EQ(m->stats.restarts, 2);
  EXPECT_EQ(m->stats.guards.detections, 0);
  /* leaving the mission (its free) and starting it again is a fresh start */
  MissionFree();
  MissionInit(2);
  EXPECT_EQ(m->stats.restarts, 0);
}

/* ---- the debrief on the screen -------------------------------------------- */

/* Whether a pixel is near a colour: within 40 in every channel. */
bool Near(TestPixel p, Rgb c) {
  return abs(p.r - c.r) < 40 && abs(p.g - c.g) < 40 && abs(p.b - c.b) < 40;
}

/* Pixels of row y from x0 to x1 (both included) near a colour. Call before
   TestEndFrame. */
int CountNear(int x0, int x1, int y, Rgb c) {
  int count = 0;
  for (int x = x0; x <= x1; ++x) count += Near(TestReadPixel(x, y), c) ? 1 : 0;
  return count;
}

TEST(Debrief, TheFiguresAndTheRatingShowBesideTheWinPictureWhichStaysInSight) {
  const struct {
    const char *what;
    bool seen;
    Rgb ratingEdge; /* the rating panel's frame: its colour */
  } cases[] = {
      {"never seen, nobody killed: GHOST", false, {60, 200, 230}},
      {"seen: OPERATIVE", true, {240, 196, 80}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder(1, CORRIDOR, ONE_GUARD, TARGET_WALKING_AWAY);
    Running run(1);
    Mission *m = run.m;
    run.Frame();
    if (c.seen) m->stats.guards.detections = 1;
    m->won = 1;
    /* the bars come in (100 units at 60 a second), then the picture grows
       for a second: well within 200 frames */
    for (int frame = 0; frame < 200; ++frame) run.Frame();
    ASSERT_EQ(gWinPictureShown.transparency, 1.0f);
    /* The screen's centre is the player; the panels stand 450 either side,
       360 x 420: their outer frame line 6 units inside each edge. The win
       picture's emblem (its check mark's ring) stays in sight above the
       centre, and so does the figures' panel frame (green) and the
       rating's (its colour). */
    const Rgb green = {80, 210, 110};
    int ratingEdge = 0, figuresEdge = 0, emblem = 0, ratingBeyond = 0, figuresBeyond = 0;
    run.Frame([&] {
      /* on a row below the cursor (900, 360) */
      ratingEdge = CountNear(640 + 270, 640 + 280, 420, c.ratingEdge);
      figuresEdge = CountNear(640 - 280, 640 - 270, 420, green);
      emblem = CountNear(640 - 35, 640 + 35, 360 - 70, green); /* its check mark's ring */
      ratingBeyond = CountNear(640 + 200, 640 + 262, 420, c.ratingEdge);
      figuresBeyond = CountNear(640 - 262, 640 - 256, 420, green);
    });
    EXPECT_GT(ratingEdge, 0) << "the rating's panel, framed in its colour";
    EXPECT_GT(figuresEdge, 0) << "the figures' panel, framed in green";
    EXPECT_GT(emblem, 0) << "the win picture's emblem in sight";
    EXPECT_EQ(ratingBeyond, 0) << "nothing of the rating's colour over the win picture's edge";
    EXPECT_EQ(figuresBeyond, 0) << "the figures' panel ends 20 units short of the win picture";
  }
}

TEST(Debrief, EachRowWritesItsFigure) {
  MissionStats stats = {};
  stats.time = 65.3;
  stats.guards = GuardTally{2, 3, 4, 1, 2};
  stats.alerts = 1;
  stats.shots = 5;
  stats.damage = 45;
  stats.restarts = 6;
  const char *rows[DEBRIEF_ROW_COUNT] = {"1:05.3", "2", "1", "5", "4", "3", "45", "6"};
  for (int row = 0; row < DEBRIEF_ROW_COUNT; ++row) {
    char text[DEBRIEF_VALUE_SIZE];
    FormatDebriefRow(&stats, row, text, sizeof text);
    EXPECT_STREQ(text, rows[row]) << "row " << row;
  }
}

}  // namespace
