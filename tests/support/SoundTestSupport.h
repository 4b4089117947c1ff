/*******************************************************************************
 * SoundTestSupport.h - what the sound tests share: the game's sound system
 * started for a test program, fixture sounds made with sox, the game's sound
 * system restarted on SDL's disk driver so that the mixed output can be read
 * back and measured, the check of a music paused and resumed, and the
 * stand-in mission playing music for the pause menu's sound tests.
 *
 * Needs:  Audio (InitAudio, CloseAudio, gSoundSystem), sox on the PATH, SDL's
 *         disk audio driver (it writes the mixed output, in real time, as raw
 *         16-bit samples to the file named by SDL_DISKAUDIOFILE), LoopScript
 *         (the stand-in mission), Settings (sound on, full volume),
 *         EngineTestSupport (the engine window), GoogleTest.
 * Sections: the sound system in a test program (its start, the sounds it
 *           holds), fixture sounds, capture session, measuring, pause and
 *           resume, the stand-in's music.
 *
 * Levels are RMS values of the samples scaled to -1..1. Positions are output
 * frames. The disk driver's file lags the mixer by a buffer or two, so tests
 * find where a sound begins and ends in the output itself instead of trusting
 * the moment a call was made.
 ******************************************************************************/
#ifndef SOUND_TEST_SUPPORT_H
#define SOUND_TEST_SUPPORT_H

#include <SDL.h> /* the sound tests wait and look at SDL's audio subsystem */
#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

#include "LoopScript.h"
#include "shell/Audio.h"

/* ---- the sound system in a test program ----------------------------------- */

/* Registers the start of the game's sound system (InitAudio, as the game's
   entry point calls it first) before the program's first test. A test
   program whose tests play, count or hold the game's sounds calls it once
   at file scope, as GoogleTest registers an environment:
     ::testing::Environment *const kGameSound = StartGameSoundBeforeTests(); */
::testing::Environment *StartGameSoundBeforeTests();

/* The sounds of the game's system that a handle still holds: the live ones
   but those given up (RetireSound) that a channel still plays to its end.
   0 without a sound system. */
int CountHeldSounds();

/* Waits until every sound given up has played to its end and been freed
   (UpdateAudio frees them), at most the seconds given; true when none is
   left. A given-up sound ends when the device's thread has mixed it out,
   which on a busy machine comes later than the game's own clock says. */
bool WaitForGivenUpSounds(double seconds);

/* ---- fixture sounds ------------------------------------------------------- */

/* A scratch folder for this test program, removed at exit. */
const std::string &CaptureFolder();

/* Makes <folder>/<name> with sox from a null input and the given effects, e.g.
   MakeFixture("tone.ogg", "synth 0.2 sine 440 vol 0.5"); returns its path, or
   an empty string when sox failed. */
std::string MakeFixture(const char *name, const char *effects);

/* Writes a file with the given text (for files that are not sounds). */
std::string MakeTextFile(const char *name, const char *text);

/* ---- capture session ------------------------------------------------------ */

struct CaptureSession {
  std::string path; /* the disk driver's output file */
  int frequency;
  int channels;
};

extern CaptureSession gCapture;

/* Restarts the game's sound system on SDL's disk driver writing a fresh file;
   resets the game's volume and music flag as at program start. True when the
   system is started. */
bool StartCapture(const char *name);

/* Frames for a time span of the capture. */
long CaptureFrames(double seconds);

/* Frames written to the output file so far. */
long CapturedFrames();

/* Waits (at most 5 s) until the output holds the frame; true when it does. */
bool WaitForFrame(long frame);

/* Waits until the output has grown by the given time from now; returns the
   frame count seen at the start. */
long WaitFor(double seconds);

/* A wait condition for a scripted loop: true once the output has grown by the
   time given beyond the frame count *mark holds when it is asked (the caller
   moves the mark on as its script goes). */
inline auto OutputGrewSince(const long &mark, double seconds) {
  return [&mark, seconds] { return CapturedFrames() >= mark + CaptureFrames(seconds); };
}

/* ---- measuring ------------------------------------------------------------ */

/* The output's samples of frames [from, to), all channels interleaved, scaled
   to -1..1. Waits for them to be written. */
std::vector<float> CapturedSamples(long from, long to);

/* RMS level of frames [from, to); -1 when nothing was captured there. */
double CapturedLevel(long from, long to);

#define CAPTURE_BLOCK_FRAMES 441 /* 10 ms at 44.1 kHz                       */
#define CAPTURE_SILENT 0.005     /* below: nothing audible (-46 dB)         */
#define CAPTURE_AUDIBLE 0.05     /* above: clearly sounding (-26 dB)        */

/* The first 10 ms block in [from, to) whose level is above (loud true) or
   below (loud false) the threshold; its first frame, or -1 when none is. */
long FindLevelChange(long from, long to, bool loud, double threshold);

/* Where the output first becomes audible / silent in [from, to), or -1. */
long FindOnset(long from, long to);
long FindSilence(long from, long to);

/* ---- pause and resume ----------------------------------------------------- */

/* The output frame counts taken around a pause of a music: when it was
   started, just before the pause, just after it, just after the resume, and
   when the listening ended. */
struct PauseMoments {
  long started, pausing, paused, resumed, end;
};

/* Checks what was heard of a music whose first toneSeconds are a tone: heard
   from the start, silent from the pause (not before it, at most 50 ms after),
   silent at least 0.25 s, heard again after the resume, and what was heard
   before and after the pause adds up to the tone once, within
   toleranceSeconds: the music went on from where it halted, not from its
   beginning. *stop receives where the tone ended after the resume. A failure
   to find an edge ends the check: call it in ASSERT_NO_FATAL_FAILURE. */
void ExpectResumedWhereItHalted(const PauseMoments &moments, double toneSeconds,
                                double toleranceSeconds, long *stop);

/* ---- the stand-in's music ------------------------------------------------- */

/* The pause menu's sound tests: the engine window, the stand-in mission as
   mission 1 (15 ms a frame, so the music plays on while a script runs), sound
   on at full volume; after each test the settings as they were at start and
   the sound system closed. Each test starts its own capture. */
class StandInMusicTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScopedStateTable saved_;
};

#endif
