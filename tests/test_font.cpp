// Fonts and text on real pixels: where text lands relative to its start
// point, its colour under the tint, the em height, proportional advance,
// weight and slant, the face fallback, the visibility limits of the start
// point, the state TRGfxPrint leaves behind in both render modes, null and
// over-long texts, and the font table.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

// What the text put on a black frame: every pixel brighter than a trace.
struct Ink {
  int count = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;  // window pixels, y down
  int aboveBaseline = 0;  // pixels in rows above the given baseline row
  long coverage = 0;      // sum of red, a measure of how heavy the text is
  TestPixel brightest = {0, 0, 0, 0};
  std::vector<unsigned char> frame;
  int width = 0;
};

Ink MeasureInk(int baselineRow = 1 << 30) {
  Ink ink;
  int w = 0, h = 0;
  ink.frame = TestReadFrame(&w, &h);
  ink.width = w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = &ink.frame[((size_t)y * w + x) * 4];
      if (p[0] + p[1] + p[2] <= 24) continue;
      ++ink.count;
      ink.coverage += p[0];
      if (x < ink.minX) ink.minX = x;
      if (x > ink.maxX) ink.maxX = x;
      if (y < ink.minY) ink.minY = y;
      if (y > ink.maxY) ink.maxY = y;
      if (y < baselineRow) ++ink.aboveBaseline;
      if (p[0] + p[1] + p[2] > ink.brightest.r + ink.brightest.g + ink.brightest.b)
        ink.brightest = {p[0], p[1], p[2], p[3]};
    }
  return ink;
}

// Mean column of the ink in rows [fromRow, toRow].
double MeanColumn(const Ink &ink, int fromRow, int toRow) {
  double sum = 0, n = 0;
  for (int y = fromRow; y <= toRow; ++y)
    for (int x = 0; x < ink.width; ++x)
      if (ink.frame[((size_t)y * ink.width + x) * 4] > 128) {
        sum += x;
        n += 1;
      }
  return n > 0 ? sum / n : -1;
}

// A uniform of one render mode, as its next draw uses it.
std::vector<float> Uniform(int mode, const char *name, int n) {
  std::vector<float> values(n, -99.0f);
  TRGfxGetUniformValues(mode, name, values.data(), n);
  return values;
}

// The world matrix in force in one program: what its next draw uses.
std::vector<float> World(int mode) {
  std::vector<float> rowMajor(16, -99.0f);
  TRGfxGetWorldMatrix(mode, rowMajor.data());
  return rowMajor;
}

// Sets the texture program's texture offset the way sprites do, through a
// texture of one white pixel.
void SetTextureOffset(float u, float v) {
  static TRGfxTexture *white = nullptr;
  static const unsigned char pixel[4] = {255, 255, 255, 255};
  if (!white) white = TRGfxTextureLoadFromMemory(pixel, 1, 1);
  TRGfxTextureSet(white, u, v);
}

std::vector<int> Viewport() {
  std::vector<int> v(4, 0);
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

void ExpectNear(const std::vector<float> &a, const std::vector<float> &b, const char *what) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << what << " [" << i << "]";
}

const std::vector<float> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The game's mission font and a DejaVu Sans font of known metrics.
int MissionFont() {
  static int font = TRGfxCreateFont("Agency FB", 40, true, false);
  return font;
}
// A font owned by one test and released when the test is done with it, so
// that tests do not fill the font table for each other.
struct Font {
  int id;
  explicit Font(int height, bool bold = false, bool italic = false,
                const char *face = "DejaVu Sans")
      : id(TRGfxCreateFont(face, height, bold, italic)) {}
  ~Font() { TRGfxDestroyFont(id); }
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;
  operator int() const { return id; }
};

class FontText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    ASSERT_NE(MissionFont(), 0);
  }
  void TearDown() override { TestEndFrame(); }
  // Clears the frame between two measurements of one test.
  void Clear() { TestBeginFrame(); }
};

const int MODES[] = {TR_RENDER_TEXTURE, TR_RENDER_COLOR};
const char *ModeName(int mode) { return mode == TR_RENDER_COLOR ? "colour mode" : "texture mode"; }

