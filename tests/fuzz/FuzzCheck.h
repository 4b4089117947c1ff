/*******************************************************************************
 * FuzzCheck.h - Vexlor fuzz targets: the check that stops a run on a broken
 * promise of a file reader
 *
 * Owns:   FUZZ_CHECK and the place its reports go.
 * Needs:  nothing of the game.
 * Sections: checks, reports.
 *
 * Each fuzz target (tests/fuzz/fuzz_*.cpp) defines LLVMFuzzerTestOneInput,
 * runs one reader on the input and checks everything the reader built. A
 * failed check prints what failed and aborts: libFuzzer keeps the input as
 * a crash, and the corpus replay of the test suite fails.
 ******************************************************************************/
#ifndef VEXLOR_FUZZ_CHECK_H
#define VEXLOR_FUZZ_CHECK_H

#include <stddef.h>
#include <stdint.h>

/* ---- checks --------------------------------------------------------------- */

/* Stops the run with a report when the condition does not hold; the rest is
   a printf format and its values that say more. */
#define FUZZ_CHECK(condition, ...)                                           \
  do {                                                                       \
    if (!(condition)) FuzzFail(__FILE__, __LINE__, #condition, __VA_ARGS__); \
  } while (0)

/* Prints "file:line: check failed: condition: message" (and the input being
   replayed, when there is one) to the report stream, then aborts. */
[[noreturn]] void FuzzFail(const char *file, int line, const char *condition, const char *format,
                           ...) __attribute__((format(printf, 4, 5)));

/* ---- reports -------------------------------------------------------------- */

/* The descriptor reports are written to: a copy of standard error taken
   before the program's main runs, so it still works when libFuzzer
   (-close_fd_mask) has silenced the readers' own messages. */
int FuzzReportFd(void);

/* The name of the input being replayed (null under libFuzzer, which names
   the input itself). Set by the corpus replay. */
extern const char *gFuzzInputName;

/* Every fuzz target's entry point. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

#endif
