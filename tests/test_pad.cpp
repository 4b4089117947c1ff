// Game controllers through SDL's own code paths: a virtual joystick with a
// game-controller mapping plugged in and out while the engine runs, its
// buttons (a press released before the frame reads once), its axes (the
// radial dead zone, the sticks and triggers as buttons), the device used
// last, two pads (the last one used drives), unplugging the driving pad and
// the window's loss of the focus letting go of what it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "VirtualPad.h"

namespace {

class Pads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    VirtualPadAllowEvents();
    TRInputSetSource(nullptr, nullptr);
    TRPadSetSource(nullptr, nullptr);
    TRSysUpdate();
    TRInputReset();
    ASSERT_EQ(TRPadCount(), 0);
    ASSERT_TRUE(VirtualPadAttach(&pad, "Test pad")) << SDL_GetError();
  }
  void TearDown() override {
    VirtualPadDetach(&pad);
    VirtualPadDetach(&second);
    TestRestoreScriptedInput();
  }

  // The frame's end (the message pump), then the next frame's snapshot.
  static void NextFrame() {
    TRSysUpdate();
    TRInputUpdate();
  }

  VirtualPad pad = {-1, nullptr};
  VirtualPad second = {-1, nullptr};
};

TEST_F(Pads, PluggingInChangesNothingButTheCount) {
  EXPECT_EQ(TRPadCount(), 1);
  for (int frame = 0; frame < 3; ++frame) {
    NextFrame();
    for (int button = 0; button < TR_PAD_KEY_COUNT; ++button)
      EXPECT_FALSE(TRPadCheckCurr(button)) << button;
    for (int axis = 0; axis < TR_PAD_AXIS_COUNT; ++axis)
      EXPECT_FLOAT_EQ(TRPadGetAxis(axis), 0.0f) << axis;
    EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  }
}

// Every button under its own name: a tap made and ended between two frames
// is down for exactly one frame; a held one stays down until let go. (SDL
// holds back the release of a guide button tapped for less than a quarter
// of a second, as some pads report a press of it twice: the game gives it
// no use, and it is left out.)
TEST_F(Pads, AButtonTappedBetweenFramesReadsDownForOneFrame) {
  for (int button = TR_PAD_A; button < TR_PAD_BUTTON_COUNT; ++button) {
    if (button == TR_PAD_GUIDE) continue;
    NextFrame();
    VirtualPadButton(&pad, button, true);
    TRSysUpdate();
    VirtualPadButton(&pad, button, false);
    int down = 0, triggered = 0, released = 0, others = 0;
    for (int frame = 0; frame < 3; ++frame) {
      NextFrame();
      down += TRPadCheckCurr(button);
      triggered += TRPadCheckTriggered(button);
      released += TRPadCheckReleased(button);
      for (int other = 0; other < TR_PAD_KEY_COUNT; ++other)
        others += other != button && TRPadCheckCurr(other);
    }
    EXPECT_EQ(down, 1) << button;
    EXPECT_EQ(triggered, 1) << button;
    EXPECT_EQ(released, 1) << button;
    EXPECT_EQ(others, 0) << button;
  }
  VirtualPadButton(&pad, TR_PAD_START, true);
  for (int frame = 0; frame < 4; ++frame) {
    NextFrame();
    EXPECT_TRUE(TRPadCheckCurr(TR_PAD_START)) << frame;
    EXPECT_EQ(TRPadCheckTriggered(TR_PAD_START), frame == 0) << frame;
  }
  VirtualPadButton(&pad, TR_PAD_START, false);
  NextFrame();
  EXPECT_TRUE(TRPadCheckReleased(TR_PAD_START));
}

