/*******************************************************************************
 * SoundLayer.cpp - the game's sound layer over SDL2_mixer
 *
 * Owns:   the process's one sound system record, the sound records it made,
 *         and the mixer that runs on the device's thread.
 * Needs:  SDL2 (audio subsystem, mutex, audio stream), SDL2_mixer (device,
 *         decoding), libvorbisfile (streamed files), TRSystem (the data
 *         folder a sound's path is read from).
 * Sections: system record and lock, streams, mixer, system, sounds, channels.
 *
 * SDL2_mixer opens the device and decodes each file completely into the
 * device's format; its own channels are not used (none are allocated). A
 * long file played on its own (the music) can instead be streamed: decoded
 * on the device's thread a block at a time as it plays, so making it costs
 * next to nothing (decoding half a minute of music whole took most of a
 * mission's load).
 * Instead the mixer below is hooked in as the device's music player and adds
 * the voices itself, because the game needs what SDL2_mixer's channels do not
 * give: switching a channel to looping after it started, float volumes, and a
 * generation per channel so that out-of-date handles can be told apart.
 *
 * Locking: the voices are shared with the device's thread and guarded by the
 * system's own mutex, which the mixer holds while it mixes. SDL holds its
 * device lock around the mixer, so this file never calls into SDL2_mixer while
 * holding the mutex (that order would deadlock against the device's thread).
 * The device's thread only advances and stops voices, it never starts one.
 ******************************************************************************/
#include "shell/SoundLayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vorbis/vorbisfile.h>

#include <new>
#include <string.h>

#include "TRSystem.h"

/* ---- system record and lock ----------------------------------------------- */

/* Samples mixed per pass; a device buffer is mixed in passes of this size so
   the mixing buffer can be a fixed array (no allocation on the device's
   thread). */
#define SOUND_MIX_BLOCK 4096

/* The one system. Zero-initialised at load time, so it is ready before any
   global initialiser of the game asks for it. */
static SoundSystem sSystem;

/* Mixing sums, used only on the device's thread. */
static int sMixSums[SOUND_MIX_BLOCK];

/* Takes / gives back the lock that guards the voices. Used by every function
   here that reads or writes a voice, and by the mixer. */
static void LockVoices(SoundSystem *system) { SDL_LockMutex(system->lock); }
static void UnlockVoices(SoundSystem *system) { SDL_UnlockMutex(system->lock); }

/* Frees a voice: what it played is forgotten and its generation moves on, so
   every handle to it goes out of date. Called by the mixer when a sound ends,
   by ReleaseSound, and by start and close of the system. Caller holds the
   lock (or the device is closed). */
static void StopVoice(SoundVoice *voice) {
  voice->sound = nullptr;
  voice->position = 0;
  voice->paused = false;
  voice->looping = false;
  voice->generation += 1;
}

/* The voice a handle names, or null when the handle is out of date (its
   channel finished, was stopped, or now plays a later start). Called by
   LockChannel, which holds the lock and has checked that the handle's system
   is started. */
static SoundVoice *FindVoice(SoundChannel channel) {
  SoundSystem *system = channel.system;
  if (channel.index < 0 || channel.index >= system->channelCount) return nullptr;
  SoundVoice *voice = &system->voices[channel.index];
  if (!voice->sound || voice->generation != channel.generation) return nullptr;
  return voice;
}

/* ---- streams -------------------------------------------------------------- */

/* Bytes decoded from a streamed file at a time. */
#define SOUND_STREAM_READ 4096

/* A file decoded while it plays: the Ogg Vorbis decoder, the converter to the
   device's format, channels and rate, and whether the file's end is already
   in the converter (a sound that plays once). One channel at a time plays a
   stream: a new start takes it over from the beginning. */
struct SoundStream {
  OggVorbis_File file;
  SDL_AudioStream *convert;
  bool drained;
};

/* Decoding and converting buffers, used only on the device's thread. */
static char sStreamBytes[SOUND_STREAM_READ];
static short sStreamSamples[SOUND_MIX_BLOCK];

