// Batches: many copies of one mesh in one draw, against the same copies
// drawn one by one (the reference switch gTRGfxBatchDisabled): overlapping
// translucent strips in drawing order, both programs and blend modes,
// texture offsets, a batch larger than its buffer; the world matrix a batch
// leaves; what falls back to one draw per copy; the calls a batch makes.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

const unsigned int WHITE = 0xFFFFFFFF;

// The game's unit quad with a U span.
TRGfxVertexList *BuildQuad(unsigned int colour, float span) {
  TRGfxTriAdd(-0.5f, -0.5f, colour, 0, 1, 0.5f, -0.5f, colour, span, 1, -0.5f, 0.5f, colour, 0, 0);
  TRGfxTriAdd(0.5f, -0.5f, colour, span, 1, 0.5f, 0.5f, colour, span, 0, -0.5f, 0.5f, colour, 0, 0);
  return TRGfxMeshEnd();
}

// A translucent picture whose every texel differs, so that a wrong texture
// coordinate shows.
TRGfxTexture *BuildConeTexture() {
  return MakeTexture(16, 16, [](int x, int y, unsigned char *p) {
    p[0] = (unsigned char)(40 + x * 13);
    p[1] = (unsigned char)(250 - y * 11);
    p[2] = (unsigned char)((x * 7 + y * 5) * 3);
    p[3] = (unsigned char)(120 + (x + y) * 4);
  });
}

// A guard's vision cone: 180 strips 7 units wide fanned over 90 degrees from
// (x, y), their lengths cut short here and there as walls do.
std::vector<TRMtx33> ConeStrips(float x, float y, float facing) {
  std::vector<TRMtx33> strips;
  for (int i = 0; i < 180; ++i) {
    float a = facing + (-45.0f + 0.5f * i) * 3.1415f / 180.0f;
    float len = 150.0f + (float)((i * 37) % 200);
    float c = cosf(a), s = sinf(a);
    TRMtx33 m = {{{c * len, -s * 7.0f, x + c * len * 0.5f},
                  {s * len, c * 7.0f, y + s * len * 0.5f},
                  {0, 0, 1}}};
    strips.push_back(m);
  }
  return strips;
}

struct Scene {
  int renderMode, blendMode;
  float offsetU, offsetV, transparency;
};

// Draws the cones with the given state as one batch per cone and returns the
// frame; with batching switched off every copy is its own draw.
std::vector<unsigned char> DrawCones(const Scene &scene, bool batched, TRGfxVertexList *mesh,
                                     TRGfxTexture *texture,
                                     const std::vector<std::vector<TRMtx33>> &cones) {
  gTRGfxBatchDisabled = batched ? 0 : 1;
  TestBeginCleanFrame(scene.blendMode);
  TRGfxSetBackgroundColor(0.1f, 0.2f, 0.3f);
  TestBeginFrame();
  TRGfxSetRenderMode(scene.renderMode);
  TRGfxSetTintColor(1, 0.9f, 0.8f, 1);
  TRGfxTextureSet(texture, scene.offsetU, scene.offsetV);
  TRGfxSetTransparency(scene.transparency);
  for (const std::vector<TRMtx33> &cone : cones) {
    TRGfxBatchBegin(mesh, TR_DRAW_TRIANGLES);
    for (const TRMtx33 &m : cone) TRGfxBatchAdd(&m);
    TRGfxBatchEnd();
  }
  std::vector<unsigned char> frame = TestReadFrame(nullptr, nullptr);
  TestEndFrame();
  gTRGfxBatchDisabled = 0;
  return frame;
}

// The largest difference of one channel between two frames, and how many
// pixels the drawing changed at all (so that an empty picture cannot pass).
int LargestDifference(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  int largest = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if ((i & 3) != 3) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

int PixelsUnlike(const std::vector<unsigned char> &frame, unsigned char r, unsigned char g,
                 unsigned char b) {
  int count = 0;
  for (size_t i = 0; i + 3 < frame.size(); i += 4)
    if (std::abs(frame[i] - r) > 2 || std::abs(frame[i + 1] - g) > 2 ||
        std::abs(frame[i + 2] - b) > 2)
      ++count;
  return count;
}

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    quad = BuildQuad(0xC080FF40, 0.5f);
    texture = BuildConeTexture();
  }
  void TearDown() override {
    gTRGfxBatchDisabled = 0;
    TRGfxMeshFree(quad);
    TRGfxTextureUnload(texture);
  }
  TRGfxVertexList *quad = nullptr;
  TRGfxTexture *texture = nullptr;
};

