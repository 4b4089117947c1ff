/*******************************************************************************
 * TitleScreen.cpp - Vexlor: the splash logo, the start screen's fade-in, the
 * five-word menu with its grow-and-slide highlight, the options page opened
 * over it, and the fade to black before the chosen state.
 *
 * Owns:   the title's record, gSplashDone, its selection and choice, its
 *         pictures, objects and select sound.
 * Needs:  ScreenStack (keys, the pointer moved, the options page opened
 *         over it), MenuPictures (the pointer on an item), OptionsScreen,
 *         Audio, GameStates, GameClock, TRInput (key codes), TRGraphics.
 * Sections: globals, table, load and unload, init, update, draw, snapshot,
 *           the record.
 ******************************************************************************/
#include "screens/TitleScreen.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "screens/OptionsScreen.h"
#include "shell/Audio.h"
#include "shell/GameClock.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
bool gSplashDone = false;
static int sSelection = TITLE_ITEM_START;
static bool sChosen = false;

GameObject gTitleLogo = {};
GameObject gTitlePicture = {};
GameObject gTitleItems[TITLE_ITEM_COUNT] = {};
GameObject gTitleOverlay = {};

static Sound *sSelectSound = nullptr;

/* ---- table ---------------------------------------------------------------- */
enum {
  TITLE_PICTURE_LOGO,
  TITLE_PICTURE_WORDS,
  TITLE_PICTURE_BLACK,
  TITLE_PICTURE_START,
  TITLE_PICTURE_COUNT
};

static Archetype sTitleRecords[TITLE_PICTURE_COUNT] = {};

static const MenuPicture TITLE_PICTURES[TITLE_PICTURE_COUNT] = {
    {RES_IMG "MorvaneLogo.png", 1.0f, 1.0f},
    {RES_IMG "StartWord.png", 1.0f, 0.2f}, /* five words stacked */
    {RES_IMG "BlackScreen.png", 1.0f, 1.0f},
    {RES_IMG "StartScreen.jpg", 1.0f, 1.0f},
};

/* The state each item leads to, by item number (the options item opens its
   page over the title and leads to no other state). */
static const GameStateId TITLE_ITEM_STATE[TITLE_ITEM_COUNT + 1] = {
    GS_SPLASH, GS_LEVEL_SELECT, GS_CREDITS, GS_INSTRUCTIONS, GS_SPLASH, GS_QUIT};

static const float TITLE_ITEM_REST_X = -490.0f;
static const float TITLE_ITEM_FIRST_Y = -60.0f; /* the items' centres, 60 apart downwards */
static const float TITLE_ITEM_SPACING = 60.0f;
static const float TITLE_ITEM_BAND_V = 0.2f; /* one word's band of the sheet */
static const float TITLE_ITEM_SELECTED_X = -445.0f;
static const float TITLE_ITEM_SLIDE = 2.5f;
/* 200 x 50 grown by a fifth, worked out in single precision. */
static const MenuEntryLimits TITLE_ITEM_LIMITS = {200.0f, 200.0f * 1.2f, 50.0f, 50.0f * 1.2f};

static const float TITLE_LOGO_SIZE = 640.0f;
static const float TITLE_SCREEN_WIDTH = 1285.0f; /* a little over the window, */
static const float TITLE_SCREEN_HEIGHT = 725.0f; /* so no edge shows          */

/* Logo timing: fade in at half a unit a second, hold, fade out from 2 s on;
   Enter or Space jumps to 3 s, past the hold. */
static const double SPLASH_FADE_IN_UNTIL = 0.1;
static const double SPLASH_FADE_OUT_FROM = 2.0;
static const double SPLASH_SKIP_TO = 3.0;
static const float SPLASH_FADE_RATE = 0.5f;

/* ---- load and unload ------------------------------------------------------ */

/* The four pictures and the select sound. GS_SPLASH's load. */
static void TitleLoad(void) {
  LoadMenuPictures(sTitleRecords, TITLE_PICTURES, TITLE_PICTURE_COUNT);
  CreateSound(&sSelectSound, RES_AUDIO "select.ogg");
}

