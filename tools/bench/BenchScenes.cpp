/*******************************************************************************
 * BenchScenes.cpp - vexlor-bench: the missions the bench makes for itself
 *
 * Owns:   the table of generated missions (the empty rooms walked as the
 *         shipped missions are, and the scale scenes), the scene a
 *         --scene option asks for, and writing each one's run folder.
 * Needs:  Bench.h (BenchScene), the game's map and guard file formats (as
 *         LoadTileMap and LoadEnemies read them), POSIX (folders, links).
 * Sections: the table, drawing a map, placing the guards, the files.
 *
 * A generated mission is played as mission 1 (the map, the counter and the
 * data file of mission 1; its last guard is mission 1's target) from a run
 * folder of its own: FOLDER/bin is the working folder, and
 * FOLDER/Vexlor/resources holds links to the game's pictures and sounds and
 * a dump/ with the generated files, the layout the game reads from. So
 * `cd build/bench-missions/NAME/bin && ../../../bin/vexlor --mission 1`
 * plays one. The maps are drawn from a seeded generator: the same scene is
 * the same mission at every run.
 ******************************************************************************/
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Bench.h"

/* ---- the table ---------------------------------------------------------------- */

/* The empty rooms: 40 x 40 cells inside a border of buildings, nothing but
   the start (where the shipped mission's own start is, so its walk goes the
   same way) and the exit 10 cells right of it and 5 up, on the screen. */
static BenchScene EmptyRoom(int walk, int startColumn, int startRow) {
  BenchScene scene;
  scene.name = "empty-" + std::to_string(walk);
  scene.width = scene.height = 40;
  scene.startColumn = startColumn;
  scene.startRow = startRow;
  scene.walk = walk;
  return scene;
}

/* A scene of guards round the player in a map of width x height cells:
   patrolling (the player shut in a small room of his own, unseen) or
   chasing (every guard sent after him at frame 30, the player kept on his
   feet so the chase goes on). On 40 x 40 the guards stand within the
   screen; on the larger maps within 12 cells (10 guards) or 40 cells of the
   player, among blocks of buildings. */
BenchScene MakeScaleScene(int width, int height, int guards, bool chase) {
  BenchScene scene;
  scene.name = std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(guards) +
               (chase ? "-chase" : "-patrol");
  scene.width = width;
  scene.height = height;
  scene.guards = guards;
  scene.chase = chase;
  scene.startColumn = width / 2;
  scene.startRow = height / 2;
  scene.spread = width <= 40 ? 0 : guards <= 10 ? 12 : 40;
  scene.blocks = width > 40;
  scene.scale = true;
  return scene;
}

std::vector<BenchScene> BenchEmptyScenes(void) {
  /* the shipped missions' starts: (2, 1), (2, 2), (3, 3) */
  return {EmptyRoom(1, 2, 1), EmptyRoom(2, 2, 2), EmptyRoom(3, 3, 3)};
}

std::vector<BenchScene> BenchScaleScenes(void) {
  std::vector<BenchScene> scenes;
  for (bool chase : {false, true})
    for (int guards : {1, 20, 100}) scenes.push_back(MakeScaleScene(40, 40, guards, chase));
  for (int side : {300, 1000})
    for (int guards : {10, 300}) scenes.push_back(MakeScaleScene(side, side, guards, true));
  BenchScene many = MakeScaleScene(1000, 1000, 1000, true);
  many.framesShare = 0.25; /* for its memory: a quarter of the frames */
  scenes.push_back(many);
  return scenes;
}

bool ParseBenchScene(const char *text, BenchScene *scene) {
  int width = 0, height = 0, guards = 0, used = 0;
  if (sscanf(text, "%dx%d:%d%n", &width, &height, &guards, &used) != 3) return false;
  const char *mode = text + used;
  bool chase = true;
  if (!strcmp(mode, ":patrol")) chase = false;
  else if (*mode && strcmp(mode, ":chase") != 0) return false;
  if (width < 20 || height < 20 || width > 1000 || height > 1000 || guards < 0 || guards > 1000)
    return false;
  *scene = MakeScaleScene(width, height, guards, chase);
  return true;
}

