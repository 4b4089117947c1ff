/*******************************************************************************
 * LevelSelect.h - Vexlor: the level select (GS_LEVEL_SELECT): the world map
 * with the back arrow and the three mission icons, the sight lines over the
 * selected one, its pulse and description, and its own music
 *
 * Owns:   the level select's screen record (the GS_LEVEL_SELECT row), its
 *         pictures and objects, its selection and choice, the back arrow's
 *         nudge, its music and select sound.
 * Needs:  ScreenStack (the record, the keys, the carried press),
 *         MenuPictures, Audio (music protocol, PlayMenuMove), GameStates,
 *         GameClock, TRGraphics.
 * Sections: targets, the screen, globals, snapshot.
 *
 * World coordinates on this screen are window pixels from its centre: the
 * camera sits at the origin.
 ******************************************************************************/
#ifndef VEXLOR_LEVEL_SELECT_H
#define VEXLOR_LEVEL_SELECT_H

#include "screens/ScreenStack.h"
#include "shell/GameObject.h"

/* ---- targets (left to right) ---------------------------------------------- */
enum {
  LEVEL_TARGET_BACK = 1,      /* GS_SPLASH    */
  LEVEL_TARGET_MISSION_1 = 2, /* GS_MISSION_1 */
  LEVEL_TARGET_MISSION_2 = 3, /* GS_MISSION_2 */
  LEVEL_TARGET_MISSION_3 = 4, /* GS_MISSION_3 */
  LEVEL_TARGET_COUNT = 4
};

/* ---- the screen ----------------------------------------------------------- */

/* Left and Right (or the pointer moved onto a target) move between the
   targets with the select sound; Enter, Space or a left click on a target
   chooses, Escape (the pad's B) goes back to the title as the back arrow
   does (none of them in a frame told TakeCarriedPress: the press may be the
   one that answered the pause menu's options page or quit question and sent
   the game here); the fade to black, then the chosen target's state. */
extern const Screen gLevelSelectScreen;

/* ---- globals -------------------------------------------------------------- */
extern GameObject gLevelBackground;
extern GameObject gLevelOverlay;
extern GameObject gLevelBackArrow;
extern GameObject gLevelIcons[3]; /* missions 1, 2, 3                    */
extern GameObject gLevelSightVertical;
extern GameObject gLevelSightHorizontal;
extern GameObject gLevelDescription;
extern float gLevelNudgeX, gLevelNudgeY; /* where the arrow's front frame is */

/* ---- snapshot ------------------------------------------------------------- */
struct LevelSelectSnapshot {
  int selection; /* LEVEL_TARGET_*, mission 1 at every entry           */
  bool chosen;   /* Enter or Space was pressed: the fade runs          */
  float fade;    /* the black overlay's transparency                   */
};

/* What the level select shows. Read by the trace, the soak and the tests. */
LevelSelectSnapshot SnapshotLevelSelect(void);

#endif
