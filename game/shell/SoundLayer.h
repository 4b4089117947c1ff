/*******************************************************************************
 * SoundLayer.h - the game's sound layer: one sound system, sounds decoded from
 * Ogg Vorbis files, and channels that play them
 *
 * Owns:   the sound system record (the output device and its voices), sound
 *         records (decoded samples, or a file streamed while it plays),
 *         channel handles that notice when the
 *         channel they named has finished or moved on to another sound, and
 *         the mixer that adds the playing channels into the device's stream.
 * Needs:  SDL2 (audio subsystem, a mutex shared with the device's thread, an
 *         audio stream that converts a streamed file to the device's format),
 *         SDL2_mixer (opens the device, decodes files into the device format),
 *         libvorbisfile (decodes a streamed file as it plays).
 * Sections: constants, records, system, sounds, channels.
 *
 * Every call but IsChannelPlaying returns a SOUND_* result; the game never
 * looks at it, so every call must also be harmless when the system, the sound
 * or the channel is missing, failed or out of date. A handle is a value
 * (system, channel index, generation): the channel's generation moves on at
 * every start and every stop, so a handle taken from an earlier start acts on
 * nothing.
 ******************************************************************************/
#ifndef SOUND_LAYER_H
#define SOUND_LAYER_H

/* ---- constants ------------------------------------------------------------ */

enum {
  SOUND_OK = 0,
  SOUND_ERR_NO_SYSTEM,     /* no system, or it was never started / is closed */
  SOUND_ERR_NO_DEVICE,     /* the audio subsystem or the device did not open */
  SOUND_ERR_ALREADY,       /* the one sound system exists already            */
  SOUND_ERR_FILE,          /* the file is missing or is not a sound          */
  SOUND_ERR_BAD_SOUND,     /* null sound, or one from another system         */
  SOUND_ERR_STALE_CHANNEL, /* the handle's channel finished or moved on      */
  SOUND_ERR_NO_CHANNEL     /* every channel is busy with looping sounds      */
};

#define SOUND_CHANNEL_CAPACITY 64 /* most channels a system can have     */
#define SOUND_FREQUENCY 44100     /* output rate asked of the device     */
#define SOUND_DEVICE_FRAMES 1024  /* device buffer: about 23 ms          */

/* ---- records -------------------------------------------------------------- */

struct SoundSystem;
struct Mix_Chunk;
struct SDL_mutex;
struct SoundStream;

/* A sound made from one file: its samples in the device's format, ready to be
   started on any number of channels until it is released. */
struct Sound {
  SoundSystem *system;      /* the system it belongs to; null once closed     */
  Mix_Chunk *chunk;         /* decoded samples (16-bit, device channels)      */
  SoundStream *stream;      /* or the file decoded as it plays (the music)    */
  const short *samples;     /* chunk's samples                                 */
  unsigned int sampleCount; /* samples in all (frames times device channels)  */
  bool loop;                /* mode copied into each channel it starts on     */
  bool retired;             /* freed as soon as no channel plays it any more  */
  Sound *next;              /* the system's list of live sounds               */
};

/* A channel handle. A zero handle (system null) names no channel. */
struct SoundChannel {
  SoundSystem *system;
  int index;
  unsigned int generation;
};

/* One channel of the mixer. Written by the game's thread and by the device's
   thread (which advances and finishes it), always under the system's lock. */
struct SoundVoice {
  const Sound *sound;    /* what it plays; null while free                 */
  unsigned int position; /* next sample to mix                              */
  float volume;          /* 0 silent .. 1 full                              */
  bool looping;
  bool paused;
  unsigned int generation;        /* moves on at every start and every stop         */
  unsigned long long startSerial; /* order of starts, to pick a channel to take */
};

/* The sound system: the output device and its channels. There is one per
   process (the device layer underneath opens only one device). */
struct SoundSystem {
  bool created;       /* audio subsystem up, lock made                   */
  bool started;       /* device open, mixer hooked in                    */
  int frequency;      /* the device's real rate                          */
  int outputChannels; /* the device's real channel count (interleaved)   */
  int channelCount;   /* channels the mixer offers                       */
  int liveSounds;     /* sounds made and not yet freed                   */
  unsigned long long startSerial;
  SDL_mutex *lock; /* guards voices against the device's thread       */
  Sound *sounds;   /* every live sound of this system                 */
  SoundVoice voices[SOUND_CHANNEL_CAPACITY];
};

/* ---- system --------------------------------------------------------------- */

int CreateSoundSystem(SoundSystem **system);
int CountSoundDrivers(SoundSystem *system, int *count);
int StartSoundSystem(SoundSystem *system, int channelCount);
int UpdateSoundSystem(SoundSystem *system);
int CloseSoundSystem(SoundSystem *system);

/* ---- sounds --------------------------------------------------------------- */

int CreateSoundFromFile(SoundSystem *system, const char *path, Sound **sound);
int CreateStreamFromFile(SoundSystem *system, const char *path, Sound **sound);
int SetSoundLoop(Sound *sound, bool loop);
int ReleaseSound(Sound *sound);
int RetireSound(Sound *sound);

/* ---- channels ------------------------------------------------------------- */

int PlaySound(SoundSystem *system, Sound *sound, bool paused, SoundChannel *channel);
int SetChannelVolume(SoundChannel channel, float volume);
int SetChannelLoop(SoundChannel channel, bool loop);
int SetChannelPaused(SoundChannel channel, bool paused);
bool IsChannelPlaying(SoundChannel channel);

#endif
