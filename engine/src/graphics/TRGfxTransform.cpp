/*******************************************************************************
 * TRGfxTransform.cpp - Tavrel Engine: world transforms and the camera
 *
 * Owns:   the camera position and the four camera window bounds.
 * Needs:  TRGraphics (active program), TRGfxInternal (the stored world
 *         matrix), TRMath2D (TRMtx33).
 *
 * The world setters store the matrix for the active program; the program
 * receives it before its next draw (one upload per draw however many setters
 * ran before it), so it stays in force there until the next setter.
 * Sections: world transforms, camera.
 ******************************************************************************/
#include "TRGraphics.h"
#include "TRSystem.h"
#include "graphics/TRGfxInternal.h"

/* ---- world transforms ---------------------------------------------------------- */

/* Stores a row-major 4x4 world matrix for the active program (nothing
   without one). */
static void UploadWorld(const float rowMajor[16]) { TRGfxStoreWorld(rowMajor); }

void TRGfxSetPosition(float x, float y) {
  const float world[16] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
  UploadWorld(world);
}

/* The 2D affine transform extended to 3D; its third row is not used. */
void TRGfxSetTransform(const TRMtx33 *m) {
  if (!m) return;
  /* clang-format off */
  const float world[16] = {m->m[0][0], m->m[0][1], 0, m->m[0][2],
                           m->m[1][0], m->m[1][1], 0, m->m[1][2],
                           0, 0, 1, 0,
                           0, 0, 0, 1};
  /* clang-format on */
  UploadWorld(world);
}

void TRGfxSetTransform3D(const float m[16]) {
  if (m) UploadWorld(m);
}

/* ---- camera ------------------------------------------------------------------------ */

/* Moves the camera; the view reaches a program at its next bind. */
void TRGfxSetCamPosition(float x, float y) {
  float halfW = (float)TRGetWindowWidth() * 0.5f;
  float halfH = (float)TRGetWindowHeight() * 0.5f;
  gTRGfxCamX = x;
  gTRGfxCamY = y;
  gTRWinMinX = x - halfW;
  gTRWinMaxX = x + halfW;
  gTRWinMinY = y - halfH;
  gTRWinMaxY = y + halfH;
}

void TRGfxGetCamPosition(float *x, float *y) {
  if (x) *x = gTRGfxCamX;
  if (y) *y = gTRGfxCamY;
}

float TRGfxGetWinMinX(void) { return gTRWinMinX; }
float TRGfxGetWinMaxX(void) { return gTRWinMaxX; }
float TRGfxGetWinMinY(void) { return gTRWinMinY; }
float TRGfxGetWinMaxY(void) { return gTRWinMaxY; }
