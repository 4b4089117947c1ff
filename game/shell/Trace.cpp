/*******************************************************************************
 * Trace.cpp - Vexlor: writing the per-frame trace
 *
 * Owns:   the trace file.
 * Needs:  Trace.h, GameStates (the running state, the pause flag), Mission
 *         (MissionOfState, the player, the guards, the mission's state),
 *         Shot (mode names), Enemy (state names), the snapshots of the
 *         pause menu, the title, the level select and the settings, the
 *         progress (ProgressFile), Audio
 *         (the volume heard), TREngine (camera, presentation scale), SDL
 *         (the real clock).
 * Sections: the trace file, values, one frame, the parts of a frame.
 ******************************************************************************/
#include "shell/Trace.h"

#include <SDL.h>
#include <errno.h>
#include <math.h>

#include "TREngine.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/QuitConfirmation.h"
#include "screens/TitleScreen.h"
#include "shell/Audio.h"
#include "shell/ProgressFile.h"
#include "shell/Settings.h"

/* ---- the trace file ---------------------------------------------------------- */
static FILE *sTraceFile = nullptr;
static bool sTraceBroken = false;
static int sTraceError = 0; /* errno of the first write that failed */

bool OpenTrace(const char *path) {
  CloseTrace();
  sTraceFile = path ? fopen(path, "w") : nullptr;
  sTraceBroken = false;
  sTraceError = 0;
  return sTraceFile != nullptr;
}

bool TraceIsOpen(void) { return sTraceFile != nullptr; }

bool TraceWriteFailed(int *error) {
  if (error) *error = sTraceError;
  return sTraceBroken;
}

bool CloseTrace(void) {
  if (sTraceFile == nullptr) return true;
  const bool broken = sTraceBroken || ferror(sTraceFile) != 0;
  const bool closed = fclose(sTraceFile) == 0;
  sTraceFile = nullptr;
  return closed && !broken;
}

/* ---- values --------------------------------------------------------------------- */

/* A float as the shortest text that reads back as the same float; JSON has
   no infinities or NaN, so those are written as null. */
static void WriteFloat(FILE *file, const char *name, float value) {
  if (isfinite(value)) {
    fprintf(file, "\"%s\":%.9g", name, (double)value);
  } else {
    fprintf(file, "\"%s\":null", name);
  }
}

static void WriteBool(FILE *file, const char *name, bool value) {
  fprintf(file, "\"%s\":%s", name, value ? "true" : "false");
}

static const char *ShotModeName(int mode) {
  switch (mode) {
    case SHOT_NORMAL: return "SHOT_NORMAL";
    case SHOT_PIERCING: return "SHOT_PIERCING";
    case SHOT_EXPLOSIVE: return "SHOT_EXPLOSIVE";
    default: return "SHOT_UNKNOWN";
  }
}

/* ---- one frame ------------------------------------------------------------------- */

/* Called after every frame by the scripted-run step. */
void WriteTraceFrame(long frame) {
  FILE *file = sTraceFile;
  if (file == nullptr) return;
  fprintf(file, "{\"frame\":%ld,\"state\":\"%s\"", frame, StateIdName(gGameStateCurr));
  WriteTraceSettings(file);
  WriteTraceInput(file);
  WriteTraceWindow(file);
  if (gGameStateCurr == GS_SPLASH) WriteTraceTitle(file);
  if (gGameStateCurr == GS_LEVEL_SELECT) WriteTraceLevelSelect(file);
  const Mission *mission = MissionOfState(gGameStateCurr);
  if (mission) {
    WriteTracePlayer(file, mission);
    WriteTraceGuards(file, mission);
    WriteTraceMission(file, mission);
    WriteTraceDebrief(file, mission);
    WriteTraceCamera(file);
    if (gGamePaused) {
      WriteTracePause(file);
      WriteTracePauseMenu(file);
    }
  }
  fputs("}\n", file);
  if (fflush(file) != 0 && !sTraceBroken) {
    sTraceBroken = true;
    sTraceError = errno;
  }
}

