// What the engine learns of a texture's pixels when it makes it (whether
// every texel is opaque), and the cut of a mostly clear picture's draw to a
// scissor around its content: against the reference path (gTRGfxBatchDisabled,
// every draw whole) the frame must be the same to the last bit, at 1:1, scaled,
// turned, offset into a sheet, additive, with content touching the picture's
// edges and when the coordinates wrap; and a cut that would change pixels
// (no blending, linear sampling) is not made.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

const unsigned int WHITE = 0xFFFFFFFF;

// The game's unit quad showing u 0..spanU, v 0..spanV.
TRGfxVertexList *BuildQuad(float spanU, float spanV) {
  TRGfxTriAdd(-0.5f, -0.5f, WHITE, 0, spanV, 0.5f, -0.5f, WHITE, spanU, spanV, -0.5f, 0.5f, WHITE,
              0, 0);
  TRGfxTriAdd(0.5f, -0.5f, WHITE, spanU, spanV, 0.5f, 0.5f, WHITE, spanU, 0, -0.5f, 0.5f, WHITE, 0,
              0);
  return TRGfxMeshEnd();
}

// A clear picture with a patterned block of content in [x0, x1) x [y0, y1),
// every texel of it different, so a wrong texel shows.
TRGfxTexture *BuildPicture(int w, int h, int x0, int y0, int x1, int y1) {
  return MakeTexture(w, h, [=](int x, int y, unsigned char *p) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return;
    p[0] = (unsigned char)(x * 37 + y * 11);
    p[1] = (unsigned char)(x * 5 + y * 53);
    p[2] = (unsigned char)((x ^ y) * 29);
    p[3] = (unsigned char)(90 + (x * 7 + y * 3) % 166);
  });
}

struct Draw {
  const char *what;
  float scaleX, scaleY, angle, x, y;  // the quad's transform
  float offsetU, offsetV;
  int blend;
  bool linear;
};

// Draws the picture over a patterned background (so that a pixel the draw
// must not touch shows when it is touched) and returns the frame.
std::vector<unsigned char> DrawBoth(bool reference, TRGfxVertexList *background,
                                    TRGfxTexture *backdrop, TRGfxVertexList *quad,
                                    TRGfxTexture *picture, const Draw &d) {
  gTRGfxBatchDisabled = reference ? 1 : 0;
  TestBeginCleanFrame(TR_BLEND_NONE);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(backdrop, 0, 0);
  TRMtx33 full = {{{1280, 0, 0}, {0, 720, 0}, {0, 0, 1}}};
  TRGfxSetTransform(&full);
  TRGfxMeshDraw(background, TR_DRAW_TRIANGLES);

  TRGfxSetBlendMode(d.blend);
  TRGfxTextureSet(picture, d.offsetU, d.offsetV);
  if (d.linear) TRGfxSetTextureMode(TR_TEXTURE_LINEAR);
  TRGfxSetTransparency(0.8f);
  const float c = cosf(d.angle), s = sinf(d.angle);
  TRMtx33 m = {{{c * d.scaleX, -s * d.scaleY, d.x}, {s * d.scaleX, c * d.scaleY, d.y}, {0, 0, 1}}};
  TRGfxSetTransform(&m);
  TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
  if (d.linear) TRGfxSetTextureMode(TR_TEXTURE_NEAREST);
  std::vector<unsigned char> frame = TestReadFrame(nullptr, nullptr);
  TestEndFrame();
  gTRGfxBatchDisabled = 0;
  return frame;
}

long PixelsUnlike(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  if (a.size() != b.size()) return -1;
  long unlike = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++unlike;
  return unlike;
}

class SpriteCuts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    background = BuildQuad(1, 1);
    backdrop = BuildPicture(64, 64, 0, 0, 64, 64);
  }
  void TearDown() override {
    gTRGfxBatchDisabled = 0;
    TRGfxMeshFree(background);
    TRGfxTextureUnload(backdrop);
  }
  TRGfxVertexList *background = nullptr;
  TRGfxTexture *backdrop = nullptr;
};

TEST_F(SpriteCuts, APictureIsOpaqueOnlyWhenEveryTexelIs) {
  std::vector<unsigned char> rgba(16 * 8 * 4, 255);
  TRGfxTexture *opaque = TRGfxTextureLoadFromMemory(rgba.data(), 16, 8);
  rgba[(5 * 16 + 9) * 4 + 3] = 254;
  TRGfxTexture *almost = TRGfxTextureLoadFromMemory(rgba.data(), 16, 8);
  EXPECT_TRUE(TRGfxTextureIsOpaque(opaque));
  EXPECT_FALSE(TRGfxTextureIsOpaque(almost));
  EXPECT_FALSE(TRGfxTextureIsOpaque(nullptr));
  TRGfxTexture *ground = TRGfxTextureLoad("../Vexlor/resources/img/BG2.jpg");
  TRGfxTexture *cursor = TRGfxTextureLoad("../Vexlor/resources/img/Cursor.png");
  EXPECT_TRUE(TRGfxTextureIsOpaque(ground)) << "a JPEG has no transparency";
  EXPECT_FALSE(TRGfxTextureIsOpaque(cursor));
  for (TRGfxTexture *t : {opaque, almost, ground, cursor}) TRGfxTextureUnload(t);
}

