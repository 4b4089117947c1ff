/*******************************************************************************
 * test_audio_music.cpp - the music protocol heard for real: pause and resume,
 * looping, the in-place restart, volume changes reaching what plays, and the
 * music streamed from its file sounding as the same file decoded whole.
 *
 * Needs:  Audio, SoundTestSupport (disk-driver capture, sox fixtures).
 * Sections: pause and loop, restart, volume, streaming.
 ******************************************************************************/
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

namespace {

const double TONE_LEVEL = 0.5 / sqrt(2.0);

/* A music fixture with a shape: 0.5 s of tone, then 0.3 s of silence. Where
   the tone stops in the output tells how far the music had got. */
const char *SHAPED_MUSIC = "synth 0.5 sine 440 vol 0.5 pad 0 0.3";
const double SHAPED_TONE = 0.5;
const double SHAPED_GAP = 0.3;
/* How far a measured length may be off: edges are found to a 10 ms block,
   and the decoded tone rings a little past its end. */
const double EDGE_TOLERANCE = 0.05;

/* ---- pause and loop -------------------------------------------------------- */

TEST(AudioMusic, PausedMusicIsSilentAndResumesWhereItStopped) {
  std::string path = MakeFixture("shaped.ogg", SHAPED_MUSIC);
  ASSERT_FALSE(path.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("pause.raw"));
  Sound *music = nullptr;

  PauseMoments m;
  m.started = CapturedFrames();
  StartMusic(&music, path.c_str());
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(gMusicPlaying, 1);
  WaitFor(0.3);
  m.pausing = CapturedFrames();
  PauseChannel(gMusicChannel);
  m.paused = CapturedFrames();
  WaitFor(0.35);
  ResumeChannel(gMusicChannel);
  m.resumed = CapturedFrames();
  WaitFor(0.75);
  m.end = CapturedFrames();

  /* What was heard before and after the pause adds up to the tone once: the
     music went on from where it halted, not from its beginning. */
  long stop = -1;
  ASSERT_NO_FATAL_FAILURE(ExpectResumedWhereItHalted(m, SHAPED_TONE, EDGE_TOLERANCE, &stop));
  const long end = m.end;

  /* And it loops: after the fixture's gap the tone comes round again. */
  long looped = FindOnset(stop, end);
  ASSERT_GE(looped, 0) << "the music did not loop";
  EXPECT_NEAR(looped - stop, CaptureFrames(SHAPED_GAP), CaptureFrames(EDGE_TOLERANCE));
  StopMusic(&music);
  CloseAudio();
}

TEST(AudioMusic, PausingTheMusicLeavesAnEffectThatIsSoundingToFinish) {
  std::string musicPath = MakeFixture("steady.ogg", "synth 2 sine 440 vol 0.5");
  std::string blastPath = MakeFixture("blast.ogg", "synth 0.4 sine 880 vol 0.5");
  ASSERT_FALSE(musicPath.empty() || blastPath.empty()) << "sox could not make the fixtures";
  ASSERT_TRUE(StartCapture("pause_effect.raw"));
  Sound *music = nullptr, *blast = nullptr;
  StartMusic(&music, musicPath.c_str());
  CreateSound(&blast, blastPath.c_str());
  WaitFor(0.2);
  PlayEffect(blast);
  WaitFor(0.05);
  PauseChannel(gMusicChannel);
  long paused = CapturedFrames();
  WaitFor(0.7);  // the blast ends 0.35 s after the pause; the music stays halted
  long later = CapturedFrames();
  ResumeChannel(gMusicChannel);
  WaitFor(0.3);
  long resumed = CapturedFrames();

  /* Right after the pause the blast still sounds; once it has ended, silence
     until the music is let go again. */
  EXPECT_GT(CapturedLevel(paused + CaptureFrames(0.05), paused + CaptureFrames(0.25)),
            CAPTURE_AUDIBLE);
  EXPECT_LT(CapturedLevel(paused + CaptureFrames(0.5), later), CAPTURE_SILENT);
  EXPECT_GT(CapturedLevel(later + CaptureFrames(0.1), resumed), CAPTURE_AUDIBLE);
  FreeSound(&blast);
  StopMusic(&music);
  CloseAudio();
}

/* ---- restart ---------------------------------------------------------------- */

TEST(AudioMusic, AnInPlaceRestartReleasesTheMusicAndStartsItFromItsBeginning) {
  std::string path = MakeFixture("shaped.ogg", SHAPED_MUSIC);
  ASSERT_FALSE(path.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("restart.raw"));
  Sound *music = nullptr;

  long started = CapturedFrames();
  StartMusic(&music, path.c_str());
  WaitFor(0.25);
  const SoundChannel first = gMusicChannel;
  ASSERT_TRUE(IsChannelPlaying(first));
  long restarted = CapturedFrames();
  StartMusic(&music, path.c_str()); /* MissionLoad again, without MissionFree */
  long restartedBy = CapturedFrames();
  EXPECT_FALSE(IsChannelPlaying(first)) << "the earlier music goes on playing";
  EXPECT_TRUE(IsChannelPlaying(gMusicChannel));
  EXPECT_EQ(gSoundSystem->liveSounds, 1);
  WaitFor(0.6);

  long onset = FindOnset(started, restarted);
  ASSERT_GE(onset, 0);
  long silence = FindSilence(onset, restarted + CaptureFrames(0.6));
  ASSERT_GE(silence, 0);
  /* The tone runs on through the restart for a whole tone's length. */
  EXPECT_GE(silence - restarted, CaptureFrames(SHAPED_TONE - EDGE_TOLERANCE));
  EXPECT_LE(silence - restartedBy, CaptureFrames(SHAPED_TONE + EDGE_TOLERANCE));
  /* One music, not two on top of each other. */
  EXPECT_NEAR(CapturedLevel(restarted + CaptureFrames(0.1), restarted + CaptureFrames(0.4)),
              TONE_LEVEL, TONE_LEVEL * 0.12);

  StopMusic(&music);
  EXPECT_EQ(music, nullptr);
  EXPECT_EQ(gMusicPlaying, 0);
  EXPECT_EQ(gSoundSystem->liveSounds, 0);
  StopMusic(&music); /* a second stop finds nothing to release */
  CloseAudio();
}

/* ---- volume ------------------------------------------------------------------ */

TEST(AudioMusic, AVolumeChangeReachesTheMusicAndEveryKeptEffectAtOnce) {
  /* Four tones of their own pitch, one per handle; their levels add up in
     power. */
  std::string music = MakeFixture("music.ogg", "synth 0.3 sine 330 vol 0.2");
  std::string effect = MakeFixture("effect.ogg", "synth 0.6 sine 440 vol 0.2");
  std::string item = MakeFixture("item.ogg", "synth 0.6 sine 550 vol 0.2");
  std::string death = MakeFixture("death.ogg", "synth 0.6 sine 660 vol 0.2");
  ASSERT_FALSE(music.empty() || effect.empty() || item.empty() || death.empty())
      << "sox could not make the fixtures";
  ASSERT_TRUE(StartCapture("volume.raw"));
  Sound *musicSound = nullptr, *effectSound = nullptr, *itemSound = nullptr, *deathSound = nullptr;
  CreateSound(&effectSound, effect.c_str());
  CreateSound(&itemSound, item.c_str());
  CreateSound(&deathSound, death.c_str());
  const double fullLevel = 0.2 / sqrt(2.0) * 2.0; /* four tones */

  long started = CapturedFrames();
  StartMusic(&musicSound, music.c_str());
  PlayEffect(effectSound);
  PlayItemEffect(itemSound);
  PlayOnChannel(&gDeathChannel, deathSound);
  WaitFor(0.12);
  long muting = CapturedFrames();
  gVolume = 0.0f;
  ApplyVolume();
  long muted = CapturedFrames();
  WaitFor(0.15);
  long lowering = CapturedFrames();
  gVolume = 0.4f;
  ApplyVolume();
  long lowered = CapturedFrames();
  WaitFor(0.15);

  long onset = FindOnset(started, muting);
  ASSERT_GE(onset, 0);
  EXPECT_NEAR(CapturedLevel(onset + CaptureFrames(0.02), muting), fullLevel, fullLevel * 0.12);
  EXPECT_LT(CapturedLevel(muted + CaptureFrames(0.06), lowering), CAPTURE_SILENT)
      << "a kept channel did not take the muted volume";
  EXPECT_NEAR(CapturedLevel(lowered + CaptureFrames(0.06), lowered + CaptureFrames(0.15)),
              fullLevel * 0.4, fullLevel * 0.4 * 0.12);
  StopMusic(&musicSound);
  FreeSound(&effectSound);
  FreeSound(&itemSound);
  FreeSound(&deathSound);
  CloseAudio();
}

/* ---- streaming ------------------------------------------------------------- */

/* A fixture in a format of its own (sox converts the tone to it). */
std::string MakeFixtureAs(const char *name, int rate, int channels, const char *effects) {
  std::string path = CaptureFolder() + "/" + name;
  std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                        " '" + path + "' " + effects + " 2>/dev/null";
  return system(command.c_str()) == 0 ? path : std::string();
}

/* Plays the sound once and measures it: the length heard and the level of its
   middle. */
void HearOnce(Sound *sound, double *length, double *level) {
  *length = *level = -1.0;
  long started = CapturedFrames();
  SoundChannel channel = {};
  ASSERT_EQ(PlaySound(gSoundSystem, sound, false, &channel), SOUND_OK);
  WaitFor(0.9);
  long end = CapturedFrames();
  EXPECT_FALSE(IsChannelPlaying(channel)) << "a sound that plays once did not end";
  long onset = FindOnset(started, end);
  ASSERT_GE(onset, 0) << "nothing was heard";
  long silence = FindSilence(onset, end);
  ASSERT_GE(silence, 0) << "it did not end";
  *length = (double)(silence - onset) / gCapture.frequency;
  *level = CapturedLevel(onset + CaptureFrames(0.1), onset + CaptureFrames(0.4));
}

TEST(AudioMusic, AStreamedSoundSoundsAsTheSameFileDecodedWhole) {
  struct Case {
    const char *name;
    int rate, channels; /* the device: 44.1 kHz stereo */
  } cases[] = {{"same.ogg", 44100, 2}, {"mono22k.ogg", 22050, 1}, {"stereo48k.ogg", 48000, 2}};
  ASSERT_TRUE(StartCapture("stream.raw"));
  for (const Case &c : cases) {
    std::string path = MakeFixtureAs(c.name, c.rate, c.channels, "synth 0.5 sine 440 vol 0.5");
    ASSERT_FALSE(path.empty()) << "sox could not make " << c.name;
    Sound *decoded = nullptr, *streamed = nullptr;
    CreateSound(&decoded, path.c_str());
    CreateStreamedSound(&streamed, path.c_str());
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(streamed, nullptr);
    double decodedLength, decodedLevel, streamedLength, streamedLevel;
    HearOnce(decoded, &decodedLength, &decodedLevel);
    HearOnce(streamed, &streamedLength, &streamedLevel);
    EXPECT_NEAR(streamedLength, 0.5, EDGE_TOLERANCE) << c.name;
    EXPECT_NEAR(streamedLength, decodedLength, 0.011) << c.name;
    EXPECT_NEAR(streamedLevel, TONE_LEVEL, TONE_LEVEL * 0.05) << c.name;
    EXPECT_NEAR(streamedLevel, decodedLevel, decodedLevel * 0.02) << c.name;
    /* Started again, it plays from its beginning: the whole tone once more. */
    HearOnce(streamed, &streamedLength, &streamedLevel);
    EXPECT_NEAR(streamedLength, 0.5, EDGE_TOLERANCE) << c.name << ", started again";
    FreeSound(&decoded);
    FreeSound(&streamed);
  }
  EXPECT_EQ(gSoundSystem->liveSounds, 0);

  /* A file that is no sound is refused with the game's message. */
  std::string notSound = MakeTextFile("notsound.ogg", "not a sound at all");
  Sound *refused = nullptr;
  testing::internal::CaptureStderr();
  CreateStreamedSound(&refused, notSound.c_str());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, nullptr);
  EXPECT_NE(said.find("cannot read the sound"), std::string::npos) << said;
  CloseAudio();
}

}  // namespace
