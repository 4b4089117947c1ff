/*******************************************************************************
 * test_end_sequences.cpp - the exit marker and the win test, the alert
 * overlay's pulse, the use prompt, and the death and win sequences with their
 * letterbox bars (each frame shown as it stood before its step), on the
 * screen where the screen is the result.
 *
 * The frame clock steps a fixed 1/60 s. Pictures are replaced by fixtures
 * after loading, so a pixel tells which picture shows there.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EngineTestSupport.h"
#include "MissionFixtures.h"
#include "TREngine.h"
#include "missions/EndSequences.h"

namespace {

const Rgb BACKGROUND = {0, 0, 0};
const Rgb MARKER = {0, 200, 255};
const Rgb PROMPT = {255, 128, 0};
const Rgb PAD_PROMPT = {0, 255, 128};
const Rgb BAR = {90, 20, 140}, BAR_UNUSED = {255, 255, 255};
const Rgb WIN = {255, 0, 255};

/* A player standing at (x, y), alive, reach 37. */
Player MakePlayer(float x, float y) {
  Player player;
  std::memset(&player, 0, sizeof(player));
  player.object.x = x;
  player.object.y = y;
  player.object.radius = PLAYER_REACH;
  player.object.transparency = 1.0f;
  player.health = HEALTH_MAX;
  player.canMove = player.canAim = 1;
  return player;
}

/* Starts a frame with the camera where it is now (the sequences move it). */
void BeginFrameOnCamera() {
  float cx = 0.0f, cy = 0.0f;
  TRGfxGetCamPosition(&cx, &cy);
  TestBeginCleanFrame(TR_BLEND_ALPHA);
  TRGfxSetCamPosition(cx, cy);
  TRGfxSetRenderMode(TR_RENDER_NONE); /* the camera reaches the next bind */
}

void PutCameraOn(const Player &player) {
  TRGfxSetCamPosition(player.object.x, player.object.y);
  TRGfxSetRenderMode(TR_RENDER_NONE);
}

class EndSequencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    LoadEndOverlays();
    LoadUsePrompt();
    Replace(&gEndBarArchetype, MakeSplitTexture(BAR, BAR_UNUSED));
    Replace(&gWinPictureArchetype, MakeSolidTexture(WIN));
    Replace(&gUsePromptArchetype, MakeSolidTexture(PROMPT));
    Replace(&gUsePromptPadArchetype, MakeSolidTexture(PAD_PROMPT));
    InitEndOverlays();
  }
  void TearDown() override {
    FreeEndOverlays();
    FreeUsePrompt();
    FreeExitMarker();
  }
  static void Replace(Archetype *record, TRGfxTexture *fixture) {
    TRGfxTextureUnload(record->texture);
    record->texture = fixture;
  }
};

/* ---- exit ----------------------------------------------------------------- */

TEST_F(EndSequencesTest, ExitMarkerStandsOnTheLastExitCell) {
  FixtureMap twoExits({
      "#######",
      "#..X..#", /* row 3: the last one scanning rows upwards */
      "#.S...#",
      "#X....#",
      "#######",
  });
  ASSERT_TRUE(LoadExitMarker(twoExits.map()));
  EXPECT_FLOAT_EQ(gExitMarker.x, 175.0f);
  EXPECT_FLOAT_EQ(gExitMarker.y, 175.0f);
  Replace(&gExitMarkerArchetype, MakeSolidTexture(MARKER));

  /* Drawn 50 x 50 on the cell's centre. */
  Player far = MakePlayer(175.0f, 175.0f);
  far.objectiveDone = 0;
  PutCameraOn(far);
  BeginFrameOnCamera();
  unsigned char won = 0;
  CheckExitReached(&far, &won);
  DrawExitMarker();
  EXPECT_TRUE(PixelIs(640, 360, MARKER));
  EXPECT_TRUE(PixelIs(640 - 24, 360 - 24, MARKER));
  EXPECT_TRUE(PixelIs(640 + 24, 360 + 24, MARKER));
  EXPECT_TRUE(PixelIs(640 + 27, 360, BACKGROUND));
  EXPECT_TRUE(PixelIs(640, 360 - 27, BACKGROUND));
  TestEndFrame();
  EXPECT_EQ(won, 0);

  /* A map without an exit is refused, the marker left where it was. */
  FixtureMap noExit({"###", "#S#", "###"});
  EXPECT_FALSE(LoadExitMarker(noExit.map()));
  EXPECT_FLOAT_EQ(gExitMarker.x, 175.0f);
  EXPECT_FLOAT_EQ(gExitMarker.y, 175.0f);
  EXPECT_NE(gExitMarkerArchetype.mesh, nullptr);
}

