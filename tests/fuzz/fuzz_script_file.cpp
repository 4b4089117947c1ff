/*******************************************************************************
 * fuzz_script_file.cpp - Vexlor fuzz target: the script reader of scripted
 * runs
 *
 * Owns:   the target's entry point and its checks.
 * Needs:  ScriptedRun (ParseScript, FreeScript, ScriptClientPixel), TREngine
 *         (the key codes), FuzzCheck.
 * Sections: lines, checks of a read script, checks of a refused script, the
 *           target.
 *
 * The input is the whole script file. The checks hold the reader to what a
 * script is: one event per line that has a word before any '#', every
 * event's values within their ranges, the events in frame order and within
 * a frame in line order, and each line meaning the same on its own as in
 * the whole script; a refused script names its first bad line, which is
 * refused on its own too while every line before it is read. The error
 * message is written within the buffer given, however small. Every script
 * is freed, so the leak checker sees anything kept.
 ******************************************************************************/
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "TREngine.h"
#include "shell/ScriptedRun.h"

/* ---- lines ---------------------------------------------------------------------- */

/* One line of the input, without its line break. */
struct Line {
  const char *text;
  size_t length;
};

/* The input's lines as the reader counts them: split at every '\n', with a
   last line after the last '\n' only when something follows it. */
static std::vector<Line> LinesOf(const char *text, size_t size) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t at = 0; at < size; ++at) {
    if (text[at] == '\n') {
      lines.push_back({text + start, at - start});
      start = at + 1;
    }
  }
  if (start < size) lines.push_back({text + start, size - start});
  return lines;
}

/* True when the line holds a word before any '#' (words are separated by
   spaces, tabs and carriage returns). */
static bool HoldsEvent(const Line &line) {
  for (size_t i = 0; i < line.length && line.text[i] != '#'; ++i) {
    const char c = line.text[i];
    if (c != ' ' && c != '\t' && c != '\r') return true;
  }
  return false;
}

/* What one ParseScript call gave. */
struct Parsed {
  bool ok;
  Script script;
  std::string error;
};

/* Parses a text held in a buffer of exactly its size. */
static void ParseCopy(const char *text, size_t length, Parsed *out) {
  char *copy = static_cast<char *>(malloc(length ? length : 1));
  FUZZ_CHECK(copy != nullptr, "memory for a copy of %zu bytes", length);
  if (length) memcpy(copy, text, length);
  char error[SCRIPT_ERROR_SIZE] = "";
  out->script = Script{nullptr, 0, 0, nullptr};
  out->ok = ParseScript(copy, length, &out->script, error, sizeof error);
  out->error = error;
  free(copy);
}

/* The same event, apart from the line it came from. */
static bool SameEvent(const ScriptEvent &a, const ScriptEvent &b) {
  if (a.frame != b.frame || a.kind != b.kind) return false;
  switch (a.kind) {
    case SCRIPT_KEY:
    case SCRIPT_BUTTON: return a.code == b.code && a.down == b.down;
    case SCRIPT_MOUSE: return a.x == b.x && a.y == b.y;
    case SCRIPT_WAIT: return a.waitMs == b.waitMs;
    case SCRIPT_STEP: return a.step == b.step;
    case SCRIPT_FOCUS_LOST: return true;
    case SCRIPT_PAD_BUTTON: return a.code == b.code && a.down == b.down;
    case SCRIPT_PAD_AXIS: return a.code == b.code && a.value == b.value;
    default: return strcmp(a.path, b.path) == 0;
  }
}

/* ---- checks of a read script -------------------------------------------------------- */

/* A key code a script can name: A-Z, 0-9 and the named keys. */
static bool IsScriptKey(int code) {
  static const int NAMED[] = {TR_KEY_LSHIFT, TR_KEY_SPACE, TR_KEY_RETURN, TR_KEY_ESCAPE,
                              TR_KEY_UP,     TR_KEY_DOWN,  TR_KEY_LEFT,   TR_KEY_RIGHT};
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  for (int named : NAMED)
    if (code == named) return true;
  return false;
}

/* Every event within its ranges; a mouse event's pixel reaches the engine
   unchanged in a window and reads back in full screen. */
