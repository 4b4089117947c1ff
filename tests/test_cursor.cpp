/*******************************************************************************
 * test_cursor.cpp - the game's mouse cursor: loading, release, and the sprite
 * drawn centred on the scripted mouse.
 *
 * The cursor's picture is replaced by a four-colour fixture after loading, so
 * the test sees which quarter of the sprite lies where: top-left red, top-right
 * green, bottom-left blue, bottom-right yellow.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "shell/Cursor.h"

namespace {

const Rgb BACKGROUND = {20, 40, 60};
const Rgb TL = {255, 0, 0}, TR = {0, 255, 0}, BL = {0, 0, 255}, BR = {255, 255, 0};

bool InWindow(int x, int y) { return x >= 0 && x < 1280 && y >= 0 && y < 720; }

/* The sprite's four quarters around (x, y), and nothing 40 pixels away. */
void ExpectCursorCentredAt(int x, int y) {
  const struct {
    int dx, dy;
    Rgb want;
  } probes[] = {
      {-12, -12, TL},       {12, -12, TR},       {-12, 12, BL},        {12, 12, BR},
      {-22, -22, TL},       {22, 22, BR}, /* 50 wide: still inside */
      {-40, 0, BACKGROUND}, {40, 0, BACKGROUND}, {0, -40, BACKGROUND}, {0, 40, BACKGROUND},
  };
  for (const auto &p : probes) {
    if (InWindow(x + p.dx, y + p.dy)) {
      EXPECT_TRUE(PixelIs(x + p.dx, y + p.dy, p.want));
    }
  }
}

/* Frame count of pixels that differ from the background. */
int CountDrawnPixels() { return (int)CountPixelsUnlike(BACKGROUND, 2); }

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TRGfxSetBackgroundColor(BACKGROUND.r / 255.0f, BACKGROUND.g / 255.0f, BACKGROUND.b / 255.0f);
    LoadGameCursor();
    TRGfxTextureUnload(gCursorArchetype.texture);
    const unsigned char quarters[] = {255, 0, 0,   255, 0,   255, 0, 255,
                                      0,   0, 255, 255, 255, 255, 0, 255};
    gCursorArchetype.texture = TRGfxTextureLoadFromMemory(quarters, 2, 2);
  }
  void TearDown() override { FreeGameCursor(); }

  /* Mouse at (mouseX, mouseY) for the next frame; camera at (camX, camY). */
  static void Place(int mouseX, int mouseY, float camX, float camY) {
    TestSetCursor(mouseX, mouseY);
    TRInputUpdate();
    TRGfxSetCamPosition(camX, camY);
    TRGfxSetRenderMode(TR_RENDER_NONE); /* the camera reaches the next bind */
  }
};

TEST_F(CursorTest, LoadSetsUpTheCursorSprite) {
  EXPECT_EQ(gCursorObject.archetype, &gCursorArchetype);
  EXPECT_NE(gCursorArchetype.mesh, nullptr);
  EXPECT_EQ(gCursorObject.scaleX, 50.0f);
  EXPECT_EQ(gCursorObject.scaleY, 50.0f);
  EXPECT_EQ(gCursorObject.texOffsetU, 0.0f);
  EXPECT_EQ(gCursorObject.texOffsetV, 0.0f);
  EXPECT_EQ(gCursorObject.transparency, 1.0f);

  /* The real picture: loaded from the picture folder, where it is. */
  FreeGameCursor();
  LoadGameCursor();
  ASSERT_EQ(access(CURSOR_TEXTURE_PATH, R_OK), 0) << "the cursor picture is part of the game";
  ASSERT_NE(gCursorArchetype.texture, nullptr);
  EXPECT_STREQ(gCursorArchetype.texture->name, "../Vexlor/resources/img/Cursor.png");
  EXPECT_TRUE(TestTextureHoldsPicture(gCursorArchetype.texture, CURSOR_TEXTURE_PATH));
}

/* With the camera on the reference object (as in the missions, where it
   follows the player) the sprite is centred on the mouse wherever both are. */
TEST_F(CursorTest, DrawnCentredOnTheMouse) {
  const struct {
    int mouseX, mouseY;
    float playerX, playerY;
  } cases[] = {
      {640, 360, 0.0f, 0.0f},        {640, 360, 1275.0f, 325.0f}, {100, 600, 300.0f, -200.0f},
      {1200, 50, -1000.0f, 2500.0f}, {0, 0, 500.0f, 500.0f}, /* top-left corner: a quarter shows */
      {1279, 719, 25.0f, 75.0f},                             /* bottom-right corner              */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "mouse (" << c.mouseX << ", " << c.mouseY << "), player ("
                                      << c.playerX << ", " << c.playerY << ")");
    GameObject player = {};
    player.x = c.playerX;
    player.y = c.playerY;
    Place(c.mouseX, c.mouseY, c.playerX, c.playerY);
    TestBeginFrame();
    DrawGameCursor(&player);
    ExpectCursorCentredAt(c.mouseX, c.mouseY);
    TestEndFrame();
  }
}

