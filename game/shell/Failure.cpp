/*******************************************************************************
 * Failure.cpp - Vexlor: failures on standard error and in a message box
 *
 * Owns:   nothing beyond the engine's box switch it sets.
 * Needs:  Failure.h, TRSystem, POSIX (isatty).
 * Sections: where failures are shown, reporting.
 ******************************************************************************/
#include "shell/Failure.h"

#include <stdio.h>
#include <unistd.h>

#include "TREngine.h"

/* ---- where failures are shown --------------------------------------------- */
void ChooseFailureBoxes(bool scripted) {
  const bool fromTerminal = isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
  TRSysSetFailureBoxes(scripted || fromTerminal ? nullptr : "Vexlor stopped");
}

/* ---- reporting ------------------------------------------------------------ */
void ReportFailure(const char *text) {
  if (!text) return;
  fputs(text, stderr);
  fflush(stderr);
  TRSysShowFailure(text);
}
