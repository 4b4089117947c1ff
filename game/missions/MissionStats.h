/*******************************************************************************
 * MissionStats.h - Vexlor: the figures of a mission as it is played, and the
 * rating of a win
 *
 * Owns:   the MissionStats record (each Mission holds one), its start and
 *         restart, the counting of what the frame shows (play time, shots
 *         fired, health lost, alerts raised), the ratings with their names,
 *         the time as text, and the rule that rates a win.
 * Needs:  Enemy (GuardTally: the guards count their detections, stuns and
 *         deaths themselves as they enter those states; the states that
 *         make an alert).
 * Sections: ratings, the record, starting, counting, the time as text,
 *           rating a win.
 *
 * The figures are those the debrief shows and the trace writes:
 *   time      seconds of play on the game clock (paused frames add none),
 *             up to the win
 *   seen      times a guard detected the player (saw him, bumped into him,
 *             heard his sprint or his gunshot: it was put on alert for him)
 *   alerts    times the alert was raised: a guard alerted (by the player, a
 *             blast or a fallen colleague) while no guard was on alert
 *             (alerted or chasing); guards joining an alert that runs add
 *             to seen only
 *   shots     rounds the player fired
 *   kills     guards killed; stuns: guards stunned by a flashbang
 *   damage    health the player lost to the guards' shots
 *   restarts  the mission started again in place (the pause menu's
 *             restart, mission 2's blast, mission 3's failure)
 * A restart keeps counting restarts and clears the rest.
 ******************************************************************************/
#ifndef VEXLOR_MISSION_STATS_H
#define VEXLOR_MISSION_STATS_H

#include <stddef.h>

#include "enemies/Enemy.h"

/* ---- ratings (a higher one is better) ---------------------------------------- */
enum MissionRating {
  RATING_NONE = 0,      /* no win yet                                              */
  RATING_OPERATIVE = 1, /* any win                                                 */
  RATING_SHADOW = 2,    /* never seen                                              */
  RATING_GHOST = 3,     /* never seen, nobody killed but mission 1's target, no restart */
  RATING_COUNT = 4
};

/* "GHOST", "SHADOW", "OPERATIVE"; null for RATING_NONE or a number that is no
   rating. */
const char *RatingName(int rating);

/* The rating a name (any case) stands for; RATING_NONE for none. */
int RatingOfName(const char *name, int length);

/* ---- the record ---------------------------------------------------------------- */
struct MissionStats {
  double time;       /* seconds of play                                   */
  int alerts;        /* alerts raised                                     */
  int shots;         /* rounds fired                                      */
  int damage;        /* health lost                                       */
  int restarts;      /* starts again in place                             */
  GuardTally guards; /* seen (detections), stuns, kills, the target's kill */
};

/* ---- starting -------------------------------------------------------------------- */

/* Every figure 0; started again in place (again), the restarts counted on
   (one more) and the rest 0. Called by the mission init. */
void StartMissionStats(MissionStats *stats, bool again);

/* ---- counting -------------------------------------------------------------------- */

/* Adds a frame's game step to the play time unless the mission is won.
   Called once a mission frame, after the game clock's step. */
void CountPlayTime(MissionStats *stats, double step, bool won);

/* Counts the rounds the player's aiming step fired: what his ammunition
   fell by across it (nothing else takes rounds). Called by the world's
   step around the aim. */
void CountShotsFired(MissionStats *stats, int ammoBefore, int ammoAfter);

/* True while a guard is on alert: alerted or chasing. */
bool GuardsOnAlert(const Enemy *enemies, int count);

/* What the world's step of a frame did, from what was before it: the
   health the player lost, and an alert raised when a guard entered its
   alert (for any cause) while none was on alert before. Called at the end
   of the world's step. */
void CountWorldStep(MissionStats *stats, bool onAlertBefore, int alertsEnteredBefore,
                    int healthBefore, int healthAfter);

/* ---- the time as text ---------------------------------------------------------------- */

/* Seconds as minutes, seconds and tenths ("1:05.3"), the tenths rounded
   down (the time shown is never more than was played), into text (at most
   size bytes). Used by the debrief and the world map. */
void FormatPlayTime(double seconds, char *text, size_t size);

/* ---- rating a win ------------------------------------------------------------------- */

/* The rating the figures earn: GHOST never seen, no kill but mission 1's
   target's and no restart; SHADOW never seen; OPERATIVE otherwise. */
int RateMission(const MissionStats *stats);

#endif
