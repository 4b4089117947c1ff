/*******************************************************************************
 * TRGfxFont.cpp - Tavrel Engine: fonts and text
 *
 * Owns:   the font table (TR_FONT_MAX fonts, each 96 glyph entries with their
 *         metrics and one glyph atlas texture), glyph rasterising, and
 *         TRGfxPrint with its vertex storage for up to TR_FONT_TEXT_MAX
 *         glyph quads.
 * Needs:  TRGraphics (active program, render mode, blend colour, world
 *         matrix), TRGfxInternal (the render core's uniforms, state tracker,
 *         vertex arrays, view upload and error check; the camera; the
 *         textures' facts), TRSystem (scale factors), TRGfxFontFace (which
 *         file to open), FreeType, OpenGL.
 * Sections: module state, font table, rasterising, atlas, creation and
 *           release, live fonts, text.
 *
 * A glyph is an antialiased FreeType bitmap kept in the font's atlas: white
 * with the coverage in alpha. TRGfxPrint draws one textured quad per glyph in
 * world units; the blend colour (r, g, b, 1) turns the texel colour into the
 * text colour, the tint and transparency in force multiply it, and the
 * coverage shapes it. Quads follow the presentation scale like every other
 * drawing, so text keeps its size relative to the picture in full screen.
 ******************************************************************************/
#include "TRGfxFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRGraphics.h"
#include "TRSystem.h"
#include "graphics/TRGfxFontFace.h"
#include "graphics/TRGfxInternal.h"

/* ---- module state ---------------------------------------------------------------- */

/* Handles are 1 + 96 x slot, so 0 is never a font and every handle names
   its slot. */
#define TR_FONT_HANDLE_BASE 1
#define TR_FONT_NAME_MAX 128
#define TR_FONT_ATLAS_PAD 1       /* empty texels around each glyph        */
#define TR_FONT_HEIGHT_DEFAULT 16 /* what a height of 0 asks for           */
#define TR_FONT_QUAD_VERTICES 6
#define TR_FONT_VIEW_THIRD 0.33333334f

typedef struct TRGfxGlyph {
  int left, top;        /* bitmap offset from the pen: right, and up from the baseline */
  int width, rows;      /* bitmap size in pixels (0 for blank glyphs)         */
  int advance;          /* pen step in whole pixels                           */
  float u0, v0, u1, v1; /* the bitmap's corners in the atlas (v0 = top row)   */
} TRGfxGlyph;

typedef struct TRGfxFontRecord {
  int owners;                     /* 0: the slot is free                   */
  char request[TR_FONT_NAME_MAX]; /* the face name asked for               */
  int height;
  bool bold, italic;
  char family[TR_FONT_FACE_FAMILY_MAX];
  GLuint atlas;
  TRGfxGlyph glyphs[TR_FONT_GLYPH_COUNT];
} TRGfxFontRecord;

static TRGfxFontRecord sFonts[TR_FONT_MAX];

/* Glyph quads of one TRGfxPrint, two triangles each: positions (x, y, z) and
   texture coordinates (u, v). Static so that printing never allocates. */
static float sQuadPositions[TR_FONT_TEXT_MAX * TR_FONT_QUAD_VERTICES * 3];
static float sQuadCoords[TR_FONT_TEXT_MAX * TR_FONT_QUAD_VERTICES * 2];

/* ---- font table ------------------------------------------------------------------ */

/* The live font record behind a handle, or null. Used by print and release. */
static TRGfxFontRecord *TRFontFind(int font) {
  if (font < TR_FONT_HANDLE_BASE) return nullptr;
  int offset = font - TR_FONT_HANDLE_BASE;
  if (offset % TR_FONT_GLYPH_COUNT != 0) return nullptr;
  int slot = offset / TR_FONT_GLYPH_COUNT;
  if (slot >= TR_FONT_MAX || sFonts[slot].owners <= 0) return nullptr;
  return &sFonts[slot];
}

