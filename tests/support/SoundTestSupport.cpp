/*******************************************************************************
 * SoundTestSupport.cpp - the game's sound system in a test program, fixture
 * sounds, the disk-driver capture and its measuring, the pause-and-resume
 * check and the stand-in's music fixture.
 *
 * Needs:  SoundTestSupport.h, Audio, SDL (waiting), sox, Settings,
 *         EngineTestSupport, LoopScript, GoogleTest.
 ******************************************************************************/
#include "SoundTestSupport.h"

#include <SDL.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "shell/Settings.h"

/* ---- the sound system in a test program ----------------------------------- */

namespace {

/* Starts the game's sound system before the program's first test. */
class GameSoundStart : public ::testing::Environment {
 public:
  // The result is dropped, so a start that fails does not by itself fail the test program.
  void SetUp() override { InitAudio(); }
};

}  // namespace

::testing::Environment *StartGameSoundBeforeTests() {
  // GoogleTest takes ownership of the environment and deletes it itself; nothing here may free it.
  return ::testing::AddGlobalTestEnvironment(new GameSoundStart);
}

int CountHeldSounds() {
  if (gSoundSystem == nullptr) return 0;
  int held = 0;
  // Retired sounds stay in this list until they are freed, so the flag has to be checked on each
  // entry.
  for (const Sound *sound = gSoundSystem->sounds; sound; sound = sound->next)
    if (!sound->retired) ++held;
  return held;
}

bool WaitForGivenUpSounds(double seconds) {
  if (gSoundSystem == nullptr) return true;
  const Uint64 deadline = SDL_GetTicks64() + (Uint64)(seconds * 1000.0);
  for (;;) {
    // Housekeeping comes before the comparison, because a sound that has ended still counts as
    // live until this call frees it. Even a wait of 0 seconds makes one such pass.
    UpdateAudio();
    // liveSounds includes the retired sounds and CountHeldSounds leaves them out, so the two are
    // equal once no retired one remains.
    if (gSoundSystem->liveSounds == CountHeldSounds()) return true;
    if (SDL_GetTicks64() >= deadline) return false;
    SDL_Delay(5); /* the device's thread mixes a block every 23 ms */
  }
}

/* ---- fixture sounds ------------------------------------------------------- */

const std::string &CaptureFolder() {
  static std::string folder;
  if (folder.empty()) {
    char name[] = "/tmp/vexlor-audio-XXXXXX";
    if (mkdtemp(name)) folder = name;
    // Static because the exit handler captures nothing and runs after this function has returned.
    // It is built before the handler is registered, so it is destroyed only after the handler has
    // run.
    static std::string removal = "rm -rf '" + folder + "'";
    atexit([] { (void)!system(removal.c_str()); });
  }
  return folder;
}

std::string MakeFixture(const char *name, const char *effects) {
  std::string path = CaptureFolder() + "/" + name;
  // The path is quoted, but the effects are not: the shell must split them into sox's separate
  // arguments.
  std::string command = "sox -n -r 44100 -c 2 '" + path + "' " + effects + " 2>/dev/null";
  if (system(command.c_str()) != 0) return std::string();
  return path;
}

std::string MakeTextFile(const char *name, const char *text) {
  std::string path = CaptureFolder() + "/" + name;
  FILE *file = fopen(path.c_str(), "wb");
  if (file) {
    fputs(text, file);
    fclose(file);
  }
  return path;
}

/* ---- capture session ------------------------------------------------------ */

CaptureSession gCapture = {std::string(), 0, 0};

