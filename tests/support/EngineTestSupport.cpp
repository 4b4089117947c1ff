/*******************************************************************************
 * EngineTestSupport.cpp - the engine window, pixel read-back and scripted
 * input that the tests share
 *
 * Needs:  TREngine, SDL2 (drawable size), SDL2_image, OpenGL.
 *
 * Sections: the engine window (and its graphics shut down at program end),
 *           the unit quad, fixture textures, pixel read-back and
 *           comparisons, picture comparison, scripted input.
 ******************************************************************************/
#include "EngineTestSupport.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>
#include <string.h>

#include "TREngine.h"
#include "shell/PauseSteps.h"

static unsigned char sKeys[256];
static int sCursorX = 0, sCursorY = 0;

/* The scripted keyboard and mouse that replace the real devices. */
static void ScriptedInput(unsigned char keys[256], int *cursorX, int *cursorY, void *) {
  memcpy(keys, sKeys, sizeof sKeys);
  *cursorX = sCursorX;
  *cursorY = sCursorY;
}

/* Shuts the engine's graphics down when the test program ends, as the game
   does on its way out: fonts, programs and the OpenGL context are deleted.
   Until its context is deleted, the software renderer keeps a reference to
   the textures its recent draws used, deleted ones too, in lists of its own
   that may put a pointer at a 4-byte offset, where the sanitizer build's
   leak checker does not look (it reads pointers at 8-byte offsets only): a
   program that ended with its context alive had textures it had rightly
   deleted reported as leaks. The window and the display connection stay open: closing the
   display unloads the renderer, and what it keeps for the whole process
   would then be reported instead. Runs from atexit, before the leak check
   (which the sanitizer registered first, and so runs last). */
static void StopGraphicsAtExit() { TRGfxExit(); }

bool TestStartEngine() {
  static int started = -1;
  if (started < 0) {
    started = TRSysInit(nullptr, 1, 1280, 720, 0, 60, nullptr) ? 1 : 0;
    if (started) {
      TRFrameRateControllerSetFixedStep(1);
      TRInputSetSource(ScriptedInput, nullptr);
      /* The tests' input is their own, as a --script run's is: a window of
         another test taking the focus of the shared screen (every window
         shown there without a window manager takes it) pauses nothing.
         The focus tests turn it back on, on a screen of their own. */
      FollowWindowFocus(false);
      TRSysReset();
      atexit(StopGraphicsAtExit);
    }
  }
  return started == 1;
}

void TestBeginFrame() { TRGfxStart(); }
void TestEndFrame() { TRGfxEnd(); }

void TestBeginCleanFrame(int blendMode) {
  TRGfxSetCamPosition(0, 0);
  TRGfxSetBackgroundColor(0, 0, 0);
  TRGfxSetRenderMode(TR_RENDER_NONE);
  TestBeginFrame();
  TRGfxSetBlendMode(blendMode);
  for (int mode : {TR_RENDER_COLOR, TR_RENDER_TEXTURE}) {
    TRGfxSetRenderMode(mode);
    TRGfxSetTintColor(1, 1, 1, 1);
    TRGfxSetTransparency(1);
    TRGfxSetBlendColor(0, 0, 0, 0);
    TRGfxSetPosition(0, 0);
  }
}

TRGfxVertexList *TestMakeUnitQuad() {
  TRGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 1, 0.5f, -0.5f, 0xFFFFFFFF, 1, 1, -0.5f, 0.5f,
              0xFFFFFFFF, 0, 0);
  TRGfxTriAdd(0.5f, -0.5f, 0xFFFFFFFF, 1, 1, 0.5f, 0.5f, 0xFFFFFFFF, 1, 0, -0.5f, 0.5f, 0xFFFFFFFF,
              0, 0);
  return TRGfxMeshEnd();
}

/* ---- fixture textures ----------------------------------------------------- */

TRGfxTexture *MakeTexture(const std::vector<Rgb> &texels, int width, int height) {
  std::vector<unsigned char> bytes;
  for (const Rgb &t : texels) {
    bytes.push_back(static_cast<unsigned char>(t.r));
    bytes.push_back(static_cast<unsigned char>(t.g));
    bytes.push_back(static_cast<unsigned char>(t.b));
    bytes.push_back(255);
  }
  return TRGfxTextureLoadFromMemory(bytes.data(), width, height);
}

/* ---- pixel read-back and comparisons -------------------------------------- */

