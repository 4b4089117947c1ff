/*******************************************************************************
 * TRGfxCapture.cpp - Tavrel Engine: saving the frame being drawn as a PNG
 *
 * Owns:   the capture asked for the coming frame (its path).
 * Needs:  SDL2 (drawable size), SDL2_image (PNG writing), GLEW, TRSystem.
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

/* Reads the back buffer and writes it top row first; returns 1 on success. */
int TRGfxSaveFrameToFile(const char *path) {
  SDL_Window *window = TRSysWindow();
  if (!window || !path) return 0;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return 0;
  unsigned char *pixels = (unsigned char *)malloc((size_t)w * h * 4);
  unsigned char *flipped = (unsigned char *)malloc((size_t)w * h * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  for (int row = 0; row < h; ++row)
    memcpy(flipped + (size_t)row * w * 4, pixels + (size_t)(h - 1 - row) * w * 4, (size_t)w * 4);
  for (size_t i = 3; i < (size_t)w * h * 4; i += 4) flipped[i] = 255; /* the window is opaque */
  SDL_Surface *surface =
      SDL_CreateRGBSurfaceWithFormatFrom(flipped, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  int ok = surface && IMG_SavePNG(surface, path) == 0;
  if (surface) SDL_FreeSurface(surface);
  free(pixels);
  free(flipped);
  return ok ? 1 : 0;
}
