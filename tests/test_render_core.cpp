// The render core on real pixels: the two programs' colour formulas, their
// separate uniform state, render-mode binding and the camera, texture offsets
// and orientation, pictures the renderer cannot take, meshes, GPU programs
// that do not build.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

const unsigned int WHITE = 0xFFFFFFFF;

// A unit quad with one colour at every corner and the usual texture coordinates.
TRGfxVertexList *BuildQuad(unsigned int colour) {
  TRGfxTriAdd(-0.5f, -0.5f, colour, 0, 1, 0.5f, -0.5f, colour, 1, 1, -0.5f, 0.5f, colour, 0, 0);
  TRGfxTriAdd(0.5f, -0.5f, colour, 1, 1, 0.5f, 0.5f, colour, 1, 0, -0.5f, 0.5f, colour, 0, 0);
  return TRGfxMeshEnd();
}

void DrawScaled(TRGfxVertexList *mesh, float x, float y, float w, float h) {
  TRMtx33 m = {{{w, 0, x}, {0, h, y}, {0, 0, 1}}};
  TRGfxSetTransform(&m);
  TRGfxMeshDraw(mesh, TR_DRAW_TRIANGLES);
}

// Window pixel of a world point with the camera at the origin, in a window.
TestPixel PixelAtWorld(float x, float y) { return TestReadPixel((int)(x + 640), (int)(360 - y)); }

class RenderCore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    TestBeginCleanFrame(TR_BLEND_NONE);
  }
  void TearDown() override {
    TestEndFrame();
    TRGfxSetBackgroundColor(0, 0, 0);  // as the tests without the fixture expect
  }
};

TEST_F(RenderCore, BlendColourReplacesByItsAlphaOnly) {
  TRGfxVertexList *quad = BuildQuad(0xFF00FF00);  // opaque green
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetBlendColor(1, 0, 0, 1);
  DrawScaled(quad, -200, 0, 100, 100);
  TRGfxSetBlendColor(1, 0, 0, 0);
  DrawScaled(quad, 200, 0, 100, 100);
  TestPixel replaced = PixelAtWorld(-200, 0), kept = PixelAtWorld(200, 0);
  EXPECT_EQ(replaced.r, 255);
  EXPECT_EQ(replaced.g, 0);
  EXPECT_EQ(kept.r, 0);
  EXPECT_EQ(kept.g, 255);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, TintAndTransparencyBelongToEachProgram) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxTexture *white =
      MakeTexture(2, 2, [](int, int, unsigned char *p) { p[0] = p[1] = p[2] = p[3] = 255; });
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(1, 0, 0, 1);  // colour program only
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(white, 0, 0);
  DrawScaled(quad, -300, 0, 100, 100);  // textured: untinted white
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, 0, 0, 100, 100);  // colour: still red
  TRGfxSetRenderMode(TR_RENDER_NONE);
  TRGfxSetTintColor(0, 0, 1, 1);  // no program: reaches neither
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, 300, 0, 100, 100);
  TestPixel textured = PixelAtWorld(-300, 0), coloured = PixelAtWorld(0, 0),
            after = PixelAtWorld(300, 0);
  EXPECT_EQ(textured.r, 255);
  EXPECT_EQ(textured.g, 255);
  EXPECT_EQ(coloured.r, 255);
  EXPECT_EQ(coloured.g, 0);
  EXPECT_EQ(after.r, 255);
  EXPECT_EQ(after.b, 0);
  TRGfxTextureUnload(white);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, TransparencyMultipliesAlphaWithBlending) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTransparency(0.5f);
  DrawScaled(quad, 0, 0, 100, 100);
  TRGfxSetTransparency(0.0f);
  DrawScaled(quad, 200, 0, 100, 100);
  EXPECT_NEAR(PixelAtWorld(0, 0).r, 128, 2);
  EXPECT_EQ(PixelAtWorld(200, 0).r, 0);
  // The texture program: transparency and tint alpha both multiply alpha.
  TRGfxTexture *white =
      MakeTexture(1, 1, [](int, int, unsigned char *p) { p[0] = p[1] = p[2] = p[3] = 255; });
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(white, 0, 0);
  TRGfxSetTransparency(0.5f);
  DrawScaled(quad, -200, 0, 100, 100);
  TRGfxSetTintColor(1, 1, 1, 0.5f);
  DrawScaled(quad, -400, 0, 100, 100);
  EXPECT_NEAR(PixelAtWorld(-200, 0).g, 128, 2);
  EXPECT_NEAR(PixelAtWorld(-400, 0).g, 64, 2);
  TRGfxTextureUnload(white);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, TextureOffsetWrapsOnceAboveOne) {
  // 4 columns of distinct red values; a coordinate u samples column u * 4.
  TRGfxTexture *columns = MakeTexture(4, 1, [](int x, int, unsigned char *p) {
    p[0] = (unsigned char)(40 + 60 * x);
    p[1] = p[2] = 0;
    p[3] = 255;
  });
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(columns, 0.75f, 0.0f);
  // Clamped at the edges for this test, so that what wraps is the program's
  // own step and not the texture's repeat.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  DrawScaled(quad, 0, 0, 400, 100);
  // The quad's centre has u = 0.5; with the offset 1.25 wraps to 0.25: column 1.
  EXPECT_EQ(PixelAtWorld(1, 0).r, 100);
  // Its left end has u near 0: 0.75, column 3.
  EXPECT_EQ(PixelAtWorld(-190, 0).r, 220);
  TRGfxTextureUnload(columns);
  TRGfxMeshFree(quad);
}

