/*******************************************************************************
 * TRGfxLoadAhead.cpp - Tavrel Engine: a load's slow work done ahead on
 * worker threads
 *
 * Owns:   the jobs started ahead (picture files to decode, font faces to
 *         find), the worker threads that do them, the pictures decoded and
 *         not yet taken, the counts of pictures taken and dropped.
 * Needs:  SDL2 (threads: SDL frees what it keeps per thread, such as the
 *         text of its last error, when one of its own threads ends),
 *         pthreads (the lock), sched (the processors the process may run on),
 *         TRGfxPicture (decoding, through TRGfxInternal), TRGfxFontFace
 *         (finding a face's file).
 * Sections: jobs, workers, starting, taking, the end, counts.
 *
 * A state's load asks for its pictures one after the other, and decoding
 * them (PNG inflating above all) is most of its time. Given the list first
 * (TRGfxTextureLoadAhead), workers decode the files meanwhile, and each
 * TRGfxTextureLoad of a listed path takes the decoded pixels and only uploads
 * them, on the GL thread as every OpenGL call must be. A load that asks for a
 * picture a worker has not started decodes it itself; one that asks for a
 * picture a worker is still decoding decodes others of the list while it
 * waits, so that on a machine of two processors both of them decode. What is
 * reported about a picture that cannot be used is reported by the
 * TRGfxTextureLoad that takes it, word for word and at the same point of the
 * load as without the workers. TRGfxLoadAheadEnd (the end of the load) waits
 * for the workers and frees whatever was decoded and not taken.
 *
 * The jobs are a fixed table: starting them allocates nothing but the
 * threads, decoding allocates the pixels. Everything here is called on the GL
 * thread, except the workers' own loop.
 ******************************************************************************/
#include <pthread.h>
#include <sched.h>
#include <string.h>

#include <SDL.h>

#include "TRGfxFont.h"
#include "TRGraphics.h"
#include "graphics/TRGfxFontFace.h"
#include "graphics/TRGfxInternal.h"

/* ---- jobs -------------------------------------------------------------------------- */
#define TR_AHEAD_JOBS_MAX 64
/* Workers at work at the same time: a load has some thirty pictures, and more
   workers than this gain next to nothing while each keeps an allocator arena
   of its own (resident memory). */
#define TR_AHEAD_WORKERS_MAX 4
#define TR_AHEAD_THREADS_MAX 16 /* started during one load (joined at its end) */
#define TR_AHEAD_PATH_MAX 256

enum { TR_AHEAD_PICTURE, TR_AHEAD_FONT_FACE };
enum {
  TR_AHEAD_PENDING, /* no one has started it                              */
  TR_AHEAD_RUNNING, /* a worker or the load is at it                      */
  TR_AHEAD_DONE,    /* its result waits to be taken                       */
  TR_AHEAD_TAKEN    /* taken, or dropped: the slot holds nothing any more */
};

typedef struct TRAheadJob {
  int kind;
  int state;
  char path[TR_AHEAD_PATH_MAX]; /* picture file, or face name             */
  int faceEntry;                /* a face's kept entry (TRGfxFontFaceReserve) */
  TRGfxDecodedPicture picture;  /* a picture's result                     */
} TRAheadJob;

static pthread_mutex_t sLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t sJobDone = PTHREAD_COND_INITIALIZER;
static TRAheadJob sJobs[TR_AHEAD_JOBS_MAX];
static int sJobCount = 0;

static SDL_Thread *sThreads[TR_AHEAD_THREADS_MAX];
static int sThreadCount = 0; /* started and not yet joined                */
static int sWorkersAlive = 0;

static long sPicturesTaken = 0, sPicturesDropped = 0;

/* Does a job (outside the lock). */
static void RunJob(TRAheadJob *job) {
  if (job->kind == TR_AHEAD_PICTURE) {
    TRGfxPictureDecodeFile(job->path, &job->picture);
  } else {
    TRGfxFontFaceFindReserved(job->faceEntry); /* kept for the run */
  }
}

