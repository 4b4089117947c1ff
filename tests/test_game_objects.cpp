/*******************************************************************************
 * test_game_objects.cpp - the sprite record, quad meshes, the mission
 * archetype table, the transform helpers and the three drawing routines.
 *
 * Drawing is checked on read-back pixels of the engine window: small fixture
 * textures made in memory are drawn with the camera at the origin, so the
 * world point (x, y) is the window pixel (640 + x, 360 - y).
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "shell/GameObject.h"
#include "shell/ResourcePaths.h"
#include "shell/Shot.h"

namespace {

/* World point to window pixel with the camera at the origin. */
int PixelX(float worldX) { return static_cast<int>(640.0f + worldX); }
int PixelY(float worldY) { return static_cast<int>(360.0f - worldY); }

/* Every pixel of the frame equals the colour. */
::testing::AssertionResult FrameIs(Rgb want) {
  int x = 0, y = 0;
  if (CountPixelsUnlike(want, 2, &x, &y) == 0) return ::testing::AssertionSuccess();
  return PixelIs(x, y, want);
}

const Rgb BACKGROUND = {51, 102, 153}; /* clear colour (0.2, 0.4, 0.6) */
const Rgb RED = {255, 0, 0};

class GameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    TRGfxSetCamPosition(0.0f, 0.0f);
    TRGfxSetRenderMode(TR_RENDER_NONE); /* the camera reaches the next bind */
    SetBackground(BACKGROUND);
  }

  void TearDown() override {
    for (TRGfxTexture *t : textures) TRGfxTextureUnload(t);
    for (TRGfxVertexList *m : meshes) TRGfxMeshFree(m);
  }

  static void SetBackground(Rgb c) {
    TRGfxSetBackgroundColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
  }

  TRGfxTexture *Texture(const std::vector<Rgb> &texels, int width, int height) {
    textures.push_back(MakeTexture(texels, width, height));
    return textures.back();
  }
  TRGfxVertexList *Quad(float spanU, float spanV = 1.0f) {
    meshes.push_back(BuildQuadMeshUV(spanU, spanV));
    return meshes.back();
  }

  /* An object of the given archetype and size, placed at (x, y). */
  static GameObject Sprite(Archetype *archetype, float x, float y, float w, float h) {
    GameObject o;
    SetUpGameObject(&o, archetype, w, h);
    o.x = x;
    o.y = y;
    BuildObjectTransform(&o);
    return o;
  }

  std::vector<TRGfxTexture *> textures;
  std::vector<TRGfxVertexList *> meshes;
};

/* ---- quad meshes ---------------------------------------------------------- */

/* The quad's top shows the top of the picture, its left the left; the spans
   cut the picture from its top-left corner. */
TEST_F(GameObjectTest, QuadShowsPictureUprightAndCutsBySpan) {
  const Rgb TL = {255, 0, 0}, TR = {0, 255, 0}, BL = {0, 0, 255}, BR = {255, 255, 255};
  TRGfxTexture *picture = Texture({TL, TR, BL, BR}, 2, 2);
  struct Case {
    float spanU, spanV;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {1.0f, 1.0f, TL, TR, BL, BR},
      {0.5f, 1.0f, TL, TL, BL, BL}, /* left column only */
      {1.0f, 0.5f, TL, TR, TL, TR}, /* top row only     */
      {0.5f, 0.5f, TL, TL, TL, TL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "span " << c.spanU << " x " << c.spanV);
    Archetype arch = {0, Quad(c.spanU, c.spanV), picture};
    GameObject o = Sprite(&arch, 0.0f, 0.0f, 200.0f, 200.0f);
    TestBeginFrame();
    DrawGameObject(&o);
    EXPECT_TRUE(PixelIs(PixelX(-50), PixelY(50), c.topLeft));
    EXPECT_TRUE(PixelIs(PixelX(50), PixelY(50), c.topRight));
    EXPECT_TRUE(PixelIs(PixelX(-50), PixelY(-50), c.bottomLeft));
    EXPECT_TRUE(PixelIs(PixelX(50), PixelY(-50), c.bottomRight));
    EXPECT_TRUE(PixelIs(PixelX(-110), PixelY(0), BACKGROUND)); /* 200 wide, not more */
    EXPECT_TRUE(PixelIs(PixelX(0), PixelY(110), BACKGROUND));
    TestEndFrame();
  }
}

/* ---- drawing -------------------------------------------------------------- */

