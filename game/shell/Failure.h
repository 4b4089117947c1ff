/*******************************************************************************
 * Failure.h - Vexlor: saying why the game stops where the player sees it
 *
 * Owns:   the choice of showing failures in a message box, and the one way
 *         the game reports what stops it.
 * Needs:  TRSystem (the failure message box), POSIX (isatty).
 * Sections: where failures are shown, reporting.
 *
 * Standard error is where every failure is said. A player who started the
 * game from a desktop menu has no terminal and never sees it: then the same
 * words also come in a message box. A scripted run (the tests, the tools)
 * never shows one.
 ******************************************************************************/
#ifndef VEXLOR_FAILURE_H
#define VEXLOR_FAILURE_H

/* ---- where failures are shown --------------------------------------------- */

/* Turns the message box on when the game was started neither from a
   terminal (none of standard input, output and error is one) nor for a
   scripted run. Called once by the entry point, after the command line. */
void ChooseFailureBoxes(bool scripted);

/* ---- reporting ------------------------------------------------------------ */

/* Writes the text (one or more lines, each ended by a line break) on
   standard error and, when the box is on, shows it in a message box titled
   "Vexlor stopped" until the player closes it. Called by the start-up checks and by
   a run that ends on broken data. */
void ReportFailure(const char *text);

#endif
