/*******************************************************************************
 * test_mission_frame.cpp - the missions' shared frame on fixture missions:
 * the start of a run, the fade from black, what stops while paused or won,
 * the in-place restart (nothing left behind, the music from its start),
 * objective cells beyond a mission's sites (floor), mission 3 seen at its
 * start (a restart a second, the picture between),
 * the player's point-blank shot beside a wall, the player's shot cutting
 * across a wall's corner (ended there; a piercing one passes), an
 * explosive shot's blast shielded by a wall, a pause that stands every
 * clock of a mission still (reload, regeneration, walk, explosion, the way
 * back after a fall, mission 2's countdown),
 * E at a site only while the player can act, the exit and the sites left
 * marked at the screen's edge while off it, a draw that changes nothing,
 * the player's clocks from mission to mission, the music when a mission is
 * left through the state loop, and the safety of every step on a refused
 * map.
 *
 * The missions read fixed relative paths, so each test works in a run folder
 * of its own: bin/ as the working folder, Vexlor/resources/img and audio
 * linked to the real ones, dump/ holding the fixture maps.
 ******************************************************************************/
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include <unistd.h>

#include <SDL.h>

#include "EngineTestSupport.h"
#include "LoopScript.h"
#include "MissionFixtures.h"
#include "SoundTestSupport.h"
#include "TREngine.h"
#include "enemies/PathSearch.h"
#include "missions/EndSequences.h"
#include "missions/Hud.h"
#include "missions/Mission.h"
#include "missions/Objectives.h"
#include "missions/ShotResolution.h"
#include "shell/Audio.h"
#include "shell/Cursor.h"
#include "world/Items.h"
#include "world/MapCollision.h"

namespace {

/* The game's sound system runs for every test here, started before the first
   as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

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
struct RunFolder : MissionRunFolder {
  RunFolder(const char *map1, const char *map2 = nullptr, const char *map3 = nullptr)
      : MissionRunFolder("mission") {
    const char *maps[3] = {map1, map2, map3};
    for (int i = 0; i < 3; ++i) {
      const std::string suffix = i == 0 ? "" : std::to_string(i + 1);
      Write("EnemyCounterData" + suffix + ".txt", "0\n");
      Write("EnemyData" + suffix + ".txt", "");
      if (maps[i]) Write("MapData" + suffix + ".txt", maps[i]);
    }
  }
};

/* How long a sound given up at a restart may take to play to its end: the
   longest effect lasts 2.6 s, and the device's thread mixes slower than
   real time on a busy machine. */
const double GIVEN_UP_SOUNDS_END_SECONDS = 30.0;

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
  const int heldSounds = CountHeldSounds();
  RestartMission(1);
  EXPECT_FLOAT_EQ(m->player.object.x, 75.0f);
  EXPECT_EQ(m->player.ammo, 8);
  EXPECT_FLOAT_EQ(m->fade.transparency, 1.0f);
  EXPECT_EQ(m->wallCount, 25);
  EXPECT_TRUE(gMusicPlaying);
  if (gSoundSystem) {
    EXPECT_EQ(CountHeldSounds(), heldSounds) << "sounds are replaced, not added";
    EXPECT_TRUE(WaitForGivenUpSounds(GIVEN_UP_SOUNDS_END_SECONDS));
    EXPECT_EQ(gSoundSystem->liveSounds, heldSounds) << "the sounds given up are gone";
  }
  Frame(1); /* the rest of the frame runs on the fresh mission */
  MissionFree();
  MissionUnload(1);
  FreeGameCursor();
}

TEST(MissionFrame, ARefusedMapEndsTheGameAndEveryStepStaysSafe) {
  Start();
  struct Case {
    int mission;
    const char *map; /* null: no file */
    const char *said;
  } cases[] = {
      {1, "3 3  1 1 1  1 0 1  1 1 1", "MapData.txt: the map has no start cell (code 2)"},
      {1, "0 3", "MapData.txt: the map width 0 is not between 1 and 1000"},
      {1, nullptr, "MapData.txt: the map file cannot be read"},
      {1, "4 3  1 1 1 1  1 2 0 1  1 1 1 1", "MapData.txt: the map has no exit cell (code 8)"},
      {2, "5 3  1 1 1 1 1  1 2 3 8 1  1 1 1 1 1",
       "MapData2.txt: the map has 1 objective cell (code 3), but the mission needs 3"},
      {3, "5 3  1 1 1 1 1  1 2 0 8 1  1 1 1 1 1",
       "MapData3.txt: the map has 0 objective cells (code 3), but the mission needs 3"},
  };
  for (const Case &c : cases) {
    RunFolder folder(c.mission == 1 ? c.map : nullptr, c.mission == 2 ? c.map : nullptr,
                     c.mission == 3 ? c.map : nullptr);
    testing::internal::CaptureStderr();
    MissionLoad(c.mission);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("Vexlor: ../Vexlor/resources/dump/") + c.said + "\n");
    EXPECT_EQ(gGameStateNext, GS_QUIT);
    EXPECT_EQ(gGameExitStatus, 1);
    MissionInit(c.mission);
    /* No frame runs after a refusal at load, but a restart in the middle of a
       frame runs the rest of that frame on what it loaded. */
    TestSetKey('D', true);
    TestSetKey(TR_KEY_RBUTTON, true);
    Frame(c.mission);
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(c.mission);
    MissionUnload(c.mission);
    EXPECT_EQ(gMissions[c.mission - 1].map.width, 0);
    EXPECT_EQ(gMissions[c.mission - 1].font, 0);
  }
  FreeGameCursor();
}