TEST_F(EndSequencesTest, WinNeedsTheObjectiveALivingPlayerAndTheExit) {
  FixtureMap map({"#####", "#.X.#", "#####"});
  ASSERT_TRUE(LoadExitMarker(map.map())); /* centre (125, 75) */
  const struct {
    float dx, dy;
    unsigned char objectiveDone;
    int health;
    bool wins;
  } cases[] = {
      {0.0f, 0.0f, 0, 100, false}, /* on the exit before the objective   */
      {0.0f, 0.0f, 1, 100, true},
      {36.9f, 0.0f, 1, 100, true},   /* just inside the reach               */
      {37.0f, 0.0f, 1, 100, false},  /* the reach itself is outside         */
      {26.0f, 26.0f, 1, 100, true},  /* 36.8 away diagonally                */
      {27.0f, 27.0f, 1, 100, false}, /* 38.2 away                           */
      {0.0f, 0.0f, 1, 0, false},     /* fallen on the exit                  */
      {0.0f, 0.0f, 1, -15, false},
      {0.0f, 0.0f, 1, 1, true}, /* alive with 1 health                 */
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset (" << c.dx << ", " << c.dy << "), objective "
                                      << int(c.objectiveDone) << ", health " << c.health);
    Player player = MakePlayer(125.0f + c.dx, 75.0f + c.dy);
    player.objectiveDone = c.objectiveDone;
    player.health = c.health;
    unsigned char won = 0;
    CheckExitReached(&player, &won);
    EXPECT_EQ(won != 0, c.wins);
  }
}

/* A fallen player carried across the exit by the death sequence does not
   win on the way; once revived on the exit he does. */
TEST_F(EndSequencesTest, FallenPlayerCarriedPastTheExitDoesNotWin) {
  FixtureMap map({"#######", "#S.X..#", "#######"});
  ASSERT_TRUE(LoadExitMarker(map.map())); /* exit centre (175, 75) */
  Player player = MakePlayer(300.0f, 75.0f);
  player.spawnX = 75.0f;
  player.spawnY = 75.0f;
  player.objectiveDone = 1;
  player.health = 0;
  PutCameraOn(player);
  unsigned char won = 0;
  bool passed = false;
  for (int frame = 0; frame < 1000 && player.health <= 0; ++frame) {
    CheckExitReached(&player, &won);
    UpdateDeathSequence(&player);
    if (std::fabs(player.object.x - 175.0f) < 20.0f) passed = true;
  }
  EXPECT_TRUE(passed) << "the carry went past the exit";
  EXPECT_EQ(player.health, HEALTH_MAX);
  EXPECT_EQ(won, 0);
}

/* ---- alert overlay -------------------------------------------------------- */

