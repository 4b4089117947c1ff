/*******************************************************************************
 * LevelSelect.cpp - Vexlor: the world map: choosing a mission or going back
 * to the title.
 *
 * Owns:   the level select's record, its selection and choice, its pictures
 *         and objects, the nudge position, the music and the select sound,
 *         the progress plates under the mission icons with their font and
 *         the best times' text.
 * Needs:  ScreenStack (keys, the pointer moved), MenuPictures (the pointer
 *         on a target), Audio, GameStates, GameClock, ProgressFile (the
 *         progress shown), MissionStats (the time's text), TRInput (key
 *         codes), TRGraphics, TRGfxFont.
 * Sections: globals, table, load, free and unload, init, update, draw,
 *           snapshot, the record.
 ******************************************************************************/
#include "screens/LevelSelect.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "shell/Audio.h"
#include "shell/GameClock.h"
#include "shell/GameStates.h"
#include "shell/ProgressFile.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
static int sSelection = LEVEL_TARGET_MISSION_1;
static bool sChosen = false;

GameObject gLevelBackground = {};
GameObject gLevelOverlay = {};
GameObject gLevelBackArrow = {};
GameObject gLevelIcons[3] = {};
GameObject gLevelSightVertical = {};
GameObject gLevelSightHorizontal = {};
GameObject gLevelDescription = {};
float gLevelNudgeX = 0.0f, gLevelNudgeY = 0.0f;

/* Under each mission icon, its progress: not yet won, or won with the best
   rating (the plate's frame) and the best time (printed on it). */
static GameObject sPlates[3] = {};
static char sBestTimes[3][16];
static int sPlateFont = 0; /* TRGfxCreateFont handle, 0 for none */

static Sound *sLevelMusic = nullptr;
static Sound *sSelectSound = nullptr;

/* ---- table ---------------------------------------------------------------- */
enum {
  LEVEL_PICTURE_MAP,
  LEVEL_PICTURE_BLACK,
  LEVEL_PICTURE_ARROW,
  LEVEL_PICTURE_MISSION_1,
  LEVEL_PICTURE_MISSION_2,
  LEVEL_PICTURE_MISSION_3,
  LEVEL_PICTURE_SIGHT,
  LEVEL_PICTURE_DESCRIPTION,
  LEVEL_PICTURE_PROGRESS,
  LEVEL_PICTURE_COUNT
};

static Archetype sLevelRecords[LEVEL_PICTURE_COUNT] = {};

static const MenuPicture LEVEL_PICTURES[LEVEL_PICTURE_COUNT] = {
    {RES_IMG "worldmapBG.jpg", 1.0f, 1.0f},
    {RES_IMG "BlackScreen.png", 1.0f, 1.0f},
    {RES_IMG "BackButtonArrow.png", 0.5f, 1.0f}, /* two frames side by side */
    {RES_IMG "AssasLevel.png", 1.0f, 1.0f},
    {RES_IMG "SaboLevel.png", 1.0f, 1.0f},
    {RES_IMG "ReconLevel.png", 1.0f, 1.0f},
    {RES_IMG "quest1.png", 1.0f, 1.0f},
    {RES_IMG "LvlSelDescription.png", 1.0f, 0.33333334f}, /* three descriptions */
    {RES_IMG "Progress.png", 0.25f, 1.0f},                /* not won, then won as each rating */
};

/* Per target: where the sight lines cross, the description's band, and the
   state a choice leads to (index 0 unused). */
struct LevelTarget {
  float sightX, sightY;
  float descriptionV;
  GameStateId next;
};

static const LevelTarget LEVEL_TARGETS[LEVEL_TARGET_COUNT + 1] = {
    {0, 0, 0, GS_SPLASH},
    {-580.0f, 300.0f, 0.0f, GS_SPLASH},
    {-350.0f, 118.0f, 0.0f, GS_MISSION_1},
    {10.0f, 10.0f, 0.66666f, GS_MISSION_2},
    {268.0f, 87.0f, 0.33333f, GS_MISSION_3},
};

