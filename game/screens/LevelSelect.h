/*******************************************************************************
 * LevelSelect.h - Vexlor: the level select (GS_LEVEL_SELECT): the world map
 * with the back arrow and the three mission icons, the sight lines over the
 * selected one, its pulse and description, and its own music
 *
 * Owns:   the level select's pictures and objects, its selection and choice,
 *         the back arrow's nudge, its music and select sound.
 * Needs:  MenuPictures, Audio (music protocol, PlayMenuMove), PauseMenu
 *         (gMenuEnterArmed), GameStates, GameClock, TRInput, TRGraphics.
 * Sections: targets, globals, callbacks.
 *
 * World coordinates on this screen are window pixels from its centre: the
 * camera sits at the origin.
 ******************************************************************************/
#ifndef VEXLOR_LEVEL_SELECT_H
#define VEXLOR_LEVEL_SELECT_H

#include "shell/GameObject.h"

/* ---- targets (left to right) ---------------------------------------------- */
enum {
  LEVEL_TARGET_BACK = 1,      /* GS_SPLASH    */
  LEVEL_TARGET_MISSION_1 = 2, /* GS_MISSION_1 */
  LEVEL_TARGET_MISSION_2 = 3, /* GS_MISSION_2 */
  LEVEL_TARGET_MISSION_3 = 4, /* GS_MISSION_3 */
  LEVEL_TARGET_COUNT = 4
};

/* ---- globals -------------------------------------------------------------- */
extern int gLevelSelection; /* 1..4, mission 1 (2) at every entry          */
extern bool gLevelChosen;   /* Enter or Space was pressed: the fade runs   */

extern GameObject gLevelBackground;
extern GameObject gLevelOverlay;
extern GameObject gLevelBackArrow;
extern GameObject gLevelIcons[3]; /* missions 1, 2, 3                    */
extern GameObject gLevelSightVertical;
extern GameObject gLevelSightHorizontal;
extern GameObject gLevelDescription;
extern float gLevelNudgeX, gLevelNudgeY; /* where the arrow's front frame is */

/* ---- callbacks (the GS_LEVEL_SELECT row) ---------------------------------- */
void LevelSelectLoad(void);
void LevelSelectInit(void);
void LevelSelectUpdate(void);
void LevelSelectDraw(void);
void LevelSelectFree(void);
void LevelSelectUnload(void);

#endif
