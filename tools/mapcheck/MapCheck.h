// MapCheck.h -- shared records and entry points of the map checker.
//
// Owns:  the checker's plain records (the read map, the guards' routes, a
//        guard's simulated walk), its constants and the list of problems
//        found so far.
// Needs: nothing but the C++ standard library; the checker does not link
//        the game and repeats the few game rules it needs, exactly.
// Sections: constants -- records -- reading -- problems -- layout --
//           player reach -- guard walks and sight -- unseen walks.
#pragma once

#include <string>
#include <vector>

// --- constants --------------------------------------------------------------

// Cell codes of the map file and the tile types the game turns them into.
constexpr int MAPCODE_BUILDING = 1;
constexpr int MAPCODE_PLAYER_START = 2;
constexpr int MAPCODE_OBJECTIVE = 3;
constexpr int MAPCODE_THROWABLE = 4;
constexpr int MAPCODE_END_POINT = 8;
constexpr int MAPCODE_AMMO = 9;

constexpr int TILE_FLOOR = 0;
constexpr int TILE_BUILDING = 1;
constexpr int TILE_THROWABLE = 2;
constexpr int TILE_AMMO = 3;
constexpr int TILE_PLAYER_START = 4;
constexpr int TILE_OBJECTIVE = 6;
constexpr int TILE_END_POINT = 7;

constexpr float TILE_SIZE = 50.0f;

// Largest map: the grid walks of sight and aim stop after 100 cells and the
// ground picture covers about 145 cells.
constexpr int MAP_MAX_CELLS = 100;
constexpr int MAP_MIN_CELLS = 3;

// The player: 40 x 40 collision square, walking step at 60 frames a second,
// pick-up and exit reach, objective use reach the missions ask for.
constexpr double PLAYER_HALF_BOX = 20.0;
constexpr double PLAYER_WALK_STEP = 115.0 / 60.0;
constexpr double PLAYER_REACH = 37.0;
constexpr double SITE_USE_REACH = 83.0;
constexpr double FRAMES_PER_SECOND = 60.0;

// Mission 2: the exit must lie this many seconds' walk from every bomb site.
constexpr double ESCAPE_WALK_SECONDS = 20.0;

// Guards: patrol rules, the room a route needs, cone and hearing values.
constexpr float GUARD_REACH_SQ = 25.0f * 25.0f;
constexpr float GUARD_TURN_RATE = 3.0f;
constexpr float GUARD_FRAME_TIME = 1.0f / 60.0f;
constexpr double GUARD_ROOM = 15.0;        // half side of the guard's body box, kept off walls while walking
constexpr double GUARD_POINT_ROOM = 35.0;  // half side of the square kept off walls at a point
constexpr float CONE_LENGTH = 350.0f;
constexpr float CONE_WIDTH = 500.0f;
constexpr float CONE_WIDTH_TARGET = 1380.0f;
constexpr float CONE_MARGIN = 30000.0f;
constexpr float CONE_MARGIN_TARGET = 120000.0f;
constexpr float CONE_SETBACK = 35.0f;
constexpr float CONE_EDGE_TOLERANCE = 30.0f;
constexpr float HEARING_RADIUS = 12.5f;     // half the noise ring of a walking player
constexpr double START_WATCH_SECONDS = 5.0;  // the start must stay unseen this long

// --- records ----------------------------------------------------------------

struct CheckMap {
    int width = 0;
    int height = 0;
    std::vector<int> codes;  // file code of cell (column, row) at row * width + column
    std::vector<int> types;  // tile type of the same cell
};

struct GuardPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct GuardRoute {
    std::vector<GuardPoint> points;
};

struct CheckMission {
    int number = 0;  // 1, 2 or 3
    CheckMap map;
    std::vector<GuardRoute> guards;
};

// One frame of a guard's simulated patrol: position and facing.
struct GuardPose {
    float x, y, fx, fy;
};

// --- reading (MapCheckRead.cpp) ---------------------------------------------

bool ReadMapFile(const std::string& path, CheckMap* map, std::string* error);
bool ReadGuardFiles(const std::string& counterPath, const std::string& dataPath,
                    std::vector<GuardRoute>* guards, std::string* error);
int TileTypeOfCode(int code);

// --- problems (MapCheckMain.cpp) --------------------------------------------

void AddProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AddNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string NameGuard(const CheckMission& mission, int guard);

// --- map helpers and layout (MapCheckLayout.cpp) ----------------------------

int TypeAt(const CheckMap& map, int column, int row);  // outside the map counts as building
int CellOf(double v);                                   // trunc(v / 50)
void CheckLayout(const CheckMission& mission);
bool FindStart(const CheckMap& map, int* column, int* row);
bool FindExit(const CheckMap& map, int* column, int* row);

// --- player reach (MapCheckReach.cpp) ---------------------------------------

void CheckPlayerReach(const CheckMission& mission);
bool IsPlayerBoxFree(const CheckMap& map, double x, double y);

// --- guards (MapCheckGuards.cpp, MapCheckVision.cpp) ------------------------

void CheckGuardRoutes(const CheckMission& mission);
bool IsRouteUsable(const GuardRoute& route);
std::vector<GuardPose> SimulatePatrol(const GuardRoute& route, int frames);
float CastRay(const CheckMap& map, float ex, float ey, float dx, float dy, float cap);
bool DetectsPoint(const CheckMap& map, const GuardPose& pose, bool isTarget, float px, float py,
                  bool* heard);
void CheckStartUnseen(const CheckMission& mission);

// --- unseen walks: mission 1's firing spot, the verbose notes (MapCheckSniper.cpp)

void CheckFiringPosition(const CheckMission& mission);
void NoteUnseenWays(const CheckMission& mission);
