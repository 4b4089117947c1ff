/*******************************************************************************
 * test_player.cpp - the player's firing and reload, regeneration, the sprint
 * footsteps and noise (the ring growing and shrinking over time, a broken
 * sprint as loud, the ring drawn as far as guards hear), what the movement
 * step shows (the noise ring, the throw target), the aim from the cursor (at
 * the centre and in full screen) and the set-up, frame by frame on the fixed
 * clock with scripted keys and mouse.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "SoundTestSupport.h"
#include "MissionFixtures.h"
#include "TREngine.h"
#include "enemies/Vision.h"
#include "shell/Audio.h"
#include "shell/GameClock.h"
#include "shell/ScriptedRun.h"
#include "world/MapCollision.h"
#include "world/Player.h"

namespace {

/* The game's sound system runs for every test here, started before the first
   as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

/* A player on a map of its own, with the mission's other objects. */
struct World {
  Archetype *table = nullptr;
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  Item *items = nullptr;
  int wallCount = 0, itemCount = 0;
  Player player = {};
  AimLine aim = {};
  GameObject flash = {}, guide = {};

  explicit World(const std::string &text) {
    table = BuildArchetypeTable();
    EXPECT_TRUE(LoadTileMapFromText("fixture", text.data(), text.size(), table, &map, &walls,
                                    &wallCount, &items, &itemCount));
    player.object.archetype = &table[ARCH_PLAYER];
    player.shot.object.archetype = &table[ARCH_BULLET];
    aim.object.archetype = &table[ARCH_TRAJECTORY];
    SetUpGameObject(&flash, &table[ARCH_DETECTED], 1285, 725);
    SetUpGameObject(&guide, &table[ARCH_BOMB_GUIDE], 250, 250);
    player.hitFlashOverlay = &flash;
    player.bombGuide = &guide;
    player.mapRows = &map.rows;
    player.mapWidth = &map.width;
    player.mapHeight = &map.height;
    SetUpPlayer(&player, &aim);
    EXPECT_TRUE(PlacePlayerAtStart(&player, &map));
    player.ammo = 8;
    TestReleaseAllKeys();
    TestSetCursor(640, 360);
  }
  ~World() {
    FreeTileMap(&map, &walls, &wallCount, &items, &itemCount);
    FreeArchetypeTable(&table);
    TestReleaseAllKeys();
  }

