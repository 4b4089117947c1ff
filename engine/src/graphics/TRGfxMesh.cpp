/*******************************************************************************
 * TRGfxMesh.cpp - Tavrel Engine: the pending vertex list and meshes
 *
 * Owns:   the engine-wide pending vertex list (24576 vertices) and its count,
 *         mesh records (three GPU buffers: positions, colours, texture
 *         coordinates, a CPU copy of the same vertices that batches
 *         transform, and how the coordinates follow the positions) from their
 *         build to their release, mesh drawing and its cut to a picture's
 *         content, the reference switch gTRGfxBatchDisabled (which turns off
 *         that cut and the batches above), and the hook told of a mesh being
 *         freed.
 * Needs:  TRGfxInternal: the render core (active program, error check,
 *         uniform values, the world matrix, vertex arrays, blending, the
 *         bound texture, the viewport, the scissor) and the textures' facts;
 *         GLEW.
 * Sections: pending list, building, drawing, releasing, live meshes.
 ******************************************************************************/
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- pending list --------------------------------------------------------------- */
TRGfxVertex gTRGfxVertexPending[TR_GFX_VERTEX_MAX];
unsigned int gTRGfxVertexPendingCount = 0;

/* The draws as the reference pictures have them: no cut to content here, no
   batching (TRGfxBatch reads it too). */
int gTRGfxBatchDisabled = 0;

/* Appends one vertex. A vertex that would not fit in the list is dropped, so
   an over-long build yields a mesh of the first 24576 vertices instead of
   writing past the list. */
static void AppendVertex(float x, float y, unsigned int c, float u, float v) {
  if (gTRGfxVertexPendingCount >= TR_GFX_VERTEX_MAX) return;
  TRGfxVertex *vertex = &gTRGfxVertexPending[gTRGfxVertexPendingCount++];
  vertex->x = x;
  vertex->y = y;
  vertex->z = 0.0f;
  vertex->color = c;
  vertex->u = u;
  vertex->v = v;
}

/* Does nothing: the pending list is always open for vertices. Part of the
   engine's interface, kept for callers. */
void TRGfxMeshStart(void) {}

/* Empties the pending list. */
void TRGfxReset(void) { gTRGfxVertexPendingCount = 0; }

/* Appends a triangle; a triangle that does not fit whole is dropped whole. */
/* clang-format off */
void TRGfxTriAdd(float x0, float y0, unsigned int c0, float u0, float v0,
                 float x1, float y1, unsigned int c1, float u1, float v1,
                 float x2, float y2, unsigned int c2, float u2, float v2) {
  if (gTRGfxVertexPendingCount + 3 > TR_GFX_VERTEX_MAX) return;
  AppendVertex(x0, y0, c0, u0, v0);
  AppendVertex(x1, y1, c1, u1, v1);
  AppendVertex(x2, y2, c2, u2, v2);
}
/* clang-format on */

void TRGfxVertexAdd(float x, float y, unsigned int c, float u, float v) {
  AppendVertex(x, y, c, u, v);
}

/* ---- building ----------------------------------------------------------------------- */

/* How a mesh's texture coordinates follow its positions when one affine map
   gives them all, as on every sprite quad: u = a x + b y + c, v = d x + e y +
   f, with the ranges of u and v the mesh covers. */
typedef struct TRGfxMeshUVMap {
  int valid;
  float a, b, c, d, e, f;
  float uMin, uMax, vMin, vMax;
  float xMin, xMax, yMin, yMax; /* the positions' box */
} TRGfxMeshUVMap;

/* A mesh record as TRGfxMeshEnd makes it: the record handed out comes
   first, so the two share one address; then the CPU copy of its vertices.
   Every such record is on one list, which tells them from records made
   elsewhere (TRGfxTriListInitialize). The list's links are kept disguised
   (TR_GFX_MESH_LINK_KEY mixed in), so that they do not count as references:
   the sanitizer build's leak checker still reports a mesh whose owner never
   freed it. */
