/*******************************************************************************
 * ScriptedRun.h - Vexlor: the command-line options for scripted runs, the
 * input script that replaces keyboard and mouse, captures and the trace
 *
 * Owns:   the options (--mission, --script, --trace, --frames, --capture,
 *         --draw-every, --profile, --record, --help, --version),
 *         the script reader, the scripted keyboard and mouse, the frames to
 *         capture, and the step that runs after every frame.
 * Needs:  GameStates (the first state, the frame step), Trace, Recording
 *         (--record), PauseSteps (a replayed focus loss), TREngine
 *         (input source, fixed step, capture, presentation scale).
 * Sections: script, options, the run.
 *
 * A script is text, one event a line; '#' starts a comment, blank lines are
 * allowed, words are separated by spaces or tabs:
 *   F key NAME down|up      NAME: A-Z, 0-9, LSHIFT, SPACE, ENTER, ESCAPE,
 *                           UP, DOWN, LEFT, RIGHT
 *   F mouse X Y             the cursor, in pixels of the 1280 x 720 window
 *                           from its top-left corner, y down
 *   F button left|right down|up
 *   F pad button NAME down|up
 *                           NAME as SDL names a pad's buttons: a, b, x, y,
 *                           back, start, leftshoulder, rightshoulder,
 *                           leftstick, rightstick, dpup, dpdown, dpleft,
 *                           dpright
 *   F pad axis NAME VALUE   NAME: leftx, lefty, rightx, righty with VALUE
 *                           from -1 to 1 (y positive downward, as SDL has
 *                           it); lefttrigger, righttrigger from 0 to 1
 *   F capture PATH          save frame F as a PNG file
 *   F wait MS               hold the game MS milliseconds of real time
 *                           (1 to 60000) before frame F reads its input;
 *                           the game's own time does not move, but sound
 *                           plays on, so a run can be heard for a while
 *   F step SECONDS          frame F's time step (0 to 3600 s; a decimal
 *                           number, an exponent allowed): what the frame
 *                           clock reads instead of the fixed 1/60 s from
 *                           the end of frame F - 1 (a change of state
 *                           between the two reads it too) to the end of
 *                           frame F, as a recording of a run on the real
 *                           clock has it (--record writes one for every
 *                           frame whose step was not 1/60 s)
 *   F focus lost            the window lost the focus (or was minimised)
 *                           before frame F: a running mission pauses in
 *                           frame F as it does when the real window goes to
 *                           the background
 * F is the frame number, counting from 1; an event applies from the start of
 * frame F (what frame F's input snapshot reads). Events of one frame apply in
 * the order of their lines; lines need not be in frame order. The scripted
 * cursor starts at the centre of the window, every key and button up. A
 * script with pad lines plays as if one pad were plugged in from frame 1,
 * every button up and every axis at 0 until its lines say otherwise; a
 * script without them plays with no pad (real pads are not read).
 *
 * A --script run ends by itself only with --frames N; without it the game
 * goes on with the script's last keys and cursor held until it is quit (the
 * window closed, or the game's own exit). Scripted runs, --frames and
 * --capture run on the fixed frame step: every frame lasts 1/60 s of game
 * time however long it takes (or its "step" line's time), so a script gives
 * the same run every time.
 *
 * --record FILE writes the run's input as a script (Recording.h), whatever
 * the input: the real devices on the real clock, or a script; played back
 * with --script FILE (and --frames with the last frame) it gives the same
 * run frame for frame.
 ******************************************************************************/
#ifndef VEXLOR_SCRIPTED_RUN_H
#define VEXLOR_SCRIPTED_RUN_H

#include <stddef.h>

#include "shell/GameStates.h"

/* ---- script --------------------------------------------------------------- */
constexpr int SCRIPT_PATH_MAX = 512; /* capture paths: at most 511 bytes */
constexpr long SCRIPT_FRAME_MAX = 1000000000L;
constexpr int SCRIPT_CURSOR_LIMIT = 100000; /* |X|, |Y| of a mouse event        */
constexpr size_t SCRIPT_ERROR_SIZE = 256;

enum {
  SCRIPT_KEY = 0,
  SCRIPT_MOUSE = 1,
  SCRIPT_BUTTON = 2,
  SCRIPT_CAPTURE = 3,
  SCRIPT_WAIT = 4,
  SCRIPT_PAD_BUTTON = 5,
  SCRIPT_PAD_AXIS = 6,
  SCRIPT_STEP = 7,
  SCRIPT_FOCUS_LOST = 8
};
constexpr double SCRIPT_STEP_MAX_SECONDS = 3600.0;
constexpr long SCRIPT_WAIT_MAX_MS = 60000;
constexpr long SCRIPT_DRAW_EVERY_MAX = 1000000L; /* --draw-every's largest N */

