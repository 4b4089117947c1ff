/*******************************************************************************
 * SoakScreens.h - vexlor-soak: which screen the game shows, and the keys a
 * player presses to leave it by a chosen way
 *
 * Owns:   the screen ids, their names and classes, the ways out of each
 *         screen with their weights, the routes between screens, the guided
 *         key.
 * Needs:  GameStates (the running state, the pause flag), the snapshots of
 *         TitleScreen, LevelSelect and PauseMenu (what tells the screens
 *         apart and where their highlight is), OptionsScreen and
 *         QuitConfirmation (their entries), TRInput (key codes).
 * Sections: screens, ways out, routes, the guided key.
 *
 * A screen is finer than a game state: the title shows its splash logo, its
 * menu or the options page over it, and a mission runs, or is paused on the
 * bare pause menu, its instructions page, the options screen, the quit
 * confirmation or the restart fade.
 ******************************************************************************/
#ifndef SOAK_SCREENS_H
#define SOAK_SCREENS_H

/* ---- screens ---------------------------------------------------------------- */
enum {
  SOAK_SCREEN_SPLASH,
  SOAK_SCREEN_TITLE,
  SOAK_SCREEN_LEVEL_SELECT,
  SOAK_SCREEN_INSTRUCTIONS,
  SOAK_SCREEN_CREDITS,
  SOAK_SCREEN_TITLE_OPTIONS, /* the options page over the title */
  SOAK_SCREEN_MISSION_1,
  SOAK_SCREEN_MISSION_2,
  SOAK_SCREEN_MISSION_3,
  SOAK_SCREEN_PAUSE,
  SOAK_SCREEN_PAUSE_INSTRUCTIONS,
  SOAK_SCREEN_OPTIONS,
  SOAK_SCREEN_QUIT_CONFIRM,
  SOAK_SCREEN_RESTART_FADE,
  SOAK_SCREEN_COUNT,
  SOAK_SCREEN_NONE = -1 /* a state the game never shows (a fault) */
};

/* The screen the game shows now, from the running state and the snapshots
   of the title and the pause menu; SOAK_SCREEN_NONE for anything else. */
int CurrentSoakScreen(void);

/* A short name ("mission 2", "options", ...), or "none". */
const char *SoakScreenName(int screen);

/* True for the three running missions (the stream walks and aims there);
   every other screen is a menu (arrows and Enter). */
bool SoakScreenIsMission(int screen);

/* ---- ways out ------------------------------------------------------------------
 * Each screen has one or more ways out, numbered from 0; a way is picked
 * with the weights below, so every screen after it is reached:
 *   splash           0 Enter (the logo fades out)
 *   title            0..4 the menu items (level select, credits,
 *                    instructions, options, exit)
 *   title options    0 Escape, 1 the back entry
 *   level select     0..3 the targets (back arrow, missions 1 to 3)
 *   instructions,
 *   credits          0 Enter
 *   mission          0 Escape (pause)
 *   pause            0..4 the entries (resume, instructions, options,
 *                    restart, quit)
 *   pause page       0 Escape
 *   options          0 Escape, 1 the back entry
 *   quit confirm     0 yes, 1 Escape, 2 no
 *   restart fade     0 wait for it, 1 Escape (resume, calling it off) */

/* The number of ways out of a screen (0 for SOAK_SCREEN_NONE). */
int SoakScreenWays(int screen);

/* The weight of a way (how often the soak takes it). */
int SoakWayWeight(int screen, int way);

/* A short name of a way out ("the quit entry", ...). */
const char *SoakWayName(int screen, int way);

/* ---- routes ---------------------------------------------------------------------- */

/* The way out of the screen showing that begins the shortest route (the
   fewest ways out taken) to the target screen, through the screens the ways
   lead to; -1 when the target is the screen showing or cannot be reached
   from it (the splash logo shows once a run). The pause menu's screens
   belong to the mission running: from mission 1's pause menu, mission 2 is
   reached by quitting to the level select. */
int SoakRouteWay(int screen, int target);

/* ---- the guided key ------------------------------------------------------------- */

/* The key to tap now to leave the screen by the way given: an arrow toward
   the entry, then Enter; Escape; or 0 while nothing is to be pressed (a fade
   runs). Tapped on its own, with every key up the frame before, it is what a
   player's press would be. */
unsigned int SoakGuidedKey(int screen, int way);

#endif
