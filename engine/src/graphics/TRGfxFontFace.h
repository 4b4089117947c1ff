/*******************************************************************************
 * TRGfxFontFace.h - Tavrel Engine: finding the font file behind a face name
 * (inside the engine; used by the font module only).
 *
 * Owns:   nothing; declares the face resolution of TRGfxFontFace.cpp.
 * Needs:  fontconfig (in the implementation).
 ******************************************************************************/
#ifndef TR_GFX_FONT_FACE_H
#define TR_GFX_FONT_FACE_H

#define TR_FONT_FACE_PATH_MAX 512
#define TR_FONT_FACE_FAMILY_MAX 64
#define TR_FONT_FACE_CANDIDATES_MAX 8

/* The families the engine uses, in this order, when the requested one is not
   installed. Bebas Neue (fonts-bebas-neue) is a narrow bold display face like
   the ones games ask for, so their texts keep the width they were placed for;
   DejaVu Sans Condensed (fonts-dejavu-extra) is the common condensed sans. */
#define TR_FONT_FACE_FALLBACK_COUNT 2
extern const char *const TR_FONT_FACE_FALLBACK_FAMILIES[TR_FONT_FACE_FALLBACK_COUNT];

/* A font file to try, in the order of preference. The transform is the
   slant fontconfig asks for when the file has no italic of its own. */
typedef struct TRGfxFontFaceFile {
  char path[TR_FONT_FACE_PATH_MAX];
  int index;                            /* face index inside the file     */
  char family[TR_FONT_FACE_FAMILY_MAX]; /* the family this file stands for */
  int embolden;                         /* draw bolder than the file is    */
  int hasMatrix;
  double xx, xy, yx, yy; /* slant transform when hasMatrix  */
} TRGfxFontFaceFile;

/* Fills out[0..max-1] with the files to try for the request, best first:
   the named family itself when it is installed, the fallback family, the
   sans-serif faces fontconfig knows, then the engine's known file paths.
   Returns the number of candidates written. The full list (max
   TR_FONT_FACE_CANDIDATES_MAX) of a request is found once per run and kept.
   Safe on any thread. Called by TRGfxCreateFont and the workers that find
   faces ahead. */
int TRGfxFontFaceResolve(const char *faceName, bool bold, bool italic, TRGfxFontFaceFile *out,
                         int max);

/* Finding a request ahead, on a worker: TRGfxFontFaceReserve makes the
   request's kept entry the worker's (a TRGfxFontFaceResolve of it meanwhile
   waits for the worker instead of asking fontconfig itself) and returns its
   number, or -1 when the request is kept already, is being found, or cannot
   be kept. The worker then calls TRGfxFontFaceFindReserved; a job dropped
   before it ran gives its entry up with TRGfxFontFaceUnreserve. */
int TRGfxFontFaceReserve(const char *faceName, bool bold, bool italic);
void TRGfxFontFaceFindReserved(int entry);
void TRGfxFontFaceUnreserve(int entry);

#endif
