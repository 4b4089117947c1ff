/*******************************************************************************
 * TRGfxPrimitives.cpp - Tavrel Engine: immediate debugging primitives
 *
 * Owns:   the shape writers (point, triangle, quad, box, sphere) that put
 *         positions and colours into fixed slots of the pending vertex list,
 *         the line drawn at once, the coordinate axes, and TRGfxColInterp.
 * Needs:  TRGraphics (the meshes' pending vertex list, render mode),
 *         TRGfxInternal (the render core's vertex arrays and draw), OpenGL.
 * Sections: slot writing, shapes, sphere, line and axes, colours.
 *
 * The shape writers fill slots from 0 on and leave the list's count, and the
 * slots' texture coordinates, as they were: a later TRGfxMeshEnd takes the
 * slots only as far as TRGfxTriAdd / TRGfxVertexAdd have counted. None of
 * them can write past the list: the largest, a sphere of 32 segments, fills
 * 1056 of the TR_GFX_VERTEX_MAX slots.
 ******************************************************************************/
#include "TRGfxPrimitives.h"

#include <math.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

#define TR_SPHERE_SEGMENTS_MIN 4
#define TR_SPHERE_SEGMENTS_MAX 32
#define TR_SPHERE_HALF_PI_TIMES_2 3.1415925f /* latitude span, split into 2q bands */
#define TR_SPHERE_TWO_PI 6.283185f

/* ---- slot writing ---------------------------------------------------------------- */

/* Writes position and colour of one pending slot, keeping its u and v. */
static void TRPrimSlot(unsigned int slot, float x, float y, float z, unsigned int c) {
  TRGfxVertex *v = &gTRGfxVertexPending[slot];
  v->x = x;
  v->y = y;
  v->z = z;
  v->color = c;
}

/* ---- shapes ---------------------------------------------------------------------- */

/* Slot 0 = the point. */
void TRGfxPoint(float x, float y, float z, unsigned int c) { TRPrimSlot(0, x, y, z, c); }

/* Slots 0, 1, 2 = the three vertices in order. */
/* clang-format off */
void TRGfxTri(float x0, float y0, float z0, unsigned int c0,
              float x1, float y1, float z1, unsigned int c1,
              float x2, float y2, float z2, unsigned int c2) {
  TRPrimSlot(0, x0, y0, z0, c0);
  TRPrimSlot(1, x1, y1, z1, c1);
  TRPrimSlot(2, x2, y2, z2, c2);
}
/* clang-format on */

/* Slots 0..3 = vertices 1, 2, 4, 3 (strip order of the quad's outline). */
/* clang-format off */
void TRGfxQuad(float x0, float y0, float z0, unsigned int c0,
               float x1, float y1, float z1, unsigned int c1,
               float x2, float y2, float z2, unsigned int c2,
               float x3, float y3, float z3, unsigned int c3) {
  TRPrimSlot(0, x0, y0, z0, c0);
  TRPrimSlot(1, x1, y1, z1, c1);
  TRPrimSlot(2, x3, y3, z3, c3);
  TRPrimSlot(3, x2, y2, z2, c2);
}
/* clang-format on */

/* Eight corner slots of the box centred at (x, y, z) with sizes (sx, sy, sz):
   c0 on the corners at Y+, c1 on those at Y-. Slot 7 is the corner
   (X-, Y-, Z-): slot 1 already holds (X-, Y-, Z+), and a box needs all eight
   of its corners, not that one twice. */
void TRGfxBox(float x, float y, float z, float sx, float sy, float sz, unsigned int c0,
              unsigned int c1) {
  float xp = x + sx * 0.5f, xm = x - sx * 0.5f;
  float yp = y + sy * 0.5f, ym = y - sy * 0.5f;
  float zp = z + sz * 0.5f, zm = z - sz * 0.5f;
  TRPrimSlot(0, xp, yp, zp, c0);
  TRPrimSlot(1, xm, ym, zp, c1);
  TRPrimSlot(2, xp, ym, zp, c1);
  TRPrimSlot(3, xp, ym, zm, c1);
  TRPrimSlot(4, xp, yp, zm, c0);
  TRPrimSlot(5, xm, yp, zm, c0);
  TRPrimSlot(6, xm, yp, zp, c0);
  TRPrimSlot(7, xm, ym, zm, c1);
}