/* Transparency scales the sprite's cover: 0 leaves the background as it was. */
TEST_F(GameObjectTest, TransparencyBlendsOverBackground) {
  Archetype arch = {0, Quad(1.0f), Texture({RED}, 1, 1)};
  struct Case {
    float transparency;
    Rgb want;
  } cases[] = {
      {0.0f, BACKGROUND},
      {0.5f, {153, 51, 77}},
      {1.0f, RED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "transparency " << c.transparency);
    GameObject o = Sprite(&arch, 100.0f, -60.0f, 80.0f, 40.0f);
    o.transparency = c.transparency;
    TestBeginFrame();
    DrawGameObject(&o);
    EXPECT_TRUE(PixelIs(PixelX(100), PixelY(-60), c.want));
    EXPECT_TRUE(PixelIs(PixelX(135), PixelY(-45), c.want));
    EXPECT_TRUE(PixelIs(PixelX(145), PixelY(-60), BACKGROUND)); /* outside the 80 x 40 */
    if (c.transparency == 0.0f) {
      EXPECT_TRUE(FrameIs(BACKGROUND));
    }
    TestEndFrame();
  }
}

/* The texture offset picks the frame of a five-frame sheet, and offsets of 1
   and more wrap back to the first frames. */
TEST_F(GameObjectTest, TextureOffsetPicksFrameAndWraps) {
  const Rgb frames[5] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
  Archetype arch = {0, Quad(0.2f),
                    Texture({frames[0], frames[1], frames[2], frames[3], frames[4]}, 5, 1)};
  struct Case {
    float offsetU;
    int frame;
  } cases[] = {{0.0f, 0}, {0.2f, 1}, {0.4f, 2}, {0.8f, 4}, {1.0f, 0}, {1.4f, 2}, {2.6f, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offsetU);
    GameObject o = Sprite(&arch, 0.0f, 0.0f, 100.0f, 100.0f);
    o.texOffsetU = c.offsetU;
    TestBeginFrame();
    DrawGameObject(&o);
    for (float x : {-45.0f, -20.0f, 0.0f, 20.0f, 45.0f})
      EXPECT_TRUE(PixelIs(PixelX(x), PixelY(0), frames[c.frame])) << "at x " << x;
    TestEndFrame();
  }
}

/* The additive variant adds the sprite's light (times its transparency) to
   what lies below; the plain draw covers it. */
TEST_F(GameObjectTest, AdditiveDrawBrightensBackground) {
  const Rgb grey = {64, 64, 64};
  SetBackground(grey);
  Archetype arch = {0, Quad(1.0f), Texture({{128, 64, 0}}, 1, 1)};
  struct Case {
    bool additive;
    float transparency;
    Rgb want;
  } cases[] = {
      {false, 1.0f, {128, 64, 0}},
      {true, 1.0f, {192, 128, 64}},
      {true, 0.5f, {128, 96, 64}},
      {true, 0.0f, grey},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.additive ? "additive " : "alpha ") << c.transparency);
    GameObject o = Sprite(&arch, -200.0f, 100.0f, 60.0f, 60.0f);
    o.transparency = c.transparency;
    TestBeginFrame();
    if (c.additive) DrawGameObjectAdditive(&o);
    else DrawGameObject(&o);
    EXPECT_TRUE(PixelIs(PixelX(-200), PixelY(100), c.want));
    EXPECT_TRUE(PixelIs(PixelX(-240), PixelY(100), grey));
    TestEndFrame();
  }
}

/* A segment is drawn with its own transform at transparency 0.2, whatever
   the object's transparency and transform say. */
TEST_F(GameObjectTest, SegmentDrawsFaintlyWithItsOwnTransform) {
  const Rgb black = {0, 0, 0};
  SetBackground(black);
  Archetype arch = {0, Quad(1.0f), Texture({RED}, 1, 1)};
  TRMtx33 segment;
  TRMtx33Scale(&segment, 100.0f, 30.0f);
  TRMtx33TransApply(&segment, &segment, 300.0f, 50.0f);
  for (float transparency : {0.0f, 0.6f, 1.0f}) {
    SCOPED_TRACE(::testing::Message() << "object transparency " << transparency);
    GameObject o = Sprite(&arch, -300.0f, 0.0f, 100.0f, 100.0f);
    o.transparency = transparency;
    TestBeginFrame();
    DrawGameObjectSegment(&o, &segment);
    EXPECT_TRUE(PixelIs(PixelX(300), PixelY(50), {51, 0, 0}));
    EXPECT_TRUE(PixelIs(PixelX(340), PixelY(60), {51, 0, 0}));
    EXPECT_TRUE(PixelIs(PixelX(300), PixelY(75), black)); /* 30 high */
    EXPECT_TRUE(PixelIs(PixelX(-300), PixelY(0), black)); /* object's own place stays empty */
    TestEndFrame();
  }
}

/* Drawing sets its own tint and blend mode: whatever the previous draw left
   behind in the texture program does not leak into the sprite. */
