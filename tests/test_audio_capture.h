/*******************************************************************************
 * test_audio_capture.h - what the sound tests share: fixture sounds made with
 * sox, and the game's sound system restarted on SDL's disk driver so that the
 * mixed output can be read back and measured.
 *
 * Needs:  Audio (InitAudio, CloseAudio, gSoundSystem), sox on the PATH, SDL's
 *         disk audio driver (it writes the mixed output, in real time, as raw
 *         16-bit samples to the file named by SDL_DISKAUDIOFILE).
 * Sections: fixture sounds, capture session, measuring.
 *
 * Levels are RMS values of the samples scaled to -1..1. Positions are output
 * frames. The disk driver's file lags the mixer by a buffer or two, so tests
 * find where a sound begins and ends in the output itself instead of trusting
 * the moment a call was made.
 ******************************************************************************/
#ifndef TEST_AUDIO_CAPTURE_H
#define TEST_AUDIO_CAPTURE_H

#include "shell/Audio.h"

#include <SDL.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

/* ---- fixture sounds ------------------------------------------------------- */

/* A scratch folder for this test program, removed at exit. */
inline const std::string &CaptureFolder() {
  static std::string folder;
  if (folder.empty()) {
    char name[] = "/tmp/vexlor-audio-XXXXXX";
    if (mkdtemp(name)) folder = name;
    static std::string removal = "rm -rf '" + folder + "'";
    atexit([] { (void)!system(removal.c_str()); });
  }
  return folder;
}

/* Makes <folder>/<name> with sox from a null input and the given effects, e.g.
   MakeFixture("tone.ogg", "synth 0.2 sine 440 vol 0.5"); returns its path. */
inline std::string MakeFixture(const char *name, const char *effects) {
  std::string path = CaptureFolder() + "/" + name;
  std::string command = "sox -n -r 44100 -c 2 '" + path + "' " + effects + " 2>/dev/null";
  if (system(command.c_str()) != 0) return std::string();
  return path;
}

/* Writes a file with the given text (for files that are not sounds). */
inline std::string MakeTextFile(const char *name, const char *text) {
  std::string path = CaptureFolder() + "/" + name;
  FILE *file = fopen(path.c_str(), "wb");
  if (file) {
    fputs(text, file);
    fclose(file);
  }
  return path;
}

/* ---- capture session ------------------------------------------------------ */

struct CaptureSession {
  std::string path; /* the disk driver's output file */
  int frequency;
  int channels;
};

inline CaptureSession gCapture = {std::string(), 0, 0};

/* Restarts the game's sound system on SDL's disk driver writing a fresh file;
   resets the game's volume and music flag as at program start. True when the
   system is started. */
inline bool StartCapture(const char *name) {
  CloseAudio();
  gCapture.path = CaptureFolder() + "/" + name;
  unlink(gCapture.path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", gCapture.path.c_str(), 1);
  gVolume = 1.0f;
  gMusicPlaying = 0;
  if (!InitAudio() || !gSoundSystem) return false;
  gCapture.frequency = gSoundSystem->frequency;
  gCapture.channels = gSoundSystem->outputChannels;
  return true;
}

/* Frames for a time span of the capture. */
inline long CaptureFrames(double seconds) { return (long)(seconds * gCapture.frequency); }

/* Frames written to the output file so far. */
inline long CapturedFrames() {
  struct stat info;
  if (stat(gCapture.path.c_str(), &info) != 0 || gCapture.channels < 1) return 0;
  return (long)(info.st_size / (2 * gCapture.channels));
}

/* Waits (at most 5 s) until the output holds the frame; true when it does. */
inline bool WaitForFrame(long frame) {
  for (int waited = 0; waited < 5000; waited += 5) {
    if (CapturedFrames() >= frame) return true;
    SDL_Delay(5);
  }
  return false;
}

/* Waits until the output has grown by the given time from now; returns the
   frame count seen at the start. */
inline long WaitFor(double seconds) {
  long now = CapturedFrames();
  WaitForFrame(now + CaptureFrames(seconds));
  return now;
}

/* A wait condition for a scripted loop: true once the output has grown by the
   time given beyond the frame count *mark holds when it is asked (the caller
   moves the mark on as its script goes). */
inline auto OutputGrewSince(const long &mark, double seconds) {
  return [&mark, seconds] { return CapturedFrames() >= mark + CaptureFrames(seconds); };
}

/* ---- measuring ------------------------------------------------------------ */

/* The output's samples of frames [from, to), all channels interleaved, scaled
   to -1..1. Waits for them to be written. */
inline std::vector<float> CapturedSamples(long from, long to) {
  std::vector<float> samples;
  if (from < 0) from = 0;
  if (to <= from || !WaitForFrame(to)) return samples;
  FILE *file = fopen(gCapture.path.c_str(), "rb");
  if (!file) return samples;
  std::vector<short> raw((size_t)(to - from) * gCapture.channels);
  fseek(file, from * 2L * gCapture.channels, SEEK_SET);
  size_t got = fread(raw.data(), sizeof(short), raw.size(), file);
  fclose(file);
  samples.resize(got);
  for (size_t i = 0; i < got; ++i) samples[i] = raw[i] / 32768.0f;
  return samples;
}

/* RMS level of frames [from, to). */
inline double CapturedLevel(long from, long to) {
  std::vector<float> samples = CapturedSamples(from, to);
  if (samples.empty()) return -1.0;
  double sum = 0.0;
  for (float s : samples) sum += (double)s * s;
  return sqrt(sum / samples.size());
}

#define CAPTURE_BLOCK_FRAMES 441 /* 10 ms at 44.1 kHz                       */
#define CAPTURE_SILENT 0.005     /* below: nothing audible (-46 dB)         */
#define CAPTURE_AUDIBLE 0.05     /* above: clearly sounding (-26 dB)        */

/* The first 10 ms block in [from, to) whose level is above (loud true) or
   below (loud false) the threshold; its first frame, or -1 when none is. */
inline long FindLevelChange(long from, long to, bool loud, double threshold) {
  std::vector<float> samples = CapturedSamples(from, to);
  const size_t block = (size_t)CAPTURE_BLOCK_FRAMES * gCapture.channels;
  for (size_t start = 0; start + block <= samples.size(); start += block) {
    double sum = 0.0;
    for (size_t i = start; i < start + block; ++i) sum += (double)samples[i] * samples[i];
    if ((sqrt(sum / block) > threshold) == loud) return from + (long)(start / gCapture.channels);
  }
  return -1;
}

/* Where the output first becomes audible / silent in [from, to), or -1. */
inline long FindOnset(long from, long to) {
  return FindLevelChange(from, to, true, CAPTURE_AUDIBLE);
}
inline long FindSilence(long from, long to) {
  return FindLevelChange(from, to, false, CAPTURE_SILENT);
}

#endif
