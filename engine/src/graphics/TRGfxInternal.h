/*******************************************************************************
 * TRGfxInternal.h - Tavrel Engine: what the graphics modules share inside the
 * engine (not part of the public interface).
 *
 * Owns:   nothing; declares the render core's helpers that the mesh, texture,
 *         font and primitive modules use.
 * Needs:  GLEW.
 ******************************************************************************/
#ifndef TR_GFX_INTERNAL_H
#define TR_GFX_INTERNAL_H

#include <GL/glew.h>

/* The renderer error check: prints one report per queued OpenGL error and ends
   the program with status 1 (after waiting for a key) when there was any. */
void TRGfxCheckError(int line, const char *func);

/* The halt report: prints it, waits for a key and ends the program with 1. */
void TRGfxHalt(int line, const char *func, const char *message);

/* Uniform and attribute locations in the program of the active render mode;
   -1 when no program is bound or the name is not used by the program. */
GLint TRGfxUniform(const char *name);
GLint TRGfxAttribute(const char *name);

/* Uploads a row-major 4x4 matrix to the named uniform of the active program. */
void TRGfxUploadMatrix(const char *name, const float rowMajor[16]);

/* Uploads uVMatrix = scale(scaleX, scaleY, 1) x (the camera's look-at view)
   to the active program. The normal view uses the presentation scale factors. */
void TRGfxUploadView(float scaleX, float scaleY);

/* Makes the renderer pick up a new window size (presents a cleared frame). */
void TRGfxRefreshDrawable(void);

/* Frees every font (the renderer is shutting down). */
void TRGfxFontReleaseAll(void);

/* The camera position (world units). */
extern float gTRGfxCamX, gTRGfxCamY;

#endif