TEST_F(FontText, RedTextLiesRightOfItsPointAndAboveItsBaseline) {
  struct Case {
    int x, y;
  } cases[] = {{0, 0}, {-300, 120}, {250, -200}};
  for (int mode : MODES)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(ModeName(mode)) + " at " + std::to_string(c.x) + "," +
                   std::to_string(c.y));
      Clear();
      TRGfxSetRenderMode(mode);
      TRGfxPrint(MissionFont(), "Vexlor", c.x, c.y, 1, 0, 0);
      EXPECT_EQ(Shader::renderMode, mode) << "the caller's render mode stays in force";
      int px = 640 + c.x, baselineRow = 360 - c.y;
      Ink ink = MeasureInk(baselineRow);
      ASSERT_GT(ink.count, 200);
      EXPECT_GE(ink.minX, px - 1) << "starts at the point, not left of it";
      EXPECT_LE(ink.minX, px + 8) << "the first glyph sits at the point";
      EXPECT_GT(ink.maxX, px + 60) << "six glyphs run to the right";
      EXPECT_GE(ink.aboveBaseline, ink.count * 9 / 10) << "letters stand on the baseline";
      EXPECT_GE(ink.minY, baselineRow - 40) << "no taller than the em above the baseline";
      EXPECT_GE(ink.brightest.r, 250);
      EXPECT_LE(ink.brightest.g, 4);
      EXPECT_LE(ink.brightest.b, 4);
    }
}

TEST_F(FontText, ColourIsMultipliedByTheTintAndTransparencyInForce) {
  struct Case {
    float r, g, b;         // text colour
    float tint[4], alpha;  // caller's tint and transparency
    int er, eg, eb;        // the fully covered pixels on black
  } cases[] = {
      {1, 0, 0, {1, 1, 1, 1}, 1, 255, 0, 0},
      {0.4f, 0.8f, 1, {1, 0.5f, 1, 1}, 1, 102, 102, 255},
      {1, 1, 1, {1, 1, 1, 1}, 0.5f, 128, 128, 128},
      {0, 1, 0, {1, 1, 1, 0.25f}, 1, 0, 64, 0},
  };
  for (int mode : MODES)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(ModeName(mode)) + " colour " + std::to_string(c.r) + "," +
                   std::to_string(c.g) + "," + std::to_string(c.b));
      Clear();
      TRGfxSetRenderMode(mode);
      TRGfxSetTintColor(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
      TRGfxSetTransparency(c.alpha);
      TRGfxPrint(MissionFont(), "HHHH", -200, 0, c.r, c.g, c.b);
      Ink ink = MeasureInk();
      EXPECT_NEAR(ink.brightest.r, c.er, 3);
      EXPECT_NEAR(ink.brightest.g, c.eg, 3);
      EXPECT_NEAR(ink.brightest.b, c.eb, 3);
      // The caller's colour state is untouched by the text.
      ExpectNear(Uniform(mode, "uTintColor", 4), {c.tint[0], c.tint[1], c.tint[2], c.tint[3]},
                 "tint");
      ExpectNear(Uniform(mode, "uTransparencyValue", 1), {c.alpha}, "transparency");
      TRGfxSetTintColor(1, 1, 1, 1);
      TRGfxSetTransparency(1);
    }
}

TEST_F(FontText, HeightIsTheEmOfTheCharactersNotTheCell) {
  Font probe(100);
  ASSERT_NE(probe, 0);
  if (std::string(TRGfxFontGetFamily(probe)) != "DejaVu Sans")
    GTEST_SKIP() << "DejaVu Sans missing";
  // DejaVu Sans: capitals are 0.729 em tall, its cell 1.164 em; an H of a
  // font sized by its cell would be 63 pixels at 100, sized by its em 73.
  struct Case {
    int height, capLow, capHigh;
  } cases[] = {{100, 70, 76}, {50, 35, 38}, {20, 14, 16}};
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  for (const Case &c : cases) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    Clear();
    Font font(c.height);
    TRGfxPrint(font, "H", 0, 0, 1, 0, 0);
    Ink ink = MeasureInk(360);
    int capHeight = ink.maxY - ink.minY + 1;
    EXPECT_GE(capHeight, c.capLow);
    EXPECT_LE(capHeight, c.capHigh);
    EXPECT_EQ(ink.maxY, 359) << "the H stands on the baseline";
  }
}

