/*******************************************************************************
 * test_enemy_drawing.cpp - drawing a guard: its cone of strips cut by walls,
 * its shot and its body
 *
 * Covers: the cone's strips brighten the floor ahead of the guard up to a
 *         wall and not behind it nor outside the fan; the body on top in the
 *         ordinary guard's half of the picture; no cone for a stunned or dead
 *         guard; a killed guard fading to a faint body that stays; the shot
 *         while it flies; drawing leaves the guard as it
 *         was; the drawn cone, read back, ends where the detection stops
 *         seeing, in reach and in width, near the guard and far, for a guard
 *         and the target, and where a wall cuts it.
 * Needs:  EnemyBehaviour, Vision, Enemy, GridFixture, EngineTestSupport
 *         (window, read-back pixels; the camera at the origin, so the world
 *         point (x, y) is the window pixel (640 + x, 360 - y)), GoogleTest.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "EngineTestSupport.h"
#include "GridFixture.h"
#include "TREngine.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/Vision.h"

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

/* A killed guard fades, in a quarter of a second, to a faint body that
   lies where he fell for the rest of the run (his colleagues find it, so
   the player sees it too): half-bright in his own colour, without a cone,
   ten seconds later as after the fade. */
TEST_F(EnemyDrawingTest, AKilledGuardLiesFaintWhereHeFell) {
  TRFrameRateControllerSetFixedStep(1);
  TRFrameRateControllerEnd(); /* every frame lasts 1/60 s */
  Enemy &g = guards[0];
  EnterEnemyState(&g, ENEMY_DEAD);
  std::vector<float> fade;
  for (int f = 0; f < 600; ++f) {
    UpdateEnemy(&g);
    TRFrameRateControllerEnd();
    if (f < 20) fade.push_back(g.object.transparency);
  }
  EXPECT_NEAR(fade[0], 1.0f - 2.0f / 60.0f, 1e-4f);
  EXPECT_GT(fade[15], ENEMY_BODY_TRANSPARENCY);
  EXPECT_EQ(fade[17], ENEMY_BODY_TRANSPARENCY);
  EXPECT_EQ(g.object.transparency, ENEMY_BODY_TRANSPARENCY);
  EXPECT_EQ(g.state, ENEMY_DEAD);
  std::vector<TestPixel> p = DrawAndRead({{125, 175}, {215, 175}});
  EXPECT_NEAR(p[0].r, 255 * ENEMY_BODY_TRANSPARENCY, 12) << int(p[0].r);
  EXPECT_LT(p[0].b, 20);
  EXPECT_TRUE(Dark(p[1])) << "no cone";
  TRFrameRateControllerSetFixedStep(0);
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

/* ---- the drawn cone against the detection --------------------------------- */

/* A guard's cone drawn with the mission's own strip picture settings (white
   strips here, so any strip shows), read back, and held against what the
   detection notices at the same points: where the drawn cone ends, at every
   distance and along every direction, the guard stops seeing. */
class ConeAgreementTest : public ::testing::Test {
 protected:
  /* An open yard of 40 x 30 cells with a short wall (column 12, rows 21 to
     23) 300 units in front of the guard's spot (300, 1100). */
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    cone = {ARCH_VISION_CONE, BuildQuadMesh(1.0f), MakeTexture({255, 255, 255, 255}, 1)};
    std::vector<std::string> art(30, std::string(40, '.'));
    for (auto &row : art) row[0] = row[39] = '#';
    art[0] = art[29] = std::string(40, '#');
    for (int row = 21; row <= 23; ++row) art[29 - row][12] = '#';
    map = MakeGridFixture(art);
    player = Player{};
    player.health = HEALTH_MAX;
    player.noiseRadius = 0; /* sight alone */
    guard = Enemy{};
    guard.object.x = 300;
    guard.object.y = 500;
    guard.object.scaleX = guard.object.scaleY = ENEMY_SIZE;
    guard.facingX = 1;
    guard.facingY = 0;
    guard.state = ENEMY_PATROL;
    guard.map = &map;
    guard.player = &player;
    guard.alert = &alert;
    guard.cone.object.archetype = &cone;
    guard.cone.object.transparency = 1;
  }

  void TearDown() override {
    FreeGridFixture(&map);
    FreeArchetype(&cone);
  }

  /* Draws the cone (not the body) around the camera (cx, cy) and keeps the
     frame. */
  void DrawCone(float cx, float cy) {
    UpdateVisionCone(&guard);
    camX = cx;
    camY = cy;
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(cx, cy);
    TRGfxSetRenderMode(TR_RENDER_NONE); /* the next drawing takes the camera */
    DrawGameObjectSegments(&guard.cone.object, guard.cone.rayTransforms, ENEMY_RAY_COUNT);
    frame = TestReadFrame(&width, &height);
    TestEndFrame();
  }

  /* The drawn cone covers the world point (x, y). */
  bool Lit(float x, float y) const {
    const int px = (int)std::lround(640 + x - camX), py = (int)std::lround(360 - (y - camY));
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const unsigned char *p = &frame[((size_t)py * width + px) * 4];
    return p[0] > 30 && p[1] > 30 && p[2] > 30;
  }

  /* The guard, as the frame left it, notices a player standing at (x, y). */
  bool Detects(float x, float y) {
    Enemy copy = guard;
    player.object.x = x;
    player.object.y = y;
    player.hitFlash = 0;
    DetectPlayer(&copy);
    return copy.state == ENEMY_ALERTED;
  }

  /* Along the direction at `degrees` from the facing: the last distance
     (from 1 to limit, in steps of one unit) the cone is drawn at, and the
     last one the guard sees at; each run counted from the guard out. */
  void ReachAlong(float degrees, float limit, float *drawn, float *seen) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    *drawn = *seen = 0;
    bool drawing = true, seeing = true;
    for (float r = 12; r <= limit; r += 1) {
      const float x = guard.object.x + r * dx, y = guard.object.y + r * dy;
      if (drawing && Lit(x, y)) {
        *drawn = r;
      } else {
        drawing = false;
      }
      if (seeing && Detects(x, y)) {
        *seen = r;
      } else {
        seeing = false;
      }
    }
  }

  /* At distance r: the widest angle either side of the facing (from 0 out,
     in steps of 0.05 degrees) the cone is drawn at and the guard sees at. */
  void WidthAt(float r, int side, float *drawn, float *seen) {
    *drawn = *seen = 0;
    bool drawing = true, seeing = true;
    for (float degrees = 0; degrees <= 90; degrees += 0.05f) {
      const float a = side * degrees * 3.14159265f / 180.0f;
      const float x = guard.object.x + r * std::cos(a), y = guard.object.y + r * std::sin(a);
      if (drawing && Lit(x, y)) {
        *drawn = degrees;
      } else {
        drawing = false;
      }
      if (seeing && Detects(x, y)) {
        *seen = degrees;
      } else {
        seeing = false;
      }
    }
  }

  Archetype cone;
  TileMap map;
  Player player;
  GuardAlert alert = {};
  Enemy guard;
  std::vector<unsigned char> frame;
  int width = 0, height = 0;
  float camX = 0, camY = 0;
};

