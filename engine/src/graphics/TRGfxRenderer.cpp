/*******************************************************************************
 * TRGfxRenderer.cpp - Tavrel Engine: the renderer's start, frames and stop
 *
 * Owns:   nothing of its own: the one place that walks the graphics layers
 *         (see TRGfxInternal.h), bottom up when the renderer starts, top down
 *         when it stops, and through a frame's start and end.
 * Needs:  TRGfxInternal: the camera, the render core, the picture decoding,
 *         loading ahead, textures, meshes, batches, fonts, capture.
 * Sections: start, frames, stop.
 *
 * Every other graphics file calls only the layers below it; whatever a
 * start, a frame or the shutdown has to do in several layers is done from
 * here, in one order.
 ******************************************************************************/
#include <stdio.h>

#include "TRGraphics.h"
#include "graphics/TRGfxInternal.h"

/* ---- start ------------------------------------------------------------------------ */

/* Starts the renderer on the engine's window, width x height being the
   design size; called by TRSysInit. Returns 0 without a window or a
   context; halts without OpenGL 2.0 and when a program cannot be built. */
int TRGfxInit(int width, int height) {
  printf("Graphics: OpenGL\n");
  fflush(stdout);
  TRGfxCameraReset(width, height);         /* the camera: at the origin       */
  if (!TRGfxCoreInit()) return 0;          /* the context and the programs    */
  TRGfxPictureStart();                     /* the picture decoders            */
  TRGfxMeshWatchRelease(TRGfxBatchForget); /* a freed mesh leaves the batches */
  return 1;
}

/* ---- frames ----------------------------------------------------------------------- */

/* Clears the frame (unless it is not drawn) and sets the normal viewport; the
   game's frame loop does this at every frame start. A frame whose capture is
   asked for is always drawn. */
void TRGfxStart(void) { TRGfxCoreBeginFrame(TRGfxCapturePending()); }

/* Ends the frame: a batch still open is drawn, the program unbound (with
   error checks), the capture asked for written, and the frame swapped in. */
void TRGfxEnd(void) {
  TRGfxBatchEnd();
  TRGfxCoreEndFrame();
  TRGfxCaptureTakeFrame();
  TRGfxCorePresent();
}

/* ---- stop ------------------------------------------------------------------------- */

/* Stops the renderer, the layers from the top down; called by TRSysExit (and
   by the tests at their end: a second call finds nothing left to do).
   Meshes, primitives, transforms and the camera hold nothing that needs
   stopping: the meshes alive belong to their owners. */
void TRGfxExit(void) {
  TRGfxBatchForget(nullptr);                        /* batches: an open one dropped */
  if (TRGfxCoreHasContext()) TRGfxFontReleaseAll(); /* fonts: atlases deleted       */
  TRGfxTextureForgetFacts(0);                       /* textures: the names go       */
  TRGfxLoadAheadEnd();                              /* workers joined, their pictures
                                                      freed                        */
  TRGfxPictureStop();                               /* no decoder left at work      */
  TRGfxCoreExit();                                  /* programs, then the context   */
}
