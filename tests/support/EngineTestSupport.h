/*******************************************************************************
 * EngineTestSupport.h - what the tests share: an engine window for rendering
 * tests, fixture textures made in memory, pixel read-back and comparisons,
 * and a scripted keyboard and mouse.
 *
 * Needs:  TREngine (TRSysInit, TRGfx*, TRInputSetSource), OpenGL,
 *         SDL2_image (pictures decoded for comparison), GoogleTest.
 * Sections: the engine window, fixture textures, pixels, scripted input.
 ******************************************************************************/
#ifndef ENGINE_TEST_SUPPORT_H
#define ENGINE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "TRGraphics.h"

/* ---- the engine window ---------------------------------------------------- */

/* Opens the engine's 1280 by 720 window and renderer once per process (later
   calls return the same answer), with the deterministic frame clock and the
   scripted input below, the window's focus left alone (FollowWindowFocus). False when no window can be opened (no display).
   The engine's graphics (the context and everything made in it) are shut
   down when the program ends. */
bool TestStartEngine();

/* Clears the frame (TRGfxStart) / presents it (TRGfxEnd). */
void TestBeginFrame();
void TestEndFrame();

/* Starts a frame from a known state: camera at the origin, black background,
   no program bound (the next bind takes the camera), the given blend mode,
   and both programs with tint (1, 1, 1, 1), transparency 1, blend colour
   (0, 0, 0, 0) and the identity world matrix. */
void TestBeginCleanFrame(int blendMode);

/* A mesh of the unit square centred at the origin, two triangles in white,
   its texture coordinates covering the picture once with v = 0 at the top.
   The caller frees it (TRGfxMeshFree). */
TRGfxVertexList *TestMakeUnitQuad();

/* ---- fixture textures ----------------------------------------------------- */

/* An opaque colour, 0..255 a channel. */
struct Rgb {
  int r, g, b;
};

/* The RGBA bytes of a w x h picture, top row first; texel(x, y, p) fills
   the 4 bytes p of each texel (zero before). */
template <typename F>
std::vector<unsigned char> MakeTexels(int w, int h, F texel) {
  std::vector<unsigned char> rgba((size_t)w * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texel(x, y, &rgba[((size_t)y * w + x) * 4]);
  return rgba;
}

/* A texture of w x h texels filled as MakeTexels fills them. */
template <typename F>
TRGfxTexture *MakeTexture(int w, int h, F texel) {
  const std::vector<unsigned char> rgba = MakeTexels(w, h, texel);
  return TRGfxTextureLoadFromMemory(rgba.data(), w, h);
}

/* A texture of width x height opaque texels, given row by row from the top. */
TRGfxTexture *MakeTexture(const std::vector<Rgb> &texels, int width, int height);

/* ---- pixels (window pixels, (0, 0) top-left) ------------------------------ */

struct TestPixel {
  unsigned char r, g, b, a;
};

/* A pixel of the frame being drawn (the back buffer), in real window pixels
   with (0, 0) at the top-left corner. Call before TestEndFrame. */
TestPixel TestReadPixel(int x, int y);

/* The whole back buffer, top row first, 4 bytes per pixel; width and height
   receive its size. */
std::vector<unsigned char> TestReadFrame(int *width, int *height);

/* The pixel's colour is within tolerance of want. Call before TestEndFrame. */
::testing::AssertionResult PixelIs(int x, int y, Rgb want, int tolerance = 2);

/* Pixels of the frame being drawn whose colour is more than tolerance off
   the colour in a channel; the first of them (top row first) in *firstX,
   *firstY when there is one. Call before TestEndFrame. */
long CountPixelsUnlike(Rgb colour, int tolerance, int *firstX = nullptr, int *firstY = nullptr);

/* Whether a texture holds the picture of a file: the size and every pixel of
   the file decoded to 8-bit RGBA. A picture that is present but was not
   loaded (the engine gives it one transparent pixel) fails. */
::testing::AssertionResult TestTextureHoldsPicture(const TRGfxTexture *texture, const char *path);

/* ---- scripted input ------------------------------------------------------- */

/* Scripted keyboard and mouse: what the next TRInputUpdate reads. */
void TestSetKey(unsigned int key, bool down);
void TestReleaseAllKeys();
void TestSetCursor(int x, int y);

/* Puts the scripted keyboard and mouse back after a test used the real ones. */
void TestRestoreScriptedInput();

/* Moves the real pointer to the screen's corner, out of every test
   program's window (they open centred), and waits until both the pointer's
   and the keyboard's focus have left the window. Without a window manager
   the focus follows the pointer; the keyboard's loss comes in as an event
   of its own, which on a busy machine can come frames later, in the middle
   of a test, and let go of what the real devices hold. For the tests that
   read the real devices' events. */
void TestMovePointerAway();

#endif
