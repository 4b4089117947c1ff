/*******************************************************************************
 * FuzzCheck.cpp - Vexlor fuzz targets: failed checks and where they are
 * reported
 *
 * Owns:   the report descriptor, the name of the replayed input.
 * Needs:  FuzzCheck.h, POSIX dup and write.
 * Sections: reports, checks.
 *
 * The game's sound system starts only where a program's entry point starts
 * it; the readers fuzzed here never do, so no sound device is opened.
 ******************************************************************************/
#include "FuzzCheck.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* ---- reports -------------------------------------------------------------- */

/* Taken while static objects are made, before libFuzzer closes standard
   error. */
static const int sReportFd = dup(2);

const char *gFuzzInputName = nullptr;

int FuzzReportFd(void) { return sReportFd >= 0 ? sReportFd : 2; }

/* ---- checks --------------------------------------------------------------- */

/* Writes the report of a failed check in one piece, then aborts. Called by
   FUZZ_CHECK. */
void FuzzFail(const char *file, int line, const char *condition, const char *format, ...) {
  char message[1024];
  va_list values;
  va_start(values, format);
  vsnprintf(message, sizeof message, format, values);
  va_end(values);
  char report[1600];
  const int length =
      snprintf(report, sizeof report, "%s:%d: check failed: %s: %s%s%s\n", file, line, condition,
               message, gFuzzInputName ? "\n  input: " : "", gFuzzInputName ? gFuzzInputName : "");
  if (length > 0) {
    const size_t size = (size_t)length < sizeof report ? (size_t)length : sizeof report - 1;
    if (write(FuzzReportFd(), report, size) < 0) {
      /* Nowhere left to report to: the abort still fails the run. */
    }
  }
  abort();
}
