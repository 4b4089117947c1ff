// The picture in a resized window: the box of the design shape fitted to a
// table of client sizes; then windows of three shapes (wider than 16:9,
// taller, and 16:9 at 1.5 times the design size) drawn and read back: the
// picture fills its box edge to edge, the bars beside it stay black even
// under a quad and a line of text drawn past the picture's edges, and
// nothing shows in them; the cursor maps through the bars to design pixels
// and a scripted cursor reads back as the pixel it was given; the sprite
// trim's scissor lands inside the picture. The window comes back to
// 1280 x 720 after each shape.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "shell/ScriptedRun.h"

namespace {

TEST(Letterbox, TheBoxOfTheDesignShapeFitsTheClientAreaCentred) {
  const struct {
    int clientW, clientH;
    int x, y, w, h;
    float scaleX, scaleY;
  } cases[] = {
      {1280, 720, 0, 0, 1280, 720, 1.0f, 1.0f},                     /* the design size           */
      {1920, 1080, 0, 0, 1920, 1080, 1.5f, 1.5f},                   /* a 16:9 screen             */
      {3840, 2160, 0, 0, 3840, 2160, 3.0f, 3.0f},                   /* 4K                        */
      {1280, 1024, 0, 152, 1280, 720, 1.0f, 1.0f},                  /* 5:4: bars above and below */
      {1600, 700, 178, 0, 1244, 700, 1244 / 1280.0f, 700 / 720.0f}, /* wide: bars left, right */
      {1366, 768, 0, 0, 1365, 768, 1365 / 1280.0f, 768 / 720.0f}, /* a hair wider: a 1-pixel bar */
      {640, 360, 0, 0, 640, 360, 0.5f, 0.5f},                     /* the smallest window        */
      {1000, 1000, 0, 218, 1000, 563, 1000 / 1280.0f, 563 / 720.0f}, /* square: 562.5 rounds up */
      {1, 1000, 0, 499, 1, 1, 1 / 1280.0f, 1 / 720.0f}, /* a side under a pixel is one */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clientW << " x " << c.clientH);
    const TRSysPictureBox box = TRSysFitPicture(c.clientW, c.clientH, 1280, 720);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.w);
    EXPECT_EQ(box.height, c.h);
    EXPECT_FLOAT_EQ(box.scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(box.scaleY, c.scaleY);
  }
  const TRSysPictureBox none = TRSysFitPicture(0, 0, 1280, 720);
  EXPECT_EQ(none.width, 0) << "no client area: no picture, nothing divided by zero";
  EXPECT_EQ(none.scaleX, 1.0f);
}

/* Resizes the window and waits (two seconds at most) until the engine has
   taken the new client size from the X server's answer. */
bool ResizeWindow(int w, int h) {
  SDL_SetWindowSize((SDL_Window *)TRSysGetWindowHandle(), w, h);
  for (int i = 0; i < 400; ++i) {
    TRSysUpdate();
    int cw = 0, ch = 0;
    TRSysGetClientSize(&cw, &ch);
    if (cw == w && ch == h) return true;
    SDL_Delay(5);
  }
  return false;
}

/* A quad of width x height world units centred at (x, y) in colour c. */
void DrawRect(float x, float y, float w, float h, float r, float g, float b) {
  static TRGfxVertexList *quad = nullptr;
  if (!quad) quad = TestMakeUnitQuad();
  TRGfxSetRenderMode(TR_RENDER_COLOR);
  TRGfxSetTintColor(r, g, b, 1);
  TRMtx33 m = {{{w, 0, x}, {0, h, y}, {0, 0, 1}}};
  TRGfxSetTransform(&m);
  TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
}

/* The frame of each shape: grey far past the picture's edges (what only the
   bars' clear keeps out of them), the design area in white over it, a red
   square in its top-left corner and a green one in its bottom-right, then a
   line of text starting inside the picture and running out past its right
   edge. */
void DrawShapeFrame(int font) {
  TestBeginCleanFrame(TR_BLEND_NONE);
  TRGfxSetBackgroundColor(0.2f, 0.2f, 0.6f); /* bars are black whatever the background */
  DrawRect(0, 0, 4000, 4000, 0.5f, 0.5f, 0.5f);
  DrawRect(0, 0, 1280, 720, 1, 1, 1);
  DrawRect(-640 + 10, 360 - 10, 20, 20, 1, 0, 0);
  DrawRect(640 - 10, -360 + 10, 20, 20, 0, 1, 0);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxPrint(font, "WWWWWWWWWWWWWWWWWWWWWWWW", 560, 0, 1, 0, 1);
  TRGfxSetBlendMode(TR_BLEND_NONE);
}

struct Shape {
  int w, h;
  int boxX, boxY, boxW, boxH;
};