TEST_F(FontText, GlyphsAdvanceProportionally) {
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(MissionFont(), "iiiiiiiiii", -600, 0, 1, 0, 0);
  Ink narrow = MeasureInk();
  Clear();
  TRGfxPrint(MissionFont(), "WWWWWWWWWW", -600, 0, 1, 0, 0);
  Ink wide = MeasureInk();
  int narrowSpan = narrow.maxX - narrow.minX, wideSpan = wide.maxX - wide.minX;
  EXPECT_GT(narrowSpan, 40);
  EXPECT_LT(narrowSpan * 2, wideSpan) << "an i advances far less than a W";
}

TEST_F(FontText, BoldIsHeavierAndItalicLeans) {
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  Font regularFont(40, false, false), boldFont(40, true, false);
  Font uprightFont(80, false, false), italicFont(80, false, true);
  TRGfxPrint(regularFont, "Vexlor", -100, 0, 1, 0, 0);
  Ink regular = MeasureInk();
  Clear();
  TRGfxPrint(boldFont, "Vexlor", -100, 0, 1, 0, 0);
  Ink bold = MeasureInk();
  EXPECT_GT(bold.coverage, regular.coverage * 13 / 10);

  // Upright "l": top and bottom rows share a column; italic: the top leans right.
  Clear();
  TRGfxPrint(uprightFont, "l", 0, 0, 1, 0, 0);
  Ink upright = MeasureInk();
  Clear();
  TRGfxPrint(italicFont, "l", 0, 0, 1, 0, 0);
  Ink italic = MeasureInk();
  double uprightLean = MeanColumn(upright, upright.minY, upright.minY + 5) -
                       MeanColumn(upright, upright.maxY - 5, upright.maxY);
  double italicLean = MeanColumn(italic, italic.minY, italic.minY + 5) -
                      MeanColumn(italic, italic.maxY - 5, italic.maxY);
  EXPECT_LT(uprightLean < 0 ? -uprightLean : uprightLean, 1.5);
  EXPECT_GT(italicLean, 8.0);
}

// The missions print their countdown and warning 340 units right of the
// screen centre in "Agency FB"; whatever face stands in must keep them on
// the screen (they have 300 units up to the right edge).
TEST_F(FontText, MissionTextsFitRightOfTheScreenCentre) {
  struct Case {
    const char *text;
    int height;
  } cases[] = {{"Escape!  -  12.3", 50}, {"Escape!  -  30", 50}, {"Do not get detected!", 40}};
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Clear();
    Font f(c.height, true, false, "Agency FB");
    TRGfxPrint(f, c.text, -400, 0, 1, 0, 0);
    Ink ink = MeasureInk();
    ASSERT_GT(ink.count, 100);
    EXPECT_LT(ink.maxX - 240, 290) << "ends " << ink.maxX - 240 << " units after its start";
  }
}

TEST_F(FontText, MissingFaceFallsBackToANarrowSansAndStillDraws) {
  Font font(40, true, false, "Vexlor No Such Face");
  ASSERT_NE(font, 0);
  // The project's set-up installs both fallback families.
  EXPECT_STREQ(TRGfxFontGetFamily(font), "Bebas Neue");
  const char *faces[] = {"Vexlor No Such Face", "Agency FB", "", nullptr};
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  for (const char *face : faces) {
    SCOPED_TRACE(face ? face : "(null)");
    Clear();
    Font f(40, true, false, face);
    ASSERT_NE(f, 0);
    EXPECT_NE(TRGfxFontGetFamily(f), nullptr);
    TRGfxPrint(f, "Detected!", 0, 0, 1, 0, 0);
    EXPECT_GT(MeasureInk().count, 200);
  }
  // A face that is installed is used by its own name.
  Font condensed(40, true, false, "DejaVu Sans Condensed");
  EXPECT_STREQ(TRGfxFontGetFamily(condensed), "DejaVu Sans Condensed");
  Font installed(30);
  EXPECT_STREQ(TRGfxFontGetFamily(installed), "DejaVu Sans");
}