TEST_F(EndSequencesTest, AlertOverlayPulsesWhileDetectedAndFadesAfter) {
  Player player = MakePlayer(400.0f, -300.0f);
  GameObject overlay;
  std::memset(&overlay, 0, sizeof(overlay));
  double clock = 0.0;
  const float dt = 1.0f / 60.0f;

  /* A guard keeps the player in sight: detected, alert time topped up. */
  std::vector<float> levels;
  std::vector<int> restarts; /* frames on which the pulse clock went back to 0 */
  for (int frame = 0; frame < 240; ++frame) {
    player.detected = 1;
    player.alertTime = 1.0;
    UpdateAlertOverlay(&player, &overlay, &clock);
    levels.push_back(overlay.transparency);
    if (clock <= dt * 1.5) restarts.push_back(frame);
  }
  /* It rises by the frame time from 0 to 0.4 in the first half second. */
  for (int frame = 0; frame < 23; ++frame)
    EXPECT_NEAR(levels[frame], dt * (frame + 1), 1e-4) << "frame " << frame;
  for (int frame = 24; frame < 29; ++frame) EXPECT_NEAR(levels[frame], 0.4f, dt + 1e-4);
  /* Then it falls back to 0.1 and the next pulse starts: about 0.8 s each. */
  for (float level : levels) {
    EXPECT_LE(level, 0.4f + dt + 1e-4);
  }
  for (size_t frame = 30; frame < levels.size(); ++frame) EXPECT_GE(levels[frame], 0.1f - 1e-4);
  ASSERT_GE(restarts.size(), 4u);
  for (size_t i = 2; i < restarts.size(); ++i) {
    const int period = restarts[i] - restarts[i - 1];
    EXPECT_NEAR(period, 48, 3) << "pulse " << i;
  }
  /* Over the whole screen, on the player. */
  EXPECT_FLOAT_EQ(overlay.transform.m[0][0], 1290.0f);
  EXPECT_FLOAT_EQ(overlay.transform.m[1][1], 730.0f);
  EXPECT_FLOAT_EQ(overlay.transform.m[0][2], 400.0f);
  EXPECT_FLOAT_EQ(overlay.transform.m[1][2], -300.0f);

  /* The guards lose him: the alert time runs out over one second, the
     overlay fades to nothing and stays there, following the player. */
  player.alertTime = 1.0;
  int clearFrame = -1;
  for (int frame = 0; frame < 120; ++frame) {
    player.object.x += 2.0f;
    UpdateAlertOverlay(&player, &overlay, &clock);
    EXPECT_GE(player.alertTime, 0.0);
    if (frame < 58) {
      EXPECT_GT(overlay.transparency, 0.1f - 1e-4) << "frame " << frame;
    }
    if (overlay.transparency == 0.0f && clearFrame < 0) clearFrame = frame;
    if (clearFrame >= 0) {
      EXPECT_EQ(overlay.transparency, 0.0f);
    }
  }
  EXPECT_GE(clearFrame, 60);
  EXPECT_LE(clearFrame, 60 + 20); /* at most 0.3 s of fading after 1 s */
  EXPECT_EQ(player.alertTime, 0.0);
  EXPECT_FLOAT_EQ(overlay.transform.m[0][2], player.object.x);

  /* Detected without alert time left is no alert; an overlay resting at the
     pulse floor goes out instead of staying faintly on. */
  overlay.transparency = 0.1f;
  clock = 0.3;
  player.detected = 1;
  player.alertTime = 0.0;
  UpdateAlertOverlay(&player, &overlay, &clock);
  EXPECT_EQ(overlay.transparency, 0.0f);
  EXPECT_EQ(clock, 0.0);
}

/* ---- use prompt ----------------------------------------------------------- */

TEST_F(EndSequencesTest, UsePromptShowsAboveThePlayerWhenAsked) {
  EXPECT_FLOAT_EQ(gUsePrompt.transparency, 0.7f);
  Player player = MakePlayer(-250.0f, 910.0f);
  PutCameraOn(player);
  for (bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    player.showUsePrompt = asked;
    PlaceUsePrompt(&player);
    EXPECT_EQ(player.showUsePrompt, 0) << "the request holds for one frame";
    EXPECT_EQ(gUsePromptShows, asked);
    BeginFrameOnCamera();
    DrawUsePrompt();
    /* 35 x 35 centred 25 above the player, at 0.7 over black. */
    const Rgb seen = asked ? Rgb{179, 90, 0} : BACKGROUND;
    EXPECT_TRUE(PixelIs(640, 360 - 25, seen, 3));
    EXPECT_TRUE(PixelIs(640 - 16, 360 - 25 - 16, seen, 3));
    EXPECT_TRUE(PixelIs(640 + 16, 360 - 25 + 16, seen, 3));
    EXPECT_TRUE(PixelIs(640, 360 - 25 + 20, BACKGROUND));
    EXPECT_TRUE(PixelIs(640 + 20, 360 - 25, BACKGROUND));
    TestEndFrame();
  }
}

/* While the pad is the device used last the prompt shows its A button; the
   keys or the mouse used again bring the E key back. */
