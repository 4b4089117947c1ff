/*******************************************************************************
 * Recording.cpp - Vexlor: a run's input written down as a script (--record)
 *
 * Owns:   the recording file and its buffer, the snapshot kept by the input
 *         watcher, what the file has said so far, the script's names of the
 *         keys looked up once.
 * Needs:  Recording.h, ScriptedRun (ScriptKeyName, ScriptPadButtonName,
 *         ScriptPadAxisName, SCRIPT_CURSOR_LIMIT, SCRIPT_STEP_MAX_SECONDS),
 *         PauseSteps (WindowWentToBackground), Settings (SnapshotSettings),
 *         TREngine (TRInputSetWatcher, the key array, the cursor, the pad's
 *         snapshot, the frame clock).
 * Sections: the file and its buffer, numbers that read back, the snapshot,
 *           the recording.
 ******************************************************************************/
#include "shell/Recording.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TREngine.h"
#include "shell/PauseSteps.h"
#include "shell/ScriptedRun.h"
#include "shell/Settings.h"

/* ---- the file and its buffer ---------------------------------------------------- */

/* The buffer is written out when a frame could not be sure of room for its
   lines (every key, button, pad line and the step at once take under 3 KB),
   and once every RECORD_FLUSH_FRAMES frames, so a run cut short by a crash
   keeps all but its last 60 frames (a second at full speed). */
constexpr size_t RECORD_BUFFER_SIZE = 64 * 1024;
constexpr size_t RECORD_FRAME_ROOM = 4 * 1024;
constexpr long RECORD_FLUSH_FRAMES = 60;

static FILE *sFile = nullptr;
static char sBuffer[RECORD_BUFFER_SIZE];
static size_t sUsed = 0;
static bool sBroken = false;
static int sError = 0; /* errno of the first write that failed */
static long sLastFrame = 0;

/* Writes the buffer out (the file itself is unbuffered: this buffer is its
   only one). */
static void FlushRecording(void) {
  if (sFile == nullptr || sUsed == 0) return;
  if (!sBroken && fwrite(sBuffer, 1, sUsed, sFile) != sUsed) {
    sBroken = true;
    sError = errno;
  }
  sUsed = 0;
}

/* Adds a line to the buffer (the caller has made room for it). */
static void Append(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const int written = vsnprintf(sBuffer + sUsed, RECORD_BUFFER_SIZE - sUsed, format, args);
  va_end(args);
  if (written > 0 && (size_t)written < RECORD_BUFFER_SIZE - sUsed) sUsed += (size_t)written;
}

bool OpenRecording(const char *path, int *error) {
  if (sFile) CloseRecording();
  sFile = fopen(path, "w");
  if (sFile == nullptr) {
    if (error) *error = errno;
    return false;
  }
  setvbuf(sFile, nullptr, _IONBF, 0);
  sUsed = 0;
  sBroken = false;
  sError = 0;
  sLastFrame = 0;
  return true;
}

bool RecordingIsOpen(void) { return sFile != nullptr; }

bool RecordingWriteFailed(int *error) {
  if (error) *error = sError;
  return sBroken;
}

/* ---- numbers that read back ------------------------------------------------------ */

/* The shortest text of a step ("%g" with the fewest digits) that strtod
   reads back as the same double, so the replay's clock is the recorded
   one to the last bit. */
static void FormatStep(double seconds, char *text, size_t size) {
  for (int digits = 1; digits <= 17; ++digits) {
    snprintf(text, size, "%.*g", digits, seconds);
    if (strtod(text, nullptr) == seconds) return;
  }
}

/* The shortest fixed-point text of an axis value (the script's numbers have
   no exponent) that strtof reads back as the same float. */
static void FormatAxis(float value, char *text, size_t size) {
  for (int decimals = 0; decimals <= 20; ++decimals) {
    snprintf(text, size, "%.*f", decimals, (double)value);
    if (strtof(text, nullptr) == value) return;
  }
}

/* ---- the snapshot ----------------------------------------------------------------- */

/* One frame's input as the game read it. */
struct RecordedInput {
  unsigned char keys[256]; /* 0x80: down */
  int cursorX, cursorY;    /* design pixels */
  unsigned char padButtons[TR_PAD_BUTTON_COUNT];
  float padAxes[TR_PAD_AXIS_COUNT];
  double step; /* the frame's time step */
};

static RecordedInput sSeen;    /* the frame's, kept by the watcher */
static RecordedInput sWritten; /* as the file's lines have left it */
static char sKeyNames[256][8]; /* the script's name of each key, "" none */

/* Keeps the frame's snapshot as soon as it is taken, before the frame reads
   it: the input watcher. */
static void WatchInput(void *) {
  for (int k = 0; k < 256; ++k) sSeen.keys[k] = gTRInputKeyCurr[k] & 0x80;
  TRInputGetCursorPosition(&sSeen.cursorX, &sSeen.cursorY);
  for (int b = 0; b < TR_PAD_BUTTON_COUNT; ++b) sSeen.padButtons[b] = TRPadCheckCurr(b) ? 1 : 0;
  for (int a = 0; a < TR_PAD_AXIS_COUNT; ++a) sSeen.padAxes[a] = TRPadGetAxis(a);
  sSeen.step = TRFrameRateControllerGetFrameTime();
}