typedef struct TRGfxMeshStore {
  TRGfxVertexList list;
  uintptr_t next;  /* the next store, disguised */
  float *vertices; /* positions (3 per vertex), colours (4), coordinates (2) */
  TRGfxMeshUVMap uvMap;
} TRGfxMeshStore;

#define TR_GFX_MESH_LINK_KEY ((uintptr_t)0xA5A5A5A5A5A5A5A5ull)

static uintptr_t sMeshes = TR_GFX_MESH_LINK_KEY; /* the first store, disguised; none yet */

static uintptr_t Disguise(TRGfxMeshStore *store) { return (uintptr_t)store ^ TR_GFX_MESH_LINK_KEY; }
static TRGfxMeshStore *Reveal(uintptr_t link) {
  return (TRGfxMeshStore *)(link ^ TR_GFX_MESH_LINK_KEY);
}

/* Uploads one buffer. The data is copied at the call, so there is nothing
   to wait for afterwards. */
static void UploadBuffer(GLuint name, const float *data, size_t floats) {
  TRGfxBindArrayBuffer(name);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(floats * sizeof(float)), data, GL_STATIC_DRAW);
  TRGfxBindArrayBuffer(0);
}

/* Finds the affine map from positions to texture coordinates that the
   mesh's vertices all follow (within a millionth), if there is one: solved
   from the first triangle that is not flat, checked on every vertex. Meshes
   with a z other than 0 have none. */
static TRGfxMeshUVMap LearnUVMap(const float *positions, const float *coordinates,
                                 unsigned int count) {
  TRGfxMeshUVMap map;
  memset(&map, 0, sizeof map);
  for (unsigned int t = 0; t + 2 < count && !map.valid; t += 3) {
    const float *p = &positions[t * 3];
    const float *q = &coordinates[t * 2];
    const double x1 = p[3] - p[0], y1 = p[4] - p[1], x2 = p[6] - p[0], y2 = p[7] - p[1];
    const double det = x1 * y2 - x2 * y1;
    if (fabs(det) < 1e-12) continue;
    const double u1 = q[2] - q[0], v1 = q[3] - q[1], u2 = q[4] - q[0], v2 = q[5] - q[1];
    map.a = (float)((u1 * y2 - u2 * y1) / det);
    map.b = (float)((u2 * x1 - u1 * x2) / det);
    map.d = (float)((v1 * y2 - v2 * y1) / det);
    map.e = (float)((v2 * x1 - v1 * x2) / det);
    map.c = (float)(q[0] - map.a * p[0] - map.b * p[1]);
    map.f = (float)(q[1] - map.d * p[0] - map.e * p[1]);
    map.valid = 1;
  }
  if (!map.valid) return map;
  map.uMin = map.vMin = map.xMin = map.yMin = 1e30f;
  map.uMax = map.vMax = map.xMax = map.yMax = -1e30f;
  for (unsigned int i = 0; i < count; ++i) {
    const float x = positions[i * 3], y = positions[i * 3 + 1], z = positions[i * 3 + 2];
    const float u = coordinates[i * 2], v = coordinates[i * 2 + 1];
    if (z != 0.0f || fabsf(map.a * x + map.b * y + map.c - u) > 1e-6f ||
        fabsf(map.d * x + map.e * y + map.f - v) > 1e-6f) {
      map.valid = 0;
      return map;
    }
    map.uMin = fminf(map.uMin, u);
    map.uMax = fmaxf(map.uMax, u);
    map.vMin = fminf(map.vMin, v);
    map.vMax = fmaxf(map.vMax, v);
    map.xMin = fminf(map.xMin, x);
    map.xMax = fmaxf(map.xMax, x);
    map.yMin = fminf(map.yMin, y);
    map.yMax = fmaxf(map.yMax, y);
  }
  return map;
}

/* Builds a mesh from the pending list and empties the list. A load-time
   operation: it allocates. */
