/*******************************************************************************
 * EnemyStates.cpp - Vexlor: the one way a guard enters a state
 *
 * Owns:   EnterEnemyState, the table of what each state resets on entry.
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
    default: break;
  }
  enemy->state = state;
}