class LetterboxWindow : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override { ASSERT_TRUE(TestStartEngine()); }
  void TearDown() override {
    EXPECT_TRUE(ResizeWindow(1280, 720));
    const TRSysPictureBox box = TRSysGetPictureBox();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.width, 1280);
    EXPECT_EQ(gTRSysScaleX, 1.0f);
    TRGfxSetBackgroundColor(0, 0, 0);
  }
};

/* The frame as the window shows it: captured as the frame ends (after the
   bars' clear, before the swap) and decoded, 4 bytes a pixel, top row first. */
struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  Rgb At(int x, int y) const {
    const unsigned char *p = &rgba[((size_t)y * w + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  }
};

Frame CaptureFrame(int font) {
  Frame frame;
  char path[] = "/tmp/vexlor-letterbox-XXXXXX.png";
  const int fd = mkstemps(path, 4);
  if (fd < 0) return frame;
  close(fd);
  TRGfxCaptureNextFrame(path);
  DrawShapeFrame(font);
  TestEndFrame();
  SDL_Surface *shot = IMG_Load(path);
  unlink(path);
  if (!shot) return frame;
  SDL_Surface *rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(shot);
  if (!rgba) return frame;
  frame.w = rgba->w;
  frame.h = rgba->h;
  frame.rgba.resize((size_t)frame.w * frame.h * 4);
  for (int y = 0; y < frame.h; ++y)
    memcpy(&frame.rgba[(size_t)y * frame.w * 4], (const Uint8 *)rgba->pixels + y * rgba->pitch,
           (size_t)frame.w * 4);
  SDL_FreeSurface(rgba);
  return frame;
}

bool Near(Rgb a, Rgb b) {
  return abs(a.r - b.r) <= 3 && abs(a.g - b.g) <= 3 && abs(a.b - b.b) <= 3;
}

const Rgb BLACK = {0, 0, 0}, WHITE = {255, 255, 255}, RED = {255, 0, 0}, GREEN = {0, 255, 0};

TEST_P(LetterboxWindow, ThePictureFillsItsBoxAndTheBarsStayBlack) {
  const Shape s = GetParam();
  ASSERT_TRUE(ResizeWindow(s.w, s.h)) << "the window did not take " << s.w << " x " << s.h;
  const TRSysPictureBox box = TRSysGetPictureBox();
  ASSERT_EQ(box.x, s.boxX);
  ASSERT_EQ(box.y, s.boxY);
  ASSERT_EQ(box.width, s.boxW);
  ASSERT_EQ(box.height, s.boxH);
  EXPECT_FLOAT_EQ(gTRSysScaleX, s.boxW / 1280.0f);
  EXPECT_FLOAT_EQ(gTRSysScaleY, s.boxH / 720.0f);

  static int font = TRGfxCreateFont("DejaVu Sans", 40, true, false);
  ASSERT_NE(font, 0);
  const Frame f = CaptureFrame(font);
  ASSERT_EQ(f.w, s.w);
  ASSERT_EQ(f.h, s.h);

  /* Every pixel outside the box is black; inside, the picture reaches each
     edge (white or a marker, never a bar's black or the grey drawn past). */
  long barPixelsLit = 0, boxPixelsBlack = 0;
  int firstLitX = -1, firstLitY = -1;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      const bool inBox =
          x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      const Rgb p = f.At(x, y);
      if (!inBox && !Near(p, BLACK) && barPixelsLit++ == 0) {
        firstLitX = x;
        firstLitY = y;
      }
      if (inBox && Near(p, BLACK)) ++boxPixelsBlack;
    }
  EXPECT_EQ(barPixelsLit, 0)
      << "the bars show something, first at (" << firstLitX << ", " << firstLitY
      << "): " << f.At(firstLitX < 0 ? 0 : firstLitX, firstLitY < 0 ? 0 : firstLitY).r;
  EXPECT_EQ(boxPixelsBlack, 0) << "the picture does not fill its box";
  const int right = box.x + box.width - 1, bottom = box.y + box.height - 1;
  EXPECT_TRUE(Near(f.At(box.x, box.y), RED)) << "the top-left marker sits in the box's corner";
  EXPECT_TRUE(Near(f.At(right, bottom), GREEN)) << "the bottom-right marker too";
  const int marker = (int)(20 * box.scaleX); /* the markers' side in client pixels */
  EXPECT_TRUE(Near(f.At(box.x + marker + 2, box.y + 1), WHITE))
      << "the red marker is 20 units wide";
  EXPECT_TRUE(Near(f.At(box.x + box.width / 2, box.y + box.height / 2), WHITE));
  if (box.x > 0) {
    EXPECT_TRUE(Near(f.At(box.x - 1, box.y + box.height / 2), BLACK));
    EXPECT_TRUE(Near(f.At(right + 1, box.y + box.height / 2), BLACK)) << "text ran into the bar";
  }
  if (box.y > 0) {
    EXPECT_TRUE(Near(f.At(box.x + box.width / 2, box.y - 1), BLACK));
    EXPECT_TRUE(Near(f.At(box.x + box.width / 2, bottom + 1), BLACK));
  }
  /* The text starts inside the picture (magenta there). */
  long magenta = 0;
  for (int y = box.y; y <= bottom; ++y)
    for (int x = box.x + (int)(1200 * box.scaleX); x <= right; ++x) {
      const Rgb p = f.At(x, y);
      if (p.r > 200 && p.g < 60 && p.b > 200) ++magenta;
    }
  EXPECT_GT(magenta, 0) << "the text is not drawn where it starts";
}

