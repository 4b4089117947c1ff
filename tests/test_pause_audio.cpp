// What the pause menu does to the sound, heard through SDL's disk driver:
// the music halts while paused and goes on where it stopped; sound off and
// volume 0 are silent, for the playing music and for music started later.
#include <gtest/gtest.h>

#include "LoopScript.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "shell/GameStates.h"

namespace {

const unsigned ENTER = TR_KEY_RETURN, ESCAPE = TR_KEY_ESCAPE, UP = TR_KEY_UP, DOWN = TR_KEY_DOWN,
               LEFT = TR_KEY_LEFT;

// How far a measured length may be off (10 ms blocks, the tone's ring).
const double EDGE_TOLERANCE = 0.05;

class PauseAudio : public StandInMusicTest {};

TEST_F(PauseAudio, MusicHaltsWhilePausedAndGoesOnWhereItStopped) {
  std::string path = MakeFixture("shaped.ogg", "synth 0.5 sine 440 vol 0.5 pad 0 0.3");
  ASSERT_FALSE(path.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("pause.raw"));
  gStandIn.musicPath = path.c_str();
  PauseMoments m = {CapturedFrames(), 0, 0, 0, 0};
  LoopScript s;
  long mark = m.started;
  s.WaitFor("0.25 s of music", OutputGrewSince(mark, 0.25), 300)
      .Do("", [&] { m.pausing = CapturedFrames(); })
      .Tap(ESCAPE)
      .Do("",
          [&] {
            m.paused = CapturedFrames();
            EXPECT_EQ(gGamePaused, 1);
            mark = m.paused;
          })
      .WaitFor("0.35 s of pause", OutputGrewSince(mark, 0.35), 300)
      .Tap(ESCAPE)
      .Do("",
          [&] {
            m.resumed = CapturedFrames();
            EXPECT_EQ(gGamePaused, 0);
            mark = m.resumed;
          })
      .WaitFor("0.75 s more", OutputGrewSince(mark, 0.75), 300)
      .Do("", [&] { m.end = CapturedFrames(); });
  ASSERT_TRUE(s.Run(GS_MISSION_1));

  // Before and after the pause the tone is heard once in all: it went on
  // from where it halted, not from its beginning.
  long stop = -1;
  ExpectResumedWhereItHalted(m, 0.5, EDGE_TOLERANCE, &stop);
}

TEST_F(PauseAudio, SoundOffAndVolumeZeroAreSilent) {
  std::string path = MakeFixture("steady.ogg", "synth 3 sine 440 vol 0.5");
  ASSERT_FALSE(path.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("silence.raw"));
  gStandIn.musicPath = path.c_str();
  std::vector<std::pair<std::string, double>> levels;
  long from = 0;
  // Runs for about 0.35 s and measures the last 0.25 s of it.
  auto listen = [&](LoopScript &s, const std::string &what) {
    s.Do("", [&] { from = CapturedFrames() + CaptureFrames(0.1); }).Wait(22).Do("", [&, what] {
      levels.push_back({what, CapturedLevel(from, CapturedFrames())});
    });
  };
  auto openOptions = [](LoopScript &s) { s.Tap(ESCAPE).Tap(DOWN).Tap(DOWN).Tap(ENTER); };
  auto closeAndResume = [](LoopScript &s) { s.Tap(ESCAPE).Tap(ESCAPE); };
  LoopScript s;
  listen(s, "playing");
  openOptions(s);
  s.Tap(ENTER);
  closeAndResume(s);
  listen(s, "sound off");
  openOptions(s);
  s.Tap(ENTER);
  closeAndResume(s);
  listen(s, "sound on");
  openOptions(s);
  s.Tap(DOWN);
  for (int i = 0; i < 5; ++i) s.Tap(LEFT);
  closeAndResume(s);
  listen(s, "volume 0");
  s.Tap(ESCAPE).Tap(UP).Tap(UP).Tap(ENTER).WaitFor(
      "the restart", [] { return gGamePaused == 0; }, 70);
  listen(s, "restarted at volume 0");
  ASSERT_TRUE(s.Run(GS_MISSION_1));

  ASSERT_EQ(levels.size(), 5u);
  EXPECT_GT(levels[0].second, CAPTURE_AUDIBLE) << levels[0].first;
  EXPECT_LT(levels[1].second, CAPTURE_SILENT) << levels[1].first;
  EXPECT_GT(levels[2].second, CAPTURE_AUDIBLE) << levels[2].first;
  EXPECT_LT(levels[3].second, CAPTURE_SILENT) << levels[3].first;
  EXPECT_LT(levels[4].second, CAPTURE_SILENT) << levels[4].first;
  EXPECT_GE(levels[4].second, 0.0) << "nothing was captured after the restart";
}

}  // namespace
