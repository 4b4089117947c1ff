/*******************************************************************************
 * Settings.h - Vexlor: what the player sets: sound on or off, the volume in
 * six levels, window or full screen
 *
 * Owns:   the player's settings and the setters that apply them.
 * Needs:  Audio (the volume sounds play at), TRSystem (TRToggleFullScreen).
 * Sections: the record, reading, setting, starting.
 *
 * The volume is held as a whole level 0..5. What is heard (Audio's gVolume)
 * is always level / 5 while the sound is on and 0 while it is off, so the
 * options page's bar shows exactly what is heard. The game starts with the
 * sound on at the top level, in a window.
 ******************************************************************************/
#ifndef VEXLOR_SETTINGS_H
#define VEXLOR_SETTINGS_H

/* ---- the record ----------------------------------------------------------- */
#define SETTINGS_VOLUME_TOP 5 /* the highest volume level (gVolume 1.0) */

struct GameSettings {
  bool soundOff;   /* nothing is heard                                   */
  int volumeLevel; /* 0..SETTINGS_VOLUME_TOP, the options page's bar      */
  bool fullScreen; /* the game covers the whole screen                    */
};

/* ---- reading -------------------------------------------------------------- */

/* The settings as they are now, a plain copy. Read by the options page, the
   trace, the window's opening and the tests. */
GameSettings SnapshotSettings(void);

/* ---- setting (each applied at once) --------------------------------------- */

/* Sets the level (clamped to 0..5); while the sound is on, the volume becomes
   level / 5 at once, for the playing channels too. Called by the options
   page's Left and Right and its sound switch. */
void SetVolumeLevel(int level);

/* Sound off: silent at once, and for what starts later; the level is kept.
   Sound on: the volume of the level at once. Called by the options page. */
void SetSoundOff(bool off);

/* Window or whole screen, through the engine at once. Called by the options
   page. */
void SetFullScreen(bool fullScreen);

/* The window went into or out of full screen by itself (the window manager
   switched it): the record follows, the window is left as it is. Called by
   the loop's window step. */
void NoteFullScreen(bool fullScreen);

/* ---- starting ------------------------------------------------------------- */

/* Takes every value of the record (the level clamped) as the game's settings
   without touching the window: the volume becomes what sounds started from
   now on play at (nothing is started or stopped), and the window opens in
   full screen when it is set (OpenGameWindow reads it). For a start from
   settings kept elsewhere: call it before the window opens. */
void StartWithSettings(const GameSettings *settings);

/* ---- keeping -------------------------------------------------------------- */

/* Told the settings after every change a setter or NoteFullScreen makes (a
   setter that changes nothing tells nothing; StartWithSettings tells
   nothing). */
typedef void (*SettingsKeeper)(const GameSettings *settings);

/* The keeper from now on; null (the default) is none. Set by the settings
   file's start from the profile. */
void KeepSettingsWith(SettingsKeeper keeper);

#endif
