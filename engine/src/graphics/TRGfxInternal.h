/*******************************************************************************
 * TRGfxInternal.h - Tavrel Engine: what the graphics modules share inside the
 * engine (not part of the public interface).
 *
 * Owns:   nothing; declares the render core's helpers that the mesh, batch,
 *         texture, font and primitive modules use.
 * Needs:  GLEW.
 * Sections: reports, program locations and uniform values, the world matrix,
 *           bindings and vertex arrays, the rest.
 *
 * The render core remembers, per GPU program, every uniform and attribute
 * location (looked up once when the program is linked) and the value each
 * uniform holds, and it remembers the OpenGL bindings it made (blend state,
 * texture, array buffer, vertex arrays). Every graphics module changes that
 * state through the helpers here, never behind their back, so that a call
 * that would set what is already set can be left out.
 ******************************************************************************/
#ifndef TR_GFX_INTERNAL_H
#define TR_GFX_INTERNAL_H

#include <GL/glew.h>

/* ---- reports ----------------------------------------------------------------- */

/* The renderer error check: prints one report per queued OpenGL error and ends
   the program with status 1 (after waiting for a key) when there was any. */
void TRGfxCheckError(int line, const char *func);

/* The halt report: prints it, waits for a key and ends the program with 1. */
void TRGfxHalt(int line, const char *func, const char *message);

/* ---- frames not shown ---------------------------------------------------------- */

/* Whether the running frame rasterises (TRGfxSetDrawing); every draw call,
   clear and swap asks it. */
extern int gTRGfxFrameDrawn;

/* Draws the first count vertices of the arrays in force, when the frame is
   drawn: through the active mode's plain program when its tint and blend
   colour allow (gTRGfxPlainProgramsDisabled zero), else through the general
   one. Every draw call of the engine goes through here. */
void TRGfxDrawArrays(GLenum primitive, GLsizei count);

/* ---- program locations and uniform values ------------------------------------ */
enum {
  TR_GFX_U_PROJECTION,     /* uPMatrix            mat4  */
  TR_GFX_U_VIEW,           /* uVMatrix            mat4  */
  TR_GFX_U_WORLD,          /* uWorldMatrix        mat4  */
  TR_GFX_U_BLEND_COLOR,    /* uBlendColor         vec4  */
  TR_GFX_U_TRANSPARENCY,   /* uTransparencyValue  float */
  TR_GFX_U_TINT,           /* uTintColor          vec4  */
  TR_GFX_U_TEXTURE_OFFSET, /* uTextureOffset      vec2  */
  TR_GFX_U_TEXTURE,        /* uTexture            sampler, always unit 0 */
  TR_GFX_U_COUNT
};
enum { TR_GFX_A_POSITION, TR_GFX_A_COLOR, TR_GFX_A_TEXTURE_COORDINATE, TR_GFX_A_COUNT };

/* An attribute's location in the program of the active render mode; -1 when
   no program is bound or the program does not use the name. */
GLint TRGfxAttributeLocation(int attribute);

/* Sets a float uniform of the active program (matrices given row by row) and
   skips the upload when the program holds that value already. No effect
   without a program or for a uniform the program does not use. */
void TRGfxSetUniform(int uniform, const float *values);

/* The value a uniform holds in the program of a render mode (row-major for
   matrices); null for a mode without a program. */
const float *TRGfxGetUniform(int mode, int uniform);

/* ---- the world matrix ----------------------------------------------------------
 * The world setters store the matrix for the active program; it reaches the
 * program before that program's next draw (TRGfxFlushWorld), and at the
 * latest when another program is bound or the frame ends, so that the GPU
 * always agrees with what the setters were told. */
void TRGfxStoreWorld(const float rowMajor[16]);
const float *TRGfxGetWorld(int mode);
void TRGfxFlushWorld(void);

/* ---- bindings and vertex arrays --------------------------------------------------- */

/* Binds a 2D texture on unit 0 (and makes unit 0 active). */
void TRGfxBindTexture(GLuint name);
/* A texture is being deleted: a binding of it is forgotten. */
void TRGfxForgetTexture(GLuint name);

/* The texture bound on unit 0 (0: none, or not known). */
GLuint TRGfxBoundTexture(void);

/* Whether the blending in force leaves a pixel exactly as it was under a
   fragment of alpha 0: alpha blending or additive blending. */
int TRGfxBlendKeepsUntouched(void);

/* The viewport the frame is drawn in, in real pixels. */
void TRGfxGetViewportSize(int *width, int *height);

