/*******************************************************************************
 * GameWindow.cpp - Vexlor: the game's window as every program of the game
 * opens it
 *
 * Owns:   the window's start-up settings.
 * Needs:  TREngine, Settings (full screen or a window).
 * Sections: opening.
 ******************************************************************************/
#include "shell/GameWindow.h"

#include "TREngine.h"
#include "shell/Settings.h"

/* ---- opening -------------------------------------------------------------- */

bool OpenGameWindow(const char *title) {
  if (!TRSysInit(nullptr, 1, 1280, 720, 0, 60, nullptr)) return false;
  TRGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
  TRSysSetWindowTitle(title);
  TRSysSetWindowIcon("icon1.ico");
  TRToggleFullScreen(SnapshotSettings().fullScreen);
  TRInputShowCursor(0);
  TRSysReset();
  return true;
}
