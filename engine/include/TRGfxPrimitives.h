/*******************************************************************************
 * TRGfxPrimitives.h - Tavrel Engine: immediate debugging primitives
 *
 * Owns:   the shape writers into the pending vertex list (point, triangle,
 *         quad, box, sphere), the immediate line, the axes and TRGfxColInterp.
 * Needs:  TRGraphics (pending vertex list, active program).
 * Sections: shapes, line and axes, colours.
 *
 * The shape writers put positions and 0xAARRGGBB colours into the pending
 * vertex list from slot 0 on; they keep the slots' texture coordinates and
 * the list's count, and draw nothing.
 ******************************************************************************/
#ifndef TR_GFX_PRIMITIVES_H
#define TR_GFX_PRIMITIVES_H

/* ---- shapes --------------------------------------------------------------- */
void TRGfxPoint(float x, float y, float z, unsigned int c);
/* clang-format off */
void TRGfxTri(float x0, float y0, float z0, unsigned int c0,
              float x1, float y1, float z1, unsigned int c1,
              float x2, float y2, float z2, unsigned int c2);
/* clang-format on */
/* Slots 0..3 receive vertices 1, 2, 4, 3. */
/* clang-format off */
void TRGfxQuad(float x0, float y0, float z0, unsigned int c0,
               float x1, float y1, float z1, unsigned int c1,
               float x2, float y2, float z2, unsigned int c2,
               float x3, float y3, float z3, unsigned int c3);
/* clang-format on */
/* The eight corners of a box; c0 at the top (Y+), c1 at the bottom (Y-). */
void TRGfxBox(float x, float y, float z, float sx, float sy, float sz, unsigned int c0,
              unsigned int c1);
/* A sphere of n = segments clamped to 4..32 (unsigned) longitude steps and
   q = n / 4 (whole division) bands per hemisphere, c0 at the equator to c1
   at the poles; writes 2q x 2 (n + 1) slots and returns q. */
int TRGfxSphere(float x, float y, float z, float radius, unsigned int c0, unsigned int c1,
                unsigned int segments);
void TRGfxCone(void);

/* ---- line and axes ---------------------------------------------------------
 * TRGfxLine draws at once, colours 0 to 1, with the world matrix in force;
 * only in the colour render mode (otherwise nothing is drawn). */
/* clang-format off */
void TRGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1);
/* clang-format on */
void TRGfxAxis(float scale);

/* ---- colours ---------------------------------------------------------------- */
/* c0 + (c1 - c0) x t per channel, t clamped to [0, 1], rounded. */
unsigned int TRGfxColInterp(unsigned int c0, unsigned int c1, float t);

#endif
