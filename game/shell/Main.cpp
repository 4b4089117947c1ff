/*******************************************************************************
 * Main.cpp - Vexlor's entry point
 *
 * Owns:   start-up of the sound system, the player's settings, the engine
 *         and the window, the state loop's run and the shutdown.
 * Needs:  TREngine, GameStates (the loop), GameWindow (the window), Audio
 *         (starting and closing the sound system), ScriptedRun (the
 *         command-line options), ResourceFolder (the check that the game was
 *         started where it finds its resources), Failure (where a failed
 *         start is said), ProfileFolder and SettingsFile (the settings kept
 *         in the player's profile).
 * Sections: entry point.
 *
 * Options (for scripted runs, traces, screenshots and recordings; a player
 * needs none but --record; see ScriptedRun.h):
 *   --mission N       start in mission N (1 to 3) instead of the title
 *   --script FILE     keyboard and mouse from FILE, on the fixed frame step
 *                     (the run ends by itself only with --frames)
 *   --trace FILE      one JSON line per frame
 *   --frames N        quit after N frames, on the fixed frame step
 *   --capture N PATH  save frame N (counting from 1) as a PNG file
 *   --draw-every N    draw only every Nth frame and the captured ones; the
 *                     game runs the same (long runs on a slow renderer)
 *   --profile DIR     the player's files (settings.ini, progress.ini) in DIR instead of
 *                     the XDG folders; a run with --script, --frames or
 *                     --capture without it reads and writes none
 *   --record FILE     the run's input written to FILE as a script, from the
 *                     first frame to the last; --script FILE plays the
 *                     same run back
 *   --help            every option with one line; --version the version
 ******************************************************************************/
#include <stdio.h>

#include "TREngine.h"
#include "shell/Audio.h"
#include "shell/Failure.h"
#include "shell/GameStates.h"
#include "shell/GameWindow.h"
#include "shell/ProfileFolder.h"
#include "shell/ProgressFile.h"
#include "shell/ResourceFolder.h"
#include "shell/ScriptedRun.h"
#include "shell/SettingsFile.h"

/* ---- entry point ------------------------------------------------------------------ */
int main(int argc, char **argv) {
  /* --help and --version answer before anything starts. */
  const int answered = AnswerInfoOption(argc, argv);
  if (answered >= 0) return answered;
  /* The sound system first of all: SDL's clock starts with it, and a trace's
     realTime counts from there. */
  InitAudio();
  const int refused = PrepareScriptedRun(argc, argv);
  if (refused) return refused;
  ChooseFailureBoxes(ScriptedRunIsScripted());
  if (!CheckResourceFolder()) {
    FinishScriptedRun();
    CloseAudio();
    return 1;
  }
  ChooseProfileFolders(ScriptedRunProfile(), ScriptedRunIsScripted());
  StartSettingsFromProfile();
  StartProgressFromProfile();

  if (!OpenGameWindow("Vexlor")) {
    /* A window destroyed by another program before the game could draw in
       it ends the game as one destroyed later does: normally (status 0),
       said in one line. */
    if (TRSysWasWindowDestroyed()) {
      fputs(
          "Vexlor: the window was destroyed by another program before the game could start in it; "
          "the game ends.\n",
          stderr);
      FinishScriptedRun();
      TRSysExit();
      CloseAudio();
      return 0;
    }
    ReportFailure(
        "Vexlor cannot start: no window with an OpenGL renderer could be opened.\n"
        "It needs a graphical desktop (an X11 or XWayland display) and OpenGL 2.0.\n");
    FinishScriptedRun();
    TRSysExit();
    CloseAudio();
    return 1;
  }
  StartScriptedRun();

  const GameStateId first = ScriptedRunFirstState();
  gGameStatePrev = first;
  gGameStateCurr = first;
  gGameStateNext = first;
  RunGameStateLoop();

  FinishScriptedRun();
  TRSysExit();
  CloseAudio();
  return gGameExitStatus;
}
