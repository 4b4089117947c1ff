/*******************************************************************************
 * KeyValueText.h - Vexlor: the "key = value" text of the player's files
 *
 * Owns:   the reading of one line of such a file (blank or comment, a key
 *         with its value, or a line that is neither), spans of text, and the
 *         walk over a text's lines.
 * Needs:  the C library.
 * Sections: spans, lines, the walk.
 *
 * The player's files (settings.ini, progress.ini) are text, one
 * "key = value" a line. A '#' starts a comment (alone on its line or after a
 * value); spaces around the key and the value do not count. A key is made of
 * letters, digits, '_', '-' and '.'; a line holding a byte that is no text
 * (a control character but tab and carriage return) is bad. Each file's
 * module says which keys it knows and what their values may be.
 ******************************************************************************/
#ifndef VEXLOR_KEY_VALUE_TEXT_H
#define VEXLOR_KEY_VALUE_TEXT_H

#include <stddef.h>
#include <string.h>

/* ---- spans ---------------------------------------------------------------- */
struct TextSpan {
  const char *text;
  size_t length;
};

/* The span equals the word (lower case), letters in any case. */
bool TextSpanIs(TextSpan span, const char *word);

/* ---- lines ---------------------------------------------------------------- */
enum KeyValueKind {
  KEY_VALUE_EMPTY = 0, /* blank, or a comment alone                  */
  KEY_VALUE_PAIR = 1,  /* key = value (the value may be empty)       */
  KEY_VALUE_BAD = 2    /* anything else; problem says what           */
};

struct KeyValueLine {
  int kind;
  TextSpan key, value; /* KEY_VALUE_PAIR: trimmed, the comment left out */
  const char *problem; /* KEY_VALUE_BAD: what is wrong              */
};

/* Splits one line (without its line break) into what it is. */
KeyValueLine ReadKeyValueLine(const char *text, size_t length);

/* ---- the walk ------------------------------------------------------------- */

/* Calls each(start, length, number) for every line of the text, line breaks
   left out, numbering from 1. */
template <typename Each>
void ForEachTextLine(const char *text, size_t length, Each each) {
  size_t at = 0;
  int number = 0;
  while (text && at < length) {
    const char *start = text + at;
    const char *end = (const char *)memchr(start, '\n', length - at);
    const size_t lineLength = end ? (size_t)(end - start) : length - at;
    at += lineLength + (end ? 1 : 0);
    each(start, lineLength, ++number);
  }
}

#endif
