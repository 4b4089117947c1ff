/*******************************************************************************
 * SettingsFile.cpp - Vexlor: reading and writing settings.ini
 *
 * Owns:   the text last read or written, the output buffer, whether a
 *         failed write was reported.
 * Needs:  SettingsFile.h, Settings, FileText, KeyValueText (the lines),
 *         ProfileFolder, the C library.
 * Sections: lines, reading text, writing text, the player's file, the
 *           profile.
 ******************************************************************************/
#include "shell/SettingsFile.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "shell/FileText.h"
#include "shell/KeyValueText.h"
#include "shell/ProfileFolder.h"

/* ---- lines ---------------------------------------------------------------- */

enum { SETTING_SOUND = 0, SETTING_VOLUME = 1, SETTING_FULL_SCREEN = 2, SETTING_COUNT = 3 };
static const char *const SETTING_KEYS[SETTING_COUNT] = {"sound", "volume", "fullscreen"};

/* What a line of the file is. */
enum LineKind { LINE_EMPTY, LINE_SETTING, LINE_UNKNOWN_KEY, LINE_BAD };

typedef TextSpan Span;

struct Line {
  int kind;
  int setting; /* LINE_SETTING: SETTING_* */
  Span key, value;
  const char *problem; /* LINE_BAD: what is wrong */
};

static bool SpanIs(Span span, const char *word) { return TextSpanIs(span, word); }

/* Splits one line (without its line break) into what it is: a setting, a
   key the game does not know, blank, or bad. */
static Line ClassifyLine(const char *text, size_t length) {
  const KeyValueLine read = ReadKeyValueLine(text, length);
  Line line = {LINE_EMPTY, -1, read.key, read.value, read.problem};
  if (read.kind == KEY_VALUE_BAD) line.kind = LINE_BAD;
  if (read.kind != KEY_VALUE_PAIR) return line;
  line.kind = LINE_UNKNOWN_KEY;
  for (int k = 0; k < SETTING_COUNT; ++k) {
    if (SpanIs(line.key, SETTING_KEYS[k])) {
      line.kind = LINE_SETTING;
      line.setting = k;
    }
  }
  return line;
}

/* Reads on or off; false for anything else. */
static bool ReadSwitch(Span value, bool *on) {
  if (SpanIs(value, "on")) *on = true;
  else if (SpanIs(value, "off")) *on = false;
  else return false;
  return true;
}

/* Takes a setting line's value into the record; false with the problem
   when the value is not one the setting takes. */
static bool TakeSetting(const Line &line, GameSettings *settings, const char **problem) {
  switch (line.setting) {
    case SETTING_SOUND: {
      bool on = true;
      if (!ReadSwitch(line.value, &on)) {
        *problem = "sound must be on or off";
        return false;
      }
      settings->soundOff = !on;
      return true;
    }
    case SETTING_VOLUME:
      if (line.value.length != 1 || line.value.text[0] < '0' ||
          line.value.text[0] > '0' + SETTINGS_VOLUME_TOP) {
        *problem = "volume must be a whole number from 0 to 5";
        return false;
      }
      settings->volumeLevel = line.value.text[0] - '0';
      return true;
    case SETTING_FULL_SCREEN:
      if (!ReadSwitch(line.value, &settings->fullScreen)) {
        *problem = "fullscreen must be on or off";
        return false;
      }
      return true;
    default: return false;
  }
}

/* ---- reading text --------------------------------------------------------- */

/* Notes a bad line; the first one is kept with its words. */
static void NoteBadLine(SettingsReading *reading, int number, const char *problem, Span shown) {
  if (reading->badLines++ == 0) {
    reading->firstBadLine = number;
    if (shown.length > 0)
      snprintf(reading->firstProblem, sizeof reading->firstProblem, "%s, not \"%.*s\"", problem,
               (int)(shown.length > 40 ? 40 : shown.length), shown.text);
    else snprintf(reading->firstProblem, sizeof reading->firstProblem, "%s", problem);
  }
}

void ReadSettingsText(const char *text, size_t length, GameSettings *settings,
                      SettingsReading *reading) {
  *reading = SettingsReading{0, 0, ""};
  ForEachTextLine(text, length, [&](const char *start, size_t lineLength, int number) {
    const Line line = ClassifyLine(start, lineLength);
    const char *problem = line.problem;
    if (line.kind == LINE_BAD) {
      NoteBadLine(reading, number, problem, Span{start, 0});
    } else if (line.kind == LINE_SETTING && !TakeSetting(line, settings, &problem)) {
      NoteBadLine(reading, number, problem, line.value);
    }
  });
}

/* ---- writing text --------------------------------------------------------- */

/* Appends bytes to the output; false once it is full. */
struct Output {
  char *out;
  size_t size, used;
  bool full;
  void Add(const char *text, size_t length) {
    if (full || used + length >= size) {
      full = true;
      return;
    }
    memcpy(out + used, text, length);
    used += length;
  }
  void Add(const char *text) { Add(text, strlen(text)); }
};