/* Releases the pictures (the select sound stays, and is given up when the
   next load makes it again). GS_SPLASH's unload. */
static void TitleUnload(void) { FreeMenuPictures(sTitleRecords, TITLE_PICTURE_COUNT); }

/* ---- init ----------------------------------------------------------------- */

/* Objects at their starting values, item 1 selected, the camera at the
   origin. The splash-done flag keeps its value. GS_SPLASH's init. */
static void TitleInit(void) {
  SetUpMenuObject(&gTitleLogo, &sTitleRecords[TITLE_PICTURE_LOGO], 0, 0, TITLE_LOGO_SIZE,
                  TITLE_LOGO_SIZE, 0, 0);
  gTitleLogo.transparency = 0.0f;
  gTitleLogo.timer = 0.0;
  SetUpMenuObject(&gTitlePicture, &sTitleRecords[TITLE_PICTURE_START], 0, 0, TITLE_SCREEN_WIDTH,
                  TITLE_SCREEN_HEIGHT, 0, 0);
  for (int i = 0; i < TITLE_ITEM_COUNT; ++i)
    SetUpMenuObject(&gTitleItems[i], &sTitleRecords[TITLE_PICTURE_WORDS], TITLE_ITEM_REST_X,
                    TITLE_ITEM_FIRST_Y - TITLE_ITEM_SPACING * (float)i, 200, 50, 0,
                    TITLE_ITEM_BAND_V * (float)i);
  SetUpMenuObject(&gTitleOverlay, &sTitleRecords[TITLE_PICTURE_BLACK], 0, 0, TITLE_SCREEN_WIDTH,
                  TITLE_SCREEN_HEIGHT, 0, 0);
  sSelection = TITLE_ITEM_START;
  sChosen = false;
  TRGfxSetCamPosition(0, 0); /* the world window becomes +-640 by +-360 */
}

/* ---- update --------------------------------------------------------------- */

/* One frame of the logo: fade in, hold, fade out; Enter, Space or Escape
   starts the fade-out at once. Once it has faded out the splash is done for good. */
static void UpdateSplash(void) {
  const float dt = (float)GameFrameTime();
  if (TakeScreenKey(TR_KEY_RETURN) || TakeScreenKey(TR_KEY_SPACE) || TakeScreenKey(TR_KEY_ESCAPE))
    gTitleLogo.timer = SPLASH_SKIP_TO;
  BuildObjectTransform(&gTitleLogo);
  if (gTitleLogo.transparency < 1.0f && gTitleLogo.timer < SPLASH_FADE_IN_UNTIL)
    gTitleLogo.transparency += SPLASH_FADE_RATE * dt;
  else gTitleLogo.timer += dt;
  if (gTitleLogo.timer >= SPLASH_FADE_OUT_FROM) gTitleLogo.transparency -= SPLASH_FADE_RATE * dt;
  if (gTitleLogo.transparency <= 0.0f) {
    gSplashDone = true;
    gTitleLogo.transparency = 0.0f;
  }
}

/* The highlight: the selected word grows and slides right to its place; the
   others shrink and slide back left (coming to rest 2.5 units left of where
   they started). */
static void AnimateTitleItems(void) {
  for (int i = 0; i < TITLE_ITEM_COUNT; ++i) {
    GameObject *item = &gTitleItems[i];
    const bool selected = i + 1 == sSelection;
    AnimateMenuEntry(item, selected, &TITLE_ITEM_LIMITS);
    if (selected) {
      if (item->x < TITLE_ITEM_SELECTED_X) item->x += TITLE_ITEM_SLIDE;
    } else if (item->x >= TITLE_ITEM_REST_X) {
      item->x -= TITLE_ITEM_SLIDE;
    }
  }
}

/* The item under the mouse's pointer, 0 for none. */
static int TitleItemUnderPointer(void) {
  for (int i = 0; i < TITLE_ITEM_COUNT; ++i)
    if (PointerOnObject(&gTitleItems[i])) return i + 1;
  return 0;
}

