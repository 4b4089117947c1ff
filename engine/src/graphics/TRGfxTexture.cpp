/*******************************************************************************
 * TRGfxTexture.cpp - Tavrel Engine: textures
 *
 * Owns:   texture records (GPU texture name and the path loaded from) from
 *         their load to their release; binding with a texture offset; what
 *         each texture's pixels are like (its facts), by GPU texture name.
 * Needs:  SDL2_image (PNG and JPEG decoding to 8-bit RGBA, top row first),
 *         TRGraphics (active program, error check), TRGfxInternal (texture
 *         binding, uniform values, the renderer's largest texture, the
 *         pictures decoded ahead by TRGfxLoadAhead), GLEW.
 * Sections: picture sizes, facts, loading, binding, releasing, the rest of
 *           the interface, live textures.
 *
 * A picture that cannot be read (missing or malformed file) gives a texture of
 * one transparent pixel, so whatever uses it draws as nothing; the load prints
 * one line on standard error saying which file and why. So does a picture
 * larger than the renderer takes (wider or higher than its largest texture)
 * or than TR_TEXTURE_PIXELS_MAX pixels in all: the size of a PNG or JPEG
 * file is read from its header before anything is decoded, so a file that
 * claims a huge size costs no memory and no time.
 *
 * Decoding (and learning the facts) touches no OpenGL state, so it may run on
 * the workers that decode a load's pictures ahead; the upload is always made
 * here, on the GL thread, by the TRGfxTextureLoad that takes the pixels.
 ******************************************************************************/
#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- picture sizes ------------------------------------------------------------- */

/* The most pixels a picture may have: 4096 x 4096, eighteen times the
   largest picture of the game (1280 x 720), 64 MB once decoded. */
#define TR_TEXTURE_PIXELS_MAX (4096L * 4096L)

/* Reads big-endian values from a stream; false at its end. */
static bool ReadBytes(SDL_RWops *rw, unsigned char *bytes, size_t count) {
  return SDL_RWread(rw, bytes, 1, count) == count;
}

static unsigned int BigEndian(const unsigned char *b, int count) {
  unsigned int value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | b[i];
  return value;
}

/* The size in a PNG header: the IHDR chunk right after the signature. */
static int ReadPngSize(SDL_RWops *rw, long long *w, long long *h) {
  unsigned char chunk[16];
  if (!ReadBytes(rw, chunk, sizeof chunk) || memcmp(chunk + 4, "IHDR", 4) != 0) return -1;
  *w = BigEndian(chunk + 8, 4);
  *h = BigEndian(chunk + 12, 4);
  return 1;
}

/* The size in a JPEG header: the first start-of-frame segment (markers C0 to
   CF but C4, C8 and CC), reached by stepping over the segments before it. */
static int ReadJpegSize(SDL_RWops *rw, long long *w, long long *h) {
  for (int segments = 0; segments < 1024; ++segments) {
    unsigned char b[2];
    if (!ReadBytes(rw, b, 1) || b[0] != 0xFF) return -1;
    do {
      if (!ReadBytes(rw, b, 1)) return -1;
    } while (b[0] == 0xFF); /* fill bytes */
    unsigned char marker = b[0];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; /* no length */
    if (marker == 0xD9 || marker == 0xDA) return -1; /* image data before any frame */
    if (!ReadBytes(rw, b, 2)) return -1;
    unsigned int length = BigEndian(b, 2);
    if (length < 2) return -1;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      unsigned char frame[5];
      if (length < 7 || !ReadBytes(rw, frame, sizeof frame)) return -1;
      *h = BigEndian(frame + 1, 2);
      *w = BigEndian(frame + 3, 2);
      return 1;
    }
    if (SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) return -1;
  }
  return -1;
}

/* The width and height a PNG or JPEG file's header gives, without decoding
   it: 1 with the size, 0 for a file of another kind (its size is checked
   once decoded), -1 for a PNG or JPEG whose header is broken. The stream is
   back at its start afterwards. */
static int ReadPictureSize(SDL_RWops *rw, long long *w, long long *h) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char start[8];
  int result = 0;
  size_t got = SDL_RWread(rw, start, 1, sizeof start);
  if (got == sizeof start && memcmp(start, png, sizeof png) == 0) {
    result = ReadPngSize(rw, w, h);
  } else if (got >= 2 && start[0] == 0xFF && start[1] == 0xD8) {
    SDL_RWseek(rw, 2, RW_SEEK_SET);
    result = ReadJpegSize(rw, w, h);
  }
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return result;
}

