/*******************************************************************************
 * TRGfxTransform.cpp - Tavrel Engine: world transforms
 *
 * Owns:   nothing beyond the calls: the world setters.
 * Needs:  TRGfxInternal (the render core's stored world matrix), TRMath2D
 *         (TRMtx33).
 * Sections: world transforms.
 *
 * The world setters store the matrix for the active program; the program
 * receives it before its next draw (one upload per draw however many setters
 * ran before it), so it stays in force there until the next setter. Without
 * a program they store nothing.
 ******************************************************************************/
#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- world transforms ---------------------------------------------------------- */
void TRGfxSetPosition(float x, float y) {
  const float world[16] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
  TRGfxStoreWorld(world);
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
  TRGfxStoreWorld(world);
}

/* A row-major 4x4 world matrix as it is. Part of the engine's interface, kept
   for callers (the game places everything with the 2D setters). */
void TRGfxSetTransform3D(const float m[16]) {
  if (m) TRGfxStoreWorld(m);
}
