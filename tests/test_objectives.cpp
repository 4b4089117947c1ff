/*******************************************************************************
 * test_objectives.cpp - the objective sites (placing, each device drawn on
 * the cell that stops the player, E at the sites, the
 * prompt), mission 2's escape countdown and blast, mission 3's spotted
 * failure, and the red texts both print, read back from the screen.
 *
 * Needs:  the sound system on SDL's dummy driver and sox (a fixture blast
 *         sound whose playing channels are counted).
 *
 * The missions' records are filled by hand: a MissionConfig of the test's
 * own, a player, a fade. The frame clock steps a fixed 1/60 s; E is the
 * scripted keyboard's.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "MissionFixtures.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "missions/Hud.h"
#include "missions/Objectives.h"
#include "world/MapCollision.h"
#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"

namespace {

/* The game's sound system runs for every test here, started before the first
   as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

const Rgb OPEN = {0, 90, 255}, DONE = {255, 200, 0};
const Rgb GROUND = {0, 200, 0};

const MissionConfig SABOTAGE = {GS_MISSION_2,       "", "",    "",   "Agency FB", 50,
                                RES_IMG "Bomb.png", 4,  false, true, false};
const MissionConfig RECON = {GS_MISSION_3,        "", "",    "",    "Agency FB", 40,
                             RES_IMG "Table.png", 4,  false, false, true};
const MissionConfig ASSASSINATION = {GS_MISSION_1, "", "",   "",    nullptr, 0,
                                     nullptr,      8,  true, false, false};

/* Window regions of the texts with the camera on the player: the left end of
   each baseline is at (640 + dx, 360 - dy). */
struct Region {
  int x0, y0, x1, y1;
};
const Region ESCAPE_TEXT = {965, 635, 1280, 705};   /* (+330, -330), 50 high */
const Region SPOTTED_TEXT = {555, 330, 800, 385};   /* (-80, -20), 40 high    */
const Region STEALTH_TEXT = {985, 610, 1280, 660};  /* (+350, -295), 40 high  */
const Region NO_KILLS_TEXT = {985, 665, 1280, 705}; /* (+350, -337), 40 high */

int RedIn(const Region &r) { return CountRedPixels(r.x0, r.y0, r.x1, r.y1); }

/* Text-red pixels within HUD_CLEAR_REACH of the screen's centre (the
   player), where the texts must leave the guards around him in sight. */
int RedNearThePlayer(void) {
  int w = 0, h = 0;
  std::vector<unsigned char> frame = TestReadFrame(&w, &h);
  int red = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = &frame[(static_cast<size_t>(y) * w + x) * 4];
      const float dx = x + 0.5f - w * 0.5f, dy = y + 0.5f - h * 0.5f;
      if (p[0] > 180 && p[1] < 60 && p[2] < 60 &&
          dx * dx + dy * dy < HUD_CLEAR_REACH * HUD_CLEAR_REACH)
        ++red;
    }
  return red;
}

/* E pressed this frame (down now, up before) or not. */
void PressUse(bool pressed) {
  TestSetKey(SITE_USE_KEY, false);
  TRInputUpdate();
  if (pressed) {
    TestSetKey(SITE_USE_KEY, true);
    TRInputUpdate();
  }
}

class ObjectivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    std::memset(&mission_, 0, sizeof(mission_));
    UseConfig(&SABOTAGE, 2);
    Player &player = mission_.player;
    player.object.radius = PLAYER_REACH;
    player.object.transparency = 1.0f;
    player.health = HEALTH_MAX;
    player.canMove = player.canAim = 1;
    mission_.fade.transparency = 0.0f;
    mission_.fadeInDone = 1;
    ground_.mesh = BuildQuadMesh(1.0f);
    ground_.texture = MakeSolidTexture(GROUND);
    TestReleaseAllKeys();
    TRInputUpdate();
    TRInputUpdate();
  }
  void TearDown() override {
    FreeObjectives(&mission_);
    FreeArchetype(&ground_);
    TestReleaseAllKeys();
  }

  void UseConfig(const MissionConfig *config, int number) {
    mission_.config = config;
    mission_.number = number;
  }

  /* The sites' picture replaced by open (left) and done (right) halves. */
  void UseSiteFixture() {
    TRGfxTextureUnload(mission_.siteArchetype.texture);
    mission_.siteArchetype.texture = MakeSplitTexture(OPEN, DONE);
  }

  void PlacePlayer(float x, float y) {
    mission_.player.object.x = x;
    mission_.player.object.y = y;
  }

  /* A frame with the camera on the player over green ground. */
  void BeginFrame() {
    TestBeginCleanFrame(TR_BLEND_ALPHA);
    TRGfxSetCamPosition(mission_.player.object.x, mission_.player.object.y);
    TRGfxSetRenderMode(TR_RENDER_NONE);
    GameObject ground;
    SetUpGameObject(&ground, &ground_, 1400.0f, 800.0f);
    BuildObjectTransformAt(&ground, mission_.player.object.x, mission_.player.object.y);
    DrawGameObject(&ground);
  }

  static Mission mission_;
  Archetype ground_ = {0, nullptr, nullptr};
};
Mission ObjectivesTest::mission_;