/* Binds the vertex array buffer. */
void TRGfxBindArrayBuffer(GLuint name);
/* Buffers are being deleted: bindings and arrays that used them are forgotten. */
void TRGfxForgetBuffers(const GLuint *names, int count);

/* Enables exactly the vertex arrays of the given locations (bit i = location
   i; negative locations are left out by the callers) and disables the rest. */
void TRGfxUseVertexArrays(unsigned int locationMask);
/* Feeds a location from a buffer (float components, tightly packed). Skipped
   when the location is fed from that buffer already. */
void TRGfxVertexArrayFromBuffer(GLint location, GLuint buffer, GLint components);
/* Feeds a location from client memory (floats, tightly packed). */
void TRGfxVertexArrayFromMemory(GLint location, const float *data, GLint components);

/* ---- texture facts ------------------------------------------------------------------
 * What a texture's pixels are like, learnt when the engine made it from
 * pixels (loaded pictures and textures from memory; not the fonts' atlases).
 * The content box holds every texel whose alpha is not 0 (texel columns
 * contentX0 .. contentX1 - 1, rows contentY0 .. contentY1 - 1, row 0 being
 * v = 0); an empty box (x1 <= x0) when every texel is transparent. */
typedef struct TRGfxTextureFacts {
  int known;   /* 0: nothing is known of the texture                 */
  int opaque;  /* every texel has alpha 255                          */
  int nearest; /* sampled nearest (TR_TEXTURE_NEAREST, the default)  */
  int width, height;
  int contentX0, contentY0, contentX1, contentY1;
} TRGfxTextureFacts;

/* The facts of a GPU texture name; null when none are known. */
const TRGfxTextureFacts *TRGfxTextureFactsOf(GLuint name);

/* Forgets the facts of a name that now stands for a texture made some other
   way (a font's atlas), or of every name (0: the renderer is stopping). */
void TRGfxTextureForgetFacts(GLuint name);

/* ---- pictures decoded off the GL thread ---------------------------------------------
 * A picture file decoded to 8-bit RGBA rows (top row first) with its facts,
 * ready to be uploaded; surface is null, and problem says why, when the
 * picture cannot be used. */
typedef struct TRGfxDecodedPicture {
  void *surface; /* the SDL surface holding the pixels, or null       */
  const unsigned char *pixels;
  int width, height, rowPixels;
  TRGfxTextureFacts facts;
  char problem[512];
} TRGfxDecodedPicture;

/* Decodes a picture file (any thread: no OpenGL call). */
void TRGfxTextureDecodeFile(const char *path, TRGfxDecodedPicture *out);
/* Frees a decoded picture's pixels. */
void TRGfxTextureFreeDecoded(TRGfxDecodedPicture *picture);
/* Hands over the picture of a path decoded ahead (waiting for it when a
   worker is still at it) and returns 1; 0 when the path is not among the
   pictures decoded ahead, or was taken already. Called by TRGfxTextureLoad. */
int TRGfxTextureTakeAhead(const char *path, TRGfxDecodedPicture *out);

/* ---- the rest --------------------------------------------------------------------- */

/* Uploads uVMatrix = scale(scaleX, scaleY, 1) x (the camera's look-at view)
   to the active program. The normal view uses the presentation scale factors. */
void TRGfxUploadView(float scaleX, float scaleY);

/* The renderer's largest texture side in pixels (read once at start-up). */
int TRGfxMaxTextureSize(void);

/* Makes the renderer pick up a new window size (presents a cleared frame). */
void TRGfxRefreshDrawable(void);

/* Frees every font (the renderer is shutting down). */
void TRGfxFontReleaseAll(void);

/* The CPU copy of a mesh's vertices that batches transform (null for a record
   not made by TRGfxMeshEnd): positions x, y, z, colours r, g, b, a, texture
   coordinates u, v, each array in vertex order. */
typedef struct TRGfxMeshVertices {
  const float *positions, *colours, *coordinates;
  unsigned int count;
} TRGfxMeshVertices;
int TRGfxMeshGetVertices(const struct TRGfxVertexList *mesh, TRGfxMeshVertices *out);

/* Forgets the open batch without drawing it when it draws this mesh (the
   mesh is being freed), or whatever it draws when mesh is null (the
   renderer is stopping). */
void TRGfxBatchForget(const struct TRGfxVertexList *mesh);

/* The camera position (world units). */
extern float gTRGfxCamX, gTRGfxCamY;

#endif