/* ---- the parts of a frame ---------------------------------------------------------- */
const char *StateIdName(GameStateId state) {
  switch (state) {
    case GS_LEVEL_SELECT: return "GS_LEVEL_SELECT";
    case GS_INSTRUCTIONS: return "GS_INSTRUCTIONS";
    case GS_CREDITS: return "GS_CREDITS";
    case GS_MISSION_1: return "GS_MISSION_1";
    case GS_MISSION_2: return "GS_MISSION_2";
    case GS_MISSION_3: return "GS_MISSION_3";
    case GS_RESTART: return "GS_RESTART";
    case GS_QUIT: return "GS_QUIT";
    case GS_SPLASH: return "GS_SPLASH";
    default: return "GS_UNKNOWN";
  }
}

/* The player as the frame left it. */
void WriteTracePlayer(FILE *file, const Mission *mission) {
  const Player *player = &mission->player;
  fputs(",\"player\":{", file);
  WriteFloat(file, "x", player->object.x);
  fputc(',', file);
  WriteFloat(file, "y", player->object.y);
  fprintf(file, ",\"health\":%d,\"ammo\":%d,\"throwables\":%d,\"mode\":\"%s\",", player->health,
          player->ammo, player->inventoryCount, ShotModeName(player->shot.mode));
  WriteBool(file, "objectiveDone", player->objectiveDone != 0);
  fputc(',', file);
  WriteBool(file, "detected", player->detected != 0);
  fputc(',', file);
  WriteBool(file, "reloading", player->shotCooldown != 0);
  fputs(",\"shot\":{", file);
  WriteBool(file, "active", player->shot.active);
  fputc(',', file);
  WriteFloat(file, "x", player->shot.object.x);
  fputc(',', file);
  WriteFloat(file, "y", player->shot.object.y);
  fputs("},\"aim\":{", file);
  WriteFloat(file, "x", player->aimDirX);
  fputc(',', file);
  WriteFloat(file, "y", player->aimDirY);
  fputs("}}", file);
}

const char *EnemyStateName(EnemyState state) {
  switch (state) {
    case ENEMY_STUNNED: return "ENEMY_STUNNED";
    case ENEMY_PATROL: return "ENEMY_PATROL";
    case ENEMY_ALERTED: return "ENEMY_ALERTED";
    case ENEMY_CHASE: return "ENEMY_CHASE";
    case ENEMY_SEARCH: return "ENEMY_SEARCH";
    case ENEMY_RETURN: return "ENEMY_RETURN";
    case ENEMY_DEAD: return "ENEMY_DEAD";
    default: return "ENEMY_UNKNOWN";
  }
}

/* The trace's word for what put a guard on alert last. */
static const char *AlertCauseName(AlertCause cause) {
  switch (cause) {
    case ALERT_CAUSE_SIGHT: return "sight";
    case ALERT_CAUSE_SPRINT: return "sprint";
    case ALERT_CAUSE_SHOT: return "gunshot";
    case ALERT_CAUSE_BLAST: return "blast";
    case ALERT_CAUSE_BODY: return "body";
    default: return "none";
  }
}

/* Every guard where the frame left it, then whether the explosion shows. */
void WriteTraceGuards(FILE *file, const Mission *mission) {
  fputs(",\"guards\":[", file);
  for (int i = 0; mission->enemies && i < mission->enemyCount; ++i) {
    const Enemy *enemy = &mission->enemies[i];
    fputs(i ? ",{" : "{", file);
    WriteFloat(file, "x", enemy->object.x);
    fputc(',', file);
    WriteFloat(file, "y", enemy->object.y);
    fprintf(file, ",\"state\":\"%s\",", EnemyStateName(enemy->state));
    WriteBool(file, "seesPlayer", enemy->seesPlayer != 0);
    fputc(',', file);
    const GuardMarks *marks = &mission->guardMarks;
    WriteBool(file, "marked", i < marks->count && marks->shown[i]);
    fprintf(file, ",\"alertedBy\":\"%s\"", AlertCauseName(enemy->alertCause));
    fputc('}', file);
  }
  fputs("],", file);
  WriteBool(file, "explosion", mission->explosionActive);
}