/* ---- reset and sites ------------------------------------------------------ */

TEST_F(ObjectivesTest, ResetStartsTheObjectiveAfreshWithTheMissionFont) {
  mission_.objectiveCount = 2;
  mission_.escapeTimer = 3.5;
  mission_.blastSoundPlayed = 1;
  mission_.spotted = 1;
  ResetObjectives(&mission_);
  EXPECT_EQ(mission_.objectiveCount, 0);
  EXPECT_EQ(mission_.escapeTimer, 30.0);
  EXPECT_EQ(mission_.blastSoundPlayed, 0);
  EXPECT_EQ(mission_.spotted, 0);
  const int font = mission_.font;
  ASSERT_NE(font, 0);
  EXPECT_NE(TRGfxFontGetFamily(font), nullptr);

  /* Released at unload; a mission without a face gets no font. */
  FreeObjectives(&mission_);
  EXPECT_EQ(mission_.font, 0);
  EXPECT_EQ(TRGfxFontGetFamily(font), nullptr);
  UseConfig(&ASSASSINATION, 1);
  ResetObjectives(&mission_);
  EXPECT_EQ(mission_.font, 0);
}

TEST_F(ObjectivesTest, SitesTakeTheFirstThreeObjectiveCellsInFileOrder) {
  FixtureMap four({
      "##########",
      "#......O.#", /* row 4: first in the file */
      "#.O......#", /* row 3                    */
      "#....S...#",
      "#O.....O.#", /* row 1: (1, 1) third, (7, 1) ignored */
      "##########",
  });
  ASSERT_TRUE(LoadObjectiveSites(&mission_, four.map()));
  /* on the centres of their cells */
  const float want[3][2] = {{375.0f, 225.0f}, {125.0f, 175.0f}, {75.0f, 75.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(::testing::Message() << "site " << i);
    EXPECT_EQ(mission_.sites[i].x, want[i][0]);
    EXPECT_EQ(mission_.sites[i].y, want[i][1]);
    EXPECT_EQ(mission_.sites[i].scaleX, 80.0f);
    EXPECT_EQ(mission_.sites[i].scaleY, 80.0f);
    EXPECT_EQ(mission_.sites[i].transparency, 1.0f);
    EXPECT_EQ(mission_.sites[i].archetype, &mission_.siteArchetype);
    EXPECT_EQ(mission_.siteMarks[i], 0.0f);
  }
  EXPECT_NE(mission_.siteArchetype.mesh, nullptr);

  /* Two objective cells are not enough: the load refuses the map. */
  FixtureMap two({"#####", "#O.O#", "#.S.#", "#####"});
  EXPECT_FALSE(LoadObjectiveSites(&mission_, two.map()));
  FixtureMap none({"###", "#S#", "###"});
  EXPECT_FALSE(LoadObjectiveSites(&mission_, none.map()));
}

/* The devices stand where they stop the player: each mission's own picture
   of a site, drawn as the mission draws it over white ground and read back,
   shows its device (the picture inside the reach ring, the ring and its
   faint disc aside) within the site's objective cell, which alone stops the
   player; walked into from every side, the player's square never covers the
   device drawn. */
TEST_F(ObjectivesTest, EachDeviceIsDrawnOnTheCellThatStopsThePlayer) {
  const Rgb WHITE = {255, 255, 255};
  for (const MissionConfig *config : {&SABOTAGE, &RECON}) {
    SCOPED_TRACE(config->siteImage);
    UseConfig(config, config == &SABOTAGE ? 2 : 3);
    FixtureMap map({
        "############",
        "#..........#",
        "#..O..O..O.#", /* row 3: columns 3, 6 and 9 */
        "#..........#",
        "#..........#",
        "############",
    });
    ASSERT_TRUE(LoadObjectiveSites(&mission_, map.map()));
    TRGfxTextureUnload(ground_.texture);
    ground_.texture = MakeSolidTexture(WHITE);
    for (int i = 0; i < MISSION_SITE_COUNT; ++i) {
      SCOPED_TRACE(::testing::Message() << "site " << i);
      const int column = 3 + 3 * i, row = 3;
      const float cellX = TILE_SIZE * column, cellY = TILE_SIZE * row; /* its lower-left corner */
      /* The camera on the cell's centre; world (x, y) shows at window
         (640 + x - cameraX, 360 - (y - cameraY)). */
      const float cameraX = cellX + 25, cameraY = cellY + 25;
      PlacePlayer(cameraX, cameraY);
      PressUse(false);
      BeginFrame();
      UpdateObjectiveSites(&mission_, &mission_.player, false);
      DrawObjectiveSites(&mission_);
      int w = 0, h = 0;
      const std::vector<unsigned char> frame = TestReadFrame(&w, &h);
      TestEndFrame();
      /* The device: pixels well off white nearer the site's drawn centre
         than the ring (which lies 0.43 of the picture's side out). */
      const float siteX = 640 + mission_.sites[i].x - cameraX;
      const float siteY = 360 - (mission_.sites[i].y - cameraY);
      const float inner = 0.4f * mission_.sites[i].scaleX;
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      long count = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char *p = &frame[4 * (y * w + x)];
          if (p[0] > 200 && p[1] > 200 && p[2] > 200) continue;
          if (std::hypot(x + 0.5f - siteX, y + 0.5f - siteY) > inner) continue;
          ++count;
          const float worldX = cameraX + (x - 640), worldY = cameraY - (y - 360);
          minX = std::fmin(minX, worldX);
          maxX = std::fmax(maxX, worldX + 1);
          minY = std::fmin(minY, worldY - 1);
          maxY = std::fmax(maxY, worldY);
        }
      ASSERT_GT(count, 300) << "no device drawn";
      EXPECT_GE(minX, cellX) << "the device reaches left of its cell";
      EXPECT_LE(maxX, cellX + TILE_SIZE) << "the device reaches right of its cell";
      EXPECT_GE(minY, cellY) << "the device reaches below its cell";
      EXPECT_LE(maxY, cellY + TILE_SIZE) << "the device reaches above its cell";

      /* Walked into from each side along the cell's middle, 2.5 units a
         frame, as the movement step checks it. */
      const struct {
        const char *from;
        float x, y, stepX, stepY;
        int direction;
      } walks[] = {
          {"the left", cellX - 80, cellY + 25, 2.5f, 0, MOVE_RIGHT},
          {"the right", cellX + 130, cellY + 25, -2.5f, 0, MOVE_LEFT},
          {"below", cellX + 25, cellY - 80, 0, 2.5f, MOVE_UP},
          {"above", cellX + 25, cellY + 130, 0, -2.5f, MOVE_DOWN},
      };
      for (const auto &walk : walks) {
        GameObject body = {};
        body.x = walk.x;
        body.y = walk.y;
        body.stepX = std::fabs(walk.stepX);
        body.stepY = std::fabs(walk.stepY);
        for (int f = 0; f < 80; ++f) {
          body.x += walk.stepX;
          body.y += walk.stepY;
          CheckPlayerMove(map.map(), &body, walk.direction);
        }
        const bool covers =
            body.x - PLAYER_COLLISION_HALF < maxX && body.x + PLAYER_COLLISION_HALF > minX &&
            body.y - PLAYER_COLLISION_HALF < maxY && body.y + PLAYER_COLLISION_HALF > minY;
        EXPECT_FALSE(covers) << "from " << walk.from << " the player stands on the device, at ("
                             << body.x << ", " << body.y << ")";
      }
    }
    FreeObjectives(&mission_);
  }
}