// A scene of the kinds of draws the game makes, drawn through the plain
// programs (where tint and blend colour allow) or all through the general
// ones: opaque pictures, 180 overlapping translucent strips, additive light,
// a scrolled texture, vertex colours at a transparency, then a tint and a
// blend colour (which always take the general program). Read back whole.
std::vector<unsigned char> DrawMixedScene(bool general) {
  gTRGfxPlainProgramsDisabled = general ? 1 : 0;
  TestBeginCleanFrame(TR_BLEND_NONE);
  TRGfxVertexList *white = BuildQuad(WHITE);
  TRGfxVertexList *shaded = BuildQuad(0xC080FF40);  // translucent vertex colour
  TRGfxTexture *picture = MakeTexture(64, 8, [](int x, int y, unsigned char *p) {
    p[0] = (unsigned char)(x * 4), p[1] = (unsigned char)(255 - y * 30);
    p[2] = (unsigned char)(x * y), p[3] = (unsigned char)(100 + x * 2);
  });
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(picture, 0, 0);
  DrawScaled(white, -300, 150, 500, 300);  // opaque, no blending
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTransparency(0.2f);
  for (int i = 0; i < 180; ++i) {  // a fan of strips, as a guard's cone
    float a = (-45.0f + 0.5f * i) * 3.14159265f / 180.0f, len = 300.0f;
    TRMtx33 m = {{{len * cosf(a), -7.0f * sinf(a), len / 2 * cosf(a)},
                  {len * sinf(a), 7.0f * cosf(a), len / 2 * sinf(a)},
                  {0, 0, 1}}};
    TRGfxSetTransform(&m);
    TRGfxMeshDraw(white, TR_DRAW_TRIANGLES);
  }
  TRGfxSetTransparency(0.7f);
  TRGfxTextureSet(picture, 0.6f, 0.3f);  // scrolled: wraps inside the program
  DrawScaled(white, 300, 200, 300, 200);
  TRGfxSetBlendMode(TR_BLEND_ADD);
  TRGfxSetTransparency(0.5f);
  TRGfxTextureSet(picture, 0, 0);
  DrawScaled(white, -400, -200, 300, 200);
  TRGfxSetTintColor(0.5f, 1.0f, 0.25f, 0.8f);  // the general program, both times
  DrawScaled(white, 0, -250, 200, 150);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxSetTransparency(0.6f);
  DrawScaled(shaded, 350, -150, 250, 250);
  TRGfxSetBlendColor(0.2f, 0.9f, 0.4f, 0.5f);  // the general program, both times
  DrawScaled(shaded, 150, -50, 150, 150);
  TRGfxSetBlendColor(0, 0, 0, 0);
  int w = 0, h = 0;
  std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  TRGfxTextureUnload(picture);
  TRGfxMeshFree(white);
  TRGfxMeshFree(shaded);
  gTRGfxPlainProgramsDisabled = 0;
  return frame;
}

