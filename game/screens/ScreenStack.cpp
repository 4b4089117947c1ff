/*******************************************************************************
 * ScreenStack.cpp - Vexlor: the screens open over the running state, their
 * frame and the keys they take
 *
 * Owns:   the open screens (bottom first), the level running, the frame in
 *         which each key was last taken, the carried press.
 * Needs:  ScreenStack.h, Controls (the menu keys on the pad), TRInput,
 *         TRFrameRateController.
 * Sections: state, opening and closing, what is open, the frame, keys.
 ******************************************************************************/
#include "screens/ScreenStack.h"

#include "TREngine.h"
#include "shell/Controls.h"

/* ---- state ---------------------------------------------------------------- */
static const Screen *sOpen[SCREEN_STACK_DEPTH] = {}; /* level 1 at index 0 */
static int sOpenCount = 0;
static int sRunning = 0; /* the level whose step runs: 0 the state */

/* Per key (taken modulo 256, as the engine reads keys): the engine's frame
   count plus one of the frame it was taken in, 0 never. Keyed to the frame
   count, a take is forgotten when the frame ends, whoever runs the frames. */
static unsigned int sTakenIn[256] = {};

/* A screen with answersEnter has run a frame since TakeCarriedPress last
   asked. */
static bool sPressCarried = false;

static void RunStep(ScreenStep step) {
  if (step) step();
}

/* ---- opening and closing -------------------------------------------------- */

/* Pushes the screen, then loads and sets it up. Called by the pause step
   and by the screens that open a page. */
void OpenScreen(const Screen *screen) {
  if (!screen || ScreenIsOpen(screen) || sOpenCount >= SCREEN_STACK_DEPTH) return;
  sOpen[sOpenCount++] = screen;
  RunStep(screen->load);
  RunStep(screen->init);
}

/* Pops down to below the screen, each one's free and close as it goes.
   Called by the screens closing themselves and by the Escape step. */
void CloseScreen(const Screen *screen) {
  int level = 0;
  for (int i = 0; i < sOpenCount; ++i)
    if (sOpen[i] == screen) level = i + 1;
  if (level == 0) return;
  while (sOpenCount >= level) {
    const Screen *top = sOpen[--sOpenCount];
    sOpen[sOpenCount] = nullptr;
    RunStep(top->free);
    RunStep(top->close);
  }
}

/* Pops everything. Called by the quit question's yes and the pause menu's
   release when a state is left. */
void CloseAllScreens(void) {
  if (sOpenCount > 0) CloseScreen(sOpen[0]);
}

/* ---- what is open --------------------------------------------------------- */
int OpenScreenCount(void) { return sOpenCount; }

const Screen *TopScreen(void) { return sOpenCount > 0 ? sOpen[sOpenCount - 1] : nullptr; }

bool ScreenIsOpen(const Screen *screen) {
  for (int i = 0; i < sOpenCount; ++i)
    if (sOpen[i] == screen) return true;
  return false;
}

const Screen *ScreenOver(const Screen *screen) {
  for (int i = 0; i + 1 < sOpenCount; ++i)
    if (sOpen[i] == screen) return sOpen[i + 1];
  return nullptr;
}

/* ---- the frame ------------------------------------------------------------ */

/* Each open screen's frame at its own level. The state loop's step after the
   state's draw. A screen that closed itself in its update is not drawn (the
   instructions page gone with its Escape); one that closes in its late step
   has drawn its last picture. */
void RunScreens(void) {
  for (int level = 1; level <= sOpenCount; ++level) {
    const Screen *screen = sOpen[level - 1];
    sRunning = level;
    RunStep(screen->update);
    if (level <= sOpenCount && sOpen[level - 1] == screen) {
      RunStep(screen->draw);
      RunStep(screen->late);
    }
    if (screen->answersEnter) sPressCarried = true;
  }
  sRunning = 0;
}

/* ---- keys ----------------------------------------------------------------- */

/* The frame's stamp: the engine counts a frame when it ends. */
static unsigned int ThisFrame(void) { return TRFrameRateControllerGetFrameCount() + 1u; }

/* Whether the key (or its pad equivalent: Controls) is the caller's to act
   on now. */
static bool KeyReachesCaller(unsigned int key) {
  return sRunning == sOpenCount && MenuKeyTriggered(key) && sTakenIn[key & 0xFF] != ThisFrame();
}

/* Called by the screens for the arrows. */
bool ScreenKeyTriggered(unsigned int key) { return KeyReachesCaller(key); }

/* Called by the screens and the states for Enter, Escape and Space. */
bool TakeScreenKey(unsigned int key) {
  if (!KeyReachesCaller(key)) return false;
  sTakenIn[key & 0xFF] = ThisFrame();
  return true;
}

/* Called by the menus that answer the mouse. */
bool ScreenPointerMoved(void) { return sRunning == sOpenCount && TRInputCursorMoved(); }

/* Called by the level select once a frame. */
bool TakeCarriedPress(void) {
  const bool carried = sPressCarried;
  sPressCarried = false;
  return carried;
}
