/*******************************************************************************
 * FileText.h - Vexlor: a file read whole into memory, and one written whole
 *
 * Owns:   the one reader of the game's text files (the map file, the two
 *         guard files, the input script of scripted runs and the settings
 *         file) and the record of what it read or why it could not; the one
 *         writer of the player's files, which replaces a file whole or not
 *         at all.
 * Needs:  the C library, POSIX (mkstemp, fsync, rename).
 * Sections: the record, the limits, reading, writing.
 *
 * Each caller keeps its own words for a file it cannot use; the reader only
 * says what went wrong. The largest size a caller accepts is part of every
 * read: a file holding more is refused (FILE_TEXT_TOO_LARGE) after at most
 * that many bytes and one more are read, in a buffer never larger than
 * that, so a file that never ends (/dev/zero) is refused quickly and in
 * bounded memory. The game's readers take the limits below, far above what
 * any real file holds; FILE_TEXT_ANY_SIZE accepts a file of any size.
 *
 * A UTF-8 byte-order mark at the start of a file (some editors write one)
 * is not part of its text.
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

/* ---- the limits ----------------------------------------------------------- */

/* Accepts a file of any size. */
constexpr size_t FILE_TEXT_ANY_SIZE = SIZE_MAX;

/* The largest files the game reads. A map file of the largest map (1000 by
   1000 cells, a one-digit code and a space each) is about 2 MB. A guard
   data file of the most guards with the most points (1000 by 1000 points,
   two coordinates each) is about 20 MB written with a few decimals; the
   counter file is a few kilobytes. A script of one event every frame for an
   hour is about 4 MB. */
constexpr size_t FILE_TEXT_MAP_LARGEST = (size_t)16 << 20;    /* 16 MB */
constexpr size_t FILE_TEXT_GUARDS_LARGEST = (size_t)64 << 20; /* 64 MB, each of the two files */
constexpr size_t FILE_TEXT_SCRIPT_LARGEST = (size_t)8 << 20;  /* 8 MB */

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

/* A size limit in words for a message: "16 MB (16777216 bytes)". Used by
   the readers' refusals of a file over their limit. */
void DescribeFileTextLimit(size_t largest, char *text, size_t size);

/* The line (counting from 1) that byte at of the text lies on. Used by the
   readers' messages about text after a file's data. */
int FileTextLineOf(const char *text, size_t at);

/* A word of a file as a message quotes it: at most 40 bytes (then "..."),
   a byte that is no printable character as '?'. Used by the readers'
   messages, which quote the file's own text. */
void QuoteFileTextWord(const char *word, size_t length, char *quoted, size_t size);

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