  /* One frame of the player's two steps (and the shot against the map) on
     the fixed clock: 1/60 s a frame, game time stepped first as the mission
     frame steps it. */
  void Frame() {
    TRFrameRateControllerStart();
    StepGameClock(false);
    TRInputUpdate();
    UpdatePlayerAim(&player, &aim);
    UpdatePlayerMovement(&player);
    UpdateShotAgainstMap(&player.shot, &map);
    TRFrameRateControllerEnd();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

/* 20 x 3 cells: a corridor in row 1 with the start in column 1. */
const char CORRIDOR[] =
    "20 3\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";

/* The corridor with walls across it in columns 3 and 6. */
const char TWO_WALLS[] =
    "10 3\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 2 0 1 0 0 1 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";

bool SameChannel(SoundChannel a, SoundChannel b) {
  return a.system == b.system && a.index == b.index && a.generation == b.generation;
}

/* What the effect channel started most recently plays. */
const Sound *EffectChannelSound() {
  if (gSoundSystem == nullptr || gEffectChannel.system == nullptr) return nullptr;
  return gSoundSystem->voices[gEffectChannel.index].sound;
}

void StartTest() {
  ASSERT_TRUE(TestStartEngine());
  ASSERT_TRUE(gSoundSystem != nullptr && gSoundSystem->started)
      << "the tests run with a sound device (SDL's dummy driver)";
}

TEST(Player, FiringWithoutRoundsDoesNothing) {
  StartTest();
  World w(CORRIDOR);
  w.player.ammo = 0;
  TestSetCursor(900, 360);
  TestSetKey(TR_KEY_RBUTTON, true);
  w.Frame();
  const SoundChannel before = gEffectChannel;
  TestSetKey(TR_KEY_LBUTTON, true);
  w.Frame();
  EXPECT_FALSE(w.player.shot.active);
  EXPECT_EQ(w.player.shotCooldown, 0);
  EXPECT_EQ(w.player.ammo, 0);
  EXPECT_TRUE(SameChannel(before, gEffectChannel)) << "no sound";
}

TEST(Player, AShotThenThreeSecondsWithoutAimingThenOneReloadSound) {
  StartTest();
  World w(CORRIDOR);
  TestSetCursor(900, 360);
  TestSetKey(TR_KEY_RBUTTON, true);
  w.Frame();
  EXPECT_FLOAT_EQ(w.aim.object.transparency, 1.0f) << "the aiming line shows";
  EXPECT_NEAR(w.aim.length, 950.0f - 75.0f, 0.01f);
  TestSetKey(TR_KEY_LBUTTON, true);
  w.Frame();
  ASSERT_TRUE(w.player.shot.active);
  EXPECT_EQ(w.player.ammo, 7);
  EXPECT_EQ(EffectChannelSound(), gShotSound);
  EXPECT_NEAR(w.player.shot.object.stepX, 1000.0f / 60.0f, 0.001f);
  EXPECT_FLOAT_EQ(w.player.shot.object.stepY, 0.0f);
  TestSetKey(TR_KEY_LBUTTON, false);

  std::vector<int> soundFrames;
  int clearedAt = -1;
  for (int frame = 1; frame <= 200; ++frame) {
    TestSetKey(TR_KEY_LBUTTON, frame % 20 == 0); /* clicking on, right button held */
    const SoundChannel before = gEffectChannel;
    w.Frame();
    if (!SameChannel(before, gEffectChannel)) soundFrames.push_back(frame);
    if (frame < 179) {
      ASSERT_EQ(w.player.shotCooldown, 1) << frame;
      ASSERT_FLOAT_EQ(w.aim.object.transparency, 0.0f)
          << "no aiming line while reloading, frame " << frame;
    }
    if (clearedAt < 0 && !w.player.shotCooldown) clearedAt = frame;
  }
  EXPECT_GE(clearedAt, 179);
  EXPECT_LE(clearedAt, 181);
  ASSERT_EQ(soundFrames.size(), 2u) << "the reload sound, then the next shot";
  EXPECT_EQ(soundFrames[0], clearedAt);
  EXPECT_EQ(w.player.ammo, 6) << "a click after the reload fires again";
}

TEST(Player, RegenerationAddsThreeEveryTimeAndNeverPassesFull) {
  StartTest();
  World w(CORRIDOR);
  w.player.clocks.nextRegenTime = 0.0;
  w.player.health = 98;
  w.Frame();
  EXPECT_EQ(w.player.health, 100);
  w.Frames(500);
  EXPECT_EQ(w.player.health, 100);

  w.player.health = 50;
  w.player.clocks.nextRegenTime = GameTime() + PLAYER_REGEN_INTERVAL; /* 450 frames from now */
  w.Frames(450);
  EXPECT_EQ(w.player.health, 50);
  w.Frames(2);
  EXPECT_EQ(w.player.health, 53);
  w.Frames(10);
  EXPECT_EQ(w.player.health, 53);
}

TEST(Player, SprintingFootstepsComeEveryTwentySixthFrameOnlyWhileMoving) {
  StartTest();
  World w(CORRIDOR);
  w.player.clocks.footstepFrames = 0;
  TestSetKey(TR_KEY_LSHIFT, true);
  for (int frame = 1; frame <= 60; ++frame) {
    const SoundChannel before = gEffectChannel;
    w.Frame();
    ASSERT_TRUE(SameChannel(before, gEffectChannel)) << "sprinting on the spot, frame " << frame;
  }
  EXPECT_FLOAT_EQ(w.player.noiseRadius, PLAYER_NOISE_QUIET);

  w.player.clocks.footstepFrames = 0;
  const float startX = w.player.object.x;
  TestSetKey('D', true);
  std::vector<int> steps;
  for (int frame = 1; frame <= 140; ++frame) {
    const SoundChannel before = gEffectChannel;
    w.Frame();
    if (!SameChannel(before, gEffectChannel)) {
      steps.push_back(frame);
      EXPECT_EQ(EffectChannelSound(), gFootstepSound);
    }
  }
  EXPECT_EQ(steps, (std::vector<int>{27, 53, 79, 105, 131}));
  EXPECT_NEAR(w.player.object.x - startX, 140 * 170.0f / 60.0f, 0.1f);
}

/* Aiming stops the movement step, which grows the ring: the ring shrinks
   while aiming at its rate (175 units a second) and still shows; a player
   who falls is quiet at once. */
TEST(Player, TheNoiseRingShrinksWhileAimingAndIsGoneWhenThePlayerFalls) {
  StartTest();
  World w(CORRIDOR);
  TestSetKey(TR_KEY_LSHIFT, true);
  TestSetKey('D', true);
  w.Frames(30);
  EXPECT_NEAR(w.player.noiseRadius, PLAYER_NOISE_QUIET + 30 * 350.0f / 60.0f, 0.01f);
  const float loud = w.player.noiseRadius;
  TestSetKey(TR_KEY_RBUTTON, true); /* aiming: the movement step does not run */
  w.Frame();
  EXPECT_NEAR(w.player.noiseRadius, loud - 175.0f / 60.0f, 0.01f);
  EXPECT_TRUE(w.player.noiseRingShows);
  w.Frames(5);
  EXPECT_NEAR(w.player.noiseRadius, loud - 6 * 175.0f / 60.0f, 0.01f);

  TestSetKey(TR_KEY_RBUTTON, false);
  w.Frames(30);
  EXPECT_GT(w.player.noiseRadius, loud);
  w.player.health = 0;
  w.Frame();
  EXPECT_FLOAT_EQ(w.player.noiseRadius, PLAYER_NOISE_QUIET);
  EXPECT_FALSE(w.player.noiseRingShows);
}

/* A sprint broken one frame in five (by a still frame, or by a frame of
   aiming) is as loud as an unbroken one: the ring grows while the player
   sprints and shrinks only over time, never back to quiet at once. The ring
   is drawn as far out as the guards hear: a guard just inside it hears the
   player, one just outside does not. */
TEST(Player, AFeatheredSprintIsHeardAsFarAsItsRingIsDrawn) {
  StartTest();
  const struct {
    const char *what;
    unsigned int key; /* held, or let go, on the fifth frame */
    bool held;
  } cases[] = {
      {"one still frame in five", 'D', false},
      {"one frame of aiming in five", TR_KEY_RBUTTON, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    World w(CORRIDOR);
    TestSetKey(TR_KEY_LSHIFT, true);
    int quietFrames = 0; /* frames after the first that fell back to quiet */
    for (int frame = 1; frame <= 120; ++frame) {
      const bool broken = frame % 5 == 0;
      TestSetKey('D', !(broken && c.key == 'D'));
      if (c.key != 'D') TestSetKey(c.key, broken);
      w.Frame();
      if (frame > 1 && w.player.noiseRadius <= PLAYER_NOISE_QUIET) ++quietFrames;
    }
    EXPECT_EQ(quietFrames, 0);
    EXPECT_GT(w.player.noiseRadius, 300.0f);
    EXPECT_TRUE(w.player.noiseRingShows);

    /* the drawn ring's outer edge, along the corridor from the player */
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(w.player.object.x, w.player.object.y);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    DrawPlayerMovementPictures(&w.player);
    int edge = 0;
    for (int x = 640; x < 1280; ++x)
      if (TestReadPixel(x, 360).b > 60) edge = x - 640;
    TestEndFrame();
    const float reach = PlayerHearingReach(&w.player);
    EXPECT_NEAR(edge, reach, 1.5f);

    /* a guard along the corridor, its back to the player */
    for (float offset : {-3.0f, 3.0f}) {
      Enemy guard = {};
      guard.object.x = w.player.object.x + reach + offset;
      guard.object.y = w.player.object.y;
      guard.facingX = 1;
      guard.state = ENEMY_PATROL;
      guard.map = &w.map;
      guard.player = &w.player;
      UpdateVisionCone(&guard);
      DetectPlayer(&guard);
      EXPECT_EQ(guard.state == ENEMY_ALERTED, offset < 0)
          << "a guard " << offset << " off the ring";
      w.player.hitFlash = 0;
    }

    /* standing: the ring dies away over time, not at once */
    const float loud = w.player.noiseRadius;
    TestReleaseAllKeys();
    w.Frames(30);
    EXPECT_LT(w.player.noiseRadius, loud - 40.0f);
    EXPECT_GT(w.player.noiseRadius, loud - 140.0f);
    TestReleaseAllKeys();
  }
}

/* The movement step keeps what it shows (the noise ring of a sprint, the
   bomb guide at the throw target) for the mission draw, and shows nothing
   in a frame it does not move the player. */
TEST(Player, TheMovementStepShowsTheNoiseRingAndTheThrowTargetForTheDraw) {
  StartTest();
  World w(CORRIDOR);
  const Rgb TARGET = {255, 0, 0}, RING = {0, 0, 255};
  TRGfxTextureUnload(w.table[ARCH_BOMB_GUIDE].texture);
  w.table[ARCH_BOMB_GUIDE].texture = MakeSplitTexture(TARGET, RING);
  const auto drawn = [&](int x, int y) {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(w.player.object.x, w.player.object.y);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    DrawPlayerMovementPictures(&w.player);
    TestPixel p = TestReadPixel(x, y);
    TestEndFrame();
    return p;
  };

  TestSetKey(TR_KEY_LSHIFT, true);
  TestSetKey('D', true);
  w.Frames(10);
  ASSERT_TRUE(w.player.noiseRingShows);
  EXPECT_FALSE(w.player.throwTargetShows);
  EXPECT_FLOAT_EQ(w.player.noiseRing.texOffsetU, 0.5f);
  EXPECT_NEAR(w.player.noiseRing.transparency, 0.75f, 1e-6f);
  /* where the player stands after this frame's step */
  EXPECT_FLOAT_EQ(w.player.noiseRing.transform.m[0][2], w.player.object.x);
  TestPixel ring = drawn(640, 360);
  EXPECT_GT(ring.b, 150);
  EXPECT_LT(ring.r, 20);

  /* Aiming: the movement step does not run, the throw target does not
     show; the ring shrinks away over the next frames, no longer shown once
     it is quiet. */
  TestSetKey(TR_KEY_RBUTTON, true);
  w.Frame();
  EXPECT_TRUE(w.player.noiseRingShows);
  EXPECT_FALSE(w.player.throwTargetShows);
  w.Frames(30);
  EXPECT_FALSE(w.player.noiseRingShows);
  EXPECT_LT(drawn(640, 360).b, 20);
  TestReleaseAllKeys();

  /* Space with a throwable: the target follows the cursor. */
  w.player.inventoryCount = 1;
  TestSetCursor(900, 360);
  TestSetKey(TR_KEY_SPACE, true);
  w.Frame();
  TestSetKey(TR_KEY_SPACE, false);
  ASSERT_TRUE(w.player.throwTargetShows);
  EXPECT_FALSE(w.player.noiseRingShows);
  EXPECT_FLOAT_EQ(w.player.throwTarget.m[0][2], w.player.object.x + 260.0f);
  TestPixel target = drawn(900, 360), beside = drawn(900 + 130, 360);
  EXPECT_GT(target.r, 200);
  EXPECT_LT(target.b, 20);
  EXPECT_LT(beside.r, 20);
}

TEST(Player, ACursorOnTheScreenCentreKeepsTheLastAim) {
  StartTest();
  World w(CORRIDOR);
  w.Frame();
  EXPECT_FLOAT_EQ(w.player.aimDirX, 1.0f) << "a run starts facing right";
  EXPECT_FLOAT_EQ(w.player.aimDirY, 0.0f);
  TestSetCursor(640, 100);
  w.Frame();
  EXPECT_FLOAT_EQ(w.player.aimDirX, 0.0f);
  EXPECT_FLOAT_EQ(w.player.aimDirY, 1.0f);
  TestSetCursor(640, 360);
  TestSetKey(TR_KEY_RBUTTON, true);
  w.Frame();
  TestSetKey(TR_KEY_LBUTTON, true);
  w.Frame();
  EXPECT_FLOAT_EQ(w.player.aimDirX, 0.0f);
  EXPECT_FLOAT_EQ(w.player.aimDirY, 1.0f);
  ASSERT_TRUE(w.player.shot.active);
  EXPECT_FLOAT_EQ(w.player.shot.object.stepX, 0.0f);
  EXPECT_NEAR(w.player.shot.object.stepY, 1000.0f / 60.0f, 0.001f);
  EXPECT_FLOAT_EQ(w.player.facing.m[1][0], 1.0f) << "facing up";
}

TEST(Player, InFullScreenTheAimUsesTheCursorExactlyOnce) {
  StartTest();
  World w(CORRIDOR);
  const float savedX = gTRSysScaleX, savedY = gTRSysScaleY;
  gTRSysScaleX = 1.5f; /* a 1920 x 1080 screen */
  gTRSysScaleY = 1.5f;
  const int points[][2] = {{641, 100}, {0, 0}, {1279, 719}, {977, 363}};
  for (const auto &p : points) {
    TestSetCursor(ScriptClientPixel(p[0], 1.5f), ScriptClientPixel(p[1], 1.5f));
    w.Frame();
    EXPECT_EQ(w.player.mouseScreenX, p[0]);
    EXPECT_EQ(w.player.mouseScreenY, p[1]);
  }
  TestSetCursor(960, 180); /* client pixels: 640, 120 on the design screen */
  w.Frame();
  EXPECT_EQ(w.player.mouseScreenX, 640);
  EXPECT_EQ(w.player.mouseScreenY, 120);
  EXPECT_FLOAT_EQ(w.player.aimDirY, 1.0f);
  gTRSysScaleX = savedX;
  gTRSysScaleY = savedY;
}

TEST(Player, APiercingShotFiredAfterOneThatEndedElsewhereStartsFresh) {
  StartTest();
  World w(TWO_WALLS);
  w.player.shot.mode = SHOT_PIERCING;
  w.player.shot.pierceState = 3; /* the last piercing shot left the map past a wall */
  TestSetCursor(900, 360);
  TestSetKey(TR_KEY_RBUTTON, true);
  w.Frame();
  TestSetKey(TR_KEY_LBUTTON, true);
  w.Frame();
  ASSERT_TRUE(w.player.shot.active);
  float lastX = 0.0f;
  for (int frame = 0; frame < 60 && w.player.shot.active; ++frame) {
    lastX = w.player.shot.object.x;
    w.Frame();
  }
  EXPECT_FALSE(w.player.shot.active);
  EXPECT_GT(lastX, 250.0f) << "it passed the first wall (x 150 to 200)";
  EXPECT_LT(lastX, 300.0f) << "and died in the second (from x 300)";
}

// Sounds still held by a handle: a sound given up stays alive until its last
// play has finished, which depends on the device's thread, so only the held
// ones tell whether a set-up adds sounds.
int HeldSounds() {
  int held = 0;
  for (const Sound *sound = gSoundSystem->sounds; sound; sound = sound->next)
    if (!sound->retired) held += 1;
  return held;
}

TEST(Player, SetUpStartsAFreshRunWithoutPilingUpSounds) {
  StartTest();
  World w(CORRIDOR);
  w.player.throwAiming = 1;
  w.player.throwInProgress = 1;
  w.player.health = 3;
  w.player.noiseRadius = 300;
  w.player.shot.pierceState = 2;
  w.player.shot.active = true;
  const int heldSounds = HeldSounds();
  SetUpPlayer(&w.player, &w.aim);
  EXPECT_EQ(w.player.throwAiming, 0);
  EXPECT_EQ(w.player.throwInProgress, 0);
  EXPECT_EQ(w.player.health, HEALTH_MAX);
  EXPECT_FLOAT_EQ(w.player.noiseRadius, PLAYER_NOISE_QUIET);
  EXPECT_EQ(w.player.shot.pierceState, 1);
  EXPECT_FALSE(w.player.shot.active);
  EXPECT_FLOAT_EQ(w.aim.length, AIM_LINE_DEFAULT_LENGTH);
  EXPECT_NE(gFootstepSound, nullptr);
  EXPECT_NE(gShotSound, nullptr);
  EXPECT_NE(gReloadSound, nullptr);
  EXPECT_EQ(HeldSounds(), heldSounds) << "the three sounds are replaced, not added";
}

}  // namespace