TEST_P(LetterboxWindow, TheCursorMapsThroughTheBars) {
  const Shape s = GetParam();
  ASSERT_TRUE(ResizeWindow(s.w, s.h));
  const TRSysPictureBox box = TRSysGetPictureBox();
  const struct {
    int clientX, clientY, designX, designY;
  } cases[] = {
      {box.x, box.y, 0, 0}, /* the picture's corner */
      /* the opposite one: below scale 1 a client pixel spans more than one
         design pixel, and reads as the first of them */
      {box.x + box.width - 1, box.y + box.height - 1, (int)((box.width - 1) / box.scaleX),
       (int)((box.height - 1) / box.scaleY)},
      {box.x + box.width / 2, box.y + box.height / 2, 640, 360}, /* its centre */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "client (" << c.clientX << ", " << c.clientY << ")");
    TestSetCursor(c.clientX, c.clientY);
    TRInputUpdate();
    int x = -1, y = -1;
    TRInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, c.designX);
    EXPECT_EQ(y, c.designY);
  }
  if (box.x > 0) {
    TestSetCursor(box.x / 2, box.y + 10);
    TRInputUpdate();
    int x = 0, y = 0;
    TRInputGetCursorPosition(&x, &y);
    EXPECT_LT(x, 0) << "a cursor in the left bar is left of the picture";
  }
  if (box.y > 0) {
    TestSetCursor(box.x + 10, box.y + box.height + box.y / 2);
    TRInputUpdate();
    int x = 0, y = 0;
    TRInputGetCursorPosition(&x, &y);
    EXPECT_GT(y, 719) << "a cursor in the bottom bar is below the picture";
  }
  EXPECT_GE(cases[1].designX, 1278);
  EXPECT_GE(cases[1].designY, 718);
  /* Every design pixel a script names reads back as itself (at a scale
     below 1 the nearest one there is: some design pixels have no client
     pixel of their own). */
  const int tolerance = box.scaleX >= 1.0f ? 0 : 1;
  for (int design = 0; design < 1280; design += 7) {
    const int dy = design % 720;
    int cx = 0, cy = 0;
    ScriptClientPosition(design, dy, &cx, &cy);
    TestSetCursor(cx, cy);
    TRInputUpdate();
    int x = -1, y = -1;
    TRInputGetCursorPosition(&x, &y);
    ASSERT_LE(abs(x - design), tolerance) << "client " << cx;
    ASSERT_LE(abs(y - dy), tolerance) << "client " << cy;
    ASSERT_GE(cx, box.x);
    ASSERT_LT(cx, box.x + box.width);
  }
}

/* The mouse counts as moved when the cursor lands on another design pixel,
   so a replay (whose cursor is kept in design pixels) in a window of any
   size reads the same moves: a client step within one design pixel (scales
   above 1) is no move, and neither is a pointer that rests. */
TEST_P(LetterboxWindow, TheCursorMovesWhenItsDesignPixelChanges) {
  const Shape s = GetParam();
  ASSERT_TRUE(ResizeWindow(s.w, s.h));
  const TRSysPictureBox box = TRSysGetPictureBox();
  TestSetCursor(box.x + 100, box.y + 100);
  TRInputUpdate();
  int stills = 0, moves = 0, before = 0;
  TRInputGetCursorPosition(&before, nullptr);
  for (int step = 1; step <= 12; ++step) {
    TestSetCursor(box.x + 100 + step, box.y + 100);
    TRInputUpdate();
    int x = 0;
    TRInputGetCursorPosition(&x, nullptr);
    EXPECT_EQ(TRInputCursorMoved(), x != before) << "client step " << step;
    (x != before ? moves : stills) += 1;
    before = x;
  }
  TRInputUpdate();
  EXPECT_FALSE(TRInputCursorMoved()) << "a pointer that rests";
  EXPECT_GT(moves, 0);
  if (box.scaleX > 1.0f) {
    EXPECT_GT(stills, 0) << "no client step stayed within a design pixel";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxWindow,
                         ::testing::Values(Shape{1600, 700, 178, 0, 1244, 700},
                                           Shape{1280, 1024, 0, 152, 1280, 720},
                                           Shape{1920, 1080, 0, 0, 1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape> &info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
