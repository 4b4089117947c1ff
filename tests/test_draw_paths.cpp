/*******************************************************************************
 * test_draw_paths.cpp - the shipped missions drawn both ways: as the game
 * draws them (the cones, the ground and the walls in batches, the opaque
 * ground without blending, pictures cut to their content, clear sprites
 * skipped, the plain programs wherever the tint and blend colour allow) and
 * on the reference path (gTRGfxBatchDisabled and gTRGfxPlainProgramsDisabled:
 * one draw call per sprite, every sprite drawn whole, all through the
 * general programs), frame for frame the same.
 *
 * Each mission is played twice from its load on the fixed frame step with
 * the same keys, once each way, and the frames of a few moments are read
 * back: half-way through the fade from black, with guards and their cones in
 * view under the HUD, an explosion on a wall, and the same in full screen
 * (where the picture is scaled by 1.5). They must match to within one level
 * per channel (the renderer may round a blend differently when vertices
 * arrive already placed), and each moment must show what it is meant to.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "missions/Mission.h"
#include "shell/Cursor.h"

namespace {

/* The keys of one frame of a run. */
using Keys = std::function<void(int frame)>;

/* What a moment of a run must show for its comparison to mean something. */
struct Moment {
  int frame;
  const char *what;
  std::function<bool(const Mission &)> shows;
};

struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

/* A guard not dead or stunned whose cone starts inside the camera window. */
bool ConeInView(const Mission &m) {
  for (int i = 0; i < m.enemyCount; ++i) {
    const Enemy &e = m.enemies[i];
    if (e.state == ENEMY_DEAD || e.state == ENEMY_STUNNED) continue;
    if (e.object.x >= gTRWinMinX && e.object.x <= gTRWinMaxX && e.object.y >= gTRWinMinY &&
        e.object.y <= gTRWinMaxY)
      return true;
  }
  return false;
}

bool Fading(const Mission &m) { return m.fade.transparency > 0.2f && m.fade.transparency < 0.5f; }
bool Clear(const Mission &m) { return m.fade.transparency <= 0.0f && !m.won; }

/* Plays mission n from its load for the given frames, drawn the reference
   way or the game's, and reads back the frames of the moments (kept as
   PNG files in $VEXLOR_KEEP_FRAMES when that is set). The fade from black
   starts half-way, so that the guards are in view when it has cleared. */
std::vector<Frame> Play(int n, bool reference, const Keys &keys, const std::vector<Moment> &moments,
                        int frames) {
  gTRGfxBatchDisabled = reference ? 1 : 0;
  gTRGfxPlainProgramsDisabled = reference ? 1 : 0;
  TestReleaseAllKeys();
  TestSetCursor(640, 360);
  MissionLoad(n);
  MissionInit(n);
  Mission &mission = gMissions[n - 1];
  mission.fade.transparency = 0.5f;
  const char *keep = getenv("VEXLOR_KEEP_FRAMES");
  std::vector<Frame> shots;
  size_t next = 0;
  for (int f = 1; f <= frames; ++f) {
    keys(f);
    TRFrameRateControllerStart();
    TestBeginFrame();
    TRInputUpdate();
    MissionUpdate(n);
    MissionDraw(n);
    if (next < moments.size() && moments[next].frame == f) {
      EXPECT_TRUE(moments[next].shows(mission))
          << "mission " << n << ", frame " << f << " does not show " << moments[next].what;
      if (keep)
        TRGfxSaveFrameToFile((std::string(keep) + "/draw-paths-" + std::to_string(n) + "-" +
                              std::to_string(f) + (reference ? "-reference" : "-game") +
                              (gTRSysScaleX != 1.0f ? "-full" : "") + ".png")
                                 .c_str());
      Frame shot;
      shot.rgba = TestReadFrame(&shot.width, &shot.height);
      shots.push_back(shot);
      ++next;
    }
    TestEndFrame();
    TRFrameRateControllerEnd();
  }
  MissionFree();
  MissionUnload(n);
  gTRGfxBatchDisabled = 0;
  gTRGfxPlainProgramsDisabled = 0;
  TestReleaseAllKeys();
  return shots;
}

/* The largest difference of a colour channel, and the pixels that differ. */
void Compare(const Frame &game, const Frame &reference, int *largest, long *unlike) {
  *largest = 0;
  *unlike = 0;
  if (game.width != reference.width || game.height != reference.height) {
    *largest = 256;
    return;
  }
  for (size_t i = 0; i + 3 < game.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(game.rgba[i + c] - reference.rgba[i + c]));
    *largest = std::max(*largest, d);
    if (d) ++*unlike;
  }
}