/* ---- drawing a map --------------------------------------------------------------- */

/* A small generator of its own (the same numbers on every machine). */
struct SceneRandom {
  unsigned long long state;
  unsigned Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (unsigned)(state >> 33);
  }
  int Below(int n) { return n > 0 ? (int)(Next() % (unsigned)n) : 0; }
};

/* The cells of a scene, row 0 at the bottom: 'w' building, '.' floor, 's'
   the start, 'x' the exit. */
struct SceneMap {
  int width, height;
  std::vector<char> cells;
  char &At(int c, int r) { return cells[(size_t)r * width + c]; }
  bool Open(int c, int r) {
    return c > 0 && r > 0 && c < width - 1 && r < height - 1 && At(c, r) == '.';
  }
};

static void DrawScene(const BenchScene &scene, SceneRandom *random, SceneMap *map) {
  map->width = scene.width;
  map->height = scene.height;
  map->cells.assign((size_t)scene.width * scene.height, '.');
  for (int r = 0; r < scene.height; ++r)
    for (int c = 0; c < scene.width; ++c)
      if (r == 0 || c == 0 || r == scene.height - 1 || c == scene.width - 1) map->At(c, r) = 'w';
  const int sc = scene.startColumn, sr = scene.startRow;
  if (scene.blocks) {
    /* blocks of 2 to 8 cells a side over about 6 % of the map, none within
       4 cells of the start */
    const long blocks = (long)scene.width * scene.height * 6 / 100 / 20;
    for (long b = 0; b < blocks; ++b) {
      const int w = 2 + random->Below(7), h = 2 + random->Below(7);
      const int c0 = 1 + random->Below(scene.width - w - 2),
                r0 = 1 + random->Below(scene.height - h - 2);
      if (c0 + w >= sc - 4 && c0 <= sc + 4 && r0 + h >= sr - 4 && r0 <= sr + 4) continue;
      for (int r = r0; r < r0 + h; ++r)
        for (int c = c0; c < c0 + w; ++c) map->At(c, r) = 'w';
    }
  }
  if (scene.guards > 0 && !scene.chase) {
    /* the player's own room: 7 x 3 cells inside, walled round */
    for (int r = sr - 2; r <= sr + 2; ++r)
      for (int c = sc - 4; c <= sc + 4; ++c)
        map->At(c, r) = (r == sr - 2 || r == sr + 2 || c == sc - 4 || c == sc + 4) ? 'w' : '.';
  }
  map->At(sc, sr) = 's';
  const int ec = sc + 10 < scene.width - 1 ? sc + 10 : sc - 2,
            er = sr + 5 < scene.height - 1 ? sr + 5 : sr - 1;
  if (scene.guards > 0 && !scene.chase) map->At(sc + 2, sr) = 'x'; /* in his room */
  else map->At(ec, er) = 'x';
}

/* ---- placing the guards ------------------------------------------------------------ */

/* Each guard on an open cell near the player (within the screen on a small
   map: 12 cells either side and 6 up and down; within scene.spread cells on a
   larger one), not on his row of cells nor in his room, walking 3 cells along
   a row or a column and back; the route's two points as x y pairs. */
