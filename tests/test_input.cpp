// Keyboard and mouse snapshots: held, triggered and released over frames,
// keys taken modulo 256, the reset, the cursor conversion, the system
// cursor's counting rule; and the real devices' events as SDL hands them to
// the message pump: a press released before the frame reads once, held keys
// and buttons over frames, events of another window, the loss of the focus,
// the pointer, the device used last.
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TREngine.h"

namespace {

TEST(Input, HeldKeyTriggersAndReleasesInExactlyOneFrameEach) {
  ASSERT_TRUE(TestStartEngine());
  TRInputReset();
  // frame:       0  1  2  3  4  5
  bool down[] = {false, true, true, true, false, false};
  int triggered = 0, released = 0, held = 0;
  for (int frame = 0; frame < 6; ++frame) {
    TestSetKey(TR_KEY_ESCAPE, down[frame]);
    TRInputUpdate();
    EXPECT_EQ(TRInputCheckCurr(TR_KEY_ESCAPE), down[frame]) << frame;
    EXPECT_EQ(TRInputCheckPrev(TR_KEY_ESCAPE), frame > 0 && down[frame - 1]) << frame;
    triggered += TRInputCheckTriggered(TR_KEY_ESCAPE);
    released += TRInputCheckReleased(TR_KEY_ESCAPE);
    held += TRInputCheckCurr(TR_KEY_ESCAPE);
    if (frame == 1) {
      EXPECT_TRUE(TRInputCheckTriggered(TR_KEY_ESCAPE));
      EXPECT_TRUE(TRInputCheckCurr(256 + 27));  // only the low byte counts
    }
    if (frame == 4) {
      EXPECT_TRUE(TRInputCheckReleased(TR_KEY_ESCAPE));
    }
  }
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(held, 3);
  TestReleaseAllKeys();
}

TEST(Input, ResetClearsEveryQueryAndTheCursor) {
  ASSERT_TRUE(TestStartEngine());
  TestSetKey(TR_KEY_RETURN, true);
  TestSetCursor(300, 200);
  TRInputUpdate();
  TRInputUpdate();
  TRInputReset();
  for (unsigned key = 0; key < 256; ++key) {
    ASSERT_FALSE(TRInputCheckCurr(key));
    ASSERT_FALSE(TRInputCheckPrev(key));
    ASSERT_FALSE(TRInputCheckTriggered(key));
    ASSERT_FALSE(TRInputCheckReleased(key));
  }
  int x = -1, y = -1;
  TRInputGetCursorPosition(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // A key held through the reset counts as pressed in the next frame.
  TRInputUpdate();
  EXPECT_TRUE(TRInputCheckTriggered(TR_KEY_RETURN));
  TestReleaseAllKeys();
}

TEST(Input, CursorIsUnclampedAndItsDeltaFollowsIt) {
  ASSERT_TRUE(TestStartEngine());
  TRInputReset();
  TestSetCursor(100, 50);
  TRInputUpdate();
  TestSetCursor(-30, 900);
  TRInputUpdate();
  int x, y, dx, dy;
  TRInputGetCursorPosition(&x, &y);
  TRInputGetCursorPositionDelta(&dx, &dy);
  EXPECT_EQ(x, -30);
  EXPECT_EQ(y, 900);
  EXPECT_EQ(dx, -130);
  EXPECT_EQ(dy, 850);
}

TEST(Input, RealSourceReadsTheMouseInClientPixels) {
  ASSERT_TRUE(TestStartEngine());
  SDL_Window *window = (SDL_Window *)TRSysGetWindowHandle();
  TRInputSetSource(nullptr, nullptr);
  /* The X server reports the warp as a motion over the window a moment
     later, if the window is the one under the pointer there: the other test
     programs' windows open at the same place on the shared screen, so ours
     is raised first, and raised and warped to again while another one came
     over it in between. */
  int x = -1, y = -1;
  for (int attempt = 0; attempt < 10 && (x != 123 || y != 77); ++attempt) {
    SDL_RaiseWindow(window);
    SDL_WarpMouseInWindow(window, 123, 77);
    for (int i = 0; i < 40 && (x != 123 || y != 77); ++i) {
      SDL_Delay(5);
      TRSysUpdate();
      TRInputUpdate();
      TRInputGetCursorPosition(&x, &y);
    }
  }
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 77);
  TestRestoreScriptedInput();
}

TEST(Input, SystemCursorFollowsTheCountingRule) {
  ASSERT_TRUE(TestStartEngine());
  TRInputShowCursor(0);
  TRInputShowCursor(0);
  TRInputShowCursor(1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  TRInputShowCursor(1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// ---- the real devices' events ---------------------------------------------

Uint32 OurWindowId() { return SDL_GetWindowID((SDL_Window *)TRSysGetWindowHandle()); }

void PushKey(SDL_Scancode scancode, bool down, Uint32 windowId, bool repeat = false) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = windowId;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushButton(Uint8 button, bool down, int x, int y, Uint32 windowId) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = windowId;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMotion(int x, int y, Uint32 windowId) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushFocus(bool gained) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = OurWindowId();
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The real devices from a clean start: the events of the test before are
// taken by the pump, then forgotten by the reset.
class RealDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine());
    /* The real pointer out of every test program's window (they open
       centred on the shared screen): a window mapped or closed over ours
       then brings no pointer event of the real mouse among the pushed
       ones. */
    TRInputSetSource(nullptr, nullptr);
    TestMovePointerAway();
    TRInputReset();
  }
  void TearDown() override { TestRestoreScriptedInput(); }

  // The frame's end (the message pump takes the events), then the next
  // frame's snapshot.
  static void NextFrame() {
    TRSysUpdate();
    TRInputUpdate();
  }
};

// A key or a button pressed and released between two frames, in one frame
// together with other events or alone: down for exactly one frame, its
// press and then its release each seen once.
TEST_F(RealDevices, APressReleasedBeforeTheFrameReadsDownForExactlyOneFrame) {
  const Uint32 ours = OurWindowId();
  struct Case {
    const char *what;
    unsigned code;
    void (*tap)(Uint32 window);
  } cases[] = {
      {"Enter", TR_KEY_RETURN,
       [](Uint32 w) {
         PushKey(SDL_SCANCODE_RETURN, true, w);
         PushKey(SDL_SCANCODE_RETURN, false, w);
       }},
      {"2 among others", '2',
       [](Uint32 w) {
         PushKey(SDL_SCANCODE_W, true, w);
         PushKey(SDL_SCANCODE_2, true, w);
         PushMotion(10, 20, w);
         PushKey(SDL_SCANCODE_2, false, w);
         PushKey(SDL_SCANCODE_W, false, w);
       }},
      {"left click", TR_KEY_LBUTTON,
       [](Uint32 w) {
         PushButton(SDL_BUTTON_LEFT, true, 40, 50, w);
         PushButton(SDL_BUTTON_LEFT, false, 40, 50, w);
       }},
      {"right click", TR_KEY_RBUTTON,
       [](Uint32 w) {
         PushButton(SDL_BUTTON_RIGHT, true, 40, 50, w);
         PushButton(SDL_BUTTON_RIGHT, false, 40, 50, w);
       }},
      {"left Shift as Shift", TR_KEY_SHIFT,
       [](Uint32 w) {
         PushKey(SDL_SCANCODE_LSHIFT, true, w);
         PushKey(SDL_SCANCODE_LSHIFT, false, w);
       }},
  };
  for (const Case &c : cases) {
    TRInputReset();
    NextFrame();
    c.tap(ours);
    int triggered = 0, released = 0, down = 0;
    for (int frame = 0; frame < 4; ++frame) {
      NextFrame();
      triggered += TRInputCheckTriggered(c.code);
      released += TRInputCheckReleased(c.code);
      down += TRInputCheckCurr(c.code);
      if (frame == 0) {
        EXPECT_TRUE(TRInputCheckTriggered(c.code)) << c.what;
      } else if (frame == 1) {
        EXPECT_TRUE(TRInputCheckReleased(c.code)) << c.what;
      }
    }
    EXPECT_EQ(down, 1) << c.what;
    EXPECT_EQ(triggered, 1) << c.what;
    EXPECT_EQ(released, 1) << c.what;
  }
}

// Held keys and buttons behave as the old snapshot did: down from the frame
// after the press to the frame of the release, the key's repeats adding no
// press.
TEST_F(RealDevices, AHeldKeyStaysDownUntilItsReleaseAndRepeatsAddNoPress) {
  const Uint32 ours = OurWindowId();
  PushKey(SDL_SCANCODE_D, true, ours);
  PushButton(SDL_BUTTON_RIGHT, true, 100, 100, ours);
  int triggered = 0;
  for (int frame = 0; frame < 5; ++frame) {
    NextFrame();
    EXPECT_TRUE(TRInputCheckCurr('D')) << frame;
    EXPECT_TRUE(TRInputCheckCurr(TR_KEY_RBUTTON)) << frame;
    triggered += TRInputCheckTriggered('D');
    PushKey(SDL_SCANCODE_D, true, ours, true);
  }
  EXPECT_EQ(triggered, 1);
  PushKey(SDL_SCANCODE_D, false, ours);
  PushButton(SDL_BUTTON_RIGHT, false, 100, 100, ours);
  NextFrame();
  EXPECT_TRUE(TRInputCheckReleased('D'));
  EXPECT_TRUE(TRInputCheckReleased(TR_KEY_RBUTTON));
}

// Presses and the pointer of another window never reach the game; a
// release from anywhere lets go (it may end a press begun in ours).
TEST_F(RealDevices, AnotherWindowsClicksAndPointerAreNotSeen) {
  SDL_Window *other = SDL_CreateWindow("another program", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  const Uint32 theirs = SDL_GetWindowID(other), ours = OurWindowId();
  ASSERT_NE(theirs, ours);
  PushMotion(300, 200, ours);
  NextFrame();
  PushButton(SDL_BUTTON_RIGHT, true, 5, 5, theirs);
  PushButton(SDL_BUTTON_LEFT, true, 5, 5, theirs);
  PushButton(SDL_BUTTON_LEFT, false, 5, 5, theirs);
  PushMotion(7, 9, theirs);
  PushKey(SDL_SCANCODE_E, true, theirs);
  for (int frame = 0; frame < 3; ++frame) {
    NextFrame();
    EXPECT_FALSE(TRInputCheckCurr(TR_KEY_LBUTTON)) << frame;
    EXPECT_FALSE(TRInputCheckCurr(TR_KEY_RBUTTON)) << frame;
    EXPECT_FALSE(TRInputCheckCurr('E')) << frame;
    int x = -1, y = -1;
    TRInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, 300) << frame;
    EXPECT_EQ(y, 200) << frame;
  }
  PushButton(SDL_BUTTON_RIGHT, true, 50, 60, ours);
  NextFrame();
  EXPECT_TRUE(TRInputCheckTriggered(TR_KEY_RBUTTON));
  PushButton(SDL_BUTTON_RIGHT, false, 500, 600, theirs);
  NextFrame();
  EXPECT_TRUE(TRInputCheckReleased(TR_KEY_RBUTTON));
  SDL_DestroyWindow(other);
}

// The cursor follows our window's pointer events at once, in client pixels
// from its top-left corner; a click moves it to where it was made.
TEST_F(RealDevices, ThePointerOfOurWindowMovesTheCursorInTheNextFrame) {
  const Uint32 ours = OurWindowId();
  struct Step {
    bool click;
    int x, y;
  } steps[] = {{false, 600, 300}, {false, 0, 0}, {true, 1279, 719}, {false, 640, 360}};
  for (const Step &step : steps) {
    if (step.click) {
      PushButton(SDL_BUTTON_LEFT, true, step.x, step.y, ours);
      PushButton(SDL_BUTTON_LEFT, false, step.x, step.y, ours);
    } else {
      PushMotion(step.x, step.y, ours);
    }
    NextFrame();
    int x = -1, y = -1;
    TRInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, step.x);
    EXPECT_EQ(y, step.y);
  }
}

