/*******************************************************************************
 * GameWindow.cpp - Vexlor: the game's window as every program of the game
 * opens it
 *
 * Owns:   the window's start-up settings.
 * Needs:  TREngine, Settings (full screen or a window), ResourcePaths (the
 *         icon).
 * Sections: opening.
 ******************************************************************************/
#include "shell/GameWindow.h"

#include "TREngine.h"
#include "shell/ResourcePaths.h"
#include "shell/Settings.h"

/* ---- opening -------------------------------------------------------------- */

bool OpenGameWindow(const char *title) {
  /* The title and the presentation before the window exists: it opens with
     them, and never shows the engine's own title. */
  TRSysSetWindowTitle(title);
  TRSysSetWindowClass(VEXLOR_WINDOW_CLASS);
  TRToggleFullScreen(SnapshotSettings().fullScreen);
  if (!TRSysInit(nullptr, 1, 1280, 720, 0, 60, nullptr)) return false;
  TRGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
  TRSysSetWindowIcon(RES_ROOT "icon1.ico");
  TRInputShowCursor(0);
  TRSysReset();
  return true;
}
