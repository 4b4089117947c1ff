/*******************************************************************************
 * ScreenStack.h - Vexlor: the screens open over the running state (the pause
 * menu and its pages), the record every screen is made of, and the one way a
 * screen takes a key press
 *
 * Owns:   the Screen record, the stack of open screens, which of them is
 *         running, the keys taken in this frame, the carried press.
 * Needs:  Controls (what was pressed, on the keyboard or the pad), TRInput,
 *         TRFrameRateController (which frame this is).
 * Sections: the record, opening and closing, what is open, the frame, keys.
 *
 * The running state (a mission, the title...) is the bottom of the stack, at
 * level 0; screens opened over it take levels 1, 2 ... Opening a page pushes
 * it over the screen that opened it; closing pops it, and the screen under it
 * takes the keys again with everything as it left it. Keys go to the screen
 * on top only: the state's own update and draw (level 0) get none while a
 * screen is open over it, and a screen under a page gets none while the page
 * is open. Each frame the loop runs the open screens from the bottom up
 * (RunScreens), so a screen under the top one has run before the top one
 * acts: the Escape that closes a page does not reach the screen beneath in
 * the same frame. A page opened in a frame runs in that frame too, and sees
 * the frame's keys that nobody took (the Enter that opened it was taken).
 ******************************************************************************/
#ifndef VEXLOR_SCREEN_STACK_H
#define VEXLOR_SCREEN_STACK_H

/* ---- the record ----------------------------------------------------------- */
typedef void (*ScreenStep)(void);

/* What a screen does, step by step (a null step does nothing). A state's row
   in the state table is built from its record (load, init, update, draw,
   free, close as the row's unload); a screen opened over a state gets load
   and init when it opens, update, draw and late in every frame it is open,
   free and close when it closes. */
struct Screen {
  const char *name;  /* for reports: "pause menu", "options page"...         */
  ScreenStep load;   /* opening: its pictures and sounds                      */
  ScreenStep init;   /* opening: its starting values (a state: on a restart too) */
  ScreenStep update; /* a frame, before its picture: keys, animation          */
  ScreenStep draw;   /* a frame: its picture (reads, changes nothing)         */
  ScreenStep late;   /* a frame, after its picture: keys whose answer shows
                        from the next frame on (screens over a state only)   */
  ScreenStep free;   /* closing, first: its music (a state's free)            */
  ScreenStep close;  /* closing: gives back what load made (a state's unload) */
  /* A page that answers Enter (options, the quit question): once it has run
     a frame, the next screen to ask TakeCarriedPress is told so. */
  bool answersEnter;
};

/* ---- opening and closing -------------------------------------------------- */

#define SCREEN_STACK_DEPTH 4 /* the most screens open over a state at once */

/* Opens the screen over the top one and runs its load and init at once. A
   screen already open, or one past SCREEN_STACK_DEPTH, is not opened again.
   Called by the pause step (the pause menu) and by screens opening a page. */
void OpenScreen(const Screen *screen);

/* Closes the screen and every screen over it, the top one first: each one's
   free and close. Nothing happens when it is not open. Called by a screen to
   close itself (its page's Escape, back, no) and by the Escape step. */
void CloseScreen(const Screen *screen);

/* Closes every open screen, the top one first, back to the state. Called by
   the quit question's yes and when a state is left. */
void CloseAllScreens(void);

/* ---- what is open --------------------------------------------------------- */

/* How many screens are open over the state (0: none). */
int OpenScreenCount(void);

/* The screen on top, or null when the state is on top. */
const Screen *TopScreen(void);

/* True while the screen is open. */
bool ScreenIsOpen(const Screen *screen);

/* The screen open just over the given one, or null when the given one is on
   top or not open. */
const Screen *ScreenOver(const Screen *screen);

/* ---- the frame ------------------------------------------------------------ */

/* One frame of every open screen from the bottom up: its update, then, when
   its update did not close it, its draw and its late step. A screen opened
   during the run gets its turn in the same run. The state loop's step after
   the state's draw. */
void RunScreens(void);

/* ---- keys -----------------------------------------------------------------
 * "The caller" is the screen whose step is running: the state's callbacks
 * run at level 0, RunScreens runs each open screen at its level. A key is
 * pressed on the keyboard or by its pad equivalent (Controls: the D-pad and
 * the left stick for the arrows, A for Enter, B and Start for Escape), and
 * taking it takes both. */

/* True when the caller is on top and the key went down in this frame (not
   the frame before) and no screen took it in this frame. For keys that steer
   (the arrows): they are not taken. */
bool ScreenKeyTriggered(unsigned int key);

/* The same, and the key is taken: for the rest of this frame every screen
   (the caller too) is told false. For keys that act (Enter, Escape, Space),
   so that one press acts once. */
bool TakeScreenKey(unsigned int key);

/* True when the caller is on top and the mouse's pointer moved in this
   frame (to another pixel of the picture): a menu's entry under it is then
   selected (a pointer that rests
   changes nothing, so the keys and the pad keep their selection). A click
   on an entry is TakeScreenKey(TR_KEY_LBUTTON). */
bool ScreenPointerMoved(void);

/* True when a screen with answersEnter has run a frame since the last call:
   a choosing key pressed now may still belong to it. Asking forgets it. The
   level select asks once a frame and does not choose when it is true (so it
   never chooses in its first frame after a mission whose options page or
   quit question was shown). */
bool TakeCarriedPress(void);

#endif
