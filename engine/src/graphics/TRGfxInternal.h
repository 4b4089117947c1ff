/*******************************************************************************
 * TRGfxInternal.h - Tavrel Engine: what the graphics modules share inside the
 * engine (not part of the public interface).
 *
 * Owns:   nothing; declares what each graphics layer offers the layers above
 *         it.
 * Needs:  GLEW.
 * Sections: the camera, the render core (reports, frames, program locations
 *           and uniform values, the world matrix, the state tracker, vertex
 *           arrays, the rest), picture decoding, loading ahead, textures,
 *           meshes, batches, fonts, capture.
 *
 * The graphics files are layers, each calling only files on the rows below
 * its own:
 *
 *   TRGfxRenderer      start, frame start and end, stop: walks the rest
 *   TRGfxBatch  TRGfxFont  TRGfxPrimitives
 *   TRGfxMesh
 *   TRGfxTexture
 *   TRGfxLoadAhead
 *   TRGfxPicture  TRGfxTransform
 *   TRGraphics         the render core: context, programs, state tracker
 *   TRGfxCamera  TRGfxFontFace  TRGfxCapture   (no other graphics file)
 *
 * Where a lower layer must let a higher one know of something (a mesh being
 * freed while a batch draws it), the renderer registers the higher one's hook
 * with it when it starts.
 *
 * The render core remembers, per GPU program, every uniform and attribute
 * location (looked up once when the program is linked) and the value each
 * uniform holds, and it remembers the OpenGL state it set (program, blend
 * state, texture, array buffer, vertex arrays, viewport, alpha test,
 * scissor). Every graphics module changes that state through the helpers
 * here, never behind their back, so that the tracker's view is always
 * OpenGL's and a call that would set what is already set can be left out.
 ******************************************************************************/
#ifndef TR_GFX_INTERNAL_H
#define TR_GFX_INTERNAL_H

#include <GL/glew.h>
#include <stddef.h>

/* ---- the camera (TRGfxCamera.cpp) -------------------------------------------------
 * Where the camera looks and what one screen of it shows. The public globals
 * gTRWinMinX .. gTRWinMaxY are views of the rectangle. */
typedef struct TRGfxCamera {
  float x, y;                   /* the point at the window's centre (world units)   */
  float minX, maxX, minY, maxY; /* the visible world rectangle around it            */
  int width, height;            /* the design size: the world units one screen spans,
                                   which the projection maps onto the viewport      */
} TRGfxCamera;

/* The camera record (read by the render core and the text). */
const TRGfxCamera *TRGfxCameraGet(void);

/* Gives the camera the design size and puts it at the origin; called when
   the renderer starts. */
void TRGfxCameraReset(int width, int height);

/* ---- render core: reports ---------------------------------------------------------- */

/* The renderer error check: prints one report per queued OpenGL error and ends
   the program with status 1 (after waiting for a key) when there was any. */
void TRGfxCheckError(int line, const char *func);

/* The halt report: prints it, waits for a key and ends the program with 1. */
void TRGfxHalt(int line, const char *func, const char *message);

/* ---- render core: start, frames, shutdown ----------------------------------------------
 * The renderer's start, frames and shutdown (TRGfxRenderer.cpp) call these
 * in their place among the other layers' steps. */

/* Creates the context on the engine's window and both GPU programs; 0
   without a window or a context; halts without OpenGL 2.0 and when a
   program cannot be built. */
int TRGfxCoreInit(void);
/* Deletes the programs and the context (nothing when there is none). */
void TRGfxCoreExit(void);
/* Whether the context exists. */
int TRGfxCoreHasContext(void);

/* Starts a frame: whether it rasterises (drawing asked for, or mustDraw),
   the clear, the normal viewport. */
void TRGfxCoreBeginFrame(int mustDraw);
/* Ends a frame's drawing: error check, the program unbound (after the world
   matrix stored for it has reached it), error check. */
void TRGfxCoreEndFrame(void);
/* Shows the frame: the buffer swap, when the frame was drawn. */
void TRGfxCorePresent(void);

/* Draws the first count vertices of the arrays in force, when the frame is
   drawn: through the active mode's plain program when its tint and blend
   colour allow (gTRGfxPlainProgramsDisabled zero), else through the general
   one. Every draw call of the engine goes through here. */