/* E pressed with two open sites in reach plants at both in the same frame;
   a done site takes no more and shows no prompt; the third completes the
   objective. The picture switches to its done half. */
TEST_F(ObjectivesTest, UseMarksEveryOpenSiteInReachOnce) {
  FixtureMap map({
      "#########",
      "#.......#",
      "#.O.O..O#",
      "#.......#",
      "#########",
  }); /* sites at the cells' centres (125, 125), (225, 125), (375, 125) */
  ASSERT_TRUE(LoadObjectiveSites(&mission_, map.map()));
  UseSiteFixture();

  /* Between the first two, 50 from each. Nothing pressed: the prompt only. */
  PlacePlayer(175.0f, 125.0f);
  PressUse(false);
  BeginFrame();
  UpdateObjectiveSites(&mission_, &mission_.player, true);
  DrawObjectiveSites(&mission_);
  EXPECT_TRUE(PixelIs(640 - 50 + 10, 360 - 10, OPEN)); /* site 0, right part */
  TestEndFrame();
  EXPECT_EQ(mission_.player.showUsePrompt, 1);
  EXPECT_EQ(mission_.objectiveCount, 0);

  mission_.player.showUsePrompt = 0;
  PressUse(true);
  BeginFrame();
  UpdateObjectiveSites(&mission_, &mission_.player, true);
  DrawObjectiveSites(&mission_);
  TestEndFrame();
  EXPECT_EQ(mission_.objectiveCount, 2);
  EXPECT_EQ(mission_.siteMarks[0], 0.5f);
  EXPECT_EQ(mission_.siteMarks[1], 0.5f);
  EXPECT_EQ(mission_.siteMarks[2], 0.0f);
  EXPECT_EQ(mission_.player.objectiveDone, 0);

  /* Both done: E again does nothing and no prompt shows; they show done. */
  mission_.player.showUsePrompt = 0;
  PressUse(true);
  BeginFrame();
  UpdateObjectiveSites(&mission_, &mission_.player, true);
  DrawObjectiveSites(&mission_);
  EXPECT_TRUE(PixelIs(640 - 50 + 10, 360 - 10, DONE));
  EXPECT_TRUE(PixelIs(640 + 50 - 10, 360 - 10, DONE));
  TestEndFrame();
  EXPECT_EQ(mission_.objectiveCount, 2);
  EXPECT_EQ(mission_.player.showUsePrompt, 0);

  /* The third: done, and the objective with it. */
  PlacePlayer(375.0f, 175.0f);
  PressUse(true);
  BeginFrame();
  UpdateObjectiveSites(&mission_, &mission_.player, true);
  DrawObjectiveSites(&mission_);
  TestEndFrame();
  EXPECT_EQ(mission_.objectiveCount, 3);
  EXPECT_EQ(mission_.player.objectiveDone, 1);
}