TRGfxVertexList *TRGfxMeshEnd(void) {
  unsigned int count = gTRGfxVertexPendingCount;
  TRGfxMeshStore *store = (TRGfxMeshStore *)calloc(1, sizeof(TRGfxMeshStore));
  TRGfxVertexList *mesh = &store->list;
  mesh->vertexCount = count;
  mesh->bufferNames = (unsigned int *)calloc(3, sizeof(unsigned int));
  glGenBuffers(3, mesh->bufferNames);

  size_t n = count ? count : 1;
  store->vertices = (float *)malloc(n * 9 * sizeof(float));
  float *positions = store->vertices;
  float *colours = positions + n * 3;
  float *coordinates = colours + n * 4;
  for (unsigned int i = 0; i < count; ++i) {
    const TRGfxVertex *v = &gTRGfxVertexPending[i];
    positions[i * 3 + 0] = v->x;
    positions[i * 3 + 1] = v->y;
    positions[i * 3 + 2] = v->z;
    colours[i * 4 + 0] = (float)((v->color >> 16) & 0xFF) / 255.0f;
    colours[i * 4 + 1] = (float)((v->color >> 8) & 0xFF) / 255.0f;
    colours[i * 4 + 2] = (float)(v->color & 0xFF) / 255.0f;
    colours[i * 4 + 3] = (float)((v->color >> 24) & 0xFF) / 255.0f;
    coordinates[i * 2 + 0] = v->u;
    coordinates[i * 2 + 1] = v->v;
  }
  UploadBuffer(mesh->bufferNames[0], positions, (size_t)count * 3);
  UploadBuffer(mesh->bufferNames[1], colours, (size_t)count * 4);
  UploadBuffer(mesh->bufferNames[2], coordinates, (size_t)count * 2);
  TRGfxCheckError(__LINE__, "TRGfxMeshEnd");
  store->uvMap = LearnUVMap(positions, coordinates, count);

  store->next = sMeshes;
  sMeshes = Disguise(store);
  gTRGfxVertexPendingCount = 0;
  return mesh;
}

/* The last store found, since a frame draws the same few meshes again and
   again; forgotten when any mesh is freed. */
static const TRGfxVertexList *sFoundMesh = nullptr;
static TRGfxMeshStore *sFoundStore = nullptr;

/* The store behind a record made by TRGfxMeshEnd, or null. */
static TRGfxMeshStore *FindStore(const TRGfxVertexList *mesh) {
  if (mesh && mesh == sFoundMesh) return sFoundStore;
  for (TRGfxMeshStore *store = Reveal(sMeshes); store; store = Reveal(store->next))
    if (&store->list == mesh) {
      sFoundMesh = mesh;
      sFoundStore = store;
      return store;
    }
  return nullptr;
}

/* The CPU copy of a mesh's vertices, for batches; 0 for a record not made by
   TRGfxMeshEnd. */
int TRGfxMeshGetVertices(const TRGfxVertexList *mesh, TRGfxMeshVertices *out) {
  const TRGfxMeshStore *store = mesh ? FindStore(mesh) : nullptr;
  if (!store || !out) return 0;
  size_t n = store->list.vertexCount ? store->list.vertexCount : 1;
  out->positions = store->vertices;
  out->colours = store->vertices + n * 3;
  out->coordinates = store->vertices + n * 7;
  out->count = store->list.vertexCount;
  return 1;
}

/* Gives a record made elsewhere its three buffer names, all 0 (it draws
   nothing). Part of the engine's interface, kept for callers. */
void TRGfxTriListInitialize(TRGfxVertexList *list) {
  if (!list) return;
  list->bufferNames = (unsigned int *)calloc(3, sizeof(unsigned int));
}