TEST_F(FontText, StartPointVisibilityLimitsOnBothSides) {
  // Whether the text passed the visibility test shows in the blend colour of
  // the active program: cleared to (0, 0, 0, 0) by a print that drew, left
  // as it was by one that did not.
  struct Case {
    float camX, camY;
    int x, y;
    bool drawn;
  } cases[] = {
      {0, 0, -1919, 0, true},
      {0, 0, -1920, 0, false},
      {0, 0, 639, 0, true},
      {0, 0, 640, 0, false},
      {0, 0, 0, -1079, true},
      {0, 0, 0, -1080, false},
      {0, 0, 0, 359, true},
      {0, 0, 0, 360, false},
      // Limits truncate toward zero: camera (100.5, -50.25) gives x in
      // [-1818, 739] and y in [-1129, 308].
      {100.5f, -50.25f, -1818, 0, true},
      {100.5f, -50.25f, -1819, 0, false},
      {100.5f, -50.25f, 739, 0, true},
      {100.5f, -50.25f, 740, 0, false},
      {100.5f, -50.25f, 0, -1129, true},
      {100.5f, -50.25f, 0, -1130, false},
      {100.5f, -50.25f, 0, 308, true},
      {100.5f, -50.25f, 0, 309, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("camera " + std::to_string(c.camX) + "," + std::to_string(c.camY) + " start " +
                 std::to_string(c.x) + "," + std::to_string(c.y));
    TRGfxSetCamPosition(c.camX, c.camY);
    TRGfxSetRenderMode(TR_RENDER_TEXTURE);
    TRGfxSetBlendColor(0.25f, 0.5f, 0.75f, 0.5f);
    TRGfxPrint(MissionFont(), "W", c.x, c.y, 1, 0, 0);
    std::vector<float> expected =
        c.drawn ? std::vector<float>{0, 0, 0, 0} : std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f};
    ExpectNear(Uniform(TR_RENDER_TEXTURE, "uBlendColor", 4), expected, "blend colour");
  }
  TRGfxSetCamPosition(0, 0);
  TRGfxSetBlendColor(0, 0, 0, 0);
}

TEST_F(FontText, TextFromBeyondTheLeftAndTopLimitsShowsOnlyWhenDrawn) {
  // Where the pixels can tell: a long line started a window left of the view
  // reaches into it, and descenders of a line on the top edge hang into it.
  Font big(200, true);
  struct Case {
    int x, y;
    const char *text;
    int font;
    bool drawn;
  } cases[] = {
      {-1919, 0, "WWWWWWWWWWWWWWWW", big, true},
      {-1920, 0, "WWWWWWWWWWWWWWWW", big, false},
      {0, 359, "gjpqy", MissionFont(), true},
      {0, 360, "gjpqy", MissionFont(), false},
  };
  for (int mode : MODES)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(ModeName(mode)) + " start " + std::to_string(c.x) + "," +
                   std::to_string(c.y));
      Clear();
      TRGfxSetRenderMode(mode);
      TRGfxPrint(c.font, c.text, c.x, c.y, 1, 0, 0);
      Ink ink = MeasureInk();
      if (c.drawn) {
        EXPECT_GT(ink.count, 50);
      } else {
        EXPECT_EQ(ink.count, 0);
      }
    }
}

TEST_F(FontText, PrintLeavesBlendColourViewportAndViewAsTheyShouldBe) {
  for (int mode : MODES) {
    SCOPED_TRACE(ModeName(mode));
    TRGfxSetCamPosition(37, -21);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    TRGfxSetRenderMode(mode);
    std::vector<float> view = Uniform(mode, "uVMatrix", 16);
    std::vector<float> projection = Uniform(mode, "uPMatrix", 16);
    // The texture program's own state, which a colour-mode print borrows.
    TRGfxSetRenderMode(TR_RENDER_TEXTURE);
    TRGfxSetTintColor(0.9f, 0.8f, 0.7f, 0.6f);
    TRGfxSetTransparency(0.4f);
    TRGfxSetBlendColor(0.1f, 0.2f, 0.3f, 0.2f);
    SetTextureOffset(0.5f, 0.25f);
    TRGfxSetPosition(11, 22);
    std::vector<float> texWorld = World(TR_RENDER_TEXTURE);
    TRGfxSetRenderMode(mode);
    TRGfxSetPosition(5, 6);
    TRGfxSetBlendColor(0.3f, 0.3f, 0.3f, 0.3f);
    if (mode == TR_RENDER_TEXTURE) TRGfxSetTintColor(1, 1, 1, 1), TRGfxSetTransparency(1);

    TRGfxPrint(MissionFont(), "Escape!  -  30", 37, -21, 1, 0, 0);

    EXPECT_EQ(Shader::renderMode, mode);
    ExpectNear(Uniform(mode, "uBlendColor", 4), {0, 0, 0, 0}, "blend colour");
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 1280, 720}));
    ExpectNear(Uniform(mode, "uVMatrix", 16), view, "view");
    ExpectNear(Uniform(mode, "uPMatrix", 16), projection, "projection");
    ExpectNear(World(mode), IDENTITY, "world");
    ExpectNear(Uniform(TR_RENDER_TEXTURE, "uTextureOffset", 2), {0.5f, 0.25f}, "texture offset");
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    if (mode == TR_RENDER_COLOR) {
      ExpectNear(Uniform(TR_RENDER_TEXTURE, "uTintColor", 4), {0.9f, 0.8f, 0.7f, 0.6f},
                 "texture tint");
      ExpectNear(Uniform(TR_RENDER_TEXTURE, "uTransparencyValue", 1), {0.4f},
                 "texture transparency");
      ExpectNear(Uniform(TR_RENDER_TEXTURE, "uBlendColor", 4), {0.1f, 0.2f, 0.3f, 0.2f},
                 "texture blend");
      ExpectNear(World(TR_RENDER_TEXTURE), texWorld, "texture world");
    }
    // The text itself showed, right of the camera centre.
    Ink ink = MeasureInk(360);
    EXPECT_GT(ink.count, 200);
    EXPECT_GE(ink.minX, 639);
    TRGfxSetRenderMode(TR_RENDER_TEXTURE);
    SetTextureOffset(0, 0);
    Clear();
  }
  TRGfxSetCamPosition(0, 0);
}

