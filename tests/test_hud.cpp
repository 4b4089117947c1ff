/*******************************************************************************
 * test_hud.cpp - the HUD: which frame of each sheet shows for the player's
 * health, ammunition, throwables, weapon and objective, read back from the
 * screen, its place on the screen wherever the player is, and the shipped
 * panels kept in the corners, clear of the player's surroundings.
 *
 * After loading, every element's picture is replaced by a fixture: a sheet
 * whose frames differ in blue only (and whose red and green name the
 * element), so a pixel tells which element and which frame show there. The
 * camera is on the player, as in a mission.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestSupport.h"
#include "MissionFixtures.h"
#include "TREngine.h"
#include "missions/Hud.h"
#include "shell/Shot.h"

namespace {

const Rgb BACKGROUND = {0, 0, 0};
const Rgb FRAME = {40, 40, 40};
const Rgb PANEL[3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
const Rgb HEALTH = {250, 20, 0}, AMMO = {20, 250, 0}, THROWABLES = {250, 250, 0};
const Rgb SABOTAGE = {120, 60, 0}, KILL = {60, 120, 0}, RECON = {180, 90, 0};

/* Where each element's centre lands in the window with the camera on the
   player: (640 + dx, 360 - dy). The weapon panel is probed right of the
   frame, where nothing else lies. */
const int HEALTH_AT[2] = {192, 62};
const int AMMO_AT[2] = {136, 94};
const int THROWABLES_AT[2] = {232, 94};
const int ICON_AT[2] = {1152, 68};
const int PANEL_AT[2] = {104, 690};
const int FRAME_AT[2] = {400, 400};

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    LoadHud();
    Replace(HUD_FRAME, MakeSolidTexture(FRAME));
    for (int i = 0; i < 3; ++i) Replace(HUD_WEAPON_1 + i, MakeSolidTexture(PANEL[i]));
    Replace(HUD_HEALTH, MakeFrameSheet(21, HEALTH));
    Replace(HUD_AMMO, MakeFrameSheet(9, AMMO));
    Replace(HUD_THROWABLES, MakeFrameSheet(4, THROWABLES));
    Replace(HUD_SABOTAGE, MakeFrameSheet(4, SABOTAGE));
    Replace(HUD_KILL, MakeFrameSheet(2, KILL));
    Replace(HUD_RECON, MakeFrameSheet(4, RECON));
    std::memset(&player_, 0, sizeof(player_));
    player_.health = 100;
    player_.ammo = 8;
    player_.shot.mode = SHOT_NORMAL;
  }
  void TearDown() override { FreeHud(); }

  static void Replace(int element, TRGfxTexture *fixture) {
    TRGfxTextureUnload(gHudArchetypes[element].texture);
    gHudArchetypes[element].texture = fixture;
  }

  /* One mission frame's worth of HUD: update with the player as he is, then
     draw with the camera on him. The frame is left open for read-back. */
  void DrawFrame(int objectiveValue, int missionNumber) {
    UpdateHud(&player_, objectiveValue);
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(player_.object.x, player_.object.y);
    TRGfxSetRenderMode(TR_RENDER_NONE); /* the camera reaches the next bind */
    DrawHud(&player_, missionNumber);
  }

  Player player_;
};

TEST_F(HudTest, HealthBarShowsOneFramePerFivePoints) {
  const struct {
    int health, frame;
  } cases[] = {
      {100, 20}, {99, 19}, {95, 19}, {94, 18}, {50, 10}, {10, 2},  {9, 1},
      {7, 1},    {5, 1},   {4, 0},   {1, 0},   {0, 0},   {-15, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "health " << c.health);
    player_.health = c.health;
    DrawFrame(0, 1);
    EXPECT_EQ(FrameShownAt(HEALTH_AT[0], HEALTH_AT[1], HEALTH), c.frame);
    TestEndFrame();
  }

  /* Above the maximum the bar keeps what it showed. */
  player_.health = 7;
  DrawFrame(0, 1);
  TestEndFrame();
  player_.health = 150;
  DrawFrame(0, 1);
  EXPECT_EQ(FrameShownAt(HEALTH_AT[0], HEALTH_AT[1], HEALTH), 1);
  TestEndFrame();
}