static void CheckEventValues(const ScriptEvent &event, int lineCount) {
  FUZZ_CHECK(event.frame >= 1 && event.frame <= SCRIPT_FRAME_MAX, "frame %ld", event.frame);
  FUZZ_CHECK(event.line >= 1 && event.line <= lineCount, "line %d of %d", event.line, lineCount);
  switch (event.kind) {
    case SCRIPT_KEY:
      FUZZ_CHECK(IsScriptKey(event.code), "line %d: key code %d cannot be named", event.line,
                 event.code);
      break;
    case SCRIPT_BUTTON:
      FUZZ_CHECK(event.code == TR_KEY_LBUTTON || event.code == TR_KEY_RBUTTON,
                 "line %d: button code %d", event.line, event.code);
      break;
    case SCRIPT_MOUSE: {
      FUZZ_CHECK(event.x >= -SCRIPT_CURSOR_LIMIT && event.x <= SCRIPT_CURSOR_LIMIT &&
                     event.y >= -SCRIPT_CURSOR_LIMIT && event.y <= SCRIPT_CURSOR_LIMIT,
                 "line %d: cursor (%d, %d)", event.line, event.x, event.y);
      FUZZ_CHECK(ScriptClientPixel(event.x, 1.0f) == event.x &&
                     ScriptClientPixel(event.y, 1.0f) == event.y,
                 "line %d: in a window the cursor (%d, %d) is handed on as it is", event.line,
                 event.x, event.y);
      static const float SCALES[] = {1.25f, 1.5f, 2.0f, 2.25f, 3.0f};
      for (float scale : SCALES) {
        const int client = ScriptClientPixel(event.x, scale);
        FUZZ_CHECK((int)((float)client / scale) == event.x,
                   "line %d: at scale %g the client pixel %d reads back as %d, not %d", event.line,
                   scale, client, (int)((float)client / scale), event.x);
      }
      break;
    }
    case SCRIPT_WAIT:
      FUZZ_CHECK(event.waitMs >= 1 && event.waitMs <= SCRIPT_WAIT_MAX_MS,
                 "line %d: a wait of %d ms", event.line, event.waitMs);
      break;
    case SCRIPT_STEP:
      FUZZ_CHECK(event.step >= 0.0 && event.step <= SCRIPT_STEP_MAX_SECONDS,
                 "line %d: a step of %g s", event.line, event.step);
      break;
    case SCRIPT_FOCUS_LOST: break;
    case SCRIPT_PAD_BUTTON:
      /* Every button has a name in scripts but the guide button. */
      FUZZ_CHECK(
          event.code >= TR_PAD_A && event.code < TR_PAD_BUTTON_COUNT && event.code != TR_PAD_GUIDE,
          "line %d: pad button %d", event.line, event.code);
      break;
    case SCRIPT_PAD_AXIS: {
      FUZZ_CHECK(event.code >= TR_PAD_LEFTX && event.code < TR_PAD_AXIS_COUNT,
                 "line %d: pad axis %d", event.line, event.code);
      const bool trigger = event.code == TR_PAD_TRIGGERLEFT || event.code == TR_PAD_TRIGGERRIGHT;
      FUZZ_CHECK(event.value >= (trigger ? 0.0f : -1.0f) && event.value <= 1.0f,
                 "line %d: pad axis %d at %g", event.line, event.code, (double)event.value);
      break;
    }
    case SCRIPT_CAPTURE: {
      const size_t length = strnlen(event.path, SCRIPT_PATH_MAX);
      FUZZ_CHECK(length > 0 && length < (size_t)SCRIPT_PATH_MAX,
                 "line %d: a capture path of %zu bytes", event.line, length);
      for (size_t i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)event.path[i];
        FUZZ_CHECK(c >= 0x20 && c != ' ' && c != '#', "line %d: byte %u in the capture path",
                   event.line, c);
      }
      break;
    }
    default: FUZZ_CHECK(false, "line %d: event kind %d", event.line, event.kind);
  }
}

/* A read script: one event per line that holds one, in frame order and
   line order, each the event its line gives on its own. */
static void CheckReadScript(const Script &script, const std::vector<Line> &lines) {
  int eventLines = 0;
  for (const Line &line : lines) eventLines += HoldsEvent(line) ? 1 : 0;
  FUZZ_CHECK(script.count == eventLines, "%d events from %d lines that hold one", script.count,
             eventLines);
  FUZZ_CHECK(script.count <= script.capacity && (script.events != nullptr || script.count == 0),
             "the events fit their room");
  for (int i = 0; i < script.count; ++i) {
    const ScriptEvent &event = script.events[i];
    CheckEventValues(event, (int)lines.size());
    if (i > 0) {
      const ScriptEvent &before = script.events[i - 1];
      FUZZ_CHECK(
          before.frame < event.frame || (before.frame == event.frame && before.line < event.line),
          "event of line %d (frame %ld) comes after line %d (frame %ld)", event.line, event.frame,
          before.line, before.frame);
    }
    const Line &line = lines[(size_t)event.line - 1];
    FUZZ_CHECK(HoldsEvent(line), "line %d holds no event but gave one", event.line);
    Parsed alone;
    ParseCopy(line.text, line.length, &alone);
    FUZZ_CHECK(alone.ok && alone.script.count == 1 && alone.script.events[0].line == 1,
               "line %d on its own does not give one event: %s", event.line, alone.error.c_str());
    FUZZ_CHECK(SameEvent(alone.script.events[0], event), "line %d means something else on its own",
               event.line);
    FreeScript(&alone.script);
  }
}

/* ---- checks of a refused script --------------------------------------------------------- */

