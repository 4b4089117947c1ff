/*******************************************************************************
 * TRGfxCamera.cpp - Tavrel Engine: the camera
 *
 * Owns:   the camera record: the point the camera looks at, the visible world
 *         rectangle around it (the public gTRWinMinX .. gTRWinMaxY are views
 *         of it) and the design size one screen spans, which the projection
 *         maps onto the viewport.
 * Needs:  nothing else of the engine: the lowest graphics layer, no OpenGL.
 *         The render core reads the record for its view and projection, the
 *         text for its visibility limits.
 * Sections: the record, moving the camera, reading it.
 *
 * A camera move reaches a program at the program's next bind (the render
 * core uploads the view then).
 ******************************************************************************/
#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- the record ---------------------------------------------------------------- */
static TRGfxCamera sCamera = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0};

float &gTRWinMinX = sCamera.minX;
float &gTRWinMaxX = sCamera.maxX;
float &gTRWinMinY = sCamera.minY;
float &gTRWinMaxY = sCamera.maxY;

const TRGfxCamera *TRGfxCameraGet(void) { return &sCamera; }

/* ---- moving the camera ------------------------------------------------------------ */

/* Moves the camera and its visible rectangle (half the design size each
   way); the view reaches a program at its next bind. */
void TRGfxSetCamPosition(float x, float y) {
  float halfW = (float)sCamera.width * 0.5f;
  float halfH = (float)sCamera.height * 0.5f;
  sCamera.x = x;
  sCamera.y = y;
  sCamera.minX = x - halfW;
  sCamera.maxX = x + halfW;
  sCamera.minY = y - halfH;
  sCamera.maxY = y + halfH;
}

void TRGfxCameraReset(int width, int height) {
  sCamera.width = width;
  sCamera.height = height;
  TRGfxSetCamPosition(0.0f, 0.0f);
}

/* ---- reading it ---------------------------------------------------------------------- */
void TRGfxGetCamPosition(float *x, float *y) {
  if (x) *x = sCamera.x;
  if (y) *y = sCamera.y;
}

float TRGfxGetWinMinX(void) { return sCamera.minX; }
float TRGfxGetWinMaxX(void) { return sCamera.maxX; }
float TRGfxGetWinMinY(void) { return sCamera.minY; }
float TRGfxGetWinMaxY(void) { return sCamera.maxY; }
