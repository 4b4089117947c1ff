/*******************************************************************************
 * TRGfxFontFace.cpp - Tavrel Engine: finding the font file behind a face name
 *
 * Owns:   the order in which font files are tried for a face request (named
 *         face, fallback family, any sans-serif, known file paths) and the
 *         translation of weight and slant into fontconfig terms.
 * Needs:  fontconfig, pthreads (the faces kept are shared with the workers
 *         that find faces ahead, TRGfxLoadAhead).
 * Sections: starting fontconfig, request patterns, candidates, resolution,
 *           faces kept for the run.
 *
 * A face name such as "Agency FB" is a Windows face that Linux machines
 * usually lack; fontconfig would quietly hand back its default face for it.
 * So the named family is taken only when fontconfig really has it; otherwise
 * the narrow fallback families, then any sans-serif face, then a file at a
 * known path, so that text never disappears for want of a face.
 *
 * What a request resolves to is kept for the rest of the run: asking
 * fontconfig costs more than the rest of making a font, and a mission makes
 * its font again at every load.
 ******************************************************************************/
#include "graphics/TRGfxFontFace.h"

#include <ctype.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

const char *const TR_FONT_FACE_FALLBACK_FAMILIES[TR_FONT_FACE_FALLBACK_COUNT] = {
    "Bebas Neue",
    "DejaVu Sans Condensed",
};

/* The last resort when fontconfig finds nothing usable: Debian's DejaVu and
   a few other common sans files, bold first when bold is asked for. */
static const char *TR_FONT_FACE_KNOWN_BOLD[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};
static const char *TR_FONT_FACE_KNOWN_REGULAR[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};
#define TR_FONT_FACE_KNOWN_COUNT 4

/* ---- starting fontconfig ---------------------------------------------------------- */

/* Releases what fontconfig keeps (its configuration and caches) when the
   program ends. */
static void TRFontFaceStopFontconfig(void) { FcFini(); }

/* Starts fontconfig once for the rest of the program; false when it cannot
   start. Its memory is given back at exit, so that the leak checker of the
   sanitizer build sees none of it left over. */
static bool sFontconfigStarted = false;
static void TRFontFaceStartOnce(void) {
  if (!FcInit()) return;
  sFontconfigStarted = true;
  atexit(TRFontFaceStopFontconfig);
}

/* Once for the whole program, whichever thread asks first. */
static bool TRFontFaceStartFontconfig(void) {
  static pthread_once_t once = PTHREAD_ONCE_INIT;
  pthread_once(&once, TRFontFaceStartOnce);
  return sFontconfigStarted;
}

/* ---- request patterns ------------------------------------------------------------ */

/* A fontconfig request for a family with the engine's weight and slant: weight
   700 when bold and 100 (thin) otherwise, in OpenType terms; fontconfig then
   picks the nearest style the family has (usually regular for "thin"). */
static FcPattern *TRFontFacePattern(const char *family, bool bold, bool italic) {
  FcPattern *pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, (const FcChar8 *)family);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 100));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

/* True when two family names are the same apart from case and blanks, so
   that "agencyfb" finds "Agency FB". */
static bool TRFontFaceSameName(const char *a, const char *b) {
  for (;;) {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
    if (*a == '\0') return true;
    ++a;
    ++b;
  }
}

/* True when one of the match's family names is the requested one. */
static bool TRFontFaceHasFamily(FcPattern *match, const char *family) {
  FcChar8 *name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (TRFontFaceSameName((const char *)name, family)) return true;
  return false;
}

/* ---- candidates ------------------------------------------------------------------ */

/* Copies a prepared fontconfig match into a candidate; false when it names no
   readable file. The family recorded is the wanted one when the match carries
   it, else the match's first family name. */
static bool TRFontFaceFromMatch(FcPattern *match, const char *wantedFamily,
                                TRGfxFontFaceFile *out) {
  FcChar8 *file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  if (strlen((const char *)file) >= sizeof(out->path)) return false;
  if (access((const char *)file, R_OK) != 0) return false;
  memset(out, 0, sizeof(*out));
  strcpy(out->path, (const char *)file);
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out->index = index;

  FcChar8 *family = nullptr;
  if (wantedFamily && TRFontFaceHasFamily(match, wantedFamily))
    snprintf(out->family, sizeof(out->family), "%s", wantedFamily);
  else if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
    snprintf(out->family, sizeof(out->family), "%s", (const char *)family);

  /* fontconfig asks for synthetic bold or slant when the family lacks the
     style; the rasteriser honours both, as the desktop's own text does. */
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
    out->embolden = embolden ? 1 : 0;
  FcMatrix *matrix = nullptr;
  if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
    out->hasMatrix = 1;
    out->xx = matrix->xx;
    out->xy = matrix->xy;
    out->yx = matrix->yx;
    out->yy = matrix->yy;
  }
  return true;
}

