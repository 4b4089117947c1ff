/*******************************************************************************
 * TRGraphics.h - Tavrel Engine: render core, meshes, transforms, textures
 *
 * Owns:   the OpenGL 2.0 context on the engine's window, the two GPU programs
 *         (colour and texture) and the active render mode, render state
 *         (tint, transparency, blend colour, blend mode), the camera and its
 *         window bounds, the pending vertex list and meshes, textures, frame
 *         capture, frames drawn or not.
 * Needs:  TRSystem (window, scale factors), TRMath2D (TRMtx33), GLEW, SDL2,
 *         SDL2_image (picture decoding).
 * Sections: render core, meshes, batches, transforms and camera, textures,
 *           loading ahead, capture, frames not shown, live objects, the
 *           tracked state.
 ******************************************************************************/
#ifndef TR_GRAPHICS_H
#define TR_GRAPHICS_H

#include "TRMath2D.h"

/* ---- render core ---------------------------------------------------------- */
enum { TR_RENDER_NONE = 0, TR_RENDER_COLOR = 1, TR_RENDER_TEXTURE = 2 };
enum { TR_BLEND_NONE = 0, TR_BLEND_ALPHA = 1, TR_BLEND_ADD = 2 };

/* The program table: slot 0 holds no program, 1 the colour program, 2 the
   texture program; renderMode is the active slot (TR_RENDER_NONE when no
   program is bound). */
struct Shader {
  static unsigned int programs[3];
  static int renderMode;
  static void Destroy();
};

/* The visible world rectangle around the camera (views of the camera's
   record: read them as variables). */
extern float &gTRWinMinX, &gTRWinMaxX, &gTRWinMinY, &gTRWinMaxY;

/* Starts the renderer (width x height: the design size) and stops it; the
   stop may be called again, and then does nothing. */
int TRGfxInit(int width, int height);
void TRGfxExit(void);
/* Empties the pending vertex list. */
void TRGfxReset(void);
/* A frame's start (its clear due, normal viewport) and end (open batch
   drawn, program unbound, capture, buffer swap). The clear is made just
   before the frame's first draw (or at its end, for a frame that draws
   nothing), in the background colour the frame began with. */
void TRGfxStart(void);
void TRGfxEnd(void);
/* Leaves out the running frame's clear, for a caller whose next draws cover
   every pixel of the window with opaque colour before anything is blended
   over them (the clear would be painted over unseen). Does nothing, and
   returns 0, once the frame has drawn (or cleared), and when the picture
   does not fill the whole window; returns 1 when the clear is left out. */
int TRGfxSkipFrameClear(void);
/* Makes the running frame's clear now, when it is still due: for whoever
   reads the frame's pixels back before anything is drawn in it (the frame's
   end does it for a frame that draws nothing). */
void TRGfxClearFrameNow(void);
void TRGfxSetBackgroundColor(float r, float g, float b);
void TRGfxSetRenderMode(int mode);
void TRGfxSetBlendMode(int mode);
void TRGfxSetTransparency(float alpha);
void TRGfxSetTintColor(float r, float g, float b, float a);
void TRGfxSetBlendColor(float r, float g, float b, float a);
void SetProjectionAndViewMatrices(void);

/* Builds and links a GPU program from GLSL sources (the engine's own two are
   built with it; what is named in reports is `name`). A stage that does not
   compile, or a program that does not link, halts at once with the driver's
   log. Returns the program. */
unsigned int TRGfxBuildProgram(const char *vertexSource, const char *fragmentSource,
                               const char *name);

/* ---- meshes --------------------------------------------------------------- */
enum { TR_DRAW_POINTS = 0, TR_DRAW_LINES = 1, TR_DRAW_LINE_STRIP = 2, TR_DRAW_TRIANGLES = 3 };

#define TR_GFX_VERTEX_MAX 24576

typedef struct TRGfxVertex {
  float x, y, z;
  unsigned int color; /* 0xAARRGGBB */
  float u, v;
} TRGfxVertex;

typedef struct TRGfxVertexList {
  unsigned int *bufferNames; /* positions, colours, texture coordinates */
  unsigned int vertexCount;
} TRGfxVertexList;

/* The pending vertex list shared by the whole program. */
extern TRGfxVertex gTRGfxVertexPending[TR_GFX_VERTEX_MAX];
extern unsigned int gTRGfxVertexPendingCount;