/* Two guards for mission 2: one walking along the corridor, one standing in
   a small loop. */
const char TWO_GUARDS_COUNTER[] = "2\n2\n2\n";
const char TWO_GUARDS_DATA[] = "125 75  325 75\n275 125  275 135\n";

/* The voices that loop (the music), and the first one's record. */
int LoopingVoices(SoundVoice *music = nullptr) {
  if (gSoundSystem == nullptr) return 0;
  SDL_LockMutex(gSoundSystem->lock);
  int count = 0;
  for (int i = 0; i < gSoundSystem->channelCount; ++i) {
    const SoundVoice &voice = gSoundSystem->voices[i];
    if (voice.sound == nullptr || !voice.looping) continue;
    if (count++ == 0 && music) *music = voice;
  }
  SDL_UnlockMutex(gSoundSystem->lock);
  return count;
}

TEST(MissionFrame, ARestartInPlaceLeavesNothingBehindAndStartsTheMusicAgainAtTheVolume) {
  Start();
  RunFolder folder(nullptr, CORRIDOR_SITES);
  folder.Write("EnemyCounterData2.txt", TWO_GUARDS_COUNTER);
  folder.Write("EnemyData2.txt", TWO_GUARDS_DATA);
  const float volume = gVolume;
  gVolume = 0.4f;
  MissionLoad(2);
  MissionInit(2);
  Mission *m = &gMissions[1];
  ASSERT_EQ(m->enemyCount, 2);
  ASSERT_NE(m->font, 0);
  const int heldSounds = CountHeldSounds();
  TestSetKey('D', true);
  for (int i = 0; i < 40; ++i) Frame(2);
  TestReleaseAllKeys();
  m->objectiveCount = 2;
  m->siteMarks[0] = m->siteMarks[1] = 0.5f;
  SDL_Delay(150); /* the music plays on a while */
  SoundVoice before = {};
  if (gSoundSystem) {
    ASSERT_EQ(LoopingVoices(&before), 1);
  }

  for (int restart = 0; restart < 5; ++restart) {
    RestartMission(2);
    SoundVoice music = {};
    if (gSoundSystem) {
      ASSERT_EQ(LoopingVoices(&music), 1) << "restart " << restart << ": one music at a time";
      EXPECT_FLOAT_EQ(music.volume, 0.4f) << "the music starts at the volume set";
      EXPECT_LT(music.position, before.position) << "the music starts from its beginning";
      /* A guard's shot may still sound: given up by the reload, it plays to
         its end and is freed then. */
      EXPECT_EQ(CountHeldSounds(), heldSounds) << "restart " << restart << ": sounds piled up";
      EXPECT_TRUE(WaitForGivenUpSounds(GIVEN_UP_SOUNDS_END_SECONDS)) << "restart " << restart;
      EXPECT_EQ(gSoundSystem->liveSounds, heldSounds)
          << "restart " << restart << ": the sounds given up are gone";
    }
    EXPECT_EQ(m->enemyCount, 2);
    EXPECT_FLOAT_EQ(m->enemies[0].object.x, 125.0f) << "the guards start afresh";
    /* one pool, with room for the longest path the map holds for each guard */
    EXPECT_EQ(m->enemies[0].path.capacity, PathRoomForMap(&m->map));
    EXPECT_EQ(m->enemies[1].path.tiles, m->enemies[0].path.tiles + m->enemies[0].path.capacity);
    EXPECT_EQ(m->objectiveCount, 0);
    EXPECT_FLOAT_EQ(m->siteMarks[0], 0.0f);
    EXPECT_NE(m->font, 0) << "the font was given back and made again";
    EXPECT_FLOAT_EQ(m->player.object.x, 75.0f);
    Frame(2);
  }

  MissionFree();
  MissionUnload(2);
  EXPECT_EQ(m->enemies, nullptr);
  EXPECT_EQ(m->enemyCount, 0);
  EXPECT_EQ(m->font, 0);
  EXPECT_EQ(m->siteArchetype.texture, nullptr);
  EXPECT_EQ(gEnemyDeathSound, nullptr);
  EXPECT_EQ(gShotBlastSound, nullptr);
  EXPECT_EQ(gExitMarkerArchetype.texture, nullptr);
  EXPECT_EQ(gUsePromptArchetype.texture, nullptr);
  EXPECT_EQ(gEndBarArchetype.texture, nullptr);
  EXPECT_EQ(gWinPictureArchetype.texture, nullptr);
  EXPECT_EQ(gExplosionArchetype.texture, nullptr);
  for (int i = 0; i < HUD_ELEMENT_COUNT; ++i) EXPECT_EQ(gHudArchetypes[i].texture, nullptr) << i;
  if (gSoundSystem) {
    EXPECT_EQ(LoopingVoices(), 0) << "the music stopped";
  }
  gVolume = volume;
  FreeGameCursor();
}

