/*******************************************************************************
 * SoakStream.h - vexlor-soak: the seeded random numbers and the stream of
 * keys, mouse moves and clicks it makes, biased by the screen showing
 *
 * Owns:   SoakRandom (a small generator that gives the same numbers on every
 *         machine for a seed), SoakInput (the keyboard and mouse the engine
 *         reads), the random events of menus and of missions.
 * Needs:  SoakScreens (the screen classes), TRInput (key codes).
 * Sections: random numbers, input, the stream.
 *
 * On menus the stream taps arrows and Enter most, Space, Escape, other keys,
 * mouse moves and clicks now and then, and sometimes holds a key down. In a
 * mission it walks (W A S D, sometimes sprinting with Left Shift) in
 * stretches, aims with the right button held while the mouse sweeps, fires,
 * switches shots (1 2 3), shows the flashbang target (Space), uses (E), and
 * pauses with Escape now and then.
 ******************************************************************************/
#ifndef SOAK_STREAM_H
#define SOAK_STREAM_H

/* ---- random numbers ------------------------------------------------------------ */
struct SoakRandom {
  unsigned long long state;
};

void SeedSoakRandom(SoakRandom *random, unsigned long long seed);
unsigned long long NextSoakRandom(SoakRandom *random);
/* A whole number from 0 to n - 1 (0 for n below 1). */
int SoakRandomBelow(SoakRandom *random, int n);
/* A whole number from low to high, both included. */
int SoakRandomBetween(SoakRandom *random, int low, int high);
/* True with probability p. */
bool SoakRandomChance(SoakRandom *random, double p);
/* An index picked with the given weights (count of them, none negative). */
int SoakRandomWeighted(SoakRandom *random, const int *weights, int count);

/* ---- input ------------------------------------------------------------------------ */

/* The keyboard and mouse of the frame about to start, in the engine's terms:
   256 virtual-key bytes (0x80 down), the cursor in window pixels. A key held
   by the stream goes up once its frame has passed. */
struct SoakInput {
  unsigned char keys[256];
  long upAfter[256];    /* the last frame a key stays down; 0 when up */
  int cursorX, cursorY; /* window pixels, y down                      */
  int targetX, targetY; /* where a sweeping mouse is heading          */
  long walkUntil;       /* mission stretches: walking, aiming         */
  long aimUntil;
  bool aiming;
};

/* Every key up, the cursor at the window's centre, no stretch running. */
void ResetSoakInput(SoakInput *input);

/* Puts every key up at once. */
void ReleaseSoakKeys(SoakInput *input);

/* Holds a key down from this frame to frame last. */
void HoldSoakKey(SoakInput *input, unsigned int key, long last);

/* True while any key or button is down. */
bool SoakKeysDown(const SoakInput *input);

/* ---- the stream ------------------------------------------------------------------- */

/* One frame of the random stream for the screen showing: keys whose time is
   up are released, then new events may start. */
void AdvanceSoakStream(SoakInput *input, SoakRandom *random, int screen, long frame);

#endif
