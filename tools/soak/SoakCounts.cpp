/*******************************************************************************
 * SoakCounts.cpp - vexlor-soak: live objects and resident memory
 *
 * Owns:   nothing beyond what it reads.
 * Needs:  SoakCounts.h, TREngine (live textures, meshes, fonts), Audio
 *         (gSoundSystem, UpdateAudio), SDL (waiting), /proc/self/status.
 * Sections: counts, memory.
 ******************************************************************************/
#include "SoakCounts.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include "TREngine.h"
#include "shell/Audio.h"

/* ---- counts ------------------------------------------------------------------- */
SoakCounts ReadSoakCounts(void) {
  SoakCounts counts = {};
  counts.textures = TRGfxTextureCountLive();
  counts.meshes = TRGfxMeshCountLive();
  counts.fonts = TRGfxFontCountLive(&counts.fontOwners);
  /* The sound list is changed on the game's thread only (the device's thread
     touches the channels), so it can be walked from here. */
  for (const Sound *sound = gSoundSystem ? gSoundSystem->sounds : nullptr; sound;
       sound = sound->next)
    (sound->retired ? counts.soundsLeaving : counts.sounds) += 1;
  return counts;
}

SoakCounts ReadSettledSoakCounts(int waitMilliseconds) {
  SoakCounts counts = ReadSoakCounts();
  for (int waited = 0; counts.soundsLeaving > 0; waited += 5) {
    UpdateAudio();
    counts = ReadSoakCounts();
    if (counts.soundsLeaving == 0 || waited >= waitMilliseconds) break;
    SDL_Delay(5);
  }
  return counts;
}

bool SameSoakObjects(const SoakCounts &a, const SoakCounts &b) {
  return a.textures == b.textures && a.meshes == b.meshes && a.fonts == b.fonts &&
         a.fontOwners == b.fontOwners;
}

bool SameSoakSounds(const SoakCounts &a, const SoakCounts &b) {
  return a.sounds == b.sounds && a.soundsLeaving == b.soundsLeaving;
}

void FormatSoakCounts(const SoakCounts &c, char *text, size_t size) {
  snprintf(text, size,
           "%d textures, %d meshes (%d buffers), %d fonts (%d owners), %d sounds (%d finishing)",
           c.textures, c.meshes, 3 * c.meshes, c.fonts, c.fontOwners, c.sounds, c.soundsLeaving);
}

/* ---- memory ------------------------------------------------------------------- */

/* A "Name:   1234 kB" line of /proc/self/status. */
static long ReadStatusKilobytes(const char *name) {
  FILE *file = fopen("/proc/self/status", "r");
  if (!file) return -1;
  char line[256];
  long value = -1;
  const size_t length = strlen(name);
  while (fgets(line, sizeof line, file)) {
    if (strncmp(line, name, length) == 0 && line[length] == ':') {
      sscanf(line + length + 1, "%ld", &value);
      break;
    }
  }
  fclose(file);
  return value;
}

long SoakResidentKilobytes(void) { return ReadStatusKilobytes("VmRSS"); }
long SoakPeakResidentKilobytes(void) { return ReadStatusKilobytes("VmHWM"); }