TEST_F(Batch, OverlappingTranslucentStripsMatchOneDrawPerStrip) {
  const std::vector<std::vector<TRMtx33>> cones = {
      ConeStrips(-300, -100, 0.3f), ConeStrips(-150, 0, 2.0f), ConeStrips(250, 50, -1.2f),
      ConeStrips(100, -250, 4.0f)};
  const Scene scenes[] = {
      {TR_RENDER_TEXTURE, TR_BLEND_ALPHA, 0.0f, 0.0f,
       0.2f},  // the vision cones as the game draws them
      {TR_RENDER_TEXTURE, TR_BLEND_ADD, 0.25f, 0.5f, 0.3f},   // additive, a sheet's second frame
      {TR_RENDER_TEXTURE, TR_BLEND_NONE, 0.75f, 0.0f, 1.0f},  // offset past the wrap
      {TR_RENDER_COLOR, TR_BLEND_ALPHA, 0.0f, 0.0f, 0.4f},    // vertex colours
  };
  for (const Scene &scene : scenes) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << scene.renderMode << ", blend " << scene.blendMode);
    std::vector<unsigned char> batched = DrawCones(scene, true, quad, texture, cones);
    std::vector<unsigned char> reference = DrawCones(scene, false, quad, texture, cones);
    EXPECT_LE(LargestDifference(batched, reference), 1);
    EXPECT_GT(PixelsUnlike(reference, 26, 51, 77), 100000) << "the cones cover much of the window";
  }
}

TEST_F(Batch, MoreCopiesThanTheBufferHoldsAreAllDrawnInOrder) {
  // 5000 quads of 6 vertices: the buffer is drawn several times over.
  std::vector<TRMtx33> copies;
  for (int i = 0; i < 5000; ++i) {
    float x = -600.0f + (float)(i % 100) * 12.0f, y = -300.0f + (float)(i / 100) * 12.0f;
    TRMtx33 m = {{{30, 0, x}, {0, 30, y}, {0, 0, 1}}};
    copies.push_back(m);
  }
  const Scene scene = {TR_RENDER_TEXTURE, TR_BLEND_ALPHA, 0.0f, 0.0f, 0.5f};
  std::vector<unsigned char> batched = DrawCones(scene, true, quad, texture, {copies});
  std::vector<unsigned char> reference = DrawCones(scene, false, quad, texture, {copies});
  EXPECT_LE(LargestDifference(batched, reference), 1);
  EXPECT_GT(PixelsUnlike(reference, 26, 51, 77), 300000);
}