/* While the pad is the device used last (it aims with its stick) the sprite
   is not drawn; moving the mouse brings it back under the pointer. */
TEST_F(CursorTest, NotDrawnWhileThePadAims) {
  GameObject player = {};
  Place(900, 200, 0.0f, 0.0f);
  TRPadSetSource(
      [](TRPadState *state, void *) {
        state->axes[TR_PAD_RIGHTX] = 0.9f;
        return true;
      },
      nullptr);
  TRInputUpdate();
  ASSERT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
  TestBeginFrame();
  DrawGameCursor(&player);
  EXPECT_EQ(CountDrawnPixels(), 0);
  TestEndFrame();
  TRPadSetSource(nullptr, nullptr);
  Place(910, 210, 0.0f, 0.0f);
  ASSERT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  TestBeginFrame();
  DrawGameCursor(&player);
  ExpectCursorCentredAt(910, 210);
  TestEndFrame();
}

/* The sprite's world position is the reference plus the mouse's offset from
   the screen centre: at the top-left corner that is (x - 640, y + 360). */
TEST_F(CursorTest, PlacedRelativeToTheReferenceObject) {
  GameObject player = {};
  player.x = 900.0f;
  player.y = -400.0f;
  TRMtx33 want;
  TRMtx33Scale(&want, 50.0f, 50.0f);
  const struct {
    int mouseX, mouseY;
    float wantX, wantY;
  } cases[] = {{0, 0, 260.0f, -40.0f}, {640, 360, 900.0f, -400.0f}, {700, 400, 960.0f, -440.0f}};
  for (const auto &c : cases) {
    Place(c.mouseX, c.mouseY, 0.0f, 0.0f);
    TestBeginFrame();
    DrawGameCursor(&player);
    TestEndFrame();
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[0][0], 50.0f);
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[1][1], 50.0f);
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[0][2], c.wantX);
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[1][2], c.wantY);
  }

  /* Seen on screen with the camera elsewhere: 100 units right of the
     centre when the reference is. */
  player.x = 100.0f;
  player.y = 0.0f;
  Place(640, 360, 0.0f, 0.0f);
  TestBeginFrame();
  DrawGameCursor(&player);
  ExpectCursorCentredAt(740, 360);
  TestEndFrame();
}

/* In full screen the client position is divided by the presentation scale
   (and truncated), so the sprite lands on the same design pixel. */
TEST_F(CursorTest, FullScreenScaleIsDividedOut) {
  GameObject player = {};
  player.x = 10.0f;
  player.y = 20.0f;
  const struct {
    float scaleX, scaleY;
    int clientX, clientY;
    float wantX, wantY;
  } cases[] = {
      {1.5f, 1.5f, 960, 540, 10.0f, 20.0f},      /* screen centre          */
      {1.5f, 1.5f, 1, 1, -630.0f, 380.0f},       /* 0.67 truncates to 0    */
      {1.5f, 1.5f, 1919, 1079, 649.0f, -339.0f}, /* 1279.3, 719.3          */
      {2.0f, 1.5f, 1000, 300, -130.0f, 180.0f},  /* uneven stretch: 500, 200 */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "client (" << c.clientX << ", " << c.clientY << ")");
    gTRSysScaleX = c.scaleX;
    gTRSysScaleY = c.scaleY;
    Place(c.clientX, c.clientY, 0.0f, 0.0f);
    DrawGameCursor(&player);
    gTRSysScaleX = 1.0f;
    gTRSysScaleY = 1.0f;
    TRGfxSetRenderMode(TR_RENDER_NONE); /* the next bind restores the window view */
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[0][2], c.wantX);
    EXPECT_FLOAT_EQ(gCursorObject.transform.m[1][2], c.wantY);
  }
}

/* Without a reference the camera is the screen centre. */
TEST_F(CursorTest, NoReferenceFollowsTheCamera) {
  Place(200, 500, 50.0f, 80.0f);
  TestBeginFrame();
  DrawGameCursor(nullptr);
  ExpectCursorCentredAt(200, 500);
  TestEndFrame();
}

/* Once released (the state loop's leaving step) nothing is drawn, and the
   release may run twice; a new load brings the sprite back. */
TEST_F(CursorTest, ReleasedCursorDrawsNothing) {
  GameObject player = {};
  Place(640, 360, 0.0f, 0.0f);
  TestBeginFrame();
  DrawGameCursor(&player);
  EXPECT_EQ(CountDrawnPixels(), 50 * 50);
  TestEndFrame();

  FreeGameCursor();
  EXPECT_EQ(gCursorArchetype.mesh, nullptr);
  EXPECT_EQ(gCursorArchetype.texture, nullptr);
  FreeGameCursor();
  TestBeginFrame();
  DrawGameCursor(&player);
  EXPECT_EQ(CountDrawnPixels(), 0);
  TestEndFrame();

  LoadGameCursor();
  LoadGameCursor(); /* a second load replaces the first */
  EXPECT_NE(gCursorArchetype.mesh, nullptr);
  EXPECT_EQ(gCursorObject.archetype, &gCursorArchetype);
}

}  // namespace
