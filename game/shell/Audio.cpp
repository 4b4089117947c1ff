/*******************************************************************************
 * Audio.cpp - the game's sound: the system's start and stop, the channel
 * handles, the global volume, the play helpers and the music protocol
 *
 * Owns:   gSoundSystem, the four channel handles, gVolume, gMusicPlaying.
 * Needs:  SoundLayer, GameStates (gGamePaused: music started while the game
 *         is paused starts halted).
 * Sections: globals, start and stop, sounds, playing, music, channels.
 ******************************************************************************/
#include "shell/Audio.h"

#include <SDL.h>
#include <stdio.h>

#include "shell/GameStates.h"

/* ---- globals -------------------------------------------------------------- */

/* All constant-initialised: they hold their start values from the moment the
   program is loaded, before the sound system is started. */
SoundSystem *gSoundSystem = nullptr;
SoundChannel gMusicChannel = {nullptr, 0, 0};
SoundChannel gEffectChannel = {nullptr, 0, 0};
SoundChannel gItemChannel = {nullptr, 0, 0};
SoundChannel gDeathChannel = {nullptr, 0, 0};
float gVolume = 1.0f;
unsigned char gMusicPlaying = 0;

/* ---- start and stop ------------------------------------------------------- */

/* Creates the system; stops there when that fails or when there is no output
   device (the system then stays unstarted and every sound call does nothing);
   otherwise starts it with 36 channels. SDL's audio subsystem comes up on its
   own here, and SDL's clock starts with it; the engine brings video up later
   with SDL_InitSubSystem and takes only video down at its exit. Called first
   by the entry point (and by the benchmark's and the soak's, and by the test
   programs that play sounds), before anything else of the game runs. */
int InitAudio(void) {
  if (gSoundSystem) return gSoundSystem->started ? 1 : 0;
  if (CreateSoundSystem(&gSoundSystem) != SOUND_OK) {
    fprintf(stderr, "Vexlor: the sound system cannot start (%s); the game runs silently\n",
            SDL_GetError());
    return 0;
  }
  int drivers = 0;
  CountSoundDrivers(gSoundSystem, &drivers);
  if (drivers == 0 || StartSoundSystem(gSoundSystem, AUDIO_CHANNEL_COUNT) != SOUND_OK) {
    fprintf(stderr, "Vexlor: no sound output device could be opened (%s); the game runs silently\n",
            drivers == 0 ? "none found" : SDL_GetError());
    return 0;
  }
  return 1;
}

/* Closes the sound system and forgets the handles: sounds still held by game
   handles play nothing from now on. Called by the entry point at program end
   (and by tests, which then start the system again with InitAudio). */
void CloseAudio(void) {
  CloseSoundSystem(gSoundSystem);
  gSoundSystem = nullptr;
  gMusicChannel = SoundChannel{nullptr, 0, 0};
  gEffectChannel = SoundChannel{nullptr, 0, 0};
  gItemChannel = SoundChannel{nullptr, 0, 0};
  gDeathChannel = SoundChannel{nullptr, 0, 0};
  gMusicPlaying = 0;
}

/* Frees the given-up sounds that have finished playing. Called once a frame
   at the start of MissionUpdate. */
void UpdateAudio(void) { UpdateSoundSystem(gSoundSystem); }

/* ---- sounds --------------------------------------------------------------- */

/* Gives up the handle's previous sound (it plays to its end, then is freed)
   and makes the new one into the handle with the maker given (decoded whole,
   or streamed). Called by CreateSound and CreateStreamedSound. */
static void MakeSound(Sound **handle, const char *path,
                      int (*make)(SoundSystem *, const char *, Sound **)) {
  if (!handle) return;
  if (*handle) RetireSound(*handle);
  *handle = nullptr;
  /* Without a sound system nothing can be heard anyway, so only a file the
     working system cannot read is worth a word. */
  if (make(gSoundSystem, path, handle) == SOUND_ERR_FILE)
    fprintf(stderr, "Vexlor: cannot read the sound \"%s\" (%s); it plays nothing\n",
            path ? path : "(none)", SDL_GetError());
}

/* Called by every load step that creates a sound (map, enemies, player,
   missions, title, level select). */
