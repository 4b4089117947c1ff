/*******************************************************************************
 * fuzz_progress_file.cpp - Vexlor fuzz target: the progress file reader
 *
 * Owns:   the target's entry point and its checks.
 * Needs:  ProgressFile (ReadProgressText, FormatProgressText), MissionStats
 *         (the ratings), FuzzCheck.
 * Sections: checks of a reading, the target.
 *
 * The input is the whole progress.ini. Read or refused, the reader must
 * leave a progress the game can use: refused, the progress afresh with the
 * problem said; read, every won mission with a rating and a time that can
 * be kept, and the text the game writes of it read back as the same
 * progress (what is written is always read again).
 ******************************************************************************/
#include <math.h>
#include <string.h>

#include "FuzzCheck.h"
#include "shell/ProgressFile.h"

/* ---- checks of a reading ------------------------------------------------------ */

/* The two progresses are the same, mission by mission. */
static void CheckSameProgress(const GameProgress *a, const GameProgress *b) {
  for (int m = 0; m < MISSION_COUNT; ++m) {
    const MissionProgress &x = a->missions[m], &y = b->missions[m];
    FUZZ_CHECK(x.won == y.won && x.bestRating == y.bestRating,
               "mission %d: won %d rating %d, read back won %d rating %d", m + 1, x.won,
               x.bestRating, y.won, y.bestRating);
    /* the time is written with three decimals */
    FUZZ_CHECK(fabs(x.bestTime - y.bestTime) <= 0.0005, "mission %d: time %.6f, read back %.6f",
               m + 1, x.bestTime, y.bestTime);
  }
}

/* ---- the target ---------------------------------------------------------------- */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  GameProgress progress = {};
  progress.missions[0] = {true, RATING_GHOST, 1.0}; /* what a reading replaces */
  char problem[PROGRESS_PROBLEM_SIZE] = "";
  const bool read = ReadProgressText((const char *)data, size, &progress, problem, sizeof problem);
  if (!read) {
    FUZZ_CHECK(problem[0] != 0, "refused without a word");
    const GameProgress afresh = {};
    CheckSameProgress(&progress, &afresh);
    FUZZ_CHECK(!progress.missions[0].won && progress.missions[0].bestTime == 0.0,
               "refused, but not afresh");
    return 0;
  }
  for (int m = 0; m < MISSION_COUNT; ++m) {
    const MissionProgress &mission = progress.missions[m];
    if (mission.won) {
      FUZZ_CHECK(RatingName(mission.bestRating) != nullptr, "mission %d won with rating %d", m + 1,
                 mission.bestRating);
      FUZZ_CHECK(isfinite(mission.bestTime) && mission.bestTime >= 0.0,
                 "mission %d won in %f seconds", m + 1, mission.bestTime);
    } else {
      FUZZ_CHECK(mission.bestRating == RATING_NONE && mission.bestTime == 0.0,
                 "mission %d not won, but rated %d in %f", m + 1, mission.bestRating,
                 mission.bestTime);
    }
  }
  char text[PROGRESS_TEXT_ROOM];
  const size_t length = FormatProgressText(&progress, text, sizeof text);
  FUZZ_CHECK(length > 0 && length < sizeof text, "the progress read cannot be written");
  GameProgress again = {};
  FUZZ_CHECK(ReadProgressText(text, length, &again, problem, sizeof problem),
             "what the game writes is refused: %s", problem);
  CheckSameProgress(&progress, &again);
  return 0;
}