/* Does nothing (the pending list is always open). Part of the engine's
   interface, kept for callers. */
void TRGfxMeshStart(void);
/* clang-format off */
void TRGfxTriAdd(float x0, float y0, unsigned int c0, float u0, float v0,
                 float x1, float y1, unsigned int c1, float u1, float v1,
                 float x2, float y2, unsigned int c2, float u2, float v2);
/* clang-format on */
void TRGfxVertexAdd(float x, float y, unsigned int c, float u, float v);
TRGfxVertexList *TRGfxMeshEnd(void);
void TRGfxMeshDraw(TRGfxVertexList *mesh, unsigned int drawMode);
void TRGfxMeshFree(TRGfxVertexList *mesh);
/* Gives a record made by the caller three buffer names of 0 (it draws
   nothing). Part of the engine's interface, kept for callers. */
void TRGfxTriListInitialize(TRGfxVertexList *list);

/* ---- batches ----------------------------------------------------------------
 * Many copies of one mesh, each with its own transform, drawn as one draw
 * call: TRGfxBatchBegin(mesh, drawMode), then TRGfxBatchAdd(&transform) per
 * copy in drawing order, then TRGfxBatchEnd(). The copies are drawn as
 * TRGfxSetTransform(transform) + TRGfxMeshDraw(mesh, drawMode) would draw
 * them one by one, with the render mode, texture, texture offset, tint,
 * transparency, blend colour and blend mode in force: set those before the
 * batch and leave them alone until it ends. Afterwards the world matrix is
 * the last copy's transform, as after one draw per copy.
 * With gTRGfxBatchDisabled non-zero (0 at start), and for meshes a batch
 * cannot take (line strips, records not made by TRGfxMeshEnd), every
 * TRGfxBatchAdd draws its copy at once: the reference for comparing
 * pictures. A batch allocates nothing: copies go into a buffer made once,
 * which is drawn whenever it fills. */
extern int gTRGfxBatchDisabled; /* also turns off the meshes' cut to a picture's content */

/* Each render mode has a second, shorter program for the usual case of a
 * white tint and a blend colour of weight 0, which gives the same pixels
 * and which the software renderer runs faster; the engine picks it at each
 * draw. With gTRGfxPlainProgramsDisabled non-zero (0 at start) every draw
 * goes through the general program: the reference for comparing pictures. */
extern int gTRGfxPlainProgramsDisabled;

void TRGfxBatchBegin(TRGfxVertexList *mesh, unsigned int drawMode);
void TRGfxBatchAdd(const TRMtx33 *transform);
void TRGfxBatchEnd(void);

/* ---- transforms and camera ------------------------------------------------ */
void TRGfxSetPosition(float x, float y);
void TRGfxSetTransform(const TRMtx33 *m);
/* A row-major 4x4 world matrix. Part of the engine's interface, kept for
   callers. */
void TRGfxSetTransform3D(const float m[16]);
void TRGfxSetCamPosition(float x, float y);
void TRGfxGetCamPosition(float *x, float *y);
/* The visible rectangle's sides, as gTRWinMinX .. gTRWinMaxY hold them. Part
   of the engine's interface, kept for callers. */
float TRGfxGetWinMinX(void);
float TRGfxGetWinMaxX(void);
float TRGfxGetWinMinY(void);
float TRGfxGetWinMaxY(void);

/* Copies the world matrix in force in the program of a render mode (row by
   row), as the next draw in that program will use it. Returns 0 (and copies
   nothing) for a mode without a program. */
int TRGfxGetWorldMatrix(int mode, float rowMajor[16]);

/* Copies the first count values of the named uniform (uTintColor,
   uTransparencyValue, uBlendColor, uTextureOffset, uPMatrix, uVMatrix,
   uWorldMatrix; matrices row by row) of a render mode, as its next draw will
   use them. Returns 0 (and copies nothing) for an unknown name or a mode
   without a program. */
int TRGfxGetUniformValues(int mode, const char *name, float *values, int count);

/* ---- textures ------------------------------------------------------------- */
enum { TR_TEXTURE_NEAREST = 0, TR_TEXTURE_LINEAR = 1 };

typedef struct TRGfxTexture {
  unsigned int *textureName;
  char name[256];
} TRGfxTexture;