// Sticks from -1 to 1 (y down), triggers from 0 to 1; a stick within 0.25 of
// its centre (radially) rests; past half-way it acts as a button.
TEST_F(Pads, AxesReadBackThroughTheDeadZoneAndAsButtons) {
  struct Case {
    float lx, ly, rx, ry, lt, rt;
    bool leftBeyond, rightBeyond;
    int downButtons[3];  // the buttons made of the axes that are down; -1 ends
  } cases[] = {
      {0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, false, false, {-1}},
      {0.2f, 0.2f, 0.0f, -0.24f, 0.0f, 0.0f, true, false, {-1}},  // 0.28 from the centre
      {0.0f, -0.8f, 0.6f, 0.6f, 0.0f, 0.0f, true, true, {TR_PAD_LSTICK_UP, -1}},
      {-0.9f,
       0.7f,
       0.0f,
       0.0f,
       0.7f,
       0.3f,
       true,
       false,
       {TR_PAD_LSTICK_LEFT, TR_PAD_LSTICK_DOWN, TR_PAD_LTRIGGER}},
      {1.0f, 0.0f, -1.0f, 0.0f, 0.2f, 1.0f, true, true, {TR_PAD_LSTICK_RIGHT, TR_PAD_RTRIGGER, -1}},
  };
  for (const Case &c : cases) {
    VirtualPadAxis(&pad, TR_PAD_LEFTX, c.lx);
    VirtualPadAxis(&pad, TR_PAD_LEFTY, c.ly);
    VirtualPadAxis(&pad, TR_PAD_RIGHTX, c.rx);
    VirtualPadAxis(&pad, TR_PAD_RIGHTY, c.ry);
    VirtualPadAxis(&pad, TR_PAD_TRIGGERLEFT, c.lt);
    VirtualPadAxis(&pad, TR_PAD_TRIGGERRIGHT, c.rt);
    NextFrame();
    const float values[] = {c.lx, c.ly, c.rx, c.ry, c.lt, c.rt};
    for (int axis = 0; axis < TR_PAD_AXIS_COUNT; ++axis)
      EXPECT_NEAR(TRPadGetAxis(axis), values[axis], 0.001f) << axis << " of case " << c.lx;
    float x = 9, y = 9;
    EXPECT_EQ(TRPadGetStick(TR_PAD_STICK_LEFT, TR_PAD_DEAD_ZONE, &x, &y), c.leftBeyond);
    EXPECT_NEAR(x, c.leftBeyond ? c.lx : 0.0f, 0.001f);
    EXPECT_NEAR(y, c.leftBeyond ? c.ly : 0.0f, 0.001f);
    EXPECT_EQ(TRPadGetStick(TR_PAD_STICK_RIGHT, TR_PAD_DEAD_ZONE, &x, &y), c.rightBeyond);
    for (int button = TR_PAD_LSTICK_UP; button < TR_PAD_KEY_COUNT; ++button) {
      bool want = false;
      for (int d : c.downButtons) {
        if (d < 0) break;
        want = want || d == button;
      }
      EXPECT_EQ(TRPadCheckCurr(button), want) << button << " of case " << c.lx;
    }
  }
}

// The pad takes over when a button is pressed or a stick leaves its dead
// zone; a key or the mouse takes it back; a stick resting in its dead zone
// (a worn pad's drift) takes nothing.
TEST_F(Pads, TheDeviceUsedLastFollowsThePlayersHands) {
  const Uint32 ours = SDL_GetWindowID((SDL_Window *)TRSysGetWindowHandle());
  NextFrame();
  ASSERT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  VirtualPadAxis(&pad, TR_PAD_LEFTX, 0.15f);
  NextFrame();
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS) << "a drifting stick";
  VirtualPadButton(&pad, TR_PAD_A, true);
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
  NextFrame();  // A still held: the pad stays the device used last
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
  SDL_Event motion;
  SDL_zero(motion);
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = ours;
  motion.motion.x = 321;
  motion.motion.y = 123;
  SDL_PushEvent(&motion);
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  VirtualPadAxis(&pad, TR_PAD_RIGHTY, -0.7f);
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
  SDL_Event key;
  SDL_zero(key);
  key.type = SDL_KEYDOWN;
  key.key.windowID = ours;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  NextFrame();
}