// Text changes OpenGL's state (viewport, alpha test, texture binding, vertex
// arrays) only through the renderer's tracker, so the tracker's record is
// OpenGL's after every print; and what the next draws rely on holds: a
// sprite drawn after the text lands at its place, its clear texels drawn
// where blending is off (no alpha test left on), and the same text printed
// again draws the same pixels.
TEST_F(FontText, PrintLeavesTheTrackerAgreeingWithOpenGL) {
  // A 2 x 1 picture: a green texel of alpha 0, then an opaque blue one.
  static const unsigned char texels[8] = {0, 255, 0, 0, 0, 0, 255, 255};
  TRGfxTexture *picture = TRGfxTextureLoadFromMemory(texels, 2, 1);
  TRGfxVertexList *quad = TestMakeUnitQuad();
  char what[256] = "";
  for (int mode : MODES)
    for (int blend : {TR_BLEND_NONE, TR_BLEND_ALPHA}) {
      SCOPED_TRACE(std::string(ModeName(mode)) + (blend == TR_BLEND_NONE ? ", blending off" : ""));
      Clear();
      TRGfxSetBlendMode(blend);
      TRGfxSetRenderMode(mode);
      ASSERT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << "before the text: " << what;
      TRGfxPrint(MissionFont(), "Vexlor", -400, 100, 1, 0, 0);
      EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << "after the text: " << what;
      Ink first = MeasureInk();
      EXPECT_GT(first.count, 200);

      // The sprite: 200 x 100 at (300, -200), window pixels 840 .. 1040 by
      // 510 .. 610; its left half clear green, its right half blue.
      TRGfxSetRenderMode(TR_RENDER_TEXTURE);
      TRGfxTextureSet(picture, 0, 0);
      TRMtx33 m = {{{200, 0, 300}, {0, 100, -200}, {0, 0, 1}}};
      TRGfxSetTransform(&m);
      TRGfxMeshDraw(quad, TR_DRAW_TRIANGLES);
      EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << "after the sprite: " << what;
      TestPixel blue = TestReadPixel(990, 560), clear = TestReadPixel(890, 560);
      TestPixel beside = TestReadPixel(1045, 560), above = TestReadPixel(990, 505);
      EXPECT_EQ((int)blue.b, 255);
      EXPECT_EQ((int)clear.g, blend == TR_BLEND_NONE ? 255 : 0)
          << "a clear texel with blending off is drawn, as without an alpha test";
      EXPECT_EQ((int)beside.b + beside.g, 0);
      EXPECT_EQ((int)above.b + above.g, 0);

      Clear();
      TRGfxSetRenderMode(mode);
      TRGfxPrint(MissionFont(), "Vexlor", -400, 100, 1, 0, 0);
      EXPECT_EQ(MeasureInk().frame, first.frame) << "the same text again draws the same pixels";
      EXPECT_EQ(TRGfxTrackedStateMatches(what, sizeof what), 1) << "after the text again: " << what;
    }
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  TRGfxMeshFree(quad);
  TRGfxTextureUnload(picture);
}

