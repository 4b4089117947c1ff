/*******************************************************************************
 * test_audio.cpp - the sound system's life: started before the first test
 * as the game's entry point starts it, harmless without a device, freeing
 * what it is given up, sharing its 36 channels, and living beside the
 * engine's video.
 *
 * Needs:  Audio, SoundLayer, SoundTestSupport (sox fixtures), SDL's dummy
 *         audio and video drivers (sound runs in real time but is not heard).
 * Sections: start-up, no device, sound lifetime, channels, video.
 ******************************************************************************/
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

namespace {

/* Started once before the first test, as the game's entry point starts it. */
::testing::Environment *const kGameSound = StartGameSoundBeforeTests();

/* Restarts the game's sound system on SDL's dummy driver. */
bool StartQuietly() {
  CloseAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  gVolume = 1.0f;
  gMusicPlaying = 0;
  return InitAudio() == 1;
}

/* Waits (at most 3 s) for the channel's sound to end; true when it did. */
bool WaitUntilSilent(SoundChannel channel) {
  for (int waited = 0; waited < 3000 && IsChannelPlaying(channel); waited += 10) SDL_Delay(10);
  return !IsChannelPlaying(channel);
}

/* ---- start-up --------------------------------------------------------------- */

/* Runs first: nothing in this program has touched the sound system since
   its start. */
TEST(Audio, TheSoundSystemIsStartedBeforeTheFirstTestWith36Channels) {
  if (!getenv("SDL_AUDIODRIVER"))
    GTEST_SKIP() << "no audio driver chosen (tools/run-tests.sh sets one)";
  ASSERT_NE(gSoundSystem, nullptr);
  EXPECT_TRUE(gSoundSystem->started);
  EXPECT_EQ(gSoundSystem->channelCount, AUDIO_CHANNEL_COUNT);
  EXPECT_EQ(gVolume, 1.0f);
  EXPECT_EQ(gMusicPlaying, 0);
  EXPECT_EQ(gMusicChannel.system, nullptr);
  EXPECT_EQ(gEffectChannel.system, nullptr);
  EXPECT_EQ(gItemChannel.system, nullptr);
  EXPECT_EQ(gDeathChannel.system, nullptr);
}

/* ---- no device ------------------------------------------------------------- */

struct NoDeviceCase {
  const char *what;
  const char *driver;
  const char *output; /* the disk driver's file, when it is the driver */
  bool created;       /* whether the system is created (but not started) */
};

const NoDeviceCase NO_DEVICE_CASES[] = {
    {"an audio driver that does not exist", "no-such-driver", nullptr, false},
    {"an output device that cannot be opened", "disk", "/no-such-folder/sub/out.raw", true},
};

TEST(Audio, WithoutAWorkingDeviceEverySoundCallDoesNothing) {
  std::string tone = MakeFixture("tone.ogg", "synth 0.1 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  for (const NoDeviceCase &c : NO_DEVICE_CASES) {
    SCOPED_TRACE(c.what);
    CloseAudio();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.output) setenv("SDL_DISKAUDIOFILE", c.output, 1);
    EXPECT_EQ(InitAudio(), 0);
    EXPECT_EQ(gSoundSystem != nullptr, c.created);
    EXPECT_TRUE(gSoundSystem == nullptr || !gSoundSystem->started);

    /* Everything the game does with sound, in the order a session does it. */
    Sound *effect = nullptr;
    Sound *music = nullptr;
    CreateSound(&effect, tone.c_str());
    EXPECT_EQ(effect, nullptr);
    StartMusic(&music, tone.c_str());
    EXPECT_EQ(music, nullptr);
    PlayEffect(effect);
    PlayItemEffect(effect);
    PlayOnChannel(&gDeathChannel, effect);
    PlayMenuMove(effect);
    UpdateAudio();
    PauseChannel(gMusicChannel);
    ResumeChannel(gMusicChannel);
    gVolume = 0.4f;
    ApplyVolume();
    StopMusic(&music);
    StartMusic(&music, tone.c_str());
    FreeSound(&effect);
    EXPECT_EQ(gMusicChannel.system, nullptr);
    EXPECT_EQ(gEffectChannel.system, nullptr);
    EXPECT_EQ(gItemChannel.system, nullptr);
    EXPECT_EQ(gDeathChannel.system, nullptr);
    EXPECT_FALSE(IsChannelPlaying(gMusicChannel));
    CloseAudio();
    CloseAudio();
  }
  /* Nothing is left behind that keeps the next start from working. */
  EXPECT_TRUE(StartQuietly());
  CloseAudio();
}

