/*******************************************************************************
 * OptionsScreen.cpp - Vexlor: the options page: sound switch, volume bar,
 * display switch and back.
 *
 * Owns:   the page's record, its selection, gOptionsLoaded,
 *         gOptionsInitialised, its pictures and objects.
 * Needs:  ScreenStack (keys, the pointer moved), MenuPictures (the pointer
 *         on an entry), Settings, ScreenSize, TRInput (key codes, the
 *         cursor for the volume bar).
 * Sections: globals, table, opening and closing, volume bar, the frame,
 *           snapshot, the record.
 ******************************************************************************/
#include "screens/OptionsScreen.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "shell/ResourcePaths.h"
#include "shell/ScreenSize.h"
#include "shell/Settings.h"

/* ---- globals -------------------------------------------------------------- */
bool gOptionsLoaded = false;
bool gOptionsInitialised = false;

Archetype gOptionsRecords[OPTIONS_PICTURE_COUNT] = {};
GameObject gOptionsObjects[OPTIONS_OBJECT_COUNT] = {};

static int sSelection = OPTION_SOUND;

/* ---- table ---------------------------------------------------------------- */
static const MenuPicture OPTIONS_PICTURES[OPTIONS_PICTURE_COUNT] = {
    {RES_IMG "OptionScreen.png", 1.0f, 1.0f},
    {RES_IMG "OptionText.png", 1.0f, 1.0f / 6.0f},    /* six lines          */
    {RES_IMG "VolumeControl.png", 1.0f, 1.0f / 6.0f}, /* six volume levels  */
};

struct OptionsObjectSource {
  int record;
  float x, y, width, height, offsetV;
};

static const OptionsObjectSource OPTIONS_OBJECTS[OPTIONS_OBJECT_COUNT] = {
    {OPTIONS_PICTURE_BACKGROUND, MENU_PAGE_X, 0, MENU_PAGE_WIDTH, MENU_PAGE_HEIGHT, 0},
    {OPTIONS_PICTURE_TEXT, -180, 80, 300, 50, 0},       /* sound on      */
    {OPTIONS_PICTURE_TEXT, -180, 80, 300, 50, 0.165f},  /* sound off     */
    {OPTIONS_PICTURE_TEXT, -180, 0, 300, 50, 0.33f},    /* volume label  */
    {OPTIONS_PICTURE_VOLUME, 120, 0, 200, 50, 0.83f},   /* volume bar    */
    {OPTIONS_PICTURE_TEXT, -180, -80, 300, 50, 0.5f},   /* windowed      */
    {OPTIONS_PICTURE_TEXT, -180, -80, 300, 50, 0.67f},  /* full screen   */
    {OPTIONS_PICTURE_TEXT, -180, -160, 300, 50, 0.83f}, /* back          */
};

/* Which entry each object belongs to (the bar belongs to none: it does not
   grow). */
static const int OPTIONS_OBJECT_ENTRY[OPTIONS_OBJECT_COUNT] = {
    -1, OPTION_SOUND, OPTION_SOUND, OPTION_VOLUME, -1, OPTION_DISPLAY, OPTION_DISPLAY, OPTION_BACK,
};

static const MenuEntryLimits OPTIONS_ENTRY_LIMITS = {300.0f, 360.0f, 50.0f, 60.000004f};

/* As in the pause menu, the entries grow and shrink in place and never slide. */

/* ---- volume bar ----------------------------------------------------------- */

/* The band of the level: the sixth band is the top level, each level below
   one band higher up the picture. */
float VolumeBarOffsetV(int level) { return 0.83f - (float)(SETTINGS_VOLUME_TOP - level) / 6.0f; }

/* The bar at the level the settings hold. */
static void ShowVolumeLevel(void) {
  gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR].texOffsetV =
      VolumeBarOffsetV(SnapshotSettings().volumeLevel);
}

/* ---- opening and closing -------------------------------------------------- */

/* The pictures. The record's load, each time the page opens. */
static void LoadOptionsPage(void) {
  LoadMenuPictures(gOptionsRecords, OPTIONS_PICTURES, OPTIONS_PICTURE_COUNT);
  gOptionsLoaded = true;
}

/* The objects from their table, the first time the page opens only: the
   highlight's sizes then carry over from one opening to the next. The
   record's init. */
static void InitOptionsPage(void) {
  if (gOptionsInitialised) return;
  for (int i = 0; i < OPTIONS_OBJECT_COUNT; ++i) {
    const OptionsObjectSource *source = &OPTIONS_OBJECTS[i];
    SetUpMenuObject(&gOptionsObjects[i], &gOptionsRecords[source->record], source->x, source->y,
                    source->width, source->height, 0, source->offsetV);
  }
  ShowVolumeLevel();
  gOptionsInitialised = true;
}

/* The selection back on the first entry, the pictures released (once,
   however often it is called). The record's close. */
static void CloseOptionsPage(void) {
  sSelection = OPTION_SOUND;
  if (!gOptionsLoaded) return;
  gOptionsLoaded = false;
  FreeMenuPictures(gOptionsRecords, OPTIONS_PICTURE_COUNT);
}

/* ---- the frame ------------------------------------------------------------ */

/* One frame of the highlight. */
static void AnimateOptionsEntries(void) {
  for (int i = 0; i < OPTIONS_OBJECT_COUNT; ++i) {
    if (OPTIONS_OBJECT_ENTRY[i] < 0) continue;
    AnimateMenuEntry(&gOptionsObjects[i], OPTIONS_OBJECT_ENTRY[i] == sSelection,
                     &OPTIONS_ENTRY_LIMITS);
  }
}

/* The entry under the mouse's pointer (the volume bar belongs to the volume
   entry), -1 for none. */
