/*******************************************************************************
 * test_audio_levels.cpp - every way the game plays a sound is heard at the
 * volume it should have, and files that are not sounds start nothing.
 *
 * Needs:  Audio, SoundTestSupport (disk-driver capture, sox fixtures).
 * Sections: play sites and volumes, unusable files.
 ******************************************************************************/
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

namespace {

/* Level of the fixture tone (sine at half amplitude) played at full volume. */
const double TONE_LEVEL = 0.5 / sqrt(2.0);

/* ---- play sites and volumes ------------------------------------------------ */

enum PlayWay { PLAY_EFFECT, PLAY_ITEM_EFFECT, PLAY_DEATH_IN_PLACE, PLAY_MENU_MOVE, PLAY_MUSIC };

// The expected gain stands apart from the volume because the two differ where the volume is out of
// range or ignored: 3.0 is expected to play at 1.0, and the menu move at 1.0 although the volume
// is 0.
struct LevelCase {
  const char *what;
  float volume; /* gVolume when the sound starts */
  PlayWay way;
  double gain; /* expected level relative to full */
};

// The lowest audible gain, 0.2, gives a level of about 0.071, still above the 0.05 that FindOnset
// needs. A smaller gain would be reported as nothing heard.
const LevelCase LEVEL_CASES[] = {
    {"an effect at full volume", 1.0f, PLAY_EFFECT, 1.0},
    {"an effect at a lowered volume", 0.4f, PLAY_EFFECT, 0.4},
    {"an effect with the volume muted", 0.0f, PLAY_EFFECT, 0.0},
    {"a negative volume is silent", -0.5f, PLAY_EFFECT, 0.0},
    {"a volume above full plays at full", 3.0f, PLAY_EFFECT, 1.0},
    {"an item effect", 0.6f, PLAY_ITEM_EFFECT, 0.6},
    {"a guard death played in place", 0.2f, PLAY_DEATH_IN_PLACE, 0.2},
    {"the menu move ignores a muted volume", 0.0f, PLAY_MENU_MOVE, 1.0},
    {"music starts at the lowered volume", 0.2f, PLAY_MUSIC, 0.2},
};

TEST(AudioLevels, EveryPlaySiteSoundsAtTheVolumeItShouldHave) {
  // At 0.15 s the tone fits into the 0.2 s searched for each case, with 0.05 s to spare for output
  // lag.
  std::string tone = MakeFixture("tone.ogg", "synth 0.15 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("levels.raw"));
  Sound *effect = nullptr;
  Sound *music = nullptr;
  CreateSound(&effect, tone.c_str());
  ASSERT_NE(effect, nullptr);

  for (const LevelCase &c : LEVEL_CASES) {
    SCOPED_TRACE(c.what);
    // Set without ApplyVolume, so the sound must pick the volume up as it starts.
    gVolume = c.volume;
    long from = CapturedFrames();
    switch (c.way) {
      case PLAY_EFFECT: PlayEffect(effect); break;
      case PLAY_ITEM_EFFECT: PlayItemEffect(effect); break;
      case PLAY_DEATH_IN_PLACE: PlayOnChannel(&gDeathChannel, effect); break;
      case PLAY_MENU_MOVE: PlayMenuMove(effect); break;
      case PLAY_MUSIC: StartMusic(&music, tone.c_str()); break;
    }
    long to = from + CaptureFrames(0.2);
    // The search waits until the output has reached its end frame, which also lets a tone that
    // plays once finish before the next case begins.
    long onset = FindOnset(from, to);
    // A silent case has no onset to measure from, so the whole span is checked instead. The level
    // test is the stricter one: FindOnset overlooks anything up to 0.05, while this allows less
    // than 0.005.
    if (c.gain == 0.0) {
      EXPECT_EQ(onset, -1);
      EXPECT_LT(CapturedLevel(from, to), CAPTURE_SILENT);
      continue;
    }
    ASSERT_GE(onset, 0) << "nothing was heard";
    double level = CapturedLevel(onset + CaptureFrames(0.02), onset + CaptureFrames(0.1));
    // For a gain of 0.4 this expects about 0.141, give or take 0.017.
    EXPECT_NEAR(level, TONE_LEVEL * c.gain, TONE_LEVEL * c.gain * 0.12);
    // The window from 0.16 to 0.26 s lies past the end of the 0.15 s tone, so only a second round
    // can fill it. Just a lower bound is set, with room for a dip where the rounds join.
    if (c.way == PLAY_MUSIC) {
      /* The music loops on until it is stopped, then falls silent. */
      EXPECT_GT(CapturedLevel(onset + CaptureFrames(0.16), onset + CaptureFrames(0.26)),
                TONE_LEVEL * c.gain * 0.8);
      StopMusic(&music);
      EXPECT_EQ(gMusicPlaying, 0);
      long stopped = CapturedFrames();
      // The first 0.08 s after the stop may still hold music that was mixed before it.
      EXPECT_LT(CapturedLevel(stopped + CaptureFrames(0.08), stopped + CaptureFrames(0.15)),
                CAPTURE_SILENT);
    }
  }
  FreeSound(&effect);
  CloseAudio();
}

/* ---- unusable files ------------------------------------------------------ */

TEST(AudioLevels, AFileThatIsNoSoundStartsNothingAndDisturbsNothing) {
  // Long enough to be sounding when the bad files are tried, so that a disturbance would show in
  // its level or length.
  std::string tone = MakeFixture("long.ogg", "synth 0.5 sine 440 vol 0.5");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  const std::string empty = MakeTextFile("empty.ogg", "");
  const std::string text = MakeTextFile("text.ogg", "not a sound at all\n");
  const std::string folder = CaptureFolder();
  // Besides the missing file, these are a file without content, one with the wrong content, a
  // folder and no path at all.
  const char *badPaths[] = {"../Vexlor/resources/audio/no-such-sound.ogg", empty.c_str(),
                            text.c_str(), folder.c_str(), nullptr};
  ASSERT_TRUE(StartCapture("badfiles.raw"));
  Sound *playing = nullptr;
  CreateSound(&playing, tone.c_str());
  ASSERT_NE(playing, nullptr);

  long from = CapturedFrames();
  PlayEffect(playing);
  // Kept for comparison: a failed start must leave the handle of the sounding effect as it is.
  const SoundChannel effect = gEffectChannel;
  for (const char *path : badPaths) {
    SCOPED_TRACE(path ? path : "(null path)");
    Sound *bad = nullptr;
    CreateSound(&bad, tone.c_str()); /* the handle held a good sound before */
    // Captured around the failing call alone, so the message found can only come from it.
    testing::internal::CaptureStderr();
    CreateSound(&bad, path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad, nullptr);
    EXPECT_NE(said.find("cannot read the sound"), std::string::npos)
        << "no word about it: " << said;
    PlayEffect(bad);
    PlayItemEffect(bad);
    PlayOnChannel(&gDeathChannel, bad);
    PlayMenuMove(bad);
    EXPECT_EQ(gEffectChannel.index, effect.index);
    // The index alone would not show a restart on the same channel; the generation has to match as
    // well.
    EXPECT_EQ(gEffectChannel.generation, effect.generation);
    // A null system marks a handle that no start has filled.
    EXPECT_EQ(gItemChannel.system, nullptr);
    EXPECT_EQ(gDeathChannel.system, nullptr);
    Sound *music = nullptr;
    StartMusic(&music, path);
    EXPECT_EQ(music, nullptr);
    EXPECT_EQ(gMusicChannel.system, nullptr);
    // Stopping after a failed start passes a null sound, which must do no harm to the effect still
    // playing.
    StopMusic(&music);
  }

  /* The good effect sounds unchanged from start to end, and nothing else
     sounds after it. */
  long onset = FindOnset(from, from + CaptureFrames(0.15));
  ASSERT_GE(onset, 0);
  // Spans nearly the whole tone, so a gap or an added sound during the attempts would shift the
  // level.
  EXPECT_NEAR(CapturedLevel(onset + CaptureFrames(0.02), onset + CaptureFrames(0.47)), TONE_LEVEL,
              TONE_LEVEL * 0.1);
  long end = FindSilence(onset, onset + CaptureFrames(0.7));
  ASSERT_GE(end, 0);
  // A cut or a restart of the effect would change its length; 0.47 to 0.53 s is accepted.
  EXPECT_NEAR(end - onset, CaptureFrames(0.5), CaptureFrames(0.03));
  EXPECT_LT(CapturedLevel(end + CaptureFrames(0.02), onset + CaptureFrames(0.7)), CAPTURE_SILENT);
  FreeSound(&playing);
  CloseAudio();
}

}  // namespace
