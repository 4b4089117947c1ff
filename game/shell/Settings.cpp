/*******************************************************************************
 * Settings.cpp - Vexlor: the player's settings and their setters
 *
 * Owns:   the settings record, the keeper.
 * Needs:  Settings.h, Audio (SetVolume), TRSystem (TRToggleFullScreen).
 * Sections: state, keeping, reading, setting, starting.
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

/* ---- keeping -------------------------------------------------------------- */
static SettingsKeeper sKeeper = nullptr;

void KeepSettingsWith(SettingsKeeper keeper) { sKeeper = keeper; }

/* Tells the keeper when the record is not what it was before a change. */
static void TellKeeper(const GameSettings &before) {
  if (!sKeeper) return;
  if (before.soundOff == sSettings.soundOff && before.volumeLevel == sSettings.volumeLevel &&
      before.fullScreen == sSettings.fullScreen)
    return;
  sKeeper(&sSettings);
}

/* ---- reading -------------------------------------------------------------- */
GameSettings SnapshotSettings(void) { return sSettings; }

/* ---- setting -------------------------------------------------------------- */

/* Called by the options page. The playing channels change only while the
   sound is on: off, the level waits for the sound to come back. */
void SetVolumeLevel(int level) {
  const GameSettings before = sSettings;
  sSettings.volumeLevel = ClampedLevel(level);
  if (!sSettings.soundOff) SetVolume(HeardVolume());
  TellKeeper(before);
}

/* Called by the options page's sound switch. */
void SetSoundOff(bool off) {
  const GameSettings before = sSettings;
  sSettings.soundOff = off;
  SetVolume(HeardVolume());
  TellKeeper(before);
}

/* Called by the options page's display switch. */
void SetFullScreen(bool fullScreen) {
  const GameSettings before = sSettings;
  sSettings.fullScreen = fullScreen;
  TRToggleFullScreen(fullScreen);
  TellKeeper(before);
}

/* Called by the window step when the window's full screen is not the
   record's. */
void NoteFullScreen(bool fullScreen) {
  const GameSettings before = sSettings;
  sSettings.fullScreen = fullScreen;
  TellKeeper(before);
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