TEST_F(RenderCore, PlainProgramsDrawWhatTheGeneralOnesDraw) {
  const std::vector<unsigned char> plain = DrawMixedScene(false);
  TestEndFrame();
  const std::vector<unsigned char> general = DrawMixedScene(true);
  ASSERT_EQ(plain.size(), general.size());
  long unlike = 0;
  int largest = 0;
  std::set<unsigned> colours;
  for (size_t i = 0; i + 3 < plain.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(plain[i + c] - general[i + c]));
    largest = std::max(largest, d);
    unlike += d != 0;
    colours.insert((unsigned)general[i] << 16 | general[i + 1] << 8 | general[i + 2]);
  }
  EXPECT_EQ(largest, 0) << unlike << " pixels differ";
  EXPECT_GT(colours.size(), 500u) << "the scene was not drawn";
  // Between draws the general program stays bound, so the setters reach it.
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ((GLuint)current, Shader::programs[TR_RENDER_COLOR]);
}

TEST_F(RenderCore, TextureSetReducesOffsetsAboveOne) {
  TRGfxTexture *t =
      MakeTexture(1, 1, [](int, int, unsigned char *p) { p[0] = p[1] = p[2] = p[3] = 255; });
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  struct Case {
    float u, v, wantU, wantV;
  } cases[] = {{2.5f, 1.0f, 0.5f, 1.0f}, {-0.5f, 3.0f, -0.5f, 1.0f}, {1.0f, 0.25f, 1.0f, 0.25f}};
  for (const Case &c : cases) {
    TRGfxTextureSet(t, c.u, c.v);
    float offset[2];
    ASSERT_TRUE(TRGfxGetUniformValues(TR_RENDER_TEXTURE, "uTextureOffset", offset, 2));
    EXPECT_FLOAT_EQ(offset[0], c.wantU) << c.u;
    EXPECT_FLOAT_EQ(offset[1], c.wantV) << c.v;
  }
  TRGfxTextureUnload(t);
}

