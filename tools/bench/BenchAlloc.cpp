/*******************************************************************************
 * BenchAlloc.cpp - vexlor-bench: the allocator wrapper
 *
 * Owns:   the process's malloc, calloc, realloc, memalign, posix_memalign,
 *         aligned_alloc, valloc and every form of operator new; the
 *         allocation counters; the optional report of each allocation.
 * Needs:  glibc's own allocator entry points (__libc_malloc and its kin),
 *         the loader's list of objects (dl_iterate_phdr), execinfo (the
 *         callers of an allocation).
 * Sections: where the code lies, counters, reporting, the C allocator,
 *           operator new.
 *
 * glibc lets a program replace its allocator: every library of the process,
 * libc itself included, then calls the program's functions. These count
 * the call and hand it to glibc's allocator unchanged, so free and delete
 * (left to glibc and libstdc++) release what they return as usual.
 ******************************************************************************/
#include "BenchAlloc.h"

#include <errno.h>
#include <link.h>
#include <stdint.h>
#include <string.h>
#include <execinfo.h>
#include <cstddef>
#include <stdio.h>
#include <unistd.h>

#include <new>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void *__libc_valloc(size_t size);
}

/* ---- where the code lies ------------------------------------------------------
 * The executable segments of every loaded object with the source its
 * allocations count for; the C and C++ runtime are looked through. */
enum { BENCH_OBJECT_RUNTIME = BENCH_ALLOC_SOURCES };

typedef struct BenchCodeRange {
  uintptr_t start, end;
  int source; /* a BENCH_ALLOC_ source, or BENCH_OBJECT_RUNTIME */
} BenchCodeRange;

#define BENCH_CODE_RANGES_MAX 256
static BenchCodeRange sRanges[BENCH_CODE_RANGES_MAX];
static int sRangeCount = 0;

static bool NameHas(const char *name, const char *part) { return strstr(name, part) != nullptr; }

