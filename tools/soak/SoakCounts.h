/*******************************************************************************
 * SoakCounts.h - vexlor-soak: what is alive now (textures, meshes, fonts,
 * sounds) and the process's resident memory
 *
 * Owns:   SoakCounts and its reading, comparing and printing.
 * Needs:  TRGraphics, TRGfxFont (the engine's live counts), Audio and
 *         SoundLayer (the sound system's list of sounds), /proc/self/status.
 * Sections: counts, memory.
 ******************************************************************************/
#ifndef SOAK_COUNTS_H
#define SOAK_COUNTS_H

#include <stddef.h>

/* ---- counts ------------------------------------------------------------------- */
struct SoakCounts {
  int textures;      /* loaded and not unloaded (font atlases apart)     */
  int meshes;        /* built and not freed, three GPU buffers each      */
  int fonts;         /* alive, one atlas texture each                    */
  int fontOwners;    /* owners of those fonts in all                     */
  int sounds;        /* sounds held (made and not given up or released)  */
  int soundsLeaving; /* sounds given up, still playing to their end      */
};

/* Reads what is alive now. */
SoakCounts ReadSoakCounts(void);

/* Frees the given-up sounds that have finished, waiting up to the given
   milliseconds for the last of them to finish, then reads the counts (so
   the number of sounds does not depend on how fast the frames ran). */
SoakCounts ReadSettledSoakCounts(int waitMilliseconds);

/* Whether the engine's objects (textures, meshes, fonts and their owners)
   are the same in both; and whether the sounds are. */
bool SameSoakObjects(const SoakCounts &a, const SoakCounts &b);
bool SameSoakSounds(const SoakCounts &a, const SoakCounts &b);

/* "12 textures, 14 meshes (42 buffers), 1 font (1 owner), 9 sounds (0
   finishing)" into text. */
void FormatSoakCounts(const SoakCounts &counts, char *text, size_t size);

/* ---- memory ------------------------------------------------------------------- */

/* The resident memory of the process in kB (VmRSS), and its peak (VmHWM);
   -1 when it cannot be read. */
long SoakResidentKilobytes(void);
long SoakPeakResidentKilobytes(void);

#endif