TEST(MissionFrame, EAtASiteCountsOnlyWhileThePlayerCanAct) {
  Start();
  RunFolder folder(nullptr, CORRIDOR_SITES);
  MissionLoad(2);
  MissionInit(2);
  Mission *m = &gMissions[1];
  /* (200, 75) is in reach of the sites on the cells' centres (225, 125)
     and (275, 125), not of the one at (325, 125). */
  auto pressUseAt200 = [&](const char *when) {
    m->player.object.x = 200.0f;
    m->player.object.y = 75.0f;
    TestSetKey('E', true);
    Frame(2);
    TestSetKey('E', false);
    Frame(2);
    return ::testing::Message() << when;
  };
  gGamePaused = 1;
  EXPECT_EQ((pressUseAt200("paused"), m->objectiveCount), 0) << "paused";
  gGamePaused = 0;
  m->player.health = 0;
  EXPECT_EQ((pressUseAt200("down"), m->objectiveCount), 0) << "down";
  m->player.health = 100;
  m->won = 1;
  EXPECT_EQ((pressUseAt200("won"), m->objectiveCount), 0) << "won";
  m->won = 0;
  pressUseAt200("playing");
  EXPECT_EQ(m->objectiveCount, 2) << "both sites in reach are used by one press";
  MissionFree();
  MissionUnload(2);
  FreeGameCursor();
}

/* A corridor 2000 units long: the start at its west end, the three sites
   in its middle, the exit at its east end, each farther than half a screen
   from the others' ends. */
const char LONG_CORRIDOR_SITES[] =
    "40 4\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 3 0 3 0 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 8 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";

/* The exit and the sites not yet done are marked while off the screen: all
   four from the start; beside the sites only the exit; back at the start,
   the exit and the two sites left, not the one done. */
TEST(MissionFrame, TheExitAndTheSitesLeftAreMarkedWhileOffTheScreen) {
  Start();
  RunFolder folder(nullptr, LONG_CORRIDOR_SITES);
  MissionLoad(2);
  MissionInit(2);
  Mission *m = &gMissions[1];
  auto standAt = [&](float x, float y) {
    m->player.object.x = x;
    m->player.object.y = y;
    TRGfxSetCamPosition(x, y);
    Frame(2);
    Frame(2);
    return std::vector<int>(m->placeMarks.shown, m->placeMarks.shown + PLACE_MARK_COUNT);
  };
  EXPECT_EQ(standAt(75.0f, 75.0f), (std::vector<int>{1, 1, 1, 1})) << "at the start";
  EXPECT_EQ(standAt(1025.0f, 75.0f), (std::vector<int>{1, 0, 0, 0})) << "beside the sites";
  TestSetKey('E', true);
  Frame(2);
  TestSetKey('E', false);
  Frame(2);
  ASSERT_EQ(m->objectiveCount, 1) << "the west site done";
  EXPECT_EQ(standAt(75.0f, 75.0f), (std::vector<int>{1, 0, 1, 1})) << "back at the start";
  MissionFree();
  MissionUnload(2);
  FreeGameCursor();
}

/* One frame whose draw is watched: after the update, the mission record,
   its guards and items, and the records the draw shows (end sequences,
   explosion, exit, prompt) are kept byte for byte, and the draw must leave
   them so. */