/* The script's start: the cursor at the window's centre, everything up. */
static void ResetToScriptStart(RecordedInput *input) {
  memset(input, 0, sizeof *input);
  input->cursorX = 640;
  input->cursorY = 360;
  input->step = TRFrameRateControllerGetFixedStep();
}

/* ---- the recording ---------------------------------------------------------------- */

void StartRecording(long mission) {
  if (sFile == nullptr) return;
  for (int code = 0; code < 256; ++code) {
    sKeyNames[code][0] = 0;
    if (code != TR_KEY_LBUTTON && code != TR_KEY_RBUTTON)
      ScriptKeyName(code, sKeyNames[code], sizeof sKeyNames[code]);
  }
  ResetToScriptStart(&sWritten);
  sSeen = sWritten;
  const GameSettings settings = SnapshotSettings();
  char missionOption[32] = "";
  if (mission > 0) snprintf(missionOption, sizeof missionOption, " --mission %ld", mission);
  Append(
      "# Vexlor: the input of a run, frame by frame, written by --record.\n"
      "# Play it back with: vexlor --script FILE%s --frames N (N: the last frame, below).\n"
      "# The run started with the sound %s, the volume at %d, %s.\n",
      missionOption, settings.soundOff ? "off" : "on", settings.volumeLevel,
      settings.fullScreen ? "over the whole screen" : "in a window");
  TRInputSetWatcher(WatchInput, nullptr);
}

/* The lines of the pad: its buttons, then its axes. */
static void RecordPad(long frame) {
  for (int b = 0; b < TR_PAD_BUTTON_COUNT; ++b) {
    const char *name = ScriptPadButtonName(b);
    if (name == nullptr || sSeen.padButtons[b] == sWritten.padButtons[b]) continue;
    Append("%ld pad button %s %s\n", frame, name, sSeen.padButtons[b] ? "down" : "up");
    sWritten.padButtons[b] = sSeen.padButtons[b];
  }
  for (int a = 0; a < TR_PAD_AXIS_COUNT; ++a) {
    const char *name = ScriptPadAxisName(a);
    if (name == nullptr || sSeen.padAxes[a] == sWritten.padAxes[a]) continue;
    char value[48];
    FormatAxis(sSeen.padAxes[a], value, sizeof value);
    Append("%ld pad axis %s %s\n", frame, name, value);
    sWritten.padAxes[a] = sSeen.padAxes[a];
  }
}

void RecordFrame(long frame) {
  if (sFile == nullptr) return;
  if (RECORD_BUFFER_SIZE - sUsed < RECORD_FRAME_ROOM) FlushRecording();
  sLastFrame = frame;
  if (sSeen.step != TRFrameRateControllerGetFixedStep()) {
    double step = sSeen.step;
    if (step < 0.0) step = 0.0;
    if (step > SCRIPT_STEP_MAX_SECONDS) step = SCRIPT_STEP_MAX_SECONDS;
    char text[40];
    FormatStep(step, text, sizeof text);
    Append("%ld step %s\n", frame, text);
  }
  if (WindowWentToBackground()) Append("%ld focus lost\n", frame);
  if (sSeen.cursorX != sWritten.cursorX || sSeen.cursorY != sWritten.cursorY) {
    const auto within = [](int v) {
      return v < -SCRIPT_CURSOR_LIMIT ? -SCRIPT_CURSOR_LIMIT
                                      : (v > SCRIPT_CURSOR_LIMIT ? SCRIPT_CURSOR_LIMIT : v);
    };
    Append("%ld mouse %d %d\n", frame, within(sSeen.cursorX), within(sSeen.cursorY));
    sWritten.cursorX = sSeen.cursorX;
    sWritten.cursorY = sSeen.cursorY;
  }
  for (int code = 0; code < 256; ++code) {
    if (sSeen.keys[code] == sWritten.keys[code]) continue;
    const bool down = sSeen.keys[code] != 0;
    if (code == TR_KEY_LBUTTON || code == TR_KEY_RBUTTON) {
      Append("%ld button %s %s\n", frame, code == TR_KEY_LBUTTON ? "left" : "right",
             down ? "down" : "up");
    } else if (sKeyNames[code][0]) {
      Append("%ld key %s %s\n", frame, sKeyNames[code], down ? "down" : "up");
    } else {
      continue;
    }
    sWritten.keys[code] = sSeen.keys[code];
  }
  RecordPad(frame);
  if (frame % RECORD_FLUSH_FRAMES == 0) FlushRecording();
}

bool CloseRecording(void) {
  if (sFile == nullptr) return true;
  TRInputSetWatcher(nullptr, nullptr);
  if (RECORD_BUFFER_SIZE - sUsed < RECORD_FRAME_ROOM) FlushRecording();
  Append("# The run ended after frame %ld.\n", sLastFrame);
  FlushRecording();
  const bool broken = sBroken || ferror(sFile) != 0;
  const bool closed = fclose(sFile) == 0;
  sFile = nullptr;
  return closed && !broken;
}