/* ---- drawing ----------------------------------------------------------------------------
 * A sprite's picture is often mostly clear (a HUD frame with a panel in one
 * corner of a window-sized picture): blended over what lies below, its
 * transparent texels leave the pixels as they were, yet the software
 * renderer shades every one. So a textured draw whose picture has a content
 * box smaller than the picture is drawn with a scissor around where that
 * box lands on the screen: the same triangles, the same pixels inside it,
 * and outside it only pixels the draw would not have changed. It is used
 * only where that holds for certain: alpha or additive blending, nearest
 * sampling, texture coordinates that stay within one repeat of the picture,
 * and a margin of a texel and two pixels around the box. */
#define TR_GFX_TRIM_TEXELS 1.0f
#define TR_GFX_TRIM_PIXELS 2.0f
#define TR_GFX_TRIM_WORTH 0.75f /* the scissor's share of the mesh's box below which it pays */

enum { TR_GFX_TRIM_NONE = 0, TR_GFX_TRIM_SCISSOR = 1, TR_GFX_TRIM_NOTHING_SHOWS = 2 };

/* A point of the mesh through the world matrix, view and projection in force
   into window pixels (from the bottom-left corner); false behind the eye. */
static bool ToWindow(float x, float y, const float *world, const float *view,
                     const float *projection, int width, int height, float *px, float *py) {
  const float local[4] = {x, y, 0.0f, 1.0f};
  float a[4], b[4], c[4];
  for (int r = 0; r < 4; ++r)
    a[r] = world[r * 4] * local[0] + world[r * 4 + 1] * local[1] + world[r * 4 + 3];
  for (int r = 0; r < 4; ++r)
    b[r] = view[r * 4] * a[0] + view[r * 4 + 1] * a[1] + view[r * 4 + 2] * a[2] +
           view[r * 4 + 3] * a[3];
  for (int r = 0; r < 4; ++r)
    c[r] = projection[r * 4] * b[0] + projection[r * 4 + 1] * b[1] + projection[r * 4 + 2] * b[2] +
           projection[r * 4 + 3] * b[3];
  if (!(c[3] > 1e-6f)) return false;
  *px = (c[0] / c[3] + 1.0f) * 0.5f * (float)width;
  *py = (c[1] / c[3] + 1.0f) * 0.5f * (float)height;
  return true;
}

/* The window box of four points of the mesh; false when one is behind the
   eye or not finite. */
static bool WindowBox(const float corners[4][2], const float *world, const float *view,
                      const float *projection, int width, int height, float box[4]) {
  box[0] = box[1] = 1e30f;
  box[2] = box[3] = -1e30f;
  for (int i = 0; i < 4; ++i) {
    float px, py;
    if (!ToWindow(corners[i][0], corners[i][1], world, view, projection, width, height, &px, &py))
      return false;
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    box[0] = fminf(box[0], px);
    box[1] = fminf(box[1], py);
    box[2] = fmaxf(box[2], px);
    box[3] = fmaxf(box[3], py);
  }
  return true;
}

/* Decides how the coming draw of the mesh may be cut down (see above) and
   sets the scissor when it is. Called by TRGfxMeshDraw for triangles. */