TEST_F(ObjectivesTest, UseNeedsReachAndAnAcceptingMission) {
  FixtureMap map({"#######", "#.O.O.O#", "#######"}); /* (125, 75), (225, 75), (325, 75) */
  ASSERT_TRUE(LoadObjectiveSites(&mission_, map.map()));
  /* Reach: the squared distance below 37^2 + 83^2 = 8258, about 90.87. */
  const struct {
    float x, y;
    bool accept, used;
  } cases[] = {
      {125.0f, 75.0f + 90.8f, true, true},
      {125.0f, 75.0f + 90.9f, true, false},
      {125.0f - 64.0f, 75.0f - 64.0f, true, true},  /* 90.5 diagonally */
      {125.0f - 65.0f, 75.0f - 65.0f, true, false}, /* 91.9            */
      {125.0f, 75.0f, false, false},                /* paused, down or won */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "player (" << c.x << ", " << c.y << "), accept " << c.accept);
    mission_.objectiveCount = 0;
    for (float &mark : mission_.siteMarks) mark = 0.0f;
    mission_.player.showUsePrompt = 0;
    PlacePlayer(c.x, c.y);
    PressUse(true);
    UpdateObjectiveSites(&mission_, &mission_.player, c.accept);
    EXPECT_EQ(mission_.objectiveCount, c.used ? 1 : 0);
    EXPECT_EQ(mission_.siteMarks[0], c.used ? 0.5f : 0.0f);
    EXPECT_EQ(mission_.player.showUsePrompt, c.used ? 1 : 0);
  }
}

/* ---- escape --------------------------------------------------------------- */

/* Voices of the sound system playing the sound. */
int VoicesPlaying(const Sound *sound) {
  if (gSoundSystem == nullptr || sound == nullptr) return 0;
  SDL_LockMutex(gSoundSystem->lock);
  int count = 0;
  for (int i = 0; i < gSoundSystem->channelCount; ++i)
    if (gSoundSystem->voices[i].sound == sound) ++count;
  SDL_UnlockMutex(gSoundSystem->lock);
  return count;
}