struct Snapshot {
  std::vector<unsigned char> bytes;
  void Add(const void *data, size_t size) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
};
Snapshot TakeSnapshot(const Mission *m) {
  Snapshot s;
  s.Add(m, sizeof *m);
  if (m->enemies) s.Add(m->enemies, sizeof(Enemy) * m->enemyCount);
  if (m->items) s.Add(m->items, sizeof(Item) * m->itemCount);
  s.Add(&gEndBarOffset, sizeof gEndBarOffset);
  s.Add(&gEndPhase, sizeof gEndPhase);
  s.Add(&gEndBar, sizeof gEndBar);
  s.Add(&gWinPicture, sizeof gWinPicture);
  s.Add(&gExitMarker, sizeof gExitMarker);
  s.Add(&gUsePrompt, sizeof gUsePrompt);
  s.Add(&gExplosionEffect, sizeof gExplosionEffect);
  s.Add(&gNextExplosionFrameTime, sizeof gNextExplosionFrameTime);
  float camera[2];
  TRGfxGetCamPosition(&camera[0], &camera[1]);
  s.Add(camera, sizeof camera);
  return s;
}
bool FrameWithAWatchedDraw(int n) {
  Mission *m = &gMissions[n - 1];
  TRFrameRateControllerStart();
  TestBeginFrame();
  TRInputUpdate();
  MissionUpdate(n);
  const Snapshot before = TakeSnapshot(m);
  MissionDraw(n);
  const bool unchanged = TakeSnapshot(m).bytes == before.bytes;
  TestEndFrame();
  TRFrameRateControllerEnd();
  return unchanged;
}

/* The update decides the frame and the draw only shows it: walking with
   guards about, paused, down, at the escape with the explosion showing,
   and won, the draw leaves everything as the update left it. The world's
   step shows its pictures only in a frame it ran. */
TEST(MissionFrame, TheDrawShowsTheFrameAndChangesNothing) {
  Start();
  RunFolder folder(nullptr, CORRIDOR_SITES);
  folder.Write("EnemyCounterData2.txt", TWO_GUARDS_COUNTER);
  folder.Write("EnemyData2.txt", TWO_GUARDS_DATA);
  MissionLoad(2);
  MissionInit(2);
  Mission *m = &gMissions[1];
  ASSERT_EQ(m->enemyCount, 2);
  TestSetKey('D', true);
  TestSetKey(TR_KEY_LSHIFT, true);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(FrameWithAWatchedDraw(2)) << "walking, frame " << i;
  EXPECT_TRUE(m->worldStepped);

  gGamePaused = 1;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(FrameWithAWatchedDraw(2)) << "paused, frame " << i;
  EXPECT_FALSE(m->worldStepped) << "paused: the world's pictures do not show";
  gGamePaused = 0;
  TestReleaseAllKeys();

  m->player.health = 0;
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(FrameWithAWatchedDraw(2)) << "down, frame " << i;
  EXPECT_TRUE(m->deathShows);
  m->player.health = HEALTH_MAX;
  m->player.canMove = m->player.canAim = 1;

  m->objectiveCount = 3;
  m->explosionActive = true;
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(FrameWithAWatchedDraw(2)) << "escape, frame " << i;
  EXPECT_LT(m->escapeTimer, ESCAPE_TIME);

  m->won = 1;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(FrameWithAWatchedDraw(2)) << "won, frame " << i;
  EXPECT_FALSE(m->worldStepped);
  MissionFree();
  MissionUnload(2);
  FreeGameCursor();
}

/* One person plays the missions: a mission's player takes the clocks over
   from the player of the mission started last, and a restart keeps them. */
TEST(MissionFrame, ThePlayersClocksRunOnFromTheMissionPlayedLast) {
  Start();
  RunFolder folder(CORRIDOR, CORRIDOR_SITES);
  MissionLoad(1);
  MissionInit(1);
  const PlayerClocks played = {17, 12.5, 20.25, 0.1};
  gMissions[0].player.clocks = played;
  MissionFree();
  MissionUnload(1);

  MissionLoad(2);
  MissionInit(2);
  PlayerClocks &clocks = gMissions[1].player.clocks;
  EXPECT_EQ(clocks.footstepFrames, 17);
  EXPECT_EQ(clocks.nextWalkFrameTime, 12.5);
  EXPECT_EQ(clocks.nextRegenTime, 20.25);
  EXPECT_EQ(clocks.shakeTime, 0.1);
  clocks.footstepFrames = 3;
  RestartMission(2);
  EXPECT_EQ(gMissions[1].player.clocks.footstepFrames, 3) << "a restart keeps them";
  MissionFree();
  MissionUnload(2);

  MissionLoad(1);
  MissionInit(1);
  EXPECT_EQ(gMissions[0].player.clocks.footstepFrames, 3) << "back from mission 2";
  MissionFree();
  MissionUnload(1);
  FreeGameCursor();
}

/* A fourth objective cell (3) across the player's way along the bottom
   corridor, the three sites of missions 2 and 3 in the top one. A mission
   draws a site on its sites' cells only: the cells beyond them are floor,
   and the player walks through the fourth (in mission 1, which has no
   sites, through every objective cell). */
const char FOUR_OBJECTIVES[] =
    "12 5\n"
    "1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 0 3 3 3 0 0 0 0 0 8 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 2 0 0 0 3 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1\n";