TEST_F(EndSequencesTest, UsePromptShowsTheButtonOfTheDeviceUsedLast) {
  Player player = MakePlayer(-250.0f, 910.0f);
  PutCameraOn(player);
  struct Step {
    bool pad;
    Rgb want; /* at 0.7 over black */
  } steps[] = {{true, {0, 179, 90}}, {false, {179, 90, 0}}};
  for (const Step &step : steps) {
    TRPadSource holdA = [](TRPadState *state, void *) {
      state->buttons[TR_PAD_A] = 1;
      return true;
    };
    TRPadSetSource(step.pad ? holdA : nullptr, nullptr);
    if (!step.pad) TestSetCursor(100, 100); /* the mouse moved */
    TRInputUpdate();
    ASSERT_EQ(TRInputGetLastDevice(), step.pad ? TR_INPUT_DEVICE_PAD : TR_INPUT_DEVICE_KEYS);
    player.showUsePrompt = 1;
    PlaceUsePrompt(&player);
    BeginFrameOnCamera();
    DrawUsePrompt();
    EXPECT_TRUE(PixelIs(640, 360 - 25, step.want, 3)) << (step.pad ? "pad" : "keys");
    TestEndFrame();
  }
  TRPadSetSource(nullptr, nullptr);
}

/* ---- death sequence ------------------------------------------------------- */

TEST_F(EndSequencesTest, DeathSequenceCarriesThePlayerHomeAndRevivesHim) {
  Player player = MakePlayer(1000.0f, 620.0f);
  player.spawnX = 125.0f;
  player.spawnY = 175.0f;
  player.health = -5;
  player.canMove = player.canAim = 0;
  player.ammo = 3;
  player.inventoryCount = 2;
  PutCameraOn(player);

  int lastPhase = END_PHASE_BARS_IN, frames = 0;
  bool sawBarsIn = false, sawCarry = false;
  float lastDistance = 1e9f;
  for (; frames < 1000 && player.health <= 0; ++frames) {
    const int phase = gEndPhase;
    /* A frame is shown (and read back) when the bars are first fully in;
       the other frames run the sequence's logic only. */
    const bool look = phase == END_PHASE_CARRY && !sawBarsIn;
    UpdateDeathSequence(&player);
    if (look) {
      BeginFrameOnCamera();
      DrawDeathSequence();
    }

    /* Phases only go forward until the revival. */
    if (player.health <= 0) {
      EXPECT_GE(gEndPhase, lastPhase) << "frame " << frames;
    }
    lastPhase = gEndPhase;

    if (look) {
      /* Bars fully in: each covers 95 rows of the screen's top and bottom. */
      sawBarsIn = true;
      EXPECT_TRUE(PixelIs(640, 2, BAR));
      EXPECT_TRUE(PixelIs(10, 94, BAR));
      EXPECT_TRUE(PixelIs(640, 97, BACKGROUND));
      EXPECT_TRUE(PixelIs(1270, 625, BAR));
      EXPECT_TRUE(PixelIs(640, 717, BAR));
      EXPECT_TRUE(PixelIs(640, 622, BACKGROUND));
      TestEndFrame();
    }

    if (phase == END_PHASE_CARRY && player.object.transparency == 0.0f) {
      /* Being carried: invisible, the camera with him, ever closer. */
      sawCarry = true;
      float cx = 0.0f, cy = 0.0f;
      TRGfxGetCamPosition(&cx, &cy);
      EXPECT_FLOAT_EQ(cx, player.object.x);
      EXPECT_FLOAT_EQ(cy, player.object.y);
      const float distance =
          std::hypot(player.object.x - player.spawnX, player.object.y - player.spawnY);
      EXPECT_LT(distance, lastDistance);
      lastDistance = distance;
      EXPECT_EQ(player.canMove, 0);
    }
  }
  EXPECT_TRUE(sawBarsIn);
  EXPECT_TRUE(sawCarry);
  EXPECT_LT(frames, 600) << "about 1.7 s of bars, 2.5 s of carrying, 1.5 s of bars out";

  /* Revived at the spawn with full health, visible, free to move and aim;
     ammunition and throwables as they were. */
  EXPECT_EQ(player.health, HEALTH_MAX);
  EXPECT_LT(std::hypot(player.object.x - 125.0f, player.object.y - 175.0f), std::sqrt(10.0f));
  EXPECT_EQ(player.object.transparency, 1.0f);
  EXPECT_EQ(player.canMove, 1);
  EXPECT_EQ(player.canAim, 1);
  EXPECT_EQ(player.ammo, 3);
  EXPECT_EQ(player.inventoryCount, 2);
  EXPECT_EQ(gEndPhase, END_PHASE_BARS_IN);
  EXPECT_EQ(gEndBarOffset, 0.0f);

  /* The bars are out of the screen again. */
  PutCameraOn(player);
  PlaceLetterboxBars(&player);
  BeginFrameOnCamera();
  DrawLetterboxBars();
  EXPECT_TRUE(PixelIs(640, 0, BACKGROUND));
  EXPECT_TRUE(PixelIs(640, 719, BACKGROUND));
  TestEndFrame();
}

