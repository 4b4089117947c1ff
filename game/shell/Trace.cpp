/*******************************************************************************
 * Trace.cpp - Vexlor: writing the per-frame trace
 *
 * Owns:   the trace file.
 * Needs:  Trace.h, GameStates (the running state), Mission (MissionOfState,
 *         the player), Shot (mode names).
 * Sections: the trace file, values, one frame, the parts of a frame.
 ******************************************************************************/
#include "shell/Trace.h"

#include <math.h>

/* ---- the trace file ---------------------------------------------------------- */
static FILE *sTraceFile = nullptr;
static bool sTraceBroken = false;

bool OpenTrace(const char *path) {
  CloseTrace();
  sTraceFile = path ? fopen(path, "w") : nullptr;
  sTraceBroken = false;
  return sTraceFile != nullptr;
}

bool TraceIsOpen(void) { return sTraceFile != nullptr; }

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
  const Mission *mission = MissionOfState(gGameStateCurr);
  if (mission) {
    WriteTracePlayer(file, mission);
    /* Further parts of a mission frame (the guards, the mission's own state)
       are written here, each by a function like WriteTracePlayer. */
  }
  fputs("}\n", file);
  if (fflush(file) != 0) sTraceBroken = true;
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
  fputs("}}", file);
}
