// A game controller playing the game through SDL's own code paths and the
// real state loop: a virtual joystick with a game-controller mapping walks
// mission 1 as far as the keys do in the same frames (and not at all within
// its dead zone), aims with the right stick, fires with the right trigger,
// pauses with Start and drives the pause menu and its options page with the
// D-pad, A and B; plugging a pad in and out during the mission changes
// nothing else.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "VirtualPad.h"
#include "missions/Mission.h"
#include "screens/PauseMenu.h"
#include "shell/GameStates.h"

namespace {

Player &ThePlayer() { return MissionOfState(GS_MISSION_1)->player; }

class PadPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    VirtualPadAllowEvents();
    TRPadSetSource(nullptr, nullptr);
    ASSERT_TRUE(VirtualPadAttach(&pad, "Test pad")) << SDL_GetError();
    TestSetCursor(640, 360);
  }
  void TearDown() override {
    VirtualPadDetach(&pad);
    VirtualPadDetach(&second);
  }

  // Steps that set the pad at the end of a frame and pump the messages once
  // more, as if the pad's change had come in before the frame's own pump:
  // what the next frame reads, as with the scripted keys.
  LoopScript &Button(LoopScript &s, int button, bool down) {
    return s.Do("pad button", [this, button, down] {
      VirtualPadButton(&pad, button, down);
      TRSysUpdate();
    });
  }
  LoopScript &Axis(LoopScript &s, int axis, float value) {
    return s.Do("pad axis", [this, axis, value] {
      VirtualPadAxis(&pad, axis, value);
      TRSysUpdate();
    });
  }
  // Down for one frame, then up.
  LoopScript &Tap(LoopScript &s, int button) {
    Button(s, button, true).Wait(1);
    return Button(s, button, false).Wait(1);
  }

  VirtualPad pad = {-1, nullptr};
  VirtualPad second = {-1, nullptr};
};

struct Walked {
  float dx = 0.0f, dy = 0.0f;
};

// Mission 1 from its start: rests 10 frames, walks for 30 with what walk()
// sets, then stops; returns how far the player went.
Walked WalkMission(const std::function<void(LoopScript &)> &walk) {
  Walked walked;
  float x0 = 0.0f, y0 = 0.0f;
  LoopScript s;
  s.Wait(10).Do("start", [&] {
    x0 = ThePlayer().object.x;
    y0 = ThePlayer().object.y;
  });
  walk(s);
  s.Wait(30).Do("stop", [&] {
    walked.dx = ThePlayer().object.x - x0;
    walked.dy = ThePlayer().object.y - y0;
    TestReleaseAllKeys();
  });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
  return walked;
}

TEST_F(PadPlay, TheLeftStickAndTheDPadWalkAsFarAsTheKeysInTheSameFrames) {
  struct Case {
    const char *what;
    std::vector<unsigned> keys;
    float lx, ly;  // the left stick
    int dpad;      // a D-pad button held, -1 none
    bool moves;
  } cases[] = {
      {"up", {'W'}, 0.0f, -1.0f, -1, true},
      {"up, the stick half pushed", {'W'}, 0.1f, -0.5f, -1, true},
      {"down and right", {'S', 'D'}, 0.7f, 0.7f, -1, true},
      {"left", {'A'}, -0.9f, 0.2f, -1, true},
      {"right on the D-pad", {'D'}, 0.0f, 0.0f, TR_PAD_DPRIGHT, true},
      {"within the dead zone", {}, 0.2f, -0.1f, -1, false},
  };
  for (const Case &c : cases) {
    const Walked byKeys = WalkMission([&](LoopScript &s) {
      s.Do("keys", [&] {
        for (unsigned key : c.keys) TestSetKey(key, true);
      });
    });
    const Walked byPad = WalkMission([&](LoopScript &s) {
      s.Do("pad", [&] {
        VirtualPadAxis(&pad, TR_PAD_LEFTX, c.lx);
        VirtualPadAxis(&pad, TR_PAD_LEFTY, c.ly);
        if (c.dpad >= 0) VirtualPadButton(&pad, c.dpad, true);
        TRSysUpdate(); /* in before the next frame, as the keys */
      });
      s.Wait(30).Do("let go", [&] {
        VirtualPadAxis(&pad, TR_PAD_LEFTX, 0.0f);
        VirtualPadAxis(&pad, TR_PAD_LEFTY, 0.0f);
        if (c.dpad >= 0) VirtualPadButton(&pad, c.dpad, false);
        TRSysUpdate();
      });
    });
    EXPECT_FLOAT_EQ(byPad.dx, byKeys.dx) << c.what;
    EXPECT_FLOAT_EQ(byPad.dy, byKeys.dy) << c.what;
    if (c.moves) {
      EXPECT_GT(std::fabs(byKeys.dx) + std::fabs(byKeys.dy), 20.0f) << c.what;
    } else {
      EXPECT_FLOAT_EQ(byPad.dx, 0.0f) << c.what;
      EXPECT_FLOAT_EQ(byPad.dy, 0.0f) << c.what;
    }
  }
}