TEST_F(RenderCore, PictureTopRowShowsAtTopOfQuad) {
  // Written to a PNG file and decoded: top half red, bottom half blue, 3 wide.
  TRGfxTexture *source = nullptr;
  {
    std::string path = ::testing::TempDir() + "top_red.png";
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 3, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        unsigned char *p = (unsigned char *)s->pixels + y * s->pitch + x * 4;
        p[0] = y < 2 ? 0x30 : 0;
        p[1] = 0x20;
        p[2] = y < 2 ? 0 : 0x90;
        p[3] = 0x40;
      }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    source = TRGfxTextureLoad(path.c_str());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(std::string(source->name), path);
  }
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(source, 0, 0);
  DrawScaled(quad, 0, 0, 300, 400);
  TestPixel top = PixelAtWorld(0, 150), bottom = PixelAtWorld(0, -150);
  // Channels arrive as stored (red 0x30, green 0x20), alpha written as-is.
  EXPECT_EQ(top.r, 0x30);
  EXPECT_EQ(top.g, 0x20);
  EXPECT_EQ(top.b, 0);
  EXPECT_EQ(bottom.b, 0x90);
  EXPECT_EQ(top.a, 0x40);
  TRGfxTextureUnload(source);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, MissingPictureDrawsNothingAndLongPathsAreRefused) {
  std::string longPath(256, 'a'), limitPath = "../" + std::string(252, 'b');
  EXPECT_EQ(TRGfxTextureLoad(longPath.c_str()), nullptr);
  TRGfxTexture *missing = TRGfxTextureLoad(limitPath.c_str());
  ASSERT_NE(missing, nullptr);
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetBackgroundColor(0.5f, 0.5f, 0.5f);  // grey, so black would show
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxTextureSet(missing, 0, 0);
  DrawScaled(quad, 0, 0, 200, 200);
  TestPixel p = PixelAtWorld(0, 0);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.g, 128, 1);
  EXPECT_NEAR(p.b, 128, 1);
  TRGfxTextureUnload(missing);
  TRGfxTextureUnload(nullptr);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, ColourModeShowsVertexColoursTextureModeIgnoresThem) {
  TRGfxVertexList *quad = BuildQuad(0xFF0000FF);  // blue vertices
  TRGfxTexture *red = MakeTexture(1, 1, [](int, int, unsigned char *p) {
    p[0] = 255;
    p[1] = p[2] = 0;
    p[3] = 255;
  });
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, -100, 0, 100, 100);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxTextureSet(red, 0, 0);
  DrawScaled(quad, 100, 0, 100, 100);
  EXPECT_EQ(PixelAtWorld(-100, 0).b, 255);
  EXPECT_EQ(PixelAtWorld(100, 0).r, 255);
  EXPECT_EQ(PixelAtWorld(100, 0).b, 0);
  TRGfxTextureUnload(red);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, CameraReachesAProgramOnlyAtItsNextBind) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetCamPosition(100, 0);
  TRGfxSetRenderMode(TR_RENDER_COLOR);  // already active: no bind, no new view
  DrawScaled(quad, 0, 0, 20, 20);
  EXPECT_EQ(PixelAtWorld(0, 0).r, 255);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);  // bound again: the camera now applies
  TRGfxSetTintColor(0, 1, 0, 1);
  DrawScaled(quad, 0, 200, 20, 20);
  EXPECT_EQ(TestReadPixel(540, 160).g, 255);  // world (0, 200) seen from camera (100, 0)
  EXPECT_EQ(TestReadPixel(640, 160).g, 0);
  EXPECT_FLOAT_EQ(gTRWinMinX, -540);
  EXPECT_FLOAT_EQ(gTRWinMaxX, 740);
  TRGfxSetCamPosition(100, 50);
  EXPECT_FLOAT_EQ(gTRWinMinY, -310);
  EXPECT_FLOAT_EQ(gTRWinMaxY, 410);
  TRGfxSetCamPosition(0, 0);
  TRGfxMeshFree(quad);
}

TEST_F(RenderCore, TransformIgnoresItsThirdRow) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRMtx33 odd = {{{40, 0, -100}, {0, 40, 0}, {5, 5, 5}}};
  TRGfxSetTransform(&odd);
  TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
  EXPECT_EQ(PixelAtWorld(-100, 0).r, 255);
  EXPECT_EQ(PixelAtWorld(-100, 25).r, 0);
  TRGfxMeshFree(quad);
}