/* The mission's own state; the countdown and the spotted flag only where
   the mission has them. */
void WriteTraceMission(FILE *file, const Mission *mission) {
  fputs(",\"mission\":{", file);
  WriteBool(file, "won", mission->won != 0);
  fprintf(file, ",\"objectiveCount\":%d,", mission->objectiveCount);
  const MissionConfig *config = mission->config;
  if (config && config->hasEscape) {
    WriteFloat(file, "escapeTimer", (float)mission->escapeTimer);
    fputc(',', file);
  }
  if (config && config->failsWhenSpotted) {
    WriteBool(file, "spotted", mission->spotted != 0);
    fputc(',', file);
  }
  WriteFloat(file, "fade", mission->fade.transparency);
  fputc(',', file);
  WriteBool(file, "paused", gGamePaused != 0);
  WriteTraceStats(file, &mission->stats);
  fputc('}', file);
}

/* The figures of the run so far. */
void WriteTraceStats(FILE *file, const MissionStats *stats) {
  fputs(",\"stats\":{", file);
  WriteFloat(file, "time", (float)stats->time);
  const GuardTally &guards = stats->guards;
  fprintf(file,
          ",\"seen\":%d,\"alerts\":%d,\"shots\":%d,\"kills\":%d,\"stuns\":%d,\"damage\":%d,"
          "\"restarts\":%d}",
          guards.detections, stats->alerts, stats->shots, guards.kills, guards.stuns, stats->damage,
          stats->restarts);
}

/* The debrief of a won mission: the rating its figures earned. */
void WriteTraceDebrief(FILE *file, const Mission *mission) {
  if (!mission->won) return;
  const char *rating = RatingName(RateMission(&mission->stats));
  fprintf(file, ",\"debrief\":{\"rating\":\"%s\"}", rating ? rating : "NONE");
}

/* Where the camera looks (the centre of the screen, in world units). */
void WriteTraceCamera(FILE *file) {
  float cameraX = 0.0f, cameraY = 0.0f;
  TRGfxGetCamPosition(&cameraX, &cameraY);
  fputs(",\"camera\":{", file);
  WriteFloat(file, "x", cameraX);
  fputc(',', file);
  WriteFloat(file, "y", cameraY);
  fputc('}', file);
}

/* What the pause menu shows. */
void WriteTracePause(FILE *file) {
  static const char *const PAGE_WORDS[] = {"none", "instructions", "options", "quit"};
  const PauseMenuSnapshot pause = SnapshotPauseMenu();
  const bool known = pause.page >= PAUSE_PAGE_NONE && pause.page <= PAUSE_PAGE_QUIT;
  fprintf(file, ",\"pause\":{\"selection\":%d,\"open\":\"%s\"", pause.selection,
          PAGE_WORDS[known ? pause.page : PAUSE_PAGE_NONE]);
  if (pause.page == PAUSE_PAGE_OPTIONS)
    fprintf(file, ",\"options\":{\"selection\":%d,\"volume\":%d}", pause.optionsSelection,
            SnapshotSettings().volumeLevel);
  fputc('}', file);
}

/* The rest of what the pause menu shows, beside "pause" (whose fields stay
   as they are): the restart fade and the quit question's choice. */
void WriteTracePauseMenu(FILE *file) {
  const PauseMenuSnapshot pause = SnapshotPauseMenu();
  fputs(",\"pauseMenu\":{", file);
  WriteBool(file, "restarting", pause.restarting);
  fputc(',', file);
  WriteFloat(file, "fade", pause.fade);
  if (pause.page == PAUSE_PAGE_QUIT)
    fprintf(file, ",\"quitChoice\":\"%s\"", pause.quitChoice == QUIT_CHOICE_YES ? "yes" : "no");
  fputc('}', file);
}

