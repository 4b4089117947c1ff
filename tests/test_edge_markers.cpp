/*******************************************************************************
 * test_edge_markers.cpp - the marks at the screen's edge of guards watching
 * the player from off the screen and of the places left to reach
 *
 * Covers: the edge point toward a place (on the screen: none; off it: on the
 *         inset edge, on the line from the centre, for every side and the
 *         corners); which guards are marked (seeing the player or shooting
 *         at him, and off the screen; not on it, not idle, not dead); the
 *         marks drawn where they belong, with the guard's own picture, read
 *         back from the frame; drawing leaves the marks and guards as they
 *         were; the place marks (the exit, the sites left), shown only for a
 *         place wanted and off the screen, drawn upright with the place's own
 *         picture where the edge point is.
 * Needs:  EdgeMarkers, Enemy, GameObject, EngineTestSupport (window, pixels;
 *         the camera at the view centre, so the world point (x, y) is the
 *         window pixel (640 + x - cx, 360 - (y - cy))), GoogleTest.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "missions/EdgeMarkers.h"
#include "missions/Hud.h"

namespace {

/* ---- the edge point ------------------------------------------------------- */

TEST(EdgePoint, OffTheScreenTheLineFromTheCentreMeetsTheInsetEdge) {
  const float cx = 1000, cy = 2000, inset = 36;
  const struct {
    const char *what;
    float x, y;
    bool off;
    float edgeX, edgeY;
  } cases[] = {
      {"on the screen", 1500, 2300, false, 0, 0},
      {"just inside the right edge", 1639, 2000, false, 0, 0},
      {"right", 1700, 2000, true, 1000 + 604, 2000},
      {"left", -400, 2000, true, 1000 - 604, 2000},
      {"above", 1000, 3000, true, 1000, 2000 + 324},
      {"below, a little left", 900, 1000, true, 1000 - 32.4f, 2000 - 324},
      {"far up and right, the top met first", 1800, 3000, true, 1000 + 259.2f, 2000 + 324},
      {"far right and a little up, the side met first", 3000, 2500, true, 1000 + 604, 2000 + 151},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    float x = -1, y = -1;
    EXPECT_EQ(EdgePointToward(cx, cy, c.x, c.y, inset, &x, &y), c.off);
    if (!c.off) {
      EXPECT_EQ(x, -1);
      continue;
    }
    EXPECT_NEAR(x, c.edgeX, 0.01f);
    EXPECT_NEAR(y, c.edgeY, 0.01f);
    /* on the line from the centre toward the place */
    EXPECT_NEAR((x - cx) * (c.y - cy) - (y - cy) * (c.x - cx), 0, 0.5f);
  }
}

/* ---- guard marks ------------------------------------------------------------ */

TRGfxTexture *Solid(unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char texel[4] = {r, g, b, 255};
  return TRGfxTextureLoadFromMemory(texel, 1, 1);
}

class GuardMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    body = {ARCH_ENEMY, BuildQuadMesh(1.0f), Solid(255, 0, 0)};
    ringPicture = {ARCH_BOMB_GUIDE, BuildQuadMesh(1.0f), Solid(0, 0, 255)};
    SetUpGameObject(&ring, &ringPicture, 250, 250);
    for (Enemy &g : guards) {
      g = Enemy{};
      SetUpGameObject(&g.object, &body, ENEMY_SIZE, ENEMY_SIZE);
      g.facingX = 1;
      g.state = ENEMY_CHASE;
    }
    ReserveGuardMarks(&marks, 5);
  }
  void TearDown() override {
    FreeGuardMarks(&marks);
    FreeArchetype(&body);
    FreeArchetype(&ringPicture);
  }

  /* Draws the marks around the view (cx, cy) and reads the given window
     pixels back. */
  std::vector<TestPixel> DrawAndRead(float cx, float cy,
                                     std::initializer_list<std::pair<int, int>> at) {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(cx, cy);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    DrawGuardMarks(&marks, guards, 5, &ring);
    std::vector<TestPixel> pixels;
    for (const auto &p : at) pixels.push_back(TestReadPixel(p.first, p.second));
    TestEndFrame();
    return pixels;
  }

  Archetype body, ringPicture;
  GameObject ring;
  Enemy guards[5];
  GuardMarks marks = {};
};