TEST_F(ObjectivesTest, EscapeCountsDownFromThirtyThenBlastsAndAsksForTheRestart) {
  ASSERT_NE(gSoundSystem, nullptr) << "no sound system on the dummy driver";
  const std::string blastPath = MakeFixture("blast.ogg", "synth 4 sine 300 vol 0.5");
  ASSERT_FALSE(blastPath.empty()) << "sox could not make the fixture";
  Sound *blast = nullptr;
  CreateSound(&blast, blastPath.c_str());
  ASSERT_NE(blast, nullptr);

  ResetObjectives(&mission_);
  PlacePlayer(1234.5f, -876.25f);

  /* Before the third bomb nothing runs. */
  mission_.objectiveCount = 2;
  BeginFrame();
  EXPECT_FALSE(UpdateEscapePhase(&mission_, blast));
  DrawEscapeText(&mission_);
  EXPECT_EQ(RedIn(ESCAPE_TEXT), 0);
  TestEndFrame();
  EXPECT_EQ(mission_.escapeTimer, 30.0);
  EXPECT_EQ(mission_.player.detected, 0);

  /* The first frame of the escape: 30 on the screen, in red in the
     bottom-right corner, clear of the player's surroundings, and the player
     is hunted. */
  mission_.objectiveCount = 3;
  BeginFrame();
  EXPECT_FALSE(UpdateEscapePhase(&mission_, blast));
  DrawEscapeText(&mission_);
  EXPECT_GT(RedIn(ESCAPE_TEXT), 150);
  EXPECT_EQ(RedNearThePlayer(), 0);
  TestEndFrame();
  EXPECT_STREQ(mission_.text, "Escape!  -  30");
  EXPECT_NEAR(mission_.escapeTimer, 30.0 - 1.0 / 60.0, 1e-9);
  EXPECT_EQ(mission_.player.detected, 1);

  /* Three significant digits as it runs down. */
  mission_.escapeTimer = 12.3 + 1.0 / 60.0;
  UpdateEscapePhase(&mission_, blast);
  EXPECT_STREQ(mission_.text, "Escape!  -  12.3");
  mission_.escapeTimer = 9.88 + 1.0 / 60.0;
  UpdateEscapePhase(&mission_, blast);
  EXPECT_STREQ(mission_.text, "Escape!  -  9.88");

  /* Reaching the exit stops the clock where it stands. */
  mission_.won = 1;
  UpdateEscapePhase(&mission_, blast);
  EXPECT_STREQ(mission_.text, "Escape!  -  9.88");
  mission_.won = 0;

  /* Run out: 0 on the screen, shaking, frozen, the blast once, the screen
     going black; the restart is asked on the frame it is black, and only
     then. */
  mission_.escapeTimer = 0.05;
  int restartFrame = -1, frame = 0;
  for (; frame < 200 && restartFrame < 0; ++frame) {
    const float fadeBefore = mission_.fade.transparency;
    if (UpdateEscapePhase(&mission_, blast)) restartFrame = frame;
    if (mission_.escapeTimer > 0.0) continue;
    if (restartFrame < 0) {
      EXPECT_STREQ(mission_.text, "Escape!  -  0");
      EXPECT_EQ(mission_.player.shaking, 1);
      EXPECT_EQ(mission_.player.canMove, 0);
      EXPECT_EQ(mission_.player.canAim, 0);
      EXPECT_NEAR(mission_.fade.transparency, fadeBefore + 1.0f / 60.0f, 1e-5);
      EXPECT_LT(mission_.fade.transparency, 1.0f);
      EXPECT_EQ(mission_.blastSoundPlayed, 1);
      EXPECT_EQ(VoicesPlaying(blast), 1) << "frame " << frame;
    }
  }
  ASSERT_GE(restartFrame, 0) << "no restart asked";
  EXPECT_NEAR(restartFrame, 3 + 60, 2);
  EXPECT_GE(mission_.fade.transparency, 1.0f);
  EXPECT_EQ(VoicesPlaying(blast), 1);
  EXPECT_EQ(mission_.objectiveCount, 0);
  EXPECT_EQ(mission_.escapeTimer, 30.0);

  FreeSound(&blast);
}