TEST(MissionFrame, ObjectiveCellsBeyondTheSitesAreFloor) {
  Start();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(::testing::Message() << "mission " << n);
    RunFolder folder(n == 1 ? FOUR_OBJECTIVES : nullptr, n == 2 ? FOUR_OBJECTIVES : nullptr,
                     n == 3 ? FOUR_OBJECTIVES : nullptr);
    MissionLoad(n);
    ASSERT_EQ(gGameStateNext, GS_SPLASH) << "the map is played";
    MissionInit(n);
    Mission *m = &gMissions[n - 1];
    const int kept = n == 1 ? 0 : 3;
    EXPECT_EQ(TileAt(&m->map, 5, 1)->type, TILE_FLOOR) << "the fourth cell in file order";
    for (int c = 2; c <= 4; ++c)
      EXPECT_EQ(TileAt(&m->map, c, 3)->type, kept ? TILE_OBJECTIVE : TILE_FLOOR) << "column " << c;
    if (kept) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m->sites[i].x, 125.0f + 50.0f * i) << "site " << i;
        EXPECT_FLOAT_EQ(m->sites[i].y, 175.0f) << "site " << i;
      }
    }
    TestSetKey('D', true);
    for (int frame = 0; frame < 150; ++frame) Frame(n);
    TestReleaseAllKeys();
    EXPECT_GT(m->player.object.x, 300.0f + PLAYER_COLLISION_HALF) << "walked through the cell";
    EXPECT_FLOAT_EQ(m->player.object.y, 75.0f);
    MissionFree();
    MissionUnload(n);
  }
  FreeGameCursor();
}

/* Mission 3 with a guard that sees the start: facing the player down the
   corridor, 200 units off, from the first frame. Every run is spotted at
   once and fails; each failure fades out from a visible picture over a
   second, so the mission starts again about once a second (not every frame
   on a black screen) and shows the corridor in between. */
const char WATCHER_COUNTER[] = "1\n2\n";
const char WATCHER_DATA[] = "275 75  175 75\n";

TEST(MissionFrame, AMission3StartSeenByAGuardRestartsOnceASecondWithThePictureBetween) {
  Start();
  RunFolder folder(nullptr, nullptr, CORRIDOR_SITES);
  folder.Write("EnemyCounterData3.txt", WATCHER_COUNTER);
  folder.Write("EnemyData3.txt", WATCHER_DATA);
  MissionLoad(3);
  MissionInit(3);
  Mission *m = &gMissions[2];
  ASSERT_EQ(m->enemyCount, 1);
  std::vector<int> restarts;    /* frames that ended on a fresh start */
  std::vector<long> litBetween; /* the most lit pixels of a frame since the last restart */
  long lit = 0;
  for (int frame = 1; frame <= 130; ++frame) {
    TRFrameRateControllerStart();
    TestBeginFrame();
    TRInputUpdate();
    MissionUpdate(3);
    MissionDraw(3);
    const long shown = CountPixelsUnlike({0, 0, 0}, 40);
    TestEndFrame();
    TRFrameRateControllerEnd();
    if (shown > lit) lit = shown;
    /* a restart in the middle of the frame leaves the fresh run's black */
    if (m->fade.transparency == 1.0f && !m->spotted) {
      restarts.push_back(frame);
      litBetween.push_back(lit);
      lit = 0;
    }
  }
  ASSERT_GE(restarts.size(), 2u) << "spotted at its start, the mission fails again and again";
  EXPECT_EQ(restarts.size(), 2u) << "restarts at frames " << ::testing::PrintToString(restarts);
  EXPECT_NEAR(restarts[0], 61, 2);
  for (size_t i = 1; i < restarts.size(); ++i) {
    EXPECT_GE(restarts[i] - restarts[i - 1], 58) << "restart " << i;
    EXPECT_LE(restarts[i] - restarts[i - 1], 63) << "restart " << i;
  }
  for (size_t i = 0; i < litBetween.size(); ++i)
    EXPECT_GT(litBetween[i], 1280 * 720 / 2) << "the picture showed before restart " << i;
  MissionFree();
  MissionUnload(3);
  FreeGameCursor();
}

/* Mission 1 in a corridor with one guard (the target): the player's shot at
   point-blank range. A wall 30 units ahead of the player ends the shot in
   its second move; the guard on the player, or just before him, lies on the
   way it went in its first, and dies there. In open ground the same shot
   kills too. */
const char SHOOTING_ROOM[] =
    "10 4\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 8 1\n"
    "1 2 0 0 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1\n";
const char ONE_GUARD_COUNTER[] = "1\n2\n";
const char ONE_GUARD_DATA[] = "275 125  325 125\n";

