// The screen stack on its own, with probe screens that count what reaches
// them: keys go to the top screen only, a key taken acts once in its frame
// (not on the screens under the taker, nor on a page it opens), closing a
// page gives the keys back to the screen under it as it was, a screen closed
// in its update is not drawn, and a page that answers Enter tells the next
// asker once.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "screens/ScreenStack.h"

namespace {

const unsigned ENTER = TR_KEY_RETURN, ESCAPE = TR_KEY_ESCAPE, DOWN = TR_KEY_DOWN;

// What reached one probe screen (or the state under the stack).
struct Probe {
  int selection = 0; /* moved by Down (a steering key)            */
  int enters = 0;    /* Enter taken                                */
  int opens = 0, draws = 0, closes = 0;
  int openOnEnter = -1;         /* the probe it opens with Enter (-1: none)   */
  bool escapeCloses = false;    /* Escape closes it in its update         */
  bool enterClosesLate = false; /* Enter closes it in its late step    */
};

const int PROBES = 3;
Probe gProbes[PROBES];
Probe gState;                      // the state's own frame, at level 0
std::vector<std::string> gClosed;  // probe names in the order they closed

extern const Screen gScreens[PROBES];

void SeeKeys(Probe &probe) {
  if (ScreenKeyTriggered(DOWN)) probe.selection += 1;
}

template <int N>
void ProbeLoad() {
  gProbes[N].opens += 1;
}
template <int N>
void ProbeUpdate() {
  Probe &probe = gProbes[N];
  SeeKeys(probe);
  if (!probe.enterClosesLate && TakeScreenKey(ENTER)) {
    probe.enters += 1;
    if (probe.openOnEnter >= 0) OpenScreen(&gScreens[probe.openOnEnter]);
  }
  if (probe.escapeCloses && TakeScreenKey(ESCAPE)) CloseScreen(&gScreens[N]);
}
template <int N>
void ProbeDraw() {
  gProbes[N].draws += 1;
}
template <int N>
void ProbeLate() {
  if (gProbes[N].enterClosesLate && TakeScreenKey(ENTER)) {
    gProbes[N].enters += 1;
    CloseScreen(&gScreens[N]);
  }
}
template <int N>
void ProbeClose() {
  gProbes[N].closes += 1;
  gClosed.push_back(gScreens[N].name);
}

#define PROBE_SCREEN(N, NAME, ANSWERS)                                                \
  {                                                                                   \
    NAME, ProbeLoad<N>, nullptr, ProbeUpdate<N>, ProbeDraw<N>, ProbeLate<N>, nullptr, \
        ProbeClose<N>, ANSWERS                                                        \
  }
const Screen gScreens[PROBES] = {
    PROBE_SCREEN(0, "menu", false),
    PROBE_SCREEN(1, "page", false),
    PROBE_SCREEN(2, "question", true),
};

// The state's part of a frame, before the screens (as a mission's update
// and draw run before them).
void StateFrame() {
  SeeKeys(gState);
  if (TakeScreenKey(ENTER)) gState.enters += 1;
}

// One frame with exactly these keys down, run as the state loop runs it.
void Frame(std::initializer_list<unsigned> down = {}) {
  TestReleaseAllKeys();
  for (unsigned key : down) TestSetKey(key, true);
  TRFrameRateControllerStart();
  TRInputUpdate();
  StateFrame();
  RunScreens();
  TRFrameRateControllerEnd();
}

// The keys down for one frame, then up for one.
void Tap(std::initializer_list<unsigned> keys) {
  Frame(keys);
  Frame();
}

class ScreenStack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    CloseAllScreens();
    for (Probe &probe : gProbes) probe = Probe();
    gState = Probe();
    gClosed.clear();
    TakeCarriedPress();
    Frame();
  }
  void TearDown() override {
    CloseAllScreens();
    TestReleaseAllKeys();
  }
};

// With nothing, one or two screens open, Enter and Down reach the top one
// alone: the screens under it and the state see neither.
TEST_F(ScreenStack, KeysGoToTheTopScreenOnly) {
  for (int open = 0; open <= 2; ++open) {
    SetUp();
    for (int i = 0; i < open; ++i) OpenScreen(&gScreens[i]);
    Tap({ENTER, DOWN});
    Probe *top = open == 0 ? &gState : &gProbes[open - 1];
    EXPECT_EQ(top->enters, 1) << open << " open";
    EXPECT_EQ(top->selection, 1) << open << " open";
    for (Probe *other : {&gState, &gProbes[0], &gProbes[1]}) {
      if (other == top) continue;
      EXPECT_EQ(other->enters, 0) << open << " open";
      EXPECT_EQ(other->selection, 0) << open << " open";
    }
  }
}

// A taken key is false for the rest of its frame, for the taker too; held,
// it is no press in the next frame; pressed again, it is taken again.
TEST_F(ScreenStack, ATakenKeyActsOncePerPress) {
  TestSetKey(ENTER, true);
  TRFrameRateControllerStart();
  TRInputUpdate();
  EXPECT_TRUE(TakeScreenKey(ENTER));
  EXPECT_FALSE(TakeScreenKey(ENTER)) << "taken twice in one frame";
  EXPECT_FALSE(ScreenKeyTriggered(ENTER)) << "a taken key still seen in its frame";
  EXPECT_FALSE(TakeScreenKey(ESCAPE)) << "a key that is up was taken";
  TRFrameRateControllerEnd();
  Frame({ENTER});
  EXPECT_EQ(gState.enters, 0) << "a held key counted again";
  Frame();
  Frame({ENTER});
  EXPECT_EQ(gState.enters, 1) << "the second press was lost";
}

