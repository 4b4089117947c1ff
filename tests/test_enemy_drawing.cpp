/*******************************************************************************
 * test_enemy_drawing.cpp - drawing a guard: its cone of strips cut by walls,
 * its shot and its body
 *
 * Covers: the cone's strips brighten the floor ahead of the guard up to a
 *         wall and not behind it nor outside the fan; the body on top in the
 *         ordinary guard's half of the picture; no cone for a stunned or dead
 *         guard; the shot while it flies; drawing leaves the guard as it
 *         was.
 * Needs:  EnemyBehaviour, Vision, Enemy, GridFixture, EngineTestSupport
 *         (window, read-back pixels; the camera at the origin, so the world
 *         point (x, y) is the window pixel (640 + x, 360 - y)), GoogleTest.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestSupport.h"
#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/EnemyBehaviour.h"

namespace {

TRGfxTexture *MakeTexture(std::initializer_list<unsigned char> rgba, int width) {
  std::vector<unsigned char> texels(rgba);
  return TRGfxTextureLoadFromMemory(texels.data(), width, 1);
}

class EnemyDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    /* the guard's sheet: left half blue (the target), right half red */
    body = {ARCH_ENEMY, BuildQuadMesh(0.5f), MakeTexture({0, 0, 255, 255, 255, 0, 0, 255}, 2)};
    cone = {ARCH_VISION_CONE, BuildQuadMesh(1.0f), MakeTexture({255, 255, 255, 255}, 1)};
    shot = {ARCH_BULLET, BuildQuadMesh(1.0f), MakeTexture({0, 255, 0, 255}, 1)};
    map = MakeGridFixture({
        "############",
        "#..........#",
        "#..........#",
        "#....#.....#",
        "#....#.....#",
        "#....#.....#",
        "#..........#",
        "############",
    });
    player = Player{};
    player.health = HEALTH_MAX;
    player.object.x = 525; /* far behind the wall, unseen */
    player.object.y = 325;
    player.noiseRadius = PLAYER_NOISE_QUIET;

    const char counter[] = "1 2";
    const char data[] = "125 175 126 175";
    ASSERT_TRUE(LoadEnemiesFromText(&guards, nullptr, &count, "c", counter, sizeof counter - 1, "d",
                                    data, sizeof data - 1));
    Enemy &g = guards[0];
    InitEnemy(&g, &player);
    g.map = &map;
    g.alert = &alert;
    g.object.archetype = &body;
    g.cone.object.archetype = &cone;
    g.bullet.object.archetype = &shot;
    g.state = ENEMY_RETURN; /* stands still: no path asked for, not yet walking */
    UpdateEnemy(&g);
  }

  void TearDown() override {
    FreeEnemies(&guards, &count);
    FreeGridFixture(&map);
    FreeArchetype(&body);
    FreeArchetype(&cone);
    FreeArchetype(&shot);
  }

  /* Draws the guard on black and reads the given world points back. */
  std::vector<TestPixel> DrawAndRead(std::initializer_list<std::pair<float, float>> points) {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    DrawEnemy(&guards[0]);
    std::vector<TestPixel> pixels;
    for (const auto &p : points)
      pixels.push_back(TestReadPixel(640 + (int)p.first, 360 - (int)p.second));
    TestEndFrame();
    return pixels;
  }

  Archetype body, cone, shot;
  TileMap map;
  Player player;
  GuardAlert alert = {};
  Enemy *guards = nullptr;
  int count = 0;
};

/* Grey from overlapping white strips at 0.2 each. */
bool Lit(const TestPixel &p) { return p.r > 40 && p.g > 40 && p.b > 40; }
bool Dark(const TestPixel &p) { return p.r < 8 && p.g < 8 && p.b < 8; }

TEST_F(EnemyDrawingTest, TheConeStopsAtWallsAndTheBodyLiesOnTop) {
  /* ahead before the wall (x 250 to 300), behind it, beside the fan, the body */
  std::vector<TestPixel> p = DrawAndRead({{215, 175}, {330, 175}, {125, 300}, {125, 175}});
  EXPECT_TRUE(Lit(p[0])) << int(p[0].r) << "," << int(p[0].g) << "," << int(p[0].b);
  EXPECT_TRUE(Dark(p[1])) << int(p[1].r);
  EXPECT_TRUE(Dark(p[2])) << int(p[2].r);
  EXPECT_GT(p[3].r, 200);
  EXPECT_LT(p[3].b, 50);
  /* a ray passing above the wall runs on: 200 units out at 40 degrees */
  std::vector<TestPixel> q = DrawAndRead({{125 + 200 * 0.766f, 175 + 200 * 0.643f}});
  EXPECT_FALSE(Dark(q[0]));
}

TEST_F(EnemyDrawingTest, AStunnedOrDeadGuardHasNoCone) {
  Enemy &g = guards[0];
  g.state = ENEMY_STUNNED;
  std::vector<TestPixel> p = DrawAndRead({{215, 175}, {125, 175}});
  EXPECT_TRUE(Dark(p[0]));
  EXPECT_GT(p[1].r, 200); /* still standing there */
  g.state = ENEMY_DEAD;
  g.object.transparency = 0; /* faded out */
  p = DrawAndRead({{215, 175}, {125, 175}});
  EXPECT_TRUE(Dark(p[0]));
  EXPECT_TRUE(Dark(p[1]));
}

TEST_F(EnemyDrawingTest, TheShotIsDrawnWhileItFlies) {
  Enemy &g = guards[0];
  g.bullet.active = true;
  g.bullet.object.stepX = 0;
  g.bullet.object.stepY = 0;
  g.bullet.object.x = 125;
  g.bullet.object.y = 325;
  UpdateEnemyBullet(&g);
  std::vector<TestPixel> p = DrawAndRead({{125, 325}});
  EXPECT_GT(p[0].g, 200);
  EXPECT_LT(p[0].r, 50);
  g.bullet.active = false;
  p = DrawAndRead({{125, 325}});
  EXPECT_TRUE(Dark(p[0]));
}

/* Drawing reads the guard and changes nothing of it, whatever its state,
   also a guard chasing a fallen player (the mission's end-of-frame steps
   send that one home). */
TEST_F(EnemyDrawingTest, DrawingLeavesTheGuardAsItWas) {
  Enemy &g = guards[0];
  g.bullet.active = true;
  for (EnemyState state : {ENEMY_PATROL, ENEMY_CHASE, ENEMY_STUNNED, ENEMY_DEAD}) {
    for (int health : {HEALTH_MAX, 0}) {
      SCOPED_TRACE(::testing::Message() << "state " << state << ", health " << health);
      g.state = state;
      g.stateTimer = 0.7;
      player.health = health;
      unsigned char before[sizeof(Enemy)];
      memcpy(before, &g, sizeof g);
      DrawAndRead({{125, 175}});
      EXPECT_EQ(memcmp(before, &g, sizeof g), 0);
    }
  }
}

}  // namespace
