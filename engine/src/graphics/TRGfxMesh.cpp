/*******************************************************************************
 * TRGfxMesh.cpp - Tavrel Engine: the pending vertex list and meshes
 *
 * Owns:   the engine-wide pending vertex list (24576 vertices) and its count,
 *         mesh records (three GPU buffers: positions, colours, texture
 *         coordinates) from their build to their release, mesh drawing.
 * Needs:  TRGraphics (active program, error check), GLEW.
 * Sections: pending list, building, drawing, releasing.
 ******************************************************************************/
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
void TRGfxTriAdd(float x0, float y0, unsigned int c0, float u0, float v0,
                 float x1, float y1, unsigned int c1, float u1, float v1,
                 float x2, float y2, unsigned int c2, float u2, float v2) {
  if (gTRGfxVertexPendingCount + 3 > TR_GFX_VERTEX_MAX) return;
  AppendVertex(x0, y0, c0, u0, v0);
  AppendVertex(x1, y1, c1, u1, v1);
  AppendVertex(x2, y2, c2, u2, v2);
}

void TRGfxVertexAdd(float x, float y, unsigned int c, float u, float v) { AppendVertex(x, y, c, u, v); }

/* ---- building ----------------------------------------------------------------------- */

/* Uploads one buffer and waits for the GPU. */
static void UploadBuffer(GLuint name, const float *data, size_t floats) {
  glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(floats * sizeof(float)), data, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glFinish();
}

/* Builds a mesh from the pending list and empties the list. A load-time
   operation: it allocates and waits for the GPU after each buffer. */
TRGfxVertexList *TRGfxMeshEnd(void) {
  unsigned int count = gTRGfxVertexPendingCount;
  TRGfxVertexList *mesh = (TRGfxVertexList *)calloc(1, sizeof(TRGfxVertexList));
  mesh->vertexCount = count;
  mesh->bufferNames = (unsigned int *)calloc(3, sizeof(unsigned int));
  glGenBuffers(3, mesh->bufferNames);

  size_t n = count ? count : 1;
  float *positions = (float *)malloc(n * 3 * sizeof(float));
  float *colours = (float *)malloc(n * 4 * sizeof(float));
  float *coordinates = (float *)malloc(n * 2 * sizeof(float));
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

  free(positions);
  free(colours);
  free(coordinates);
  gTRGfxVertexPendingCount = 0;
  return mesh;
}

void TRGfxTriListInitialize(TRGfxVertexList *list) {
  if (!list) return;
  list->bufferNames = (unsigned int *)calloc(3, sizeof(unsigned int));
}

/* ---- drawing ---------------------------------------------------------------------------- */

/* Feeds one attribute of the active program from a buffer of the mesh. */
static GLint BindAttribute(const char *name, GLuint buffer, GLint components) {
  GLint location = TRGfxAttribute(name);
  if (location < 0) return -1;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray((GLuint)location);
  glVertexAttribPointer((GLuint)location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
  return location;
}

/* Draws the mesh with the transform, texture and colour state in force. */
void TRGfxMeshDraw(TRGfxVertexList *mesh, unsigned int drawMode) {
  static const GLenum primitives[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
  if (drawMode > TR_DRAW_TRIANGLES) {
    printf("Mesh Draw Mode %u is invalid!\n", drawMode);
    return;
  }
  if (!mesh || !mesh->bufferNames || Shader::renderMode == TR_RENDER_NONE) return;

  GLint position = BindAttribute("aPosition", mesh->bufferNames[0], 3);
  if (Shader::renderMode == TR_RENDER_COLOR) {
    GLint colour = BindAttribute("aColor", mesh->bufferNames[1], 4);
    if (mesh->vertexCount) glDrawArrays(primitives[drawMode], 0, (GLsizei)mesh->vertexCount);
    if (colour >= 0) glDisableVertexAttribArray((GLuint)colour);
  } else if (Shader::renderMode == TR_RENDER_TEXTURE) {
    GLint coordinate = BindAttribute("aTextureCoordinate", mesh->bufferNames[2], 2);
    if (mesh->vertexCount) glDrawArrays(primitives[drawMode], 0, (GLsizei)mesh->vertexCount);
    if (coordinate >= 0) glDisableVertexAttribArray((GLuint)coordinate);
  }
  if (position >= 0) glDisableVertexAttribArray((GLuint)position);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

/* ---- releasing ---------------------------------------------------------------------------- */
void TRGfxMeshFree(TRGfxVertexList *mesh) {
  if (!mesh) return;
  if (mesh->bufferNames) {
    glDeleteBuffers(3, mesh->bufferNames);
    free(mesh->bufferNames);
  }
  free(mesh);
}