/* A refusal names the first bad line: "line N: problem", the same problem
   that line has on its own; every line before it is read. */
static void CheckRefusal(const Parsed &parsed, const std::vector<Line> &lines) {
  FUZZ_CHECK(
      parsed.script.events == nullptr && parsed.script.count == 0 && parsed.script.capacity == 0,
      "a refused script keeps no events");
  int bad = 0, prefix = 0;
  FUZZ_CHECK(sscanf(parsed.error.c_str(), "line %d: %n", &bad, &prefix) == 1 && prefix > 0,
             "the error \"%s\" names no line", parsed.error.c_str());
  FUZZ_CHECK(bad >= 1 && bad <= (int)lines.size(), "the error names line %d of %zu", bad,
             lines.size());
  FUZZ_CHECK(parsed.error.size() > (size_t)prefix, "the error of line %d says nothing", bad);
  const Line &line = lines[(size_t)bad - 1];
  Parsed alone;
  ParseCopy(line.text, line.length, &alone);
  FUZZ_CHECK(!alone.ok, "line %d is refused in the script but read on its own", bad);
  FUZZ_CHECK(alone.error == "line 1: " + parsed.error.substr((size_t)prefix),
             "line %d is refused for another reason on its own: \"%s\" / \"%s\"", bad,
             parsed.error.c_str(), alone.error.c_str());
  for (int k = 1; k < bad; ++k) {
    Parsed before;
    ParseCopy(lines[(size_t)k - 1].text, lines[(size_t)k - 1].length, &before);
    FUZZ_CHECK(before.ok,
               "line %d is refused on its own (%s), but the script's first bad line is %d", k,
               before.error.c_str(), bad);
    FreeScript(&before.script);
  }
}

/* The error written into a buffer of errorSize bytes is the full message
   cut to fit and ends within the buffer; nothing after it is touched. */
static void CheckSmallErrorBuffer(const uint8_t *data, size_t size, const Parsed &parsed,
                                  size_t errorSize) {
  char buffer[64];
  memset(buffer, 0x5A, sizeof buffer);
  Script script = {nullptr, 0, 0, nullptr};
  const bool ok =
      ParseScript(reinterpret_cast<const char *>(data), size, &script, buffer, errorSize);
  FreeScript(&script);
  FUZZ_CHECK(ok == parsed.ok, "the size of the error buffer changes the outcome");
  for (size_t i = errorSize; i < sizeof buffer; ++i)
    FUZZ_CHECK(buffer[i] == 0x5A, "byte %zu past an error buffer of %zu bytes was written", i,
               errorSize);
  if (!ok && errorSize > 0) {
    const size_t length = strnlen(buffer, errorSize);
    FUZZ_CHECK(length < errorSize, "the error does not end within %zu bytes", errorSize);
    FUZZ_CHECK(
        parsed.error.compare(0, length, buffer, length) == 0 &&
            length == (parsed.error.size() < errorSize ? parsed.error.size() : errorSize - 1),
        "the cut error is not the start of the full one");
  }
}

/* ---- the target ---------------------------------------------------------------------------- */

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *text = reinterpret_cast<const char *>(data);
  const std::vector<Line> lines = LinesOf(text, size);

  Parsed parsed;
  char error[SCRIPT_ERROR_SIZE];
  memset(error, 0x5A, sizeof error);
  parsed.script = Script{nullptr, 0, 0, nullptr};
  parsed.ok = ParseScript(text, size, &parsed.script, error, sizeof error);
  if (!parsed.ok) {
    FUZZ_CHECK(memchr(error, 0, sizeof error) != nullptr, "the error ends within its buffer");
    parsed.error = error;
  }

  if (parsed.ok) {
    CheckReadScript(parsed.script, lines);
  } else {
    CheckRefusal(parsed, lines);
  }

  /* No error buffer at all, and buffers too small for the message. */
  Script again = {nullptr, 0, 0, nullptr};
  FUZZ_CHECK(ParseScript(text, size, &again, nullptr, 0) == parsed.ok,
             "the outcome depends on the error buffer");
  FUZZ_CHECK(again.count == parsed.script.count, "reading twice gives %d and %d events",
             again.count, parsed.script.count);
  for (int i = 0; i < again.count; ++i)
    FUZZ_CHECK(SameEvent(again.events[i], parsed.script.events[i]) &&
                   again.events[i].line == parsed.script.events[i].line,
               "reading twice gives another event %d", i);
  FreeScript(&again);
  CheckSmallErrorBuffer(data, size, parsed, 0);
  CheckSmallErrorBuffer(data, size, parsed, 1);
  CheckSmallErrorBuffer(data, size, parsed, 1 + size % 40);

  FreeScript(&parsed.script);
  FUZZ_CHECK(
      parsed.script.events == nullptr && parsed.script.count == 0 && parsed.script.capacity == 0,
      "freeing empties the script");
  FreeScript(&parsed.script); /* safe on a freed script */
  return 0;
}
