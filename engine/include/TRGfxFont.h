/*******************************************************************************
 * TRGfxFont.h - Tavrel Engine: fonts and text
 *
 * Owns:   fonts (96 glyphs, codes 32 to 127, rendered from a system face found
 *         through fontconfig and rasterised by FreeType) and TRGfxPrint.
 * Needs:  TRGraphics (render core, camera), FreeType, fontconfig.
 * Sections: limits, fonts, text, live fonts.
 ******************************************************************************/
#ifndef TR_GFX_FONT_H
#define TR_GFX_FONT_H

/* ---- limits --------------------------------------------------------------- */
#define TR_FONT_GLYPH_FIRST 32 /* the first character code with a glyph    */
#define TR_FONT_GLYPH_COUNT 96 /* codes 32 to 127                          */
#define TR_FONT_TEXT_MAX 255   /* characters TRGfxPrint draws at most      */
#define TR_FONT_MAX 16         /* distinct fonts alive at the same time    */
#define TR_FONT_HEIGHT_MAX 256 /* larger pixel heights are drawn at this   */

/* ---- fonts ----------------------------------------------------------------
 * A font is an int: the first of 96 consecutive glyph entries, never 0 for a
 * font that exists. TRGfxCreateFont takes the height of the characters
 * themselves (the em), weight 700 when bold and 100 otherwise, and italic.
 * The named face is used when the machine has it; otherwise the narrow
 * Bebas Neue, then DejaVu Sans Condensed, then any sans-serif face. Asking again for a
 * font that is already alive (same face name, height, weight and slant)
 * returns the same handle and counts one more owner; TRGfxDestroyFont
 * releases one owner and the font's glyphs when the last one goes. Returns
 * 0 only when no face at all can be loaded or all TR_FONT_MAX fonts are
 * in use. */
int TRGfxCreateFont(const char *faceName, int height, bool bold, bool italic);
void TRGfxDestroyFont(int font);

/* The face found for a request (face name, weight, slant) is kept for the
   rest of the run, so a later font of the same request, at any height, asks
   fontconfig nothing. TRGfxFontLoadAhead finds it on a worker thread
   meanwhile, for a load that will create that font (see TRGraphics.h,
   loading ahead; TRGfxLoadAheadEnd ends it). */
void TRGfxFontLoadAhead(const char *faceName, bool bold, bool italic);

/* The family name of the face a font was rendered from (for diagnostics);
   null for a handle that is no font. */
const char *TRGfxFontGetFamily(int font);

/* ---- text -----------------------------------------------------------------
 * Draws text with its first glyph's origin (left end of the baseline) at the
 * world point (x, y), in colour (r, g, b) times the tint in force, through
 * whichever of the two programs is active; the render mode, blend mode,
 * tint and transparency of the caller apply and stay as they were. Draws at
 * most TR_FONT_TEXT_MAX characters; a null text does nothing. */
void TRGfxPrint(int font, const char *text, int x, int y, float r, float g, float b);

/* ---- live fonts --------------------------------------------------------------
 * The fonts alive now (one atlas texture each), for leak checks; owners, when
 * not null, receives how many owners they have in all. */
int TRGfxFontCountLive(int *owners);

#endif
