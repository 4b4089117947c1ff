/*******************************************************************************
 * test_enemy_states.cpp - entering a guard's state, and the chase given up
 * on a player who fell later in the frame
 *
 * Covers: EnterEnemyState for every state and the ways into it: what entry
 *         resets (the timer, the latch, the path plans, the saved state) and
 *         that everything else of the record is kept, byte for byte; a
 *         stunned guard waking into its saved state; a fresh record entering
 *         its patrol as the loader does; DropChaseOfFallenPlayer.
 * Needs:  Enemy (EnterEnemyState), EnemyBehaviour (DropChaseOfFallenPlayer),
 *         GoogleTest. No window.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstring>

#include "enemies/EnemyBehaviour.h"

namespace {

const double KEEP = -1.0; /* the timer is expected as it was */

/* A guard in the middle of things: every field that entry may touch set to
   something entry would not set, and the rest to values of its own (the
   whole record zeroed first, so records can be compared byte for byte). */
void BusyGuard(Enemy *guard, EnemyState state, EnemyState previous, unsigned char latch,
               bool planned, bool homeWanted) {
  std::memset(guard, 0, sizeof *guard);
  Enemy &enemy = *guard;
  enemy.object.x = 123.5f;
  enemy.object.y = -45.25f;
  enemy.facingX = 0.6f;
  enemy.facingY = 0.8f;
  enemy.lastSeenCol = 7;
  enemy.lastSeenRow = 3;
  enemy.stateTimer = 3.0;
  enemy.targetX = 400.0f;
  enemy.targetY = 80.0f;
  enemy.state = state;
  enemy.previousState = previous;
  enemy.patrolForward = 1;
  enemy.pathPlanned = planned;
  enemy.pathHomeWanted = homeWanted;
  enemy.alertLatch = latch;
  enemy.playerKnown = 1;
  enemy.pathCursor = 4;
  enemy.path.count = 9;
  enemy.bullet.shotTimer = 0.25f;
  enemy.isTarget = 1;
}

TEST(EnterEnemyState, EachStateResetsWhatItNeedsAndKeepsTheRest) {
  const struct {
    const char *what;
    EnemyState from, previous;
    unsigned char latch;
    bool planned, homeWanted;
    EnemyState to;
    /* expected after entry */
    double timer; /* KEEP: as it was */
    unsigned char latchAfter;
    bool plannedAfter, homeWantedAfter;
    EnemyState previousAfter;
  } cases[] = {
      {"detected on patrol", ENEMY_PATROL, ENEMY_SEARCH, 0, false, false, ENEMY_ALERTED, KEEP, 1,
       false, false, ENEMY_PATROL},
      {"detected while searching", ENEMY_SEARCH, ENEMY_PATROL, 0, false, true, ENEMY_ALERTED, KEEP,
       1, false, true, ENEMY_SEARCH},
      {"the alert ends in a chase", ENEMY_ALERTED, ENEMY_PATROL, 1, true, true, ENEMY_CHASE, 0.0, 1,
       false, false, ENEMY_PATROL},
      {"the alert found nobody", ENEMY_ALERTED, ENEMY_PATROL, 1, true, true, ENEMY_SEARCH, 0.0, 0,
       false, false, ENEMY_PATROL},
      {"the chase lost its player", ENEMY_CHASE, ENEMY_PATROL, 1, true, true, ENEMY_SEARCH, 0.0, 0,
       false, false, ENEMY_PATROL},
      {"home from a planned chase", ENEMY_CHASE, ENEMY_PATROL, 1, true, false, ENEMY_RETURN, 0.0, 0,
       true, true, ENEMY_PATROL},
      {"home from a chase without a plan", ENEMY_CHASE, ENEMY_PATROL, 1, false, true, ENEMY_RETURN,
       0.0, 0, false, false, ENEMY_PATROL},
      {"back on patrol from the walk home", ENEMY_RETURN, ENEMY_PATROL, 1, true, true, ENEMY_PATROL,
       0.0, 0, true, true, ENEMY_PATROL},
      {"back on patrol after a search", ENEMY_SEARCH, ENEMY_PATROL, 1, false, true, ENEMY_PATROL,
       0.0, 0, false, true, ENEMY_PATROL},
      {"the player fell mid-alert", ENEMY_ALERTED, ENEMY_PATROL, 1, false, false, ENEMY_PATROL,
       KEEP, 0, false, false, ENEMY_PATROL},
      {"a flashbang on patrol", ENEMY_PATROL, ENEMY_SEARCH, 0, false, false, ENEMY_STUNNED, 0.0, 0,
       false, false, ENEMY_PATROL},
      {"a flashbang mid-chase", ENEMY_CHASE, ENEMY_PATROL, 1, true, false, ENEMY_STUNNED, 0.0, 1,
       true, false, ENEMY_CHASE},
      {"waking into the chase", ENEMY_STUNNED, ENEMY_CHASE, 1, true, false, ENEMY_CHASE, 0.0, 1,
       true, false, ENEMY_CHASE},
      {"waking into the alert", ENEMY_STUNNED, ENEMY_ALERTED, 1, false, false, ENEMY_ALERTED, 0.0,
       1, false, false, ENEMY_ALERTED},
      {"waking into the walk home", ENEMY_STUNNED, ENEMY_RETURN, 1, false, true, ENEMY_RETURN, 0.0,
       1, false, true, ENEMY_RETURN},
      {"waking on patrol", ENEMY_STUNNED, ENEMY_PATROL, 1, false, false, ENEMY_PATROL, 0.0, 1,
       false, false, ENEMY_PATROL},
      {"shot mid-chase", ENEMY_CHASE, ENEMY_PATROL, 1, true, true, ENEMY_DEAD, KEEP, 1, true, true,
       ENEMY_PATROL},
      {"shot while stunned", ENEMY_STUNNED, ENEMY_SEARCH, 0, false, true, ENEMY_DEAD, KEEP, 0,
       false, true, ENEMY_SEARCH},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Enemy enemy, expected;
    BusyGuard(&enemy, c.from, c.previous, c.latch, c.planned, c.homeWanted);
    std::memcpy(&expected, &enemy, sizeof enemy);
    expected.state = c.to;
    if (c.timer != KEEP) expected.stateTimer = c.timer;
    expected.alertLatch = c.latchAfter;
    expected.pathPlanned = c.plannedAfter;
    expected.pathHomeWanted = c.homeWantedAfter;
    expected.previousState = c.previousAfter;

    EnterEnemyState(&enemy, c.to);
    EXPECT_EQ(enemy.state, c.to);
    EXPECT_EQ(enemy.stateTimer, expected.stateTimer);
    EXPECT_EQ(enemy.alertLatch, c.latchAfter);
    EXPECT_EQ(enemy.pathPlanned, c.plannedAfter);
    EXPECT_EQ(enemy.pathHomeWanted, c.homeWantedAfter);
    EXPECT_EQ(enemy.previousState, c.previousAfter);
    EXPECT_EQ(std::memcmp(&enemy, &expected, sizeof enemy), 0) << "something else changed";
  }
}