/* The real time, the sound and the presentation. SDL's clock starts with
   the sound system, before the entry point, so realTime also says how far a
   recording of the sound output has got (SDL's disk driver writes in real
   time): the way a run's frames are lined up with what was heard. */
void WriteTraceSettings(FILE *file) {
  fputc(',', file);
  WriteFloat(file, "realTime", (float)((double)SDL_GetTicks64() / 1000.0));
  fputs(",\"settings\":{", file);
  const GameSettings settings = SnapshotSettings();
  WriteFloat(file, "volume", gVolume);
  fprintf(file, ",\"volumeLevel\":%d,", settings.volumeLevel);
  WriteBool(file, "soundOff", settings.soundOff);
  fputc(',', file);
  WriteBool(file, "fullScreen", settings.fullScreen);
  fputc(',', file);
  WriteFloat(file, "scaleX", gTRSysScaleX);
  fputc(',', file);
  WriteFloat(file, "scaleY", gTRSysScaleY);
  fputc('}', file);
}

/* The client area the picture is letterboxed in. */
void WriteTraceWindow(FILE *file) {
  int width = 0, height = 0;
  TRSysGetClientSize(&width, &height);
  fprintf(file, ",\"window\":{\"width\":%d,\"height\":%d}", width, height);
}

/* The device the player used last: the keyboard and mouse, or the pad. */
void WriteTraceInput(FILE *file) {
  const bool pad = TRInputGetLastDevice() == TR_INPUT_DEVICE_PAD;
  fprintf(file, ",\"input\":{\"device\":\"%s\"}", pad ? "pad" : "keys");
}

/* The title: the logo or the menu, the selected item, the fade to black and
   the logo's own fade. */
void WriteTraceTitle(FILE *file) {
  const TitleSnapshot title = SnapshotTitle();
  fputs(",\"title\":{", file);
  WriteBool(file, "splashDone", title.splashDone);
  fprintf(file, ",\"selection\":%d,", title.selection);
  WriteBool(file, "chosen", title.chosen);
  fputc(',', file);
  WriteFloat(file, "fade", title.fade);
  fputc(',', file);
  WriteFloat(file, "logo", title.logo);
  if (title.optionsOpen)
    fprintf(file, ",\"options\":{\"selection\":%d,\"volume\":%d}", SnapshotOptions().selection,
            SnapshotSettings().volumeLevel);
  fputc('}', file);
}

/* The level select: the selected target and the fade to black. */
void WriteTraceLevelSelect(FILE *file) {
  const LevelSelectSnapshot levelSelect = SnapshotLevelSelect();
  fprintf(file, ",\"levelSelect\":{\"selection\":%d,", levelSelect.selection);
  WriteBool(file, "chosen", levelSelect.chosen);
  fputc(',', file);
  WriteFloat(file, "fade", levelSelect.fade);
  WriteTraceProgress(file);
  fputc('}', file);
}

/* Each mission's progress: won, the best rating and time (null before a
   win). */
void WriteTraceProgress(FILE *file) {
  const GameProgress progress = SnapshotProgress();
  fputs(",\"progress\":[", file);
  for (int m = 0; m < MISSION_COUNT; ++m) {
    const MissionProgress *mission = &progress.missions[m];
    const char *rating = mission->won ? RatingName(mission->bestRating) : nullptr;
    fputs(m ? ",{" : "{", file);
    WriteBool(file, "won", mission->won);
    if (rating) fprintf(file, ",\"bestRating\":\"%s\",", rating);
    else fputs(",\"bestRating\":null,", file);
    if (mission->won) WriteFloat(file, "bestTime", (float)mission->bestTime);
    else fputs("\"bestTime\":null", file);
    fputc('}', file);
  }
  fputc(']', file);
}