/* The source of an object by its file name ("" is the executable). */
static int SourceOfObject(const char *name) {
  if (!name || !name[0]) return BENCH_ALLOC_GAME;
  static const char *const runtime[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so"};
  for (const char *part : runtime)
    if (NameHas(name, part)) return BENCH_OBJECT_RUNTIME;
  static const char *const driver[] = {"_dri.so",       "/libGL",  "/libglapi",
                                       "/libLLVM",      "/libX",   "/libxcb",
                                       "/libxshmfence", "/libdrm", "/libgallium"};
  for (const char *part : driver)
    if (NameHas(name, part)) return BENCH_ALLOC_DRIVER;
  return BENCH_ALLOC_LIBRARIES;
}

static int AddObjectRanges(struct dl_phdr_info *info, size_t, void *) {
  for (int i = 0; i < info->dlpi_phnum && sRangeCount < BENCH_CODE_RANGES_MAX; ++i) {
    const ElfW(Phdr) *segment = &info->dlpi_phdr[i];
    if (segment->p_type != PT_LOAD || !(segment->p_flags & PF_X)) continue;
    BenchCodeRange *range = &sRanges[sRangeCount++];
    range->start = info->dlpi_addr + segment->p_vaddr;
    range->end = range->start + segment->p_memsz;
    range->source = SourceOfObject(info->dlpi_name);
  }
  return 0;
}

void BenchAllocLearnLibraries(void) {
  sRangeCount = 0;
  dl_iterate_phdr(AddObjectRanges, nullptr);
}

/* The source of the code at an address; -1 when no object known holds it. */
static int SourceAt(uintptr_t address) {
  for (int i = 0; i < sRangeCount; ++i)
    if (address >= sRanges[i].start && address < sRanges[i].end) return sRanges[i].source;
  return -1;
}

/* ---- counters --------------------------------------------------------------- */
static __thread int tFrameThread = 0;
static __thread int tInside = 0; /* unwinding or reporting: allocations pass uncounted */
static unsigned long sFrameThreadCount[BENCH_ALLOC_SOURCES];
static unsigned long sOtherThreadCount = 0;
static int sReporting = 0;

static void ReportAllocation(size_t size);

/* Whose allocation it is: the caller's, unless the caller is the runtime
   (strdup, fopen, a std::vector's growth...), whose own callers are then
   walked until one is not. */
static int SourceOfAllocation(uintptr_t caller) {
  int source = SourceAt(caller);
  if (source < 0) {
    BenchAllocLearnLibraries(); /* a library loaded since */
    source = SourceAt(caller);
  }
  if (source != BENCH_OBJECT_RUNTIME) return source < 0 ? BENCH_ALLOC_LIBRARIES : source;
  void *callers[32];
  const int depth = backtrace(callers, 32);
  int i = 0;
  while (i < depth && (uintptr_t)callers[i] != caller) ++i; /* past the wrappers here */
  for (++i; i < depth; ++i) {
    source = SourceAt((uintptr_t)callers[i]);
    if (source != BENCH_OBJECT_RUNTIME) return source < 0 ? BENCH_ALLOC_LIBRARIES : source;
  }
  return BENCH_ALLOC_LIBRARIES;
}

/* Counts one allocation of size bytes asked for by the code at caller. */
static void Count(size_t size, void *caller) {
  if (!tFrameThread) {
    __atomic_fetch_add(&sOtherThreadCount, 1ul, __ATOMIC_RELAXED);
    return;
  }
  if (tInside) return;
  tInside = 1;
  const int source = SourceOfAllocation((uintptr_t)caller);
  sFrameThreadCount[source] += 1;
  if (sReporting && source != BENCH_ALLOC_DRIVER) ReportAllocation(size);
  tInside = 0;
}

void BenchAllocMarkFrameThread(void) {
  /* The unwinder loads itself at its first use, which allocates: done here,
     outside any frame. */
  void *callers[4];
  tInside = 1;
  backtrace(callers, 4);
  tInside = 0;
  BenchAllocLearnLibraries();
  tFrameThread = 1;
}

BenchAllocCount BenchAllocRead(void) {
  BenchAllocCount count;
  for (int i = 0; i < BENCH_ALLOC_SOURCES; ++i) count.frameThread[i] = sFrameThreadCount[i];
  count.otherThreads = __atomic_load_n(&sOtherThreadCount, __ATOMIC_RELAXED);
  return count;
}

/* ---- reporting -------------------------------------------------------------- */
void BenchAllocSetReporting(int on) { sReporting = on; }

/* Prints the size and the callers (addresses with the object they lie in)
   without allocating. */
static void ReportAllocation(size_t size) {
  char line[64];
  int length = snprintf(line, sizeof line, "allocation of %zu bytes in a frame, from:\n", size);
  if (length > 0) (void)!write(2, line, (size_t)length);
  void *callers[24];
  int depth = backtrace(callers, 24);
  backtrace_symbols_fd(callers, depth, 2);
}

/* ---- the C allocator -------------------------------------------------------- */
extern "C" {

void *malloc(size_t size) {
  Count(size, __builtin_return_address(0));
  return __libc_malloc(size);
}

void *calloc(size_t count, size_t size) {
  Count(count * size, __builtin_return_address(0));
  return __libc_calloc(count, size);
}

void *realloc(void *block, size_t size) {
  Count(size, __builtin_return_address(0));
  return __libc_realloc(block, size);
}

void *memalign(size_t alignment, size_t size) {
  Count(size, __builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size) {
  Count(size, __builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

void *valloc(size_t size) {
  Count(size, __builtin_return_address(0));
  return __libc_valloc(size);
}

int posix_memalign(void **result, size_t alignment, size_t size) {
  if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count(size, __builtin_return_address(0));
  void *block = __libc_memalign(alignment, size);
  if (block == nullptr && size != 0) return ENOMEM;
  *result = block;
  return 0;
}

} /* extern "C" */

/* ---- operator new ----------------------------------------------------------- */

/* What every throwing form does: counted, from glibc, bad_alloc when it
   runs out. */
static void *NewBlock(size_t size, size_t alignment, void *caller) {
  Count(size, caller);
  void *block = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size ? size : 1)
                                                      : __libc_malloc(size ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

static void *NewBlockNoThrow(size_t size, size_t alignment, void *caller) noexcept {
  Count(size, caller);
  return alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size ? size : 1)
                                               : __libc_malloc(size ? size : 1);
}

void *operator new(size_t size) { return NewBlock(size, 0, __builtin_return_address(0)); }
void *operator new[](size_t size) { return NewBlock(size, 0, __builtin_return_address(0)); }
void *operator new(size_t size, const std::nothrow_t &) noexcept {
  return NewBlockNoThrow(size, 0, __builtin_return_address(0));
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
  return NewBlockNoThrow(size, 0, __builtin_return_address(0));
}
void *operator new(size_t size, std::align_val_t alignment) {
  return NewBlock(size, (size_t)alignment, __builtin_return_address(0));
}
void *operator new[](size_t size, std::align_val_t alignment) {
  return NewBlock(size, (size_t)alignment, __builtin_return_address(0));
}
void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return NewBlockNoThrow(size, (size_t)alignment, __builtin_return_address(0));
}
void *operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return NewBlockNoThrow(size, (size_t)alignment, __builtin_return_address(0));
}
