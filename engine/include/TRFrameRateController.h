/*******************************************************************************
 * TRFrameRateController.h - Tavrel Engine: frame clock and time
 *
 * Owns:   the measured frame time, the frame-rate cap (a sleep, then a short
 *         spin on the high-resolution counter), the frame count and TRGetTime.
 * Needs:  SDL's performance counter.
 * Sections: frame clock, time, deterministic stepping for tests and replays.
 ******************************************************************************/
#ifndef TR_FRAME_RATE_CONTROLLER_H
#define TR_FRAME_RATE_CONTROLLER_H

/* ---- frame clock ---------------------------------------------------------- */
void TRFrameRateControllerInit(unsigned int frameRate);
void TRFrameRateControllerReset(void);
void TRFrameRateControllerStart(void);
void TRFrameRateControllerEnd(void);
double TRFrameRateControllerGetFrameTime(void);
unsigned int TRFrameRateControllerGetFrameCount(void);

/* ---- time ----------------------------------------------------------------- */
double TRGetTime(double *time);

/* ---- deterministic stepping ------------------------------------------------
 * With fixed stepping on, the wall clock is replaced: every frame lasts exactly
 * the minimum frame time (1/60 s when the frame rate is 0), TRGetTime advances
 * by that much at every frame end, and nobody waits. Off (the default) is the
 * real clock. Used by tests and scripted runs. */
void TRFrameRateControllerSetFixedStep(int enabled);

/* The step every frame lasts with fixed stepping on (the minimum frame
   time, 1/60 s when the frame rate is 0), on or off. */
double TRFrameRateControllerGetFixedStep(void);

/* With fixed stepping on, the running frame's time becomes the given seconds
   (what TRFrameRateControllerGetFrameTime returns until the frame ends) and
   TRGetTime moves on as if the frame before had lasted that long; the next
   frame is back to the fixed step unless it is given one too. Off, nothing
   changes. Called between the end of the frame before and anything that
   reads the clock: how a replay gives every frame the step it had when it
   was recorded. */
void TRFrameRateControllerSetFrameTime(double seconds);

#endif
