/*******************************************************************************
 * Main.cpp - Vexlor's entry point
 *
 * Owns:   start-up of the engine and the window, the state loop's run, the
 *         shutdown, and the scripted-run options.
 * Needs:  TREngine, GameStates (the loop), Audio (closing the sound system).
 * Sections: scripted runs, entry point.
 *
 * Options (for scripted runs and screenshots; a player needs none):
 *   --frames N        quit after N frames, on the deterministic frame clock
 *   --capture N PATH  save frame N (counting from 1) as a PNG file
 ******************************************************************************/
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TREngine.h"
#include "shell/Audio.h"
#include "shell/GameStates.h"

/* ---- scripted runs ----------------------------------------------------------- */
static long sQuitAfterFrames = -1;
static long sCaptureFrame = -1;
static const char *sCapturePath = nullptr;
static long sFramesDone = 0;

/* After every frame: asks for GS_QUIT once the scripted frame count is
   reached, and arms the capture for the frame that comes next. */
static void FinishScriptedFrame(void) {
  sFramesDone += 1;
  if (sCapturePath && sFramesDone + 1 == sCaptureFrame) TRGfxCaptureNextFrame(sCapturePath);
  if (sQuitAfterFrames >= 0 && sFramesDone >= sQuitAfterFrames) gGameStateNext = GS_QUIT;
}

/* Reads the options; false (after a message) when they make no sense. */
static bool ReadRunOptions(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    char *end = nullptr;
    bool ok = false;
    if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      sQuitAfterFrames = strtol(argv[++i], &end, 10);
      ok = *end == 0 && sQuitAfterFrames >= 0;
    } else if (strcmp(argv[i], "--capture") == 0 && i + 2 < argc) {
      sCaptureFrame = strtol(argv[++i], &end, 10);
      sCapturePath = argv[++i];
      ok = *end == 0 && sCaptureFrame >= 1;
    }
    if (!ok) {
      fprintf(stderr, "vexlor: cannot use the option \"%s\"\nusage: vexlor [--frames N] [--capture N PATH]\n", argv[i]);
      return false;
    }
  }
  return true;
}

/* ---- entry point ------------------------------------------------------------------ */
int main(int argc, char **argv) {
  if (!ReadRunOptions(argc, argv)) return 2;

  if (!TRSysInit(nullptr, 1, 1280, 720, 0, 60, nullptr)) {
    fprintf(stderr,
            "Vexlor cannot start: no window with an OpenGL renderer could be opened.\n"
            "It needs a graphical desktop (an X11 or XWayland display) and OpenGL 2.0.\n");
    TRSysExit();
    CloseAudio();
    return 1;
  }
  TRGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
  TRSysSetWindowTitle("Vexlor");
  TRSysSetWindowIcon("icon1.ico");
  TRToogleFullScreen(0);
  TRInputShowCursor(0);
  TRSysReset();

  if (sQuitAfterFrames >= 0 || sCapturePath) {
    TRFrameRateControllerSetFixedStep(1);
    gStateLoopSteps.frameDone = FinishScriptedFrame;
    if (sCaptureFrame == 1) TRGfxCaptureNextFrame(sCapturePath);
  }

  gGameStatePrev = GS_SPLASH;
  gGameStateCurr = GS_SPLASH;
  gGameStateNext = GS_SPLASH;
  RunGameStateLoop();

  TRSysExit();
  CloseAudio();
  return gGameExitStatus;
}
