/*******************************************************************************
 * TRGfxMesh.cpp - Tavrel Engine: the pending vertex list and meshes
 *
 * Owns:   the engine-wide pending vertex list (24576 vertices) and its count,
 *         mesh records (three GPU buffers: positions, colours, texture
 *         coordinates, and a CPU copy of the same vertices that batches
 *         transform) from their build to their release, mesh drawing.
 * Needs:  TRGraphics (active program, error check), TRGfxInternal
 *         (locations, the world matrix, vertex arrays), GLEW.
 * Sections: pending list, building, drawing, releasing, live meshes.
 ******************************************************************************/
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- pending list --------------------------------------------------------------- */
TRGfxVertex gTRGfxVertexPending[TR_GFX_VERTEX_MAX];
unsigned int gTRGfxVertexPendingCount = 0;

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

void TRGfxMeshStart(void) {}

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

  store->next = sMeshes;
  sMeshes = Disguise(store);
  gTRGfxVertexPendingCount = 0;
  return mesh;
}

/* The store behind a record made by TRGfxMeshEnd, or null. */
static TRGfxMeshStore *FindStore(const TRGfxVertexList *mesh) {
  for (TRGfxMeshStore *store = Reveal(sMeshes); store; store = Reveal(store->next))
    if (&store->list == mesh) return store;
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

void TRGfxTriListInitialize(TRGfxVertexList *list) {
  if (!list) return;
  list->bufferNames = (unsigned int *)calloc(3, sizeof(unsigned int));
}

/* ---- drawing ---------------------------------------------------------------------------- */

/* Draws the mesh with the transform, texture and colour state in force. The
   vertex arrays stay enabled and fed afterwards: the next draw of the same
   mesh (the usual case: every sprite is the same quad) sets nothing up. */
void TRGfxMeshDraw(TRGfxVertexList *mesh, unsigned int drawMode) {
  static const GLenum primitives[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  if (drawMode > TR_DRAW_TRIANGLES) {
    printf("Mesh Draw Mode %u is invalid!\n", drawMode);
    return;
  }
  if (!mesh || !mesh->bufferNames || Shader::renderMode == TR_RENDER_NONE) return;

  bool colour = Shader::renderMode == TR_RENDER_COLOR;
  GLint position = TRGfxAttributeLocation(TR_GFX_A_POSITION);
  GLint second = TRGfxAttributeLocation(colour ? TR_GFX_A_COLOR : TR_GFX_A_TEXTURE_COORDINATE);
  unsigned int arrays = 0;
  if (position >= 0) arrays |= 1u << position;
  if (second >= 0) arrays |= 1u << second;
  TRGfxFlushWorld();
  TRGfxUseVertexArrays(arrays);
  TRGfxVertexArrayFromBuffer(position, mesh->bufferNames[0], 3);
  if (colour) TRGfxVertexArrayFromBuffer(second, mesh->bufferNames[1], 4);
  else TRGfxVertexArrayFromBuffer(second, mesh->bufferNames[2], 2);
  if (mesh->vertexCount) glDrawArrays(primitives[drawMode], 0, (GLsizei)mesh->vertexCount);
}

/* ---- releasing ---------------------------------------------------------------------------- */
void TRGfxMeshFree(TRGfxVertexList *mesh) {
  if (!mesh) return;
  TRGfxBatchForget(mesh);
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
