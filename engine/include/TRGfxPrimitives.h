/*******************************************************************************
 * TRGfxPrimitives.h - Tavrel Engine: immediate debugging primitives
 *
 * Owns:   the shape writers into the pending vertex list (point, triangle,
 *         quad, box, sphere), the immediate line, the axes and TRGfxColInterp.
 * Needs:  TRGraphics (pending vertex list, active program).
 ******************************************************************************/
#ifndef TR_GFX_PRIMITIVES_H
#define TR_GFX_PRIMITIVES_H

void TRGfxPoint(float x, float y, float z, unsigned int c);
void TRGfxTri(float x0, float y0, float z0, unsigned int c0,
              float x1, float y1, float z1, unsigned int c1,
              float x2, float y2, float z2, unsigned int c2);
void TRGfxQuad(float x0, float y0, float z0, unsigned int c0,
               float x1, float y1, float z1, unsigned int c1,
               float x2, float y2, float z2, unsigned int c2,
               float x3, float y3, float z3, unsigned int c3);
void TRGfxBox(float x, float y, float z, float sx, float sy, float sz,
              unsigned int c0, unsigned int c1);
int TRGfxSphere(float x, float y, float z, float radius,
                unsigned int c0, unsigned int c1, unsigned int segments);
void TRGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1);
void TRGfxAxis(float scale);
void TRGfxCone(void);
unsigned int TRGfxColInterp(unsigned int c0, unsigned int c1, float t);

#endif