static int TrimToContent(const TRGfxVertexList *mesh) {
  if (gTRGfxBatchDisabled || Shader::renderMode != TR_RENDER_TEXTURE) return TR_GFX_TRIM_NONE;
  if (!TRGfxBlendKeepsUntouched()) return TR_GFX_TRIM_NONE;
  const TRGfxTextureFacts *facts = TRGfxTextureFactsOf(TRGfxBoundTexture());
  if (!facts || !facts->nearest) return TR_GFX_TRIM_NONE;
  const int w = facts->width, h = facts->height;
  if (facts->contentX0 == 0 && facts->contentY0 == 0 && facts->contentX1 == w &&
      facts->contentY1 == h)
    return TR_GFX_TRIM_NONE; /* the picture is content from edge to edge */
  const TRGfxMeshStore *store = FindStore(mesh);
  if (!store || !store->uvMap.valid) return TR_GFX_TRIM_NONE;
  const TRGfxMeshUVMap *m = &store->uvMap;

  /* The coordinates the mesh reads: within one repeat of the picture. */
  const float *offset = TRGfxGetUniform(TR_RENDER_TEXTURE, TR_GFX_U_TEXTURE_OFFSET);
  const float u0 = m->uMin + offset[0], u1 = m->uMax + offset[0];
  const float v0 = m->vMin + offset[1], v1 = m->vMax + offset[1];
  if (!(u0 >= 0.0f && u1 <= 1.0f && v0 >= 0.0f && v1 <= 1.0f)) return TR_GFX_TRIM_NONE;
  if (facts->contentX1 <= facts->contentX0) return TR_GFX_TRIM_NOTHING_SHOWS;

  /* The content box with its margin, in coordinates; where a coordinate of
     1 reads the first column (or row) again, that column must lie outside. */
  const float bu0 = ((float)facts->contentX0 - TR_GFX_TRIM_TEXELS) / (float)w;
  const float bu1 = ((float)facts->contentX1 + TR_GFX_TRIM_TEXELS) / (float)w;
  const float bv0 = ((float)facts->contentY0 - TR_GFX_TRIM_TEXELS) / (float)h;
  const float bv1 = ((float)facts->contentY1 + TR_GFX_TRIM_TEXELS) / (float)h;
  if ((u1 >= 1.0f && bu0 <= 0.0f) || (v1 >= 1.0f && bv0 <= 0.0f)) return TR_GFX_TRIM_NONE;
  const float cu0 = fmaxf(bu0, u0), cu1 = fminf(bu1, u1);
  const float cv0 = fmaxf(bv0, v0), cv1 = fminf(bv1, v1);
  if (cu1 < cu0 || cv1 < cv0) return TR_GFX_TRIM_NOTHING_SHOWS;

  /* Back into the mesh's own positions through the inverse map. */
  const float det = m->a * m->e - m->b * m->d;
  if (!(fabsf(det) > 1e-12f)) return TR_GFX_TRIM_NONE;
  const float box[4][2] = {{cu0, cv0}, {cu1, cv0}, {cu0, cv1}, {cu1, cv1}};
  float content[4][2];
  for (int i = 0; i < 4; ++i) {
    const float du = box[i][0] - offset[0] - m->c, dv = box[i][1] - offset[1] - m->f;
    content[i][0] = (m->e * du - m->b * dv) / det;
    content[i][1] = (m->a * dv - m->d * du) / det;
  }
  const float whole[4][2] = {
      {m->xMin, m->yMin}, {m->xMax, m->yMin}, {m->xMin, m->yMax}, {m->xMax, m->yMax}};

  /* Both into window pixels with the matrices the draw will use. */
  const float *world = TRGfxGetWorld(TR_RENDER_TEXTURE);
  const float *view = TRGfxGetUniform(TR_RENDER_TEXTURE, TR_GFX_U_VIEW);
  const float *projection = TRGfxGetUniform(TR_RENDER_TEXTURE, TR_GFX_U_PROJECTION);
  int width = 0, height = 0;
  TRGfxGetViewportSize(&width, &height);
  float contentBox[4], wholeBox[4];
  if (!WindowBox(content, world, view, projection, width, height, contentBox) ||
      !WindowBox(whole, world, view, projection, width, height, wholeBox))
    return TR_GFX_TRIM_NONE;
  const float x0 = fmaxf(floorf(contentBox[0] - TR_GFX_TRIM_PIXELS), 0.0f);
  const float y0 = fmaxf(floorf(contentBox[1] - TR_GFX_TRIM_PIXELS), 0.0f);
  const float x1 = fminf(ceilf(contentBox[2] + TR_GFX_TRIM_PIXELS), (float)width);
  const float y1 = fminf(ceilf(contentBox[3] + TR_GFX_TRIM_PIXELS), (float)height);
  if (x1 <= x0 || y1 <= y0) return TR_GFX_TRIM_NOTHING_SHOWS;
  const float wx0 = fmaxf(wholeBox[0], 0.0f), wy0 = fmaxf(wholeBox[1], 0.0f);
  const float wx1 = fminf(wholeBox[2], (float)width), wy1 = fminf(wholeBox[3], (float)height);
  const float wholeArea = fmaxf(wx1 - wx0, 0.0f) * fmaxf(wy1 - wy0, 0.0f);
  if ((x1 - x0) * (y1 - y0) >= TR_GFX_TRIM_WORTH * wholeArea) return TR_GFX_TRIM_NONE;

  GLint viewport[4]; /* the box is in the viewport's pixels; the scissor's are the window's */
  TRGfxGetNormalViewport(viewport);
  TRGfxSetScissor(1, viewport[0] + (GLint)x0, viewport[1] + (GLint)y0, (GLsizei)(x1 - x0),
                  (GLsizei)(y1 - y0));
  return TR_GFX_TRIM_SCISSOR;
}

