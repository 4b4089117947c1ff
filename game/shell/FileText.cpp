/*******************************************************************************
 * FileText.cpp - Vexlor: a file read whole into memory, and one written whole
 *
 * Owns:   ReadFileText, FreeFileText, DescribeFileTextLimit, FileTextLineOf,
 *         QuoteFileTextWord, WriteFileTextWhole.
 * Needs:  FileText.h, the C library (stdio, errno, string), POSIX (mkstemp,
 *         write, fsync, rename, unlink), TRSystem (the data folder a path
 *         is read from).
 * Sections: reading, messages, writing.
 ******************************************************************************/
#include "shell/FileText.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TRSystem.h"

/* ---- reading -------------------------------------------------------------- */

/* The first buffer; it doubles while the file goes on. */
static const size_t FILE_TEXT_FIRST_CAPACITY = 4096;

/* Ends a read that failed: frees what was read and says why. */
static bool RefuseFileText(FileText *file, char *buffer, int problem, int error) {
  free(buffer);
  file->text = nullptr;
  file->length = 0;
  file->problem = problem;
  file->error = error;
  return false;
}

bool ReadFileText(const char *path, size_t largest, FileText *file) {
  *file = FileText{nullptr, 0, FILE_TEXT_READ, 0};
  char mapped[TR_SYS_DATA_PATH_MAX];
  FILE *stream = fopen(TRSysDataPath(path, mapped, sizeof mapped), "rb");
  if (stream == nullptr) return RefuseFileText(file, nullptr, FILE_TEXT_CANNOT_OPEN, errno);

  /* Room is kept for one byte past the text (its NUL), and the read stops
     once a byte past the largest size has come. */
  size_t capacity = FILE_TEXT_FIRST_CAPACITY, used = 0;
  char *buffer = static_cast<char *>(malloc(capacity));
  int problem = buffer ? FILE_TEXT_READ : FILE_TEXT_NO_MEMORY, error = 0;
  while (problem == FILE_TEXT_READ) {
    if (used == capacity - 1) {
      /* Doubled, but never beyond what the largest size and the byte past
         it need with the NUL: a file that never ends costs the limit. */
      size_t grown = capacity <= SIZE_MAX / 2 ? capacity * 2 : 0;
      if (largest <= SIZE_MAX - 2 && grown > largest + 2) grown = largest + 2;
      char *bigger = grown > capacity ? static_cast<char *>(realloc(buffer, grown)) : nullptr;
      if (bigger == nullptr) {
        problem = FILE_TEXT_NO_MEMORY;
        break;
      }
      buffer = bigger;
      capacity = grown;
    }
    size_t want = capacity - 1 - used;
    const size_t room = largest - used; /* bytes still accepted */
    if (room < want) want = room + 1;   /* one more tells a file that goes on */
    const size_t got = fread(buffer + used, 1, want, stream);
    used += got;
    if (used > largest) {
      problem = FILE_TEXT_TOO_LARGE;
    } else if (got == 0) {
      if (ferror(stream)) {
        problem = FILE_TEXT_CANNOT_READ;
        error = errno;
      }
      break;
    }
  }
  fclose(stream);
  if (problem != FILE_TEXT_READ) return RefuseFileText(file, buffer, problem, error);
  static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
  if (used >= 3 && memcmp(buffer, BYTE_ORDER_MARK, 3) == 0) {
    memmove(buffer, buffer + 3, used - 3);
    used -= 3;
  }
  buffer[used] = '\0';
  file->text = buffer;
  file->length = used;
  return true;
}

void FreeFileText(FileText *file) {
  if (file == nullptr) return;
  free(file->text);
  *file = FileText{nullptr, 0, FILE_TEXT_READ, 0};
}

/* ---- messages ------------------------------------------------------------- */

void DescribeFileTextLimit(size_t largest, char *text, size_t size) {
  if (largest >= ((size_t)1 << 20) && largest % ((size_t)1 << 20) == 0)
    snprintf(text, size, "%zu MB (%zu bytes)", largest >> 20, largest);
  else snprintf(text, size, "%zu bytes", largest);
}

int FileTextLineOf(const char *text, size_t at) {
  int line = 1;
  for (size_t i = 0; text && i < at; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

void QuoteFileTextWord(const char *word, size_t length, char *quoted, size_t size) {
  if (size == 0) return;
  const size_t shown = length > 40 ? 40 : length;
  size_t at = 0;
  for (size_t i = 0; i < shown && at + 1 < size; ++i) {
    const unsigned char c = (unsigned char)word[i];
    quoted[at++] = c >= 0x20 && c < 0x7F ? (char)c : '?';
  }
  if (shown < length && at + 3 < size) {
    memcpy(quoted + at, "...", 3);
    at += 3;
  }
  quoted[at] = 0;
}

/* ---- writing ---------------------------------------------------------------- */

/* Writes all the bytes, going on after a short write or a signal. */
static bool WriteAll(int fd, const char *text, size_t length) {
  while (length > 0) {
    const ssize_t wrote = write(fd, text, length);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text += wrote;
    length -= (size_t)wrote;
  }
  return true;
}

/* Allocates nothing: the settings are written from within a frame. */
bool WriteFileTextWhole(const char *path, const char *text, size_t length) {
  /* The new file beside the old one: a rename within one folder replaces it
     in one step. */
  static const char SUFFIX[] = ".new-XXXXXX";
  char temporary[FILE_TEXT_PATH_MAX];
  const size_t pathLength = strlen(path);
  if (pathLength + sizeof SUFFIX > sizeof temporary) {
    errno = ENAMETOOLONG;
    return false;
  }
  memcpy(temporary, path, pathLength);
  memcpy(temporary + pathLength, SUFFIX, sizeof SUFFIX);
  const int fd = mkstemp(temporary);
  if (fd < 0) return false;
  fchmod(fd, 0600); /* the player's own file */
  bool ok = WriteAll(fd, text, length) && fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary, path) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) unlink(temporary);
  errno = error;
  return ok;
}
