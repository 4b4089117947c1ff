/*******************************************************************************
 * BenchAlloc.h - vexlor-bench: the heap allocations of the process, counted
 *
 * Owns:   the counters of the allocator wrapper (BenchAlloc.cpp).
 * Needs:  nothing.
 * Sections: counters.
 *
 * The bench binary defines malloc, calloc, realloc, the aligned allocations
 * and operator new itself; every call, from the game, the engine or any
 * library the process loaded, is counted and handed on to glibc's own
 * allocator. Calls made on the frame thread (the one that called
 * BenchAllocMarkFrameThread) are told apart from those of the renderer's,
 * the sound system's and every other thread.
 ******************************************************************************/
#ifndef VEXLOR_BENCH_ALLOC_H
#define VEXLOR_BENCH_ALLOC_H

/* ---- counters -------------------------------------------------------------
 * An allocation on the frame thread is put down to whoever asked for it: the
 * first caller outside the C and C++ runtime (libc, libstdc++, libgcc). The
 * game and the engine are linked into the bench binary itself; the OpenGL
 * driver and the window system (Mesa, its software renderer, GLX, X11, xcb)
 * allocate inside the calls the engine makes to them, Mesa's llvmpipe once
 * in every draw call; every other library (SDL, its mixer, the decoders,
 * FreeType) is counted apart. */
enum {
  BENCH_ALLOC_GAME = 0,      /* the game's and the engine's own code   */
  BENCH_ALLOC_DRIVER = 1,    /* OpenGL driver and window system         */
  BENCH_ALLOC_LIBRARIES = 2, /* every other library                     */
  BENCH_ALLOC_SOURCES = 3
};

typedef struct BenchAllocCount {
  unsigned long frameThread[BENCH_ALLOC_SOURCES]; /* on the frame thread, by source */
  unsigned long otherThreads;                     /* allocations made on every other thread    */
} BenchAllocCount;

/* The thread that calls this is the frame thread from now on. */
void BenchAllocMarkFrameThread(void);

/* Learns where the libraries loaded so far lie in memory, so that an
   allocation can be put down to its source; called again once the OpenGL
   driver is loaded. Libraries loaded later are learnt when first seen. */
void BenchAllocLearnLibraries(void);

/* The counts since the process started. */
BenchAllocCount BenchAllocRead(void);

/* When set (non-zero), each allocation on the frame thread that is not the
   driver's prints its size and the addresses of its callers on standard
   error: how a stray allocation in a frame is found (vexlor-bench
   --show-allocations; addr2line turns the addresses into lines). */
void BenchAllocSetReporting(int on);

#endif