TEST_F(ObjectivesTest, ThirtySecondsOfFramesEndTheCountdownAtZeroOnTheirLastFrame) {
  /* 1800 frames of 1/60 s added up do not give exactly 30: the countdown
     must still read 0 on the 1800th frame, never a leftover like 4e-13. */
  ResetObjectives(&mission_);
  mission_.objectiveCount = 3;
  const double dt = GameFrameTime();
  ASSERT_NEAR(dt, 1.0 / 60.0, 1e-12) << "the tests run on the fixed step";
  for (int frame = 1; frame < 1800; ++frame) {
    ASSERT_FALSE(UpdateEscapePhase(&mission_, nullptr));
    ASSERT_GT(mission_.escapeTimer, 0.01) << "frame " << frame;
    ASSERT_EQ(strstr(mission_.text, "e-"), nullptr) << mission_.text;
  }
  UpdateEscapePhase(&mission_, nullptr);
  EXPECT_EQ(mission_.escapeTimer, 0.0) << "frame 1800";
  EXPECT_STREQ(mission_.text, "Escape!  -  0");
}

/* ---- spotted failure ------------------------------------------------------ */

TEST_F(ObjectivesTest, AnAlertedGuardFailsTheRecon) {
  UseConfig(&RECON, 3);
  ResetObjectives(&mission_);
  mission_.objectiveCount = 2;
  Enemy guard;
  std::memset(&guard, 0, sizeof(guard));

  /* Only the alerted state counts, and the flag stays. */
  for (EnemyState state : {ENEMY_PATROL, ENEMY_CHASE, ENEMY_SEARCH, ENEMY_STUNNED}) {
    guard.state = state;
    CheckSpotted(&mission_, &guard);
  }
  EXPECT_EQ(mission_.spotted, 0);
  EXPECT_FALSE(SpottedFailureRuns(&mission_));
  EXPECT_FALSE(UpdateSpottedFailure(&mission_));
  EXPECT_EQ(mission_.fade.transparency, 0.0f);

  guard.state = ENEMY_ALERTED;
  CheckSpotted(&mission_, &guard);
  guard.state = ENEMY_CHASE;
  CheckSpotted(&mission_, &guard);
  EXPECT_EQ(mission_.spotted, 1);
  EXPECT_TRUE(SpottedFailureRuns(&mission_));

  /* One second to black, then the restart with nothing done. */
  int frames = 0;
  while (!UpdateSpottedFailure(&mission_) && frames < 200) ++frames;
  EXPECT_NEAR(frames, 59, 1);
  EXPECT_GE(mission_.fade.transparency, 1.0f);
  EXPECT_EQ(mission_.objectiveCount, 0);
  EXPECT_EQ(mission_.spotted, 0);

  /* The other missions do not fail this way. */
  UseConfig(&SABOTAGE, 2);
  guard.state = ENEMY_ALERTED;
  CheckSpotted(&mission_, &guard);
  EXPECT_EQ(mission_.spotted, 0);
  guard.state = ENEMY_DEAD;
  CheckSpotted(&mission_, &guard);
  EXPECT_EQ(mission_.spotted, 0);
}

/* In the reconnaissance a kill counts as being noticed: a dead guard
   begins the failure as an alerted one does; a stunned one does not. */
TEST_F(ObjectivesTest, AKillFailsTheReconAsBeingSpottedDoes) {
  UseConfig(&RECON, 3);
  ResetObjectives(&mission_);
  mission_.objectiveCount = 1;
  Enemy guard;
  std::memset(&guard, 0, sizeof(guard));
  guard.state = ENEMY_STUNNED;
  CheckSpotted(&mission_, &guard);
  EXPECT_EQ(mission_.spotted, 0);
  guard.state = ENEMY_DEAD;
  CheckSpotted(&mission_, &guard);
  EXPECT_EQ(mission_.spotted, 1);
  int frames = 0;
  while (!UpdateSpottedFailure(&mission_) && frames < 200) ++frames;
  EXPECT_NEAR(frames, 59, 1);
  EXPECT_EQ(mission_.objectiveCount, 0);
}

/* Spotted while the mission's opening fade still runs: the failure lets the
   opening fade go and fades out from clear over its full second, so the
   picture shows before the restart (a guard that sees the start would
   otherwise restart the mission at once, every frame, on a black screen).
   The fade-in step is the mission frame's, asking SpottedFailureRuns. */