// A frame started with drawing off neither clears nor draws (nor swaps); the
// next frame with drawing on, and a frame whose capture is asked for, draw.
TEST_F(RenderCore, AFrameWithDrawingOffLeavesThePictureAndACaptureDrawsIt) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, -200, 0, 100, 100);  // drawn: white at the left
  ASSERT_EQ(PixelAtWorld(-200, 0).r, 255);
  TestEndFrame();

  // The back buffer after a swap is undefined; fill it with a known picture
  // in a frame that is drawn but not swapped, then start a hidden frame.
  TRGfxSetDrawing(0);
  EXPECT_EQ(TRGfxFrameIsDrawn(), 1) << "the running frame keeps being drawn";
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  TRGfxSetBackgroundColor(0, 0, 0);
  TestBeginFrame();
  EXPECT_EQ(TRGfxFrameIsDrawn(), 0);
  EXPECT_EQ(PixelAtWorld(200, 0).b, 255) << "a hidden frame does not clear";
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, 200, 0, 100, 100);
  TestPixel p = PixelAtWorld(200, 0);
  EXPECT_EQ(p.r, 0) << "a hidden frame does not draw";
  EXPECT_EQ(p.b, 255);
  TestEndFrame();

  // Drawing off, but the frame is captured: it is drawn and saved.
  std::string path = ::testing::TempDir() + "drawing-off-capture.png";
  remove(path.c_str());
  TRGfxCaptureNextFrame(path.c_str());
  TestBeginFrame();
  EXPECT_EQ(TRGfxFrameIsDrawn(), 1);
  EXPECT_EQ(PixelAtWorld(200, 0).b, 0) << "a captured frame is cleared";
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  DrawScaled(quad, 200, 0, 100, 100);
  EXPECT_EQ(PixelAtWorld(200, 0).r, 255) << "a captured frame draws";
  TestEndFrame();
  SDL_Surface *saved = IMG_Load(path.c_str());
  ASSERT_NE(saved, nullptr) << "the captured frame was not saved";
  SDL_FreeSurface(saved);

  TRGfxSetDrawing(1);
  TestBeginFrame();
  EXPECT_EQ(TRGfxFrameIsDrawn(), 1);
  TRGfxMeshFree(quad);
}

// Writes a PNG of w x h opaque pixels of one colour; returns its path.
std::string WritePng(const std::string &name, int w, int h, unsigned char r, unsigned char g,
                     unsigned char b) {
  std::string path = ::testing::TempDir() + name;
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char *p = (unsigned char *)s->pixels + y * s->pitch + x * 4;
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  return path;
}

