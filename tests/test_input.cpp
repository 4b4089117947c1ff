// Keyboard and mouse snapshots: held, triggered and released over frames,
// keys taken modulo 256, the reset, the cursor conversion, the system
// cursor's counting rule.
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
  SDL_WarpMouseInWindow(window, 123, 77);
  for (int i = 0; i < 5; ++i) TRSysUpdate();
  TRInputUpdate();
  int x, y;
  TRInputGetCursorPosition(&x, &y);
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

}  // namespace