static const float LEVEL_ICON_X[3] = {-240.0f, 120.0f, 380.0f};
static const float LEVEL_ICON_Y[3] = {100.0f, -10.0f, 70.0f};
static const float LEVEL_ICON_SIZE = 300.0f;
static const float LEVEL_ICON_PULSE_MAX = 335.0f;
static const float LEVEL_SCREEN_WIDTH = 1281.0f;
static const float LEVEL_SCREEN_HEIGHT = 721.0f;
static const float LEVEL_NUDGE_REACH_SQUARED = 170.0f; /* about 13 units */
static const float LEVEL_NUDGE_SPEED = 40.0f;          /* units a second  */
static const float LEVEL_ARROW_FRONT_U = 0.0f;
static const float LEVEL_ARROW_BACK_U = 0.5f;
static const float LEVEL_PLATE_BELOW = 165.0f; /* the plate's centre under its icon's */
static const float LEVEL_PLATE_WIDTH = 240.0f;
static const float LEVEL_PLATE_HEIGHT = 64.0f;
static const float LEVEL_PLATE_TIME_X = 100.0f; /* the time's text from the plate's left */
static const float LEVEL_PLATE_TIME_Y = 19.0f;  /* its baseline under the plate's centre */
static const int LEVEL_PLATE_FONT_HEIGHT = 18;
#define LEVEL_PLATE_FONT_FACE "Agency FB" /* the missions' font */

/* ---- load, free and unload ------------------------------------------------ */

/* The nine pictures, the plates' font, the level-select music (looping, at
   gVolume) and the select sound. GS_LEVEL_SELECT's load. */
static void LevelSelectLoad(void) {
  LoadMenuPictures(sLevelRecords, LEVEL_PICTURES, LEVEL_PICTURE_COUNT);
  sPlateFont = TRGfxCreateFont(LEVEL_PLATE_FONT_FACE, LEVEL_PLATE_FONT_HEIGHT, true, false);
  StartMusic(&sLevelMusic, RES_AUDIO "LevelSel.ogg");
  CreateSound(&sSelectSound, RES_AUDIO "select.ogg");
}

/* Stops and releases the music. GS_LEVEL_SELECT's free. */
static void LevelSelectFree(void) { StopMusic(&sLevelMusic); }

/* Releases the pictures and gives back the font. GS_LEVEL_SELECT's unload. */
static void LevelSelectUnload(void) {
  FreeMenuPictures(sLevelRecords, LEVEL_PICTURE_COUNT);
  if (sPlateFont != 0) TRGfxDestroyFont(sPlateFont);
  sPlateFont = 0;
}

/* ---- init ----------------------------------------------------------------- */

/* Each mission's plate under its icon, showing the progress as the map
   opens (only a mission changes it): its frame and the best time's text. */
static void SetUpProgressPlates(void) {
  const GameProgress progress = SnapshotProgress();
  for (int i = 0; i < 3; ++i) {
    const MissionProgress *mission = &progress.missions[i];
    const int frame = mission->won ? mission->bestRating : RATING_NONE;
    SetUpMenuObject(&sPlates[i], &sLevelRecords[LEVEL_PICTURE_PROGRESS], LEVEL_ICON_X[i],
                    LEVEL_ICON_Y[i] - LEVEL_PLATE_BELOW, LEVEL_PLATE_WIDTH, LEVEL_PLATE_HEIGHT,
                    (float)frame * 0.25f, 0);
    BuildObjectTransform(&sPlates[i]);
    sBestTimes[i][0] = 0;
    if (mission->won) FormatPlayTime(mission->bestTime, sBestTimes[i], sizeof sBestTimes[i]);
  }
}

/* Objects at their starting values, mission 1 selected, the progress
   plates, the camera at the origin. GS_LEVEL_SELECT's init. The choice is
   cleared too: a level select left in the middle of its fade must not come
   back already choosing. */
static void LevelSelectInit(void) {
  SetUpMenuObject(&gLevelBackground, &sLevelRecords[LEVEL_PICTURE_MAP], 0, 0, LEVEL_SCREEN_WIDTH,
                  LEVEL_SCREEN_HEIGHT, 0, 0);
  SetUpMenuObject(&gLevelOverlay, &sLevelRecords[LEVEL_PICTURE_BLACK], 0, 0, LEVEL_SCREEN_WIDTH,
                  LEVEL_SCREEN_HEIGHT, 0, 0);
  SetUpMenuObject(&gLevelBackArrow, &sLevelRecords[LEVEL_PICTURE_ARROW], -540, 300, 120, 120, 0, 0);
  for (int i = 0; i < 3; ++i)
    SetUpMenuObject(&gLevelIcons[i], &sLevelRecords[LEVEL_PICTURE_MISSION_1 + i], LEVEL_ICON_X[i],
                    LEVEL_ICON_Y[i], LEVEL_ICON_SIZE, LEVEL_ICON_SIZE, 0, 0);
  SetUpMenuObject(&gLevelSightVertical, &sLevelRecords[LEVEL_PICTURE_SIGHT], -350, 0, 1, 725, 0, 0);
  SetUpMenuObject(&gLevelSightHorizontal, &sLevelRecords[LEVEL_PICTURE_SIGHT], 0, 118, 1285, 1, 0,
                  0);
  SetUpMenuObject(&gLevelDescription, &sLevelRecords[LEVEL_PICTURE_DESCRIPTION], -350, 0, 254,
                  84.666664f, 0, 0);
  sSelection = LEVEL_TARGET_MISSION_1;
  sChosen = false;
  gLevelNudgeX = gLevelBackArrow.x;
  gLevelNudgeY = gLevelBackArrow.y;
  SetUpProgressPlates();
  TRGfxSetCamPosition(0, 0); /* the world window becomes +-640 by +-360 */
}