/* Half a strip's width and a pixel: how far the drawn edge of the strips may
   lie from the edge the detection keeps. */
const float EDGE_SLACK = 3.5f + 1.5f;

TEST_F(ConeAgreementTest, AGuardSeesExactlyTheConeItIsDrawnWith) {
  const struct {
    const char *what;
    bool target;
    float camX;          /* the camera, so the cone fits the window */
    float reachLimit;    /* how far the reach is looked for */
    float widthRadii[4]; /* distances at which the width is measured */
  } cases[] = {
      {"a guard", false, 500, 800, {60, 150, 260, 340}},
      {"the target", true, 780, 900, {60, 150, 300, 440}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    guard.isTarget = c.target;
    guard.object.x = c.target ? 150 : 300;
    guard.object.y = 550; /* far from the wall: the open yard */
    DrawCone(c.camX, 550);
    /* the reach, straight ahead and off to either side */
    for (float degrees : {0.0f, 20.0f, -30.0f}) {
      SCOPED_TRACE(testing::Message() << "reach at " << degrees << " degrees");
      float drawn, seen;
      ReachAlong(degrees, c.reachLimit, &drawn, &seen);
      EXPECT_GT(drawn, 100);
      EXPECT_NEAR(seen, drawn, 2.0f);
    }
    /* the width, near the guard and far from it, on both sides */
    for (float r : c.widthRadii) {
      for (int side : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "width at " << r << ", side " << side);
        float drawn, seen;
        WidthAt(r, side, &drawn, &seen);
        EXPECT_GT(drawn, 20);
        const float apart = r * std::fabs(seen - drawn) * 3.14159265f / 180.0f;
        EXPECT_LE(apart, EDGE_SLACK) << "drawn to " << drawn << " degrees, seen to " << seen;
      }
    }
  }
}

TEST_F(ConeAgreementTest, AWallCutsTheDrawnConeAndTheSightAlike) {
  guard.object.x = 300;
  guard.object.y = 1100; /* the wall's face is 300 ahead, at x 600 */
  DrawCone(500, 1100);
  for (float degrees : {0.0f, 4.0f, -4.0f, 25.0f}) {
    SCOPED_TRACE(testing::Message() << degrees << " degrees");
    float drawn, seen;
    ReachAlong(degrees, 800, &drawn, &seen);
    EXPECT_NEAR(seen, drawn, 2.0f);
    if (degrees == 0.0f) {
      EXPECT_NEAR(seen, 300, 2.0f);
    }
  }
}

}  // namespace
