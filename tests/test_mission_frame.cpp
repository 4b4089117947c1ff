/*******************************************************************************
 * test_mission_frame.cpp - the missions' shared frame on fixture missions:
 * the start of a run, the fade from black, what stops while paused or won,
 * the in-place restart, and the safety of every step on a refused map.
 *
 * The missions read fixed relative paths, so each test works in a run folder
 * of its own: bin/ as the working folder, Vexlor/resources/img and audio
 * linked to the real ones, dump/ holding the fixture maps.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "TREngine.h"
#include "missions/Mission.h"
#include "shell/Audio.h"
#include "shell/Cursor.h"

namespace {

/* The exit (8) lies behind the wall, out of the player's way. */
const char CORRIDOR[] =
    "10 4\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 9 0 0 0 0 4 1\n"
    "1 2 0 0 0 0 0 1 8 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";

/* The same with the three objective sites (3) missions 2 and 3 need. */
const char CORRIDOR_SITES[] =
    "10 4\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 9 3 3 3 0 4 1\n"
    "1 2 0 0 0 0 0 1 8 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";

/* A run folder holding the given map for each mission (null: no map file)
   and guard files without guards; the working folder is its bin/ while the
   object lives. */
void WriteFile(const std::string &path, const char *text) {
  FILE *file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  fputs(text, file);
  fclose(file);
}

struct RunFolder {
  std::string root, home;
  RunFolder(const char *map1, const char *map2 = nullptr, const char *map3 = nullptr) {
    char cwd[PATH_MAX];
    home = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char real[PATH_MAX];
    const std::string resources = realpath("../Vexlor/resources", real) ? real : "";
    char name[] = "/tmp/vexlor-mission-XXXXXX";
    root = mkdtemp(name) ? name : "";
    const std::string dump = root + "/Vexlor/resources/dump";
    EXPECT_EQ(system(("mkdir -p " + root + "/bin " + dump).c_str()), 0);
    EXPECT_EQ(symlink((resources + "/img").c_str(), (root + "/Vexlor/resources/img").c_str()), 0);
    EXPECT_EQ(symlink((resources + "/audio").c_str(), (root + "/Vexlor/resources/audio").c_str()), 0);
    const char *maps[3] = {map1, map2, map3};
    const char *files[3] = {"/MapData.txt", "/MapData2.txt", "/MapData3.txt"};
    const char *counters[3] = {"/EnemyCounterData.txt", "/EnemyCounterData2.txt", "/EnemyCounterData3.txt"};
    const char *data[3] = {"/EnemyData.txt", "/EnemyData2.txt", "/EnemyData3.txt"};
    for (int i = 0; i < 3; ++i) {
      WriteFile(dump + counters[i], "0\n");
      WriteFile(dump + data[i], "");
      if (maps[i]) WriteFile(dump + files[i], maps[i]);
    }
    EXPECT_EQ(chdir((root + "/bin").c_str()), 0);
  }
  ~RunFolder() {
    EXPECT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(system(("rm -rf " + root).c_str()), 0);
    gGameStateNext = GS_SPLASH;
    gGameExitStatus = 0;
    gGamePaused = 0;
  }
};

/* One frame of mission n, as the state loop runs it. */
void Frame(int n) {
  TRFrameRateControllerStart();
  TestBeginFrame();
  TRInputUpdate();
  MissionUpdate(n);
  MissionDraw(n);
  TestEndFrame();
  TRFrameRateControllerEnd();
}

void Start() {
  ASSERT_TRUE(TestStartEngine());
  TestReleaseAllKeys();
  TestSetCursor(900, 360);
  LoadGameCursor();
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
}

TEST(MissionFrame, ARunStartsAtTheStartCellInBlackAndClearsInOneSecond) {
  Start();
  RunFolder folder(CORRIDOR, CORRIDOR_SITES);
  TRGfxSetCamPosition(-5000, -5000); /* where a previous screen left it */
  MissionLoad(2);
  MissionInit(2);
  Mission *m = MissionOfState(GS_MISSION_2);
  ASSERT_EQ(m, &gMissions[1]);
  EXPECT_EQ(gGameStateNext, GS_SPLASH);
  EXPECT_EQ(m->wallCount, 25);
  EXPECT_EQ(m->itemCount, 2);
  EXPECT_FLOAT_EQ(m->player.object.x, 75.0f);
  EXPECT_FLOAT_EQ(m->player.object.y, 75.0f);
  EXPECT_EQ(m->player.ammo, 4) << "missions 2 and 3 start with 4 rounds";
  float camX = 0, camY = 0;
  TRGfxGetCamPosition(&camX, &camY);
  EXPECT_FLOAT_EQ(camX, 75.0f) << "the first frame already looks at the start";
  EXPECT_FLOAT_EQ(camY, 75.0f);
  EXPECT_FLOAT_EQ(m->fade.transparency, 1.0f);
  EXPECT_TRUE(gMusicPlaying);

  for (int frame = 1; frame <= 70; ++frame) {
    Frame(2);
    ASSERT_GE(m->fade.transparency, 0.0f) << "frame " << frame;
    if (frame == 30) {
      EXPECT_NEAR(m->fade.transparency, 0.5f, 0.01f);
    }
  }
  EXPECT_FLOAT_EQ(m->fade.transparency, 0.0f);
  EXPECT_TRUE(m->fadeInDone);
  EXPECT_FLOAT_EQ(m->walls[0].transform.m[0][0], 50.0f) << "the walls are updated";

  MissionFree();
  EXPECT_FALSE(gMusicPlaying);
  MissionUnload(2);
  EXPECT_EQ(m->map.rows, nullptr);
  EXPECT_EQ(m->archetypes, nullptr);
  EXPECT_EQ(m->player.object.archetype, nullptr);
  FreeGameCursor();
}

