/*******************************************************************************
 * MissionStats.cpp - Vexlor: counting a mission's figures and rating a win
 *
 * Owns:   nothing beyond the records it is handed.
 * Needs:  MissionStats.h, Enemy (states).
 * Sections: ratings, starting, counting, the time as text, rating a win.
 ******************************************************************************/
#include "missions/MissionStats.h"

#include <stdio.h>

/* ---- ratings ------------------------------------------------------------------------ */
static const char *const RATING_NAMES[RATING_COUNT] = {nullptr, "OPERATIVE", "SHADOW", "GHOST"};

const char *RatingName(int rating) {
  return rating > RATING_NONE && rating < RATING_COUNT ? RATING_NAMES[rating] : nullptr;
}

int RatingOfName(const char *name, int length) {
  for (int rating = RATING_NONE + 1; rating < RATING_COUNT; ++rating) {
    const char *word = RATING_NAMES[rating];
    int i = 0;
    for (; i < length && word[i]; ++i) {
      char c = name[i];
      if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
      if (c != word[i]) break;
    }
    if (i == length && word[i] == 0) return rating;
  }
  return RATING_NONE;
}

/* ---- starting ------------------------------------------------------------------------ */

/* Called by the mission init. */
void StartMissionStats(MissionStats *stats, bool again) {
  const int restarts = again ? stats->restarts + 1 : 0;
  *stats = MissionStats{};
  stats->restarts = restarts;
}

/* ---- counting ------------------------------------------------------------------------ */

/* Called by the mission update. */
void CountPlayTime(MissionStats *stats, double step, bool won) {
  if (!won) stats->time += step;
}

/* Called by the world's step. */
void CountShotsFired(MissionStats *stats, int ammoBefore, int ammoAfter) {
  if (ammoAfter < ammoBefore) stats->shots += ammoBefore - ammoAfter;
}

bool GuardsOnAlert(const Enemy *enemies, int count) {
  for (int i = 0; enemies && i < count; ++i)
    if (enemies[i].state == ENEMY_ALERTED || enemies[i].state == ENEMY_CHASE) return true;
  return false;
}

/* Called at the end of the world's step. */
void CountWorldStep(MissionStats *stats, bool onAlertBefore, int alertsEnteredBefore,
                    int healthBefore, int healthAfter) {
  if (healthAfter < healthBefore) stats->damage += healthBefore - healthAfter;
  if (!onAlertBefore && stats->guards.alertsEntered > alertsEnteredBefore) stats->alerts++;
}

/* ---- the time as text ------------------------------------------------------------------ */
void FormatPlayTime(double seconds, char *text, size_t size) {
  if (size == 0) return;
  const double limit = 999.0 * 60.0; /* 999 minutes at most */
  const double shown = seconds > 0.0 ? (seconds < limit ? seconds : limit) : 0.0;
  const long tenths = (long)(shown * 10.0 + 1e-6);
  snprintf(text, size, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
}

/* ---- rating a win --------------------------------------------------------------------- */
int RateMission(const MissionStats *stats) {
  const bool unseen = stats->guards.detections == 0;
  const bool noOtherKill = stats->guards.kills - stats->guards.targetKills == 0;
  if (unseen && noOtherKill && stats->restarts == 0) return RATING_GHOST;
  if (unseen) return RATING_SHADOW;
  return RATING_OPERATIVE;
}