bool StartCapture(const char *name) {
  // The old system goes first, since SDL picks its driver from the environment when audio is
  // opened, which InitAudio does below.
  CloseAudio();
  gCapture.path = CaptureFolder() + "/" + name;
  // Bytes left by an earlier capture of the same name would otherwise be counted as frames of this
  // one.
  unlink(gCapture.path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", gCapture.path.c_str(), 1);
  gVolume = 1.0f;
  gMusicPlaying = 0;
  if (!InitAudio() || !gSoundSystem) return false;
  // The rate and channel count come from the opened system; every conversion between seconds,
  // frames and bytes below rests on them.
  gCapture.frequency = gSoundSystem->frequency;
  gCapture.channels = gSoundSystem->outputChannels;
  return true;
}

long CaptureFrames(double seconds) { return (long)(seconds * gCapture.frequency); }

long CapturedFrames() {
  struct stat info;
  // A file that does not exist yet counts as 0 frames, and the channel check avoids dividing by
  // zero before a capture has started.
  if (stat(gCapture.path.c_str(), &info) != 0 || gCapture.channels < 1) return 0;
  // A sample takes 2 bytes, so 176400 bytes in stereo are 44100 frames; an incomplete last frame
  // is dropped.
  return (long)(info.st_size / (2 * gCapture.channels));
}

bool WaitForFrame(long frame) {
  for (int waited = 0; waited < 5000; waited += 5) {
    if (CapturedFrames() >= frame) return true;
    SDL_Delay(5);
  }
  return false;
}

long WaitFor(double seconds) {
  long now = CapturedFrames();
  WaitForFrame(now + CaptureFrames(seconds));
  return now;
}

/* ---- measuring ------------------------------------------------------------ */

std::vector<float> CapturedSamples(long from, long to) {
  std::vector<float> samples;
  if (from < 0) from = 0;
  // An empty result stands for an empty range as well as for output that did not arrive in time.
  if (to <= from || !WaitForFrame(to)) return samples;
  FILE *file = fopen(gCapture.path.c_str(), "rb");
  if (!file) return samples;
  std::vector<short> raw((size_t)(to - from) * gCapture.channels);
  // The offset is in bytes: frame 100 in stereo starts at byte 400.
  fseek(file, from * 2L * gCapture.channels, SEEK_SET);
  size_t got = fread(raw.data(), sizeof(short), raw.size(), file);
  fclose(file);
  samples.resize(got);
  for (size_t i = 0; i < got; ++i) samples[i] = raw[i] / 32768.0f;
  return samples;
}

double CapturedLevel(long from, long to) {
  std::vector<float> samples = CapturedSamples(from, to);
  // Silence measures 0, so -1 keeps missing output apart from it.
  if (samples.empty()) return -1.0;
  double sum = 0.0;
  for (float s : samples) sum += (double)s * s;
  return sqrt(sum / samples.size());
}

long FindLevelChange(long from, long to, bool loud, double threshold) {
  std::vector<float> samples = CapturedSamples(from, to);
  const size_t block = (size_t)CAPTURE_BLOCK_FRAMES * gCapture.channels;
  // Blocks are counted from the start of the range, and a remainder shorter than one block is not
  // examined.
  for (size_t start = 0; start + block <= samples.size(); start += block) {
    double sum = 0.0;
    for (size_t i = start; i < start + block; ++i) sum += (double)samples[i] * samples[i];
    // The sample index is turned back into frames: in stereo, start 1764 gives from + 882.
    if ((sqrt(sum / block) > threshold) == loud) return from + (long)(start / gCapture.channels);
  }
  return -1;
}

// The two thresholds differ on purpose in effect: a level of 0.02 is neither an onset nor silence,
// so a faint passage triggers neither search.
long FindOnset(long from, long to) { return FindLevelChange(from, to, true, CAPTURE_AUDIBLE); }
long FindSilence(long from, long to) { return FindLevelChange(from, to, false, CAPTURE_SILENT); }

/* ---- pause and resume ----------------------------------------------------- */

void ExpectResumedWhereItHalted(const PauseMoments &m, double toneSeconds, double toleranceSeconds,
                                long *stop) {
  *stop = -1;
  long onset = FindOnset(m.started, m.paused);
  ASSERT_GE(onset, 0) << "the music was not heard";
  // Searching from the onset keeps the quiet before the music from being taken for the pause.
  long halt = FindSilence(onset, m.resumed);
  ASSERT_GE(halt, 0) << "the pause did not silence the music";
  EXPECT_GE(halt, m.pausing - CAPTURE_BLOCK_FRAMES) << "the music fell silent before the pause";
  EXPECT_LE(halt, m.paused + CaptureFrames(0.05)) << "the music fell silent long after the pause";
  long again = FindOnset(halt, m.end);
  ASSERT_GE(again, 0) << "the music did not come back";
  EXPECT_GE(again - halt, CaptureFrames(0.25)) << "the pause did not hold";
  *stop = FindSilence(again, m.end);
  ASSERT_GE(*stop, 0);
  /* Before and after the pause the tone is heard once in all. */
  EXPECT_NEAR((halt - onset) + (*stop - again), CaptureFrames(toneSeconds),
              CaptureFrames(toleranceSeconds));
  // Some of the tone must be left after the resume; otherwise a pause at its very end could
  // satisfy the sum above.
  EXPECT_GT(*stop - again, CaptureFrames(0.05));
}

/* ---- the stand-in's music ------------------------------------------------- */

void StandInMusicTest::SetUp() {
  ASSERT_TRUE(TestStartEngine()) << "no display for the engine window";
  gStateTable[GS_MISSION_1] = StandInMissionRow();
  gStandIn = StandInMission();
  // Set after the assignment above, which replaces the whole record.
  gStandIn.frameDelayMs = 15;
  SetSoundOff(false);
  SetVolumeLevel(SETTINGS_VOLUME_TOP);
}

void StandInMusicTest::TearDown() {
  SetSoundOff(false);
  SetVolumeLevel(SETTINGS_VOLUME_TOP);
  CloseAudio();
}
