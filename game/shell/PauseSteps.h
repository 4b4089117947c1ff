/*******************************************************************************
 * PauseSteps.h - Vexlor: the steps the state loop runs around every state and
 * in every frame: the pause menu's and the cursor's, and the Escape key
 *
 * Owns:   gStateLoopSteps (what fills the loop's places), the Escape step.
 * Needs:  GameStates (the places, gGamePaused, gGameStateCurr), PauseMenu,
 *         Cursor, TRInput.
 * Sections: the Escape step.
 *
 * The places, in their order:
 *   entering a state    the pause menu's load, then the cursor's load
 *   initialising        the pause menu's initialisation
 *   leaving, before     the pause menu's release
 *   leaving, after      the cursor's release
 *   each frame          the Escape step (after the input update), the pause
 *                       menu (after the draw, while paused)
 ******************************************************************************/
#ifndef VEXLOR_PAUSE_STEPS_H
#define VEXLOR_PAUSE_STEPS_H

/* ---- the Escape step ------------------------------------------------------ */

/* Escape pressed this frame: resumes a paused mission when no sub-screen of
   the pause menu is open (an open one handles Escape itself); pauses a
   running mission; does nothing on any other screen. A held Escape counts
   once. It also starts the pause menu's frame (no Enter taken yet). Run by
   the state loop after the input update, before StateUpdate. */
void HandleEscapeKey(void);

#endif
