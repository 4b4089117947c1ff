// The engine shut down and started again in one process: the second window
// draws meshes, textures and text as the first did (nothing kept from the
// first context is used in the second).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

// Draws a red textured square and red text and counts the red pixels of each.
void DrawRound(int *squarePixels, int *textPixels) {
  static const unsigned char red[4] = {255, 0, 0, 255};
  TRGfxTexture *texture = TRGfxTextureLoadFromMemory(red, 1, 1);
  TRGfxVertexList *quad = TestMakeUnitQuad();
  int font = TRGfxCreateFont("Agency FB", 40, true, false);

  TRGfxSetBackgroundColor(0, 0, 0);
  TRGfxStart();
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxSetTransparency(1);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxTextureSet(texture, 0, 0);
  TRMtx33 m = {{{100, 0, -300}, {0, 100, 0}, {0, 0, 1}}};
  TRGfxSetTransform(&m);
  TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
  TRGfxPrint(font, "Detected!", 100, 0, 1, 0, 0);

  int w = 0, h = 0;
  std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  *squarePixels = *textPixels = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = &frame[((size_t)y * w + x) * 4];
      if (p[0] > 200 && p[1] < 60) (x < w / 2 ? *squarePixels : *textPixels) += 1;
    }
  TRGfxEnd();
  TRGfxMeshFree(quad);
  TRGfxTextureUnload(texture);
}

TEST(EngineRestart, SecondStartDrawsLikeTheFirst) {
  int square[2], text[2];
  for (int round = 0; round < 2; ++round) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(TRSysInit(nullptr, 1, 1280, 720, 0, 60, nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Tavrel Engine version: 3.05\n\nGraphics: OpenGL\n");
    EXPECT_EQ(TRSysDoesWindowExist(), 1);
    DrawRound(&square[round], &text[round]);
    TRSysExit();
    EXPECT_EQ(TRSysDoesWindowExist(), 0);
  }
  EXPECT_EQ(square[0], 100 * 100);
  EXPECT_GT(text[0], 500);
  EXPECT_EQ(square[1], square[0]);
  EXPECT_EQ(text[1], text[0]);
}

}  // namespace