/* Back to the file's beginning, nothing left in the converter. Called by
   PlaySound under the lock. */
static void RewindStream(SoundStream *stream) {
  ov_pcm_seek(&stream->file, 0);
  SDL_AudioStreamClear(stream->convert);
  stream->drained = false;
}

/* Decodes the next block of the file into the converter; at the file's end a
   looping channel goes on from the beginning, and one that plays once has
   the converter's last samples flushed out. False when nothing more can
   come (the end was flushed, or the file is broken). Device's thread. */
static bool FeedStream(SoundStream *stream, bool looping) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int section = 0;
    const long got = ov_read(&stream->file, sStreamBytes, SOUND_STREAM_READ,
                             SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
    if (got > 0) return SDL_AudioStreamPut(stream->convert, sStreamBytes, (int)got) == 0;
    if (got == OV_HOLE) continue; /* a gap in the data: read on */
    if (got < 0) return false;
    if (looping) {
      if (ov_pcm_seek(&stream->file, 0) != 0) return false;
      continue;
    }
    if (stream->drained) return false;
    SDL_AudioStreamFlush(stream->convert);
    stream->drained = true;
    return true;
  }
  return false; /* a file that gives nothing, even from its beginning */
}

/* Frees what a stream holds. No channel may still play it. */
static void FreeStream(SoundStream *stream) {
  ov_clear(&stream->file);
  if (stream->convert) SDL_FreeAudioStream(stream->convert);
  delete stream;
}

/* ---- mixer ---------------------------------------------------------------- */

/* MixVoice for a streamed sound: decodes what the count needs, adds it, and
   stops the channel at the end of a sound that plays once. Device's
   thread. */
static void MixStreamVoice(SoundVoice *voice, int *sums, int count) {
  SoundStream *stream = voice->sound->stream;
  const int bytes = count * (int)sizeof(short);
  while (SDL_AudioStreamAvailable(stream->convert) < bytes)
    if (!FeedStream(stream, voice->looping)) break;
  int got = SDL_AudioStreamGet(stream->convert, sStreamSamples, bytes);
  if (got < 0) got = 0;
  const int samples = got / (int)sizeof(short);
  const float volume = voice->volume;
  if (volume > 0.0f)
    for (int i = 0; i < samples; ++i) sums[i] += (int)(sStreamSamples[i] * volume);
  voice->position += (unsigned int)samples;
  if (samples < count) StopVoice(voice);
}

/* Adds count samples of one voice into the sums and moves it on; at the end of
   its sound it wraps when looping and stops otherwise. A voice at volume 0
   still moves on: the sound goes on playing, unheard. Called by MixVoices on
   the device's thread. */
static void MixVoice(SoundVoice *voice, int *sums, int count) {
  const Sound *sound = voice->sound;
  if (sound->stream) {
    MixStreamVoice(voice, sums, count);
    return;
  }
  const short *samples = sound->samples;
  const float volume = voice->volume;
  int done = 0;
  while (done < count) {
    unsigned int left = sound->sampleCount - voice->position;
    int run = count - done;
    if ((unsigned int)run > left) run = (int)left;
    if (volume > 0.0f) {
      const short *from = samples + voice->position;
      for (int i = 0; i < run; ++i) sums[done + i] += (int)(from[i] * volume);
    }
    done += run;
    voice->position += (unsigned int)run;
    if (voice->position >= sound->sampleCount) {
      if (!voice->looping) {
        StopVoice(voice);
        return;
      }
      voice->position = 0;
    }
  }
}

/* The device's callback (hooked in as SDL2_mixer's music player): adds every
   playing, unpaused voice into the stream, which SDL2_mixer has already
   filled with silence. Device's thread. */
