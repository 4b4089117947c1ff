/*******************************************************************************
 * OptionsScreen.cpp - Vexlor: the options screen: sound switch, volume bar,
 * display switch and back.
 *
 * Owns:   gOptionsSelection, gSoundMuted, gFullScreen, gVolumeLevel,
 *         gOptionsLoaded, gOptionsInitialised, the options pictures and
 *         objects.
 * Needs:  MenuPictures, PauseMenu, Audio, TRSystem, TRInput.
 * Sections: globals, table, loading and release, volume, the frame.
 ******************************************************************************/
#include "screens/OptionsScreen.h"

#include "TREngine.h"
#include "screens/MenuPictures.h"
#include "screens/PauseMenu.h"
#include "shell/Audio.h"
#include "shell/ResourcePaths.h"

/* ---- globals -------------------------------------------------------------- */
int gOptionsSelection = OPTION_SOUND;
bool gSoundMuted = false;
bool gFullScreen = false;
int gVolumeLevel = OPTION_VOLUME_TOP;
bool gOptionsLoaded = false;
bool gOptionsInitialised = false;

Archetype gOptionsRecords[OPTIONS_PICTURE_COUNT] = {};
GameObject gOptionsObjects[OPTIONS_OBJECT_COUNT] = {};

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

/* ---- loading and release -------------------------------------------------- */

/* Loads the pictures. Called when the screen opens. */
void LoadOptionsScreen(void) {
  LoadMenuPictures(gOptionsRecords, OPTIONS_PICTURES, OPTIONS_PICTURE_COUNT);
  gOptionsLoaded = true;
}

/* Sets the objects up; the bar shows the current level. Called the first
   time the screen opens. */
void InitOptionsScreen(void) {
  for (int i = 0; i < OPTIONS_OBJECT_COUNT; ++i) {
    const OptionsObjectSource *source = &OPTIONS_OBJECTS[i];
    SetUpMenuObject(&gOptionsObjects[i], &gOptionsRecords[source->record], source->x, source->y,
                    source->width, source->height, 0, source->offsetV);
  }
  gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR].texOffsetV = VolumeBarOffsetV(gVolumeLevel);
  gOptionsInitialised = true;
}

/* Releases the pictures. Called by CloseOptionsScreen. */
void FreeOptionsScreen(void) { FreeMenuPictures(gOptionsRecords, OPTIONS_PICTURE_COUNT); }

/* Closes the screen. Called by Escape, back, and the pause menu's release. */
void CloseOptionsScreen(void) {
  gOptionsOpen = false;
  gOptionsSelection = OPTION_SOUND;
  if (!gOptionsLoaded) return;
  gOptionsLoaded = false;
  FreeOptionsScreen();
}

/* ---- volume --------------------------------------------------------------- */

/* The band of the level: the sixth band is the top level, each level below
   one band higher up the picture. */
float VolumeBarOffsetV(int level) { return 0.83f - (float)(OPTION_VOLUME_TOP - level) / 6.0f; }

/* The volume from the level, applied at once. */
void SetVolumeLevel(int level) {
  if (level < 0) level = 0;
  if (level > OPTION_VOLUME_TOP) level = OPTION_VOLUME_TOP;
  gVolumeLevel = level;
  gVolume = (float)level / (float)OPTION_VOLUME_TOP;
  ApplyVolume();
  gOptionsObjects[OPTIONS_OBJECT_VOLUME_BAR].texOffsetV = VolumeBarOffsetV(level);
}

/* ---- the frame ------------------------------------------------------------ */

/* One frame of the highlight. */
void AnimateOptionsEntries(void) {
  for (int i = 0; i < OPTIONS_OBJECT_COUNT; ++i) {
    if (OPTIONS_OBJECT_ENTRY[i] < 0) continue;
    AnimateMenuEntry(&gOptionsObjects[i], OPTIONS_OBJECT_ENTRY[i] == gOptionsSelection,
                     &OPTIONS_ENTRY_LIMITS);
  }
}

/* Places and draws one object. */
static void DrawOptionsObject(int index) {
  PlaceAtCamera(&gOptionsObjects[index]);
  DrawGameObject(&gOptionsObjects[index]);
}

/* Background, the sound word that matches the switch, the volume label and
   bar, the display word that matches the switch, back. */
static void DrawOptionsScreen(void) {
  DrawOptionsObject(OPTIONS_OBJECT_BACKGROUND);
  DrawOptionsObject(gSoundMuted ? OPTIONS_OBJECT_SOUND_OFF : OPTIONS_OBJECT_SOUND_ON);
  DrawOptionsObject(OPTIONS_OBJECT_VOLUME_LABEL);
  DrawOptionsObject(OPTIONS_OBJECT_VOLUME_BAR);
  DrawOptionsObject(gFullScreen ? OPTIONS_OBJECT_FULL_SCREEN : OPTIONS_OBJECT_WINDOWED);
  DrawOptionsObject(OPTIONS_OBJECT_BACK);
}

/* Sound off: silence now and for what starts later. Sound on: full volume,
   and the bar back at its top level so that it shows what is heard. */
static void SwitchSound(void) {
  if (!gSoundMuted) {
    gVolume = 0.0f;
    ApplyVolume();
    gSoundMuted = true;
  } else {
    SetVolumeLevel(OPTION_VOLUME_TOP);
    gSoundMuted = false;
  }
}

/* Window or whole screen. */
static void SwitchDisplay(void) {
  gFullScreen = !gFullScreen;
  TRToogleFullScreen(gFullScreen);
}

/* One frame of the open screen. Called by UpdatePauseMenu. Escape and back
   close the screen at once and end its frame there, so a same-frame Enter
   cannot close it a second time or switch anything after it has closed. */
void RunOptionsScreen(void) {
  if (!gOptionsLoaded) LoadOptionsScreen();
  if (!gOptionsInitialised) InitOptionsScreen();

  if (TRInputCheckTriggered(TR_KEY_UP))
    gOptionsSelection = WrapSelection(gOptionsSelection, -1, OPTION_SOUND, OPTION_BACK);
  else if (TRInputCheckTriggered(TR_KEY_DOWN))
    gOptionsSelection = WrapSelection(gOptionsSelection, +1, OPTION_SOUND, OPTION_BACK);

  AnimateOptionsEntries();
  DrawOptionsScreen();

  if (TRInputCheckTriggered(TR_KEY_ESCAPE)) {
    CloseOptionsScreen();
    gMenuEnterArmed = true;
    return;
  }

  if (TRInputCheckTriggered(TR_KEY_RETURN) && gMenuEnterArmed) {
    NotePauseMenuTookEnter();
    switch (gOptionsSelection) {
      case OPTION_SOUND: SwitchSound(); break;
      case OPTION_DISPLAY: SwitchDisplay(); break;
      case OPTION_BACK:
        CloseOptionsScreen();
        gMenuEnterArmed = true;
        return;
      default: /* the volume entry changes with Left and Right only */ break;
    }
  }

  if (gOptionsSelection == OPTION_VOLUME && !gSoundMuted) {
    if (TRInputCheckTriggered(TR_KEY_LEFT) && gVolumeLevel > 0) SetVolumeLevel(gVolumeLevel - 1);
    if (TRInputCheckTriggered(TR_KEY_RIGHT) && gVolumeLevel < OPTION_VOLUME_TOP)
      SetVolumeLevel(gVolumeLevel + 1);
  }

  gMenuEnterArmed = true;
}