/* ---- sound lifetime --------------------------------------------------------- */

TEST(Audio, MakingASoundAgainGivesTheOldOneUpOnceItHasFinished) {
  std::string tone = MakeFixture("short.ogg", "synth 0.15 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartQuietly());
  Sound *effect = nullptr;

  /* A mission loaded again and again keeps one sound per handle. */
  for (int load = 0; load < 50; ++load) CreateSound(&effect, tone.c_str());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(gSoundSystem->liveSounds, 1);

  /* A sound made again while it plays is not cut off: the old one plays to its
     end and is freed at the next housekeeping after that. */
  PlayEffect(effect);
  const SoundChannel playing = gEffectChannel;
  CreateSound(&effect, tone.c_str());
  EXPECT_TRUE(IsChannelPlaying(playing));
  EXPECT_EQ(gSoundSystem->liveSounds, 2);
  EXPECT_TRUE(WaitUntilSilent(playing));
  UpdateAudio();
  EXPECT_EQ(gSoundSystem->liveSounds, 1);

  /* The new one plays as usual. */
  PlayEffect(effect);
  EXPECT_TRUE(IsChannelPlaying(gEffectChannel));
  FreeSound(&effect);
  CloseAudio();
}

TEST(Audio, SoundsKeptAcrossARestartOfTheSystemPlayNothing) {
  std::string tone = MakeFixture("short.ogg", "synth 0.15 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartQuietly());
  Sound *effect = nullptr;
  CreateSound(&effect, tone.c_str());
  ASSERT_NE(effect, nullptr);

  ASSERT_TRUE(StartQuietly()); /* closes the system the sound was made by */
  PlayEffect(effect);
  EXPECT_EQ(gEffectChannel.system, nullptr);
  CreateSound(&effect, tone.c_str()); /* gives the dead sound up */
  ASSERT_NE(effect, nullptr);
  PlayEffect(effect);
  EXPECT_TRUE(IsChannelPlaying(gEffectChannel));
  EXPECT_EQ(gSoundSystem->liveSounds, 1);
  CloseAudio();
  FreeSound(&effect);
}

/* ---- channels -------------------------------------------------------------- */

TEST(Audio, WhenAllChannelsAreBusyTheOldestEffectGivesWayAndTheMusicNever) {
  std::string tone = MakeFixture("long.ogg", "synth 2 sine 440 vol 0.01");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartQuietly());
  Sound *effect = nullptr;
  Sound *music = nullptr;
  CreateSound(&effect, tone.c_str());
  StartMusic(&music, tone.c_str());
  const SoundChannel musicChannel = gMusicChannel;

  SoundChannel effects[AUDIO_CHANNEL_COUNT - 1];
  bool used[AUDIO_CHANNEL_COUNT] = {};
  used[musicChannel.index] = true;
  for (SoundChannel &channel : effects) {
    PlayOnChannel(&channel, effect);
    ASSERT_NE(channel.system, nullptr);
    EXPECT_FALSE(used[channel.index]) << "two starts on channel " << channel.index;
    used[channel.index] = true;
  }
  /* 36 sounds at once; a 37th takes the channel of the oldest effect. */
  PlayEffect(effect);
  EXPECT_EQ(gEffectChannel.index, effects[0].index);
  EXPECT_FALSE(IsChannelPlaying(effects[0]));
  EXPECT_TRUE(IsChannelPlaying(effects[1]));
  EXPECT_TRUE(IsChannelPlaying(musicChannel));
  FreeSound(&effect);
  FreeSound(&music);
  CloseAudio();
}

/* ---- video ----------------------------------------------------------------- */

TEST(Audio, TheEngineBringingVideoUpAndDownLeavesTheSoundRunning) {
  std::string tone = MakeFixture("mid.ogg", "synth 0.3 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartQuietly());
  Sound *effect = nullptr;
  CreateSound(&effect, tone.c_str());
  PlayEffect(effect);
  const SoundChannel before = gEffectChannel;

  /* What the engine's start and exit do with SDL. */
  const Uint32 engineParts = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(engineParts), 0) << SDL_GetError();
  SDL_QuitSubSystem(engineParts);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(IsChannelPlaying(before));
  PlayEffect(effect);
  EXPECT_TRUE(IsChannelPlaying(gEffectChannel));
  /* The device still runs: both sounds come to their end. */
  EXPECT_TRUE(WaitUntilSilent(before));
  EXPECT_TRUE(WaitUntilSilent(gEffectChannel));

  FreeSound(&effect);
  CloseAudio();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
