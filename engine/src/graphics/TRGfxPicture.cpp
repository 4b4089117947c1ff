/*******************************************************************************
 * TRGfxPicture.cpp - Tavrel Engine: picture files decoded for textures
 *
 * Owns:   the image library's start and stop, reading a PNG or JPEG file's
 *         size from its header, decoding picture files to 8-bit RGBA (top row
 *         first), and learning what a picture's pixels are like (its facts).
 * Needs:  SDL2_image (decoding), SDL2 (file streams, surfaces),
 *         TRGfxInternal (the renderer's largest texture), TRSystem (the
 *         data folder a picture's path is read from).
 * Sections: the image library, picture sizes, facts, decoding.
 *
 * Nothing here touches OpenGL state, so decoding may run on the workers that
 * decode a load's pictures ahead (TRGfxLoadAhead); the upload is made by the
 * textures (TRGfxTexture), on the GL thread.
 ******************************************************************************/
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

#include "TRGraphics.h"
#include "TRSystem.h"
#include "graphics/TRGfxInternal.h"

/* ---- the image library ------------------------------------------------------------ */
static bool sImageStarted = false;

/* Loads the PNG and JPEG decoders; called by TRGfxInit. */
void TRGfxPictureStart(void) {
  sImageStarted = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0;
}

/* Unloads them, once no worker decodes any more; called by TRGfxExit. */
void TRGfxPictureStop(void) {
  if (!sImageStarted) return;
  IMG_Quit();
  sImageStarted = false;
}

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

/* Whether the renderer takes a picture of w x h pixels; see TRGfxInternal.h.
   Called by the decoding below and by textures made from memory. */
bool TRGfxPictureSizeFits(long long w, long long h, char *why, size_t whySize) {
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

/* ---- facts ----------------------------------------------------------------------- */

/* Works out the facts of rows of 4-byte RGBA pixels (rowPixels the stride):
   whether every texel is opaque, and the smallest box of texels holding
   every one that is not fully transparent. A load-time step, while the
   pixels are at hand. Called by the decoding below and by the textures. */
TRGfxTextureFacts TRGfxPictureLearnFacts(const unsigned char *pixels, int width, int height,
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

/* ---- decoding --------------------------------------------------------------------- */

/* Decodes a picture file to 8-bit RGBA once its size is known to fit; null
   (with the reason in problem) when it cannot be used. A picture decoded as
   RGBA already (the usual PNG with alpha) is kept as it is: converting it
   would only copy it. */
static SDL_Surface *DecodePicture(const char *path, char *problem, size_t problemSize) {
  char mapped[TR_SYS_DATA_PATH_MAX];
  SDL_RWops *rw = SDL_RWFromFile(TRSysDataPath(path, mapped, sizeof mapped), "rb");
  if (!rw) {
    snprintf(problem, problemSize, "%s", SDL_GetError());
    return nullptr;
  }
  long long w = 0, h = 0;
  char why[128];
  int known = ReadPictureSize(rw, &w, &h);
  if (known < 0 || (known > 0 && !TRGfxPictureSizeFits(w, h, why, sizeof why))) {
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
  if (!TRGfxPictureSizeFits(decoded->w, decoded->h, why, sizeof why)) {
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
void TRGfxPictureDecodeFile(const char *path, TRGfxDecodedPicture *out) {
  memset(out, 0, sizeof *out);
  SDL_Surface *rgba = DecodePicture(path, out->problem, sizeof out->problem);
  if (!rgba) return;
  out->surface = rgba;
  out->pixels = (const unsigned char *)rgba->pixels;
  out->width = rgba->w;
  out->height = rgba->h;
  out->rowPixels = rgba->pitch / 4;
  out->facts = TRGfxPictureLearnFacts(out->pixels, out->width, out->height, out->rowPixels);
}

/* Frees the pixels of a decoded picture (nothing for one that failed). */
void TRGfxPictureFree(TRGfxDecodedPicture *picture) {
  if (!picture) return;
  SDL_FreeSurface((SDL_Surface *)picture->surface);
  picture->surface = nullptr;
  picture->pixels = nullptr;
}