static void SDLCALL MixVoices(void *userData, Uint8 *stream, int length) {
  SoundSystem *system = (SoundSystem *)userData;
  Sint16 *out = (Sint16 *)stream;
  const int total = length / (int)sizeof(Sint16);
  LockVoices(system);
  for (int start = 0; start < total; start += SOUND_MIX_BLOCK) {
    int count = total - start;
    if (count > SOUND_MIX_BLOCK) count = SOUND_MIX_BLOCK;
    memset(sMixSums, 0, sizeof(int) * (size_t)count);
    for (int v = 0; v < system->channelCount; ++v) {
      SoundVoice *voice = &system->voices[v];
      if (voice->sound && !voice->paused) MixVoice(voice, sMixSums, count);
    }
    for (int i = 0; i < count; ++i) {
      int sample = sMixSums[i] + out[start + i];
      if (sample > 32767) sample = 32767;
      if (sample < -32768) sample = -32768;
      out[start + i] = (Sint16)sample;
    }
  }
  UnlockVoices(system);
}

/* ---- system --------------------------------------------------------------- */

/* Brings up SDL's audio subsystem and hands out the one system record; the
   place receives null when that fails or a system exists already. Called by
   InitAudio, which the entry point calls first. */
int CreateSoundSystem(SoundSystem **system) {
  if (!system) return SOUND_ERR_NO_SYSTEM;
  *system = nullptr;
  if (sSystem.created) return SOUND_ERR_ALREADY;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SOUND_ERR_NO_DEVICE;
  sSystem.lock = SDL_CreateMutex();
  if (!sSystem.lock) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SOUND_ERR_NO_DEVICE;
  }
  Mix_Init(MIX_INIT_OGG);
  sSystem.created = true;
  sSystem.started = false;
  sSystem.sounds = nullptr;
  sSystem.liveSounds = 0;
  *system = &sSystem;
  return SOUND_OK;
}

/* The number of output devices of SDL's audio driver; 0 means no output. A
   driver that cannot list its devices (-1 from SDL) still has its default
   one, which counts as one. Called by InitAudio. */
int CountSoundDrivers(SoundSystem *system, int *count) {
  if (count) *count = 0;
  if (!system || !system->created || !count) return SOUND_ERR_NO_SYSTEM;
  int devices = SDL_GetNumAudioDevices(0);
  *count = devices < 0 ? 1 : devices;
  return SOUND_OK;
}

/* Opens the default output device (16-bit samples; the rate and the channel
   count are whatever the device takes), offers channelCount channels (at most
   SOUND_CHANNEL_CAPACITY) and hooks the mixer in. Called by InitAudio. */
int StartSoundSystem(SoundSystem *system, int channelCount) {
  if (!system || !system->created) return SOUND_ERR_NO_SYSTEM;
  if (system->started) return SOUND_ERR_ALREADY;
  if (Mix_OpenAudioDevice(SOUND_FREQUENCY, AUDIO_S16SYS, 2, SOUND_DEVICE_FRAMES, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0)
    return SOUND_ERR_NO_DEVICE;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels < 1) {
    Mix_CloseAudio();
    return SOUND_ERR_NO_DEVICE;
  }
  Mix_AllocateChannels(0);
  if (channelCount < 1) channelCount = 1;
  if (channelCount > SOUND_CHANNEL_CAPACITY) channelCount = SOUND_CHANNEL_CAPACITY;
  system->frequency = frequency;
  system->outputChannels = channels;
  system->channelCount = channelCount;
  for (int v = 0; v < SOUND_CHANNEL_CAPACITY; ++v) StopVoice(&system->voices[v]);
  system->started = true;
  Mix_HookMusic(MixVoices, system);
  return SOUND_OK;
}

/* True when no channel plays the sound any more. Called by
   SweepRetiredSounds on the game's thread. */
static bool IsSoundIdle(SoundSystem *system, const Sound *sound) {
  bool idle = true;
  LockVoices(system);
  for (int v = 0; v < system->channelCount && idle; ++v)
    if (system->voices[v].sound == sound) idle = false;
  UnlockVoices(system);
  return idle;
}

/* Takes a sound out of its system's list. Called by ReleaseSound. */
static void UnlinkSound(SoundSystem *system, Sound *sound) {
  for (Sound **link = &system->sounds; *link; link = &(*link)->next) {
    if (*link == sound) {
      *link = sound->next;
      system->liveSounds -= 1;
      return;
    }
  }
}

