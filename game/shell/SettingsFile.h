/*******************************************************************************
 * SettingsFile.h - Vexlor: the settings kept in the player's profile
 *
 * Owns:   the settings file's reading and writing (text to record and
 *         back), the text last read or written (for the lines the game does
 *         not know), and the start of the game's settings from the profile.
 * Needs:  Settings (the record, the start, the keeper), FileText (the file
 *         read whole, written whole), ProfileFolder (where it lives).
 * Sections: the file's format, reading and writing text, the player's file,
 *           the profile.
 *
 * The file is settings.ini in the profile's config folder, text, one
 * "key = value" a line:
 *   # comments start with '#', alone on their line or after a value
 *   sound = on            on or off
 *   volume = 5            a whole number from 0 to 5
 *   fullscreen = off      on or off
 * Keys and the words on and off may be written in any case; spaces around
 * them do not count. A line of a key the game does not know is kept as it
 * is when the file is written again, and so are comments and blank lines;
 * a line that is no "key = value" at all is reported and dropped. A value
 * that is missing or bad leaves the default for its setting. A later line
 * of a key wins over an earlier one.
 ******************************************************************************/
#ifndef VEXLOR_SETTINGS_FILE_H
#define VEXLOR_SETTINGS_FILE_H

#include <stddef.h>

#include "shell/Settings.h"

/* ---- the file's format ---------------------------------------------------- */

/* A larger file is no settings file: it is not read. */
constexpr size_t SETTINGS_FILE_MAX = 16 * 1024;
/* Room for the text of a file written: the largest read and what is added. */
constexpr size_t SETTINGS_TEXT_ROOM = SETTINGS_FILE_MAX + 512;
constexpr size_t SETTINGS_PROBLEM_SIZE = 160;

/* What a reading found wrong. */
struct SettingsReading {
  int badLines;                             /* lines whose setting was not taken   */
  int firstBadLine;                         /* the first of them (from 1); 0: none */
  char firstProblem[SETTINGS_PROBLEM_SIZE]; /* what was wrong with it      */
};

/* ---- reading and writing text --------------------------------------------- */

/* Reads a file's text (any bytes) over *settings: each good line's value
   replaces what the record holds, so whatever is missing or bad keeps the
   value the caller put there (the defaults). *reading says what was bad.
   Touches no file. */
void ReadSettingsText(const char *text, size_t length, GameSettings *settings,
                      SettingsReading *reading);

/* The text of the file holding the settings, made from the old text (null
   or empty for a new file): comments, blank lines and unknown keys kept in
   their places, each known key's first line rewritten as "key = value" and
   its later lines dropped, lines that are no "key = value" dropped, and a
   known key the old text lacks added at the end. Returns its length, or 0
   when out (size bytes) cannot hold it. Allocates nothing. */
size_t FormatSettingsText(const char *old, size_t oldLength, const GameSettings *settings,
                          char *out, size_t size);

/* ---- the player's file ---------------------------------------------------- */

/* Reads the file at path over *settings (see ReadSettingsText) and keeps its
   text for the next write. A file that is not there leaves the settings as
   they are, without a word; one that cannot be read, is too large or holds
   bad lines gives one line on standard error naming the file (and the first
   bad line), and the defaults for what was not taken. True when the file was
   read. */
bool LoadSettingsFile(const char *path, GameSettings *settings);

/* Writes the settings to the file at path, whole or not at all (see
   WriteFileTextWhole), its folder made when missing, keeping the unknown
   lines of the text last read or written. False when it cannot be written:
   the first such failure of a run gives one line on standard error, the
   game plays on. Allocates nothing. */
bool SaveSettingsFile(const char *path, const GameSettings *settings);

/* ---- the profile ---------------------------------------------------------- */

/* The game's settings from the profile's settings file, kept there from now
   on at every change (the settings module's keeper). Nothing is read or
   written when there is no profile (ChooseProfileFolders chose none).
   Called by the entry point before the window opens. */
void StartSettingsFromProfile(void);

#endif
