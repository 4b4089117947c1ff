/*******************************************************************************
 * TRGfxFont.h - Tavrel Engine: fonts and text
 *
 * Owns:   fonts (96 glyphs, codes 32 to 127, rendered from a system face found
 *         through fontconfig and rasterised by FreeType) and TRGfxPrint.
 * Needs:  TRGraphics (render core, camera), FreeType, fontconfig.
 ******************************************************************************/
#ifndef TR_GFX_FONT_H
#define TR_GFX_FONT_H

int TRGfxCreateFont(const char *faceName, int height, bool bold, bool italic);
void TRGfxDestroyFont(int font);
void TRGfxPrint(int font, const char *text, int x, int y, float r, float g, float b);

#endif
