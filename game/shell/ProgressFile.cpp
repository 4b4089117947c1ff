/*******************************************************************************
 * ProgressFile.cpp - Vexlor: the progress of the run and progress.ini
 *
 * Owns:   the run's progress, the path of the profile's file, the output
 *         buffer, whether a failed write was reported.
 * Needs:  ProgressFile.h, MissionStats (rating names), FileText,
 *         KeyValueText, ProfileFolder, the C library.
 * Sections: the record, a win kept, reading text, writing text, the
 *           player's file, the profile.
 ******************************************************************************/
#include "shell/ProgressFile.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell/FileText.h"
#include "shell/KeyValueText.h"
#include "shell/ProfileFolder.h"

/* ---- the record ------------------------------------------------------------ */
static GameProgress sProgress = {};
// Set by StartProgressFromProfile alone. KeepMissionWin tests its first character to decide
// whether a win goes to disk.
static char sProgressPath[FILE_TEXT_PATH_MAX] = ""; /* empty: no profile */

GameProgress SnapshotProgress(void) { return sProgress; }

/* ---- a win kept ------------------------------------------------------------ */

/* The longest time kept: a win of more than a year is no time worth keeping. */
static const double PROGRESS_TIME_MAX = 366.0 * 24.0 * 3600.0;

// Rating and time are judged separately against what is kept. With 50.0 seconds kept, a win at
// 40.0 with a lower rating shortens the time and leaves the rating as it was. The time test is
// written as !(time >= 0.0) so that NaN, which fails every comparison, is refused too; a refused
// win leaves the record untouched.
bool BetterMissionProgress(MissionProgress *kept, int rating, double time) {
  if (rating <= RATING_NONE || rating >= RATING_COUNT || !(time >= 0.0) || time > PROGRESS_TIME_MAX)
    return false;
  // A first win counts as a change whatever its values.
  bool changed = !kept->won;
  if (!kept->won || rating > kept->bestRating) {
    changed = changed || rating != kept->bestRating;
    kept->bestRating = rating;
  }
  if (!kept->won || time < kept->bestTime) {
    changed = changed || time != kept->bestTime;
    kept->bestTime = time;
  }
  // Set last, because both tests above need the old value. Before a first win the kept time is 0,
  // which no time could undercut, so only !kept->won lets the first time in.
  kept->won = true;
  return changed;
}

/* Called by the mission frame in the frame of the win. */
void KeepMissionWin(int n, int rating, double time) {
  if (n < 1 || n > MISSION_COUNT) return;
  // The record is bettered first, so the win counts in memory even without a profile. A failed
  // save does not undo it.
  if (BetterMissionProgress(&sProgress.missions[n - 1], rating, time) && sProgressPath[0])
    SaveProgressFile(sProgressPath, &sProgress);
}

/* ---- reading text ------------------------------------------------------------ */

enum { PROGRESS_KEY_WON, PROGRESS_KEY_RATING, PROGRESS_KEY_TIME, PROGRESS_KEY_COUNT };
// In the order of the enum above: SplitProgressKey hands back the index found here as the key.
static const char *const PROGRESS_KEYS[PROGRESS_KEY_COUNT] = {"won", "rating", "time"};

/* The mission (1..3) and the key of "missionN.key"; false for another key. */
static bool SplitProgressKey(TextSpan key, int *mission, int *which) {
  static const char PREFIX[] = "mission";
  const size_t prefix = sizeof PREFIX - 1;
  // At least a digit, a dot and one letter must follow the prefix, which also keeps the reads
  // below inside the key. In "mission1.won" the digit is at 7, the dot at 8, and the name starts
  // at 9 with length 3.
  if (key.length < prefix + 3 || !TextSpanIs(TextSpan{key.text, prefix}, PREFIX)) return false;
  const char digit = key.text[prefix];
  // One character is read for the mission, so this works for mission counts up to 9.
  if (digit < '1' || digit > '0' + MISSION_COUNT || key.text[prefix + 1] != '.') return false;
  const TextSpan name = {key.text + prefix + 2, key.length - prefix - 2};
  for (int k = 0; k < PROGRESS_KEY_COUNT; ++k) {
    if (TextSpanIs(name, PROGRESS_KEYS[k])) {
      *mission = digit - '0';
      *which = k;
      return true;
    }
  }
  return false;
}