/* "key = value" and a line break. */
static void AddSetting(Output *output, int setting, const GameSettings *settings) {
  char line[64];
  switch (setting) {
    case SETTING_SOUND:
      snprintf(line, sizeof line, "sound = %s\n", settings->soundOff ? "off" : "on");
      break;
    case SETTING_VOLUME: snprintf(line, sizeof line, "volume = %d\n", settings->volumeLevel); break;
    default:
      snprintf(line, sizeof line, "fullscreen = %s\n", settings->fullScreen ? "on" : "off");
      break;
  }
  output->Add(line);
}

static const char SETTINGS_HEADER[] =
    "# Vexlor's settings, written by the game (lines it does not know are kept)\n"
    "# sound = on|off, volume = 0..5, fullscreen = on|off\n";

size_t FormatSettingsText(const char *old, size_t oldLength, const GameSettings *settings,
                          char *out, size_t size) {
  Output output = {out, size, 0, false};
  bool written[SETTING_COUNT] = {false, false, false};
  if (old == nullptr || oldLength == 0) output.Add(SETTINGS_HEADER);
  ForEachTextLine(old, oldLength, [&](const char *start, size_t lineLength, int) {
    const Line line = ClassifyLine(start, lineLength);
    if (line.kind == LINE_EMPTY || line.kind == LINE_UNKNOWN_KEY) {
      size_t n = lineLength;
      if (n > 0 && start[n - 1] == '\r') --n; /* written back with a plain line break */
      output.Add(start, n);
      output.Add("\n", 1);
    } else if (line.kind == LINE_SETTING && !written[line.setting]) {
      AddSetting(&output, line.setting, settings);
      written[line.setting] = true;
    }
  });
  for (int k = 0; k < SETTING_COUNT; ++k)
    if (!written[k]) AddSetting(&output, k, settings);
  if (output.full) return 0;
  out[output.used] = 0;
  return output.used;
}

/* ---- the player's file ---------------------------------------------------- */

/* The text last read or written: the unknown lines of the next write. */
static char sKeptText[SETTINGS_TEXT_ROOM];
static size_t sKeptLength = 0;
static char sNewText[SETTINGS_TEXT_ROOM];
static bool sWriteFailureSaid = false;

bool LoadSettingsFile(const char *path, GameSettings *settings) {
  sKeptLength = 0;
  FileText file;
  if (!ReadFileText(path, SETTINGS_FILE_MAX, &file)) {
    if (file.problem == FILE_TEXT_CANNOT_OPEN && file.error == ENOENT) return false;
    if (file.problem == FILE_TEXT_TOO_LARGE) {
      fprintf(stderr,
              "Vexlor: %s: larger than %zu bytes, not a settings file; the game starts with the "
              "default settings\n",
              path, SETTINGS_FILE_MAX);
    } else {
      fprintf(stderr,
              "Vexlor: %s: the settings cannot be read (%s); the game starts with the "
              "default settings\n",
              path, file.error ? strerror(file.error) : "not enough memory");
    }
    return false;
  }
  SettingsReading reading;
  ReadSettingsText(file.text, file.length, settings, &reading);
  if (reading.badLines > 0) {
    char more[64] = "";
    if (reading.badLines > 1)
      snprintf(more, sizeof more, " (and %d more bad line%s)", reading.badLines - 1,
               reading.badLines > 2 ? "s" : "");
    fprintf(stderr, "Vexlor: %s: line %d: %s; the default is used for it%s\n", path,
            reading.firstBadLine, reading.firstProblem, more);
  }
  memcpy(sKeptText, file.text, file.length);
  sKeptLength = file.length;
  FreeFileText(&file);
  return true;
}

bool SaveSettingsFile(const char *path, const GameSettings *settings) {
  size_t length = FormatSettingsText(sKeptText, sKeptLength, settings, sNewText, sizeof sNewText);
  if (length == 0 ||
      length > SETTINGS_FILE_MAX) /* the kept lines would not fit: the settings alone */
    length = FormatSettingsText(nullptr, 0, settings, sNewText, sizeof sNewText);
  if (!WriteProfileFile(path, sNewText, length)) {
    const int error = errno;
    if (!sWriteFailureSaid)
      fprintf(stderr, "Vexlor: %s: the settings cannot be written (%s); the game plays on\n", path,
              strerror(error));
    sWriteFailureSaid = true;
    return false;
  }
  memcpy(sKeptText, sNewText, length);
  sKeptLength = length;
  return true;
}

/* ---- the profile ---------------------------------------------------------- */
static char sSettingsPath[FILE_TEXT_PATH_MAX];

/* The settings module's keeper: every change goes to the file at once. */
static void KeepInProfile(const GameSettings *settings) {
  SaveSettingsFile(sSettingsPath, settings);
}

void StartSettingsFromProfile(void) {
  if (!ProfileFilePath(PROFILE_CONFIG, "settings.ini", sSettingsPath, sizeof sSettingsPath)) return;
  GameSettings settings = SnapshotSettings();
  LoadSettingsFile(sSettingsPath, &settings);
  StartWithSettings(&settings);
  KeepSettingsWith(KeepInProfile);
}