void TRGfxDrawArrays(GLenum primitive, GLsizei count);

/* ---- render core: program locations and uniform values --------------------------- */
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

/* Sets a float uniform of the active program (matrices given row by row) and
   skips the upload when the program holds that value already. No effect
   without a program or for a uniform the program does not use. */
void TRGfxSetUniform(int uniform, const float *values);

/* The value a uniform holds in the program of a render mode (row-major for
   matrices); null for a mode without a program. */
const float *TRGfxGetUniform(int mode, int uniform);

/* ---- render core: the world matrix ----------------------------------------------
 * The world setters store the matrix for the active program; it reaches the
 * program before that program's next draw (TRGfxFlushWorld), and at the
 * latest when another program is bound or the frame ends, so that the GPU
 * always agrees with what the setters were told. */
void TRGfxStoreWorld(const float rowMajor[16]);
const float *TRGfxGetWorld(int mode);
void TRGfxFlushWorld(void);

/* ---- render core: the state tracker ---------------------------------------------------- */

/* Binds a 2D texture on unit 0 (and makes unit 0 active). */
void TRGfxBindTexture(GLuint name);
/* A texture is being deleted: a binding of it is forgotten. */
void TRGfxForgetTexture(GLuint name);

/* The texture bound on unit 0 (0: none; a fresh context binds none). */
GLuint TRGfxBoundTexture(void);

/* Whether the blending in force leaves a pixel exactly as it was under a
   fragment of alpha 0: alpha blending or additive blending. */
int TRGfxBlendKeepsUntouched(void);

/* The viewport in pixels, set only when it changes. */
void TRGfxSetViewport(GLint x, GLint y, GLsizei width, GLsizei height);
/* The normal viewport: the picture's box in the window (TRSysGetPictureBox,
   the design size times the presentation scale, letterboxed); its origin and
   size in OpenGL's terms (x, y from the bottom-left corner, width, height);
   and its size alone. */
void TRGfxSetNormalViewport(void);
void TRGfxGetNormalViewport(GLint box[4]);
void TRGfxGetViewportSize(int *width, int *height);

/* The fixed-function alpha test (the text's: only covered pixels drawn). */
typedef struct TRGfxAlphaTest {
  int on;
  GLenum func;
  GLfloat ref;
} TRGfxAlphaTest;
void TRGfxSetAlphaTest(const TRGfxAlphaTest *test);
TRGfxAlphaTest TRGfxGetAlphaTest(void);

/* The scissor test on (with its box, window pixels) or off. */
void TRGfxSetScissor(int on, GLint x, GLint y, GLsizei width, GLsizei height);

/* Binds the vertex array buffer. */
void TRGfxBindArrayBuffer(GLuint name);
/* Buffers are being deleted: bindings and arrays that used them are forgotten. */
void TRGfxForgetBuffers(const GLuint *names, int count);

/* Enables exactly the vertex arrays of the given locations (bit i = location
   i) and disables the rest. */
void TRGfxUseVertexArrays(unsigned int locationMask);

/* ---- render core: vertex arrays ------------------------------------------------------
 * Where a draw's vertices come from: positions (3 floats a vertex), colours
 * (4) and texture coordinates (2), either in GPU buffers (buffers: the three
 * names in that order) or, with buffers null, in client memory. */
typedef struct TRGfxVertexSource {
  const unsigned int *buffers;
  const float *positions, *colours, *coordinates;
} TRGfxVertexSource;

/* Sets up the vertex arrays of the coming draw in the active program: the
   positions and, in the colour mode the colours, in the texture mode the
   texture coordinates. Those two arrays are enabled and every other one
   disabled, once the world matrix stored for the program has reached it; an
   array already fed from the same buffer is left as it is. Returns 0, and
   sets up nothing, without a program or when the program lacks one of the
   two. The mesh, batch, line and text draws all set up through here. */
int TRGfxSetUpVertexArrays(const TRGfxVertexSource *source);

/* ---- render core: the rest ------------------------------------------------------------ */

/* Uploads uVMatrix = scale(scaleX, scaleY, 1) x (the camera's look-at view)
   to the active program. The normal view uses the presentation scale factors. */
