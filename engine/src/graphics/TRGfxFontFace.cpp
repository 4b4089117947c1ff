/*******************************************************************************
 * TRGfxFontFace.cpp - Tavrel Engine: finding the font file behind a face name
 *
 * Owns:   the order in which font files are tried for a face request (named
 *         face, fallback family, any sans-serif, known file paths) and the
 *         translation of weight and slant into fontconfig terms.
 * Needs:  fontconfig.
 * Sections: starting fontconfig, request patterns, candidates, resolution.
 *
 * A face name such as "Agency FB" is a Windows face that Linux machines
 * usually lack; fontconfig would quietly hand back its default face for it.
 * So the named family is taken only when fontconfig really has it; otherwise
 * the narrow fallback families, then any sans-serif face, then a file at a
 * known path, so that text never disappears for want of a face.
 ******************************************************************************/
#include "graphics/TRGfxFontFace.h"

#include <ctype.h>
#include <fontconfig/fontconfig.h>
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
static bool TRFontFaceStartFontconfig(void) {
  static bool started = false;
  if (started) return true;
  if (!FcInit()) return false;
  started = true;
  atexit(TRFontFaceStopFontconfig);
  return true;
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

int TRGfxFontFaceResolve(const char *faceName, bool bold, bool italic, TRGfxFontFaceFile *out,
                         int max) {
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