static int OptionsEntryUnderPointer(void) {
  if (PointerOnObject(&gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR])) return OPTION_VOLUME;
  for (int i = 0; i < OPTIONS_OBJECT_COUNT; ++i)
    if (OPTIONS_OBJECT_ENTRY[i] >= 0 && PointerOnObject(&gOptionsObjects[i]))
      return OPTIONS_OBJECT_ENTRY[i];
  return -1;
}

/* Up and Down (or the pointer moved onto an entry), the bar at the level,
   the highlight. The record's update. */
static void UpdateOptionsPage(void) {
  const int pointed = OptionsEntryUnderPointer();
  sSelection = StepMenuSelection(sSelection, TR_KEY_UP, TR_KEY_DOWN, OPTION_SOUND, OPTION_BACK,
                                 pointed, -1, nullptr);
  ShowVolumeLevel();
  AnimateOptionsEntries();
}

/* Places and draws one object. */
static void DrawOptionsObject(int index) {
  PlaceAtCamera(&gOptionsObjects[index]);
  DrawGameObject(&gOptionsObjects[index]);
}

/* Background, the sound word that matches the switch, the volume label and
   bar, the display word that matches the switch, back. The record's draw. */
static void DrawOptionsPage(void) {
  const GameSettings settings = SnapshotSettings();
  DrawOptionsObject(OPTIONS_OBJECT_BACKGROUND);
  DrawOptionsObject(settings.soundOff ? OPTIONS_OBJECT_SOUND_OFF : OPTIONS_OBJECT_SOUND_ON);
  DrawOptionsObject(OPTIONS_OBJECT_VOLUME_LABEL);
  DrawOptionsObject(OPTIONS_OBJECT_VOLUME_BAR);
  DrawOptionsObject(settings.fullScreen ? OPTIONS_OBJECT_FULL_SCREEN : OPTIONS_OBJECT_WINDOWED);
  DrawOptionsObject(OPTIONS_OBJECT_BACK);
}

/* Sound off: silence now and for what starts later. Sound on: the bar back
   at its top level and full volume, so that the bar shows what is heard. */
static void SwitchSound(void) {
  if (!SnapshotSettings().soundOff) {
    SetSoundOff(true);
  } else {
    SetVolumeLevel(SETTINGS_VOLUME_TOP);
    SetSoundOff(false);
  }
}

static int VolumeLevel(void) { return SnapshotSettings().volumeLevel; }

/* The level of the bar's band under the pointer: the bar's six bands, left
   to right, are the levels 0 to 5. */
static int VolumeLevelUnderPointer(void) {
  const GameObject *bar = &gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR];
  int px = 0;
  TRInputGetCursorPosition(&px, nullptr);
  const float fromLeft = (float)(px - SCREEN_CENTRE_X) - (bar->x - bar->scaleX / 2.0f);
  const int level = (int)(fromLeft / bar->scaleX * (float)(SETTINGS_VOLUME_TOP + 1));
  return level < 0 ? 0 : (level > SETTINGS_VOLUME_TOP ? SETTINGS_VOLUME_TOP : level);
}

/* What Enter does on an entry; false when the page closed. */
static bool ChooseOption(int entry) {
  switch (entry) {
    case OPTION_SOUND: SwitchSound(); break;
    case OPTION_DISPLAY: SetFullScreen(!SnapshotSettings().fullScreen); break;
    case OPTION_BACK: CloseScreen(&gOptionsScreen); return false;
    default: /* the volume entry changes with Left and Right only */ break;
  }
  return true;
}

/* Escape and back close the page at once and end its frame there, so a
   same-frame Enter cannot close it a second time or switch anything after
   it has closed. The frame's picture shows the page as it stood before these
   keys. A left click on an entry does what Enter does on it; on the volume
   bar (while the sound is on) it sets the level of the band clicked. The
   record's late step. */
static void AnswerOptionsKeys(void) {
  if (TakeScreenKey(TR_KEY_ESCAPE)) {
    CloseScreen(&gOptionsScreen);
    return;
  }
  if (TakeScreenKey(TR_KEY_RETURN) && !ChooseOption(sSelection)) return;
  const int pointed = OptionsEntryUnderPointer();
  if (pointed >= 0 && ScreenKeyTriggered(TR_KEY_LBUTTON) && TakeScreenKey(TR_KEY_LBUTTON)) {
    sSelection = pointed;
    if (PointerOnObject(&gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR])) {
      if (!SnapshotSettings().soundOff) SetVolumeLevel(VolumeLevelUnderPointer());
    } else if (!ChooseOption(pointed)) {
      return;
    }
  }
  if (sSelection == OPTION_VOLUME && !SnapshotSettings().soundOff) {
    if (ScreenKeyTriggered(TR_KEY_LEFT) && VolumeLevel() > 0) SetVolumeLevel(VolumeLevel() - 1);
    if (ScreenKeyTriggered(TR_KEY_RIGHT) && VolumeLevel() < SETTINGS_VOLUME_TOP)
      SetVolumeLevel(VolumeLevel() + 1);
  }
}

/* ---- snapshot ------------------------------------------------------------- */
OptionsSnapshot SnapshotOptions(void) { return OptionsSnapshot{sSelection}; }

/* ---- the record ----------------------------------------------------------- */
// clang-format off
const Screen gOptionsScreen = {
    "options page",
    LoadOptionsPage,   /* load */
    InitOptionsPage,   /* init */
    UpdateOptionsPage, /* update */
    DrawOptionsPage,   /* draw */
    AnswerOptionsKeys, /* late */
    nullptr,           /* free */
    CloseOptionsPage,  /* close */
    true,              /* answersEnter */
};
// clang-format on