TEST_F(GuardMarksTest, AGuardWatchingFromOffTheScreenIsMarkedAtItsEdge) {
  const float cx = 500, cy = 500;
  /* 0: off to the right, seeing the player: marked at the right edge */
  guards[0].object.x = 1500;
  guards[0].object.y = 500;
  guards[0].seesPlayer = 1;
  /* 1: far above, not seeing him, but its shot in flight: marked at the top */
  guards[1].object.x = 500;
  guards[1].object.y = 1400;
  guards[1].bullet.active = true;
  /* 2: off to the left, seeing nothing and not shooting: not marked */
  guards[2].object.x = -600;
  guards[2].object.y = 500;
  /* 3: on the screen, seeing him: not marked (it is in plain view) */
  guards[3].object.x = 700;
  guards[3].object.y = 600;
  guards[3].seesPlayer = 1;
  /* 4: below, dead (its shot, if any, no longer counts): not marked */
  guards[4].object.x = 500;
  guards[4].object.y = -700;
  guards[4].seesPlayer = 1;
  guards[4].state = ENEMY_DEAD;

  UpdateGuardMarks(&marks, guards, 5, cx, cy);
  EXPECT_EQ(std::vector<int>(marks.shown, marks.shown + 5), (std::vector<int>{1, 1, 0, 0, 0}));

  unsigned char before[sizeof guards];
  std::memcpy(before, guards, sizeof guards);
  const std::vector<TestPixel> p =
      DrawAndRead(cx, cy,
                  {{1280 - 36, 360},       /* guard 0's mark: its picture */
                   {1280 - 36 + 27, 360},  /* its ring, beside the picture */
                   {640, 36},              /* guard 1's mark */
                   {36, 360},              /* where guard 2 would be marked */
                   {640, 720 - 36},        /* where guard 4 would be */
                   {640 + 200, 360 - 100}, /* guard 3 in plain view: no mark drawn there */
                   {640, 360}});           /* the centre */
  EXPECT_GT(p[0].r, 200);
  EXPECT_LT(p[0].b, 50);
  EXPECT_GT(p[1].b, 200);
  EXPECT_LT(p[1].r, 50);
  EXPECT_GT(p[2].r, 200);
  for (int i = 3; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(p[i].r + p[i].g + p[i].b, 10);
  }
  EXPECT_EQ(std::memcmp(before, guards, sizeof guards), 0) << "drawing changed a guard";

  /* guard 0 looks away now and has no shot in flight: its mark goes */
  guards[0].seesPlayer = 0;
  UpdateGuardMarks(&marks, guards, 5, cx, cy);
  EXPECT_EQ(marks.shown[0], 0);
  EXPECT_LT(DrawAndRead(cx, cy, {{1280 - 36, 360}})[0].r, 10);
}

/* ---- place marks ------------------------------------------------------------ */