/* The first pending job (or the last, from the back), of a kind or of any
   (kind < 0); null when none. Caller holds the lock. */
static TRAheadJob *PendingJob(int kind, bool fromBack) {
  for (int k = 0; k < sJobCount; ++k) {
    TRAheadJob *job = &sJobs[fromBack ? sJobCount - 1 - k : k];
    if (job->state == TR_AHEAD_PENDING && (kind < 0 || job->kind == kind)) return job;
  }
  return nullptr;
}

/* Runs a job the caller has claimed (state RUNNING): the lock is let go
   while it runs and held again after, the job DONE. */
static void RunClaimed(TRAheadJob *job) {
  pthread_mutex_unlock(&sLock);
  RunJob(job);
  pthread_mutex_lock(&sLock);
  job->state = TR_AHEAD_DONE;
  pthread_cond_broadcast(&sJobDone);
}

/* ---- workers ----------------------------------------------------------------------- */

/* A worker: does pending jobs in the order given until none is left. */
static int WorkerMain(void *) {
  pthread_mutex_lock(&sLock);
  while (TRAheadJob *job = PendingJob(-1, false)) {
    job->state = TR_AHEAD_RUNNING;
    RunClaimed(job);
  }
  sWorkersAlive -= 1;
  pthread_mutex_unlock(&sLock);
  return 0;
}

/* The processors this process may run on (what taskset allows). */
static int CountProcessors(void) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}

/* Starts workers for the pending jobs: one for each processor but the one
   the load runs on (at least one), no more than there are jobs. A thread
   that cannot be started is done without: the load does its jobs. Caller
   holds the lock. */
static void StartWorkers(void) {
  int pending = 0;
  for (int i = 0; i < sJobCount; ++i)
    if (sJobs[i].state == TR_AHEAD_PENDING) ++pending;
  int wanted = CountProcessors() - 1;
  if (wanted < 1) wanted = 1;
  if (wanted > TR_AHEAD_WORKERS_MAX) wanted = TR_AHEAD_WORKERS_MAX;
  if (wanted > pending) wanted = pending;
  while (sWorkersAlive < wanted && sThreadCount < TR_AHEAD_THREADS_MAX) {
    sThreads[sThreadCount] = SDL_CreateThread(WorkerMain, "tr-load-ahead", nullptr);
    if (!sThreads[sThreadCount]) break;
    sThreadCount += 1;
    sWorkersAlive += 1;
  }
}

/* ---- starting ---------------------------------------------------------------------- */

/* Adds a job unless the table is full (the load then does that work where
   it asks for it, as without workers). Caller holds the lock. */
static TRAheadJob *AddJob(int kind, const char *path) {
  if (sJobCount >= TR_AHEAD_JOBS_MAX || strlen(path) >= TR_AHEAD_PATH_MAX) return nullptr;
  TRAheadJob *job = &sJobs[sJobCount++];
  memset(job, 0, sizeof *job);
  job->kind = kind;
  job->state = TR_AHEAD_PENDING;
  memcpy(job->path, path, strlen(path) + 1);
  return job;
}

/* Starts decoding picture files on worker threads; see TRGraphics.h. */
void TRGfxTextureLoadAhead(const char *const *paths, int count) {
  if (!paths || count <= 0) return;
  pthread_mutex_lock(&sLock);
  for (int i = 0; i < count; ++i)
    if (paths[i] && strlen(paths[i]) <= 255) AddJob(TR_AHEAD_PICTURE, paths[i]);
  StartWorkers();
  pthread_mutex_unlock(&sLock);
}

/* Starts finding the file of a font face on a worker thread; see TRGfxFont.h.
   The request's kept entry is the worker's from here on, so that the font
   made meanwhile waits for the worker rather than ask fontconfig a second
   time; a request found already needs no job. */
