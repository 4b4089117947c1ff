/*******************************************************************************
 * ScriptedRun.cpp - Vexlor: options, the input script, captures and the
 * after-frame step of scripted runs
 *
 * Owns:   the parsed options, the script and the frames to capture, the
 *         scripted keyboard and mouse state, the frame counter.
 * Needs:  ScriptedRun.h, FileText (the script read whole), Trace,
 *         GameStates, TREngine (TRInputSetSource,
 *         TRFrameRateControllerSetFixedStep, TRGfxCaptureNextFrame,
 *         gTRSysScaleX / gTRSysScaleY, TRSysGetPictureBox,
 *         TRFrameRateControllerSetFrameTime), Recording (--record),
 *         PauseSteps (NoteWindowBackground).
 * Sections: numbers and words, script, cursor, options (a table, one row an
 *           option), files, the run.
 ******************************************************************************/
#include "shell/ScriptedRun.h"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "TREngine.h"
#include "shell/FileText.h"
#include "shell/PauseSteps.h"
#include "shell/Recording.h"
#include "shell/Trace.h"

/* ---- numbers and words ---------------------------------------------------------- */

/* A whole decimal number between min and max: digits only (a leading '-'
   when min is negative), nothing before or after, no overflow. */
static bool ReadWholeNumber(const char *text, size_t length, long min, long max, long *value) {
  size_t at = 0;
  bool negative = false;
  if (at < length && text[at] == '-' && min < 0) {
    negative = true;
    ++at;
  }
  if (at == length) return false;
  long result = 0;
  for (; at < length; ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return false;
    const long digit = c - '0';
    if (result > (SCRIPT_FRAME_MAX * 10L - digit) / 10L) return false; /* far beyond any range */
    result = result * 10L + digit;
  }
  if (negative) result = -result;
  if (result < min || result > max) return false;
  *value = result;
  return true;
}

struct Word {
  const char *text;
  size_t length;
};

static bool WordIs(const Word &word, const char *literal) {
  const size_t n = strlen(literal);
  return word.length == n && memcmp(word.text, literal, n) == 0;
}

/* ---- script ---------------------------------------------------------------------- */

struct KeyName {
  const char *name;
  int code;
};

static const KeyName KEY_NAMES[] = {
    {"LSHIFT", TR_KEY_LSHIFT}, {"SPACE", TR_KEY_SPACE}, {"ENTER", TR_KEY_RETURN},
    {"ESCAPE", TR_KEY_ESCAPE}, {"UP", TR_KEY_UP},       {"DOWN", TR_KEY_DOWN},
    {"LEFT", TR_KEY_LEFT},     {"RIGHT", TR_KEY_RIGHT},
};

/* The virtual-key code of a key name, or -1. */
static int KeyCodeOf(const Word &word) {
  if (word.length == 1) {
    const char c = word.text[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return (int)(unsigned char)c;
    return -1;
  }
  for (const KeyName &key : KEY_NAMES)
    if (WordIs(word, key.name)) return key.code;
  return -1;
}

bool ScriptKeyName(int code, char *name, size_t size) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
    snprintf(name, size, "%c", (char)code);
    return true;
  }
  for (const KeyName &key : KEY_NAMES) {
    if (key.code != code) continue;
    snprintf(name, size, "%s", key.name);
    return true;
  }
  return false;
}

/* Reads "down" or "up". */
static bool ReadUpDown(const Word &word, bool *down) {
  if (WordIs(word, "down")) {
    *down = true;
    return true;
  }
  if (WordIs(word, "up")) {
    *down = false;
    return true;
  }
  return false;
}

/* The pad's buttons and axes under SDL's names, with an axis's range. */
struct PadButtonName {
  const char *name;
  int button;
};

static const PadButtonName PAD_BUTTON_NAMES[] = {
    {"a", TR_PAD_A},
    {"b", TR_PAD_B},
    {"x", TR_PAD_X},
    {"y", TR_PAD_Y},
    {"back", TR_PAD_BACK},
    {"start", TR_PAD_START},
    {"leftshoulder", TR_PAD_LEFTSHOULDER},
    {"rightshoulder", TR_PAD_RIGHTSHOULDER},
    {"leftstick", TR_PAD_LEFTSTICK},
    {"rightstick", TR_PAD_RIGHTSTICK},
    {"dpup", TR_PAD_DPUP},
    {"dpdown", TR_PAD_DPDOWN},
    {"dpleft", TR_PAD_DPLEFT},
    {"dpright", TR_PAD_DPRIGHT},
};

struct PadAxisName {
  const char *name;
  int axis;
  float low, high;
};

static const PadAxisName PAD_AXIS_NAMES[] = {
    {"leftx", TR_PAD_LEFTX, -1.0f, 1.0f},
    {"lefty", TR_PAD_LEFTY, -1.0f, 1.0f},
    {"rightx", TR_PAD_RIGHTX, -1.0f, 1.0f},
    {"righty", TR_PAD_RIGHTY, -1.0f, 1.0f},
    {"lefttrigger", TR_PAD_TRIGGERLEFT, 0.0f, 1.0f},
    {"righttrigger", TR_PAD_TRIGGERRIGHT, 0.0f, 1.0f},
};

const char *ScriptPadButtonName(int button) {
  for (const PadButtonName &name : PAD_BUTTON_NAMES)
    if (name.button == button) return name.name;
  return nullptr;
}

const char *ScriptPadAxisName(int axis) {
  for (const PadAxisName &name : PAD_AXIS_NAMES)
    if (name.axis == axis) return name.name;
  return nullptr;
}

/* A decimal number between low and high: an optional '-', digits with at
   most one '.' among or before them, nothing else ("0.5", "-1", ".25"). */
static bool ReadDecimal(const Word &word, float low, float high, float *value) {
  char text[32];
  if (word.length == 0 || word.length >= sizeof text) return false;
  size_t at = word.text[0] == '-' ? 1 : 0;
  int digits = 0, points = 0;
  for (; at < word.length; ++at) {
    const char c = word.text[at];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && ++points == 1) continue;
    else return false;
  }
  if (digits == 0) return false;
  memcpy(text, word.text, word.length);
  text[word.length] = 0;
  const float number = strtof(text, nullptr);
  if (!(number >= low && number <= high)) return false;
  *value = number;
  return true;
}