/* Whether the renderer takes a picture of w x h pixels; when it does not,
   why, in words that follow "it is w by h pixels, ". */
static bool SizeFits(long long w, long long h, char *why, size_t whySize) {
  int largest = TRGfxMaxTextureSize();
  if (w <= 0 || h <= 0) {
    snprintf(why, whySize, "which is no picture");
    return false;
  }
  if (largest > 0 && (w > largest || h > largest)) {
    snprintf(why, whySize, "larger than the renderer's largest texture (%d by %d)", largest,
             largest);
    return false;
  }
  if (w * h > TR_TEXTURE_PIXELS_MAX) {
    snprintf(why, whySize, "more than the %ld pixels a picture may have", TR_TEXTURE_PIXELS_MAX);
    return false;
  }
  return true;
}

/* The one line about a picture that draws as nothing. */
static void ReportUnusable(const char *path, const char *problem) {
  fprintf(stderr, "Tavrel Engine: cannot use the picture \"%s\" (%s); it draws as nothing\n", path,
          problem);
}

/* ---- facts -----------------------------------------------------------------------
 * Learnt from the pixels while they are at hand, when a texture is made (a
 * load-time step): whether every texel is opaque, and the smallest box of
 * texels holding every one that is not fully transparent. Kept by GPU
 * texture name in a table that grows with the names in use, so a draw finds
 * them without a search and without allocating. */
static TRGfxTextureFacts *sFacts = nullptr;
static unsigned int sFactsCapacity = 0;

/* Works out the facts of rows of 4-byte RGBA pixels (rowPixels the stride). */
static TRGfxTextureFacts LearnFacts(const unsigned char *pixels, int width, int height,
                                    int rowPixels) {
  TRGfxTextureFacts facts;
  memset(&facts, 0, sizeof facts);
  facts.known = 1;
  facts.nearest = 1;
  facts.width = width;
  facts.height = height;
  facts.opaque = 1;
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char *row = pixels + (size_t)y * (size_t)rowPixels * 4;
    for (int x = 0; x < width; ++x) {
      const unsigned char alpha = row[x * 4 + 3];
      if (alpha != 255) facts.opaque = 0;
      if (alpha == 0) continue;
      if (x < x0) x0 = x;
      if (x + 1 > x1) x1 = x + 1;
      if (y < y0) y0 = y;
      if (y + 1 > y1) y1 = y + 1;
    }
  }
  if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0; /* nothing shows */
  facts.contentX0 = x0;
  facts.contentY0 = y0;
  facts.contentX1 = x1;
  facts.contentY1 = y1;
  return facts;
}

/* Keeps the facts of a texture name; a table that cannot grow keeps none
   (the texture is then drawn as one whose pixels are not known). */
static void KeepFacts(GLuint name, const TRGfxTextureFacts *facts) {
  if (name >= sFactsCapacity) {
    unsigned int capacity = sFactsCapacity ? sFactsCapacity : 64;
    while (capacity <= name) capacity *= 2;
    TRGfxTextureFacts *grown =
        (TRGfxTextureFacts *)realloc(sFacts, (size_t)capacity * sizeof(TRGfxTextureFacts));
    if (!grown) return;
    memset(grown + sFactsCapacity, 0, (size_t)(capacity - sFactsCapacity) * sizeof *grown);
    sFacts = grown;
    sFactsCapacity = capacity;
  }
  sFacts[name] = *facts;
}

void TRGfxTextureForgetFacts(GLuint name) {
  if (name == 0) {
    if (sFacts) memset(sFacts, 0, (size_t)sFactsCapacity * sizeof *sFacts);
  } else if (name < sFactsCapacity) {
    memset(&sFacts[name], 0, sizeof sFacts[name]);
  }
}

const TRGfxTextureFacts *TRGfxTextureFactsOf(GLuint name) {
  if (name == 0 || name >= sFactsCapacity || !sFacts[name].known) return nullptr;
  return &sFacts[name];
}

int TRGfxTextureIsOpaque(const TRGfxTexture *texture) {
  if (!texture || !texture->textureName) return 0;
  const TRGfxTextureFacts *facts = TRGfxTextureFactsOf(*texture->textureName);
  return facts && facts->opaque;
}

/* ---- loading ------------------------------------------------------------------- */

/* GPU textures made here and not yet deleted (diagnostics: TRGfxTextureCountLive). */
static int sLiveTextures = 0;