TEST_F(SpriteCuts, AMostlyClearPictureDrawsTheSameCutOrWhole) {
  const Draw draws[] = {
      {"1:1 on whole pixels", 300, 200, 0, -200.5f, 100.5f, 0, 0, TR_BLEND_ALPHA, false},
      {"1:1 off whole pixels", 300, 200, 0, 33.3f, -47.8f, 0, 0, TR_BLEND_ALPHA, false},
      {"enlarged 1.5 times", 450, 300, 0, 10.25f, 5.75f, 0, 0, TR_BLEND_ALPHA, false},
      {"enlarged 7.3 times", 2190, 1460, 0, -400, 300, 0, 0, TR_BLEND_ALPHA, false},
      {"shrunk", 130, 95, 0, 400.4f, -250.2f, 0, 0, TR_BLEND_ALPHA, false},
      {"turned", 300, 200, 0.7f, 100, 50, 0, 0, TR_BLEND_ALPHA, false},
      {"mirrored", -300, 200, 0, 0, 0, 0, 0, TR_BLEND_ALPHA, false},
      {"additive", 450, 300, 0.2f, -100, -60, 0, 0, TR_BLEND_ADD, false},
      {"linear sampling", 450, 300, 0, 10.25f, 5.75f, 0, 0, TR_BLEND_ALPHA, true},
      {"no blending", 300, 200, 0, 20, 20, 0, 0, TR_BLEND_NONE, false},
  };
  // 300 x 200 texels, the content a block near the top-left corner.
  TRGfxTexture *picture = BuildPicture(300, 200, 20, 10, 140, 60);
  TRGfxVertexList *quad = BuildQuad(1, 1);
  for (const Draw &d : draws) {
    SCOPED_TRACE(d.what);
    const std::vector<unsigned char> cut = DrawBoth(false, background, backdrop, quad, picture, d);
    const std::vector<unsigned char> whole = DrawBoth(true, background, backdrop, quad, picture, d);
    EXPECT_EQ(PixelsUnlike(cut, whole), 0);
  }
  TRGfxMeshFree(quad);
  TRGfxTextureUnload(picture);
}

TEST_F(SpriteCuts, SheetsOffsetsAndContentAtTheEdgesDrawTheSame) {
  // A sheet of 4 frames of 64 x 64 stacked, the content in the second frame,
  // touching the picture's right edge: frames without it (nothing shows),
  // the frame with it (cut), an offset past the wrap and one below 0 (drawn
  // whole).
  TRGfxTexture *sheet = BuildPicture(64, 256, 30, 70, 64, 110);
  TRGfxVertexList *frame = BuildQuad(1, 0.25f);
  const float offsets[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.6f, -0.3f};
  for (float v : offsets) {
    SCOPED_TRACE(v);
    const Draw d = {"sheet frame", 320, 320, 0, 0.5f, 0.5f, 0.0f, v, TR_BLEND_ALPHA, false};
    const std::vector<unsigned char> cut = DrawBoth(false, background, backdrop, frame, sheet, d);
    const std::vector<unsigned char> whole = DrawBoth(true, background, backdrop, frame, sheet, d);
    EXPECT_EQ(PixelsUnlike(cut, whole), 0);
  }
  // Content only at the picture's left edge, read across the wrap from the
  // right edge of a quad whose coordinates run up to 1.
  TRGfxTexture *edge = BuildPicture(100, 100, 0, 0, 3, 100);
  TRGfxVertexList *quad = BuildQuad(1, 1);
  const Draw d = {
      "content at the left edge", 700, 700, 0, 0.25f, 0.25f, 0, 0, TR_BLEND_ALPHA, false};
  EXPECT_EQ(PixelsUnlike(DrawBoth(false, background, backdrop, quad, edge, d),
                         DrawBoth(true, background, backdrop, quad, edge, d)),
            0);
  TRGfxMeshFree(frame);
  TRGfxMeshFree(quad);
  TRGfxTextureUnload(sheet);
  TRGfxTextureUnload(edge);
}

TEST_F(SpriteCuts, AClearPictureChangesNothingAndLeavesNoScissorBehind) {
  std::vector<unsigned char> clear(32 * 32 * 4, 0);
  TRGfxTexture *picture = TRGfxTextureLoadFromMemory(clear.data(), 32, 32);
  TRGfxVertexList *quad = BuildQuad(1, 1);
  const Draw d = {"clear", 600, 600, 0.3f, 0, 0, 0, 0, TR_BLEND_ALPHA, false};
  EXPECT_EQ(PixelsUnlike(DrawBoth(false, background, backdrop, quad, picture, d),
                         DrawBoth(true, background, backdrop, quad, picture, d)),
            0);
  // A mostly clear picture cut, then a clear of the whole frame: the scissor
  // must not hold the clear in.
  TRGfxTexture *mostly = BuildPicture(300, 200, 20, 10, 40, 30);
  DrawBoth(false, background, backdrop, quad, mostly, d);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  TRGfxSetBackgroundColor(0.2f, 0.4f, 0.6f);
  TestBeginFrame();
  const TestPixel corner = TestReadPixel(1279, 719);
  EXPECT_EQ(corner.g, 102);
  TestEndFrame();
  TRGfxSetBackgroundColor(0, 0, 0);
  TRGfxMeshFree(quad);
  TRGfxTextureUnload(picture);
  TRGfxTextureUnload(mostly);
}

}  // namespace