/* Acts on the item chosen (by Enter or a click): the options item opens the
   options page over the title (it runs in this frame too), any other starts
   the fade to black before its state. */
static void ChooseTitleItem(int item) {
  sSelection = item;
  if (item == TITLE_ITEM_OPTIONS) OpenScreen(&gOptionsScreen);
  else sChosen = true;
}

/* One frame of the start screen: fade in from black, Up and Down (or the
   pointer moved onto an item) with the select sound, the highlight, Enter
   (or a click on an item): the options page, or the choice; then the fade
   to black and the chosen state once the overlay is opaque. While the page
   is open over it, the keys are the page's and the title only animates. */
static void UpdateStartScreen(void) {
  const float dt = (float)GameFrameTime();
  if (gTitleOverlay.transparency > 0.0f && !sChosen) {
    gTitleOverlay.transparency -= dt;
    if (gTitleOverlay.transparency < 0.0f) gTitleOverlay.transparency = 0.0f;
  }
  const int pointed = sChosen ? 0 : TitleItemUnderPointer();
  if (!sChosen) {
    bool moved = false;
    sSelection = StepMenuSelection(sSelection, TR_KEY_UP, TR_KEY_DOWN, TITLE_ITEM_START,
                                   TITLE_ITEM_EXIT, pointed, 0, &moved);
    if (moved) PlayMenuMove(sSelectSound);
  }
  AnimateTitleItems();

  BuildObjectTransform(&gTitlePicture);
  for (int i = 0; i < TITLE_ITEM_COUNT; ++i) BuildObjectTransform(&gTitleItems[i]);
  BuildObjectTransform(&gTitleOverlay);

  if (!sChosen && TakeScreenKey(TR_KEY_RETURN)) {
    ChooseTitleItem(sSelection);
  } else if (!sChosen && pointed && ScreenKeyTriggered(TR_KEY_LBUTTON) &&
             TakeScreenKey(TR_KEY_LBUTTON)) {
    ChooseTitleItem(pointed);
  }
  if (sChosen) {
    gTitleOverlay.transparency += dt;
    if (gTitleOverlay.transparency >= 1.0f) {
      const bool known = sSelection >= TITLE_ITEM_START && sSelection <= TITLE_ITEM_EXIT;
      gGameStateNext = TITLE_ITEM_STATE[known ? sSelection : 0];
    }
  }
}

/* The logo until it has faded out, then the start screen. GS_SPLASH's
   update. (The start screen is not updated in the frames of the logo, so a
   key that shortens the logo chooses nothing.) */
static void TitleUpdate(void) {
  if (!gSplashDone) UpdateSplash();
  else UpdateStartScreen();
}

/* ---- draw ----------------------------------------------------------------- */

/* The logo alone, or the start picture, the four words and the overlay.
   GS_SPLASH's draw. */
static void TitleDraw(void) {
  if (!gSplashDone) {
    DrawGameObject(&gTitleLogo);
    return;
  }
  DrawGameObject(&gTitlePicture);
  for (int i = 0; i < TITLE_ITEM_COUNT; ++i) DrawGameObject(&gTitleItems[i]);
  DrawGameObject(&gTitleOverlay);
}

/* ---- snapshot ------------------------------------------------------------- */
TitleSnapshot SnapshotTitle(void) {
  return TitleSnapshot{gSplashDone,
                       sSelection,
                       ScreenIsOpen(&gOptionsScreen),
                       sChosen,
                       gTitleOverlay.transparency,
                       gTitleLogo.transparency};
}

/* ---- the record ----------------------------------------------------------- */
// clang-format off
const Screen gTitleScreen = {
    "title",
    TitleLoad,   /* load */
    TitleInit,   /* init */
    TitleUpdate, /* update */
    TitleDraw,   /* draw */
    nullptr,     /* late */
    DoNothing,   /* free */
    TitleUnload, /* close */
    false,       /* answersEnter */
};
// clang-format on