/* ---- update --------------------------------------------------------------- */

/* The selected mission's icon swings between 300 and about 335 units; the
   others (all three with the back arrow selected) shrink back to 300. The
   phase lives in the icon's timer: 0 growing, 1 shrinking. */
static void PulseIcons(void) {
  for (int i = 0; i < 3; ++i) {
    GameObject *icon = &gLevelIcons[i];
    if (sSelection == LEVEL_TARGET_MISSION_1 + i) {
      if (icon->scaleX < LEVEL_ICON_PULSE_MAX && icon->timer == 0.0) {
        icon->scaleX += 1.0f;
        icon->scaleY += 1.0f;
      } else {
        icon->timer = 1.0;
      }
      if (icon->scaleX > LEVEL_ICON_SIZE && icon->timer == 1.0) {
        icon->scaleX -= 1.0f;
        icon->scaleY -= 1.0f;
      } else {
        icon->timer = 0.0;
      }
    } else if (icon->scaleX > LEVEL_ICON_SIZE) {
      icon->timer = 0.0;
      icon->scaleX -= 1.0f;
      icon->scaleY -= 1.0f;
    }
  }
}

/* With the back arrow selected its front frame slides left about 13 units,
   snaps back and slides again; otherwise it rests on the arrow. */
static void NudgeBackArrow(float dt) {
  const float dx = gLevelNudgeX - gLevelBackArrow.x;
  const float dy = gLevelNudgeY - gLevelBackArrow.y;
  if (sSelection == LEVEL_TARGET_BACK && dx * dx + dy * dy < LEVEL_NUDGE_REACH_SQUARED) {
    gLevelNudgeX -= LEVEL_NUDGE_SPEED * dt;
  } else {
    gLevelNudgeX = gLevelBackArrow.x;
    gLevelNudgeY = gLevelBackArrow.y;
  }
}

/* The target under the mouse's pointer, 0 for none: the back arrow, or of
   the mission icons that overlap it the one whose centre is nearest. */
static int LevelTargetUnderPointer(void) {
  if (PointerOnObject(&gLevelBackArrow)) return LEVEL_TARGET_BACK;
  int target = 0;
  float nearest = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (!PointerOnObject(&gLevelIcons[i])) continue;
    const float distance = PointerDistanceSquared(&gLevelIcons[i]);
    if (target == 0 || distance < nearest) {
      target = LEVEL_TARGET_MISSION_1 + i;
      nearest = distance;
    }
  }
  return target;
}

/* One frame of the map. GS_LEVEL_SELECT's update. Left and Right (or the
   pointer moved onto a target) select, Enter, Space or a click on a target
   choose, Escape chooses the way back to the title. None of these choose in
   a frame after the pause menu's options page or quit question was open
   (TakeCarriedPress), so the press that sent the game here does not also
   choose. */