TEST(MissionFrame, APointBlankShotKillsTheGuardBeforeTheWallStopsIt) {
  Start();
  const struct {
    const char *what;
    float px, py; /* the player */
    float gx, gy; /* the guard, put there every frame before the shot */
    int cursorX, cursorY;
  } cases[] = {
      {"on the player, the right wall ahead", 420, 75, 420, 75, 900, 360},
      {"just before the player, the right wall ahead", 420, 75, 428, 75, 900, 360},
      {"on the player, the bottom wall below", 250, 70, 250, 70, 640, 600},
      {"on the player, the left wall ahead", 80, 75, 80, 75, 380, 360},
      {"on the player in open ground", 250, 75, 250, 75, 900, 360},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder(SHOOTING_ROOM);
    folder.Write("EnemyCounterData.txt", ONE_GUARD_COUNTER);
    folder.Write("EnemyData.txt", ONE_GUARD_DATA);
    MissionLoad(1);
    MissionInit(1);
    Mission *m = &gMissions[0];
    ASSERT_EQ(m->enemyCount, 1);
    Enemy &guard = m->enemies[0];
    m->player.object.x = c.px;
    m->player.object.y = c.py;
    TestSetCursor(c.cursorX, c.cursorY);
    TestSetKey(TR_KEY_RBUTTON, true); /* aiming: the player stands */
    for (int frame = 1; frame <= 8 && guard.state != ENEMY_DEAD; ++frame) {
      guard.object.x = c.gx;
      guard.object.y = c.gy;
      TestSetKey(TR_KEY_LBUTTON, frame == 3);
      Frame(1);
      if (frame == 3) {
        EXPECT_EQ(m->player.ammo, 7) << "fired";
      }
    }
    EXPECT_EQ(guard.state, ENEMY_DEAD);
    EXPECT_FALSE(m->player.shot.active);
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(1);
  }
  TestSetCursor(900, 360);
  FreeGameCursor();
}

/* Mission 1 in an open room with a single wall cell (column 7, row 5: x 350
   to 400, y 250 to 300) and one guard, the target. The player's shot moves
   16.7 units a frame; fired at 45 degrees from where the player is put, its
   third move starts 3 units beside the cell and 8 short of the corner, so it
   cuts across the corner: in through one face, out through the other, with
   neither end in the wall. The guard stands on its line beyond the corner,
   clear of the way before it. A normal shot ends where it enters the cell;
   a piercing one passes it and kills the guard. */
const char CORNER_ROOM[] =
    "16 11\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 8 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1\n" /* row 5 */
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
const char CORNER_GUARD_DATA[] = "125 475  175 475\n";