/* A time in seconds: a plain decimal number from 0 up to the longest kept. */
static bool ReadProgressTime(TextSpan value, double *time) {
  // strtod needs a terminating zero, which a span does not promise, so the value is copied; 31
  // characters are the most that fit.
  char copy[32];
  if (value.length == 0 || value.length >= sizeof copy) return false;
  for (size_t i = 0; i < value.length; ++i) {
    const char c = value.text[i];
    // Keeps out what strtod would otherwise accept: signs, exponents, hexadecimal, "inf", "nan"
    // and leading spaces. The result therefore cannot be negative.
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  memcpy(copy, value.text, value.length);
  copy[value.length] = 0;
  char *end = nullptr;
  const double read = strtod(copy, &end);
  // The end check catches what the character test lets through: "1.2.3" stops after "1.2", and "."
  // converts nothing.
  if (end != copy + value.length || !isfinite(read) || read > PROGRESS_TIME_MAX) return false;
  *time = read;
  return true;
}

/* Takes one line's value; the problem when it is not one the key takes. */
static const char *TakeProgressValue(MissionProgress *mission, bool *given, int which,
                                     TextSpan value) {
  // Records that the line was there, since a time of 0 is valid and cannot stand for a missing
  // one. When a key is repeated, the later line replaces the earlier value.
  given[which] = true;
  switch (which) {
    case PROGRESS_KEY_WON:
      if (TextSpanIs(value, "yes")) mission->won = true;
      else if (TextSpanIs(value, "no")) mission->won = false;
      else return "won must be yes or no";
      return nullptr;
    case PROGRESS_KEY_RATING:
      mission->bestRating = RatingOfName(value.text, (int)value.length);
      return mission->bestRating == RATING_NONE ? "the rating must be GHOST, SHADOW or OPERATIVE"
                                                : nullptr;
    default:
      return ReadProgressTime(value, &mission->bestTime) ? nullptr
                                                         : "the time must be a number of seconds";
  }
}

bool ReadProgressText(const char *text, size_t length, GameProgress *progress, char *problem,
                      size_t problemSize) {
  // Filled apart from *progress, so the caller never gets a half-read record.
  GameProgress read = {};
  bool given[MISSION_COUNT][PROGRESS_KEY_COUNT] = {};
  int badLine = 0;
  const char *bad = nullptr;
  ForEachTextLine(text, length, [&](const char *start, size_t lineLength, int number) {
    // Later lines are skipped once one is bad, so the first problem is the one reported.
    if (bad) return;
    const KeyValueLine line = ReadKeyValueLine(start, lineLength);
    int mission = 0, which = 0;
    if (line.kind == KEY_VALUE_BAD) bad = line.problem;
    else if (line.kind == KEY_VALUE_PAIR && SplitProgressKey(line.key, &mission, &which))
      bad = TakeProgressValue(&read.missions[mission - 1], given[mission - 1], which, line.value);
    if (bad) badLine = number;
  });
  /* a won mission has its rating and time; one not won has neither */
  for (int m = 0; !bad && m < MISSION_COUNT; ++m) {
    const bool won = read.missions[m].won;
    const bool both = given[m][PROGRESS_KEY_RATING] && given[m][PROGRESS_KEY_TIME];
    const bool either = given[m][PROGRESS_KEY_RATING] || given[m][PROGRESS_KEY_TIME];
    // "won = yes" with only a rating fails because won and both differ; "won = no" with only a
    // time fails through either. A mission with no lines passes as not won.
    if (won != both || (!won && either)) {
      snprintf(problem, problemSize, "mission %d: %s", m + 1,
               won ? "won without its rating and time" : "a rating or time but not won");
      *progress = GameProgress{};
      return false;
    }
  }
  if (bad) {
    snprintf(problem, problemSize, "line %d: %s", badLine, bad);
    *progress = GameProgress{};
    return false;
  }
  *progress = read;
  return true;
}

/* ---- writing text ------------------------------------------------------------ */
static const char PROGRESS_HEADER[] =
    "# Vexlor's progress, written by the game at every win that betters it\n"
    "# missionN.won = yes, missionN.rating = GHOST|SHADOW|OPERATIVE (the best),\n"
    "# missionN.time = seconds (the shortest win)\n";

// At each loop test, written is the length of the last piece, not yet added to used. With size 100
// and used 60, a piece of 40 fails, as its terminating zero has no room. Times are rounded to
// thousandths, so after a reload new wins are compared with the rounded time.
size_t FormatProgressText(const GameProgress *progress, char *out, size_t size) {
  size_t used = 0;
  int written = snprintf(out, size, "%s", PROGRESS_HEADER);
  for (int m = 0; m < MISSION_COUNT && written >= 0 && (size_t)written < size - used; ++m) {
    used += (size_t)written;
    const MissionProgress *mission = &progress->missions[m];
    // A rating without a name sends the mission out as not won, because ReadProgressText would
    // reject a win lacking its rating.
    const char *rating = RatingName(mission->bestRating);
    if (mission->won && rating)
      written = snprintf(out + used, size - used,
                         "mission%d.won = yes\nmission%d.rating = %s\nmission%d.time = %.3f\n",
                         m + 1, m + 1, rating, m + 1, mission->bestTime);
    else written = snprintf(out + used, size - used, "mission%d.won = no\n", m + 1);
  }
  if (written < 0 || (size_t)written >= size - used) return 0;
  return used + (size_t)written;
}

/* ---- the player's file ---------------------------------------------------------- */
static char sNewText[PROGRESS_TEXT_ROOM];
// Never cleared, so later failures stay silent even after a save that worked.
static bool sWriteFailureSaid = false;

bool LoadProgressFile(const char *path, GameProgress *progress) {
  *progress = GameProgress{};
  FileText file;
  if (!ReadFileText(path, PROGRESS_FILE_MAX, &file)) {
    // No file yet is the normal state before a first win, hence no message.
    if (file.problem == FILE_TEXT_CANNOT_OPEN && file.error == ENOENT) return false;
    if (file.problem == FILE_TEXT_TOO_LARGE)
      fprintf(stderr,
              "Vexlor: %s: larger than %zu bytes, not a progress file; the progress starts "
              "afresh\n",
              path, PROGRESS_FILE_MAX);
    else
      fprintf(stderr, "Vexlor: %s: the progress cannot be read (%s); the progress starts afresh\n",
              path, file.error ? strerror(file.error) : "not enough memory");
    return false;
  }
  char problem[PROGRESS_PROBLEM_SIZE];
  const bool read = ReadProgressText(file.text, file.length, progress, problem, sizeof problem);
  // Can go before the message is printed: the record holds plain values and problem is a separate
  // buffer.
  FreeFileText(&file);
  if (!read) fprintf(stderr, "Vexlor: %s: %s; the progress starts afresh\n", path, problem);
  return read;
}

bool SaveProgressFile(const char *path, const GameProgress *progress) {
  const size_t length = FormatProgressText(progress, sNewText, sizeof sNewText);
  if (length == 0 || !WriteProfileFile(path, sNewText, length)) {
    // Taken before fprintf, which may change errno. Text that did not fit sets no errno, so
    // ENOBUFS stands in.
    const int error = length == 0 ? ENOBUFS : errno;
    if (!sWriteFailureSaid)
      fprintf(stderr, "Vexlor: %s: the progress cannot be written (%s); the game plays on\n", path,
              strerror(error));
    sWriteFailureSaid = true;
    return false;
  }
  return true;
}

/* ---- the profile ------------------------------------------------------------------ */
void StartProgressFromProfile(void) {
  sProgress = GameProgress{};
  if (!ProfileFilePath(PROFILE_DATA, "progress.ini", sProgressPath, sizeof sProgressPath)) {
    // ProfileFilePath leaves the buffer alone when there is no folder, so a path from an earlier
    // start would remain and wins would be written there.
    sProgressPath[0] = 0;
    return;
  }
  // The result can be ignored: a failed load leaves the progress afresh, and the path stays set
  // for the next win.
  LoadProgressFile(sProgressPath, &sProgress);
}