/* Does nothing (the engine draws no cones). Part of the engine's interface,
   kept for callers. */
void TRGfxCone(void) {}

/* ---- sphere ---------------------------------------------------------------------- */

/* Writes 2q latitude bands of 2 (n + 1) slots each, upper and lower point in
   turn, colours graded from c0 at the equator to c1 at the poles. n is the
   segment count clamped to 4..32 (unsigned, so a negative count means 32);
   returns q = n / 4. */
int TRGfxSphere(float x, float y, float z, float radius, unsigned int c0, unsigned int c1,
                unsigned int segments) {
  unsigned int n = segments;
  if (n < TR_SPHERE_SEGMENTS_MIN) n = TR_SPHERE_SEGMENTS_MIN;
  if (n > TR_SPHERE_SEGMENTS_MAX) n = TR_SPHERE_SEGMENTS_MAX;
  int q = (int)(n / 4);
  float latStep = TR_SPHERE_HALF_PI_TIMES_2 / (float)(2 * q);

  unsigned int slot = 0;
  for (int i = -q; i < q; ++i) {
    float upper = (float)(i + 1) * latStep, lower = (float)i * latStep;
    unsigned int upperColor = TRGfxColInterp(c0, c1, fabsf((float)(i + 1) / (float)q));
    unsigned int lowerColor = TRGfxColInterp(c0, c1, fabsf((float)i / (float)q));
    float cu = cosf(upper), su = sinf(upper), cl = cosf(lower), sl = sinf(lower);
    for (unsigned int j = 0; j <= n; ++j) {
      float a = (float)j * TR_SPHERE_TWO_PI / (float)n;
      float sa = sinf(a), ca = cosf(a);
      TRPrimSlot(slot++, x + radius * cu * sa, y + radius * su, z + radius * cu * ca, upperColor);
      TRPrimSlot(slot++, x + radius * cl * sa, y + radius * sl, z + radius * cl * ca, lowerColor);
    }
  }
  return q;
}

/* ---- line and axes --------------------------------------------------------------- */

/* Draws one line at once from client memory, with the colours (0 to 1) of
   its two ends and the world matrix in force; only the colour program draws
   it (in any other mode nothing is drawn). Leaves no array buffer bound. */
/* clang-format off */
void TRGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1) {
  const GLfloat positions[6] = {x0, y0, z0, x1, y1, z1};
  const GLfloat colors[8] = {r0, g0, b0, a0, r1, g1, b1, a1};
  const TRGfxVertexSource source = {nullptr, positions, colors, nullptr};
  if (Shader::renderMode == TR_RENDER_COLOR && TRGfxSetUpVertexArrays(&source))
    TRGfxDrawArrays(GL_LINES, 2);
  TRGfxUseVertexArrays(0);
  TRGfxBindArrayBuffer(0);
}
/* clang-format on */

/* A small grey-to-white sphere at the origin (into the pending slots) and
   the three axes drawn at once: x red, y green, z blue, 0.8 x scale long. */
void TRGfxAxis(float scale) {
  TRGfxSphere(0.0f, 0.0f, 0.0f, scale * 0.1f, 0xFF808080u, 0xFFFFFFFFu, 8);
  float l = scale * 0.8f;
  TRGfxLine(0, 0, 0, 1, 0, 0, 1, l, 0, 0, 1, 0, 0, 1);
  TRGfxLine(0, 0, 0, 0, 1, 0, 1, 0, l, 0, 0, 1, 0, 1);
  TRGfxLine(0, 0, 0, 0, 0, 1, 1, 0, 0, l, 0, 0, 1, 1);
}

/* ---- colours --------------------------------------------------------------------- */

/* Blends two 0xAARRGGBB colours channel by channel: t is clamped to [0, 1]
   (a NaN counts as 0) and each channel is c0 + (c1 - c0) x t, rounded to the
   nearest whole value. The blend is linear in t rather than stepping from c0
   straight to c1 at t = 1, so that the sphere's bands shade evenly from one
   colour to the other, which is what its two colours are for. */
unsigned int TRGfxColInterp(unsigned int c0, unsigned int c1, float t) {
  if (!(t > 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  unsigned int result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float a = (float)((c0 >> shift) & 0xFFu), b = (float)((c1 >> shift) & 0xFFu);
    float v = floorf(a + (b - a) * t + 0.5f);
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    result |= (unsigned int)v << shift;
  }
  return result;
}
