/*******************************************************************************
 * KeyValueText.cpp - Vexlor: reading a "key = value" line
 *
 * Owns:   nothing beyond the text it is handed.
 * Needs:  KeyValueText.h, the C library.
 * Sections: spans, lines.
 ******************************************************************************/
#include "shell/KeyValueText.h"

/* ---- spans ---------------------------------------------------------------- */
static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The span points into the caller's text, nothing is copied, so that text must outlive it.
// All-blank input gives length 0.
static TextSpan Trimmed(const char *text, size_t length) {
  while (length > 0 && IsSpace(*text)) ++text, --length;
  while (length > 0 && IsSpace(text[length - 1])) --length;
  return TextSpan{text, length};
}

bool TextSpanIs(TextSpan span, const char *word) {
  const size_t n = strlen(word);
  if (span.length != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = span.text[i];
    // Only the span's letter is lowered, so a word passed with a capital never matches.
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

/* ---- lines ---------------------------------------------------------------- */
static bool IsKeyByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

KeyValueLine ReadKeyValueLine(const char *text, size_t length) {
  KeyValueLine line = {KEY_VALUE_EMPTY, {text, 0}, {text, 0}, nullptr};
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = (unsigned char)text[i];
    // This covers comments too, so a control byte after '#' also spoils the line. The unsigned
    // cast lets bytes from 0x80 up pass instead of comparing as negative.
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) {
      line.kind = KEY_VALUE_BAD;
      line.problem = "it holds a byte that is not text";
      return line;
    }
  }
  const char *hash = (const char *)memchr(text, '#', length);
  // Cutting at '#' before seeking '=' makes "# a = b" blank, and means no value can hold a '#'.
  const TextSpan content = Trimmed(text, hash ? (size_t)(hash - text) : length);
  if (content.length == 0) return line; /* blank, or a comment alone */
  const char *equals = (const char *)memchr(content.text, '=', content.length);
  // Set ahead for both early returns below; only a line that passes them becomes a pair.
  line.kind = KEY_VALUE_BAD;
  line.problem = "it is not a \"key = value\" line";
  if (equals == nullptr) return line;
  line.key = Trimmed(content.text, (size_t)(equals - content.text));
  // The first '=' splits: "a = b = c" has length 9 and '=' at 2, leaving 6 characters, trimmed to
  // "b = c".
  line.value = Trimmed(equals + 1, content.length - (size_t)(equals + 1 - content.text));
  // Starts false for an empty key, so "= 5" is bad.
  bool keyIsWord = line.key.length > 0;
  for (size_t i = 0; i < line.key.length; ++i) keyIsWord = keyIsWord && IsKeyByte(line.key.text[i]);
  if (!keyIsWord) return line;
  line.kind = KEY_VALUE_PAIR;
  line.problem = nullptr;
  return line;
}