TEST_F(PadPlay, TheRightStickAimsTheRightTriggerFiresAndStartBAndADriveThePauseMenu) {
  LoopScript s;
  s.Wait(5);
  Axis(s, TR_PAD_RIGHTY, -1.0f).Wait(1).Do("the stick up aims up (y up in the world)", [] {
    EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
    EXPECT_NEAR(ThePlayer().aimDirX, 0.0f, 1e-6f);
    EXPECT_NEAR(ThePlayer().aimDirY, 1.0f, 1e-6f);
    EXPECT_EQ(ThePlayer().canMove, 0) << "aiming stops the walk";
    EXPECT_FLOAT_EQ(MissionOfState(GS_MISSION_1)->aimLine.object.transparency, 1.0f);
  });
  Axis(s, TR_PAD_RIGHTY, 0.0f);
  Axis(s, TR_PAD_RIGHTX, 0.6f);
  Axis(s, TR_PAD_RIGHTY, 0.6f).Wait(1).Do("down and right", [] {
    EXPECT_NEAR(ThePlayer().aimDirX, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(ThePlayer().aimDirY, -std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(ThePlayer().ammo, AMMO_MAX);
  });
  Axis(s, TR_PAD_TRIGGERRIGHT, 1.0f).Wait(1).Do("the right trigger fires while aiming", [] {
    EXPECT_EQ(ThePlayer().ammo, AMMO_MAX - 1);
    EXPECT_TRUE(ThePlayer().shot.active);
  });
  Axis(s, TR_PAD_TRIGGERRIGHT, 0.0f);
  Axis(s, TR_PAD_RIGHTX, 0.0f);
  Axis(s, TR_PAD_RIGHTY, 0.0f).Wait(2).Do("the aim rests where the stick left it", [] {
    EXPECT_NEAR(ThePlayer().aimDirX, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(ThePlayer().canMove, 1);
  });
  Tap(s, TR_PAD_START).Do("Start pauses", [] {
    EXPECT_EQ(gGamePaused, 1);
    EXPECT_TRUE(SnapshotPauseMenu().open);
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_RESUME);
  });
  Tap(s, TR_PAD_DPDOWN);
  Tap(s, TR_PAD_DPDOWN).Do("the D-pad moves the selection", [] {
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_OPTIONS);
  });
  Tap(s, TR_PAD_A).Do("A opens the options page", [] {
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_OPTIONS);
  });
  Tap(s, TR_PAD_B).Do("B closes the page, the game stays paused", [] {
    EXPECT_EQ(SnapshotPauseMenu().page, PAUSE_PAGE_NONE);
    EXPECT_EQ(gGamePaused, 1);
  });
  Tap(s, TR_PAD_B).Do("B on the bare menu resumes", [] { EXPECT_EQ(gGamePaused, 0); });
  Tap(s, TR_PAD_START);
  Axis(s, TR_PAD_LEFTY, -0.9f).Wait(1);
  Axis(s, TR_PAD_LEFTY, 0.0f).Wait(1).Do("the left stick moves the selection up, wrapping", [] {
    EXPECT_EQ(gGamePaused, 1);
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_QUIT);
  });
  Axis(s, TR_PAD_LEFTY, 0.9f).Wait(1);
  Axis(s, TR_PAD_LEFTY, 0.0f).Wait(1);
  Tap(s, TR_PAD_A).Do("A on resume resumes", [] {
    EXPECT_EQ(SnapshotPauseMenu().selection, PAUSE_RESUME);
    EXPECT_EQ(gGamePaused, 0);
  });
  Tap(s, TR_PAD_B).Do("B does not pause a running mission", [] { EXPECT_EQ(gGamePaused, 0); });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

TEST_F(PadPlay, PluggingAPadInAndOutDuringAMissionChangesNothingElse) {
  LoopScript s;
  float x = 0.0f, y = 0.0f, aimX = 0.0f, aimY = 0.0f;
  int health = 0;
  s.Wait(20).Do("before", [&] {
    x = ThePlayer().object.x;
    y = ThePlayer().object.y;
    aimX = ThePlayer().aimDirX;
    aimY = ThePlayer().aimDirY;
    health = ThePlayer().health;
  });
  s.Do("plug in", [this] { ASSERT_TRUE(VirtualPadAttach(&second, "Second pad")); })
      .Wait(5)
      .Do("unplug both",
          [this] {
            VirtualPadDetach(&second);
            VirtualPadDetach(&pad);
          })
      .Wait(5)
      .Do("after", [&] {
        EXPECT_EQ(TRPadCount(), 0);
        EXPECT_FLOAT_EQ(ThePlayer().object.x, x);
        EXPECT_FLOAT_EQ(ThePlayer().object.y, y);
        EXPECT_FLOAT_EQ(ThePlayer().aimDirX, aimX);
        EXPECT_FLOAT_EQ(ThePlayer().aimDirY, aimY);
        EXPECT_EQ(ThePlayer().health, health);
        EXPECT_EQ(gGamePaused, 0);
        EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
      });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

}  // namespace
