/*******************************************************************************
 * EnemyStates.cpp - Vexlor: the one way a guard enters a state
 *
 * Owns:   EnterEnemyState, the table of what each state resets on entry,
 *         and the counting of the entries the mission's figures tell (alerts,
 *         stuns, deaths: GuardTally).
 * Needs:  Enemy (the record and its states).
 * Sections: entering a state.
 *
 * Whatever makes a guard change its state (its own steps, the detection, a
 * flashbang, a shot, the loader, the mission frame) calls EnterEnemyState,
 * so what a state starts from is decided here alone. Entry resets only what
 * the state reads; what it does not reset goes on as the state before left
 * it (Enemy.h lists both, state by state).
 ******************************************************************************/
#include "enemies/Enemy.h"

/* ---- entering a state ----------------------------------------------------- */

/* Counts an alert, a stun or a death entered from another state in the
   guard's tally (none without one). Called by EnterEnemyState. */
static void CountEntry(Enemy *enemy, EnemyState left, EnemyState state) {
  GuardTally *tally = enemy->tally;
  if (tally == nullptr || left == state) return;
  if (state == ENEMY_ALERTED) tally->alertsEntered++;
  if (state == ENEMY_STUNNED) tally->stuns++;
  if (state == ENEMY_DEAD) {
    tally->kills++;
    if (enemy->isTarget) tally->targetKills++;
  }
}

/* Sets the state and what it starts from. Called by every change of a
   guard's state. */
void EnterEnemyState(Enemy *enemy, EnemyState state) {
  const EnemyState left = enemy->state;

  /* A stunned guard wakes into the state it was in, which goes on. */
  if (left == ENEMY_STUNNED && state == enemy->previousState && state != ENEMY_STUNNED) {
    enemy->stateTimer = 0.0;
    enemy->state = state;
    return;
  }

  CountEntry(enemy, left, state);
  switch (state) {
    case ENEMY_STUNNED:
      enemy->previousState = left;
      enemy->stateTimer = 0.0;
      break;
    case ENEMY_ALERTED:
      enemy->previousState = left;
      enemy->alertLatch = 1;
      break;
    case ENEMY_CHASE:
      enemy->stateTimer = 0.0;
      enemy->pathPlanned = false;
      enemy->pathHomeWanted = false;
      break;
    case ENEMY_SEARCH:
      enemy->stateTimer = 0.0;
      enemy->pathPlanned = false;
      enemy->pathHomeWanted = false;
      enemy->alertLatch = 0; /* it looks and listens as on patrol */
      break;
    case ENEMY_RETURN:
      enemy->stateTimer = 0.0;
      enemy->pathHomeWanted = enemy->pathPlanned;
      enemy->alertLatch = 0; /* it looks and listens as on patrol */
      break;
    case ENEMY_PATROL:
      if (left != ENEMY_ALERTED) enemy->stateTimer = 0.0;
      enemy->alertLatch = 0;
      break;
    case ENEMY_DEAD:
      enemy->bodyFound = 0; /* the colleagues have yet to find it */
      break;
    default: break;
  }
  enemy->state = state;
}