// Loads a picture and returns what the load said on standard error.
std::string LoadSaying(const std::string &path, TRGfxTexture **texture) {
  testing::internal::CaptureStderr();
  *texture = TRGfxTextureLoad(path.c_str());
  fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

// The texture's picture over grey: the pixel at the quad's centre.
TestPixel DrawnOverGrey(TRGfxTexture *texture) {
  TRGfxVertexList *quad = BuildQuad(WHITE);
  TRGfxSetBackgroundColor(0.5f, 0.5f, 0.5f);
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxTextureSet(texture, 0, 0);  // its error check halts on an OpenGL error
  DrawScaled(quad, 0, 0, 200, 200);
  TestPixel p = PixelAtWorld(0, 0);
  TRGfxMeshFree(quad);
  return p;
}

TEST_F(RenderCore, PictureLargerThanTheRendererTakesDrawsAsNothing) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  struct Case {
    int w, h;
    bool fits;
  } cases[] = {{largest, 1, true}, {largest + 1, 1, false}, {1, largest + 1, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    std::string path = WritePng("wide_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png",
                                c.w, c.h, 255, 0, 0);
    TRGfxTexture *texture = nullptr;
    std::string said = LoadSaying(path, &texture);
    ASSERT_NE(texture, nullptr);
    TestPixel p = DrawnOverGrey(texture);
    if (c.fits) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(p.r, 255);
      EXPECT_EQ(p.g, 0);
    } else {
      EXPECT_NE(said.find(path), std::string::npos) << said;
      EXPECT_NE(
          said.find("it is " + std::to_string(c.w) + " by " + std::to_string(c.h) + " pixels"),
          std::string::npos)
          << said;
      EXPECT_NE(said.find("largest texture"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
      EXPECT_NEAR(p.r, 128, 1);
      EXPECT_NEAR(p.g, 128, 1);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    TRGfxTextureUnload(texture);
    unlink(path.c_str());
  }
  // Pixels in memory too large for the renderer draw as nothing as well.
  std::vector<unsigned char> row((size_t)(largest + 1) * 4, 255);
  testing::internal::CaptureStderr();
  TRGfxTexture *fromMemory = TRGfxTextureLoadFromMemory(row.data(), largest + 1, 1);
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_NE(said.find("largest texture"), std::string::npos) << said;
  EXPECT_NEAR(DrawnOverGrey(fromMemory).r, 128, 1);
  TRGfxTextureUnload(fromMemory);
}

// Big-endian bytes of a 32-bit value.
void PutBig32(std::string *out, unsigned int v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back((char)((v >> shift) & 0xFF));
}

// A PNG file that is only its signature and a well-formed IHDR chunk (with
// its checksum) claiming w x h pixels of 8-bit RGBA: a decoder would set
// out to make room for the whole picture.
std::string PngHeaderOnly(unsigned int w, unsigned int h) {
  std::string chunk = "IHDR";
  PutBig32(&chunk, w);
  PutBig32(&chunk, h);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  std::string file("\x89PNG\r\n\x1a\n", 8);
  PutBig32(&file, 13);
  file += chunk;
  PutBig32(&file, SDL_crc32(0, chunk.data(), chunk.size()));
  return file;
}

// A JPEG start: SOI, a JFIF segment, then a baseline frame header claiming
// w x h pixels.
std::string JpegHeaderOnly(unsigned int w, unsigned int h) {
  std::string file("\xFF\xD8", 2);
  file += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  file += std::string("\xFF\xC0\x00\x11\x08", 5);
  file.push_back((char)(h >> 8)), file.push_back((char)(h & 0xFF));
  file.push_back((char)(w >> 8)), file.push_back((char)(w & 0xFF));
  file += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  return file;
}

TEST_F(RenderCore, HugeSizeInAPictureHeaderIsRefusedBeforeDecoding) {
  struct Case {
    const char *name;
    std::string bytes;
    std::string said;  // what the message must contain
  } cases[] = {
      {"huge.png", PngHeaderOnly(100000, 100000), "it is 100000 by 100000 pixels"},
      {"over_budget.png", PngHeaderOnly(5000, 4000), "it is 5000 by 4000 pixels, more than the"},
      {"huge.jpg", JpegHeaderOnly(60000, 60000), "it is 60000 by 60000 pixels"},
      {"no_size.png", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10), "its header is broken"},
      {"no_frame.jpg", std::string("\xFF\xD8\xFF\xD9", 4), "its header is broken"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = ::testing::TempDir() + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    TRGfxTexture *texture = nullptr;
    auto start = std::chrono::steady_clock::now();
    std::string said = LoadSaying(path, &texture);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("draws as nothing"), std::string::npos) << said;
    EXPECT_LT(seconds, 1.0) << "nothing was decoded";
    EXPECT_NEAR(DrawnOverGrey(texture).g, 128, 1);
    TRGfxTextureUnload(texture);
    unlink(path.c_str());
  }
}

TEST_F(RenderCore, JpegSizeIsReadPastItsLeadingSegments) {
  // A real JPEG as the encoder writes it (JFIF and table segments before
  // the frame header) loads and shows.
  std::string path = ::testing::TempDir() + "green.jpg";
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
  SDL_FreeSurface(s);
  TRGfxTexture *texture = nullptr;
  EXPECT_EQ(LoadSaying(path, &texture), "");
  TestPixel p = DrawnOverGrey(texture);
  EXPECT_LT(p.r, 8);
  EXPECT_GT(p.g, 247);
  TRGfxTextureUnload(texture);
  unlink(path.c_str());
}

TEST(Meshes, ColourBytesBecomeFloatsAndTheListEmpties) {
  ASSERT_TRUE(TestStartEngine());
  TRGfxTriAdd(0, 0, 0x80FF0000, 0, 0, 1, 0, 0x80FF0000, 0, 0, 0, 1, 0x80FF0000, 0, 0);
  TRGfxVertexList *mesh = TRGfxMeshEnd();
  ASSERT_EQ(mesh->vertexCount, 3u);
  float colour[4];
  glBindBuffer(GL_ARRAY_BUFFER, mesh->bufferNames[1]);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof colour, colour);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[1], 0.0f);
  EXPECT_NEAR(colour[3], 0.50196f, 1e-5);
  TRGfxVertexList *empty = TRGfxMeshEnd();
  EXPECT_EQ(empty->vertexCount, 0u);
  TRGfxTriAdd(0, 0, WHITE, 0, 0, 1, 0, WHITE, 0, 0, 0, 1, WHITE, 0, 0);
  TRGfxReset();
  TRGfxTriAdd(0, 0, WHITE, 0, 0, 1, 0, WHITE, 0, 0, 0, 1, WHITE, 0, 0);
  TRGfxVertexList *one = TRGfxMeshEnd();
  EXPECT_EQ(one->vertexCount, 3u);
  TRGfxMeshFree(mesh);
  TRGfxMeshFree(empty);
  TRGfxMeshFree(one);
  TRGfxMeshFree(nullptr);
}