static void LevelSelectUpdate(void) {
  const float dt = (float)GameFrameTime();

  const int pointed = sChosen ? 0 : LevelTargetUnderPointer();
  if (!sChosen) {
    bool moved = false;
    sSelection = StepMenuSelection(sSelection, TR_KEY_LEFT, TR_KEY_RIGHT, LEVEL_TARGET_BACK,
                                   LEVEL_TARGET_MISSION_3, pointed, 0, &moved);
    if (moved) PlayMenuMove(sSelectSound);
  }
  const bool carried = TakeCarriedPress();
  if (!carried && !sChosen) {
    if (TakeScreenKey(TR_KEY_RETURN) || TakeScreenKey(TR_KEY_SPACE)) {
      sChosen = true;
    } else if (TakeScreenKey(TR_KEY_ESCAPE)) { /* back to the title, as the arrow */
      sSelection = LEVEL_TARGET_BACK;
      sChosen = true;
    } else if (pointed && ScreenKeyTriggered(TR_KEY_LBUTTON) && TakeScreenKey(TR_KEY_LBUTTON)) {
      sSelection = pointed;
      sChosen = true;
    }
  }
  if (sChosen) {
    gLevelOverlay.transparency += dt;
    if (gLevelOverlay.transparency >= 1.0f) {
      sChosen = false;
      gGameStateNext = LEVEL_TARGETS[sSelection].next;
    }
  }

  gLevelSightVertical.x = LEVEL_TARGETS[sSelection].sightX;
  gLevelSightHorizontal.y = LEVEL_TARGETS[sSelection].sightY;
  PulseIcons();

  if (gLevelOverlay.transparency > 0.0f && !sChosen) {
    gLevelOverlay.transparency -= dt;
    if (gLevelOverlay.transparency < 0.0f) gLevelOverlay.transparency = 0.0f;
  }
  NudgeBackArrow(dt);

  BuildObjectTransform(&gLevelBackground);
  BuildObjectTransform(&gLevelOverlay);
  BuildObjectTransform(&gLevelBackArrow);
  for (int i = 0; i < 3; ++i) BuildObjectTransform(&gLevelIcons[i]);
  BuildObjectTransform(&gLevelSightVertical);
  BuildObjectTransform(&gLevelSightHorizontal);
}

/* ---- draw ----------------------------------------------------------------- */

/* The plates under the icons and, on each won mission's, its best time in
   white in the missions' font. */
static void DrawProgressPlates(void) {
  for (int i = 0; i < 3; ++i) DrawGameObject(&sPlates[i]);
  if (sPlateFont == 0) return;
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
  TRGfxSetTransparency(1.0f);
  for (int i = 0; i < 3; ++i) {
    const GameObject *plate = &sPlates[i];
    TRGfxPrint(sPlateFont, sBestTimes[i],
               (int)(plate->x - LEVEL_PLATE_WIDTH / 2.0f + LEVEL_PLATE_TIME_X),
               (int)(plate->y - LEVEL_PLATE_TIME_Y), 0.92f, 0.94f, 0.96f);
  }
}

/* Map, sight lines, the arrow's back frame in place and its front frame at
   the nudge, the icons, their progress plates, the selected mission's
   description below-left of its icon, and the overlay. GS_LEVEL_SELECT's
   draw. */
static void LevelSelectDraw(void) {
  DrawGameObject(&gLevelBackground);
  DrawGameObject(&gLevelSightVertical);
  DrawGameObject(&gLevelSightHorizontal);

  gLevelBackArrow.texOffsetU = LEVEL_ARROW_BACK_U;
  DrawGameObject(&gLevelBackArrow);
  gLevelBackArrow.texOffsetU = LEVEL_ARROW_FRONT_U;
  BuildObjectTransformAt(&gLevelBackArrow, gLevelNudgeX, gLevelNudgeY);
  DrawGameObject(&gLevelBackArrow);
  BuildObjectTransform(&gLevelBackArrow);

  for (int i = 0; i < 3; ++i) DrawGameObject(&gLevelIcons[i]);
  DrawProgressPlates();

  if (sSelection >= LEVEL_TARGET_MISSION_1 && sSelection <= LEVEL_TARGET_MISSION_3) {
    const GameObject *icon = &gLevelIcons[sSelection - LEVEL_TARGET_MISSION_1];
    gLevelDescription.texOffsetV = LEVEL_TARGETS[sSelection].descriptionV;
    BuildObjectTransformAt(&gLevelDescription, icon->x - 40.0f, icon->y - 80.0f);
    DrawGameObject(&gLevelDescription);
  }
  DrawGameObject(&gLevelOverlay);
}

/* ---- snapshot ------------------------------------------------------------- */
LevelSelectSnapshot SnapshotLevelSelect(void) {
  return LevelSelectSnapshot{sSelection, sChosen, gLevelOverlay.transparency};
}

/* ---- the record ----------------------------------------------------------- */
// clang-format off
const Screen gLevelSelectScreen = {
    "level select",
    LevelSelectLoad,   /* load */
    LevelSelectInit,   /* init */
    LevelSelectUpdate, /* update */
    LevelSelectDraw,   /* draw */
    nullptr,           /* late */
    LevelSelectFree,   /* free */
    LevelSelectUnload, /* close */
    false,             /* answersEnter */
};
// clang-format on
