/*******************************************************************************
 * PauseSteps.h - Vexlor: the steps the state loop runs around every state and
 * in every frame: the pause menu's, the cursor's and the screen stack's, the
 * window's changes and the Escape key
 *
 * Owns:   gStateLoopSteps (what fills the loop's places), the window step
 *         (whether it follows the window's focus, the last focus loss it
 *         saw, whether this frame's step found one), the Escape step.
 * Needs:  GameStates (the places, gGamePaused, gGameStateCurr), PauseMenu,
 *         ScreenStack, Cursor, Settings (full screen), TRInput, TRSystem
 *         (the window's focus and full screen).
 * Sections: the window step, the Escape step.
 *
 * The places, in their order:
 *   entering a state    the pause menu's load, then the cursor's load
 *   initialising        the pause menu's initialisation
 *   leaving, before     the pause menu's release
 *   leaving, after      the cursor's release
 *   each frame          the window step and the Escape step (after the
 *                       input update), the screens open over the state and
 *                       the system pointer shown or hidden (after the draw)
 ******************************************************************************/
#ifndef VEXLOR_PAUSE_STEPS_H
#define VEXLOR_PAUSE_STEPS_H

/* ---- the window step ------------------------------------------------------ */

/* What the window did since the last frame: when it lost the keyboard focus
   or was minimised during a running mission, the mission pauses as Escape
   would pause it (the pause menu opens, the music halts) and stays paused
   when the focus comes back; on other screens nothing changes. When the
   window manager switched full screen by itself, the settings follow. Run
   by the state loop after the input update, before the Escape step. */
void FollowWindowChanges(void);

/* Whether focus losses pause a mission (the default) or are left alone (a
   --script run: its script is its only input; the soak). Focus losses that
   came while they were left alone do not count later. */
void FollowWindowFocus(bool follow);

/* A focus loss that is not the real window's: this frame's window step acts
   as if the window had gone to the background before the frame (a replay's
   "focus lost" line), whether or not it follows the real focus. Called as
   the frame's input is read, before the window step. */
void NoteWindowBackground(void);

/* True when this frame's window step found the window gone to the
   background since the frame before (a focus loss it follows, or one noted
   by NoteWindowBackground): what a recording of the run keeps. */
bool WindowWentToBackground(void);

/* ---- the Escape step ------------------------------------------------------ */

/* Escape (or the pad's Start) pressed this frame: resumes a paused mission
   when the bare pause menu is on top (so does the pad's B; a page open over
   it handles Escape itself); pauses a running mission, taking the press (so a page opened in the same frame
   keeps it from closing); does nothing on any other screen. A held Escape
   counts once. Run by the state loop after the input update, before
   StateUpdate. */
void HandleEscapeKey(void);

#endif