// Of two pads the last one used drives: its buttons and axes are read, the
// other's not; unplugging the one that drives lets go of all it held, and
// the pad left plugged in drives.
TEST_F(Pads, TheLastPadUsedDrivesAndUnpluggingItLetsGo) {
  ASSERT_TRUE(VirtualPadAttach(&second, "Second pad"));
  EXPECT_EQ(TRPadCount(), 2);
  VirtualPadButton(&pad, TR_PAD_A, true);
  VirtualPadAxis(&pad, TR_PAD_LEFTX, -1.0f);
  NextFrame();
  EXPECT_TRUE(TRPadCheckCurr(TR_PAD_A));
  EXPECT_NEAR(TRPadGetAxis(TR_PAD_LEFTX), -1.0f, 0.001f);
  VirtualPadButton(&second, TR_PAD_B, true);
  NextFrame();
  EXPECT_TRUE(TRPadCheckTriggered(TR_PAD_B));
  EXPECT_TRUE(TRPadCheckReleased(TR_PAD_A)) << "the first pad no longer drives";
  EXPECT_FLOAT_EQ(TRPadGetAxis(TR_PAD_LEFTX), 0.0f);
  VirtualPadAxis(&second, TR_PAD_RIGHTX, 0.9f);
  NextFrame();
  EXPECT_TRUE(TRPadCheckCurr(TR_PAD_B));
  EXPECT_NEAR(TRPadGetAxis(TR_PAD_RIGHTX), 0.9f, 0.001f);
  VirtualPadDetach(&second);
  EXPECT_EQ(TRPadCount(), 1);
  NextFrame();
  EXPECT_TRUE(TRPadCheckReleased(TR_PAD_B));
  EXPECT_FLOAT_EQ(TRPadGetAxis(TR_PAD_RIGHTX), 0.0f);
  EXPECT_TRUE(TRPadCheckCurr(TR_PAD_A)) << "the pad left drives";
  EXPECT_NEAR(TRPadGetAxis(TR_PAD_LEFTX), -1.0f, 0.001f);
  VirtualPadButton(&pad, TR_PAD_A, false);
  VirtualPadAxis(&pad, TR_PAD_LEFTX, 0.0f);
  VirtualPadDetach(&pad);
  EXPECT_EQ(TRPadCount(), 0);
  NextFrame();
  for (int button = 0; button < TR_PAD_KEY_COUNT; ++button)
    EXPECT_FALSE(TRPadCheckCurr(button)) << button;
}

// Losing the focus lets go of the pad's buttons and sticks, as of the keys.
TEST_F(Pads, LosingTheFocusLetsGoOfThePad) {
  VirtualPadButton(&pad, TR_PAD_RIGHTSHOULDER, true);
  VirtualPadAxis(&pad, TR_PAD_LEFTY, 1.0f);
  NextFrame();
  ASSERT_TRUE(TRPadCheckCurr(TR_PAD_RIGHTSHOULDER));
  SDL_Event lost;
  SDL_zero(lost);
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID((SDL_Window *)TRSysGetWindowHandle());
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  NextFrame();
  EXPECT_TRUE(TRPadCheckReleased(TR_PAD_RIGHTSHOULDER));
  EXPECT_FLOAT_EQ(TRPadGetAxis(TR_PAD_LEFTY), 0.0f);
}

// A replacement source stands for the pads: one plugged in or none, as it
// says, and the real ones are not read.
TEST_F(Pads, AReplacementSourceIsOnePadOrNone) {
  VirtualPadButton(&pad, TR_PAD_B, true);
  TRPadSetSource([](TRPadState *, void *) { return false; }, nullptr);
  NextFrame();
  EXPECT_EQ(TRPadCount(), 0);
  EXPECT_FALSE(TRPadCheckCurr(TR_PAD_B));
  TRPadSetSource(
      [](TRPadState *state, void *) {
        state->buttons[TR_PAD_X] = 1;
        state->axes[TR_PAD_TRIGGERRIGHT] = 0.75f;
        return true;
      },
      nullptr);
  NextFrame();
  EXPECT_EQ(TRPadCount(), 1);
  EXPECT_TRUE(TRPadCheckTriggered(TR_PAD_X));
  EXPECT_TRUE(TRPadCheckCurr(TR_PAD_RTRIGGER));
  EXPECT_FLOAT_EQ(TRPadGetAxis(TR_PAD_TRIGGERRIGHT), 0.75f);
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_PAD);
  TRPadSetSource(nullptr, nullptr);
  NextFrame();
  EXPECT_FALSE(TRPadCheckCurr(TR_PAD_X));
  EXPECT_TRUE(TRPadCheckCurr(TR_PAD_B)) << "the real pad is read again";
}

}  // namespace