/* Makes a nearest-filtered RGBA texture from rows of 4-byte pixels, the first
   row becoming v = 0; rowPixels is the stride in pixels. The facts are those
   of the same pixels (LearnFacts). */
static GLuint UploadPixels(const void *pixels, int width, int height, int rowPixels,
                           const TRGfxTextureFacts *facts) {
  GLuint name = 0;
  glGenTextures(1, &name);
  TRGfxBindTexture(name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  TRGfxBindTexture(0);
  if (name) sLiveTextures += 1;
  KeepFacts(name, facts);
  return name;
}

/* The texture of one transparent pixel that an unusable picture gets. */
static GLuint UploadNothing(void) {
  static const unsigned char clear[4] = {0, 0, 0, 0};
  const TRGfxTextureFacts facts = LearnFacts(clear, 1, 1, 1);
  return UploadPixels(clear, 1, 1, 1, &facts);
}

static TRGfxTexture *NewRecord(void) {
  TRGfxTexture *texture = (TRGfxTexture *)calloc(1, sizeof(TRGfxTexture));
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
  return texture;
}

/* Decodes a picture file to 8-bit RGBA once its size is known to fit; null
   (with the reason in problem) when it cannot be used. A picture decoded as
   RGBA already (the usual PNG with alpha) is kept as it is: converting it
   would only copy it. */
static SDL_Surface *DecodePicture(const char *path, char *problem, size_t problemSize) {
  SDL_RWops *rw = SDL_RWFromFile(path, "rb");
  if (!rw) {
    snprintf(problem, problemSize, "%s", SDL_GetError());
    return nullptr;
  }
  long long w = 0, h = 0;
  char why[128];
  int known = ReadPictureSize(rw, &w, &h);
  if (known < 0 || (known > 0 && !SizeFits(w, h, why, sizeof why))) {
    if (known < 0) snprintf(problem, problemSize, "its header is broken");
    else snprintf(problem, problemSize, "it is %lld by %lld pixels, %s", w, h, why);
    SDL_RWclose(rw);
    return nullptr;
  }
  SDL_Surface *decoded = IMG_Load_RW(rw, 1);
  if (!decoded) {
    snprintf(problem, problemSize, "%s", IMG_GetError());
    return nullptr;
  }
  if (!SizeFits(decoded->w, decoded->h, why, sizeof why)) {
    snprintf(problem, problemSize, "it is %d by %d pixels, %s", decoded->w, decoded->h, why);
    SDL_FreeSurface(decoded);
    return nullptr;
  }
  if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(decoded) &&
      !SDL_MUSTLOCK(decoded) && decoded->pitch % 4 == 0)
    return decoded;
  SDL_Surface *rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) snprintf(problem, problemSize, "%s", SDL_GetError());
  return rgba;
}

/* Decodes a picture file and learns its facts; safe on any thread (it
   touches no OpenGL state). Called by TRGfxTextureLoad and by the workers
   that decode pictures ahead. */
void TRGfxTextureDecodeFile(const char *path, TRGfxDecodedPicture *out) {
  memset(out, 0, sizeof *out);
  SDL_Surface *rgba = DecodePicture(path, out->problem, sizeof out->problem);
  if (!rgba) return;
  out->surface = rgba;
  out->pixels = (const unsigned char *)rgba->pixels;
  out->width = rgba->w;
  out->height = rgba->h;
  out->rowPixels = rgba->pitch / 4;
  out->facts = LearnFacts(out->pixels, out->width, out->height, out->rowPixels);
}

/* Frees the pixels of a decoded picture (nothing for one that failed). */
void TRGfxTextureFreeDecoded(TRGfxDecodedPicture *picture) {
  if (!picture) return;
  SDL_FreeSurface((SDL_Surface *)picture->surface);
  picture->surface = nullptr;
  picture->pixels = nullptr;
}

/* Loads a PNG or JPEG picture; called by every state's load step. The
   pixels come from the pictures decoded ahead (TRGfxTextureLoadAhead) when
   the path is among them, else the file is decoded here. Returns null for a
   path longer than 255 characters. */
