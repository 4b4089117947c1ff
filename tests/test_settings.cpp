// The player's settings: what each setter leaves in the snapshot and in the
// volume heard, a start from a record that changes nothing playing and
// leaves the window alone, and what the options page changes, read back
// from the snapshot and from the trace line's settings part.
#include <gtest/gtest.h>

#include <functional>
#include <stdio.h>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "TREngine.h"
#include "screens/PauseMenu.h"
#include "screens/TitleScreen.h"
#include "shell/Audio.h"
#include "shell/GameStates.h"
#include "shell/Settings.h"
#include "shell/Trace.h"

namespace {

const unsigned ENTER = TR_KEY_RETURN, ESCAPE = TR_KEY_ESCAPE, UP = TR_KEY_UP, DOWN = TR_KEY_DOWN,
               LEFT = TR_KEY_LEFT, RIGHT = TR_KEY_RIGHT;

const GameSettings START = {false, SETTINGS_VOLUME_TOP, false};

// The settings part of the trace line as the trace writes it, from
// "settings" on (the real time before it changes from run to run).
std::string TracedSettings() {
  char text[512] = {};
  FILE *file = tmpfile();
  if (!file) return "no temporary file";
  WriteTraceSettings(file);
  rewind(file);
  const size_t length = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  const std::string line(text, length);
  const size_t at = line.find("\"settings\"");
  return at == std::string::npos ? line : line.substr(at);
}

std::string Expected(float volume, int level, bool off, bool full, const char *scale = "1") {
  char text[256];
  snprintf(text, sizeof text,
           "\"settings\":{\"volume\":%.9g,\"volumeLevel\":%d,\"soundOff\":%s,\"fullScreen\":%s,"
           "\"scaleX\":%s,\"scaleY\":%s}",
           (double)volume, level, off ? "true" : "false", full ? "true" : "false", scale, scale);
  return text;
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
    StartWithSettings(&START);
  }
  void TearDown() override {
    SetFullScreen(false);
    StartWithSettings(&START);
  }
};

// Each row: setters applied in order from the start, then the snapshot and
// the volume heard.
TEST_F(Settings, EverySetterKeepsWhatIsHeardInStepWithTheSnapshot) {
  struct Case {
    const char *name;
    std::function<void()> change;
    GameSettings want;
    float heard;
  } cases[] = {
      {"a lower level", [] { SetVolumeLevel(2); }, {false, 2, false}, 0.4f},
      {"a level above the top", [] { SetVolumeLevel(9); }, {false, 5, false}, 1.0f},
      {"a level below silence", [] { SetVolumeLevel(-3); }, {false, 0, false}, 0.0f},
      {"sound off keeps the level",
       [] {
         SetVolumeLevel(3);
         SetSoundOff(true);
       },
       {true, 3, false},
       0.0f},
      {"the level moves silently while off",
       [] {
         SetSoundOff(true);
         SetVolumeLevel(1);
       },
       {true, 1, false},
       0.0f},
      {"sound on is heard at the level",
       [] {
         SetSoundOff(true);
         SetVolumeLevel(1);
         SetSoundOff(false);
       },
       {false, 1, false},
       0.2f},
  };
  for (const Case &c : cases) {
    StartWithSettings(&START);
    c.change();
    const GameSettings got = SnapshotSettings();
    EXPECT_EQ(got.soundOff, c.want.soundOff) << c.name;
    EXPECT_EQ(got.volumeLevel, c.want.volumeLevel) << c.name;
    EXPECT_EQ(got.fullScreen, c.want.fullScreen) << c.name;
    EXPECT_FLOAT_EQ(gVolume, c.heard) << c.name;
    EXPECT_EQ(TracedSettings(),
              Expected(c.heard, c.want.volumeLevel, c.want.soundOff, c.want.fullScreen))
        << c.name;
  }
}

// A start from a record takes its values (the level clamped) and the volume
// new sounds get, without opening anything in full screen: that is the
// window's opening's to do.
TEST_F(Settings, AStartFromARecordLeavesTheWindowAlone) {
  const GameSettings kept = {true, 7, true};
  StartWithSettings(&kept);
  const GameSettings got = SnapshotSettings();
  EXPECT_TRUE(got.soundOff);
  EXPECT_EQ(got.volumeLevel, SETTINGS_VOLUME_TOP);
  EXPECT_TRUE(got.fullScreen);
  EXPECT_EQ(gVolume, 0.0f);
  EXPECT_EQ(gTRSysFullScreen, 0) << "the window went full screen before it was asked to";
  EXPECT_FLOAT_EQ(gTRSysScaleX, 1.0f);

  const GameSettings quiet = {false, 1, false};
  StartWithSettings(&quiet);
  EXPECT_FLOAT_EQ(gVolume, 0.2f);
  StartWithSettings(nullptr);
  EXPECT_EQ(SnapshotSettings().volumeLevel, 1) << "no record changed the settings";
}

// The options page over a paused mission changes the settings: each step's
// keys, then what the snapshot and the trace line say.
TEST_F(Settings, WhatTheOptionsPageChangesShowsInTheSnapshotAndTheTrace) {
  ScopedStateTable saved;
  gStateTable[GS_MISSION_1] = StandInMissionRow();
  gStandIn = StandInMission();
  gSplashDone = true;
  struct Step {
    const char *name;
    std::vector<unsigned> keys;
    std::string traced;
  } steps[] = {
      {"the options open", {ESCAPE, DOWN, DOWN, ENTER}, Expected(1.0f, 5, false, false)},
      {"sound off", {ENTER}, Expected(0.0f, 5, true, false)},
      {"the volume does not move while off", {DOWN, LEFT}, Expected(0.0f, 5, true, false)},
      {"sound on", {UP, ENTER}, Expected(1.0f, 5, false, false)},
      {"two levels down", {DOWN, LEFT, LEFT}, Expected(0.6f, 3, false, false)},
      {"one up", {RIGHT}, Expected(0.8f, 4, false, false)},
      {"full screen", {DOWN, ENTER}, Expected(0.8f, 4, false, true, "1.5")},
      {"a window again", {ENTER}, Expected(0.8f, 4, false, false)},
      {"closed, kept", {ESCAPE, ESCAPE}, Expected(0.8f, 4, false, false)},
  };
  LoopScript s;
  for (const Step &step : steps) {
    for (unsigned key : step.keys) s.Tap(key);
    s.Wait(5).Do(step.name, [&step] {
      EXPECT_EQ(TracedSettings(), step.traced) << step.name;
      const GameSettings got = SnapshotSettings();
      EXPECT_EQ(Expected(gVolume, got.volumeLevel, got.soundOff, got.fullScreen,
                         got.fullScreen ? "1.5" : "1"),
                step.traced)
          << step.name << ": the snapshot differs from the trace";
    });
  }
  s.Do("resumed", [] {
    EXPECT_EQ(gGamePaused, 0);
    EXPECT_FALSE(SnapshotPauseMenu().open);
  });
  EXPECT_TRUE(s.Run(GS_MISSION_1));
}

}  // namespace