/* The best match for a family; written only when the match really is that
   family (fontconfig otherwise substitutes its default face). */
static bool TRFontFaceMatchFamily(const char *family, bool bold, bool italic,
                                  TRGfxFontFaceFile *out) {
  FcPattern *pattern = TRFontFacePattern(family, bold, italic);
  if (!pattern) return false;
  FcResult result = FcResultNoMatch;
  FcPattern *match = FcFontMatch(nullptr, pattern, &result);
  bool found =
      match && TRFontFaceHasFamily(match, family) && TRFontFaceFromMatch(match, family, out);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

/* Up to max faces fontconfig ranks for "sans-serif", best first, with any
   family accepted (the sorted set covers every face the machine has). */
static int TRFontFaceSortSans(bool bold, bool italic, TRGfxFontFaceFile *out, int max) {
  FcPattern *pattern = TRFontFacePattern("sans-serif", bold, italic);
  if (!pattern) return 0;
  FcResult result = FcResultNoMatch;
  FcFontSet *set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  int count = 0;
  for (int i = 0; set && i < set->nfont && count < max; ++i) {
    FcPattern *prepared = FcFontRenderPrepare(nullptr, pattern, set->fonts[i]);
    if (!prepared) continue;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(prepared, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
        TRFontFaceFromMatch(prepared, nullptr, &out[count]))
      ++count;
    FcPatternDestroy(prepared);
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(pattern);
  return count;
}

/* True when a candidate for the same file and face index is already listed. */
static bool TRFontFaceListed(const TRGfxFontFaceFile *list, int count,
                             const TRGfxFontFaceFile *file) {
  for (int i = 0; i < count; ++i)
    if (list[i].index == file->index && strcmp(list[i].path, file->path) == 0) return true;
  return false;
}

/* ---- resolution ------------------------------------------------------------------ */

/* Asks fontconfig (and the known paths) for the files of a request. */
static int TRFontFaceResolveNow(const char *faceName, bool bold, bool italic,
                                TRGfxFontFaceFile *out, int max) {
  if (!out || max <= 0) return 0;
  int count = 0;
  TRGfxFontFaceFile file;

  if (TRFontFaceStartFontconfig()) {
    /* 1. The named face, when the machine has it. */
    if (faceName && faceName[0] && TRFontFaceMatchFamily(faceName, bold, italic, &file))
      out[count++] = file;
    /* 2. The narrow fallback families. */
    for (int i = 0; i < TR_FONT_FACE_FALLBACK_COUNT && count < max; ++i)
      if (TRFontFaceMatchFamily(TR_FONT_FACE_FALLBACK_FAMILIES[i], bold, italic, &file) &&
          !TRFontFaceListed(out, count, &file))
        out[count++] = file;
    /* 3. Whatever sans-serif faces fontconfig ranks best (keeping the last
          slot free for a known file path). */
    TRGfxFontFaceFile sorted[TR_FONT_FACE_CANDIDATES_MAX];
    int room = max - count - 1;
    if (room > TR_FONT_FACE_CANDIDATES_MAX) room = TR_FONT_FACE_CANDIDATES_MAX;
    int sortedCount = room > 0 ? TRFontFaceSortSans(bold, italic, sorted, room) : 0;
    for (int i = 0; i < sortedCount && count < max; ++i)
      if (!TRFontFaceListed(out, count, &sorted[i])) out[count++] = sorted[i];
  }

  /* 4. Known file paths, for a machine whose fontconfig knows no face. */
  const char **known = bold ? TR_FONT_FACE_KNOWN_BOLD : TR_FONT_FACE_KNOWN_REGULAR;
  for (int i = 0; i < TR_FONT_FACE_KNOWN_COUNT && count < max; ++i) {
    if (access(known[i], R_OK) != 0) continue;
    memset(&file, 0, sizeof(file));
    snprintf(file.path, sizeof(file.path), "%s", known[i]);
    /* family left empty: the rasteriser names it from the file itself */
    if (!TRFontFaceListed(out, count, &file)) out[count++] = file;
    break;
  }
  return count;
}

/* ---- faces kept for the run ------------------------------------------------------ */
#define TR_FONT_FACE_KEPT_MAX 8
#define TR_FONT_FACE_REQUEST_MAX 128

enum { TR_FONT_FACE_FREE = 0, TR_FONT_FACE_FINDING, TR_FONT_FACE_FOUND };

typedef struct TRFontFaceKept {
  int state;
  char request[TR_FONT_FACE_REQUEST_MAX];
  bool bold, italic;
  int count;
  TRGfxFontFaceFile files[TR_FONT_FACE_CANDIDATES_MAX];
} TRFontFaceKept;

static pthread_mutex_t sKeptLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t sKeptFound = PTHREAD_COND_INITIALIZER;
static TRFontFaceKept sKept[TR_FONT_FACE_KEPT_MAX];

/* The entry of a request, or a free one made its own (state FINDING); null
   when the table is full. Caller holds the lock. */
static TRFontFaceKept *TRFontFaceKeptFor(const char *faceName, bool bold, bool italic) {
  TRFontFaceKept *free = nullptr;
  for (TRFontFaceKept &kept : sKept) {
    if (kept.state == TR_FONT_FACE_FREE) {
      if (!free) free = &kept;
      continue;
    }
    if (kept.bold == bold && kept.italic == italic && strcmp(kept.request, faceName) == 0)
      return &kept;
  }
  return free;
}

/* Makes a free entry the request's, to be found by the caller. Caller holds
   the lock. */
static void TRFontFaceTakeEntry(TRFontFaceKept *kept, const char *request, bool bold, bool italic) {
  kept->state = TR_FONT_FACE_FINDING;
  snprintf(kept->request, sizeof kept->request, "%s", request);
  kept->bold = bold;
  kept->italic = italic;
  kept->count = 0;
}

/* Finds the files of an entry taken by the caller (outside the lock) and
   hands them to whoever waits for them. */
static void TRFontFaceFindEntry(TRFontFaceKept *kept) {
  TRGfxFontFaceFile files[TR_FONT_FACE_CANDIDATES_MAX];
  const int count = TRFontFaceResolveNow(kept->request, kept->bold, kept->italic, files,
                                         TR_FONT_FACE_CANDIDATES_MAX);
  pthread_mutex_lock(&sKeptLock);
  memcpy(kept->files, files, sizeof files);
  kept->count = count;
  kept->state = TR_FONT_FACE_FOUND;
  pthread_cond_broadcast(&sKeptFound);
  pthread_mutex_unlock(&sKeptLock);
}

int TRGfxFontFaceReserve(const char *faceName, bool bold, bool italic) {
  const char *request = faceName ? faceName : "";
  if (strlen(request) >= TR_FONT_FACE_REQUEST_MAX) return -1;
  pthread_mutex_lock(&sKeptLock);
  TRFontFaceKept *kept = TRFontFaceKeptFor(request, bold, italic);
  int entry = -1;
  if (kept && kept->state == TR_FONT_FACE_FREE) {
    TRFontFaceTakeEntry(kept, request, bold, italic);
    entry = (int)(kept - sKept);
  }
  pthread_mutex_unlock(&sKeptLock);
  return entry;
}

void TRGfxFontFaceFindReserved(int entry) {
  if (entry >= 0 && entry < TR_FONT_FACE_KEPT_MAX) TRFontFaceFindEntry(&sKept[entry]);
}

void TRGfxFontFaceUnreserve(int entry) {
  if (entry < 0 || entry >= TR_FONT_FACE_KEPT_MAX) return;
  pthread_mutex_lock(&sKeptLock);
  memset(&sKept[entry], 0, sizeof sKept[entry]);
  pthread_cond_broadcast(&sKeptFound); /* a waiter finds the request afresh */
  pthread_mutex_unlock(&sKeptLock);
}

/* The files of a request, best first (see the header): found once per run
   for the full list (max TR_FONT_FACE_CANDIDATES_MAX) and kept; a request
   found elsewhere meanwhile (a worker finding it ahead) is waited for. A
   shorter list, a long face name or a full table are found afresh. */
int TRGfxFontFaceResolve(const char *faceName, bool bold, bool italic, TRGfxFontFaceFile *out,
                         int max) {
  if (!out || max <= 0) return 0;
  const char *request = faceName ? faceName : "";
  if (max != TR_FONT_FACE_CANDIDATES_MAX || strlen(request) >= TR_FONT_FACE_REQUEST_MAX)
    return TRFontFaceResolveNow(faceName, bold, italic, out, max);

  pthread_mutex_lock(&sKeptLock);
  TRFontFaceKept *kept = nullptr;
  for (;;) {
    kept = TRFontFaceKeptFor(request, bold, italic);
    if (!kept) {
      pthread_mutex_unlock(&sKeptLock);
      return TRFontFaceResolveNow(faceName, bold, italic, out, max);
    }
    if (kept->state == TR_FONT_FACE_FOUND) break;
    if (kept->state == TR_FONT_FACE_FREE) {
      TRFontFaceTakeEntry(kept, request, bold, italic);
      pthread_mutex_unlock(&sKeptLock);
      TRFontFaceFindEntry(kept);
      pthread_mutex_lock(&sKeptLock);
      continue;
    }
    /* Being found by another thread; an entry given up meanwhile (its
       worker's job was dropped) is looked for again. */
    pthread_cond_wait(&sKeptFound, &sKeptLock);
  }
  const int count = kept->count;
  memcpy(out, kept->files, (size_t)count * sizeof *out);
  pthread_mutex_unlock(&sKeptLock);
  return count;
}