void CreateSound(Sound **handle, const char *path) { MakeSound(handle, path, CreateSoundFromFile); }

/* The same for a long sound played on one channel (the music): streamed from
   its file while it plays instead of decoded whole at once. Called by
   StartMusic. */
void CreateStreamedSound(Sound **handle, const char *path) {
  MakeSound(handle, path, CreateStreamFromFile);
}

/* Stops and frees the handle's sound and nulls the handle, so a second free
   does nothing. Called by StopMusic and StartMusic. */
void FreeSound(Sound **handle) {
  if (!handle) return;
  if (*handle) ReleaseSound(*handle);
  *handle = nullptr;
}

/* ---- playing -------------------------------------------------------------- */

/* Starts the sound on a free channel into *channel and gives it gVolume. When
   nothing starts (no system, no sound) the handle keeps the channel it named
   and no volume is set. Called by the in-place play sites. */
void PlayOnChannel(SoundChannel *channel, Sound *sound) {
  if (!channel) return;
  /* Started paused and let go once its volume is set, so the device never
     mixes a moment of it at full volume. */
  if (PlaySound(gSoundSystem, sound, true, channel) != SOUND_OK) return;
  SetChannelVolume(*channel, gVolume);
  SetChannelPaused(*channel, false);
}

/* Plays an effect into gEffectChannel at gVolume: player shot, guard shot,
   pick-up. */
void PlayEffect(Sound *sound) { PlayOnChannel(&gEffectChannel, sound); }

/* Plays an effect into gItemChannel at gVolume: the thrown-item blast. */
void PlayItemEffect(Sound *sound) { PlayOnChannel(&gItemChannel, sound); }

/* The menu-move sound of the title and the level select: loop off, then a
   start whose channel nobody keeps and whose volume nobody sets, so it plays
   at full volume even when the game's volume is muted. */
void PlayMenuMove(Sound *sound) {
  SetSoundLoop(sound, false);
  PlaySound(gSoundSystem, sound, false, nullptr);
}

/* ---- music ---------------------------------------------------------------- */

/* The music protocol's start: release the state's running music, create the
   new one, start it on gMusicChannel, make that channel loop, give it
   gVolume, and mark the music as playing. */
void StartMusic(Sound **music, const char *path) {
  if (!music) return;
  /* A music this handle still holds is released even when it is not marked
     as playing: given up instead, its looping channel would never end. */
  if (gMusicPlaying || *music) {
    FreeSound(music);
    gMusicPlaying = 0;
  }
  CreateStreamedSound(music, path);
  if (PlaySound(gSoundSystem, *music, true, &gMusicChannel) == SOUND_OK) {
    SetChannelLoop(gMusicChannel, true);
    SetChannelVolume(gMusicChannel, gVolume);
    /* A mission can start again in place while the game is paused (mission
       2's blast runs on under the pause menu): its new music then waits at
       its beginning, halted like the music it replaces, until the game
       resumes (the resume lets gMusicChannel go). */
    SetChannelPaused(gMusicChannel, gGamePaused != 0);
  }
  gMusicPlaying = 1;
}

/* The music protocol's stop: release the state's music and clear the flag. */
void StopMusic(Sound **music) {
  FreeSound(music);
  gMusicPlaying = 0;
}

/* ---- channels ------------------------------------------------------------- */

/* Halts the handle's channel where it is. Called by the Escape step. */
void PauseChannel(SoundChannel channel) { SetChannelPaused(channel, true); }

/* Lets the handle's channel go on where it stopped. Called by the Escape step
   and the pause menu's resume and quit entries. */
void ResumeChannel(SoundChannel channel) { SetChannelPaused(channel, false); }

/* Gives the four handles' channels the current gVolume (music, effect, death,
   item). Called by SetVolume whenever gVolume changes. */
void ApplyVolume(void) {
  SetChannelVolume(gMusicChannel, gVolume);
  SetChannelVolume(gEffectChannel, gVolume);
  SetChannelVolume(gDeathChannel, gVolume);
  SetChannelVolume(gItemChannel, gVolume);
}

/* The one place the game sets gVolume. Called by the settings. */
void SetVolume(float volume) {
  gVolume = volume;
  ApplyVolume();
}