static int DrawableHeight() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize((SDL_Window *)TRSysGetWindowHandle(), &w, &h);
  return h;
}

TestPixel TestReadPixel(int x, int y) {
  TestPixel p = {0, 0, 0, 0};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  TRGfxClearFrameNow(); /* a frame that has drawn nothing yet shows its clear */
  glReadPixels(x, DrawableHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
  return p;
}

std::vector<unsigned char> TestReadFrame(int *width, int *height) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize((SDL_Window *)TRSysGetWindowHandle(), &w, &h);
  std::vector<unsigned char> bottomUp((size_t)w * h * 4), topDown((size_t)w * h * 4);
  TRGfxClearFrameNow(); /* a frame that has drawn nothing yet shows its clear */
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int row = 0; row < h; ++row)
    memcpy(&topDown[(size_t)row * w * 4], &bottomUp[(size_t)(h - 1 - row) * w * 4], (size_t)w * 4);
  if (width) *width = w;
  if (height) *height = h;
  return topDown;
}

/* Whether the channels r, g, b are each within tolerance of the colour. */
static bool IsNear(int r, int g, int b, Rgb want, int tolerance) {
  return abs(r - want.r) <= tolerance && abs(g - want.g) <= tolerance &&
         abs(b - want.b) <= tolerance;
}

::testing::AssertionResult PixelIs(int x, int y, Rgb want, int tolerance) {
  TestPixel p = TestReadPixel(x, y);
  if (IsNear(p.r, p.g, p.b, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", "
         << int(p.b) << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

long CountPixelsUnlike(Rgb colour, int tolerance, int *firstX, int *firstY) {
  int w = 0, h = 0;
  const std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  long unlike = 0;
  for (long i = 0; i < (long)w * h; ++i) {
    const unsigned char *p = &frame[(size_t)i * 4];
    if (IsNear(p[0], p[1], p[2], colour, tolerance)) continue;
    if (unlike++ == 0) {
      if (firstX) *firstX = (int)(i % w);
      if (firstY) *firstY = (int)(i / w);
    }
  }
  return unlike;
}

/* ---- picture comparison ---------------------------------------------------- */

::testing::AssertionResult TestTextureHoldsPicture(const TRGfxTexture *texture, const char *path) {
  if (!texture || !texture->textureName)
    return ::testing::AssertionFailure() << "no texture for " << path;
  SDL_Surface *decoded = IMG_Load(path);
  if (!decoded)
    return ::testing::AssertionFailure() << path << " cannot be decoded: " << IMG_GetError();
  SDL_Surface *rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return ::testing::AssertionFailure() << path << " cannot be converted";

  /* Read the texture back, leaving the binding as the engine had it. */
  GLint previous = 0, w = 0, h = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, *texture->textureName);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  std::vector<unsigned char> held((size_t)w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!held.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
  glBindTexture(GL_TEXTURE_2D, (GLuint)previous);

  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (w != rgba->w || h != rgba->h) {
    result = ::testing::AssertionFailure()
             << "the texture is " << w << " x " << h << ", the picture " << path << " is "
             << rgba->w << " x " << rgba->h;
  } else {
    for (int y = 0; y < h && result; ++y)
      if (memcmp(&held[(size_t)y * w * 4],
                 (const unsigned char *)rgba->pixels + (size_t)y * rgba->pitch, (size_t)w * 4) != 0)
        result = ::testing::AssertionFailure()
                 << "row " << y << " of the texture differs from " << path;
  }
  SDL_FreeSurface(rgba);
  return result;
}

/* ---- scripted input ------------------------------------------------------- */

void TestRestoreScriptedInput() { TRInputSetSource(ScriptedInput, nullptr); }

void TestMovePointerAway() {
  SDL_WarpMouseGlobal(4, 4);
  for (int i = 0; i < 400 && (SDL_GetMouseFocus() != nullptr || SDL_GetKeyboardFocus() != nullptr);
       ++i) {
    SDL_Delay(5);
    TRSysUpdate();
  }
  TRSysUpdate();
}

void TestSetKey(unsigned int key, bool down) { sKeys[key & 0xFF] = down ? 0x80 : 0; }
void TestReleaseAllKeys() { memset(sKeys, 0, sizeof sKeys); }
void TestSetCursor(int x, int y) {
  sCursorX = x;
  sCursorY = y;
}