/* One line of a script, in 40 bytes: a long script holds millions. */
struct ScriptEvent {
  long frame;         /* 1 .. SCRIPT_FRAME_MAX                      */
  union {             /* by the kind: */
    const char *path; /* capture: the path (shorter than SCRIPT_PATH_MAX),
                         kept with the script's other paths */
    double step;      /* step: seconds, 0 .. SCRIPT_STEP_MAX_SECONDS */
  };
  float value;        /* pad axis: -1 .. 1, triggers 0 .. 1         */
  int x, y;           /* mouse: window pixels, y down               */
  int waitMs;         /* wait: 1 .. SCRIPT_WAIT_MAX_MS              */
  int line;           /* line of the script it came from            */
  short code;         /* key and button: the virtual-key code; pad:
                         TR_PAD_A .. (button), TR_PAD_LEFTX .. (axis) */
  unsigned char kind; /* SCRIPT_KEY, _MOUSE, _BUTTON, _CAPTURE, _WAIT,
                         _PAD_BUTTON, _PAD_AXIS, _STEP, _FOCUS_LOST */
  bool down;          /* key, button, pad button                    */
};

struct Script {
  ScriptEvent *events; /* sorted by frame; file order within a frame */
  int count;
  int capacity;
  char *paths; /* the capture paths, in blocks that never move (FreeScript) */
};

/* Reads a script from text in memory (any bytes, any length). On success the
   events are in *script (free them with FreeScript) and true is returned; on
   the first bad line nothing is kept, error receives "line N: what is wrong"
   and false is returned. Used by the --script option, the tests and the
   fuzzer. */
bool ParseScript(const char *text, size_t length, Script *script, char *error, size_t errorSize);

/* Frees the events; the script is empty afterwards. */
void FreeScript(Script *script);

/* The name a "key" line gives a virtual-key code ("A", "7", "LSHIFT") into
   name; false for a code the script cannot name. */
bool ScriptKeyName(int code, char *name, size_t size);

/* The name a "pad button" or "pad axis" line gives a button (TR_PAD_A ..)
   or an axis (TR_PAD_LEFTX ..); null for one the script cannot name.
   ScriptKeyName and these are how a recording (Recording.cpp) writes what
   the reader reads back. */
const char *ScriptPadButtonName(int button);
const char *ScriptPadAxisName(int axis);

/* The client pixel the engine's cursor conversion (client / scale, truncated)
   reads back as the window pixel given: how a scripted cursor is handed to
   the engine in a window (scale 1) and in full screen alike. */
int ScriptClientPixel(int windowPixel, float scale);

/* The client pixel of the window as it is now that the engine's cursor
   conversion reads back as the design pixel (x, y): through the scale and
   past the bars beside the picture. How the scripted runs and the soak hand
   their cursor to the engine. */
void ScriptClientPosition(int x, int y, int *clientX, int *clientY);

/* ---- options -------------------------------------------------------------- */
struct RunOptions {
  long mission;           /* 1 .. 3; 0 starts at the title               */
  const char *scriptPath; /* null: real keyboard and mouse               */
  const char *tracePath;  /* null: no trace                              */
  long frames;            /* quit after this many frames; -1 never       */
  long captureFrame;      /* --capture's frame; -1 none                  */
  const char *capturePath;
  long drawEvery;          /* draw every Nth frame (and the captured ones); 1 all */
  const char *profilePath; /* --profile DIR: the player's files there; null: their usual folders */
  const char *recordPath; /* --record FILE: the run's input written there as a script; null: none */
  bool help;              /* --help: the options printed, nothing run      */
  bool version;           /* --version: the version printed, nothing run   */
};

/* Reads the command line into *options, checking every value whole (no
   empty, partial, overflowing or out-of-range number). False with error
   naming the option when something is wrong. Touches no file. */
bool ParseRunOptions(int argc, char **argv, RunOptions *options, char *error, size_t errorSize);

/* The game's version (CMake's project version). */
#ifndef VEXLOR_VERSION
#define VEXLOR_VERSION "unknown"
#endif

/* --help and --version: when the command line reads well and holds one of
   them, prints the options (every one with one line) or the version on
   standard output and returns the exit status (0; 1 when standard output
   cannot be written); otherwise returns -1 and the run goes on (a bad
   command line is told by PrepareScriptedRun). Touches no file. Called
   first by the entry point. */
int AnswerInfoOption(int argc, char **argv);

/* ---- the run -------------------------------------------------------------- */

/* Everything before the window opens: the options, the script file, the
   capture paths (each must be writable) and the trace file; no output may
   name the script's file or another output's (compared as files: a link or
   another spelling of the path is the same file). Returns 0 when the run
   can go on, or 2 after a message on standard error (with the usage) when
   it cannot. Called first by the entry point. */
int PrepareScriptedRun(int argc, char **argv);

/* The state the game starts in: the mission asked for, else GS_SPLASH. */
GameStateId ScriptedRunFirstState(void);

/* After the engine has started and been reset: the scripted keyboard and
   mouse with the fixed frame step (for --script, --frames, --capture; a
   --script run also leaves the window's focus changes alone), the
   step after every frame (counting, trace, captures, quitting after
   --frames) and the capture of frame 1. A capture or a trace line that
   cannot be written (a full disk) is told on standard error, naming the
   file, and ends the run with status 1 (QuitWithStatus). */
void StartScriptedRun(void);

/* --profile's folder, or null when it was not given. */
const char *ScriptedRunProfile(void);

/* True for a run whose input or end is scripted (--script, --frames or
   --capture): without --profile it has no profile (it reads and writes no
   file of the player's), and it shows no message box when it fails. */
bool ScriptedRunIsScripted(void);

/* After the state loop: the real keyboard and mouse back, the trace closed
   (when it could not be written in full: a message and exit status 1), the
   script freed. */
void FinishScriptedRun(void);

#endif