TRGfxTexture *TRGfxTextureLoad(const char *path) {
  if (!path || strlen(path) > 255) return nullptr;
  TRGfxTexture *texture = NewRecord();
  memcpy(texture->name, path, strlen(path) + 1);

  TRGfxDecodedPicture picture;
  if (!TRGfxTextureTakeAhead(path, &picture)) TRGfxTextureDecodeFile(path, &picture);
  if (!picture.surface) {
    ReportUnusable(path, picture.problem);
    *texture->textureName = UploadNothing();
    return texture;
  }
  *texture->textureName = UploadPixels(picture.pixels, picture.width, picture.height,
                                       picture.rowPixels, &picture.facts);
  TRGfxTextureFreeDecoded(&picture);
  return texture;
}

/* A texture from pixels in memory; one larger than the renderer takes draws
   as nothing, as an unusable picture file does. */
TRGfxTexture *TRGfxTextureLoadFromMemory(const unsigned char *pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  TRGfxTexture *texture = NewRecord();
  char why[128];
  if (!SizeFits(width, height, why, sizeof why)) {
    char problem[256];
    snprintf(problem, sizeof problem, "it is %d by %d pixels, %s", width, height, why);
    ReportUnusable("(made in memory)", problem);
    *texture->textureName = UploadNothing();
    return texture;
  }
  const TRGfxTextureFacts facts = LearnFacts(pixels, width, height, width);
  *texture->textureName = UploadPixels(pixels, width, height, width, &facts);
  return texture;
}

/* ---- binding --------------------------------------------------------------------------- */

/* An offset above 1 brought down by whole steps of 1 until it is at most 1
   (2.5 gives 0.5, 2.0 gives 1.0), taken in one subtraction so that a huge
   offset costs no time; one too large to have a fraction, or not finite,
   gives 0. */
static float ReduceOffset(float offset) {
  if (!(offset > 1.0f)) return offset; /* 1.0 itself, and below, stay */
  if (!std::isfinite(offset) || offset >= 16777216.0f) return 0.0f;
  return offset - (std::ceil(offset) - 1.0f);
}

/* Binds the texture for the next textured draws with the given offset; an
   offset above 1 is brought down by whole steps (1.0 itself stays). With null,
   unbinds the texture and leaves the offset as it was. */
void TRGfxTextureSet(TRGfxTexture *texture, float offsetU, float offsetV) {
  if (!texture) {
    TRGfxBindTexture(0);
    return;
  }
  /* Unit 0 is active, and each program's sampler was pointed at it when the
     program was linked. */
  TRGfxBindTexture(texture->textureName ? *texture->textureName : 0);
  TRGfxCheckError(__LINE__, "TRGfxTextureSet");
  const float offset[2] = {ReduceOffset(offsetU), ReduceOffset(offsetV)};
  TRGfxSetUniform(TR_GFX_U_TEXTURE_OFFSET, offset);
  TRGfxCheckError(__LINE__, "TRGfxTextureSet");
}

/* Sets the filter of the texture bound now. */
void TRGfxSetTextureMode(int mode) {
  GLint filter;
  if (mode == TR_TEXTURE_NEAREST) filter = GL_NEAREST;
  else if (mode == TR_TEXTURE_LINEAR) filter = GL_LINEAR;
  else {
    printf("Unsupported texture mode!\n");
    return;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (bound > 0 && (unsigned int)bound < sFactsCapacity)
    sFacts[bound].nearest = mode == TR_TEXTURE_NEAREST ? 1 : 0;
}

/* ---- releasing --------------------------------------------------------------------------- */
void TRGfxTextureUnload(TRGfxTexture *texture) {
  if (!texture) return;
  if (texture->textureName) {
    GLuint name = *texture->textureName;
    if (name) {
      TRGfxForgetTexture(name);
      TRGfxTextureForgetFacts(name);
      glDeleteTextures(1, &name);
      sLiveTextures -= 1;
    }
    free(texture->textureName);
  }
  free(texture);
}

/* ---- the rest of the interface -------------------------------------------------------------- */
void TRGfxTextureInitialize(TRGfxTexture *texture) {
  if (!texture) return;
  texture->textureName = (unsigned int *)calloc(1, sizeof(unsigned int));
}

void TRGfxSaveTextureToFile(TRGfxTexture *texture, const char *path) {
  if (texture && path)
    printf("TRGfxSaveTextureToFile not supported in the OpenGL version of the Tavrel Engine!\n");
}

/* ---- live textures -------------------------------------------------------------------------- */

/* The textures loaded (from files or memory) and not yet unloaded; font
   atlases are counted with the fonts. Read by the leak checks of the soak
   tool and the tests. */
int TRGfxTextureCountLive(void) { return sLiveTextures; }