// Keys and buttons held when the window loses the focus are let go (their
// releases may never come); a press made before the loss still reads once.
TEST_F(RealDevices, LosingTheFocusReleasesWhatIsHeld) {
  const Uint32 ours = OurWindowId();
  PushKey(SDL_SCANCODE_W, true, ours);
  PushButton(SDL_BUTTON_RIGHT, true, 10, 10, ours);
  NextFrame();
  ASSERT_TRUE(TRInputCheckCurr('W'));
  PushKey(SDL_SCANCODE_SPACE, true, ours);
  PushFocus(false);
  NextFrame();
  EXPECT_TRUE(TRInputCheckReleased('W'));
  EXPECT_TRUE(TRInputCheckReleased(TR_KEY_RBUTTON));
  EXPECT_TRUE(TRInputCheckTriggered(TR_KEY_SPACE));
  NextFrame();
  EXPECT_FALSE(TRInputCheckCurr(TR_KEY_SPACE));
  EXPECT_FALSE(TRInputCheckCurr('W'));
  PushFocus(true);
  NextFrame();
  EXPECT_FALSE(TRInputCheckCurr('W'));
}

// While a replacement source stands for the devices, their events are
// passed over, and nothing of them is left to act once it is gone.
TEST_F(RealDevices, EventsUnderAReplacementSourceAreNotKept) {
  TestRestoreScriptedInput();
  TestReleaseAllKeys();
  PushKey(SDL_SCANCODE_RETURN, true, OurWindowId());
  PushKey(SDL_SCANCODE_RETURN, false, OurWindowId());
  NextFrame();
  EXPECT_FALSE(TRInputCheckCurr(TR_KEY_RETURN));
  TRInputSetSource(nullptr, nullptr);
  NextFrame();
  EXPECT_FALSE(TRInputCheckCurr(TR_KEY_RETURN));
}

// The device used last: the keys until the pad is used; a key pressed or
// the mouse moved gives them back (see test_pad for the pad's side).
TEST_F(RealDevices, TheKeysAreTheDeviceUsedLastWithoutAPad) {
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
  PushKey(SDL_SCANCODE_A, true, OurWindowId());
  NextFrame();
  EXPECT_EQ(TRInputGetLastDevice(), TR_INPUT_DEVICE_KEYS);
}

}  // namespace