TEST_F(FontText, TextureOffsetAndBlendModeOfTheCallerDoNotChangeTheGlyphs) {
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(MissionFont(), "Vexlor", -100, 0, 1, 0, 0);
  Ink plain = MeasureInk();

  Clear();
  SetTextureOffset(0.5f, 0.5f);
  TRGfxPrint(MissionFont(), "Vexlor", -100, 0, 1, 0, 0);
  Ink shifted = MeasureInk();
  SetTextureOffset(0, 0);
  EXPECT_EQ(shifted.frame, plain.frame) << "a sprite sheet's offset leaves the glyphs alone";

  // Blending off: only covered pixels, at full colour; no glyph boxes.
  Clear();
  TRGfxSetBlendMode(TR_BLEND_NONE);
  TRGfxPrint(MissionFont(), "Vexlor", -100, 0, 1, 0, 0);
  Ink unblended = MeasureInk();
  TRGfxSetBlendMode(TR_BLEND_ALPHA);
  EXPECT_LE(unblended.count, plain.count * 11 / 10);
  EXPECT_GE(unblended.count, plain.count * 6 / 10);
  EXPECT_EQ(unblended.minX, plain.minX);
  EXPECT_EQ(unblended.maxY, plain.maxY);
}

TEST_F(FontText, NullTextDrawsNothingAndChangesNothing) {
  for (int mode : MODES) {
    SCOPED_TRACE(ModeName(mode));
    TRGfxSetRenderMode(mode);
    TRGfxSetBlendColor(0.25f, 0.5f, 0.75f, 0.5f);
    TRGfxSetPosition(12, 34);
    std::vector<float> world = World(mode);
    std::vector<float> view = Uniform(mode, "uVMatrix", 16);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);

    TRGfxPrint(MissionFont(), nullptr, 0, 0, 1, 0, 0);
    // Handles that are no font draw nothing either.
    for (int notAFont : {0, 2, -96, MissionFont() + 1, 1 + 96 * TR_FONT_MAX})
      TRGfxPrint(notAFont, "Vexlor", 0, 0, 1, 0, 0);

    EXPECT_EQ(Shader::renderMode, mode);
    ExpectNear(Uniform(mode, "uBlendColor", 4), {0.25f, 0.5f, 0.75f, 0.5f}, "blend colour");
    ExpectNear(World(mode), world, "world");
    ExpectNear(Uniform(mode, "uVMatrix", 16), view, "view");
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 1280, 720}));
    GLint textureAfter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAfter);
    EXPECT_EQ(textureAfter, texture);
    EXPECT_EQ(MeasureInk().count, 0);
    TRGfxSetBlendColor(0, 0, 0, 0);
  }
}

TEST_F(FontText, TextLongerThan255CharactersDrawsItsFirst255) {
  Font small(10);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  // 254 spaces, then W's: the 255th character is a W and shows.
  std::string lastShows = std::string(254, ' ') + std::string(40, 'W');
  TRGfxPrint(small, lastShows.c_str(), -640, 0, 1, 0, 0);
  EXPECT_GT(MeasureInk().count, 10);
  // 255 spaces, then W's: everything after the 255th is left out.
  Clear();
  std::string cut = std::string(255, ' ') + std::string(5000, 'W');
  TRGfxPrint(small, cut.c_str(), -640, 0, 1, 0, 0);
  EXPECT_EQ(MeasureInk().count, 0);
  // A line of 5000 glyphs draws (its first 255) without running past the
  // print's storage; the sanitizer build checks the memory.
  Clear();
  std::string full(5000, 'W');
  TRGfxPrint(small, full.c_str(), -640, 0, 1, 0, 0);
  EXPECT_GT(MeasureInk().count, 1000);
}

TEST_F(FontText, CodesWithoutGlyphsAreSkipped) {
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(MissionFont(), "AB", 0, 0, 1, 0, 0);
  Ink plain = MeasureInk();
  Clear();
  TRGfxPrint(MissionFont(),
             "A\x01\t\x1f\x80\xff"
             "B",
             0, 0, 1, 0, 0);
  EXPECT_EQ(MeasureInk().frame, plain.frame);
}

