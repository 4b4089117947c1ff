// Full-screen presentation on the 1920 by 1080 test screen: the scale
// factors, the viewport, the design size and the cursor conversion, there and
// back again, under both names of the switch.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

// Draws a white 10 x 10 quad at a world point and presents nothing yet.
void DrawMarker(float x, float y) {
  static TRGfxVertexList *quad = nullptr;
  if (!quad) quad = TestMakeUnitQuad();
  TRMtx33 m = {{{10, 0, x}, {0, 10, y}, {0, 0, 1}}};
  TRGfxSetTransform(&m);
  TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
}

// Runs one frame drawing a marker at the right edge (camera x + 640) and
// returns the viewport in force.
void DrawRightEdgeFrame(GLint viewport[4]) {
  TRGfxSetBackgroundColor(0, 0, 0);
  TRGfxSetRenderMode(TR_RENDER_NONE);  // as after every frame: the next bind uploads the new scale
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxSetTransparency(1);
  DrawMarker(640, 0);
  glGetIntegerv(GL_VIEWPORT, viewport);
}

TEST(FullScreen, ScalesViewportAndCursorFollowTheScreenAndComeBack) {
  ASSERT_TRUE(TestStartEngine());
  SDL_Window *window = (SDL_Window *)TRSysGetWindowHandle();
  TRGfxSetCamPosition(0, 0);

  TRToggleFullScreen(true);
  for (int i = 0; i < 20; ++i) TRSysUpdate();  // let the server apply the new size
  EXPECT_FLOAT_EQ(gTRSysScaleX, 1.5f);
  EXPECT_FLOAT_EQ(gTRSysScaleY, 1.5f);
  EXPECT_EQ(TRGetWindowWidth(), 1280);
  EXPECT_EQ(TRGetWindowHeight(), 720);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);

  GLint viewport[4];
  DrawRightEdgeFrame(viewport);
  EXPECT_EQ(viewport[2], 1920);
  EXPECT_EQ(viewport[3], 1080);
  // The marker's left half reaches the screen's last column, centred vertically.
  EXPECT_EQ(TestReadPixel(1919, 540).r, 255);
  EXPECT_EQ(TestReadPixel(1905, 540).r, 0);
  TestEndFrame();

  gTRInputCursorX = 960;
  gTRInputCursorY = 540;
  int x = 0, y = 0;
  TRInputGetCursorPosition(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);

  TRToggleFullScreen(false);
  for (int i = 0; i < 20; ++i) TRSysUpdate();
  EXPECT_EQ(gTRSysScaleX, 1.0f);
  EXPECT_EQ(gTRSysScaleY, 1.0f);
  SDL_GL_GetDrawableSize(window, &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  DrawRightEdgeFrame(viewport);
  EXPECT_EQ(viewport[2], 1280);
  EXPECT_EQ(TestReadPixel(1279, 360).r, 255);
  TestEndFrame();
}

// The correctly spelt switch and the old name kept for its callers do the
// same, and the tracker's viewport follows each switch.
TEST(FullScreen, BothNamesOfTheSwitchSwitchAlike) {
  ASSERT_TRUE(TestStartEngine());
  SDL_Window *window = (SDL_Window *)TRSysGetWindowHandle();
  const struct {
    const char *name;
    void (*toggle)(bool);
  } names[] = {{"TRToggleFullScreen", TRToggleFullScreen},
               {"TRToogleFullScreen", TRToogleFullScreen}};
  for (const auto &n : names)
    for (bool full : {true, false}) {
      SCOPED_TRACE(std::string(n.name) + (full ? " on" : " off"));
      n.toggle(full);
      for (int i = 0; i < 20; ++i) TRSysUpdate();  // let the server apply the new size
      EXPECT_EQ(gTRSysFullScreen, full ? 1 : 0);
      EXPECT_FLOAT_EQ(gTRSysScaleX, full ? 1.5f : 1.0f);
      EXPECT_FLOAT_EQ(gTRSysScaleY, full ? 1.5f : 1.0f);
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      EXPECT_EQ(w, full ? 1920 : 1280);
      GLint viewport[4];
      DrawRightEdgeFrame(viewport);
      EXPECT_EQ(viewport[2], w);
      char what[256] = "";
      EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << what;
      TestEndFrame();
    }
}

}  // namespace