TEST_F(Batch, LeavesTheLastCopysTransformInForce) {
  for (int disabled : {0, 1}) {
    SCOPED_TRACE(disabled ? "one draw per copy" : "batched");
    gTRGfxBatchDisabled = disabled;
    TestBeginCleanFrame(TR_BLEND_NONE);
    TRGfxSetRenderMode(TR_RENDER_TEXTURE);
    TRGfxTextureSet(texture, 0, 0);
    TRMtx33 first = {{{10, 0, 1}, {0, 10, 2}, {0, 0, 1}}},
            last = {{{20, 1, -30}, {2, 20, 40}, {7, 7, 7}}};
    TRGfxBatchBegin(quad, TR_DRAW_TRIANGLES);
    TRGfxBatchAdd(&first);
    TRGfxBatchAdd(nullptr);  // adds nothing
    TRGfxBatchAdd(&last);
    TRGfxBatchEnd();
    float world[16];
    ASSERT_TRUE(TRGfxGetWorldMatrix(TR_RENDER_TEXTURE, world));
    const float want[16] = {20, 1, 0, -30, 2, 20, 0, 40, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(world[i], want[i]) << i;
    // A plain draw now lands where the last copy did.
    TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
    TestPixel p = TestReadPixel(640 - 30, 360 - 40);
    EXPECT_GT(p.r + p.g + p.b, 0);
    TestEndFrame();
  }
}

TEST_F(Batch, NothingWithoutABatchAndNothingWithoutAProgram) {
  TestBeginCleanFrame(TR_BLEND_NONE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRMtx33 big = {{{400, 0, 0}, {0, 400, 0}, {0, 0, 1}}};
  TRGfxBatchAdd(&big);  // no batch begun
  TRGfxBatchEnd();
  TRGfxBatchBegin(quad, TR_DRAW_TRIANGLES);
  TRGfxBatchEnd();  // an empty batch
  EXPECT_EQ(PixelsUnlike(TestReadFrame(nullptr, nullptr), 0, 0, 0), 0);
  TRGfxSetRenderMode(TR_RENDER_NONE);
  TRGfxBatchBegin(quad, TR_DRAW_TRIANGLES);
  TRGfxBatchAdd(&big);
  TRGfxBatchEnd();
  EXPECT_EQ(PixelsUnlike(TestReadFrame(nullptr, nullptr), 0, 0, 0), 0);
  TestEndFrame();
}

// A line strip cannot be joined copy to copy, and an invalid mode is
// reported by every copy's draw: both are drawn one by one.
TEST_F(Batch, LineStripsAndInvalidModesGoOneByOne) {
  TRGfxVertexAdd(-0.5f, 0, WHITE, 0, 0);
  TRGfxVertexAdd(0.5f, 0, WHITE, 0, 0);
  TRGfxVertexAdd(0.5f, 0.5f, WHITE, 0, 0);
  TRGfxVertexList *strip = TRGfxMeshEnd();
  TRMtx33 left = {{{200, 0, -300}, {0, 200, 0.5f}, {0, 0, 1}}},
          right = {{{200, 0, 300}, {0, 200, 0.5f}, {0, 0, 1}}};
  TestBeginCleanFrame(TR_BLEND_NONE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxBatchBegin(strip, TR_DRAW_LINE_STRIP);
  TRGfxBatchAdd(&left);
  TRGfxBatchAdd(&right);
  TRGfxBatchEnd();
  // Nothing joins the first copy's end (-200, 100) to the second's start (200, 0).
  int lit = 0;
  for (int y = 255; y <= 365; ++y) {
    TestPixel p = TestReadPixel(640, y);
    lit += p.r > 100;
  }
  EXPECT_EQ(lit, 0);
  EXPECT_GT(TestReadPixel(640 - 300, 359).r + TestReadPixel(640 - 300, 360).r, 100);
  EXPECT_GT(TestReadPixel(640 + 300, 359).r + TestReadPixel(640 + 300, 360).r, 100);

  testing::internal::CaptureStdout();
  TRGfxBatchBegin(quad, 7);
  TRGfxBatchAdd(&left);
  TRGfxBatchAdd(&right);
  TRGfxBatchEnd();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Mesh Draw Mode 7 is invalid!\nMesh Draw Mode 7 is invalid!\n");
  TestEndFrame();
  TRGfxMeshFree(strip);
}

// Counting wrappers around the GL entry points that come through GLEW.
PFNGLUNIFORMMATRIX4FVPROC gRealUniformMatrix = nullptr;
int gMatrixUploads = 0;
void GLAPIENTRY CountUniformMatrix(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat *value) {
  ++gMatrixUploads;
  gRealUniformMatrix(location, count, transpose, value);
}

TEST_F(Batch, ACopyCostsNoCallAndABatchOneDraw) {
  std::vector<TRMtx33> strips = ConeStrips(0, 0, 0);
  gRealUniformMatrix = __glewUniformMatrix4fv;
  __glewUniformMatrix4fv = CountUniformMatrix;
  TestBeginCleanFrame(TR_BLEND_ALPHA);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(texture, 0, 0);
  TRGfxSetTransparency(0.2f);
  gMatrixUploads = 0;
  TRGfxBatchBegin(quad, TR_DRAW_TRIANGLES);
  for (const TRMtx33 &m : strips) TRGfxBatchAdd(&m);
  EXPECT_EQ(gMatrixUploads, 0) << "copies are only written";
  TRGfxBatchEnd();
  EXPECT_LE(gMatrixUploads, 1) << "at most the identity world matrix for the one draw";
  __glewUniformMatrix4fv = gRealUniformMatrix;
  TestEndFrame();
}

}  // namespace
