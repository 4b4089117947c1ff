/*******************************************************************************
 * StateTable.cpp - which callbacks run for which state
 *
 * Owns:   gStateTable, the empty callback and the update shared by the still
 *         screens (instructions, credits).
 * Needs:  GameStates.h, Mission (the missions' callbacks), TREngine (input).
 *
 * Screens not built yet run the empty callback in every place, so the loop
 * and the states already built work around them.
 ******************************************************************************/
#include "TREngine.h"
#include "missions/Mission.h"
#include "shell/GameStates.h"

void DoNothing(void) {}

/* Enter (pressed this frame, not the frame before) returns to the title;
   nothing else happens. The instructions and credits screens' update. */
void UpdateStillScreen(void) {
  if (TRInputCheckTriggered(TR_KEY_RETURN)) gGameStateNext = GS_SPLASH;
}

#define EMPTY_STATE {DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing}
#define STILL_SCREEN {DoNothing, DoNothing, UpdateStillScreen, DoNothing, DoNothing, DoNothing}
#define PSEUDO_STATE {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}
#define MISSION_STATE(N) \
  {Mission##N##Load, Mission##N##Init, Mission##N##Update, Mission##N##Draw, MissionFree, Mission##N##Unload}

StateCallbacks gStateTable[GS_STATE_TABLE_SIZE] = {
    EMPTY_STATE,  /* GS_LEVEL_SELECT */
    STILL_SCREEN, /* GS_INSTRUCTIONS */
    STILL_SCREEN, /* GS_CREDITS      */
    MISSION_STATE(1), /* GS_MISSION_1 */
    MISSION_STATE(2), /* GS_MISSION_2 */
    MISSION_STATE(3), /* GS_MISSION_3 */
    PSEUDO_STATE, /* GS_RESTART      */
    PSEUDO_STATE, /* GS_QUIT         */
    PSEUDO_STATE, /* 8, not assigned */
    PSEUDO_STATE, /* 9, not assigned */
    EMPTY_STATE,  /* GS_SPLASH       */
};
