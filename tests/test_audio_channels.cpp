/*******************************************************************************
 * test_audio_channels.cpp - channels heard for real: sounds started close
 * together each get their own channel, a handle whose channel moved on acts on
 * nothing, and releasing a sound silences every channel playing it.
 *
 * Needs:  Audio, SoundTestSupport (disk-driver capture, sox fixtures).
 * Sections: overlapping starts, out-of-date handles, release.
 ******************************************************************************/
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

namespace {

// RMS of a sine whose peak is 0.5: about 0.354.
const double TONE_LEVEL = 0.5 / sqrt(2.0);

/* ---- overlapping starts ---------------------------------------------------- */

TEST(AudioChannels, TwoGuardDeathsInQuickSuccessionBothSound) {
  /* Noise, so that two copies a little apart add up in power (a level about
     1.41 times one copy) whatever their offset. */
  std::string death = MakeFixture("death.ogg", "synth 0.5 whitenoise vol 0.25");
  ASSERT_FALSE(death.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("deaths.raw"));
  Sound *sound = nullptr;
  CreateSound(&sound, death.c_str());
  ASSERT_NE(sound, nullptr);

  long started = CapturedFrames();
  PlayOnChannel(&gDeathChannel, sound);
  // Copied because the next PlayOnChannel writes its new handle over gDeathChannel, and the first
  // death must still be checked afterwards.
  const SoundChannel first = gDeathChannel;
  WaitFor(0.2);
  // The counts taken just before and just after the call bracket the moment the second death was
  // started; the bounds below use whichever end makes them hold.
  long second = CapturedFrames();
  PlayOnChannel(&gDeathChannel, sound);
  long secondBy = CapturedFrames();
  EXPECT_NE(gDeathChannel.index, first.index);
  EXPECT_TRUE(IsChannelPlaying(first)) << "the second death cut the first off";
  WaitFor(0.65);

  long onset = FindOnset(started, second);
  ASSERT_GE(onset, 0);
  // Only the first death sounds in this window, which ends before the second is started. The 0.02
  // s skips the start of the sound.
  double one = CapturedLevel(onset + CaptureFrames(0.02), second);
  // Both deaths sound here: 0.08 s lets the second get through the output buffers, and 0.48 s
  // stops just short of the first one's end at 0.5 s.
  double both = CapturedLevel(secondBy + CaptureFrames(0.08), onset + CaptureFrames(0.48));
  // One copy alone would give a ratio near 1 and two give about 1.41, so 1.25 separates the cases
  // with room for the noise to vary.
  EXPECT_GT(both / one, 1.25) << "one death alone was heard where both overlap";
  /* The second plays to its own end, half a second after it started. */
  long end = FindSilence(onset, second + CaptureFrames(0.65));
  ASSERT_GE(end, 0);
  // Had only the first death played, silence would come about 0.3 s after the second start, well
  // under this bound. The upper bound allows 0.07 s beyond the half second for output lag.
  EXPECT_GE(end - second, CaptureFrames(0.45));
  EXPECT_LE(end - secondBy, CaptureFrames(0.57));
  FreeSound(&sound);
  CloseAudio();
}

/* ---- out-of-date handles --------------------------------------------------- */

enum StaleWay { STALE_FINISHED, STALE_RELEASED };

// One way for a handle to go out of date while its channel becomes free for another sound.
struct StaleCase {
  const char *what;
  StaleWay way;
};

const StaleCase STALE_CASES[] = {
    {"the handle's sound finished", STALE_FINISHED},
    {"the handle's sound was released", STALE_RELEASED},
};

TEST(AudioChannels, AHandleWhoseChannelMovedOnChangesNothing) {
  std::string blip = MakeFixture("blip.ogg", "synth 0.08 sine 660 vol 0.5");
  std::string tone = MakeFixture("tone.ogg", "synth 0.4 sine 440 vol 0.5");
  ASSERT_FALSE(blip.empty() || tone.empty()) << "sox could not make the fixtures";
  ASSERT_TRUE(StartCapture("stale.raw"));
  Sound *shortSound = nullptr;
  Sound *longSound = nullptr;
  CreateSound(&shortSound, blip.c_str());
  CreateSound(&longSound, tone.c_str());

  for (const StaleCase &c : STALE_CASES) {
    SCOPED_TRACE(c.what);
    // Each case copies a handle here while it is fresh, lets it go out of date, and then uses it
    // against the sound that took its channel.
    SoundChannel stale = {nullptr, 0, 0};
    Sound *music = nullptr;
    if (c.way == STALE_FINISHED) {
      PlayEffect(shortSound);
      stale = gEffectChannel;
      // The blip lasts 0.08 s; the other 0.1 s covers the lag between mixer and file, so its
      // channel is free by then.
      WaitFor(0.18);
    } else {
      StartMusic(&music, tone.c_str());
      // Taken before the stop, while the handle still names the playing music.
      stale = gMusicChannel;
      StopMusic(&music);
    }
    ASSERT_FALSE(IsChannelPlaying(stale));

    long from = CapturedFrames();
    PlayItemEffect(longSound);
    // Without the same index the calls below would aim at an idle channel and the test would prove
    // nothing. With it, only the rest of the handle tells the old sound from the new.
    ASSERT_EQ(gItemChannel.index, stale.index) << "the new sound should take the freed channel";
    // Each of these calls would leave its own trace if it got through: zero volume or a pause
    // makes the tone vanish, and looping keeps it from ending.
    SetChannelVolume(stale, 0.0f);
    PauseChannel(stale);
    SetChannelLoop(stale, true);
    WaitFor(0.55);

    long onset = FindOnset(from, from + CaptureFrames(0.2));
    ASSERT_GE(onset, 0) << "the sound that took the channel over was silenced";
    // The window stays inside the 0.4 s tone, clear of both edges, so a change of volume shows as
    // a wrong level.
    EXPECT_NEAR(CapturedLevel(onset + CaptureFrames(0.05), onset + CaptureFrames(0.35)), TONE_LEVEL,
                TONE_LEVEL * 0.12);
    // A looping tone would have no silent block in these 0.55 s, and the search would return -1.
    long end = FindSilence(onset, onset + CaptureFrames(0.55));
    ASSERT_GE(end, 0) << "the sound that took the channel over was made to loop";
    EXPECT_NEAR(end - onset, CaptureFrames(0.4), CaptureFrames(0.05));
  }
  FreeSound(&shortSound);
  FreeSound(&longSound);
  CloseAudio();
}

/* ---- release --------------------------------------------------------------- */

TEST(AudioChannels, ReleasingASoundSilencesEveryChannelPlayingIt) {
  // Three copies with a peak of 0.3 add up to 0.9 at most, below clipping. At 0.8 s the tone far
  // outlasts the measuring, so silence after the release cannot be its natural end.
  std::string tone = MakeFixture("tone.ogg", "synth 0.8 sine 440 vol 0.3");
  ASSERT_FALSE(tone.empty()) << "sox could not make the fixture";
  ASSERT_TRUE(StartCapture("release.raw"));
  Sound *sound = nullptr;
  CreateSound(&sound, tone.c_str());

  long started = CapturedFrames();
  PlayEffect(sound);
  PlayItemEffect(sound);
  PlayOnChannel(&gDeathChannel, sound);
  WaitFor(0.15);
  long released = CapturedFrames();
  // One release has to end all three channels, since each of them plays this same sound.
  FreeSound(&sound);
  EXPECT_EQ(sound, nullptr);
  EXPECT_FALSE(IsChannelPlaying(gEffectChannel));
  EXPECT_FALSE(IsChannelPlaying(gItemChannel));
  EXPECT_FALSE(IsChannelPlaying(gDeathChannel));
  ApplyVolume(); /* through three out-of-date handles */
  WaitFor(0.2);

  EXPECT_GT(CapturedLevel(started + CaptureFrames(0.06), released), CAPTURE_AUDIBLE);
  // Output mixed before the release may still reach the file, so the first 0.06 s are left out.
  EXPECT_LT(CapturedLevel(released + CaptureFrames(0.06), released + CaptureFrames(0.2)),
            CAPTURE_SILENT);
  CloseAudio();
}

}  // namespace
