/*******************************************************************************
 * ProgressFile.h - Vexlor: the player's progress through the missions, kept
 * in the player's profile
 *
 * Owns:   the progress of the run (per mission: won or not, the best rating
 *         and the best time of its wins), the rule by which a win betters
 *         what is kept, progress.ini's reading and writing (text to record
 *         and back), and the start of the progress from the profile.
 * Needs:  Mission (MISSION_COUNT), MissionStats (the ratings), FileText (the
 *         file read whole), KeyValueText (its lines), ProfileFolder (where it
 *         lives, the file written whole).
 * Sections: the record, a win kept, the file's format, the player's file,
 *           the profile.
 *
 * The file is progress.ini in the profile's data folder
 * ($XDG_DATA_HOME/vexlor, or DIR with --profile DIR), text, one
 * "key = value" a line, a mission's three lines only once it is won:
 *   mission1.won = yes
 *   mission1.rating = GHOST       GHOST, SHADOW or OPERATIVE: the best
 *   mission1.time = 35.233        seconds, the best (the shortest win)
 * A file that cannot be read, or holds a line that is no such line, a value
 * that is not one its key takes, or a won mission without its rating or
 * time, is broken: one line on standard error names it, and the progress
 * starts afresh (the next win writes it anew). Keys the game does not know
 * are passed over.
 ******************************************************************************/
#ifndef VEXLOR_PROGRESS_FILE_H
#define VEXLOR_PROGRESS_FILE_H

#include <stddef.h>

#include "missions/Mission.h"
#include "missions/MissionStats.h"

/* ---- the record ----------------------------------------------------------- */
struct MissionProgress {
  bool won;        /* won at least once                                */
  int bestRating;  /* the best rating of a win; RATING_NONE before one */
  double bestTime; /* the shortest win in seconds; 0 before one        */
};

struct GameProgress {
  MissionProgress missions[MISSION_COUNT]; /* indexed by mission number - 1 */
};

/* The progress as it is now, a plain copy. Read by the level select, the
   trace and the tests. */
GameProgress SnapshotProgress(void);

/* ---- a win kept ----------------------------------------------------------- */

/* Betters the kept progress with a win of the given rating and time: won,
   the better of the two ratings, the shorter of the two times (each on its
   own: a slower win may still bring a better rating). True when anything
   changed. */
bool BetterMissionProgress(MissionProgress *kept, int rating, double time);

/* Keeps a win of mission n (1..3) in the progress and, when it changed and
   the run has a profile, in the profile's file. Called by the mission frame
   in the frame the mission is won. */
void KeepMissionWin(int n, int rating, double time);

/* ---- the file's format ---------------------------------------------------- */
constexpr size_t PROGRESS_FILE_MAX = 16 * 1024; /* a larger file is no progress file */
constexpr size_t PROGRESS_TEXT_ROOM = 1024;     /* room for the text written         */
constexpr size_t PROGRESS_PROBLEM_SIZE = 160;

/* Reads a file's text into *progress; false (the progress afresh, problem
   saying what is wrong and on which line, from 1) when it is broken. Touches
   no file. */
bool ReadProgressText(const char *text, size_t length, GameProgress *progress, char *problem,
                      size_t problemSize);

/* The text of the file holding the progress into out (at most size bytes);
   its length, or 0 when it does not fit. Allocates nothing. */
size_t FormatProgressText(const GameProgress *progress, char *out, size_t size);

/* ---- the player's file ---------------------------------------------------- */

/* Reads the file at path into *progress. A file that is not there leaves the
   progress afresh without a word; one that cannot be read, is too large or
   is broken gives one line on standard error naming it, and the progress
   afresh. True when the file was read. */
bool LoadProgressFile(const char *path, GameProgress *progress);

/* Writes the progress to the file at path, whole or not at all, its folder
   made when missing. False when it cannot be written: the first such
   failure of a run gives one line on standard error, the game plays on.
   Allocates nothing. */
bool SaveProgressFile(const char *path, const GameProgress *progress);

/* ---- the profile ---------------------------------------------------------- */

/* The run's progress from the profile's progress file, kept there from now
   on at every win that betters it. Without a profile (a scripted run without
   --profile) the progress lives for the run alone: nothing is read or
   written. Called by the entry point once the profile's folders are chosen;
   a second call starts afresh from the file again. */
void StartProgressFromProfile(void);

#endif