TEST(PlaceMarks, APlaceWantedAndOffTheScreenIsMarkedWithItsPicture) {
  ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
  /* a picture whose left half is green and right half magenta, drawn with
     its left half only (as a site not yet done is) */
  const unsigned char texels[8] = {0, 255, 0, 255, 255, 0, 255, 255};
  Archetype record = {0, BuildQuadMesh(0.5f), TRGfxTextureLoadFromMemory(texels, 2, 1)};
  GameObject picture;
  SetUpGameObject(&picture, &record, 80, 80);
  picture.transparency = 1.0f;

  const float cx = -300, cy = 800;
  PlaceMarks marks;
  std::memset(&marks, 0xff, sizeof marks); /* whatever a mission left */
  ResetPlaceMarks(&marks);
  EXPECT_EQ(std::vector<int>(marks.shown, marks.shown + PLACE_MARK_COUNT),
            (std::vector<int>(PLACE_MARK_COUNT, 0)));

  const struct {
    const char *what;
    bool wanted;
    float x, y;
    bool shown;
    int pixelX, pixelY; /* the mark's centre in the window, when shown */
  } cases[] = {
      {"the exit, far left", true, -3000, 800, true, 36, 360},
      {"a site above", true, -300, 2000, true, 640, 36},
      {"a site on the screen", true, 0, 700, false, 0, 0},
      {"a site done, off the screen", false, 2000, 800, false, 0, 0},
  };
  for (int slot = 0; slot < PLACE_MARK_COUNT; ++slot) {
    const auto &c = cases[slot];
    SCOPED_TRACE(c.what);
    UpdatePlaceMark(&marks, slot, c.wanted, c.x, c.y, cx, cy);
    EXPECT_EQ(marks.shown[slot], c.shown ? 1 : 0);
  }
  /* a slot out of range is left alone */
  UpdatePlaceMark(&marks, PLACE_MARK_COUNT, true, 5000, 5000, cx, cy);
  UpdatePlaceMark(&marks, -1, true, 5000, 5000, cx, cy);

  TestBeginCleanFrame(TR_BLEND_ALPHA);
  TRGfxSetCamPosition(cx, cy);
  TRGfxSetRenderMode(TR_RENDER_NONE);
  for (int slot = 0; slot < PLACE_MARK_COUNT; ++slot) DrawPlaceMark(&marks, slot, &picture);
  const TestPixel exitMark = TestReadPixel(36, 360);
  const TestPixel exitMarkRim = TestReadPixel(36 + 18, 360 + 18); /* 40 units across */
  const TestPixel beyondRim = TestReadPixel(36 + 24, 360);
  const TestPixel siteMark = TestReadPixel(640, 36);
  const TestPixel notShown = TestReadPixel(1280 - 36, 360); /* toward the done site */
  const TestPixel onScreenSite = TestReadPixel(640 + 300, 360 + 100);
  TestEndFrame();
  EXPECT_GT(exitMark.g, 200);
  EXPECT_LT(exitMark.r, 50);
  EXPECT_GT(exitMarkRim.g, 200);
  EXPECT_LT(beyondRim.g, 10);
  EXPECT_GT(siteMark.g, 200);
  EXPECT_LT(notShown.r + notShown.g + notShown.b, 10);
  EXPECT_LT(onScreenSite.r + onScreenSite.g + onScreenSite.b, 10);

  /* the exit comes into view: its mark goes */
  UpdatePlaceMark(&marks, 0, true, -400, 700, cx, cy);
  EXPECT_EQ(marks.shown[0], 0);
  FreeArchetype(&record);
}

}  // namespace

/* A mark that would lie on a corner panel moves along the screen's edge to
   just past it; elsewhere it stays where it was. */
TEST(PlaceMarks, AMarkOnACornerPanelMovesPastIt) {
  const float margin = PLACE_MARK_SIZE * 0.5f;
  const struct {
    const char *what;
    float x, y; /* offset from the player, y up */
    float wantX, wantY;
  } cases[] = {
      {"top edge, under the mission's panel", 512, 324, 512, 230 - margin},
      {"right edge, beside the mission's panel", 604, 300, 604, 230 - margin},
      {"top edge, under the operative's panel", -500, 324, -500, 240 - margin},
      {"left edge, beside the weapon panel", -604, -324, -604, -272 + margin},
      {"top edge, between the panels", 0, 324, 0, 324},
      {"right edge, below the mission's panel", 604, 0, 604, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    float x = c.x, y = c.y;
    KeepOffHudPanels(&x, &y, margin);
    EXPECT_FLOAT_EQ(x, c.wantX);
    EXPECT_FLOAT_EQ(y, c.wantY);
  }
}
