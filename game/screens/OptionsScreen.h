/*******************************************************************************
 * OptionsScreen.h - Vexlor: the options page of the pause menu: sound on and
 * off, the volume in six levels, window or full screen, back
 *
 * Owns:   the options page's screen record, its pictures and objects, its
 *         selection, gOptionsLoaded, gOptionsInitialised.
 * Needs:  ScreenStack (the record, the keys), MenuPictures, Settings (what
 *         the switches and the bar show and change).
 * Sections: entries, the page, globals, pictures, snapshot, volume bar.
 *
 * The pictures are loaded when the page opens and released when it closes;
 * the sizes are set up the first time it opens and keep their state for the
 * rest of the program. Every opening starts on the sound entry.
 ******************************************************************************/
#ifndef VEXLOR_OPTIONS_SCREEN_H
#define VEXLOR_OPTIONS_SCREEN_H

#include "screens/ScreenStack.h"
#include "shell/GameObject.h"

/* ---- entries (top to bottom) ---------------------------------------------- */
enum {
  OPTION_SOUND = 0,
  OPTION_VOLUME = 1,
  OPTION_DISPLAY = 2,
  OPTION_BACK = 3,
  OPTION_ENTRY_COUNT = 4
};

/* ---- the page ------------------------------------------------------------- */

/* Opened by the pause menu's options entry. Each frame: Up and Down (or the
   pointer moved onto an entry) move the selection, the highlight grows, the
   page is drawn; then Escape or back closes it (the frame's Enter acts no
   more), Enter (or a left click on an entry) switches the sound or the
   display, Left and Right move the volume while it is selected and the
   sound is on, and so does a click on the bar's band of a level. It
   answers Enter (answersEnter). */
extern const Screen gOptionsScreen;

/* ---- globals -------------------------------------------------------------- */
extern bool gOptionsLoaded;      /* the pictures are loaded                  */
extern bool gOptionsInitialised; /* the objects were set up (once)           */

/* ---- pictures ------------------------------------------------------------- */
enum {
  OPTIONS_PICTURE_BACKGROUND = 0,
  OPTIONS_PICTURE_TEXT = 1,
  OPTIONS_PICTURE_VOLUME = 2,
  OPTIONS_PICTURE_COUNT = 3
};
extern Archetype gOptionsRecords[OPTIONS_PICTURE_COUNT];

/* The objects: background, sound on, sound off, volume label, volume bar,
   windowed, full screen, back. */
enum {
  OPTIONS_OBJECT_BACKGROUND = 0,
  OPTIONS_OBJECT_SOUND_ON,
  OPTIONS_OBJECT_SOUND_OFF,
  OPTIONS_OBJECT_VOLUME_LABEL,
  OPTIONS_OBJECT_VOLUME_BAR,
  OPTIONS_OBJECT_WINDOWED,
  OPTIONS_OBJECT_FULL_SCREEN,
  OPTIONS_OBJECT_BACK,
  OPTIONS_OBJECT_COUNT
};
extern GameObject gOptionsObjects[OPTIONS_OBJECT_COUNT];

/* ---- snapshot ------------------------------------------------------------- */
struct OptionsSnapshot {
  int selection; /* OPTION_*: OPTION_SOUND while the page is closed */
};

/* What the page shows (the settings it shows: SnapshotSettings). Read by the
   pause menu's snapshot. */
OptionsSnapshot SnapshotOptions(void);

/* ---- volume bar ----------------------------------------------------------- */

/* The bar's texture offset v for a level 0..5. */
float VolumeBarOffsetV(int level);

#endif