// The Enter that opens a page is the opener's: the page opens and runs in
// that frame (it is drawn) but does not act on the Enter; a steering key of
// the same frame reaches both. The next Enter is the page's alone.
TEST_F(ScreenStack, ThePressThatOpensAPageDoesNotActOnIt) {
  gProbes[0].openOnEnter = 1;
  OpenScreen(&gScreens[0]);
  Frame({ENTER, DOWN});
  EXPECT_TRUE(ScreenIsOpen(&gScreens[1]));
  EXPECT_EQ(gProbes[0].enters, 1);
  EXPECT_EQ(gProbes[1].opens, 1);
  EXPECT_EQ(gProbes[1].draws, 1) << "a page opened in a frame runs in it";
  EXPECT_EQ(gProbes[1].enters, 0) << "the opening Enter acted on the page";
  EXPECT_EQ(gProbes[0].selection, 1);
  EXPECT_EQ(gProbes[1].selection, 1);
  Frame();
  Tap({ENTER});
  EXPECT_EQ(gProbes[1].enters, 1);
  EXPECT_EQ(gProbes[0].enters, 1) << "the menu under the page took Enter";
  EXPECT_EQ(gProbes[1].opens, 1) << "opened twice";
}

// Escape closes the page before it is drawn; the same Escape reaches no
// screen under it. The menu then takes the keys again, its selection, its
// pictures (no second load) and its place as they were.
TEST_F(ScreenStack, ClosingAPageReturnsToTheScreenUnderItAsItWas) {
  gProbes[0].openOnEnter = 1;
  gProbes[0].escapeCloses = true;
  gProbes[1].escapeCloses = true;
  OpenScreen(&gScreens[0]);
  Tap({DOWN});
  Tap({DOWN});
  Tap({ENTER});
  ASSERT_EQ(TopScreen(), &gScreens[1]);
  Tap({DOWN});
  const int menuDraws = gProbes[0].draws, pageDraws = gProbes[1].draws;
  Frame({ESCAPE, ENTER});
  EXPECT_FALSE(ScreenIsOpen(&gScreens[1]));
  EXPECT_EQ(gProbes[1].closes, 1);
  EXPECT_EQ(gProbes[1].draws, pageDraws) << "drawn in the frame its update closed it";
  EXPECT_EQ(TopScreen(), &gScreens[0]) << "the same Escape closed the menu as well";
  EXPECT_EQ(gProbes[0].closes, 0);
  EXPECT_EQ(gProbes[0].enters, 1) << "the Enter beside the page's Escape reached the menu under it";
  EXPECT_EQ(gProbes[0].draws, menuDraws + 1);
  EXPECT_EQ(gProbes[0].selection, 2) << "the page's Down moved the menu";
  EXPECT_EQ(gProbes[1].selection, 1);
  Frame();
  Tap({DOWN});
  EXPECT_EQ(gProbes[0].selection, 3) << "the menu does not take the keys again";
  EXPECT_EQ(gProbes[0].opens, 1);
}

// A screen that closes in its late step has drawn its last picture first;
// closing a screen closes the ones over it, the top one first.
TEST_F(ScreenStack, ClosingInTheLateStepAndClosingFromBelow) {
  gProbes[2].enterClosesLate = true;
  OpenScreen(&gScreens[0]);
  OpenScreen(&gScreens[2]);
  const int draws = gProbes[2].draws;
  Tap({ENTER});
  EXPECT_FALSE(ScreenIsOpen(&gScreens[2]));
  EXPECT_EQ(gProbes[2].enters, 1);
  EXPECT_EQ(gProbes[2].draws, draws + 1) << "not drawn in the frame it closed after its picture";

  gClosed.clear();
  for (int i = 0; i < PROBES; ++i) OpenScreen(&gScreens[i]);
  ASSERT_EQ(OpenScreenCount(), 3);
  EXPECT_EQ(ScreenOver(&gScreens[0]), &gScreens[1]);
  EXPECT_EQ(ScreenOver(&gScreens[2]), nullptr);
  OpenScreen(&gScreens[1]);
  EXPECT_EQ(OpenScreenCount(), 3) << "a screen already open was opened again";
  CloseScreen(&gScreens[1]);
  EXPECT_EQ(gClosed, (std::vector<std::string>{"question", "page"}));
  EXPECT_EQ(TopScreen(), &gScreens[0]);
  CloseScreen(&gScreens[2]);
  EXPECT_EQ(OpenScreenCount(), 1) << "closing a screen that is not open changed the stack";
}

// A frame of a page that answers Enter is told once to the next asker, and
// only then; a page that does not answer Enter tells nothing.
TEST_F(ScreenStack, APageThatAnswersEnterIsToldToTheNextAskerOnce) {
  OpenScreen(&gScreens[1]);
  Frame();
  CloseAllScreens();
  EXPECT_FALSE(TakeCarriedPress()) << "a page that does not answer Enter";
  OpenScreen(&gScreens[2]);
  Frame();
  CloseAllScreens();
  Frame();
  Frame();
  EXPECT_TRUE(TakeCarriedPress()) << "the question's frames were forgotten";
  EXPECT_FALSE(TakeCarriedPress()) << "told twice";
}

}  // namespace