TEST_F(ObjectivesTest, SpottedDuringTheOpeningFadeLetsItGoAndFadesOutFromClear) {
  for (int spottedAt : {0, 20}) {
    SCOPED_TRACE(::testing::Message() << "spotted in frame " << spottedAt);
    UseConfig(&RECON, 3);
    ResetObjectives(&mission_);
    mission_.fade.transparency = 1.0f;
    mission_.fadeInDone = 0;
    Enemy guard;
    std::memset(&guard, 0, sizeof(guard));
    guard.state = ENEMY_PATROL;
    const float dt = 1.0f / 60.0f;
    int restartFrame = -1;
    float lastFade = 0.0f;
    for (int frame = 0; frame < 300 && restartFrame < 0; ++frame) {
      /* The frame's fade-in step. */
      if (!SpottedFailureRuns(&mission_)) {
        if (mission_.fade.transparency > 0.0f && !mission_.fadeInDone)
          mission_.fade.transparency -= dt;
        else mission_.fadeInDone = 1;
      }
      if (frame == spottedAt) guard.state = ENEMY_ALERTED;
      CheckSpotted(&mission_, &guard);
      if (UpdateSpottedFailure(&mission_)) restartFrame = frame;
      if (frame == spottedAt) {
        EXPECT_NEAR(mission_.fade.transparency, dt, 1e-6f) << "one step out from clear";
        EXPECT_TRUE(mission_.fadeInDone);
      }
      if (frame > spottedAt && restartFrame < 0) {
        EXPECT_GT(mission_.fade.transparency, lastFade) << "frame " << frame;
      }
      lastFade = mission_.fade.transparency;
    }
    ASSERT_GE(restartFrame, 0) << "the fade stuck at " << mission_.fade.transparency;
    EXPECT_NEAR(restartFrame, spottedAt + 59, 1);
  }
}

/* ---- mission texts -------------------------------------------------------- */

/* The texts are red wherever they stand, whatever state the draws before
   them left: the explosion's additive blending, a win picture still clear,
   the HUD's colour mode. */
TEST_F(ObjectivesTest, MissionTextsAreRedWhateverWasDrawnBefore) {
  UseConfig(&RECON, 3);
  ResetObjectives(&mission_);
  ASSERT_NE(mission_.font, 0);
  Archetype glowRecord = {0, BuildQuadMesh(1.0f), MakeSolidTexture({40, 40, 40})};
  GameObject glow;
  SetUpGameObject(&glow, &glowRecord, 10.0f, 10.0f);

  enum { ADDITIVE, CLEAR_PICTURE, COLOUR_MODE };
  for (int before : {ADDITIVE, CLEAR_PICTURE, COLOUR_MODE}) {
    for (bool spotted : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "before " << before << ", spotted " << spotted);
      PlacePlayer(before * 777.5f, -before * 333.25f);
      mission_.spotted = spotted;
      BeginFrame();
      BuildObjectTransformAt(&glow, mission_.player.object.x - 600.0f, mission_.player.object.y);
      if (before == ADDITIVE) {
        glow.transparency = 0.3f;
        DrawGameObjectAdditive(&glow);
      } else if (before == CLEAR_PICTURE) {
        glow.transparency = 0.0f;
        DrawGameObject(&glow);
      } else {
        DrawGameObject(&glow);
        TRGfxSetRenderMode(TR_RENDER_COLOR);
        TRGfxSetTintColor(1, 1, 1, 1);
      }
      unsigned char before[sizeof(Mission)];
      memcpy(before, &mission_, sizeof mission_);
      DrawMissionTexts(&mission_);
      EXPECT_EQ(memcmp(before, &mission_, sizeof mission_), 0) << "drawing changed the mission";
      if (spotted) {
        EXPECT_GT(RedIn(SPOTTED_TEXT), 150);
      } else {
        EXPECT_EQ(RedIn(SPOTTED_TEXT), 0);
      }
      EXPECT_GT(RedIn(STEALTH_TEXT), 150);
      EXPECT_GT(RedIn(NO_KILLS_TEXT), 150);
      /* the reminders keep clear of the guards around the player; only
         "Detected!", as the mission fades out, stands over him */
      if (!spotted) {
        EXPECT_EQ(RedNearThePlayer(), 0);
      }
      TestEndFrame();
    }
  }
  FreeArchetype(&glowRecord);
}

}  // namespace