/* Frees a sound's samples and its record. No voice may still play it.
   Called by ReleaseSound, RetireSound and SweepRetiredSounds. */
static void FreeSoundRecord(Sound *sound) {
  if (sound->chunk) Mix_FreeChunk(sound->chunk);
  if (sound->stream) FreeStream(sound->stream);
  delete sound;
}

/* Frees every retired sound that no channel plays any more. Nothing is freed
   (and nothing allocated) when there is nothing to free. Called by
   UpdateSoundSystem, CreateSoundFromFile and RetireSound. */
static void SweepRetiredSounds(SoundSystem *system) {
  Sound **link = &system->sounds;
  while (*link) {
    Sound *sound = *link;
    if (sound->retired && IsSoundIdle(system, sound)) {
      *link = sound->next;
      system->liveSounds -= 1;
      FreeSoundRecord(sound);
    } else {
      link = &sound->next;
    }
  }
}

/* Per-frame housekeeping: frees the retired sounds whose last channel has
   finished. Called once a frame by the mission update (UpdateAudio). */
int UpdateSoundSystem(SoundSystem *system) {
  if (!system || !system->started) return SOUND_ERR_NO_SYSTEM;
  SweepRetiredSounds(system);
  return SOUND_OK;
}

/* Closes the device and SDL's audio subsystem. Every channel stops; the
   samples of every sound are freed, retired sounds entirely. The records of
   live sounds stay with their owners, detached: they play nothing, and
   ReleaseSound frees them. Called by CloseAudio at program end. */
int CloseSoundSystem(SoundSystem *system) {
  if (!system || !system->created) return SOUND_ERR_NO_SYSTEM;
  if (system->started) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio(); /* joins the device's thread: the voices are ours now */
    system->started = false;
  }
  for (int v = 0; v < SOUND_CHANNEL_CAPACITY; ++v) StopVoice(&system->voices[v]);
  while (system->sounds) {
    Sound *sound = system->sounds;
    system->sounds = sound->next;
    if (sound->chunk) Mix_FreeChunk(sound->chunk);
    if (sound->stream) FreeStream(sound->stream);
    if (sound->retired) {
      delete sound;
      continue;
    }
    sound->system = nullptr;
    sound->chunk = nullptr;
    sound->stream = nullptr;
    sound->samples = nullptr;
    sound->sampleCount = 0;
    sound->next = nullptr;
  }
  system->liveSounds = 0;
  SDL_DestroyMutex(system->lock);
  system->lock = nullptr;
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  system->created = false;
  return SOUND_OK;
}

/* ---- sounds --------------------------------------------------------------- */

/* Puts a sound just made, not looping, into its system's list and into the
   caller's place. Called by CreateSoundFromFile and CreateStreamFromFile. */
static int AddSound(SoundSystem *system, Sound *made, Sound **sound) {
  made->system = system;
  made->loop = false;
  made->retired = false;
  made->next = system->sounds;
  system->sounds = made;
  system->liveSounds += 1;
  *sound = made;
  return SOUND_OK;
}

/* Decodes a whole sound file (Ogg Vorbis; SDL2_mixer also takes WAV) into a
   new sound, not looping. The place receives null when the system is not
   started or the file cannot be opened or holds no samples. Called by
   CreateSound. */
int CreateSoundFromFile(SoundSystem *system, const char *path, Sound **sound) {
  if (!sound) return SOUND_ERR_BAD_SOUND;
  *sound = nullptr;
  if (!system || !system->started) return SOUND_ERR_NO_SYSTEM;
  if (!path) return SOUND_ERR_FILE;
  SweepRetiredSounds(system);
  char mapped[TR_SYS_DATA_PATH_MAX];
  Mix_Chunk *chunk = Mix_LoadWAV(TRSysDataPath(path, mapped, sizeof mapped));
  if (!chunk) return SOUND_ERR_FILE;
  unsigned int sampleCount = chunk->alen / (unsigned int)sizeof(short);
  sampleCount -= sampleCount % (unsigned int)system->outputChannels;
  Sound *made = sampleCount > 0 ? new (std::nothrow) Sound() : nullptr;
  if (!made) {
    Mix_FreeChunk(chunk);
    return SOUND_ERR_FILE;
  }
  made->chunk = chunk;
  made->samples = (const short *)chunk->abuf;
  made->sampleCount = sampleCount;
  return AddSound(system, made, sound);
}

