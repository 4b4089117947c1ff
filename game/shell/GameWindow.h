/*******************************************************************************
 * GameWindow.h - Vexlor: the game's window as every program of the game opens it
 *
 * Owns:   the opening of the 1280x720 window with its OpenGL renderer and the
 *         settings the game starts with.
 * Needs:  TREngine (system, graphics, input), Settings (full screen).
 * Sections: opening.
 *
 * The game, its benchmark and its soak tool open the same window, so that
 * what they measure and check is what a player sees.
 ******************************************************************************/
#ifndef VEXLOR_GAME_WINDOW_H
#define VEXLOR_GAME_WINDOW_H

/* ---- opening -------------------------------------------------------------- */

/* The window's class (WM_CLASS), which the desktop entry's StartupWMClass
   names (CMake sets both from one value). */
#ifndef VEXLOR_WINDOW_CLASS
#define VEXLOR_WINDOW_CLASS "Vexlor"
#endif

/* Opens the 1280x720 window at 60 frames a second with a black background,
   the given title, the game's window class and icon, windowed or in full screen as the
   settings say (windowed unless StartWithSettings said otherwise), the
   system cursor hidden
   (the game draws its own) and the frame clock started. False when no window
   with an OpenGL renderer could be made; the caller says so and ends.
   Called by the entry point, the benchmark and the soak tool. */
bool OpenGameWindow(const char *title);

#endif
