// MapCheck.h -- shared records and entry points of the map checker.
//
// Owns:  the checker's plain records (a mission as the game reads it, a
//        guard's simulated walk), its own design limits and the list of
//        problems found so far.
// Needs: the game library: TileMap (the map reader, tiles and cell
//        lookups), Enemy (the guard file reader, routes and set-up),
//        EnemyBehaviour (the patrol step), Vision (cone and detection),
//        MapCollision (the player's square), Player (the start, speeds and
//        reach), GameClock (the frame time the game's steps read), Mission
//        (the game's table of what each mission asks for).
// Sections: constants -- records -- reading -- problems -- layout --
//           player reach -- guard walks and sight -- unseen walks.
//
// Every rule the game itself applies is the game's own code, called here;
// what the checker adds are its stricter reading (a file that only reads by
// accident is malformed) and its design limits below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enemies/Enemy.h"
#include "missions/Mission.h"
#include "world/Player.h"
#include "world/TileMap.h"

// --- constants --------------------------------------------------------------

// Largest map: the game's own limit (a file claiming more is refused before
// its grid is made, as the game refuses it). Smallest: the checker's.
constexpr int MAP_MAX_CELLS = TILE_MAP_MAX_SIDE;
constexpr int MAP_MIN_CELLS = 3;

// The player's walks (his reach, mission 1's firing spot, the unseen ways)
// are searched on a lattice of his walking step over the whole map: about
// 60 MB for a map of 100 cells a side, and a hundred times that for the
// largest the game takes. A larger map is read and its layout and guards
// are checked, but its walks are not searched: a problem says so.
constexpr int MAP_WALK_MAX_CELLS = 100;

// The game's frame rate; patrols and walks are simulated at its fixed step.
constexpr int CHECK_FRAME_RATE = 60;
constexpr double FRAMES_PER_SECOND = CHECK_FRAME_RATE;

// Objective use reach the checker asks for: a point within 83 units of the
// site, the centre of its cell (a little inside what the game accepts).
constexpr double SITE_USE_REACH = 83.0;

// Mission 2: the exit must lie this many seconds' walk from every bomb site.
constexpr double ESCAPE_WALK_SECONDS = 20.0;

// Guards: the room a route needs and how long the start must stay unseen.
constexpr double GUARD_POINT_ROOM = 35.0;  // half side of the square kept off walls at a point
constexpr double START_WATCH_SECONDS = 5.0;

// --- records ----------------------------------------------------------------

// A mission as the game reads it: the grid from the game's map reader, the
// guards from its guard file reader, set up for a run as the mission does.
struct CheckMission {
  int number = 0;                         // 1, 2 or 3
  const MissionConfig *config = nullptr;  // the game's row for the mission
  TileMap map = {nullptr, 0, 0};
  GameObject *walls = nullptr;
  int wallCount = 0;
  Item *items = nullptr;
  int itemCount = 0;
  Enemy *guards = nullptr;
  int guardCount = 0;
  std::string mapText;                  // the map file, kept for quoting its codes
  std::vector<std::string_view> codes;  // cell code words of the file, in file order
};

// One frame of a guard's simulated patrol: position and facing.
struct GuardPose {
  float x, y, fx, fy;
};

// --- reading (MapCheckRead.cpp) ---------------------------------------------

bool ReadMission(const std::string &mapPath, const std::string &counterPath,
                 const std::string &dataPath, CheckMission *mission, std::string *error);
void FreeMission(CheckMission *mission);
std::string_view CodeWordAt(const CheckMission &mission, int column, int row);

// --- problems (MapCheckMain.cpp) --------------------------------------------

void AddProblem(const char *format, ...) __attribute__((format(printf, 1, 2)));
void AddNote(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string NameGuard(const CheckMission &mission, int guard);

// --- map helpers and layout (MapCheckLayout.cpp) ----------------------------

int TypeAt(const TileMap &map, int column, int row);  // outside the map counts as building
void CheckLayout(const CheckMission &mission);
bool FindStart(const TileMap &map, int *column, int *row);
bool FindExit(const TileMap &map, int *column, int *row);

// --- player reach (MapCheckReach.cpp) ---------------------------------------

float PlayerWalkStep();
void CheckPlayerReach(const CheckMission &mission);
bool IsPlayerSpotFree(const TileMap &map, double x, double y);

// --- guards (MapCheckGuards.cpp, MapCheckVision.cpp) ------------------------

void SetUpGuards(CheckMission *mission);
bool IsTargetGuard(const CheckMission &mission, int guard);
void CheckGuardRoutes(const CheckMission &mission);
std::vector<GuardPose> SimulatePatrol(const Enemy &guard, int frames);
Player *ProbePlayer();
void PoseViewer(Enemy *viewer, const GuardPose &pose);
bool NoticesPoint(Enemy *viewer, float px, float py, bool *heard);
void CheckStartUnseen(const CheckMission &mission);

// --- unseen walks: mission 1's firing spot and blind shots, the verbose notes
//     (MapCheckSniper.cpp)

void CheckFiringPosition(const CheckMission &mission);
void CheckNoBlindShots(const CheckMission &mission);
void NoteUnseenWays(const CheckMission &mission);