TEST_F(GameObjectTest, DrawResetsTintAndBlendMode) {
  Archetype arch = {0, Quad(1.0f), Texture({RED}, 1, 1)};
  GameObject o = Sprite(&arch, 0.0f, 0.0f, 50.0f, 50.0f);
  o.transparency = 0.5f;
  TestBeginFrame();
  TRGfxSetRenderMode(TR_RENDER_TEXTURE);
  TRGfxSetTintColor(0.0f, 0.0f, 0.0f, 0.0f);
  TRGfxSetBlendMode(TR_BLEND_NONE);
  TRGfxSetPosition(500.0f, 500.0f);
  DrawGameObject(&o);
  EXPECT_TRUE(PixelIs(PixelX(0), PixelY(0), {153, 51, 77}));
  TestEndFrame();
}

/* An object whose owner never built its transform, or that has no picture,
   draws nothing and does not fail. */
TEST_F(GameObjectTest, UnbuiltOrPictureLessObjectDrawsNothing) {
  Archetype arch = {0, Quad(1.0f), Texture({RED}, 1, 1)};
  Archetype noPicture = {0, Quad(1.0f), nullptr};
  GameObject unbuilt;
  SetUpGameObject(&unbuilt, &arch, 100.0f, 100.0f); /* transform all zero */
  GameObject pictureLess = Sprite(&noPicture, 0.0f, 0.0f, 300.0f, 300.0f);
  GameObject noArchetype = Sprite(nullptr, 0.0f, 0.0f, 300.0f, 300.0f);
  TestBeginFrame();
  DrawGameObject(&unbuilt);
  DrawGameObjectAdditive(&unbuilt);
  DrawGameObject(&pictureLess);
  DrawGameObject(&noArchetype);
  EXPECT_TRUE(FrameIs(BACKGROUND));
  TestEndFrame();
}

/* ---- transforms ----------------------------------------------------------- */