/* Draws the mesh with the transform, texture and colour state in force. The
   vertex arrays stay enabled and fed afterwards: the next draw of the same
   mesh (the usual case: every sprite is the same quad) sets nothing up. */
void TRGfxMeshDraw(TRGfxVertexList *mesh, unsigned int drawMode) {
  static const GLenum primitives[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  if (drawMode > TR_DRAW_TRIANGLES) {
    printf("Mesh Draw Mode %u is invalid!\n", drawMode);
    return;
  }
  if (!mesh || !mesh->bufferNames) return;
  const TRGfxVertexSource source = {mesh->bufferNames, nullptr, nullptr, nullptr};
  if (!TRGfxSetUpVertexArrays(&source) || !mesh->vertexCount) return;
  const int trim = drawMode == TR_DRAW_TRIANGLES ? TrimToContent(mesh) : TR_GFX_TRIM_NONE;
  if (trim == TR_GFX_TRIM_NOTHING_SHOWS) return;
  TRGfxDrawArrays(primitives[drawMode], (GLsizei)mesh->vertexCount);
  if (trim == TR_GFX_TRIM_SCISSOR) TRGfxSetScissor(0, 0, 0, 0, 0);
}

/* ---- releasing ---------------------------------------------------------------------------- */

/* Told of every mesh about to be freed (the batches register, TRGfxInit). */
static void (*sReleaseWatcher)(const TRGfxVertexList *mesh) = nullptr;

void TRGfxMeshWatchRelease(void (*watcher)(const TRGfxVertexList *mesh)) {
  sReleaseWatcher = watcher;
}

/* Frees a mesh: its GPU buffers, its CPU copy and the record; the watcher
   hears of it first. */
void TRGfxMeshFree(TRGfxVertexList *mesh) {
  if (!mesh) return;
  if (sReleaseWatcher) sReleaseWatcher(mesh);
  sFoundMesh = nullptr;
  sFoundStore = nullptr;
  if (mesh->bufferNames) {
    TRGfxForgetBuffers(mesh->bufferNames, 3);
    glDeleteBuffers(3, mesh->bufferNames);
    free(mesh->bufferNames);
  }
  for (uintptr_t *link = &sMeshes; Reveal(*link); link = &Reveal(*link)->next) {
    TRGfxMeshStore *store = Reveal(*link);
    if (&store->list == mesh) {
      *link = store->next;
      free(store->vertices);
      break;
    }
  }
  free(mesh);
}

/* ---- live meshes ------------------------------------------------------------------------------ */

/* The meshes built by TRGfxMeshEnd and not yet freed (each holds three GPU
   buffers). Read by the leak checks of the soak tool and the tests. */
int TRGfxMeshCountLive(void) {
  int count = 0;
  for (TRGfxMeshStore *store = Reveal(sMeshes); store; store = Reveal(store->next)) ++count;
  return count;
}