static int TRFontHandle(const TRGfxFontRecord *record) {
  return TR_FONT_HANDLE_BASE + (int)(record - sFonts) * TR_FONT_GLYPH_COUNT;
}

/* A live font made for exactly this request, or null. Lets a state that
   creates its font at every load (and never destroys it) reuse one font
   instead of filling the table on each restart. */
static TRGfxFontRecord *TRFontFindSame(const char *faceName, int height, bool bold, bool italic) {
  if (strlen(faceName) >= TR_FONT_NAME_MAX) return nullptr;
  for (int i = 0; i < TR_FONT_MAX; ++i) {
    TRGfxFontRecord *record = &sFonts[i];
    if (record->owners > 0 && record->height == height && record->bold == bold &&
        record->italic == italic && strcmp(record->request, faceName) == 0)
      return record;
  }
  return nullptr;
}

static TRGfxFontRecord *TRFontFreeSlot(void) {
  for (int i = 0; i < TR_FONT_MAX; ++i)
    if (sFonts[i].owners <= 0) return &sFonts[i];
  return nullptr;
}

/* ---- rasterising ----------------------------------------------------------------- */

/* Loads and renders one character into the face's glyph slot, bolder when
   fontconfig asked for synthetic bold. False when FreeType fails. */
static bool TRFontRenderGlyph(FT_Face face, int code, bool embolden) {
  if (FT_Load_Char(face, (FT_ULong)code, FT_LOAD_DEFAULT) != 0) return false;
  if (embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  return true;
}

/* Coverage 0..255 of one bitmap pixel, for grey and one-bit bitmaps. */
static unsigned char TRFontCoverage(const FT_Bitmap *bitmap, int x, int y) {
  const unsigned char *row = bitmap->buffer + y * bitmap->pitch;
  if (bitmap->pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
  if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY) {
    int levels = bitmap->num_grays > 1 ? bitmap->num_grays - 1 : 255;
    return (unsigned char)(row[x] * 255 / levels);
  }
  return 0;
}

/* Opens a candidate file at the pixel height (the em, the height of the
   characters themselves); false when the file is no usable text face. */
static bool TRFontOpenFace(FT_Library library, const TRGfxFontFaceFile *file, int height,
                           FT_Face *face) {
  if (FT_New_Face(library, file->path, file->index, face) != 0) return false;
  bool usable = FT_IS_SCALABLE(*face) && FT_Get_Char_Index(*face, 'A') != 0 &&
                FT_Set_Pixel_Sizes(*face, 0, (FT_UInt)height) == 0;
  if (!usable) {
    FT_Done_Face(*face);
    return false;
  }
  if (file->hasMatrix) {
    FT_Matrix matrix;
    matrix.xx = (FT_Fixed)(file->xx * 65536.0);
    matrix.xy = (FT_Fixed)(file->xy * 65536.0);
    matrix.yx = (FT_Fixed)(file->yx * 65536.0);
    matrix.yy = (FT_Fixed)(file->yy * 65536.0);
    FT_Set_Transform(*face, &matrix, nullptr);
  }
  return true;
}

/* ---- atlas ----------------------------------------------------------------------- */

/* Places the glyph bitmaps on shelves in an atlas of the given width;
   returns the height used, and stores each glyph's top-left texel. */
static int TRFontPackShelves(const TRGfxGlyph *glyphs, int atlasWidth, int *gx, int *gy) {
  int x = 0, y = 0, shelf = 0;
  for (int i = 0; i < TR_FONT_GLYPH_COUNT; ++i) {
    int w = glyphs[i].width + 2 * TR_FONT_ATLAS_PAD;
    int h = glyphs[i].rows + 2 * TR_FONT_ATLAS_PAD;
    if (w > atlasWidth) return -1;
    if (x + w > atlasWidth) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    gx[i] = x + TR_FONT_ATLAS_PAD;
    gy[i] = y + TR_FONT_ATLAS_PAD;
    x += w;
    if (h > shelf) shelf = h;
  }
  return y + shelf;
}

/* Renders the 96 glyphs of an open face into one RGBA atlas texture (white,
   coverage in alpha) and fills the glyph metrics. False on failure. */
static bool TRFontBuildAtlas(FT_Face face, bool embolden, TRGfxFontRecord *record) {
  /* Pass 1: the metrics. */
  for (int i = 0; i < TR_FONT_GLYPH_COUNT; ++i) {
    TRGfxGlyph *glyph = &record->glyphs[i];
    memset(glyph, 0, sizeof(*glyph));
    if (!TRFontRenderGlyph(face, TR_FONT_GLYPH_FIRST + i, embolden)) continue;
    FT_GlyphSlot slot = face->glyph;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = (int)slot->bitmap.width;
    glyph->rows = (int)slot->bitmap.rows;
    glyph->advance = (int)((slot->advance.x + 32) >> 6);
  }

  /* The narrowest power-of-two width whose shelves fit in a square. */
  int gx[TR_FONT_GLYPH_COUNT], gy[TR_FONT_GLYPH_COUNT];
  int atlasWidth = 64, atlasHeight = -1;
  for (; atlasWidth <= 4096; atlasWidth *= 2) {
    atlasHeight = TRFontPackShelves(record->glyphs, atlasWidth, gx, gy);
    if (atlasHeight >= 0 && atlasHeight <= atlasWidth) break;
  }
  if (atlasHeight < 0 || atlasWidth > 4096) return false;
  if (atlasHeight < 1) atlasHeight = 1;

  unsigned char *pixels = (unsigned char *)malloc((size_t)atlasWidth * atlasHeight * 4);
  if (!pixels) return false;
  for (int i = 0; i < atlasWidth * atlasHeight; ++i) {
    pixels[i * 4 + 0] = 255;
    pixels[i * 4 + 1] = 255;
    pixels[i * 4 + 2] = 255;
    pixels[i * 4 + 3] = 0;
  }

  /* Pass 2: the coverage, copied to the glyph's place. */
  for (int i = 0; i < TR_FONT_GLYPH_COUNT; ++i) {
    TRGfxGlyph *glyph = &record->glyphs[i];
    if (glyph->width > 0 && glyph->rows > 0 &&
        TRFontRenderGlyph(face, TR_FONT_GLYPH_FIRST + i, embolden)) {
      const FT_Bitmap *bitmap = &face->glyph->bitmap;
      int w = (int)bitmap->width < glyph->width ? (int)bitmap->width : glyph->width;
      int h = (int)bitmap->rows < glyph->rows ? (int)bitmap->rows : glyph->rows;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels[((gy[i] + y) * atlasWidth + gx[i] + x) * 4 + 3] = TRFontCoverage(bitmap, x, y);
    }
    glyph->u0 = (float)gx[i] / (float)atlasWidth;
    glyph->u1 = (float)(gx[i] + glyph->width) / (float)atlasWidth;
    glyph->v0 = (float)gy[i] / (float)atlasHeight;
    glyph->v1 = (float)(gy[i] + glyph->rows) / (float)atlasHeight;
  }

  /* Linear filtering keeps glyphs smooth when full screen scales them; the
     padding keeps neighbours from bleeding in. The caller's binding stays. */
  const GLuint previous = TRGfxBoundTexture();
  glGenTextures(1, &record->atlas);
  TRGfxTextureForgetFacts(record->atlas);
  TRGfxBindTexture(record->atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
  TRGfxBindTexture(previous);
  free(pixels);
  return true;
}

/* ---- creation and release -------------------------------------------------------- */

/* The one line about a font that could not be made: text in it draws as
   nothing. */
static void TRFontReportUnmade(const char *faceName, int height, const char *why) {
  fprintf(
      stderr,
      "Tavrel Engine: cannot make the font \"%s\" at %d pixels (%s); text in it draws as nothing\n",
      faceName, height, why);
}

/* Creates a font: finds the face (named, else fallback), renders the 96
   glyphs at the em height into an atlas. Called at a state's load. */
int TRGfxCreateFont(const char *faceName, int height, bool bold, bool italic) {
  if (!faceName) faceName = "";
  /* The height of the characters themselves. A negative height is taken by
     its size, 0 asks for a common text size, and heights above
     TR_FONT_HEIGHT_MAX are drawn at that size (the atlas stays bounded). */
  if (height < 0) height = -height;
  if (height == 0) height = TR_FONT_HEIGHT_DEFAULT;
  if (height > TR_FONT_HEIGHT_MAX) height = TR_FONT_HEIGHT_MAX;

  TRGfxFontRecord *same = TRFontFindSame(faceName, height, bold, italic);
  if (same) {
    ++same->owners;
    return TRFontHandle(same);
  }
  TRGfxFontRecord *record = TRFontFreeSlot();
  if (!record) {
    TRFontReportUnmade(faceName, height, "all the fonts the engine keeps are in use");
    return 0;
  }

  TRGfxFontFaceFile candidates[TR_FONT_FACE_CANDIDATES_MAX];
  int count = TRGfxFontFaceResolve(faceName, bold, italic, candidates, TR_FONT_FACE_CANDIDATES_MAX);

  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    TRFontReportUnmade(faceName, height, "FreeType cannot start");
    return 0;
  }
  bool built = false;
  for (int i = 0; i < count && !built; ++i) {
    FT_Face face = nullptr;
    if (!TRFontOpenFace(library, &candidates[i], height, &face)) continue;
    /* fontconfig says when a face needs synthetic bold; a regular file taken
       from the known paths for a bold request is drawn bolder too. */
    bool embolden = candidates[i].embolden || (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD) &&
                                               candidates[i].family[0] == '\0');
    built = TRFontBuildAtlas(face, embolden, record);
    if (built) {
      const char *family = candidates[i].family[0] ? candidates[i].family
                                                   : (face->family_name ? face->family_name : "");
      strncpy(record->family, family, sizeof(record->family) - 1);
      record->family[sizeof(record->family) - 1] = '\0';
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  if (!built) {
    TRFontReportUnmade(faceName, height, "no font face on this machine could be loaded");
    return 0;
  }

  strncpy(record->request, faceName, sizeof(record->request) - 1);
  record->request[sizeof(record->request) - 1] = '\0';
  record->height = height;
  record->bold = bold;
  record->italic = italic;
  record->owners = 1;
  TRGfxCheckError(__LINE__, "TRGfxCreateFont");
  return TRFontHandle(record);
}

/* Releases one owner of a font; the last one frees its atlas and slot.
   Handles that are no font are ignored. */
void TRGfxDestroyFont(int font) {
  TRGfxFontRecord *record = TRFontFind(font);
  if (!record) return;
  if (--record->owners > 0) return;
  if (record->atlas) {
    TRGfxForgetTexture(record->atlas);
    glDeleteTextures(1, &record->atlas);
  }
  memset(record, 0, sizeof(*record));
}

/* Frees every font, whoever owns it: their textures belong to the context
   that is about to go. Called by TRGfxExit, while the context lives. */
void TRGfxFontReleaseAll(void) {
  for (TRGfxFontRecord &record : sFonts) {
    if (record.owners > 0 && record.atlas) {
      TRGfxForgetTexture(record.atlas);
      glDeleteTextures(1, &record.atlas);
    }
    memset(&record, 0, sizeof(record));
  }
}

/* The family name of the face behind a font, for diagnostics and tests. */
const char *TRGfxFontGetFamily(int font) {
  TRGfxFontRecord *record = TRFontFind(font);
  return record ? record->family : nullptr;
}

/* ---- live fonts ------------------------------------------------------------------ */

/* The fonts alive (slots in use, one atlas texture each); owners, when not
   null, receives the owners they have in all. Read by the leak checks of the
   soak tool and the tests. */
int TRGfxFontCountLive(int *owners) {
  int live = 0, held = 0;
  for (const TRGfxFontRecord &record : sFonts) {
    if (record.owners <= 0) continue;
    live += 1;
    held += record.owners;
  }
  if (owners) *owners = held;
  return live;
}

/* ---- text ------------------------------------------------------------------------ */

/* The texture program's colour state that text drawing borrows, and the
   OpenGL state it touches (as the render core's tracker has it), kept to be
   put back afterwards. */
typedef struct TRFontSavedState {
  GLfloat tint[4], transparency, blend[4], world[16]; /* texture program, colour callers only */
  GLfloat offset[2];
  GLuint texture;
  TRGfxAlphaTest alphaTest;
} TRFontSavedState;

/* Copies what a uniform of the active program holds into values. */
static void TRFontGetUniform(int uniform, GLfloat *values, int count) {
  const float *held = TRGfxGetUniform(Shader::renderMode, uniform);
  if (held) memcpy(values, held, (size_t)count * sizeof(float));
}

/* Builds the quads of up to TR_FONT_TEXT_MAX characters from the pen at
   (x, y), world units, y up; returns the number of vertices. Codes outside
   32 to 127 have no glyph and are skipped. */
static int TRFontBuildQuads(const TRGfxFontRecord *font, const char *text, int x, int y) {
  int vertices = 0, pen = x;
  float *p = sQuadPositions, *t = sQuadCoords;
  for (int i = 0; i < TR_FONT_TEXT_MAX && text[i] != '\0'; ++i) {
    int code = (unsigned char)text[i] - TR_FONT_GLYPH_FIRST;
    if (code < 0 || code >= TR_FONT_GLYPH_COUNT) continue;
    const TRGfxGlyph *g = &font->glyphs[code];
    if (g->width > 0 && g->rows > 0) {
      float x0 = (float)(pen + g->left), x1 = x0 + (float)g->width;
      float y1 = (float)(y + g->top), y0 = y1 - (float)g->rows;
      const float corners[TR_FONT_QUAD_VERTICES][4] = {
          {x0, y1, g->u0, g->v0}, {x0, y0, g->u0, g->v1}, {x1, y0, g->u1, g->v1},
          {x0, y1, g->u0, g->v0}, {x1, y0, g->u1, g->v1}, {x1, y1, g->u1, g->v0}};
      for (int k = 0; k < TR_FONT_QUAD_VERTICES; ++k) {
        *p++ = corners[k][0];
        *p++ = corners[k][1];
        *p++ = 0.0f;
        *t++ = corners[k][2];
        *t++ = corners[k][3];
      }
      vertices += TR_FONT_QUAD_VERTICES;
    }
    pen += g->advance;
  }
  return vertices;
}

/* Draws the glyph quads with the font's atlas through the texture program.
   The vertex arrays come from memory and are switched off again after. */
static void TRFontDrawQuads(const TRGfxFontRecord *font, int vertices) {
  static const TRGfxVertexSource source = {nullptr, sQuadPositions, nullptr, sQuadCoords};
  if (vertices == 0) return;
  TRGfxBindTexture(font->atlas);
  if (!TRGfxSetUpVertexArrays(&source)) return;
  TRGfxDrawArrays(GL_TRIANGLES, vertices);
  TRGfxUseVertexArrays(0);
}

/* Draws a line of text at a world point; see the header. Called every frame
   by the missions' texts, in texture or colour mode; allocation-free. */
void TRGfxPrint(int font, const char *text, int x, int y, float r, float g, float b) {
  if (!text) return;
  TRGfxFontRecord *record = TRFontFind(font);
  if (!record) return;

  /* Visibility of the start point: up to one window left of or below the
     visible area (the tail can still reach into view), but inside it on the
     right and at the top. */
  const TRGfxCamera *camera = TRGfxCameraGet();
  int w = camera->width, h = camera->height;
  float cx = camera->x, cy = camera->y;
  int minX = (int)(cx - (float)(w / 2) + 1.0f) - w, maxX = (int)(cx + (float)(w / 2) - 1.0f);
  int minY = (int)(cy - (float)(h / 2) + 1.0f) - h, maxY = (int)(cy + (float)(h / 2) - 1.0f);
  if (x < minX || x > maxX || y < minY || y > maxY) return;

  /* With no program bound nothing draws, as with meshes. */
  int callerMode = Shader::renderMode;
  if (callerMode != TR_RENDER_COLOR && callerMode != TR_RENDER_TEXTURE) return;

  /* Glyph coverage needs a texel, so a colour-mode caller's text goes
     through the texture program with the caller's tint and transparency;
     that program's own state is put back afterwards. */
  TRFontSavedState saved = {};
  if (callerMode == TR_RENDER_COLOR) {
    GLfloat tint[4] = {1, 1, 1, 1}, transparency = 1.0f;
    TRFontGetUniform(TR_GFX_U_TINT, tint, 4);
    TRFontGetUniform(TR_GFX_U_TRANSPARENCY, &transparency, 1);
    TRGfxSetRenderMode(TR_RENDER_TEXTURE);
    TRFontGetUniform(TR_GFX_U_TINT, saved.tint, 4);
    TRFontGetUniform(TR_GFX_U_TRANSPARENCY, &saved.transparency, 1);
    TRFontGetUniform(TR_GFX_U_BLEND_COLOR, saved.blend, 4);
    memcpy(saved.world, TRGfxGetWorld(TR_RENDER_TEXTURE), sizeof saved.world);
    TRGfxSetTintColor(tint[0], tint[1], tint[2], tint[3]);
    TRGfxSetTransparency(transparency);
  }
  /* A sprite sheet's texture offset must not shift the glyphs. */
  static const GLfloat noOffset[2] = {0.0f, 0.0f};
  TRFontGetUniform(TR_GFX_U_TEXTURE_OFFSET, saved.offset, 2);
  TRGfxSetUniform(TR_GFX_U_TEXTURE_OFFSET, noOffset);
  saved.texture = TRGfxBoundTexture();
  /* Only covered pixels are drawn, whatever the blend mode (with blending
     off a glyph would otherwise show as a box). */
  static const TRGfxAlphaTest coveredOnly = {1, GL_GREATER, 0.0f};
  saved.alphaTest = TRGfxGetAlphaTest();
  TRGfxSetAlphaTest(&coveredOnly);

  /* Tripled viewport centred on the picture, view scaled by a third: still
     one world unit per design pixel, the camera at the picture's centre. */
  float sx = gTRSysScaleX, sy = gTRSysScaleY;
  GLint picture[4];
  TRGfxGetNormalViewport(picture);
  TRGfxSetViewport(picture[0] - picture[2], picture[1] - picture[3], 3 * picture[2],
                   3 * picture[3]);
  TRGfxSetPosition(0.0f, 0.0f);
  TRGfxUploadView(sx * TR_FONT_VIEW_THIRD, sy * TR_FONT_VIEW_THIRD);
  TRGfxSetBlendColor(r, g, b, 1.0f);

  TRFontDrawQuads(record, TRFontBuildQuads(record, text, x, y));

  TRGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  TRGfxSetNormalViewport();
  TRGfxUploadView(sx, sy);

  TRGfxSetAlphaTest(&saved.alphaTest);
  TRGfxBindTexture(saved.texture);
  TRGfxSetUniform(TR_GFX_U_TEXTURE_OFFSET, saved.offset);

  if (callerMode == TR_RENDER_COLOR) {
    TRGfxSetTintColor(saved.tint[0], saved.tint[1], saved.tint[2], saved.tint[3]);
    TRGfxSetTransparency(saved.transparency);
    TRGfxSetBlendColor(saved.blend[0], saved.blend[1], saved.blend[2], saved.blend[3]);
    TRGfxStoreWorld(saved.world);
    /* Back to the caller's program: its bind restores the normal viewport
       and view; the world matrix and blend colour are set as for texture
       callers. */
    TRGfxSetRenderMode(TR_RENDER_COLOR);
    TRGfxSetPosition(0.0f, 0.0f);
    TRGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  }
  TRGfxCheckError(__LINE__, "TRGfxPrint");
}