static std::vector<float> PlaceGuards(const BenchScene &scene, SceneRandom *random, SceneMap *map) {
  std::vector<float> points;
  const int sc = scene.startColumn, sr = scene.startRow;
  const int reachX = scene.spread ? scene.spread : 12, reachY = scene.spread ? scene.spread : 6;
  for (int g = 0; g < scene.guards; ++g) {
    for (int tries = 0; tries < 10000; ++tries) {
      const int c = sc - reachX + random->Below(2 * reachX + 1);
      const int r = sr - reachY + random->Below(2 * reachY + 1);
      const bool across = random->Below(2) == 0;
      const int c2 = across ? c + 3 : c, r2 = across ? r : r + 3;
      if (!map->Open(c, r) || !map->Open(c2, r2)) continue;
      if (r == sr && c >= sc - 4 && c <= sc + 4) continue;
      /* nor in the player's own room of a patrolling scene */
      if (!scene.chase && r >= sr - 2 && r <= sr + 2 && c >= sc - 4 && c <= sc + 4) continue;
      if (!scene.chase && r2 >= sr - 2 && r2 <= sr + 2 && c2 >= sc - 4 && c2 <= sc + 4) continue;
      bool clear = true; /* the straight walk between the two points stays on open cells */
      for (int k = 0; k <= 3 && clear; ++k)
        clear = map->Open(across ? c + k : c, across ? r : r + k);
      if (!clear) continue;
      points.push_back(50.0f * (float)c + 25.0f);
      points.push_back(50.0f * (float)r + 25.0f);
      points.push_back(50.0f * (float)c2 + 25.0f);
      points.push_back(50.0f * (float)r2 + 25.0f);
      break;
    }
  }
  return points;
}

/* ---- the files ------------------------------------------------------------------------ */

static bool MakeFolder(const std::string &path) {
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

/* A link at path to target, replacing one there. */
static bool MakeLink(const std::string &target, const std::string &path) {
  unlink(path.c_str());
  return symlink(target.c_str(), path.c_str()) == 0;
}

static bool WriteText(const std::string &path, const std::string &text) {
  FILE *file = fopen(path.c_str(), "w");
  if (!file) return false;
  const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  return fclose(file) == 0 && written;
}

bool WriteBenchScene(const std::string &root, BenchScene *scene) {
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) return false;
  char resources[PATH_MAX];
  if (!realpath("../Vexlor/resources", resources)) return false;
  const std::string folder = root + "/" + scene->name;
  if (!MakeFolder(root) || !MakeFolder(folder) || !MakeFolder(folder + "/bin") ||
      !MakeFolder(folder + "/Vexlor") || !MakeFolder(folder + "/Vexlor/resources") ||
      !MakeFolder(folder + "/Vexlor/resources/dump"))
    return false;
  if (!MakeLink(std::string(resources) + "/img", folder + "/Vexlor/resources/img") ||
      !MakeLink(std::string(resources) + "/audio", folder + "/Vexlor/resources/audio"))
    return false;

  SceneRandom random = {0x5eed0000ULL + (unsigned long long)scene->width * 7919ULL +
                        (unsigned long long)scene->guards * 104729ULL + (scene->chase ? 1 : 0)};
  SceneMap map;
  DrawScene(*scene, &random, &map);
  const std::vector<float> points = PlaceGuards(*scene, &random, &map);
  scene->guards = (int)points.size() / 4;

  std::string text = std::to_string(map.width) + " " + std::to_string(map.height) + "\n";
  text.reserve(text.size() + (size_t)map.width * map.height * 2 + (size_t)map.height);
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      const char cell = map.At(c, r);
      text += cell == 'w' ? '1' : cell == 's' ? '2' : cell == 'x' ? '8' : '0';
      text += c + 1 < map.width ? ' ' : '\n';
    }
  }
  std::string counter = std::to_string(scene->guards) + "\n", data;
  for (int g = 0; g < scene->guards; ++g) {
    counter += "2\n";
    char line[96];
    snprintf(line, sizeof line, "%.0f %.0f %.0f %.0f\n", points[(size_t)g * 4],
             points[(size_t)g * 4 + 1], points[(size_t)g * 4 + 2], points[(size_t)g * 4 + 3]);
    data += line;
  }
  const std::string dump = folder + "/Vexlor/resources/dump/";
  if (!WriteText(dump + "MapData.txt", text) ||
      !WriteText(dump + "EnemyCounterData.txt", counter) ||
      !WriteText(dump + "EnemyData.txt", data))
    return false;
  char absolute[PATH_MAX];
  if (!realpath((folder + "/bin").c_str(), absolute)) return false;
  scene->runFolder = absolute;
  return true;
}
