/*******************************************************************************
 * TRGfxCapture.cpp - Tavrel Engine: saving the frame being drawn as a PNG
 *
 * Owns:   the capture asked for the coming frame (its path), the count of
 *         frames that could not be written.
 * Needs:  SDL2 (drawable size, a stream over a C file), SDL2_image (PNG
 *         writing), GLEW, TRSystem.
 * Sections: the request, writing the frame.
 *
 * Used by tests and scripted runs to look at what the game shows. The frame
 * start asks whether a capture is pending (such a frame is always drawn) and
 * the frame end writes it just before the buffer swap (TRGfxRenderer).
 ******************************************************************************/
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"
#include "system/TRSysInternal.h"

/* ---- the request ------------------------------------------------------------------ */
static char sCapturePath[512] = {0};

/* Asks for the next frame to be written to path (null: nothing asked). */
void TRGfxCaptureNextFrame(const char *path) {
  if (!path) {
    sCapturePath[0] = 0;
    return;
  }
  snprintf(sCapturePath, sizeof sCapturePath, "%s", path);
}

int TRGfxCapturePending(void) { return sCapturePath[0] != 0; }

void TRGfxCaptureTakeFrame(void) {
  if (!sCapturePath[0]) return;
  TRGfxSaveFrameToFile(sCapturePath);
  sCapturePath[0] = 0;
}

/* ---- writing the frame -------------------------------------------------------------- */

/* Frames TRGfxSaveFrameToFile could not write since the program started. */
static long sFailedSaves = 0;

long TRGfxCaptureCountFailed(void) { return sFailedSaves; }

/* Writes the picture as a PNG file; 1 when every byte reached the file. The
   picture library does not look at what its writes return, so the file is
   a C stream whose error flag and close say whether the disk took it all
   (a full disk, /dev/full). Called by SaveFrame. */
static int WritePictureFile(SDL_Surface *surface, const char *path) {
  FILE *file = fopen(path, "wb");
  if (!file) return 0;
  SDL_RWops *stream = SDL_RWFromFP(file, SDL_FALSE);
  int ok = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
  if (stream) SDL_RWclose(stream); /* the stream only: the file is closed below */
  if (ferror(file)) ok = 0;
  if (fclose(file) != 0) ok = 0;
  return ok;
}

/* Reads the back buffer and writes it top row first; returns 1 on success.
   Called by TRGfxSaveFrameToFile. */
static int SaveFrame(const char *path) {
  SDL_Window *window = TRSysWindow();
  if (!window || !path) return 0;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return 0;
  unsigned char *pixels = (unsigned char *)malloc((size_t)w * h * 4);
  unsigned char *flipped = (unsigned char *)malloc((size_t)w * h * 4);
  if (!pixels || !flipped) {
    free(pixels);
    free(flipped);
    return 0;
  }
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  for (int row = 0; row < h; ++row)
    memcpy(flipped + (size_t)row * w * 4, pixels + (size_t)(h - 1 - row) * w * 4, (size_t)w * 4);
  for (size_t i = 3; i < (size_t)w * h * 4; i += 4) flipped[i] = 255; /* the window is opaque */
  SDL_Surface *surface =
      SDL_CreateRGBSurfaceWithFormatFrom(flipped, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  int ok = surface && WritePictureFile(surface, path);
  if (surface) SDL_FreeSurface(surface);
  free(pixels);
  free(flipped);
  return ok ? 1 : 0;
}

int TRGfxSaveFrameToFile(const char *path) {
  const int saved = SaveFrame(path);
  if (!saved) ++sFailedSaves;
  return saved;
}