/* A number of seconds from 0 to SCRIPT_STEP_MAX_SECONDS, as C writes a
   double ("0.016", "1.5e-05"): digits, '.', an exponent, nothing else (no
   infinity, no NaN, no hexadecimal). */
static bool ReadSeconds(const Word &word, double *value) {
  char text[40];
  if (word.length == 0 || word.length >= sizeof text) return false;
  for (size_t at = 0; at < word.length; ++at)
    if (!strchr("0123456789.eE+-", word.text[at])) return false;
  memcpy(text, word.text, word.length);
  text[word.length] = 0;
  char *end = nullptr;
  const double number = strtod(text, &end);
  if (end != text + word.length || !(number >= 0.0 && number <= SCRIPT_STEP_MAX_SECONDS))
    return false;
  *value = number;
  return true;
}

/* Reads "pad button NAME down|up" or "pad axis NAME VALUE" (words 1 to 4 of
   the line) into the event; false with the problem in error. */
static bool ParsePadEvent(const Word *words, int count, ScriptEvent *event, char *error,
                          size_t errorSize) {
  const bool button = count >= 3 && WordIs(words[2], "button");
  const bool axis = count >= 3 && WordIs(words[2], "axis");
  if (button) {
    event->kind = SCRIPT_PAD_BUTTON;
    event->code = -1;
    for (const PadButtonName &name : PAD_BUTTON_NAMES)
      if (count == 5 && WordIs(words[3], name.name)) event->code = name.button;
    if (event->code >= 0 && ReadUpDown(words[4], &event->down)) return true;
    snprintf(error, errorSize,
             "expected \"F pad button NAME down|up\" with NAME one of a, b, x, y, back, start, "
             "leftshoulder, rightshoulder, leftstick, rightstick, dpup, dpdown, dpleft, dpright");
    return false;
  }
  if (axis) {
    event->kind = SCRIPT_PAD_AXIS;
    for (const PadAxisName &name : PAD_AXIS_NAMES) {
      if (count != 5 || !WordIs(words[3], name.name)) continue;
      event->code = name.axis;
      if (ReadDecimal(words[4], name.low, name.high, &event->value)) return true;
      snprintf(error, errorSize, "the %s axis takes a number from %g to %g", name.name,
               (double)name.low, (double)name.high);
      return false;
    }
    snprintf(error, errorSize,
             "expected \"F pad axis NAME VALUE\" with NAME one of leftx, lefty, rightx, righty "
             "(VALUE -1 to 1, y down), lefttrigger, righttrigger (VALUE 0 to 1)");
    return false;
  }
  snprintf(error, errorSize, "expected \"F pad button NAME down|up\" or \"F pad axis NAME VALUE\"");
  return false;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/* Splits one line (without its line break) into at most max words, up to a
   '#'. Returns the number of words, or max + 1 when there are more. */
static int SplitLine(const char *line, size_t length, Word *words, int max) {
  int count = 0;
  size_t at = 0;
  while (at < length) {
    while (at < length && IsBlank(line[at])) ++at;
    if (at >= length || line[at] == '#') break;
    const size_t start = at;
    while (at < length && !IsBlank(line[at]) && line[at] != '#') ++at;
    if (count == max) return max + 1;
    words[count].text = line + start;
    words[count].length = at - start;
    ++count;
  }
  return count;
}

/* ---- capture paths ----------------------------------------------------------------
 * Kept apart from the events, in blocks chained from Script::paths: each
 * block begins with the next block's address and the bytes used, and a
 * block is never moved, so the events point into it. */
enum { SCRIPT_PATH_BLOCK = 16384 };
struct ScriptPathBlock {
  char *next;
  size_t used;
};

/* A copy of the length bytes of text, 0-terminated, among the script's
   paths; null when memory runs out. */
static const char *KeepPath(Script *script, const char *text, size_t length) {
  const size_t head = sizeof(ScriptPathBlock), need = length + 1;
  ScriptPathBlock *block = reinterpret_cast<ScriptPathBlock *>(script->paths);
  if (!block || head + block->used + need > SCRIPT_PATH_BLOCK) {
    char *fresh = static_cast<char *>(malloc(SCRIPT_PATH_BLOCK));
    if (!fresh) return nullptr;
    ScriptPathBlock *added = reinterpret_cast<ScriptPathBlock *>(fresh);
    added->next = script->paths;
    added->used = 0;
    script->paths = fresh;
    block = added;
  }
  char *copy = reinterpret_cast<char *>(block) + head + block->used;
  memcpy(copy, text, length);
  copy[length] = 0;
  block->used += need;
  return copy;
}

/* Frees every block of the script's paths. */
static void FreePaths(Script *script) {
  while (script->paths) {
    char *next = reinterpret_cast<ScriptPathBlock *>(script->paths)->next;
    free(script->paths);
    script->paths = next;
  }
}

/* Appends one event; false when memory runs out. */
static bool AddEvent(Script *script, const ScriptEvent &event) {
  if (script->count == script->capacity) {
    const int capacity = script->capacity ? script->capacity * 2 : 16;
    ScriptEvent *bigger =
        static_cast<ScriptEvent *>(realloc(script->events, (size_t)capacity * sizeof(ScriptEvent)));
    if (bigger == nullptr) return false;
    script->events = bigger;
    script->capacity = capacity;
  }
  script->events[script->count++] = event;
  return true;
}

/* Orders by frame, then by line (so a frame's events keep the file order). */
static int CompareEvents(const void *a, const void *b) {
  const ScriptEvent *ea = static_cast<const ScriptEvent *>(a);
  const ScriptEvent *eb = static_cast<const ScriptEvent *>(b);
  if (ea->frame != eb->frame) return ea->frame < eb->frame ? -1 : 1;
  return (ea->line > eb->line) - (ea->line < eb->line);
}

/* Reads one line into *event; false with the problem (without the line
   number) in error. *empty is set for a line that holds no event. */
static bool ParseScriptLine(const char *line, size_t length, ScriptEvent *event, bool *empty,
                            Script *script, char *error, size_t errorSize) {
  for (size_t i = 0; i < length && line[i] != '#'; ++i) {
    const unsigned char c = (unsigned char)line[i];
    if (c < 0x20 && c != '\t' && c != '\r') {
      snprintf(error, errorSize, "a control character (byte %u) is not allowed", c);
      return false;
    }
  }
  Word words[6];
  const int count = SplitLine(line, length, words, 5);
  *empty = count == 0;
  if (count == 0) return true;
  memset(event, 0, sizeof *event);
  long frame = 0;
  if (!ReadWholeNumber(words[0].text, words[0].length, 1, SCRIPT_FRAME_MAX, &frame)) {
    snprintf(error, errorSize, "the frame \"%.*s\" is not a number from 1 to %ld",
             (int)(words[0].length > 40 ? 40 : words[0].length), words[0].text, SCRIPT_FRAME_MAX);
    return false;
  }
  event->frame = frame;
  if (count < 2) {
    snprintf(error, errorSize,
             "an event (key, mouse, button, pad, capture, wait, step or focus) must follow "
             "the frame");
    return false;
  }
  const Word &what = words[1];
  if (WordIs(what, "key")) {
    event->kind = SCRIPT_KEY;
    event->code = count == 4 ? KeyCodeOf(words[2]) : -1;
    if (count != 4 || event->code < 0 || !ReadUpDown(words[3], &event->down)) {
      snprintf(error, errorSize,
               "expected \"F key NAME down|up\" with NAME one of A-Z, 0-9, LSHIFT, SPACE, ENTER, "
               "ESCAPE, UP, DOWN, LEFT, RIGHT");
      return false;
    }
  } else if (WordIs(what, "mouse")) {
    event->kind = SCRIPT_MOUSE;
    long x = 0, y = 0;
    if (count != 4 ||
        !ReadWholeNumber(words[2].text, words[2].length, -SCRIPT_CURSOR_LIMIT, SCRIPT_CURSOR_LIMIT,
                         &x) ||
        !ReadWholeNumber(words[3].text, words[3].length, -SCRIPT_CURSOR_LIMIT, SCRIPT_CURSOR_LIMIT,
                         &y)) {
      snprintf(error, errorSize, "expected \"F mouse X Y\" with whole numbers from %d to %d",
               -SCRIPT_CURSOR_LIMIT, SCRIPT_CURSOR_LIMIT);
      return false;
    }
    event->x = (int)x;
    event->y = (int)y;
  } else if (WordIs(what, "button")) {
    event->kind = SCRIPT_BUTTON;
    const bool left = count == 4 && WordIs(words[2], "left");
    const bool right = count == 4 && WordIs(words[2], "right");
    event->code = left ? TR_KEY_LBUTTON : TR_KEY_RBUTTON;
    if (!(left || right) || !ReadUpDown(words[3], &event->down)) {
      snprintf(error, errorSize, "expected \"F button left|right down|up\"");
      return false;
    }
  } else if (WordIs(what, "pad")) {
    if (!ParsePadEvent(words, count, event, error, errorSize)) return false;
  } else if (WordIs(what, "capture")) {
    event->kind = SCRIPT_CAPTURE;
    if (count != 3) {
      snprintf(error, errorSize, "expected \"F capture PATH\" (a path without spaces or '#')");
      return false;
    }
    if (words[2].length >= (size_t)SCRIPT_PATH_MAX) {
      snprintf(error, errorSize, "the capture path is longer than %d bytes", SCRIPT_PATH_MAX - 1);
      return false;
    }
    event->path = KeepPath(script, words[2].text, words[2].length);
    if (!event->path) {
      snprintf(error, errorSize, "not enough memory for the script");
      return false;
    }
  } else if (WordIs(what, "step")) {
    event->kind = SCRIPT_STEP;
    if (count != 3 || !ReadSeconds(words[2], &event->step)) {
      snprintf(error, errorSize, "expected \"F step SECONDS\" with SECONDS a number from 0 to %g",
               SCRIPT_STEP_MAX_SECONDS);
      return false;
    }
  } else if (WordIs(what, "focus")) {
    event->kind = SCRIPT_FOCUS_LOST;
    if (count != 3 || !WordIs(words[2], "lost")) {
      snprintf(error, errorSize, "expected \"F focus lost\"");
      return false;
    }
  } else if (WordIs(what, "wait")) {
    event->kind = SCRIPT_WAIT;
    long waitMs = 0;
    if (count != 3 ||
        !ReadWholeNumber(words[2].text, words[2].length, 1, SCRIPT_WAIT_MAX_MS, &waitMs)) {
      snprintf(error, errorSize, "expected \"F wait MS\" with MS a whole number from 1 to %ld",
               SCRIPT_WAIT_MAX_MS);
      return false;
    }
    event->waitMs = (int)waitMs;
  } else {
    snprintf(error, errorSize,
             "unknown event \"%.*s\" (key, mouse, button, pad, capture, wait, step or focus)",
             (int)(what.length > 40 ? 40 : what.length), what.text);
    return false;
  }
  return true;
}

bool ParseScript(const char *text, size_t length, Script *script, char *error, size_t errorSize) {
  Script parsed = {nullptr, 0, 0, nullptr};
  char problem[SCRIPT_ERROR_SIZE];
  size_t at = 0;
  int lineNumber = 0;
  if (text == nullptr) length = 0;
  while (at < length) {
    ++lineNumber;
    const char *line = text + at;
    const void *end = memchr(line, '\n', length - at);
    const size_t lineLength = end ? (size_t)((const char *)end - line) : length - at;
    at += lineLength + (end ? 1 : 0);

    ScriptEvent event;
    bool empty = false;
    problem[0] = 0;
    bool ok = ParseScriptLine(line, lineLength, &event, &empty, &parsed, problem, sizeof problem);
    if (ok && !empty) {
      event.line = lineNumber;
      if (!AddEvent(&parsed, event)) {
        snprintf(problem, sizeof problem, "not enough memory for the script");
        ok = false;
      }
    }
    if (!ok) {
      if (error && errorSize) snprintf(error, errorSize, "line %d: %s", lineNumber, problem);
      FreeScript(&parsed);
      return false;
    }
  }
  if (parsed.count > 1)
    qsort(parsed.events, (size_t)parsed.count, sizeof(ScriptEvent), CompareEvents);
  *script = parsed;
  return true;
}

void FreeScript(Script *script) {
  if (script == nullptr) return;
  free(script->events);
  FreePaths(script);
  script->events = nullptr;
  script->count = 0;
  script->capacity = 0;
}

/* ---- cursor ----------------------------------------------------------------------- */

/* The engine reports trunc(client / scale); in full screen several client
   pixels give one window pixel. The candidate nearest to window x scale that
   reads back exactly is taken (with scale 1 the pixel itself). */
int ScriptClientPixel(int windowPixel, float scale) {
  if (!(scale > 0.0f) || !isfinite(scale)) return windowPixel;
  const long ideal = lround((double)windowPixel * (double)scale);
  static const int TRIES[] = {0, 1, -1, 2, -2, 3, -3};
  for (int offset : TRIES) {
    const long candidate = ideal + offset;
    if ((long)(int)candidate != candidate) continue;
    if ((int)((float)candidate / scale) == windowPixel) return (int)candidate;
  }
  return (int)ideal;
}

void ScriptClientPosition(int x, int y, int *clientX, int *clientY) {
  const TRSysPictureBox picture = TRSysGetPictureBox();
  *clientX = picture.x + ScriptClientPixel(x, gTRSysScaleX);
  *clientY = picture.y + ScriptClientPixel(y, gTRSysScaleY);
}

/* ---- options ---------------------------------------------------------------------- */

struct RunOptionRow;

/* Checks an option's words (values[0] .. values[valueCount - 1]) and puts
   them where its row says; false with the problem in error. */
typedef bool (*RunOptionReader)(const RunOptionRow &row, char *const *values, RunOptions *options,
                                char *error, size_t errorSize);

/* One option of the command line. */
struct RunOptionRow {
  const char *name;
  int valueCount;                /* words after the name */
  const char *needs;             /* what the option lacks when its words are missing */
  const char *usage;             /* its part of the usage line */
  RunOptionReader read;          /* checks the words and puts them in place */
  long RunOptions::*number;      /* numbers: where the value goes */
  long largest;                  /* numbers: from 1 to this */
  const char *numberIs;          /* numbers: what a value must be ("... %ld") */
  const char *RunOptions::*word; /* files and paths: where the word goes */
  bool RunOptions::*flag;        /* options without words: what they turn on */
  const char *help;              /* its one line of --help */
};

/* A whole number from 1 to row.largest into row.number. The reader of the
   number options, and of --capture's frame. */
static bool ReadNumberOption(const RunOptionRow &row, char *const *values, RunOptions *options,
                             char *error, size_t errorSize) {
  const char *value = values[0];
  long number = 0;
  if (!ReadWholeNumber(value, strlen(value), 1, row.largest, &number)) {
    char what[96];
    snprintf(what, sizeof what, row.numberIs, row.largest);
    snprintf(error, errorSize, "%s: \"%s\" is not %s", row.name, value, what);
    return false;
  }
  options->*row.number = number;
  return true;
}

/* A file name that is not empty into row.word. The reader of --script,
   --trace and --record. */
static bool ReadFileOption(const RunOptionRow &row, char *const *values, RunOptions *options,
                           char *error, size_t errorSize) {
  if (values[0][0] == 0) {
    snprintf(error, errorSize, "%s: the file name is empty", row.name);
    return false;
  }
  options->*row.word = values[0];
  return true;
}

/* A folder name that is not empty into row.word (the folder need not be
   there yet: it is made when a file is written in it). The reader of
   --profile. */
static bool ReadFolderOption(const RunOptionRow &row, char *const *values, RunOptions *options,
                             char *error, size_t errorSize) {
  if (values[0][0] == 0) {
    snprintf(error, errorSize, "%s: the folder name is empty", row.name);
    return false;
  }
  options->*row.word = values[0];
  return true;
}

/* Turns on row.flag. The reader of --help and --version. */
static bool ReadFlagOption(const RunOptionRow &row, char *const *, RunOptions *options, char *,
                           size_t) {
  options->*row.flag = true;
  return true;
}

/* A frame number, then a path a capture can keep (not empty, shorter than
   SCRIPT_PATH_MAX). The reader of --capture. */
static bool ReadCaptureOption(const RunOptionRow &row, char *const *values, RunOptions *options,
                              char *error, size_t errorSize) {
  if (!ReadNumberOption(row, values, options, error, errorSize)) return false;
  const char *path = values[1];
  options->*row.word = path;
  if (path[0] == 0) {
    snprintf(error, errorSize, "%s: the path is empty", row.name);
    return false;
  }
  if (strlen(path) >= (size_t)SCRIPT_PATH_MAX) {
    snprintf(error, errorSize, "%s: the path is longer than %d bytes", row.name,
             SCRIPT_PATH_MAX - 1);
    return false;
  }
  return true;
}

/* Every option, in the order of the usage line and of --help (the README
   and the manual page list the same options). */
static const RunOptionRow RUN_OPTIONS[] = {
    {"--mission", 1, "a number", "[--mission N]", ReadNumberOption, &RunOptions::mission,
     MISSION_COUNT, "a mission number (1 to %ld)", nullptr, nullptr,
     "start straight in mission N (1 to 3) instead of the logo"},
    {"--script", 1, "a file", "[--script FILE]", ReadFileOption, nullptr, 0, nullptr,
     &RunOptions::scriptPath, nullptr,
     "keyboard, mouse and pad from FILE instead of the real ones"},
    {"--trace", 1, "a file", "[--trace FILE]", ReadFileOption, nullptr, 0, nullptr,
     &RunOptions::tracePath, nullptr, "one JSON object per frame in FILE (JSON Lines)"},
    {"--frames", 1, "a number", "[--frames N]", ReadNumberOption, &RunOptions::frames,
     SCRIPT_FRAME_MAX, "a frame count from 1 to %ld", nullptr, nullptr, "quit after N frames"},
    {"--capture", 2, "a frame number and a path", "[--capture N PATH]", ReadCaptureOption,
     &RunOptions::captureFrame, SCRIPT_FRAME_MAX, "a frame number from 1 to %ld",
     &RunOptions::capturePath, nullptr, "save frame N (counting from 1) as a PNG file at PATH"},
    {"--draw-every", 1, "a number", "[--draw-every N]", ReadNumberOption, &RunOptions::drawEvery,
     SCRIPT_DRAW_EVERY_MAX, "a frame count from 1 to %ld", nullptr, nullptr,
     "draw only every Nth frame and the captured ones; the game runs the same"},
    {"--profile", 1, "a folder", "[--profile DIR]", ReadFolderOption, nullptr, 0, nullptr,
     &RunOptions::profilePath, nullptr,
     "the player's files (settings.ini, progress.ini) in DIR instead of the XDG folders"},
    {"--record", 1, "a file", "[--record FILE]", ReadFileOption, nullptr, 0, nullptr,
     &RunOptions::recordPath, nullptr,
     "write the run's input to FILE as a script that plays it back"},
    {"--help", 0, nullptr, "[--help]", ReadFlagOption, nullptr, 0, nullptr, nullptr,
     &RunOptions::help, "print the options, one line each, and end"},
    {"--version", 0, nullptr, "[--version]", ReadFlagOption, nullptr, 0, nullptr, nullptr,
     &RunOptions::version, "print the game's version and end"},
};
constexpr int RUN_OPTION_COUNT = (int)(sizeof RUN_OPTIONS / sizeof RUN_OPTIONS[0]);

/* The usage line's widest line; an option that would go past it starts the
   next line, under the first option. */
constexpr size_t RUN_USAGE_WIDTH = 100;

/* The usage, from the rows: "usage: vexlor" and every option's part, ended by
   a line break. Used by RefuseRun. */
static void FormatRunUsage(char *usage, size_t size) {
  static const char START[] = "usage: vexlor";
  const int indent = (int)strlen(START) + 1; /* under the first option */
  size_t at = (size_t)snprintf(usage, size, "%s", START), lineStart = 0;
  for (const RunOptionRow &row : RUN_OPTIONS) {
    if (at >= size) return;
    if (at - lineStart + 1 + strlen(row.usage) > RUN_USAGE_WIDTH) {
      lineStart = at + 1;
      at += (size_t)snprintf(usage + at, size - at, "\n%*s%s", indent, "", row.usage);
    } else {
      at += (size_t)snprintf(usage + at, size - at, " %s", row.usage);
    }
  }
  if (at < size) snprintf(usage + at, size - at, "\n");
}

bool ParseRunOptions(int argc, char **argv, RunOptions *options, char *error, size_t errorSize) {
  *options = RunOptions{0, nullptr, nullptr, -1, -1, nullptr, 1, nullptr, nullptr, false, false};
  bool seen[RUN_OPTION_COUNT] = {};
  for (int i = 1; i < argc; ++i) {
    int which = -1;
    for (int k = 0; k < RUN_OPTION_COUNT; ++k)
      if (strcmp(argv[i], RUN_OPTIONS[k].name) == 0) which = k;
    if (which < 0) {
      snprintf(error, errorSize, "unknown option \"%s\"", argv[i]);
      return false;
    }
    const RunOptionRow &row = RUN_OPTIONS[which];
    if (seen[which]) {
      snprintf(error, errorSize, "%s is given more than once", row.name);
      return false;
    }
    seen[which] = true;
    if (i + row.valueCount >= argc) {
      snprintf(error, errorSize, "%s needs %s", row.name, row.needs);
      return false;
    }
    if (!row.read(row, argv + i + 1, options, error, errorSize)) return false;
    i += row.valueCount;
  }
  return true;
}

/* The --help text: the usage, what the options are for, then every option
   with its words and its one line, from the rows. */
static void PrintRunHelp(FILE *out) {
  char usage[512];
  FormatRunUsage(usage, sizeof usage);
  fprintf(out,
          "%sVexlor %s, a top-down stealth game. A player needs no option: they are for\n"
          "scripted runs, traces, screenshots and play-testing.\n\n",
          usage, VEXLOR_VERSION);
  for (const RunOptionRow &row : RUN_OPTIONS) {
    char words[64];
    snprintf(words, sizeof words, "%s", row.usage + 1); /* without the brackets */
    words[strlen(words) - 1] = 0;
    fprintf(out, "  %-20s %s\n", words, row.help);
  }
}

int AnswerInfoOption(int argc, char **argv) {
  RunOptions options;
  char error[SCRIPT_ERROR_SIZE];
  if (!ParseRunOptions(argc, argv, &options, error, sizeof error)) return -1;
  if (options.help) PrintRunHelp(stdout);
  else if (options.version) printf("vexlor %s\n", VEXLOR_VERSION);
  else return -1;
  return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}

/* ---- files ---------------------------------------------------------------------------- */

/* True when a file can be written at the path; leaves no file behind that
   was not there. */
static bool CanWriteFile(const char *path) {
  struct stat info;
  const bool existed = stat(path, &info) == 0;
  if (existed && S_ISDIR(info.st_mode)) return false;
  FILE *file = fopen(path, "ab");
  if (file == nullptr) return false;
  fclose(file);
  if (!existed) remove(path);
  return true;
}

/* Which file a path names, whatever its text ("a.png", "./a.png", a link, a
   second hard link): a file that is there by its device and inode; one not
   there yet by its folder's device and inode and its name in the folder.
   Only files count: a device such as /dev/null takes any number of writers,
   and a path whose folder cannot be looked at cannot be written anyway. */
struct FileIdentity {
  bool known;
  dev_t device;
  ino_t inode;
  const char *name; /* a file not there yet: its name (in the path); null otherwise */
  size_t nameLength;
};

static FileIdentity IdentifyFile(const char *path) {
  FileIdentity identity = {false, 0, 0, nullptr, 0};
  struct stat info;
  if (stat(path, &info) == 0) {
    if (!S_ISREG(info.st_mode)) return identity;
    identity = FileIdentity{true, info.st_dev, info.st_ino, nullptr, 0};
    return identity;
  }
  if (errno != ENOENT) return identity;
  const char *slash = strrchr(path, '/');
  const char *name = slash ? slash + 1 : path;
  char folder[PATH_MAX];
  const size_t folderLength = slash ? (size_t)(slash - path) + 1 : 0; /* with its slash */
  if (folderLength >= sizeof folder) return identity;
  if (slash) {
    memcpy(folder, path, folderLength);
    folder[folderLength] = 0;
  } else {
    snprintf(folder, sizeof folder, ".");
  }
  if (name[0] == 0 || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return identity;
  identity = FileIdentity{true, info.st_dev, info.st_ino, name, strlen(name)};
  return identity;
}

static bool SameFile(const FileIdentity &a, const FileIdentity &b) {
  if (!a.known || !b.known || a.device != b.device || a.inode != b.inode) return false;
  if ((a.name == nullptr) != (b.name == nullptr)) return false;
  return a.name == nullptr ||
         (a.nameLength == b.nameLength && memcmp(a.name, b.name, a.nameLength) == 0);
}

/* ---- the run ---------------------------------------------------------------------------- */
static RunOptions sOptions = {0, nullptr, nullptr, -1,    -1,   nullptr,
                              1, nullptr, nullptr, false, false};
static Script sScript = {nullptr, 0, 0, nullptr};   /* key, mouse and button events */
static Script sCaptures = {nullptr, 0, 0, nullptr}; /* every frame to capture, by frame
                                                       (the script's paths and --capture's) */
static int sNextEvent = 0;
static int sNextCapture = 0;
static long sFramesDone = 0;
static unsigned char sKeys[256];
static int sCursorX = 640, sCursorY = 360; /* window pixels */
static int sArmedCapture = -1;             /* the capture asked of the coming frame */
static long sFailedSavesBefore = 0;        /* the engine's failed saves before it */
static bool sTraceFailureTold = false;
static bool sRecordingFailureTold = false;

/* Splits the script's captures off, adds --capture's, and refuses two
   captures of one frame and a capture after the last frame of the run.
   False with a message in error. */
static bool GatherCaptures(char *error, size_t errorSize) {
  int kept = 0;
  for (int i = 0; i < sScript.count; ++i) {
    const ScriptEvent &event = sScript.events[i];
    if (event.kind == SCRIPT_CAPTURE) {
      if (!AddEvent(&sCaptures, event)) {
        snprintf(error, errorSize, "not enough memory for the captures");
        return false;
      }
    } else {
      sScript.events[kept++] = event;
    }
  }
  sScript.count = kept;
  if (sOptions.capturePath) {
    ScriptEvent capture;
    memset(&capture, 0, sizeof capture);
    capture.kind = SCRIPT_CAPTURE;
    capture.frame = sOptions.captureFrame;
    capture.path = sOptions.capturePath;
    if (!AddEvent(&sCaptures, capture)) {
      snprintf(error, errorSize, "not enough memory for the captures");
      return false;
    }
  }
  if (sCaptures.count > 1)
    qsort(sCaptures.events, (size_t)sCaptures.count, sizeof(ScriptEvent), CompareEvents);
  if (sOptions.frames >= 0 && sCaptures.count > 0 &&
      sCaptures.events[sCaptures.count - 1].frame > sOptions.frames) {
    snprintf(error, errorSize,
             "frame %ld is to be captured, but the run ends after frame %ld (--frames)",
             sCaptures.events[sCaptures.count - 1].frame, sOptions.frames);
    return false;
  }
  for (int i = 1; i < sCaptures.count; ++i) {
    if (sCaptures.events[i].frame == sCaptures.events[i - 1].frame) {
      snprintf(error, errorSize, "frame %ld is captured twice", sCaptures.events[i].frame);
      return false;
    }
  }
  return true;
}

/* The files a run writes, numbered for the check below: 0 the trace, then
   every capture in frame order (--capture's has line 0), then the
   recording. */
static int CountRunOutputs(void) { return 2 + sCaptures.count; }

static bool IsRecordingOutput(int output) { return output == CountRunOutputs() - 1; }

static const char *RunOutputPath(int output) {
  if (IsRecordingOutput(output)) return sOptions.recordPath;
  return output == 0 ? sOptions.tracePath : sCaptures.events[output - 1].path;
}

/* How a message names an output: as the one refused ("--trace: \"P\"") or
   as the one it clashes with ("the trace (--trace)"); -1 is the script. */
static void NameRunOutput(int output, bool refused, char *text, size_t size) {
  if (output < 0) {
    snprintf(text, size, "the script (--script)");
  } else if (IsRecordingOutput(output)) {
    if (refused) snprintf(text, size, "--record: \"%s\"", sOptions.recordPath);
    else snprintf(text, size, "the recording (--record)");
  } else if (output == 0) {
    if (refused) snprintf(text, size, "--trace: \"%s\"", sOptions.tracePath);
    else snprintf(text, size, "the trace (--trace)");
  } else {
    const ScriptEvent &capture = sCaptures.events[output - 1];
    if (capture.line == 0) {
      if (refused) snprintf(text, size, "--capture: the file \"%s\"", capture.path);
      else snprintf(text, size, "the capture of --capture");
    } else if (refused) {
      snprintf(text, size, "--script: %s: line %d: the capture file \"%s\"", sOptions.scriptPath,
               capture.line, capture.path);
    } else {
      snprintf(text, size, "the capture of line %d", capture.line);
    }
  }
}

/* An output's file, with its number, for sorting them. */
struct OutputFile {
  FileIdentity identity;
  int output;
};

/* Orders by file (the unknown ones last), then by number. */
static int CompareOutputFiles(const void *a, const void *b) {
  const OutputFile &fa = *static_cast<const OutputFile *>(a);
  const OutputFile &fb = *static_cast<const OutputFile *>(b);
  const FileIdentity &ia = fa.identity, &ib = fb.identity;
  if (ia.known != ib.known) return ia.known ? -1 : 1;
  if (ia.known) {
    if (ia.device != ib.device) return ia.device < ib.device ? -1 : 1;
    if (ia.inode != ib.inode) return ia.inode < ib.inode ? -1 : 1;
    if ((ia.name == nullptr) != (ib.name == nullptr)) return ia.name == nullptr ? -1 : 1;
    if (ia.name) {
      const size_t shorter = ia.nameLength < ib.nameLength ? ia.nameLength : ib.nameLength;
      const int order = memcmp(ia.name, ib.name, shorter);
      if (order != 0) return order;
      if (ia.nameLength != ib.nameLength) return ia.nameLength < ib.nameLength ? -1 : 1;
    }
  }
  return (fa.output > fb.output) - (fa.output < fb.output);
}

/* Refuses a run whose outputs would write over its script, or over each
   other: two paths naming one file (compared as files, not as text). False
   with the message in error. Called before any output is opened. */
static bool CheckRunOutputsApart(char *error, size_t errorSize) {
  const int count = CountRunOutputs();
  OutputFile *files = static_cast<OutputFile *>(malloc(sizeof(OutputFile) * (size_t)count));
  if (files == nullptr) {
    snprintf(error, errorSize, "not enough memory for the outputs' check");
    return false;
  }
  int known = 0;
  for (int output = 0; output < count; ++output) {
    const char *path = RunOutputPath(output);
    if (path == nullptr) continue;
    files[known].identity = IdentifyFile(path);
    files[known].output = output;
    if (files[known].identity.known) ++known;
  }
  const FileIdentity script = sOptions.scriptPath ? IdentifyFile(sOptions.scriptPath)
                                                  : FileIdentity{false, 0, 0, nullptr, 0};
  if (known > 1) qsort(files, (size_t)known, sizeof(OutputFile), CompareOutputFiles);
  /* Of several clashes, the one of the earliest output is told; within one
     file the outputs are in their order, so each clashes with the one
     before it. */
  int refused = count, other = -1;
  for (int i = 0; i < known; ++i) {
    int clash = -2; /* none */
    if (SameFile(files[i].identity, script)) clash = -1;
    else if (i > 0 && SameFile(files[i].identity, files[i - 1].identity))
      clash = files[i - 1].output;
    if (clash != -2 && files[i].output < refused) {
      refused = files[i].output;
      other = clash;
    }
  }
  free(files);
  if (refused == count) return true;
  char subject[SCRIPT_PATH_MAX + 128], object[64];
  NameRunOutput(refused, true, subject, sizeof subject);
  NameRunOutput(other, false, object, sizeof object);
  snprintf(error, errorSize, "%s is the same file as %s; %s", subject, object,
           other < 0 ? "a run never writes over its script" : "one would write over the other");
  return false;
}

/* The message of a run that cannot start. */
static int RefuseRun(const char *problem) {
  char usage[512];
  FormatRunUsage(usage, sizeof usage);
  fprintf(stderr, "vexlor: %s\n%s", problem, usage);
  FreeScript(&sScript);
  FreeScript(&sCaptures);
  CloseTrace();
  return 2;
}

int PrepareScriptedRun(int argc, char **argv) {
  char error[SCRIPT_ERROR_SIZE + 600];
  if (!ParseRunOptions(argc, argv, &sOptions, error, sizeof error)) return RefuseRun(error);

  if (sOptions.scriptPath) {
    FileText file;
    if (!ReadFileText(sOptions.scriptPath, FILE_TEXT_SCRIPT_LARGEST, &file)) {
      char limit[64];
      DescribeFileTextLimit(FILE_TEXT_SCRIPT_LARGEST, limit, sizeof limit);
      if (file.problem == FILE_TEXT_TOO_LARGE)
        snprintf(error, sizeof error,
                 "--script: \"%s\" is larger than %s, the most a script may hold",
                 sOptions.scriptPath, limit);
      else snprintf(error, sizeof error, "--script: \"%s\" cannot be read", sOptions.scriptPath);
      return RefuseRun(error);
    }
    char problem[SCRIPT_ERROR_SIZE];
    const bool parsed = ParseScript(file.text, file.length, &sScript, problem, sizeof problem);
    FreeFileText(&file);
    if (!parsed) {
      snprintf(error, sizeof error, "--script: %s: %s", sOptions.scriptPath, problem);
      return RefuseRun(error);
    }
  }
  if (!GatherCaptures(error, sizeof error)) return RefuseRun(error);
  if (!CheckRunOutputsApart(error, sizeof error)) return RefuseRun(error);
  for (int i = 0; i < sCaptures.count; ++i) {
    const ScriptEvent &capture = sCaptures.events[i];
    if (!CanWriteFile(capture.path)) {
      if (capture.line > 0) {
        snprintf(error, sizeof error,
                 "--script: %s: line %d: the capture file \"%s\" cannot be written",
                 sOptions.scriptPath, capture.line, capture.path);
      } else {
        snprintf(error, sizeof error, "--capture: the file \"%s\" cannot be written", capture.path);
      }
      return RefuseRun(error);
    }
  }
  if (sOptions.tracePath && !OpenTrace(sOptions.tracePath)) {
    snprintf(error, sizeof error, "--trace: the file \"%s\" cannot be written", sOptions.tracePath);
    return RefuseRun(error);
  }
  int recordError = 0;
  if (sOptions.recordPath && !OpenRecording(sOptions.recordPath, &recordError)) {
    snprintf(error, sizeof error, "--record: the file \"%s\" cannot be written (%s)",
             sOptions.recordPath, strerror(recordError));
    return RefuseRun(error);
  }
  return 0;
}

const char *ScriptedRunProfile(void) { return sOptions.profilePath; }

bool ScriptedRunIsScripted(void) {
  return sOptions.scriptPath || sOptions.frames >= 0 || sCaptures.count > 0;
}

GameStateId ScriptedRunFirstState(void) {
  return sOptions.mission >= 1 ? GS_MISSION_1 + (GameStateId)sOptions.mission - 1 : GS_SPLASH;
}

/* Sleeps for a span of real time (the game's fixed clock stands still). */
static void WaitRealTime(long milliseconds) {
  struct timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

/* The scripted pad: its buttons and axes as the script's lines left them,
   and whether the script has pad lines at all (then one pad is plugged in
   from frame 1; without them, none). */
static TRPadState sPad;
static bool sScriptHasPad = false;

/* Hands the engine the scripted pad. The pad source of --script runs, read
   right after ScriptedInput has applied the frame's events. */
static bool ScriptedPad(TRPadState *state, void *) {
  *state = sPad;
  return sScriptHasPad;
}

/* Applies the events due by the frame being started and hands the engine
   the keys and the cursor (in client pixels of the current presentation).
   The input source of --script runs. */
static void ScriptedInput(unsigned char keys[256], int *cursorX, int *cursorY, void *) {
  const long frame = sFramesDone + 1;
  while (sNextEvent < sScript.count && sScript.events[sNextEvent].frame <= frame) {
    const ScriptEvent &event = sScript.events[sNextEvent++];
    if (event.kind == SCRIPT_MOUSE) {
      sCursorX = event.x;
      sCursorY = event.y;
    } else if (event.kind == SCRIPT_WAIT) {
      WaitRealTime(event.waitMs);
    } else if (event.kind == SCRIPT_STEP) {
      /* given to the frame clock before the frame began (ApplyScriptedStep) */
    } else if (event.kind == SCRIPT_FOCUS_LOST) {
      NoteWindowBackground();
    } else if (event.kind == SCRIPT_PAD_BUTTON) {
      sPad.buttons[event.code] = event.down ? 1 : 0;
    } else if (event.kind == SCRIPT_PAD_AXIS) {
      sPad.axes[event.code] = event.value;
    } else {
      sKeys[event.code & 0xFF] = event.down ? 0x80 : 0x00;
    }
  }
  memcpy(keys, sKeys, sizeof sKeys);
  ScriptClientPosition(sCursorX, sCursorY, cursorX, cursorY);
}

/* Gives the frame clock the step of frame F from its step line (the last
   one when there are several); without one the fixed step stays. Called
   before frame F begins: right after frame F - 1 ends, since a state's
   unload, load and initialisation between the two read the frame time as
   frame F does, and for frame 1 as the run starts. */
static void ApplyScriptedStep(long frame) {
  for (int i = sNextEvent; i < sScript.count && sScript.events[i].frame <= frame; ++i)
    if (sScript.events[i].kind == SCRIPT_STEP && sScript.events[i].frame == frame)
      TRFrameRateControllerSetFrameTime(sScript.events[i].step);
}

/* Asks the renderer to save the frame that comes next when it is one to
   capture. */
static void ArmCaptureFor(long frame) {
  sArmedCapture = -1;
  while (sNextCapture < sCaptures.count && sCaptures.events[sNextCapture].frame < frame)
    ++sNextCapture;
  if (sNextCapture < sCaptures.count && sCaptures.events[sNextCapture].frame == frame) {
    sArmedCapture = sNextCapture;
    sFailedSavesBefore = TRGfxCaptureCountFailed();
    TRGfxCaptureNextFrame(sCaptures.events[sNextCapture].path);
  }
}

/* After every frame: an output that could not be written (the frame's
   capture, the trace's line, the recording; a full disk, say) is told,
   naming its file,
   and ends the run with status 1: what the run was for is lost. */
static void CheckRunOutputs(void) {
  if (sArmedCapture >= 0 && TRGfxCaptureCountFailed() != sFailedSavesBefore) {
    const ScriptEvent &capture = sCaptures.events[sArmedCapture];
    if (capture.line == 0) {
      fprintf(stderr, "vexlor: --capture: frame %ld could not be written to \"%s\"\n",
              capture.frame, capture.path);
    } else {
      fprintf(stderr, "vexlor: --script: %s: line %d: frame %ld could not be written to \"%s\"\n",
              sOptions.scriptPath, capture.line, capture.frame, capture.path);
    }
    QuitWithStatus(1);
  }
  sArmedCapture = -1;
  int error = 0;
  if (!sTraceFailureTold && TraceWriteFailed(&error)) {
    sTraceFailureTold = true;
    fprintf(stderr, "vexlor: --trace: \"%s\" could not be written (%s)\n", sOptions.tracePath,
            error ? strerror(error) : "a write failed");
    QuitWithStatus(1);
  }
  if (!sRecordingFailureTold && RecordingWriteFailed(&error)) {
    sRecordingFailureTold = true;
    fprintf(stderr, "vexlor: --record: \"%s\" could not be written (%s)\n", sOptions.recordPath,
            error ? strerror(error) : "a write failed");
    QuitWithStatus(1);
  }
}

/* Whether frame F (counting from 1) is drawn: with --draw-every N, every
   Nth; a captured frame is drawn whatever N says (the renderer sees to it). */
static void SetDrawingFor(long frame) { TRGfxSetDrawing(frame % sOptions.drawEvery == 0); }

/* After every frame: counts it, writes its recorded input and its trace
   line, arms the capture of the next one, whether it is drawn and its step,
   and ends the run once --frames frames are done. */
static void FinishScriptedFrame(void) {
  sFramesDone += 1;
  RecordFrame(sFramesDone);
  WriteTraceFrame(sFramesDone);
  CheckRunOutputs();
  ArmCaptureFor(sFramesDone + 1);
  SetDrawingFor(sFramesDone + 1);
  ApplyScriptedStep(sFramesDone + 1);
  if (sOptions.frames >= 0 && sFramesDone >= sOptions.frames) gGameStateNext = GS_QUIT;
}

void StartScriptedRun(void) {
  sFramesDone = 0;
  sNextEvent = 0;
  sNextCapture = 0;
  sArmedCapture = -1;
  sTraceFailureTold = false;
  sRecordingFailureTold = false;
  memset(sKeys, 0, sizeof sKeys);
  sCursorX = 640;
  sCursorY = 360;
  memset(&sPad, 0, sizeof sPad);
  sScriptHasPad = false;
  for (int i = 0; i < sScript.count; ++i)
    if (sScript.events[i].kind == SCRIPT_PAD_BUTTON || sScript.events[i].kind == SCRIPT_PAD_AXIS)
      sScriptHasPad = true;
  if (sOptions.scriptPath) {
    TRInputSetSource(ScriptedInput, nullptr);
    TRPadSetSource(ScriptedPad, nullptr); /* real pads play no part in a scripted run */
    FollowWindowFocus(false);             /* the script is the run's only input */
  }
  if (sOptions.scriptPath || sOptions.frames >= 0 || sCaptures.count > 0)
    TRFrameRateControllerSetFixedStep(1);
  if (sOptions.scriptPath || sOptions.frames >= 0 || sCaptures.count > 0 || TraceIsOpen() ||
      sOptions.drawEvery > 1 || RecordingIsOpen())
    gStateLoopSteps.frameDone = FinishScriptedFrame;
  StartRecording(sOptions.mission);
  ArmCaptureFor(1);
  SetDrawingFor(1);
  ApplyScriptedStep(1);
}

void FinishScriptedRun(void) {
  TRInputSetSource(nullptr, nullptr);
  FollowWindowFocus(true);
  TRPadSetSource(nullptr, nullptr);
  TRGfxSetDrawing(1);
  if (!CloseTrace() && sOptions.tracePath && !sTraceFailureTold) {
    fprintf(stderr, "vexlor: --trace: \"%s\" could not be written in full\n", sOptions.tracePath);
    QuitWithStatus(1);
  }
  if (!CloseRecording() && !sRecordingFailureTold) {
    fprintf(stderr, "vexlor: --record: \"%s\" could not be written in full\n", sOptions.recordPath);
    QuitWithStatus(1);
  }
  FreeScript(&sScript);
  FreeScript(&sCaptures);
}
