// MapCheckRead.cpp -- reads a mission's map file and its two guard files.
//
// Owns:  the reading rules of the three mission files: whitespace-separated
//        formatted reads, integers for the map and the counter file, reals
//        for the patrol points; the map's cell codes turned into tile types.
// Needs: MapCheck.h, <fstream>.
// Sections: cell codes -- map file -- guard files.
//
// The game reads these files without testing its reads (a missing map code
// becomes floor). The checker reads them the same way but refuses a file that
// only reads by accident: a short file, a word that is not a number, numbers
// left over after the last one the game reads.
#include "MapCheck.h"

#include <fstream>

namespace {

constexpr int READ_MAX_DIMENSION = 10000;
constexpr int READ_MAX_GUARDS = 1000;
constexpr int READ_MAX_POINTS = 100000;

// Reads one integer the way the game does: a failed read gives 0.
int ReadInt(std::istream& in)
{
    int value = 0;
    in >> value;
    return value;
}

// True when only white space is left in the stream.
bool IsAtEnd(std::istream& in)
{
    in.clear();
    char c = 0;
    return !(in >> c);
}

}  // namespace

// --- cell codes -------------------------------------------------------------

// Turns a map file code into the tile type the game gives it; every unknown
// code is floor. Used by ReadMapFile.
int TileTypeOfCode(int code)
{
    switch (code) {
    case MAPCODE_BUILDING: return TILE_BUILDING;
    case MAPCODE_PLAYER_START: return TILE_PLAYER_START;
    case MAPCODE_OBJECTIVE: return TILE_OBJECTIVE;
    case MAPCODE_THROWABLE: return TILE_THROWABLE;
    case MAPCODE_END_POINT: return TILE_END_POINT;
    case MAPCODE_AMMO: return TILE_AMMO;
    default: return TILE_FLOOR;
    }
}

// --- map file ---------------------------------------------------------------

// Reads width, height and the codes, top row first, into the map. Returns
// false with a sentence in error when the file is missing or malformed.
// Called by the command's main step.
bool ReadMapFile(const std::string& path, CheckMap* map, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open the map file " + path;
        return false;
    }
    map->width = ReadInt(in);
    map->height = ReadInt(in);
    if (!in || map->width <= 0 || map->height <= 0 || map->width > READ_MAX_DIMENSION ||
        map->height > READ_MAX_DIMENSION) {
        *error = "the map file " + path + " does not begin with a usable width and height";
        return false;
    }
    const int count = map->width * map->height;
    map->codes.assign(count, 0);
    map->types.assign(count, TILE_FLOOR);
    int read = 0;
    for (int row = map->height - 1; row >= 0; --row) {
        for (int column = 0; column < map->width; ++column) {
            const int code = ReadInt(in);
            if (in) {
                ++read;
            }
            map->codes[row * map->width + column] = code;
            map->types[row * map->width + column] = TileTypeOfCode(code);
        }
    }
    if (read != count) {
        *error = "the map file " + path + " holds " + std::to_string(read) + " readable cell codes of the " +
                 std::to_string(count) + " its size needs";
        return false;
    }
    if (!IsAtEnd(in)) {
        *error = "the map file " + path + " has more after its last cell code";
        return false;
    }
    return true;
}

// --- guard files ------------------------------------------------------------

// Reads the guard count and point counts from the counter file and then each
// guard's points (x then y, world units) from the data file. Returns false
// with a sentence in error when a file is missing or malformed. Called by the
// command's main step.
bool ReadGuardFiles(const std::string& counterPath, const std::string& dataPath,
                    std::vector<GuardRoute>* guards, std::string* error)
{
    std::ifstream counter(counterPath);
    if (!counter) {
        *error = "cannot open the guard counter file " + counterPath;
        return false;
    }
    const int guardCount = ReadInt(counter);
    if (!counter || guardCount < 0 || guardCount > READ_MAX_GUARDS) {
        *error = "the guard counter file " + counterPath + " does not begin with a usable guard count";
        return false;
    }
    std::vector<int> pointCounts(guardCount, 0);
    for (int g = 0; g < guardCount; ++g) {
        pointCounts[g] = ReadInt(counter);
        if (!counter || pointCounts[g] < 0 || pointCounts[g] > READ_MAX_POINTS) {
            *error = "the guard counter file " + counterPath + " has no usable point count for guard " +
                     std::to_string(g);
            return false;
        }
    }
    if (!IsAtEnd(counter)) {
        *error = "the guard counter file " + counterPath + " has more after its " +
                 std::to_string(guardCount) + " point counts";
        return false;
    }

    std::ifstream data(dataPath);
    if (!data) {
        *error = "cannot open the guard data file " + dataPath;
        return false;
    }
    guards->assign(guardCount, GuardRoute{});
    for (int g = 0; g < guardCount; ++g) {
        for (int p = 0; p < pointCounts[g]; ++p) {
            GuardPoint point;
            data >> point.x >> point.y;
            if (!data) {
                *error = "the guard data file " + dataPath + " runs out of numbers in the points of guard " +
                         std::to_string(g);
                return false;
            }
            (*guards)[g].points.push_back(point);
        }
    }
    if (!IsAtEnd(data)) {
        *error = "the guard data file " + dataPath + " holds more points than the counter file announces";
        return false;
    }
    return true;
}