TEST(Meshes, OverfullListKeepsTheFirstVerticesOnly) {
  ASSERT_TRUE(TestStartEngine());
  for (int i = 0; i < TR_GFX_VERTEX_MAX / 3 + 10; ++i)
    TRGfxTriAdd(0, 0, WHITE, 0, 0, 1, 0, WHITE, 0, 0, 0, 1, WHITE, 0, 0);
  TRGfxVertexAdd(0, 0, WHITE, 0, 0);
  EXPECT_EQ(gTRGfxVertexPendingCount, (unsigned)TR_GFX_VERTEX_MAX);
  TRGfxVertexList *mesh = TRGfxMeshEnd();
  EXPECT_EQ(mesh->vertexCount, (unsigned)TR_GFX_VERTEX_MAX);
  TRGfxMeshFree(mesh);
}

TEST(Meshes, InvalidDrawModeSaysSoAndDrawsNothing) {
  ASSERT_TRUE(TestStartEngine());
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxVertexList *quad = BuildQuad(WHITE);
  DrawScaled(quad, 0, 0, 1, 1);  // warm up, draws a 1x1 quad
  testing::internal::CaptureStdout();
  TRMtx33 big = {{{600, 0, 0}, {0, 600, 0}, {0, 0, 1}}};
  TRGfxSetTransform(&big);
  TRGfxMeshDraw(quad, 4);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Mesh Draw Mode 4 is invalid!\n");
  EXPECT_EQ(PixelAtWorld(100, 100).r, 0);
  TestEndFrame();
  TRGfxMeshFree(quad);
}

// A stage that does not compile, or a program that does not link, stops the
// program at once with the halt report and the driver's own words, instead
// of showing up later as a renderer error somewhere else.
TEST(GpuPrograms, ABrokenProgramHaltsWithTheDriversLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char *vertex = "attribute vec4 aPosition;\nvoid main() { gl_Position = aPosition; }\n";
  const char *fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
  struct Case {
    const char *what, *vertex, *fragment, *said;
  } cases[] = {
      {"vertex", "void main() { gl_Position = undeclared; }\n", fragment,
       "the test program's vertex shader does not compile:\n.*undeclared"},
      {"fragment", vertex, "void main() { gl_FragColor = vec4(1.0) }\n",
       "the test program's fragment shader does not compile:\n.*error"},
      {"link", vertex,
       "varying vec4 vNeverWritten;\nvoid main() { gl_FragColor = vNeverWritten; }\n",
       "the test program does not link:\n.*vNeverWritten"},
  };
  ASSERT_TRUE(TestStartEngine());
  EXPECT_NE(TRGfxBuildProgram(vertex, fragment, "test program"), 0u) << "sound sources build";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          /* The report goes to standard output and waits for a key. */
          dup2(STDERR_FILENO, STDOUT_FILENO);
          if (!freopen("/dev/null", "r", stdin)) abort();
          TRGfxBuildProgram(c.vertex, c.fragment, "test program");
        },
        ::testing::ExitedWithCode(1),
        std::string("HALT:\nLine: [0-9]+\nFunc: TRGfxBuildProgram\n.*Mesg: ") + c.said);
  }
}

}  // namespace
