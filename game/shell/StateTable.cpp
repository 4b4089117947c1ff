/*******************************************************************************
 * StateTable.cpp - which callbacks run for which state
 *
 * Owns:   gStateTable, the empty callback.
 * Needs:  GameStates.h, the screens' records (title, level select,
 *         instructions and credits: their rows are built from them), Mission
 *         (the missions' callbacks).
 ******************************************************************************/
#include "missions/Mission.h"
#include "screens/LevelSelect.h"
#include "screens/StillScreens.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"

void DoNothing(void) {}

/* A screen's row: its load, init, update, draw, free, and its close as the
   unload. (The screens' records are constant, made before any code runs, so
   the table can be built from them while globals are initialised.) */
static StateCallbacks RowOf(const Screen &screen) {
  return StateCallbacks{screen.load, screen.init, screen.update,
                        screen.draw, screen.free, screen.close};
}

#define PSEUDO_STATE \
  { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
#define MISSION_STATE(N)                                                                   \
  {                                                                                        \
    Mission##N##Load, Mission##N##Init, Mission##N##Update, Mission##N##Draw, MissionFree, \
        Mission##N##Unload                                                                 \
  }

StateCallbacks gStateTable[GS_STATE_TABLE_SIZE] = {
    RowOf(gLevelSelectScreen),  /* GS_LEVEL_SELECT */
    RowOf(gInstructionsScreen), /* GS_INSTRUCTIONS */
    RowOf(gCreditsScreen),      /* GS_CREDITS      */
    MISSION_STATE(1),           /* GS_MISSION_1    */
    MISSION_STATE(2),           /* GS_MISSION_2    */
    MISSION_STATE(3),           /* GS_MISSION_3    */
    PSEUDO_STATE,               /* GS_RESTART      */
    PSEUDO_STATE,               /* GS_QUIT         */
    PSEUDO_STATE,               /* 8, not assigned */
    PSEUDO_STATE,               /* 9, not assigned */
    RowOf(gTitleScreen),        /* GS_SPLASH       */
};