TEST_F(FontText, SameRequestSharesOneFontAndTheTableNeverOverflows) {
  // A mission creates its font at every load and never destroys it.
  int first = TRGfxCreateFont("Agency FB", 50, true, false);
  ASSERT_NE(first, 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(TRGfxCreateFont("Agency FB", 50, true, false), first);
  int regular = TRGfxCreateFont("Agency FB", 50, false, false);
  int taller = TRGfxCreateFont("Agency FB", 51, true, false);
  EXPECT_NE(regular, first);
  EXPECT_NE(taller, first);
  EXPECT_NE(regular, taller);
  EXPECT_EQ((first - 1) % TR_FONT_GLYPH_COUNT, 0) << "a font is the first of 96 entries";
  TRGfxDestroyFont(regular);
  TRGfxDestroyFont(taller);
  for (int i = 0; i < 101; ++i) {
    ASSERT_NE(TRGfxFontGetFamily(first), nullptr) << "still owned after " << i << " releases";
    TRGfxDestroyFont(first);
  }
  EXPECT_EQ(TRGfxFontGetFamily(first), nullptr);

  // Distinct fonts until the table is full (the mission font is alive too):
  // then 0, never a broken handle; a release makes room again.
  std::vector<int> made;
  for (int h = 60; h < 60 + TR_FONT_MAX + 2; ++h) {
    int f = TRGfxCreateFont("DejaVu Sans", h, false, false);
    if (f == 0) break;
    made.push_back(f);
  }
  EXPECT_EQ(made.size(), (size_t)TR_FONT_MAX - 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(TRGfxCreateFont("DejaVu Sans", 200, false, true), 0);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "Tavrel Engine: cannot make the font \"DejaVu Sans\" at 200 pixels (all the fonts the engine "
      "keeps are in use); text in it draws as nothing\n");
  TRGfxDestroyFont(made.back());
  made.pop_back();
  int again = TRGfxCreateFont("DejaVu Sans", 200, false, true);
  EXPECT_NE(again, 0) << "a destroyed font frees its place";
  TRGfxDestroyFont(again);
  EXPECT_EQ(TRGfxFontGetFamily(again), nullptr);
  for (int f : made) TRGfxDestroyFont(f);

  // The last owner's release frees the font: it then draws nothing.
  int shared = TRGfxCreateFont("DejaVu Sans", 33, false, false);
  ASSERT_EQ(TRGfxCreateFont("DejaVu Sans", 33, false, false), shared);
  TRGfxDestroyFont(shared);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(shared, "still here", 0, 0, 1, 0, 0);
  EXPECT_GT(MeasureInk().count, 100);
  TRGfxDestroyFont(shared);
  EXPECT_EQ(TRGfxFontGetFamily(shared), nullptr);
  Clear();
  TRGfxPrint(shared, "gone", 0, 0, 1, 0, 0);
  EXPECT_EQ(MeasureInk().count, 0);
  TRGfxDestroyFont(shared);  // once more: ignored
}

TEST_F(FontText, FullScreenScalesTextWithThePicture) {
  Font font(50);
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxPrint(font, "H", 0, 0, 1, 0, 0);
  Ink windowed = MeasureInk();
  TestEndFrame();

  TRToggleFullScreen(true);
  if (gTRSysScaleX == 1.0f) {
    TRToggleFullScreen(false);
    TestBeginFrame();
    GTEST_SKIP() << "no full-screen presentation here";
  }
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetTintColor(1, 1, 1, 1);
  TRGfxSetTransparency(1);
  TRGfxPrint(font, "H", 0, 0, 1, 0, 0);
  Ink full = MeasureInk();
  std::vector<int> viewport = Viewport();
  float sx = gTRSysScaleX, sy = gTRSysScaleY;
  TestEndFrame();
  TRToggleFullScreen(false);
  TestBeginFrame();

  double scale = (double)(full.maxY - full.minY + 1) / (windowed.maxY - windowed.minY + 1);
  EXPECT_NEAR(scale, sy, 0.1);
  EXPECT_NEAR(full.minX, 640 * sx + (windowed.minX - 640) * sx, 2.5)
      << "starts at the screen centre";
  EXPECT_EQ(viewport, (std::vector<int>{0, 0, (int)(1280 * sx), (int)(720 * sy)}));
}

}  // namespace