TEST(MissionFrame, APlayersShotEndsAtTheWallCornerItCutsAcross) {
  Start();
  const float s = 1000.0f / 60.0f * sqrtf(0.5f); /* the shot's step on each axis */
  const struct {
    const char *what;
    float dx, dy;
    int mode;
    bool guardDies;
  } cases[] = {
      {"up and right, across the top-left corner", 1, 1, SHOT_NORMAL, false},
      {"up and left, across the top-right corner", -1, 1, SHOT_NORMAL, false},
      {"down and right, across the bottom-left corner", 1, -1, SHOT_NORMAL, false},
      {"down and left, across the bottom-right corner", -1, -1, SHOT_NORMAL, false},
      {"a piercing shot up and right passes the corner", 1, 1, SHOT_PIERCING, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder(CORNER_ROOM);
    folder.Write("EnemyCounterData.txt", ONE_GUARD_COUNTER);
    folder.Write("EnemyData.txt", CORNER_GUARD_DATA);
    MissionLoad(1);
    MissionInit(1);
    Mission *m = &gMissions[0];
    ASSERT_EQ(m->enemyCount, 1);
    Enemy &guard = m->enemies[0];
    const float kx = 375 - 25 * c.dx, ky = 275 + 25 * c.dy; /* the corner */
    const float sx = kx - 3 * c.dx, sy = ky - 8 * c.dy;     /* where the third move starts */
    m->player.object.x = sx - 2 * s * c.dx;
    m->player.object.y = sy - 2 * s * c.dy;
    m->player.shot.mode = c.mode;
    TestSetCursor(640 + (int)(300 * c.dx), 360 - (int)(300 * c.dy));
    TestSetKey(TR_KEY_RBUTTON, true); /* aiming: the player stands */
    int spentIn = 0;
    for (int frame = 1; frame <= 14; ++frame) {
      guard.object.x = sx + 6 * s * c.dx;
      guard.object.y = sy + 6 * s * c.dy;
      TestSetKey(TR_KEY_LBUTTON, frame == 3);
      Frame(1);
      if (frame == 3) {
        EXPECT_EQ(m->player.ammo, 7) << "fired";
      }
      if (frame > 3 && !spentIn && !m->player.shot.active) spentIn = frame;
    }
    EXPECT_EQ(guard.state == ENEMY_DEAD, c.guardDies);
    if (!c.guardDies) {
      EXPECT_EQ(spentIn, 5) << "fired in frame 3, the wall takes it in its third move";
    }
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(1);
  }
  TestSetCursor(900, 360);
  FreeGameCursor();
}

/* Mission 1 with a wall across the room (column 8: x 400 to 450) and three
   guards, put where they stand every frame: one on the line of fire 89
   units beyond the wall, one on the near side off the line, and the target
   beyond the wall, off the line. The player fires right along y 225 at the
   wall. A normal shot ends at it; a piercing one passes it and kills the
   guard on the line; an explosive one blows up just short of it, and its
   blast, whose square holds all three, reaches only the guard no building
   stands between. */
const char WALL_ROOM[] =
    "14 9\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 8 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 2 0 0 0 0 0 0 1 0 0 0 0 1\n"
    "1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
const char THREE_GUARDS_COUNTER[] = "3\n2\n2\n2\n";
const char THREE_GUARDS_DATA[] = "539 225  539 235\n300 320  300 330\n480 120  480 130\n";

TEST(MissionFrame, AnExplosiveShotsBlastReachesOnlyWhatNoWallHides) {
  Start();
  const float spots[3][2] = {{539, 225}, {300, 320}, {480, 120}};
  const struct {
    const char *what;
    int mode;
    bool dead[3];
  } cases[] = {
      {"a normal shot", SHOT_NORMAL, {false, false, false}},
      {"a piercing shot", SHOT_PIERCING, {true, false, false}},
      {"an explosive shot", SHOT_EXPLOSIVE, {false, true, false}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder(WALL_ROOM);
    folder.Write("EnemyCounterData.txt", THREE_GUARDS_COUNTER);
    folder.Write("EnemyData.txt", THREE_GUARDS_DATA);
    MissionLoad(1);
    MissionInit(1);
    Mission *m = &gMissions[0];
    ASSERT_EQ(m->enemyCount, 3);
    m->player.object.x = 175;
    m->player.object.y = 225;
    m->player.shot.mode = c.mode;
    TestSetCursor(900, 360); /* straight right */
    TestSetKey(TR_KEY_RBUTTON, true);
    bool blew = false;
    for (int frame = 1; frame <= 40; ++frame) {
      for (int i = 0; i < 3; ++i) {
        m->enemies[i].object.x = spots[i][0];
        m->enemies[i].object.y = spots[i][1];
      }
      TestSetKey(TR_KEY_LBUTTON, frame == 3);
      Frame(1);
      if (!blew && m->explosionActive) {
        blew = true;
        EXPECT_GE(gExplosionEffect.x, 396.0f) << "just short of the wall";
        EXPECT_LT(gExplosionEffect.x, 400.0f) << "just short of the wall";
        EXPECT_FLOAT_EQ(gExplosionEffect.y, 225.0f);
      }
    }
    EXPECT_EQ(blew, c.mode == SHOT_EXPLOSIVE);
    EXPECT_FALSE(m->player.shot.active);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(m->enemies[i].state == ENEMY_DEAD, c.dead[i]) << "guard " << i;
    TestReleaseAllKeys();
    MissionFree();
    MissionUnload(1);
  }
  FreeGameCursor();
}

/* A pause stands every clock of a mission still. Each run below is played
   twice with the same keys at the same frames of play: straight through,
   and with 600 frames paused after its 70th. Frame of play for frame of
   play, both runs must show the same: the reload and the regeneration, the
   walk's pictures, the explosion's burst, the fallen player's way back and
   mission 2's countdown go on from where the pause found them. */
struct PausedRun {
  const char *what;
  int mission;
  const char *map1, *map2;
  void (*setUp)(Mission *m);
  void (*keys)(int frame); /* before each frame of play */
  int frames;
};

/* What the timed parts of the mission show after a frame of play. */
std::string TimedState(const Mission *m) {
  const Player &p = m->player;
  char text[400];
  snprintf(text, sizeof text,
           "player (%.4f, %.4f) picture %.2f alpha %.4f health %d ammo %d reloading %d | "
           "burst %d %.6f picture %.4f | bars %.4f phase %d | escape %.6f",
           p.object.x, p.object.y, p.object.texOffsetU, p.object.transparency, p.health, p.ammo,
           p.shotCooldown, m->explosionActive, m->explosionTime, gExplosionEffect.texOffsetU,
           gEndBarOffset, gEndPhase, m->escapeTimer);
  return text;
}

std::vector<std::string> PlayWithPause(const PausedRun &run, int pausedFrames) {
  std::vector<std::string> seen;
  RunFolder folder(run.map1, run.map2);
  MissionLoad(run.mission);
  MissionInit(run.mission);
  Mission *m = &gMissions[run.mission - 1];
  m->fade.transparency = 0.0f; /* the opening fade (which runs on while paused) done */
  m->fadeInDone = 1;
  m->player.clocks = PlayerClocks{};
  gExplosionEffect.texOffsetU = 0.0f;
  gNextExplosionFrameTime = 0.0;
  run.setUp(m);
  for (int frame = 1; frame <= run.frames; ++frame) {
    run.keys(frame);
    Frame(run.mission);
    seen.push_back(TimedState(m));
    if (frame == 70 && pausedFrames > 0) {
      gGamePaused = 1;
      for (int i = 0; i < pausedFrames; ++i) Frame(run.mission);
      gGamePaused = 0;
    }
  }
  TestReleaseAllKeys();
  MissionFree();
  MissionUnload(run.mission);
  return seen;
}

TEST(MissionFrame, APauseStandsEveryClockStill) {
  Start();
  const PausedRun runs[] = {
      {"walking, an explosive shot at the wall, its reload and burst, the regeneration", 1,
       WALL_ROOM, nullptr,
       [](Mission *m) {
         m->player.object.x = 175;
         m->player.object.y = 225;
         m->player.shot.mode = SHOT_EXPLOSIVE;
         m->player.health = 40;
       },
       [](int f) {
         TestSetCursor(900, 360);
         TestSetKey('D', f <= 10);
         TestSetKey(TR_KEY_RBUTTON, f >= 11 && f < 20);
         TestSetKey(TR_KEY_LBUTTON, f == 13);
         TestSetKey('W', f >= 21);
       },
       480},
      {"carried back after a fall", 1, CORRIDOR, nullptr,
       [](Mission *m) {
         m->player.object.x = 400;
         m->player.health = 0;
       },
       [](int) {}, 400},
      {"mission 2's countdown", 2, nullptr, CORRIDOR_SITES,
       [](Mission *m) { m->objectiveCount = MISSION_SITE_COUNT; }, [](int) {}, 200},
  };
  for (const PausedRun &run : runs) {
    SCOPED_TRACE(run.what);
    const std::vector<std::string> straight = PlayWithPause(run, 0);
    const std::vector<std::string> paused = PlayWithPause(run, 600);
    ASSERT_EQ(paused.size(), straight.size());
    for (size_t f = 0; f < straight.size(); ++f) {
      if (paused[f] != straight[f]) {
        ADD_FAILURE() << "frame of play " << f + 1 << ": after the pause " << paused[f]
                      << "\n straight through " << straight[f];
        break;
      }
    }
  }
  TestSetCursor(900, 360);
  FreeGameCursor();
}

/* The level select's load, watched: what was looping when it began. */
StateCallback sLevelSelectLoad = nullptr;
std::vector<int> sLoopingAtLevelSelect;
void WatchedLevelSelectLoad() {
  sLoopingAtLevelSelect.push_back(LoopingVoices() + (gMusicPlaying ? 100 : 0));
  sLevelSelectLoad();
}

TEST(MissionFrame, LeavingAMissionStopsItsMusicBeforeTheLevelSelectMusicStarts) {
  ASSERT_TRUE(TestStartEngine());
  if (gSoundSystem == nullptr) GTEST_SKIP() << "no sound system";
  ScopedStateTable saved;
  sLevelSelectLoad = gStateTable[GS_LEVEL_SELECT].load;
  gStateTable[GS_LEVEL_SELECT].load = WatchedLevelSelectLoad;
  sLoopingAtLevelSelect.clear();
  RunFolder folder(CORRIDOR);
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
  const unsigned ENTER = TR_KEY_RETURN;
  LoopScript s;
  s.Wait(5)
      .Do("the mission's music plays", [] { EXPECT_EQ(LoopingVoices(), 1); })
      .Do("won", [] { gMissions[0].won = 1; })
      .Wait(2)
      .Tap(ENTER)
      .WaitFor(
          "the level select", [] { return gGameStateCurr == GS_LEVEL_SELECT; }, 10)
      .Wait(3)
      .Do("its own music alone", [] { EXPECT_EQ(LoopingVoices(), 1); })
      .Tap(ENTER)
      .WaitFor(
          "mission 1 again", [] { return gGameStateCurr == GS_MISSION_1; }, 200)
      .Wait(5)
      .Tap(TR_KEY_ESCAPE)
      .Tap(TR_KEY_UP)
      .Tap(ENTER)
      .Tap(TR_KEY_LEFT)
      .Tap(ENTER)
      .WaitFor(
          "the level select after the quit", [] { return gGameStateCurr == GS_LEVEL_SELECT; }, 10)
      .Wait(3)
      .Do("its own music alone again", [] { EXPECT_EQ(LoopingVoices(), 1); });
  EXPECT_TRUE(s.Run(GS_MISSION_1, 600));
  EXPECT_EQ(sLoopingAtLevelSelect, (std::vector<int>{0, 0}))
      << "the mission music was still looping (or marked playing, +100) when the level select began";
  gGameStateNext = GS_SPLASH;
  gGameExitStatus = 0;
}

}  // namespace