void TRGfxFontLoadAhead(const char *faceName, bool bold, bool italic) {
  const int entry = TRGfxFontFaceReserve(faceName, bold, italic);
  if (entry < 0) return;
  pthread_mutex_lock(&sLock);
  TRAheadJob *job = AddJob(TR_AHEAD_FONT_FACE, faceName ? faceName : "");
  bool queued = job != nullptr;
  if (job) {
    job->faceEntry = entry;
    StartWorkers();
    if (sWorkersAlive == 0) { /* no worker to do it */
      job->state = TR_AHEAD_TAKEN;
      queued = false;
    }
  }
  pthread_mutex_unlock(&sLock);
  if (!queued) TRGfxFontFaceUnreserve(entry);
}

/* ---- taking ------------------------------------------------------------------------ */

int TRGfxTextureTakeAhead(const char *path, TRGfxDecodedPicture *out) {
  pthread_mutex_lock(&sLock);
  TRAheadJob *job = nullptr;
  for (int i = 0; i < sJobCount && !job; ++i)
    if (sJobs[i].kind == TR_AHEAD_PICTURE && sJobs[i].state != TR_AHEAD_TAKEN &&
        strcmp(sJobs[i].path, path) == 0)
      job = &sJobs[i];
  if (!job) {
    pthread_mutex_unlock(&sLock);
    return 0;
  }
  while (job->state != TR_AHEAD_DONE) {
    if (job->state == TR_AHEAD_PENDING) {
      job->state = TR_AHEAD_RUNNING;
      RunClaimed(job);
      continue;
    }
    /* A worker is at it: decode another picture of the list meanwhile (the
       last one, which the workers reach last), else wait. */
    TRAheadJob *other = PendingJob(TR_AHEAD_PICTURE, true);
    if (other) {
      other->state = TR_AHEAD_RUNNING;
      RunClaimed(other);
    } else {
      pthread_cond_wait(&sJobDone, &sLock);
    }
  }
  *out = job->picture;
  memset(&job->picture, 0, sizeof job->picture);
  job->state = TR_AHEAD_TAKEN;
  sPicturesTaken += 1;
  pthread_mutex_unlock(&sLock);
  return 1;
}

/* ---- the end ----------------------------------------------------------------------- */

/* Ends the work started ahead; see TRGraphics.h. Jobs nobody started are
   dropped undone, those under way are waited for. */
void TRGfxLoadAheadEnd(void) {
  pthread_mutex_lock(&sLock);
  for (int i = 0; i < sJobCount; ++i)
    if (sJobs[i].state == TR_AHEAD_PENDING) {
      sJobs[i].state = TR_AHEAD_TAKEN;
      if (sJobs[i].kind == TR_AHEAD_PICTURE) sPicturesDropped += 1;
      else TRGfxFontFaceUnreserve(sJobs[i].faceEntry);
    }
  for (;;) {
    bool running = false;
    for (int i = 0; i < sJobCount; ++i)
      if (sJobs[i].state == TR_AHEAD_RUNNING) running = true;
    if (!running) break;
    pthread_cond_wait(&sJobDone, &sLock);
  }
  const int threads = sThreadCount;
  sThreadCount = 0;
  pthread_mutex_unlock(&sLock);

  /* No job is left to start, so every worker is leaving. */
  for (int i = 0; i < threads; ++i) SDL_WaitThread(sThreads[i], nullptr);

  pthread_mutex_lock(&sLock);
  for (int i = 0; i < sJobCount; ++i) {
    TRAheadJob *job = &sJobs[i];
    if (job->state == TR_AHEAD_DONE && job->kind == TR_AHEAD_PICTURE) {
      TRGfxPictureFree(&job->picture);
      sPicturesDropped += 1;
    }
    job->state = TR_AHEAD_TAKEN;
  }
  sJobCount = 0;
  pthread_mutex_unlock(&sLock);
}

/* ---- counts ------------------------------------------------------------------------ */

void TRGfxTextureCountAhead(long *taken, long *dropped) {
  pthread_mutex_lock(&sLock);
  if (taken) *taken = sPicturesTaken;
  if (dropped) *dropped = sPicturesDropped;
  pthread_mutex_unlock(&sLock);
}
