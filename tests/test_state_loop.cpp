// The state loop's order of callbacks and shared steps for a change of state,
// a restart and a quit; the still screens' Enter; a closed window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "screens/StillScreens.h"
#include "shell/GameStates.h"

namespace {

// Shared trace of the run: the recording callbacks and the four step functions append to it
// through Note, and RunFrom clears it first and returns a copy, so a test can compare the whole
// order at once.
std::vector<std::string> gLog;
// Index into gRequests, moved on once per update of either recording state, so the list runs on
// across a change from A to B.
int gFrame = 0;
std::vector<GameStateId> gRequests;  // what each update writes, frame by frame (-1: nothing)
// Previous, current and next state, in that order, as they stood inside the second init of a run.
// Inits of A and B share one count.
GameStateId gSeenAtSecondInit[3];
int gInits = 0;

void Note(const char *what) { gLog.push_back(what); }

// A negative entry, or a frame past the end of the list, leaves gGameStateNext alone. A list
// without GS_QUIT therefore needs something else to end the loop.
void Request() {
  if (gFrame < (int)gRequests.size() && gRequests[gFrame] >= 0) gGameStateNext = gRequests[gFrame];
  gFrame += 1;
}

// Makes six logging callbacks and a table row for one state, the row in the order load, init,
// update, draw, free, unload. Update also issues the frame's request, so a request is always
// pending before that frame's draw is logged.
#define RECORDING_STATE(P)                   \
  void P##Load() { Note(#P ".load"); }       \
  void P##Init() {                           \
    Note(#P ".init");                        \
    if (++gInits == 2) {                     \
      gSeenAtSecondInit[0] = gGameStatePrev; \
      gSeenAtSecondInit[1] = gGameStateCurr; \
      gSeenAtSecondInit[2] = gGameStateNext; \
    }                                        \
  }                                          \
  void P##Update() {                         \
    Note(#P ".update");                      \
    Request();                               \
  }                                          \
  void P##Draw() { Note(#P ".draw"); }       \
  void P##Free() { Note(#P ".free"); }       \
  void P##Unload() { Note(#P ".unload"); }   \
  const StateCallbacks P##Row = {P##Load, P##Init, P##Update, P##Draw, P##Free, P##Unload};

RECORDING_STATE(A)
RECORDING_STATE(B)

void Enter() { Note("enter"); }
void Initialise() { Note("initialise"); }
void LeaveBefore() { Note("leaveBefore"); }
void LeaveAfter() { Note("leaveAfter"); }

// Runs the real loop from state A with the given requests.
std::vector<std::string> RunFrom(GameStateId first, std::vector<GameStateId> requests) {
  gLog.clear();
  gFrame = 0;
  gInits = 0;
  gRequests = requests;
  // The loop reads the program's real table and steps, so both are saved here and put back below.
  // The still screen test later calls the real GS_CREDITS row and would otherwise get B's.
  StateCallbacks savedTable[GS_STATE_TABLE_SIZE];
  StateLoopSteps savedSteps = gStateLoopSteps;
  for (int i = 0; i < GS_STATE_TABLE_SIZE; ++i) savedTable[i] = gStateTable[i];
  gStateTable[GS_LEVEL_SELECT] = ARow;
  gStateTable[GS_CREDITS] = BRow;
  gStateLoopSteps = StateLoopSteps{{{Enter}}, {{Initialise}}, {{LeaveBefore}}, {{LeaveAfter}},
                                   nullptr,   nullptr,        nullptr,         nullptr};
  // All three ids start equal, so no change of state is pending when the loop begins.
  gGameStatePrev = gGameStateCurr = gGameStateNext = first;
  RunGameStateLoop();
  for (int i = 0; i < GS_STATE_TABLE_SIZE; ++i) gStateTable[i] = savedTable[i];
  gStateLoopSteps = savedSteps;
  return gLog;
}

const GameStateId NOTHING = -1;

// Frame 0 requests GS_CREDITS during A's update, yet A.draw still follows before A is left. Frame
// 1 requests GS_QUIT during B's update, and B is drawn and left the same way, with no further
// enter.
TEST(StateLoop, ChangeRunsTheOldStatesDrawThenLeavesAndEnters) {
  ASSERT_TRUE(TestStartEngine());
  std::vector<std::string> want = {"enter",  "A.load",      "initialise", "A.init",     "A.update",
                                   "A.draw",  // request in update, draw still A
                                   "A.free", "leaveBefore", "A.unload",   "leaveAfter", "enter",
                                   "B.load", "initialise",  "B.init",     "B.update",   "B.draw",
                                   "B.free", "leaveBefore", "B.unload",   "leaveAfter"};
  EXPECT_EQ(RunFrom(GS_LEVEL_SELECT, {GS_CREDITS, GS_QUIT}), want);
  EXPECT_EQ(gGameStateCurr, GS_QUIT);
  EXPECT_EQ(gGameStatePrev, GS_CREDITS);
}

TEST(StateLoop, RestartReinitialisesWithoutUnloadOrLoad) {
  ASSERT_TRUE(TestStartEngine());
  std::vector<std::string> want = {"enter",  "A.load", "initialise",  "A.init",   "A.update",
                                   "A.draw", "A.free", "initialise",  "A.init",   "A.update",
                                   "A.draw", "A.free", "leaveBefore", "A.unload", "leaveAfter"};
  EXPECT_EQ(RunFrom(GS_LEVEL_SELECT, {GS_RESTART, GS_QUIT}), want);
  // The second init sees the real state in all three ids: GS_RESTART has been replaced by then, so
  // an init never finds the pseudo id in them.
  EXPECT_EQ(gSeenAtSecondInit[0], GS_LEVEL_SELECT);
  EXPECT_EQ(gSeenAtSecondInit[1], GS_LEVEL_SELECT);
  EXPECT_EQ(gSeenAtSecondInit[2], GS_LEVEL_SELECT);
}

TEST(StateLoop, RequestForTheRunningStateChangesNothingAndPseudoIdsKeepCallbacks) {
  ASSERT_TRUE(TestStartEngine());
  // Three frames, three update and draw pairs, but a single init: neither asking for the running
  // state nor asking for nothing re-enters it.
  std::vector<std::string> log = RunFrom(GS_LEVEL_SELECT, {GS_LEVEL_SELECT, NOTHING, GS_QUIT});
  std::vector<std::string> want = {"enter",  "A.load",      "initialise", "A.init",    "A.update",
                                   "A.draw", "A.update",    "A.draw",     "A.update",  "A.draw",
                                   "A.free", "leaveBefore", "A.unload",   "leaveAfter"};
  EXPECT_EQ(log, want);
  StateCallback before = StateUpdate;
  for (GameStateId pseudo : std::vector<GameStateId>{GS_RESTART, GS_QUIT, 8, 9, 42, -3})
    InstallStateCallbacks(pseudo);
  EXPECT_EQ(StateUpdate, before);
}

TEST(StateLoop, StillScreensReturnToTheTitleOnEnterOnly) {
  ASSERT_TRUE(TestStartEngine());
  struct Case {
    unsigned key;
    bool heldBefore;
    GameStateId want;
  } cases[] = {
      {TR_KEY_RETURN, false, GS_SPLASH},
      {TR_KEY_RETURN, true, GS_CREDITS},  // held since the screen opened: no press
      {TR_KEY_SPACE, false, GS_CREDITS},
      {TR_KEY_ESCAPE, false, GS_CREDITS},
  };
  for (const Case &c : cases) {
    // Two input updates make the edge: the first records heldBefore as the earlier state, the
    // second sees the key down. Up then down is a press; down then down is not.
    TRInputReset();
    TestReleaseAllKeys();
    TestSetKey(c.key, c.heldBefore);
    TRInputUpdate();
    TestSetKey(c.key, true);
    TRInputUpdate();
    // Starts from GS_CREDITS so that an update which requests nothing leaves that value to be
    // compared.
    gGameStateNext = GS_CREDITS;
    gStateTable[GS_CREDITS].update();
    EXPECT_EQ(gGameStateNext, c.want) << c.key << " held " << c.heldBefore;
  }
  EXPECT_EQ(gStateTable[GS_INSTRUCTIONS].update, UpdateStillScreen);
  TestReleaseAllKeys();
}

// Last in this program: the window closes for good.
TEST(StateLoop, ClosedWindowEndsTheStateNormally) {
  ASSERT_TRUE(TestStartEngine());
  gRequests.clear();
  SDL_Event quit;
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // With an empty list no update writes a request, so only the queued SDL_QUIT can end this run.
  // The frame still finishes its update and draw, and the state is freed and unloaded as for a
  // requested quit.
  std::vector<std::string> log = RunFrom(GS_LEVEL_SELECT, {});
  std::vector<std::string> want = {"enter",  "A.load", "initialise",  "A.init",   "A.update",
                                   "A.draw", "A.free", "leaveBefore", "A.unload", "leaveAfter"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(TRSysDoesWindowExist(), 0);
  EXPECT_EQ(gGameStateCurr, GS_QUIT);
}

}  // namespace
