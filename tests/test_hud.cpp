/*******************************************************************************
 * test_hud.cpp - the HUD: which frame of each sheet shows for the player's
 * health, ammunition, throwables, weapon and objective, read back from the
 * screen, and its place on the screen wherever the player is.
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
const int HEALTH_AT[2] = {240, 78};
const int AMMO_AT[2] = {170, 118};
const int THROWABLES_AT[2] = {290, 118};
const int ICON_AT[2] = {1110, 260};
const int PANEL_AT[2] = {750, 690};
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
    /* The health bar's edges: 260 x 30 around (240, 78). */
    EXPECT_EQ(FrameShownAt(112, 78, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(368, 78, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(240, 65, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(240, 91, HEALTH), 10);
    EXPECT_EQ(FrameShownAt(240, 60, HEALTH), -1);
    EXPECT_EQ(FrameShownAt(240, 96, HEALTH), -1);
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
    for (int y = 64; y < 92; ++y)
      for (int x = 112; x < 368; ++x) {
        const unsigned char *p = &frame[(static_cast<size_t>(y) * w + x) * 4];
        if (p[0] + p[1] + p[2] > 200) ++lit;
      }
    return lit;
  };
  const int full = litPixels(100), empty = litPixels(4);
  EXPECT_GT(full, 4 * empty + 2000) << "full " << full << ", empty " << empty;
  FreeHud();
}

}  // namespace
