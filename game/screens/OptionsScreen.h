/*******************************************************************************
 * OptionsScreen.h - Vexlor: the options screen of the pause menu: sound on
 * and off, the volume in six levels, window or full screen, back
 *
 * Owns:   the options pictures and objects, gOptionsSelection, gSoundMuted,
 *         gFullScreen, gVolumeLevel, gOptionsLoaded, gOptionsInitialised.
 * Needs:  MenuPictures, PauseMenu (gOptionsOpen, gMenuEnterArmed), Audio
 *         (gVolume, ApplyVolume), TRSystem (TRToogleFullScreen), TRInput.
 * Sections: entries, globals, pictures, the screen, volume.
 *
 * The pictures are loaded when the screen opens and released when it closes;
 * the sizes, the switches and the volume level are set up the first time it
 * opens and keep their state for the rest of the program. The volume is held
 * as a whole level 0..5 and gVolume is always level / 5 while the sound is on,
 * so the bar shows exactly what is heard.
 ******************************************************************************/
#ifndef VEXLOR_OPTIONS_SCREEN_H
#define VEXLOR_OPTIONS_SCREEN_H

#include "shell/GameObject.h"

/* ---- entries (top to bottom) ---------------------------------------------- */
enum {
  OPTION_SOUND = 0,
  OPTION_VOLUME = 1,
  OPTION_DISPLAY = 2,
  OPTION_BACK = 3,
  OPTION_ENTRY_COUNT = 4
};

#define OPTION_VOLUME_TOP 5 /* the highest volume level (gVolume 1.0) */

/* ---- globals -------------------------------------------------------------- */
extern int gOptionsSelection;    /* 0..3                                     */
extern bool gSoundMuted;         /* sound off: gVolume is 0                  */
extern bool gFullScreen;         /* the game covers the whole screen         */
extern int gVolumeLevel;         /* 0..5, 5 at start; the bar's level        */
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

/* ---- the screen ----------------------------------------------------------- */

/* One frame of the open options screen: loads and sets it up when needed,
   moves the selection, animates, draws, then acts on Escape, Enter, Left and
   Right. Called by UpdatePauseMenu while gOptionsOpen is set. */
void RunOptionsScreen(void);

/* Loads the three pictures and sets gOptionsLoaded. */
void LoadOptionsScreen(void);

/* Sets the objects up from their table and sets gOptionsInitialised. */
void InitOptionsScreen(void);

/* One frame of the entry highlight; the volume bar does not move. */
void AnimateOptionsEntries(void);

/* Releases the three pictures. */
void FreeOptionsScreen(void);

/* Closes the screen: gOptionsOpen clear, the selection back on the first
   entry, the pictures released (once, however often it is called). Called
   by Escape, the back entry and the pause menu's release. */
void CloseOptionsScreen(void);

/* ---- volume --------------------------------------------------------------- */

/* The bar's texture offset v for a level 0..5. */
float VolumeBarOffsetV(int level);

/* Sets the level (clamped to 0..5), gVolume = level / 5, applies it to the
   playing channels and moves the bar. Called by Left, Right and the sound
   switch. */
void SetVolumeLevel(int level);

#endif