/* How many distinct colours a frame holds: a frame of a few flat colours
   (black, a lost texture) would compare equal without showing anything. */
size_t Colours(const Frame &frame) {
  std::vector<unsigned> seen;
  for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4 * 97)
    seen.push_back((unsigned)frame.rgba[i] << 16 | (unsigned)frame.rgba[i + 1] << 8 |
                   frame.rgba[i + 2]);
  std::sort(seen.begin(), seen.end());
  return (size_t)(std::unique(seen.begin(), seen.end()) - seen.begin());
}

/* Plays the mission both ways and compares every moment. */
void ExpectBothWaysAlike(int n, const Keys &keys, const std::vector<Moment> &moments, int frames) {
  const std::vector<Frame> game = Play(n, false, keys, moments, frames);
  const std::vector<Frame> reference = Play(n, true, keys, moments, frames);
  ASSERT_EQ(game.size(), moments.size());
  ASSERT_EQ(reference.size(), moments.size());
  for (size_t i = 0; i < moments.size(); ++i) {
    int largest = 0;
    long unlike = 0;
    Compare(game[i], reference[i], &largest, &unlike);
    EXPECT_LE(largest, 1) << "mission " << n << ", " << moments[i].what << " (frame "
                          << moments[i].frame << "): " << unlike << " pixels differ";
    EXPECT_GT(Colours(reference[i]), 40u) << "mission " << n << ", " << moments[i].what;
  }
}

void NoKeys(int) {}

class DrawPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    LoadGameCursor();
    gGameStateNext = GS_MISSION_1;
  }
  void TearDown() override {
    gTRGfxBatchDisabled = 0;
    gTRGfxPlainProgramsDisabled = 0;
    FreeGameCursor();
    gGameStateNext = GS_SPLASH;
  }
};

/* Mission 1: the fade over the guards at the foot of the map, then an
   explosive shot fired left into the wall beside the start. */
void ShootLeftExplosive(int f) {
  TestSetKey('3', f == 2);
  TestSetKey(TR_KEY_RBUTTON, f >= 20 && f <= 45);
  TestSetCursor(f >= 20 ? 300 : 640, f >= 20 ? 380 : 360);
  TestSetKey(TR_KEY_LBUTTON, f == 36);
}

TEST_F(DrawPaths, MissionOneFadeConesHudAndExplosion) {
  const std::vector<Moment> moments = {
      {10, "the fade over guards in view",
       [](const Mission &m) { return Fading(m) && ConeInView(m); }},
      {34, "guards and cones under the HUD",
       [](const Mission &m) { return Clear(m) && ConeInView(m); }},
      {44, "the explosion", [](const Mission &m) { return Clear(m) && m.explosionActive; }},
  };
  ExpectBothWaysAlike(1, ShootLeftExplosive, moments, 44);
}

TEST_F(DrawPaths, MissionTwoConesHudAndTexts) {
  const std::vector<Moment> moments = {
      {10, "the fade over guards in view",
       [](const Mission &m) { return Fading(m) && ConeInView(m); }},
      {34, "guards and cones under the HUD",
       [](const Mission &m) { return Clear(m) && ConeInView(m); }},
  };
  ExpectBothWaysAlike(2, NoKeys, moments, 34);
}

TEST_F(DrawPaths, MissionThreeConesHudAndTexts) {
  const std::vector<Moment> moments = {
      {10, "the fade over guards in view",
       [](const Mission &m) { return Fading(m) && ConeInView(m); }},
      {34, "guards and cones under the HUD",
       [](const Mission &m) { return Clear(m) && ConeInView(m); }},
  };
  ExpectBothWaysAlike(3, NoKeys, moments, 34);
}

/* Full screen scales every picture by 1.5, so texel edges no longer fall
   between pixels: the cut to a picture's content must still change none. */
TEST_F(DrawPaths, MissionOneInFullScreen) {
  TRToogleFullScreen(true);
  for (int i = 0; i < 20; ++i) TRSysUpdate();
  ASSERT_FLOAT_EQ(gTRSysScaleX, 1.5f);
  const std::vector<Moment> moments = {
      {34, "guards and cones under the HUD",
       [](const Mission &m) { return Clear(m) && ConeInView(m); }},
  };
  ExpectBothWaysAlike(1, NoKeys, moments, 34);
  TRToogleFullScreen(false);
  for (int i = 0; i < 20; ++i) TRSysUpdate();
}

}  // namespace