/* Opens a file (Ogg Vorbis) to be streamed: it is decoded a block at a time
   while a channel plays it, converted to the device's format on the way. The
   place receives null when the system is not started or the file cannot be
   opened, is no Ogg Vorbis file or holds no samples (SDL's error says which).
   Called by CreateStreamedSound (the music). */
int CreateStreamFromFile(SoundSystem *system, const char *path, Sound **sound) {
  if (!sound) return SOUND_ERR_BAD_SOUND;
  *sound = nullptr;
  if (!system || !system->started) return SOUND_ERR_NO_SYSTEM;
  if (!path) return SOUND_ERR_FILE;
  SweepRetiredSounds(system);
  SoundStream *stream = new (std::nothrow) SoundStream();
  if (!stream) return SOUND_ERR_FILE;
  char mapped[TR_SYS_DATA_PATH_MAX];
  if (ov_fopen(TRSysDataPath(path, mapped, sizeof mapped), &stream->file) != 0) {
    delete stream;
    SDL_SetError("cannot open it as an Ogg Vorbis file");
    return SOUND_ERR_FILE;
  }
  const vorbis_info *info = ov_info(&stream->file, -1);
  if (!info || info->channels < 1 || info->rate < 1 || ov_pcm_total(&stream->file, -1) <= 0) {
    FreeStream(stream);
    SDL_SetError("the file holds no samples");
    return SOUND_ERR_FILE;
  }
  stream->convert =
      SDL_NewAudioStream(AUDIO_S16SYS, (Uint8)info->channels, (int)info->rate, AUDIO_S16SYS,
                         (Uint8)system->outputChannels, system->frequency);
  Sound *made = stream->convert ? new (std::nothrow) Sound() : nullptr;
  if (!made) {
    FreeStream(stream);
    return SOUND_ERR_FILE;
  }
  made->stream = stream;
  return AddSound(system, made, sound);
}

/* Sets the mode the sound's later starts take: looping or playing once.
   Channels already playing it keep theirs. Called by PlayMenuMove. */
int SetSoundLoop(Sound *sound, bool loop) {
  if (!sound || !sound->system) return SOUND_ERR_BAD_SOUND;
  sound->loop = loop;
  return SOUND_OK;
}

/* Stops every channel playing the sound, then frees it. The caller's pointer
   is dangling afterwards. Called by FreeSound (the music protocol). */
int ReleaseSound(Sound *sound) {
  if (!sound) return SOUND_ERR_BAD_SOUND;
  SoundSystem *system = sound->system;
  if (system) {
    LockVoices(system);
    for (int v = 0; v < system->channelCount; ++v)
      if (system->voices[v].sound == sound) StopVoice(&system->voices[v]);
    UnlockVoices(system);
    UnlinkSound(system, sound);
  }
  FreeSoundRecord(sound);
  return SOUND_OK;
}

/* Gives a sound up without cutting it off: it can no longer be started, its
   channels play to their end, and it is freed once the last one finished (at
   the next update, sound creation or close). The caller's pointer is
   dangling afterwards. Called by CreateSound when a handle is made again. */
int RetireSound(Sound *sound) {
  if (!sound) return SOUND_ERR_BAD_SOUND;
  if (!sound->system) {
    FreeSoundRecord(sound);
    return SOUND_OK;
  }
  sound->retired = true;
  SweepRetiredSounds(sound->system);
  return SOUND_OK;
}

/* ---- channels ------------------------------------------------------------- */

/* The channel a new start takes: the lowest free one; when all are busy, the
   one started longest ago among those that neither loop nor are paused (an
   old effect gives way, the music never does); -1 when there is none.
   Called by PlaySound, which holds the lock. */
