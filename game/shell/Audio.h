/*******************************************************************************
 * Audio.h - the game's sound: the sound system, the four channel handles, the
 * global volume, the effect helpers and the music protocol
 *
 * Owns:   gSoundSystem, gMusicChannel, gEffectChannel, gItemChannel,
 *         gDeathChannel, gVolume, gMusicPlaying.
 * Needs:  SoundLayer (system, sounds, channels).
 * Sections: globals, start and stop, sounds, playing, music, channels.
 *
 * The sound system is started by the entry point, first of all (InitAudio).
 * Every function here is safe without a sound system, with a null
 * sound and with out-of-date handles: then it does nothing, and the game runs
 * silently. Results of sound calls are never looked at.
 ******************************************************************************/
#ifndef AUDIO_H
#define AUDIO_H

#include "shell/ResourcePaths.h"
#include "shell/SoundLayer.h"

/* ---- globals -------------------------------------------------------------- */

#define AUDIO_CHANNEL_COUNT 36
#define AUDIO_PATH RES_AUDIO

extern SoundSystem *gSoundSystem;   /* null when it could not be created    */
extern SoundChannel gMusicChannel;  /* mission and level-select music       */
extern SoundChannel gEffectChannel; /* most effects                         */
extern SoundChannel gItemChannel;   /* throw and thrown-item blast          */
extern SoundChannel gDeathChannel;  /* guard death                          */
extern float gVolume;               /* 0 silent .. 1.0 full; 1.0 at start   */
extern unsigned char gMusicPlaying; /* a music has been created and started */

/* ---- start and stop ------------------------------------------------------- */

/* Creates and starts the sound system (36 channels). Called first by the
   entry point; may be called again after CloseAudio. Returns 1 when sounds
   can play. */
int InitAudio(void);

/* Closes the sound system; every later sound call does nothing. Called by the
   entry point at program end, after the engine has shut down. */
void CloseAudio(void);

/* The sound system's per-frame housekeeping. Called at the start of
   MissionUpdate. */
void UpdateAudio(void);

/* ---- sounds --------------------------------------------------------------- */

/* Makes *handle a sound from the file. A sound the handle held before is given
   up first (it finishes what it is playing, then is freed), so loading the
   same handle again and again does not pile up sounds. *handle is null when
   the file cannot be opened. */
void CreateSound(Sound **handle, const char *path);

/* The same for the music: the sound is streamed from its file while it plays
   (decoded a block at a time) instead of decoded whole at once. */
void CreateStreamedSound(Sound **handle, const char *path);

/* Releases *handle (every channel playing it stops) and sets it to null. */
void FreeSound(Sound **handle);

/* ---- playing -------------------------------------------------------------- */

/* Plays the sound once on a free channel, kept in *channel, at gVolume. The
   in-place play sites use it with their own handle (gDeathChannel for the
   guard death, gEffectChannel for blast, steps and reload, gItemChannel for
   the throw). */
void PlayOnChannel(SoundChannel *channel, Sound *sound);

/* PlayOnChannel into gEffectChannel / gItemChannel. */
void PlayEffect(Sound *sound);
void PlayItemEffect(Sound *sound);

/* The menu-move sound: set to play once, started on a free channel that is not
   kept, at full volume whatever gVolume is. */
void PlayMenuMove(Sound *sound);

/* ---- music ---------------------------------------------------------------- */

/* Starts a state's music: when gMusicPlaying is set, *music (the state's own
   music from last time) is released first; then *music is created from the
   file and started looping on gMusicChannel at gVolume, and gMusicPlaying is
   set; while the game is paused it starts halted at its beginning. Called by
   the level-select load and MissionLoad. */
void StartMusic(Sound **music, const char *path);

/* Releases the state's music (it stops) and clears gMusicPlaying. Called by
   the level-select free and MissionFree. */
void StopMusic(Sound **music);

/* ---- channels ------------------------------------------------------------- */

/* Halts / resumes the handle's channel where it is (the music, on pause). */
void PauseChannel(SoundChannel channel);
void ResumeChannel(SoundChannel channel);

/* Applies gVolume at once to gMusicChannel, gEffectChannel, gDeathChannel and
   gItemChannel, in that order. Called by SetVolume. A single handle takes a
   volume with SetChannelVolume (SoundLayer.h). */
void ApplyVolume(void);

/* Sets gVolume (what every sound started from now on plays at) and applies
   it at once with ApplyVolume. Called by the settings (Settings.h). */
void SetVolume(float volume);

#endif
