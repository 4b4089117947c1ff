/*******************************************************************************
 * Settings.cpp - Vexlor: the player's settings and their setters
 *
 * Owns:   the settings record.
 * Needs:  Settings.h, Audio (SetVolume), TRSystem (TRToggleFullScreen).
 * Sections: state, reading, setting, starting.
 ******************************************************************************/
#include "shell/Settings.h"

#include "TREngine.h"
#include "shell/Audio.h"

/* ---- state ---------------------------------------------------------------- */
static GameSettings sSettings = {false, SETTINGS_VOLUME_TOP, false};

/* The level kept within 0..SETTINGS_VOLUME_TOP. */
static int ClampedLevel(int level) {
  if (level < 0) return 0;
  return level > SETTINGS_VOLUME_TOP ? SETTINGS_VOLUME_TOP : level;
}

/* What is heard with the settings as they are. */
static float HeardVolume(void) {
  return sSettings.soundOff ? 0.0f : (float)sSettings.volumeLevel / (float)SETTINGS_VOLUME_TOP;
}

/* ---- reading -------------------------------------------------------------- */
GameSettings SnapshotSettings(void) { return sSettings; }

/* ---- setting -------------------------------------------------------------- */

/* Called by the options page. The playing channels change only while the
   sound is on: off, the level waits for the sound to come back. */
void SetVolumeLevel(int level) {
  sSettings.volumeLevel = ClampedLevel(level);
  if (!sSettings.soundOff) SetVolume(HeardVolume());
}

/* Called by the options page's sound switch. */
void SetSoundOff(bool off) {
  sSettings.soundOff = off;
  SetVolume(HeardVolume());
}

/* Called by the options page's display switch. */
void SetFullScreen(bool fullScreen) {
  sSettings.fullScreen = fullScreen;
  TRToggleFullScreen(fullScreen);
}

/* ---- starting ------------------------------------------------------------- */

/* Called before the window opens. SetVolume also gives the four channel
   handles the volume; nothing plays on them yet, so nothing changes. */
void StartWithSettings(const GameSettings *settings) {
  if (!settings) return;
  sSettings.soundOff = settings->soundOff;
  sSettings.volumeLevel = ClampedLevel(settings->volumeLevel);
  sSettings.fullScreen = settings->fullScreen;
  SetVolume(HeardVolume());
}