TEST_F(GameObjectTest, StaticTransformIsScaleThenTranslation) {
  struct Case {
    float x, y, w, h, atX, atY;
    bool at;
  } cases[] = {
      {100.0f, -50.0f, 40.0f, 20.0f, 0, 0, false},
      {0.0f, 0.0f, 1285.0f, 725.0f, 0, 0, false},
      {7.0f, 9.0f, 50.0f, 25.0f, -340.0f, 260.0f, true}, /* placed at a given point */
  };
  for (const Case &c : cases) {
    GameObject o;
    SetUpGameObject(&o, nullptr, c.w, c.h);
    o.x = c.x;
    o.y = c.y;
    if (c.at) BuildObjectTransformAt(&o, c.atX, c.atY);
    else BuildObjectTransform(&o);
    const float tx = c.at ? c.atX : c.x, ty = c.at ? c.atY : c.y;
    const float want[3][3] = {{c.w, 0, tx}, {0, c.h, ty}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(o.transform.m[r][k], want[r][k]) << r << k;
  }
}

TEST(GameObjectRecords, SetUpAndShotRestingState) {
  Archetype arch = {ARCH_BULLET, nullptr, nullptr};
  GameObject o;
  std::memset(&o, 0x5A, sizeof(o));
  SetUpGameObject(&o, &arch, 30.0f, 40.0f);
  EXPECT_EQ(o.archetype, &arch);
  EXPECT_EQ(o.scaleX, 30.0f);
  EXPECT_EQ(o.scaleY, 40.0f);
  EXPECT_EQ(o.transparency, 1.0f);
  EXPECT_EQ(o.x, 0.0f);
  EXPECT_EQ(o.texOffsetU, 0.0f);
  EXPECT_EQ(o.timer, 0.0);
  EXPECT_EQ(o.cornerCells[7], 0);
  EXPECT_EQ(o.transform.m[2][2], 0.0f); /* not drawable until built */

  Bullet shot;
  std::memset(&shot, 0x5A, sizeof(shot));
  InitBullet(&shot, &arch, 125.0f, 75.0f);
  EXPECT_FALSE(shot.active);
  EXPECT_EQ(shot.pierceState, 1);
  EXPECT_EQ(shot.mode, SHOT_NORMAL);
  EXPECT_EQ(shot.shotTimer, 0.0f);
  EXPECT_EQ(shot.object.archetype, &arch);
  EXPECT_EQ(shot.object.x, 125.0f);
  EXPECT_EQ(shot.object.y, 75.0f);
  EXPECT_EQ(shot.object.scaleX, 20.0f);
  EXPECT_EQ(shot.object.scaleY, 20.0f);
  EXPECT_EQ(shot.object.radius, 20.0f);
  EXPECT_EQ(shot.object.transparency, 1.0f);
  EXPECT_EQ(shot.object.stepX, 0.0f);
  EXPECT_EQ(shot.object.boxMaxX, 0.0f);
  EXPECT_EQ(shot.rotation.m[0][0], 1.0f);
  EXPECT_EQ(shot.rotation.m[0][1], 0.0f);
  EXPECT_EQ(SHOT_PIERCING, 2);
  EXPECT_EQ(SHOT_EXPLOSIVE, 3);
}

/* ---- the mission table ---------------------------------------------------- */

/* Eleven entries in id order, each with its picture and a quad of its U span.
   The spans are measured by drawing each entry's quad over a ten-column
   fixture: a span S shows columns 0 to 10 S - 1. */
TEST_F(GameObjectTest, ArchetypeTableHasElevenEntriesWithTheirPicturesAndSpans) {
  struct Entry {
    int id;
    const char *file;
    float span;
  } entries[ARCHETYPE_COUNT] = {
      {ARCH_PLAYER, "Player3.png", 0.2f},
      {ARCH_ENEMY, "Enemy.png", 0.5f},
      {ARCH_BUILDING, "Build.png", 1.0f},
      {ARCH_BULLET, "Bullet.png", 1.0f},
      {ARCH_ITEMS, "Items.png", 0.5f},
      {ARCH_VISION_CONE, "VisionCone.png", 1.0f},
      {ARCH_TRAJECTORY, "Trajectory.png", 1.0f},
      {ARCH_DETECTED, "Detected.png", 1.0f},
      {ARCH_DAMAGE, "Damage.png", 1.0f},
      {ARCH_BOMB_GUIDE, "Bomb_Guide.png", 0.5f},
      {ARCH_BLACK_SCREEN, "BlackScreen.png", 1.0f},
  };
  ASSERT_EQ(ARCHETYPE_COUNT, 11);
  std::vector<Rgb> columns;
  for (int i = 0; i < 10; ++i) columns.push_back({i * 25, 255 - i * 25, (i * 70) % 256});
  TRGfxTexture *ruler = Texture(columns, 10, 1);

  Archetype *table = BuildArchetypeTable();
  ASSERT_NE(table, nullptr);
  for (const Entry &e : entries) {
    SCOPED_TRACE(e.file);
    Archetype *a = &table[e.id];
    EXPECT_EQ(a->kind, e.id);
    ASSERT_NE(a->mesh, nullptr);
    EXPECT_EQ(a->mesh->vertexCount, 6u);
    const std::string path = std::string(RES_IMG) + e.file;
    ASSERT_EQ(access(path.c_str(), R_OK), 0) << "the picture is part of the game";
    ASSERT_NE(a->texture, nullptr);
    EXPECT_STREQ(a->texture->name, path.c_str());
    EXPECT_TRUE(TestTextureHoldsPicture(a->texture, path.c_str()))
        << "picture present but not loaded";

    TRGfxTexture *own = a->texture;
    a->texture = ruler;
    GameObject o = Sprite(a, 0.0f, 0.0f, 1000.0f, 50.0f);
    TestBeginFrame();
    DrawGameObject(&o);
    const int lastColumn = static_cast<int>(e.span * 10.0f + 0.5f) - 1;
    EXPECT_TRUE(PixelIs(PixelX(-495), PixelY(0), columns[0]));
    EXPECT_TRUE(PixelIs(PixelX(495), PixelY(0), columns[lastColumn]));
    TestEndFrame();
    a->texture = own;
  }
  FreeArchetypeTable(&table);
  EXPECT_EQ(table, nullptr);
  FreeArchetypeTable(&table); /* a second release is harmless */
}

/* A record of a screen's own: loaded, drawn, released, and released again. */
TEST_F(GameObjectTest, OwnArchetypeRecordReleasesOnce) {
  Archetype record;
  LoadArchetype(&record, 3, RES_IMG "NoSuchPicture.png", 0.5f);
  EXPECT_EQ(record.kind, 3);
  ASSERT_NE(record.mesh, nullptr);
  GameObject o = Sprite(&record, 0.0f, 0.0f, 100.0f, 100.0f);
  TestBeginFrame();
  DrawGameObject(&o); /* a missing picture shows nothing */
  EXPECT_TRUE(FrameIs(BACKGROUND));
  TestEndFrame();
  FreeArchetype(&record);
  EXPECT_EQ(record.mesh, nullptr);
  EXPECT_EQ(record.texture, nullptr);
  FreeArchetype(&record);
  TestBeginFrame();
  DrawGameObject(&o); /* drawing a released record is harmless */
  EXPECT_TRUE(FrameIs(BACKGROUND));
  TestEndFrame();
}

}  // namespace