/* The steps take the frame's picture before they move on: what a frame
   shows of a sequence is where it stood as the frame began. */
TEST_F(EndSequencesTest, EachFrameShowsTheSequenceAsItStoodBeforeItsStep) {
  Player player = MakePlayer(300.0f, -200.0f);
  player.spawnX = 75.0f;
  player.spawnY = 75.0f;
  player.health = 0;
  gEndBarOffset = -50.0f;
  UpdateDeathSequence(&player);
  EXPECT_LT(gEndBarOffset, -50.0f) << "the bars moved on";
  EXPECT_FLOAT_EQ(gEndBarTop.m[1][2], -200.0f + END_BAR_DISTANCE - 50.0f);
  EXPECT_FLOAT_EQ(gEndBarBottom.m[1][2], -200.0f - END_BAR_DISTANCE + 50.0f);
  EXPECT_FLOAT_EQ(gEndBarTop.m[0][2], 300.0f);

  InitEndOverlays();
  gEndBarOffset = END_BAR_OFFSET_IN;
  gWinPicture.scaleX = 100.0f;
  gWinPicture.transparency = 0.5f;
  UpdateWinSequence(&player);
  EXPECT_GT(gWinPicture.scaleX, 100.0f) << "the picture grew";
  EXPECT_GT(gWinPicture.transparency, 0.5f);
  EXPECT_FLOAT_EQ(gWinPictureShown.transform.m[0][0], 100.0f);
  EXPECT_FLOAT_EQ(gWinPictureShown.transparency, 0.5f);
}

/* ---- win sequence --------------------------------------------------------- */

TEST_F(EndSequencesTest, WinPictureGrowsToFullSizeOneSecondAfterTheBars) {
  Player player = MakePlayer(2000.0f, -1500.0f);
  PutCameraOn(player);
  /* Frames of logic only; the last one is shown and read back. */
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) UpdateWinSequence(&player);
  };

  /* Bars slide in for 100 frames (100 units at 60 a second); the picture
     does not show yet. */
  frames(100);
  EXPECT_NEAR(gEndBarOffset, END_BAR_OFFSET_IN, 1e-3);
  EXPECT_LT(gWinPicture.scaleX, 10.0f);

  /* Half a second on: half size, half faded in. */
  frames(31);
  EXPECT_NEAR(gWinPicture.scaleX, 250.0f, 10.0f);
  EXPECT_NEAR(gWinPicture.scaleY, 130.0f, 6.0f);
  EXPECT_NEAR(gWinPicture.transparency, 0.5f, 0.03f);

  /* One second after the bars: 500 x 260, opaque, and it stays so. */
  frames(31);
  EXPECT_EQ(gWinPicture.scaleX, WIN_PICTURE_WIDTH);
  EXPECT_EQ(gWinPicture.scaleY, WIN_PICTURE_HEIGHT);
  EXPECT_EQ(gWinPicture.transparency, 1.0f);
  frames(60);
  EXPECT_EQ(gEndPhase, END_PHASE_CARRY);
  UpdateWinSequence(&player);
  BeginFrameOnCamera();
  DrawWinSequence();
  /* On the screen: the picture's own 500 x 260 at the centre, bars above
     and below. */
  EXPECT_TRUE(PixelIs(640, 360, WIN));
  EXPECT_TRUE(PixelIs(640 - 248, 360 - 128, WIN));
  EXPECT_TRUE(PixelIs(640 + 248, 360 + 128, WIN));
  EXPECT_TRUE(PixelIs(640 - 253, 360, BACKGROUND));
  EXPECT_TRUE(PixelIs(640 + 253, 360, BACKGROUND));
  EXPECT_TRUE(PixelIs(640, 360 - 133, BACKGROUND));
  EXPECT_TRUE(PixelIs(640, 360 + 133, BACKGROUND));
  EXPECT_TRUE(PixelIs(640, 40, BAR));
  EXPECT_TRUE(PixelIs(640, 680, BAR));
  TestEndFrame();
  EXPECT_EQ(gWinPicture.scaleX, WIN_PICTURE_WIDTH);
}

}  // namespace