/* The loader's zeroed record (state 0 is ENEMY_STUNNED, but nothing was
   saved to wake into) starts its patrol with nothing else set. */
TEST(EnterEnemyState, AFreshRecordStartsItsPatrolWithNothingElseSet) {
  Enemy enemy, zero;
  std::memset(&enemy, 0, sizeof enemy);
  std::memset(&zero, 0, sizeof zero);
  EnterEnemyState(&enemy, ENEMY_PATROL);
  EXPECT_EQ(enemy.state, ENEMY_PATROL);
  zero.state = ENEMY_PATROL;
  EXPECT_EQ(std::memcmp(&enemy, &zero, sizeof enemy), 0);
}

/* A guard still chasing once its player is down (he fell to another guard's
   shot after this guard's step) goes home with what its chase left: the way
   home is planned only when it had its path planned; going home it looks
   and listens again (the latch goes). */
TEST(DropChaseOfFallenPlayer, AGuardStillChasingAFallenPlayerGoesHome) {
  Player player = {};
  const struct {
    const char *what;
    EnemyState state;
    int health;
    bool planned;
    EnemyState stateAfter;
    bool homeWantedAfter;
  } cases[] = {
      {"chasing, the player down, a path planned", ENEMY_CHASE, 0, true, ENEMY_RETURN, true},
      {"chasing, the player down, no path planned", ENEMY_CHASE, -15, false, ENEMY_RETURN, false},
      {"chasing, the player up", ENEMY_CHASE, 1, true, ENEMY_CHASE, false},
      {"searching, the player down", ENEMY_SEARCH, 0, true, ENEMY_SEARCH, false},
      {"alerted, the player down", ENEMY_ALERTED, 0, true, ENEMY_ALERTED, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Enemy enemy;
    BusyGuard(&enemy, c.state, ENEMY_PATROL, 1, c.planned, false);
    enemy.player = &player;
    player.health = c.health;
    DropChaseOfFallenPlayer(&enemy);
    EXPECT_EQ(enemy.state, c.stateAfter);
    EXPECT_EQ(enemy.pathHomeWanted, c.homeWantedAfter);
    EXPECT_EQ(enemy.alertLatch, c.stateAfter == c.state ? 1 : 0);
    EXPECT_EQ(enemy.stateTimer, c.stateAfter == c.state ? 3.0 : 0.0);
  }
  /* a guard without its player is left alone */
  Enemy alone;
  BusyGuard(&alone, ENEMY_CHASE, ENEMY_PATROL, 1, true, false);
  DropChaseOfFallenPlayer(&alone);
  EXPECT_EQ(alone.state, ENEMY_CHASE);
}

}  // namespace
