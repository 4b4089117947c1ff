/*******************************************************************************
 * FileText.h - Vexlor: a file read whole into memory, and one written whole
 *
 * Owns:   the one reader of the game's text files (the map file, the two
 *         guard files, the input script of scripted runs and the settings
 *         file) and the record of what it read or why it could not; the one
 *         writer of the player's files, which replaces a file whole or not
 *         at all.
 * Needs:  the C library, POSIX (mkstemp, fsync, rename).
 * Sections: the record, reading, writing.
 *
 * Each caller keeps its own words for a file it cannot use; the reader only
 * says what went wrong. The largest size a caller accepts is part of every
 * read: a file holding more is refused (FILE_TEXT_TOO_LARGE) after at most
 * that many bytes and one more are read, so a file that never ends is
 * refused too. FILE_TEXT_ANY_SIZE accepts a file of any size.
 ******************************************************************************/
#ifndef VEXLOR_FILE_TEXT_H
#define VEXLOR_FILE_TEXT_H

#include <stddef.h>
#include <stdint.h>

/* ---- the record ----------------------------------------------------------- */

/* Why a file was not read. */
enum FileTextProblem {
  FILE_TEXT_READ = 0,    /* no problem: the text is there                 */
  FILE_TEXT_CANNOT_OPEN, /* no such file, no permission...                */
  FILE_TEXT_CANNOT_READ, /* opened, but reading failed (a folder, an error) */
  FILE_TEXT_NO_MEMORY,   /* the text does not fit in memory               */
  FILE_TEXT_TOO_LARGE,   /* more bytes than the caller accepts            */
};

/* Accepts a file of any size. */
constexpr size_t FILE_TEXT_ANY_SIZE = SIZE_MAX;

struct FileText {
  char *text;    /* length bytes and a NUL after them (malloc'd); null when not read */
  size_t length; /* bytes of the file                                          */
  int problem;   /* FILE_TEXT_READ, or why the file was not read               */
  int error;     /* errno of the failed open or read; 0 otherwise              */
};

/* ---- reading -------------------------------------------------------------- */

/* Reads the whole file at path into *file, accepting at most largest bytes.
   True when read (free the text with FreeFileText); false with file->text
   null, file->problem and file->error saying why. Called by LoadTileMap,
   LoadEnemies and the --script option. */
bool ReadFileText(const char *path, size_t largest, FileText *file);

/* Frees the text; the record is empty afterwards. Safe on an empty record. */
void FreeFileText(FileText *file);

/* ---- writing ---------------------------------------------------------------- */

/* The longest path a file can be written at, its last byte included. */
constexpr size_t FILE_TEXT_PATH_MAX = 4096 + 32;

/* Replaces the file at path with length bytes of text: they are written to
   a new file in the same folder, flushed to the disk, and that file is then
   renamed over the old one, so that a crash or a full disk at any moment
   leaves either the old file whole or the new one whole, never a part. True
   when the new file is in place; false with errno saying why otherwise (the
   old file, if any, untouched, no new file left behind). Allocates
   nothing. Called by the settings file. */
bool WriteFileTextWhole(const char *path, const char *text, size_t length);

#endif
