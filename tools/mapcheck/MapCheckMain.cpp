// MapCheckMain.cpp -- the vexlor-mapcheck command.
//
// Owns:  the command line, the problem list and its printing, the game's
//        clock as a checker runs it, the order of the checks.
// Needs: MapCheck.h and every other MapCheck*.cpp, the game's mission table
//        (the missions' files and what each one asks for), GameClock and the
//        engine's frame clock.
// Sections: problems -- command line -- the game's clock -- main.
//
// The checker plays no sound: the game's sound system is started only by a
// program that asks for it (the game's main does), so none is started here.
//
//   vexlor-mapcheck MAPFILE COUNTERFILE DATAFILE --mission N [--verbose]
//   vexlor-mapcheck --mission N [--verbose]     (the mission's own files,
//                                               from the run folder or beside the command)
//
// Prints every problem as a sentence, then "N problems" or "no problems".
// Exit status: 0 no problems, 1 problems, 2 a file missing or malformed or a
// wrong command line.
#include "MapCheck.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell/GameClock.h"
#include "shell/ResourcePaths.h"

namespace {

int gProblemCount = 0;
bool gVerbose = false;

}  // namespace

// --- problems ---------------------------------------------------------------

// Prints one problem as a sentence and counts it. Called by every check.
void AddProblem(const char *format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::printf("%s\n", line);
  ++gProblemCount;
}

// Prints a finding that is no problem (walk times, the firing spot) when
// --verbose was given. Called by the reach and firing-spot checks.
void AddNote(const char *format, ...) {
  if (!gVerbose) {
    return;
  }
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::printf("note: %s\n", line);
}

// "guard 3", or for the last guard of mission 1 "the target (guard 3)".
// Used by the guard checks to name a guard.
std::string NameGuard(const CheckMission &mission, int guard) {
  const std::string plain = "guard " + std::to_string(guard);
  if (IsTargetGuard(mission, guard)) {
    return "the target (" + plain + ")";
  }
  return plain;
}

// --- command line -----------------------------------------------------------

// Prints how to call the command; returns the status of a wrong call. Used by main.
static int PrintUsage() {
  std::fprintf(stderr,
               "usage: vexlor-mapcheck MAPFILE COUNTERFILE DATAFILE --mission N [--verbose]\n"
               "       vexlor-mapcheck --mission N [--verbose]\n"
               "Checks a mission's map and guard files; N is 1, 2 or 3. Without files the\n"
               "mission's own files under " RES_DUMP " are read.\n");
  return 2;
}

// The default paths are relative to the game's run folder (build/bin). When
// they do not open from the current folder, reads them relative to the
// command's own folder instead, so build/bin/vexlor-mapcheck --mission N
// also works from the repository's top. Called by main.
static void ResolveBesideCommand(const char *command, std::vector<std::string> *files) {
  if (std::ifstream((*files)[0]).good()) {
    return;
  }
  const std::string path = command;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return;
  }
  for (std::string &file : *files) {
    file = path.substr(0, slash + 1) + file;
  }
}

// --- the game's clock -------------------------------------------------------

// Runs the engine's frame clock at the game's rate with its fixed step, so
// every game step the checker calls reads a frame time of exactly 1/60 s,
// as in a game running at full speed. False when the clock does not give
// that step. Called by main before the guards are set up.
static bool UseFixedFrameStep() {
  TRFrameRateControllerInit(CHECK_FRAME_RATE);
  TRFrameRateControllerSetFixedStep(1);
  TRFrameRateControllerEnd();
  return GameFrameTime() == 1.0 / CHECK_FRAME_RATE;
}

// --- main -------------------------------------------------------------------

// Reads the command line and the three files, runs every check in turn and
// prints the count.
int main(int argc, char **argv) {
  std::vector<std::string> files;
  int mission = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mission") == 0 && i + 1 < argc) {
      mission = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      gVerbose = true;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      return PrintUsage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (mission < 1 || mission > MISSION_COUNT || (files.size() != 0 && files.size() != 3)) {
    return PrintUsage();
  }
  const MissionConfig &config = gMissionConfigs[mission - 1];
  if (files.empty()) {
    files = {config.mapFile, config.counterFile, config.dataFile};
    ResolveBesideCommand(argv[0], &files);
  }

  if (!UseFixedFrameStep()) {
    std::fprintf(stderr, "vexlor-mapcheck: the engine's frame clock does not step by 1/%d s\n",
                 CHECK_FRAME_RATE);
    return 2;
  }
  CheckMission data;
  data.number = mission;
  data.config = &config;
  std::string error;
  if (!ReadMission(files[0], files[1], files[2], &data, &error)) {
    std::printf("%s\n", error.c_str());
    FreeMission(&data);
    return 2;
  }
  SetUpGuards(&data);

  const bool walkable =
      data.map.width <= MAP_WALK_MAX_CELLS && data.map.height <= MAP_WALK_MAX_CELLS;
  CheckLayout(data);
  if (walkable) {
    CheckPlayerReach(data);
  } else {
    AddProblem(
        "the map is %d by %d cells; the checker walks the player only on maps of up to %d cells a "
        "side, so it cannot tell whether what the mission asks for is in his reach",
        data.map.width, data.map.height, MAP_WALK_MAX_CELLS);
  }
  CheckGuardRoutes(data);
  CheckStartUnseen(data);
  if (config.hasTarget && walkable) {
    CheckFiringPosition(data);
    CheckNoBlindShots(data);
  }
  if (gVerbose && gProblemCount == 0) {
    NoteUnseenWays(data);
  }

  FreeMission(&data);
  if (gProblemCount == 0) {
    std::printf("no problems\n");
    return 0;
  }
  std::printf("%d problem%s\n", gProblemCount, gProblemCount == 1 ? "" : "s");
  return 1;
}