TEST(MissionFrame, WhilePausedOrWonOnlyTheFadeRuns) {
  Start();
  RunFolder folder(CORRIDOR);
  MissionLoad(1);
  MissionInit(1);
  Mission *m = &gMissions[0];
  EXPECT_EQ(m->player.ammo, 8);
  TestSetKey('D', true);
  Frame(1);
  const float walked = m->player.object.x;
  EXPECT_GT(walked, 75.0f);

  gGamePaused = 1;
  const float fade = m->fade.transparency;
  for (int i = 0; i < 10; ++i) Frame(1);
  EXPECT_FLOAT_EQ(m->player.object.x, walked) << "paused: the player stands";
  EXPECT_LT(m->fade.transparency, fade) << "paused: the fade goes on";
  gGamePaused = 0;
  Frame(1);
  EXPECT_GT(m->player.object.x, walked);

  m->won = 1;
  const float atWin = m->player.object.x;
  Frame(1);
  EXPECT_FLOAT_EQ(m->player.object.x, atWin) << "won: the world stands";
  EXPECT_EQ(gGameStateNext, GS_SPLASH);
  TestSetKey(TR_KEY_RETURN, true);
  Frame(1);
  EXPECT_EQ(gGameStateNext, GS_LEVEL_SELECT) << "Enter after the win";
  TestReleaseAllKeys();

  m->won = 0;
  m->player.health = 0;
  m->player.shaking = 1;
  TestSetKey('D', true);
  Frame(1);
  EXPECT_FLOAT_EQ(m->player.object.x, atWin) << "down: no walking";
  EXPECT_EQ(m->player.canAim, 0);
  EXPECT_EQ(m->player.shaking, 0);
  m->player.showUsePrompt = 1;
  Frame(1);
  EXPECT_EQ(m->player.showUsePrompt, 0) << "the prompt request holds one frame";

  MissionFree();
  MissionUnload(1);
  FreeGameCursor();
}

TEST(MissionFrame, ARestartInPlaceStartsTheRunAgainWithoutPilingUp) {
  Start();
  RunFolder folder(CORRIDOR);
  MissionLoad(1);
  MissionInit(1);
  Mission *m = &gMissions[0];
  TestSetKey('D', true);
  for (int i = 0; i < 30; ++i) Frame(1);
  EXPECT_GT(m->player.object.x, 100.0f);
  m->player.ammo = 1;
  const int liveSounds = gSoundSystem ? gSoundSystem->liveSounds : 0;
  RestartMission(1);
  EXPECT_FLOAT_EQ(m->player.object.x, 75.0f);
  EXPECT_EQ(m->player.ammo, 8);
  EXPECT_FLOAT_EQ(m->fade.transparency, 1.0f);
  EXPECT_EQ(m->wallCount, 25);
  EXPECT_TRUE(gMusicPlaying);
  if (gSoundSystem) {
    EXPECT_EQ(gSoundSystem->liveSounds, liveSounds) << "sounds are replaced, not added";
  }
  Frame(1); /* the rest of the frame runs on the fresh mission */
  MissionFree();
  MissionUnload(1);
  FreeGameCursor();
}

TEST(MissionFrame, ARefusedMapEndsTheGameAndEveryStepStaysSafe) {
  Start();
  struct Case {
    const char *map; /* null: no file */
    const char *said;
  } cases[] = {
      {"3 3  1 1 1  1 0 1  1 1 1", "the map has no start cell (code 2)"},
      {"0 3", "the map width 0 is not between 1 and 1000"},
      {nullptr, "the map file cannot be read"},
  };
  for (const Case &c : cases) {
    RunFolder folder(c.map);
    testing::internal::CaptureStderr();
    MissionLoad(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("Vexlor: ../Vexlor/resources/dump/MapData.txt: ") + c.said + "\n");
    EXPECT_EQ(gGameStateNext, GS_QUIT);
    EXPECT_EQ(gGameExitStatus, 1);
    MissionInit(1);
    /* No frame runs after a refusal at load, but a restart in the middle of a
       frame runs the rest of that frame on what it loaded. */
    TestSetKey('D', true);
    TestSetKey(TR_KEY_RBUTTON, true);
    Frame(1);
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(1);
    MissionUnload(1);
    EXPECT_EQ(gMissions[0].map.width, 0);
  }
  FreeGameCursor();
}

}  // namespace
