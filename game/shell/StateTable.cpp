/*******************************************************************************
 * StateTable.cpp - which callbacks run for which state
 *
 * Owns:   gStateTable, the empty callback and the update shared by the still
 *         screens (instructions, credits).
 * Needs:  GameStates.h, TREngine (input), the screens' callbacks (title,
 *         level select, instructions and credits), Mission (the missions'
 *         callbacks).
 ******************************************************************************/
#include "TREngine.h"
#include "missions/Mission.h"
#include "screens/LevelSelect.h"
#include "screens/StillScreens.h"
#include "screens/TitleScreen.h"
#include "shell/GameStates.h"

void DoNothing(void) {}

/* Enter (pressed this frame, not the frame before) returns to the title;
   nothing else happens. The instructions and credits screens' update. */
void UpdateStillScreen(void) {
  if (TRInputCheckTriggered(TR_KEY_RETURN)) gGameStateNext = GS_SPLASH;
}

#define PSEUDO_STATE \
  { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
#define MISSION_STATE(N)                                                                   \
  {                                                                                        \
    Mission##N##Load, Mission##N##Init, Mission##N##Update, Mission##N##Draw, MissionFree, \
        Mission##N##Unload                                                                 \
  }

StateCallbacks gStateTable[GS_STATE_TABLE_SIZE] = {
    {LevelSelectLoad, LevelSelectInit, LevelSelectUpdate, LevelSelectDraw, LevelSelectFree,
     LevelSelectUnload}, /* GS_LEVEL_SELECT */
    {InstructionsLoad, InstructionsInit, UpdateStillScreen, InstructionsDraw, DoNothing,
     InstructionsUnload}, /* GS_INSTRUCTIONS */
    {CreditsLoad, CreditsInit, UpdateStillScreen, CreditsDraw, DoNothing,
     CreditsUnload},                                                        /* GS_CREDITS */
    MISSION_STATE(1),                                                       /* GS_MISSION_1 */
    MISSION_STATE(2),                                                       /* GS_MISSION_2 */
    MISSION_STATE(3),                                                       /* GS_MISSION_3 */
    PSEUDO_STATE,                                                           /* GS_RESTART      */
    PSEUDO_STATE,                                                           /* GS_QUIT         */
    PSEUDO_STATE,                                                           /* 8, not assigned */
    PSEUDO_STATE,                                                           /* 9, not assigned */
    {TitleLoad, TitleInit, TitleUpdate, TitleDraw, DoNothing, TitleUnload}, /* GS_SPLASH */
};