TRGfxTexture *TRGfxTextureLoad(const char *path);
void TRGfxTextureSet(TRGfxTexture *texture, float offsetU, float offsetV);
void TRGfxTextureUnload(TRGfxTexture *texture);
TRGfxTexture *TRGfxTextureLoadFromMemory(const unsigned char *pixels, int width, int height);
/* Says it is not supported by this renderer and writes nothing. Part of the
   engine's interface, kept for callers. */
void TRGfxSaveTextureToFile(TRGfxTexture *texture, const char *path);
void TRGfxSetTextureMode(int mode);
/* Gives a record made by the caller a texture name of 0 (no texture). Part
   of the engine's interface, kept for callers. */
void TRGfxTextureInitialize(TRGfxTexture *texture);

/* Whether every texel of a texture the engine made from pixels (a loaded
   picture, a texture from memory) has alpha 255, so that drawn at full
   opacity it covers what lies below exactly as if blending were off; 0 for
   null and for textures whose pixels the engine did not see. Learnt when the
   texture was made: no GPU read-back. */
int TRGfxTextureIsOpaque(const TRGfxTexture *texture);

/* ---- loading ahead -----------------------------------------------------------
 * A load that knows its pictures gives the list first: TRGfxTextureLoadAhead
 * starts decoding the files on worker threads (one per processor but one,
 * at least one), and each later TRGfxTextureLoad of a listed path (the same
 * string) takes the decoded pixels and only uploads them; a path listed
 * twice is decoded twice, for two loads. The textures are exactly those the
 * plain load makes, and a picture that cannot be used is reported by the
 * TRGfxTextureLoad that takes it, as without the list. TRGfxFontLoadAhead
 * (TRGfxFont.h) adds a font face to find. TRGfxLoadAheadEnd, at the end of the
 * load, waits for the workers and frees what was decoded and not taken (work
 * not yet started is dropped); TRGfxExit calls it too. Called on the GL
 * thread. */
void TRGfxTextureLoadAhead(const char *const *paths, int count);
void TRGfxLoadAheadEnd(void);

/* The pictures taken from those decoded ahead, and those decoded or listed
   ahead and never taken, since the program started (for tests and tuning). */
void TRGfxTextureCountAhead(long *taken, long *dropped);

/* ---- capture ----------------------------------------------------------------
 * Writes the frame being drawn (the back buffer, at its real pixel size) as a
 * PNG file. Returns 1 on success: every byte reached the file (a full disk
 * fails it). TRGfxCaptureNextFrame asks TRGfxEnd to do it just before the
 * next buffer swap. TRGfxCaptureCountFailed is the number of frames that
 * could not be written since the program started, TRGfxEnd's captures among
 * them: a caller that asked for a capture compares the count before and
 * after the frame. */
int TRGfxSaveFrameToFile(const char *path);
void TRGfxCaptureNextFrame(const char *path);
long TRGfxCaptureCountFailed(void);

/* ---- frames not shown -------------------------------------------------------
 * Drawing on (the default) or off for the frames started after the call. A
 * frame started with drawing off runs every render-state change, transform
 * and error check as usual but rasterises nothing: no clear, no draw call,
 * no buffer swap, so the window keeps its last picture. A frame whose
 * capture is asked for is always drawn. For long scripted runs on a slow
 * software renderer, where what matters is the game, not every picture. */
void TRGfxSetDrawing(int enabled);
/* 1 when the frame now running is drawn. */
int TRGfxFrameIsDrawn(void);

/* ---- live objects -----------------------------------------------------------
 * What is alive now, for leak checks: textures loaded and not unloaded (font
 * atlases are counted with the fonts, TRGfxFontCountLive), meshes built by
 * TRGfxMeshEnd and not freed (three GPU buffers each). */
int TRGfxTextureCountLive(void);
int TRGfxMeshCountLive(void);

/* ---- the tracked state --------------------------------------------------------
 * The renderer remembers the OpenGL state it set (program, uniform values
 * each program holds, blending, texture, array buffer, vertex arrays,
 * viewport, alpha and scissor tests) so as to leave out what is set
 * already. TRGfxTrackedStateMatches reads all of it back from OpenGL and
 * returns 1 when the two agree; otherwise 0, with the first difference in
 * words in what (whatSize bytes, may be null). For tests: it waits for the
 * GPU. */
int TRGfxTrackedStateMatches(char *what, int whatSize);

#endif