TEST_F(HudTest, AmmunitionAndThrowablesShowTheirCount) {
  const struct { int ammo, throwables; } cases[] = {{8, 3}, {0, 0}, {1, 1}, {5, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "ammo " << c.ammo << ", throwables " << c.throwables);
    player_.ammo = c.ammo;
    player_.inventoryCount = c.throwables;
    DrawFrame(0, 1);
    EXPECT_EQ(FrameShownAt(AMMO_AT[0], AMMO_AT[1], AMMO), c.ammo);
    EXPECT_EQ(FrameShownAt(THROWABLES_AT[0], THROWABLES_AT[1], THROWABLES), c.throwables);
    TestEndFrame();
  }

  /* Counts the sheets have no frame for keep the frame shown. */
  player_.ammo = 9;
  player_.inventoryCount = 4;
  DrawFrame(0, 1);
  EXPECT_EQ(FrameShownAt(AMMO_AT[0], AMMO_AT[1], AMMO), 5);
  EXPECT_EQ(FrameShownAt(THROWABLES_AT[0], THROWABLES_AT[1], THROWABLES), 2);
  TestEndFrame();
}

TEST_F(HudTest, WeaponPanelFollowsTheShotMode) {
  const struct {
    int mode;
    const Rgb *panel; /* null: no panel */
  } cases[] = {
      {SHOT_NORMAL, &PANEL[0]},    {SHOT_PIERCING, &PANEL[1]},
      {SHOT_EXPLOSIVE, &PANEL[2]}, {1, nullptr},
      {SHOT_NORMAL, &PANEL[0]},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
    player_.shot.mode = c.mode;
    DrawFrame(0, 1);
    EXPECT_TRUE(PixelIs(PANEL_AT[0], PANEL_AT[1], c.panel ? *c.panel : BACKGROUND));
    EXPECT_TRUE(PixelIs(FRAME_AT[0], FRAME_AT[1], FRAME));
    TestEndFrame();
  }
}

TEST_F(HudTest, MissionIconShowsTheObjective) {
  const struct {
    int mission, value;
    unsigned char objectiveDone;
    Rgb base;
    int frame;
  } cases[] = {
      {1, 0, 0, KILL, 0},     {1, 0, 1, KILL, 1},     {2, 0, 0, SABOTAGE, 0},
      {2, 1, 0, SABOTAGE, 1}, {2, 3, 1, SABOTAGE, 3}, {3, 2, 0, RECON, 2},
      {3, 0, 0, RECON, 0},    {3, 7, 0, RECON, 0}, /* no frame for 7: kept */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "mission " << c.mission << ", value " << c.value);
    player_.objectiveDone = c.objectiveDone;
    DrawFrame(c.value, c.mission);
    EXPECT_EQ(FrameShownAt(ICON_AT[0], ICON_AT[1], c.base), c.frame);
    TestEndFrame();
  }

  /* A mission number without an icon draws none. */
  DrawFrame(0, 4);
  EXPECT_TRUE(PixelIs(ICON_AT[0], ICON_AT[1], BACKGROUND));
  TestEndFrame();
}

/* The camera follows the player, so the HUD keeps its place on the screen
   wherever he is, whole units or not. */
