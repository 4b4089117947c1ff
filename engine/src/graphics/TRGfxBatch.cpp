/*******************************************************************************
 * TRGfxBatch.cpp - Tavrel Engine: many copies of one mesh in one draw call
 *
 * Owns:   the batch in progress (its mesh, draw mode and the last copy's
 *         transform) and the vertex buffers the copies are written into (made
 *         once, TR_GFX_BATCH_VERTEX_MAX vertices).
 * Needs:  TRGraphics (render mode, TRGfxSetTransform), the meshes (drawing,
 *         their CPU vertices, the reference switch gTRGfxBatchDisabled),
 *         TRGfxInternal (the render core's world matrix and vertex arrays),
 *         GLEW.
 * Sections: module state, writing copies, drawing, the interface.
 *
 * Each copy's vertices are transformed on the CPU into world space (the 2D
 * affine transform of TRGfxSetTransform: its third row is not used, z stays)
 * and the whole buffer is drawn with the identity world matrix, so a frame's
 * background or a guard's 180 cone strips cost one draw instead of hundreds.
 * The copies keep their order in the buffer, so overlapping translucent
 * copies blend as they do when drawn one by one.
 ******************************************************************************/
#include <string.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- module state ---------------------------------------------------------------- */
#define TR_GFX_BATCH_VERTEX_MAX 24576

typedef struct TRGfxBatchState {
  int open;     /* between TRGfxBatchBegin and TRGfxBatchEnd        */
  int oneByOne; /* each copy is drawn at TRGfxBatchAdd              */
  TRGfxVertexList *mesh;
  unsigned int drawMode;
  TRGfxMeshVertices source; /* the mesh's CPU vertices                          */
  unsigned int vertices;    /* vertices written and not drawn yet               */
  TRMtx33 last;             /* the last copy's transform                        */
} TRGfxBatchState;

static TRGfxBatchState sBatch;

/* The copies waiting to be drawn: positions (x, y, z), colours (r, g, b, a)
   and texture coordinates (u, v) of each vertex. Static, so a batch never
   allocates. */
static float sPositions[TR_GFX_BATCH_VERTEX_MAX * 3];
static float sColours[TR_GFX_BATCH_VERTEX_MAX * 4];
static float sCoordinates[TR_GFX_BATCH_VERTEX_MAX * 2];

/* ---- writing copies -------------------------------------------------------------- */

/* Appends one copy of the mesh's vertices placed by the transform. */
static void WriteCopy(const TRMtx33 *m) {
  const TRGfxMeshVertices *v = &sBatch.source;
  float *p = &sPositions[sBatch.vertices * 3];
  for (unsigned int i = 0; i < v->count; ++i) {
    float x = v->positions[i * 3 + 0], y = v->positions[i * 3 + 1];
    p[i * 3 + 0] = m->m[0][0] * x + m->m[0][1] * y + m->m[0][2];
    p[i * 3 + 1] = m->m[1][0] * x + m->m[1][1] * y + m->m[1][2];
    p[i * 3 + 2] = v->positions[i * 3 + 2];
  }
  memcpy(&sColours[sBatch.vertices * 4], v->colours, (size_t)v->count * 4 * sizeof(float));
  memcpy(&sCoordinates[sBatch.vertices * 2], v->coordinates, (size_t)v->count * 2 * sizeof(float));
  sBatch.vertices += v->count;
}

/* ---- drawing --------------------------------------------------------------------- */

/* Draws the copies written so far with the identity world matrix and
   empties the buffer; the world matrix is then the last copy's, as after
   drawing them one by one. */
static void DrawWritten(void) {
  static const GLenum primitives[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const TRGfxVertexSource source = {nullptr, sPositions, sColours, sCoordinates};
  if (sBatch.vertices == 0 || Shader::renderMode == TR_RENDER_NONE) {
    sBatch.vertices = 0;
    return;
  }
  TRGfxStoreWorld(identity);
  if (TRGfxSetUpVertexArrays(&source))
    TRGfxDrawArrays(primitives[sBatch.drawMode], (GLsizei)sBatch.vertices);
  sBatch.vertices = 0;
  TRGfxSetTransform(&sBatch.last);
}

/* ---- the interface --------------------------------------------------------------- */

/* Starts a batch of copies of the mesh; one still open is ended first. */
void TRGfxBatchBegin(TRGfxVertexList *mesh, unsigned int drawMode) {
  TRGfxBatchEnd();
  memset(&sBatch, 0, sizeof sBatch);
  sBatch.open = 1;
  sBatch.mesh = mesh;
  sBatch.drawMode = drawMode;
  /* A line strip would join the copies; an invalid mode is reported by the
     mesh draw, once per copy. */
  int batchable =
      drawMode == TR_DRAW_POINTS || drawMode == TR_DRAW_LINES || drawMode == TR_DRAW_TRIANGLES;
  sBatch.oneByOne = gTRGfxBatchDisabled || !batchable ||
                    !TRGfxMeshGetVertices(mesh, &sBatch.source) ||
                    sBatch.source.count > TR_GFX_BATCH_VERTEX_MAX;
}

/* Adds one copy placed by the transform (a null transform adds nothing). */
void TRGfxBatchAdd(const TRMtx33 *transform) {
  if (!sBatch.open || !transform) return;
  if (sBatch.oneByOne) {
    TRGfxSetTransform(transform);
    TRGfxMeshDraw(sBatch.mesh, sBatch.drawMode);
    return;
  }
  if (sBatch.source.count == 0) {
    TRGfxSetTransform(transform); /* nothing to draw; the world matrix as after a draw */
    return;
  }
  if (sBatch.vertices + sBatch.source.count > TR_GFX_BATCH_VERTEX_MAX) DrawWritten();
  WriteCopy(transform);
  sBatch.last = *transform;
}

/* Draws what the batch holds and closes it. Nothing happens without one. */
void TRGfxBatchEnd(void) {
  if (!sBatch.open) return;
  if (!sBatch.oneByOne) DrawWritten();
  sBatch.open = 0;
}

/* See TRGfxInternal.h: the mesh layer's release hook, and the renderer's
   shutdown with null. */
void TRGfxBatchForget(const TRGfxVertexList *mesh) {
  if (sBatch.open && (!mesh || sBatch.mesh == mesh)) memset(&sBatch, 0, sizeof sBatch);
}