void TRGfxUploadView(float scaleX, float scaleY);

/* The renderer's largest texture side in pixels (read once at start-up). */
int TRGfxMaxTextureSize(void);

/* Makes the renderer pick up a new window size (presents a cleared frame). */
void TRGfxRefreshDrawable(void);

/* ---- picture decoding (TRGfxPicture.cpp) -------------------------------------------------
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

/* A picture file decoded to 8-bit RGBA rows (top row first) with its facts,
   ready to be uploaded; surface is null, and problem says why, when the
   picture cannot be used. */
typedef struct TRGfxDecodedPicture {
  void *surface; /* the SDL surface holding the pixels, or null       */
  const unsigned char *pixels;
  int width, height, rowPixels;
  TRGfxTextureFacts facts;
  char problem[512];
} TRGfxDecodedPicture;

/* Starts and stops the image library (when the renderer starts and stops). */
void TRGfxPictureStart(void);
void TRGfxPictureStop(void);

/* Decodes a picture file (any thread: no OpenGL call). */
void TRGfxPictureDecodeFile(const char *path, TRGfxDecodedPicture *out);
/* Frees a decoded picture's pixels. */
void TRGfxPictureFree(TRGfxDecodedPicture *picture);

/* Whether the renderer takes a picture of w x h pixels; when it does not,
   why, in words that follow "it is w by h pixels, ". */
bool TRGfxPictureSizeFits(long long w, long long h, char *why, size_t whySize);

/* The facts of rows of 4-byte RGBA pixels (rowPixels the stride). */
TRGfxTextureFacts TRGfxPictureLearnFacts(const unsigned char *pixels, int width, int height,
                                         int rowPixels);

/* ---- loading ahead (TRGfxLoadAhead.cpp) -------------------------------------------------- */

/* Hands over the picture of a path decoded ahead (waiting for it when a
   worker is still at it) and returns 1; 0 when the path is not among the
   pictures decoded ahead, or was taken already. Called by TRGfxTextureLoad. */
int TRGfxTextureTakeAhead(const char *path, TRGfxDecodedPicture *out);

/* ---- textures (TRGfxTexture.cpp) ----------------------------------------------------------- */

/* The facts of a GPU texture name; null when none are known. */
const TRGfxTextureFacts *TRGfxTextureFactsOf(GLuint name);

/* Forgets the facts of a name that now stands for a texture made some other
   way (a font's atlas), or of every name (0: the renderer is stopping). */
void TRGfxTextureForgetFacts(GLuint name);

/* ---- meshes (TRGfxMesh.cpp) ---------------------------------------------------------------- */

/* The CPU copy of a mesh's vertices that batches transform (null for a record
   not made by TRGfxMeshEnd): positions x, y, z, colours r, g, b, a, texture
   coordinates u, v, each array in vertex order. */
typedef struct TRGfxMeshVertices {
  const float *positions, *colours, *coordinates;
  unsigned int count;
} TRGfxMeshVertices;
int TRGfxMeshGetVertices(const struct TRGfxVertexList *mesh, TRGfxMeshVertices *out);

/* Registers the function TRGfxMeshFree calls with each mesh it is about to
   free (one; null for none): the batches' hook. */
void TRGfxMeshWatchRelease(void (*watcher)(const struct TRGfxVertexList *mesh));

/* ---- batches (TRGfxBatch.cpp) ------------------------------------------------------------- */

/* Forgets the open batch without drawing it when it draws this mesh (the
   mesh is being freed), or whatever it draws when mesh is null (the
   renderer is stopping). */
void TRGfxBatchForget(const struct TRGfxVertexList *mesh);

/* ---- fonts (TRGfxFont.cpp) ----------------------------------------------------------------- */

/* Frees every font (the renderer is shutting down). */
void TRGfxFontReleaseAll(void);

/* ---- capture (TRGfxCapture.cpp) ---------------------------------------------------------- */

/* Whether a capture of the coming frame is asked for (TRGfxCaptureNextFrame). */
int TRGfxCapturePending(void);
/* Writes the frame asked for, if any, and forgets the request. */
void TRGfxCaptureTakeFrame(void);

#endif