TEST_F(HudTest, StaysInPlaceOnTheScreen) {
  const float places[][2] = {{0.0f, 0.0f}, {3000.5f, -1234.25f}, {-777.0f, 4321.75f}};
  player_.health = 50;
  player_.ammo = 4;
  player_.inventoryCount = 2;
  for (const auto &at : places) {
    SCOPED_TRACE(::testing::Message() << "player at (" << at[0] << ", " << at[1] << ")");
    player_.object.x = at[0];
    player_.object.y = at[1];
    DrawFrame(1, 2);
    EXPECT_EQ(FrameShownAt(HEALTH_AT[0], HEALTH_AT[1], HEALTH), 10);
    EXPECT_EQ(FrameShownAt(AMMO_AT[0], AMMO_AT[1], AMMO), 4);
    EXPECT_EQ(FrameShownAt(THROWABLES_AT[0], THROWABLES_AT[1], THROWABLES), 2);
    EXPECT_EQ(FrameShownAt(ICON_AT[0], ICON_AT[1], SABOTAGE), 1);
    EXPECT_TRUE(PixelIs(PANEL_AT[0], PANEL_AT[1], PANEL[0]));
    /* The health bar's edges: 208 x 24 around (192, 62.4). */
    EXPECT_EQ(FrameShownAt(90, 62, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(294, 62, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(192, 52, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(192, 73, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(192, 47, HEALTH), -1);
    EXPECT_EQ(FrameShownAt(192, 78, HEALTH), -1);
    TestEndFrame();
  }
}

/* The shipped health sheet: a full bar at 100 lights far more of the bar's
   place than the empty one at 4. */
TEST(HudPictures, ShippedHealthSheetFillsWithHealth) {
  ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
  LoadHud();
  if (gHudArchetypes[HUD_HEALTH].texture == nullptr) {
    FreeHud();
    GTEST_SKIP() << "HPBAR.png is not in the picture folder";
  }
  Player player;
  std::memset(&player, 0, sizeof(player));
  auto litPixels = [&](int health) {
    player.health = health;
    UpdateHud(&player, 0);
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    DrawGameObject(&gHudElements[HUD_HEALTH]);
    int w = 0, h = 0;
    std::vector<unsigned char> frame = TestReadFrame(&w, &h);
    TestEndFrame();
    int lit = 0;
    for (int y = 52; y < 73; ++y)
      for (int x = 90; x < 294; ++x) {
        const unsigned char *p = &frame[(static_cast<size_t>(y) * w + x) * 4];
        if (p[0] + p[1] + p[2] > 200) ++lit;
      }
    return lit;
  };
  /* the margin is the bar's place's share (it is drawn at four fifths of
     its picture's size, 0.64 of the area the margin of 2000 was set for) */
  const int full = litPixels(100), empty = litPixels(4);
  EXPECT_GT(full, 4 * empty + 1280) << "full " << full << ", empty " << empty;
  FreeHud();
}

/* The shipped pictures, every panel and every weapon's: nothing of the HUD
   lights a pixel within HUD_CLEAR_REACH of the player (the screen's centre),
   where a guard near enough to see him would stand; each panel still shows
   in its corner. */
TEST(HudPictures, ShippedPanelsKeepClearOfThePlayersSurroundings) {
  ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
  LoadHud();
  if (gHudArchetypes[HUD_FRAME].texture == nullptr) {
    FreeHud();
    GTEST_SKIP() << "HUDFINAL.png is not in the picture folder";
  }
  Player player;
  std::memset(&player, 0, sizeof(player));
  player.health = 100;
  player.ammo = 8;
  player.inventoryCount = 3;
  player.object.x = 1234.5f;
  player.object.y = -876.25f;
  for (int mode : {SHOT_NORMAL, SHOT_PIERCING, SHOT_EXPLOSIVE}) {
    for (int missionNumber = 1; missionNumber <= 3; ++missionNumber) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", mission " << missionNumber);
      player.shot.mode = mode;
      UpdateHud(&player, 1);
      TestBeginCleanFrame(TR_BLEND_ALPHA);
      TRGfxSetCamPosition(player.object.x, player.object.y);
      TRGfxSetRenderMode(TR_RENDER_NONE);
      DrawHud(&player, missionNumber);
      int w = 0, h = 0;
      std::vector<unsigned char> frame = TestReadFrame(&w, &h);
      TestEndFrame();
      ASSERT_EQ(w, 1280);
      ASSERT_EQ(h, 720);
      int litNear = 0, litCorner[3] = {0, 0, 0};
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char *p = &frame[(static_cast<size_t>(y) * w + x) * 4];
          if (p[0] + p[1] + p[2] < 30) continue;
          const float dx = x + 0.5f - 640.0f, dy = y + 0.5f - 360.0f;
          if (dx * dx + dy * dy < HUD_CLEAR_REACH * HUD_CLEAR_REACH) ++litNear;
          if (x < 330 && y < 130) ++litCorner[0];  /* the operative's panel */
          if (x < 210 && y > 630) ++litCorner[1];  /* the weapon panel      */
          if (x > 1030 && y < 130) ++litCorner[2]; /* the objective panel   */
        }
      EXPECT_EQ(litNear, 0);
      for (int c = 0; c < 3; ++c) EXPECT_GT(litCorner[c], 4000) << "corner " << c;
    }
  }
  FreeHud();
}

}  // namespace