static int PickVoice(SoundSystem *system) {
  int oldest = -1;
  for (int v = 0; v < system->channelCount; ++v) {
    const SoundVoice *voice = &system->voices[v];
    if (!voice->sound) return v;
    if (voice->looping || voice->paused) continue;
    if (oldest < 0 || voice->startSerial < system->voices[oldest].startSerial) oldest = v;
  }
  return oldest;
}

/* Starts the sound at once from its beginning on a free channel, at full
   volume, in the sound's loop mode; the place (may be null) receives the
   channel's handle. Nothing starts, and the place is left as it was, when the
   system is not started or the sound is missing. Called by the game's play
   helpers (PlayOnChannel, PlayMenuMove, StartMusic). */
int PlaySound(SoundSystem *system, Sound *sound, bool paused, SoundChannel *channel) {
  if (!system || !system->started) return SOUND_ERR_NO_SYSTEM;
  if (!sound || sound->system != system || sound->retired) return SOUND_ERR_BAD_SOUND;
  LockVoices(system);
  int index = PickVoice(system);
  if (index < 0) {
    UnlockVoices(system);
    return SOUND_ERR_NO_CHANNEL;
  }
  SoundVoice *voice = &system->voices[index];
  if (sound->stream) {
    /* One decoder: a channel still playing the stream gives it up. */
    for (int v = 0; v < system->channelCount; ++v)
      if (v != index && system->voices[v].sound == sound) StopVoice(&system->voices[v]);
    RewindStream(sound->stream);
  }
  voice->sound = sound;
  voice->position = 0;
  voice->volume = 1.0f;
  voice->looping = sound->loop;
  voice->paused = paused;
  voice->generation += 1;
  system->startSerial += 1;
  voice->startSerial = system->startSerial;
  SoundChannel started = {system, index, voice->generation};
  UnlockVoices(system);
  if (channel) *channel = started;
  return SOUND_OK;
}

/* Looks up a handle's voice under the lock; null when the handle names
   nothing current. On success the caller holds the lock. Called by the
   channel functions below. */
static SoundVoice *LockChannel(SoundChannel channel) {
  if (!channel.system || !channel.system->started) return nullptr;
  LockVoices(channel.system);
  SoundVoice *voice = FindVoice(channel);
  if (!voice) UnlockVoices(channel.system);
  return voice;
}

/* Sets the channel's volume: 0 or less (or not a number) is silent, 1 and
   more is full. Called by the play helpers and the options screen. */
int SetChannelVolume(SoundChannel channel, float volume) {
  if (!(volume > 0.0f)) volume = 0.0f;
  if (volume > 1.0f) volume = 1.0f;
  SoundVoice *voice = LockChannel(channel);
  if (!voice) return SOUND_ERR_STALE_CHANNEL;
  voice->volume = volume;
  UnlockVoices(channel.system);
  return SOUND_OK;
}

/* Makes the channel loop its sound until stopped, or play to its end. Called
   by StartMusic right after the music starts. */
int SetChannelLoop(SoundChannel channel, bool loop) {
  SoundVoice *voice = LockChannel(channel);
  if (!voice) return SOUND_ERR_STALE_CHANNEL;
  voice->looping = loop;
  UnlockVoices(channel.system);
  return SOUND_OK;
}

/* Halts the channel where it is, or lets it go on from there. Called by the
   pause step and the pause menu through PauseChannel / ResumeChannel. */
int SetChannelPaused(SoundChannel channel, bool paused) {
  SoundVoice *voice = LockChannel(channel);
  if (!voice) return SOUND_ERR_STALE_CHANNEL;
  voice->paused = paused;
  UnlockVoices(channel.system);
  return SOUND_OK;
}

/* True while the handle's start is still on its channel (playing or paused).
   For code that needs to know whether a sound is still going; the game's
   states do not ask. */
bool IsChannelPlaying(SoundChannel channel) {
  SoundVoice *voice = LockChannel(channel);
  if (!voice) return false;
  UnlockVoices(channel.system);
  return true;
}
