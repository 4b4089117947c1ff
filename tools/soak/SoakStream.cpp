/*******************************************************************************
 * SoakStream.cpp - vexlor-soak: the seeded generator and the biased stream of
 * keys, mouse moves and clicks
 *
 * Owns:   the weights of the menu events and the odds of the mission events.
 * Needs:  SoakStream.h, SoakScreens (screen classes), TRInput (key codes).
 * Sections: random numbers, input, menus, missions, the stream.
 ******************************************************************************/
#include "SoakStream.h"

#include <string.h>

#include "SoakScreens.h"
#include "TREngine.h"

/* ---- random numbers ------------------------------------------------------------ */

/* splitmix64: every seed, 0 included, gives a long stream of well-mixed
   numbers, the same on every machine. */
void SeedSoakRandom(SoakRandom *random, unsigned long long seed) { random->state = seed; }

unsigned long long NextSoakRandom(SoakRandom *random) {
  unsigned long long z = (random->state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SoakRandomBelow(SoakRandom *random, int n) {
  if (n < 1) return 0;
  return (int)(NextSoakRandom(random) % (unsigned long long)n);
}

int SoakRandomBetween(SoakRandom *random, int low, int high) {
  return high <= low ? low : low + SoakRandomBelow(random, high - low + 1);
}

bool SoakRandomChance(SoakRandom *random, double p) {
  return (double)(NextSoakRandom(random) >> 11) * (1.0 / 9007199254740992.0) < p;
}

int SoakRandomWeighted(SoakRandom *random, const int *weights, int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) total += weights[i] > 0 ? weights[i] : 0;
  int pick = SoakRandomBelow(random, total);
  for (int i = 0; i < count; ++i) {
    const int weight = weights[i] > 0 ? weights[i] : 0;
    if (pick < weight) return i;
    pick -= weight;
  }
  return 0;
}

/* ---- input ------------------------------------------------------------------------ */
void ResetSoakInput(SoakInput *input) {
  memset(input, 0, sizeof *input);
  input->cursorX = input->targetX = 640;
  input->cursorY = input->targetY = 360;
}

void ReleaseSoakKeys(SoakInput *input) {
  memset(input->keys, 0, sizeof input->keys);
  memset(input->upAfter, 0, sizeof input->upAfter);
  input->walkUntil = 0;
  input->aimUntil = 0;
  input->aiming = false;
}

void HoldSoakKey(SoakInput *input, unsigned int key, long last) {
  input->keys[key & 0xFF] = 0x80;
  if (input->upAfter[key & 0xFF] < last) input->upAfter[key & 0xFF] = last;
}

bool SoakKeysDown(const SoakInput *input) {
  for (int i = 0; i < 256; ++i)
    if (input->keys[i]) return true;
  return false;
}

/* Releases the keys whose last frame has passed. */
static void ReleaseExpiredKeys(SoakInput *input, long frame) {
  for (int i = 0; i < 256; ++i) {
    if (input->keys[i] && input->upAfter[i] < frame) {
      input->keys[i] = 0;
      input->upAfter[i] = 0;
    }
  }
}

/* A spot for the cursor: mostly inside the window, sometimes a little or far
   outside it (the engine reports positions outside the window too). */
static void PickCursorSpot(SoakRandom *random, int *x, int *y) {
  if (SoakRandomChance(random, 0.05)) {
    *x = SoakRandomBetween(random, -3000, 4280);
    *y = SoakRandomBetween(random, -3000, 3720);
  } else {
    *x = SoakRandomBetween(random, -40, 1319);
    *y = SoakRandomBetween(random, -40, 759);
  }
}

/* How long a key goes down: one frame mostly, a few now and then. */
static int TapLength(SoakRandom *random) {
  return SoakRandomChance(random, 0.8) ? 1 : SoakRandomBetween(random, 2, 12);
}

/* Keys a player might press where they mean nothing. */
static const unsigned int STRAY_KEYS[] = {
    'W', 'A', 'S', 'D', 'E', '1', '2', '3', 'Q', 'P', 'X', TR_KEY_LSHIFT, TR_KEY_TAB, TR_KEY_BACK};
static const int STRAY_KEY_COUNT = (int)(sizeof STRAY_KEYS / sizeof STRAY_KEYS[0]);

/* ---- menus ------------------------------------------------------------------------ */
enum {
  MENU_UP,
  MENU_DOWN,
  MENU_LEFT,
  MENU_RIGHT,
  MENU_ENTER,
  MENU_SPACE,
  MENU_ESCAPE,
  MENU_STRAY,
  MENU_MOUSE_MOVE,
  MENU_MOUSE_CLICK,
  MENU_LONG_HOLD,
  MENU_EVENT_COUNT
};

/* The odds of an event starting in a menu frame, and their weights. On the
   pause menu's screens Escape is likelier (it closes them). */
static const double MENU_EVENT_ODDS = 0.2;
static const int MENU_WEIGHTS[MENU_EVENT_COUNT] = {14, 14, 12, 12, 14, 5, 3, 6, 8, 6, 2};
static const int PAUSE_WEIGHTS[MENU_EVENT_COUNT] = {14, 14, 12, 12, 14, 4, 7, 5, 6, 5, 2};

static bool IsPauseScreen(int screen) {
  return screen == SOAK_SCREEN_PAUSE || screen == SOAK_SCREEN_PAUSE_INSTRUCTIONS ||
         screen == SOAK_SCREEN_OPTIONS || screen == SOAK_SCREEN_QUIT_CONFIRM ||
         screen == SOAK_SCREEN_RESTART_FADE;
}

static void AdvanceMenu(SoakInput *input, SoakRandom *random, int screen, long frame) {
  if (!SoakRandomChance(random, MENU_EVENT_ODDS)) return;
  const int *weights = IsPauseScreen(screen) ? PAUSE_WEIGHTS : MENU_WEIGHTS;
  static const unsigned int KEYS[] = {TR_KEY_UP,     TR_KEY_DOWN,  TR_KEY_LEFT,  TR_KEY_RIGHT,
                                      TR_KEY_RETURN, TR_KEY_SPACE, TR_KEY_ESCAPE};
  const int event = SoakRandomWeighted(random, weights, MENU_EVENT_COUNT);
  switch (event) {
    case MENU_STRAY:
      HoldSoakKey(input, STRAY_KEYS[SoakRandomBelow(random, STRAY_KEY_COUNT)],
                  frame + TapLength(random) - 1);
      break;
    case MENU_MOUSE_MOVE: PickCursorSpot(random, &input->cursorX, &input->cursorY); break;
    case MENU_MOUSE_CLICK:
      HoldSoakKey(input, SoakRandomChance(random, 0.5) ? TR_KEY_LBUTTON : TR_KEY_RBUTTON,
                  frame + TapLength(random) - 1);
      break;
    case MENU_LONG_HOLD:
      HoldSoakKey(input, KEYS[SoakRandomBelow(random, 5)],
                  frame + SoakRandomBetween(random, 30, 120));
      break;
    default: HoldSoakKey(input, KEYS[event], frame + TapLength(random) - 1); break;
  }
}

/* ---- missions --------------------------------------------------------------------- */

/* Walking: which of W A S D a stretch holds (none sometimes: standing). */
static const unsigned int WALKS[9][2] = {{0, 0},     {'W', 0},   {'A', 0},   {'S', 0},  {'D', 0},
                                         {'W', 'A'}, {'W', 'D'}, {'S', 'A'}, {'S', 'D'}};
static const int WALK_WEIGHTS[9] = {2, 4, 4, 4, 4, 2, 2, 2, 2};

/* Per-frame odds of the single presses of a mission. */
static const double MISSION_ESCAPE_ODDS = 1.0 / 700.0;
static const double MISSION_ENTER_ODDS = 0.002;
static const double MISSION_USE_ODDS = 0.02;
static const double MISSION_SHOT_KEY_ODDS = 0.003; /* each of 1, 2, 3 */
static const double MISSION_SPACE_ODDS = 0.004;
static const double MISSION_STRAY_ODDS = 0.002;
static const double MISSION_FIRE_ODDS_AIMING = 0.04;
static const double MISSION_FIRE_ODDS = 0.005;
static const int MOUSE_SWEEP_STEP = 25; /* pixels a frame toward the target */

/* A new stretch of walking: its keys held to its end, sprinting sometimes. */
static void StartWalk(SoakInput *input, SoakRandom *random, long frame) {
  const long last = frame + SoakRandomBetween(random, 15, 150) - 1;
  const int walk = SoakRandomWeighted(random, WALK_WEIGHTS, 9);
  static const unsigned int WALK_KEYS[] = {'W', 'A', 'S', 'D', TR_KEY_LSHIFT};
  for (unsigned int key : WALK_KEYS) {
    input->keys[key] = 0;
    input->upAfter[key] = 0;
  }
  for (unsigned int key : WALKS[walk])
    if (key) HoldSoakKey(input, key, last);
  if (SoakRandomChance(random, 0.3)) HoldSoakKey(input, TR_KEY_LSHIFT, last);
  input->walkUntil = last;
}

/* A new stretch of aiming (the right button held) or of not aiming. */
static void StartAim(SoakInput *input, SoakRandom *random, long frame) {
  const long last = frame + SoakRandomBetween(random, 20, 240) - 1;
  input->aiming = SoakRandomChance(random, 0.45);
  input->keys[TR_KEY_RBUTTON] = 0;
  input->upAfter[TR_KEY_RBUTTON] = 0;
  if (input->aiming) HoldSoakKey(input, TR_KEY_RBUTTON, last);
  input->aimUntil = last;
}

/* The cursor sweeps toward its target, which moves on now and then; it
   jumps sometimes. */
static void MoveMouse(SoakInput *input, SoakRandom *random) {
  if (SoakRandomChance(random, 0.005)) {
    PickCursorSpot(random, &input->cursorX, &input->cursorY);
    input->targetX = input->cursorX;
    input->targetY = input->cursorY;
    return;
  }
  if (SoakRandomChance(random, 0.03)) PickCursorSpot(random, &input->targetX, &input->targetY);
  const int dx = input->targetX - input->cursorX, dy = input->targetY - input->cursorY;
  input->cursorX += dx > MOUSE_SWEEP_STEP    ? MOUSE_SWEEP_STEP
                    : dx < -MOUSE_SWEEP_STEP ? -MOUSE_SWEEP_STEP
                                             : dx;
  input->cursorY += dy > MOUSE_SWEEP_STEP    ? MOUSE_SWEEP_STEP
                    : dy < -MOUSE_SWEEP_STEP ? -MOUSE_SWEEP_STEP
                                             : dy;
}

static void AdvanceMission(SoakInput *input, SoakRandom *random, long frame) {
  if (frame > input->walkUntil) StartWalk(input, random, frame);
  if (frame > input->aimUntil) StartAim(input, random, frame);
  MoveMouse(input, random);
  if (SoakRandomChance(random, input->aiming ? MISSION_FIRE_ODDS_AIMING : MISSION_FIRE_ODDS))
    HoldSoakKey(input, TR_KEY_LBUTTON, frame + SoakRandomBetween(random, 0, 2));
  static const unsigned int SHOT_KEYS[] = {'1', '2', '3'};
  for (unsigned int key : SHOT_KEYS)
    if (SoakRandomChance(random, MISSION_SHOT_KEY_ODDS)) HoldSoakKey(input, key, frame);
  if (SoakRandomChance(random, MISSION_SPACE_ODDS)) HoldSoakKey(input, TR_KEY_SPACE, frame);
  if (SoakRandomChance(random, MISSION_USE_ODDS))
    HoldSoakKey(input, 'E', frame + TapLength(random) - 1);
  if (SoakRandomChance(random, MISSION_ENTER_ODDS)) HoldSoakKey(input, TR_KEY_RETURN, frame);
  if (SoakRandomChance(random, MISSION_STRAY_ODDS)) {
    static const unsigned int OTHERS[] = {TR_KEY_UP,    TR_KEY_DOWN, TR_KEY_LEFT,
                                          TR_KEY_RIGHT, 'Q',         'F'};
    HoldSoakKey(input, OTHERS[SoakRandomBelow(random, 6)], frame + TapLength(random) - 1);
  }
  if (SoakRandomChance(random, MISSION_ESCAPE_ODDS)) HoldSoakKey(input, TR_KEY_ESCAPE, frame);
}

/* ---- the stream ------------------------------------------------------------------- */
void AdvanceSoakStream(SoakInput *input, SoakRandom *random, int screen, long frame) {
  ReleaseExpiredKeys(input, frame);
  if (SoakScreenIsMission(screen)) {
    AdvanceMission(input, random, frame);
  } else {
    /* Off a mission its stretches end, so a return to it starts fresh ones. */
    input->walkUntil = 0;
    input->aimUntil = 0;
    input->aiming = false;
    AdvanceMenu(input, random, screen, frame);
  }
}
