/*******************************************************************************
 * fuzz_enemy_files.cpp - Vexlor fuzz target: the readers of the guards'
 * counter and data files
 *
 * Owns:   the target's entry point and its checks.
 * Needs:  Enemy (LoadEnemiesFromText, InitEnemy, ReserveEnemyPaths,
 *         FreeEnemies), TileMap (CellOf), GameStates (the refusal),
 *         FuzzCheck.
 * Sections: the input, the expected guards, checks, the target.
 *
 * One input holds both files: the counter text up to the first NUL byte,
 * the data text after it (an input without a NUL is a counter text with no
 * data file text at all). What the files describe is worked out
 * independently from their words (the C library's strtoll and strtod
 * decide what a number is) and compared with the guards the reader built:
 * their number, every route point, the facing, the set-up of a run. The
 * guards are released every time, so the leak checker sees anything kept.
 ******************************************************************************/
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "enemies/Enemy.h"
#include "shell/GameStates.h"

/* ---- the expected guards ----------------------------------------------------- */

/* The largest coordinate the reader takes (a float's range, with room). */
static const double COORDINATE_LIMIT = 3.0e38;

/* What the two files describe: usable or not, and every guard's points. */
struct ExpectedGuards {
  bool usable;
  std::vector<std::vector<float>> points; /* x y pairs, one list per guard */
};

/* The whitespace-separated words of a text. */
static std::vector<std::string> WordsOf(const char *text, size_t length) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::istringstream in(std::string(text, length));
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

/* A count word: an optional sign and decimal digits only. Too large a
   value reads as LLONG_MAX or LLONG_MIN, which no range takes. */
static bool ReadCountWord(const std::string &word, long long *value) {
  size_t i = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (i == word.size()) return false;
  for (; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  *value = strtoll(word.c_str(), nullptr, 10);
  return true;
}

/* A coordinate word: a decimal real (no hexadecimal, no infinity or NaN
   words) that strtod reads whole and that is a finite float. */
static bool ReadCoordinateWord(const std::string &word, float *value) {
  if (word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char *end = nullptr;
  const double parsed = strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size()) return false;
  if (!isfinite(parsed) || fabs(parsed) > COORDINATE_LIMIT) return false;
  *value = (float)parsed;
  return true;
}

/* Works out what the counter and data texts describe. */
static void ReadExpectedGuards(const char *counter, size_t counterLength, const char *data,
                               size_t dataLength, ExpectedGuards *expected) {
  expected->usable = false;
  expected->points.clear();
  const std::vector<std::string> counts = WordsOf(counter, counterLength);
  long long guards = 0;
  if (counts.empty() || !ReadCountWord(counts[0], &guards)) return;
  if (guards < 0 || guards > ENEMY_FILE_MAX_COUNT) return;
  if ((long long)counts.size() < guards + 1) return;
  std::vector<long long> pointCounts;
  for (long long i = 0; i < guards; ++i) {
    long long n = 0;
    if (!ReadCountWord(counts[(size_t)i + 1], &n) || n < 2 || n > ENEMY_FILE_MAX_COUNT) return;
    pointCounts.push_back(n);
  }
  const std::vector<std::string> numbers =
      guards > 0 ? WordsOf(data, dataLength) : std::vector<std::string>();
  size_t next = 0;
  for (long long n : pointCounts) {
    std::vector<float> route;
    for (long long k = 0; k < 2 * n; ++k) {
      float value = 0.0f;
      if (next >= numbers.size() || !ReadCoordinateWord(numbers[next++], &value)) return;
      route.push_back(value);
    }
    if (route[0] == route[2] && route[1] == route[3]) return; /* no facing */
    expected->points.push_back(route);
  }
  expected->usable = true;
}

/* ---- checks ---------------------------------------------------------------------- */

/* One guard as loaded: on patrol with its archetypes, its route a list
   through the file's points, the facing the unit vector from the first
   point to the second, no path yet. */
static void CheckLoadedGuard(const Enemy &enemy, int index, const std::vector<float> &points,
                             const Archetype *table) {
  FUZZ_CHECK(enemy.state == ENEMY_PATROL, "guard %d starts in state %d", index, enemy.state);
  FUZZ_CHECK(enemy.object.archetype == (table ? &table[ARCH_ENEMY] : nullptr) &&
                 enemy.cone.object.archetype == (table ? &table[ARCH_VISION_CONE] : nullptr) &&
                 enemy.bullet.object.archetype == (table ? &table[ARCH_BULLET] : nullptr),
             "guard %d has the table's archetypes", index);
  FUZZ_CHECK(enemy.path.tiles == nullptr && enemy.path.count == 0 && enemy.path.capacity == 0 &&
                 enemy.pathCursor == 0,
             "guard %d starts with no path", index);

  const size_t n = points.size() / 2;
  FUZZ_CHECK(n >= 2, "guard %d has a route of %zu points", index, n);
  const PatrolNode *node = enemy.patrolNode;
  FUZZ_CHECK(node != nullptr && node->prev == nullptr, "guard %d's route starts at its first point",
             index);
  for (size_t k = 0; k < n; ++k) {
    FUZZ_CHECK(node != nullptr, "guard %d's route ends after %zu of %zu points", index, k, n);
    FUZZ_CHECK(isfinite(node->x) && isfinite(node->y), "guard %d's point %zu is not finite", index,
               k);
    FUZZ_CHECK(node->x == points[2 * k] && node->y == points[2 * k + 1],
               "guard %d's point %zu is (%g, %g), the file says (%g, %g)", index, k, node->x,
               node->y, points[2 * k], points[2 * k + 1]);
    FUZZ_CHECK(node->next == nullptr || node->next->prev == node,
               "guard %d's route is linked both ways at %zu", index, k);
    if (k + 1 < n) node = node->next;
  }
  FUZZ_CHECK(node->next == nullptr, "guard %d's route goes on past its %zu points", index, n);
  FUZZ_CHECK(enemy.startX == points[0] && enemy.startY == points[1],
             "guard %d starts at its first point", index);

  const double dx = (double)points[2] - (double)points[0];
  const double dy = (double)points[3] - (double)points[1];
  const double length = sqrt(dx * dx + dy * dy);
  const double fx = enemy.facingX, fy = enemy.facingY;
  FUZZ_CHECK(isfinite(fx) && isfinite(fy) && fabs(sqrt(fx * fx + fy * fy) - 1.0) < 1e-5,
             "guard %d faces (%g, %g), not a unit vector (first points (%g, %g), (%g, %g))", index,
             fx, fy, points[0], points[1], points[2], points[3]);
  FUZZ_CHECK(fabs(fx - dx / length) < 1e-5 && fabs(fy - dy / length) < 1e-5,
             "guard %d faces (%g, %g), not toward its second point (%g, %g)", index, fx, fy,
             dx / length, dy / length);
}

/* The set-up of a run: at the first point, walking to the second, knowing
   its own tile, its shot resting beside it. */
static void CheckGuardSetUp(const Enemy &enemy, int index, const Player *player) {
  const PatrolNode *second = enemy.patrolNode->next;
  FUZZ_CHECK(enemy.object.x == enemy.startX && enemy.object.y == enemy.startY,
             "guard %d starts at its start", index);
  FUZZ_CHECK(enemy.targetX == second->x && enemy.targetY == second->y,
             "guard %d walks first to its second point", index);
  FUZZ_CHECK(enemy.lastSeenCol == CellOf(enemy.startX) && enemy.lastSeenRow == CellOf(enemy.startY),
             "guard %d knows its own tile (%d, %d)", index, enemy.lastSeenCol, enemy.lastSeenRow);
  FUZZ_CHECK(enemy.player == player && enemy.state == ENEMY_PATROL && enemy.patrolForward == 1,
             "guard %d is set up on patrol", index);
  FUZZ_CHECK(enemy.object.scaleX == ENEMY_SIZE && enemy.object.radius == ENEMY_POINT_REACH &&
                 enemy.cone.object.transparency == 1.0f,
             "guard %d has its size, reach and cone", index);
  FUZZ_CHECK(!enemy.bullet.active && enemy.bullet.object.x == enemy.startX &&
                 enemy.bullet.object.y == enemy.startY && enemy.bullet.mode == SHOT_NORMAL,
             "guard %d's shot rests at its start", index);
}

/* A refused pair of files ends the game and keeps no guard. */
static void CheckRefusal(const Enemy *enemies, int count) {
  FUZZ_CHECK(enemies == nullptr && count == 0, "a refused file keeps no guards (count %d)", count);
  FUZZ_CHECK(gGameStateNext == GS_QUIT && gGameExitStatus == 1,
             "a refused file ends the game with status 1 (next %d, status %d)", gGameStateNext,
             gGameExitStatus);
}

/* ---- the target ---------------------------------------------------------------------- */

/* Never drawn: the reader only stores pointers to its entries. */
static Archetype sTable[ARCHETYPE_COUNT];
static Player sPlayer;

/* A copy of part of the input in a buffer of exactly its size, so a read
   past the end of either text is caught. */
static char *CopyText(const uint8_t *from, size_t length) {
  char *text = static_cast<char *>(malloc(length ? length : 1));
  FUZZ_CHECK(text != nullptr, "memory for a copy of %zu bytes", length);
  if (length) memcpy(text, from, length);
  return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint8_t *split = static_cast<const uint8_t *>(memchr(data, 0, size));
  const size_t counterLength = split ? (size_t)(split - data) : size;
  char *counter = CopyText(data, counterLength);
  char *dataText = split ? CopyText(split + 1, size - counterLength - 1) : nullptr;
  const size_t dataLength = split ? size - counterLength - 1 : 0;

  ExpectedGuards expected;
  ReadExpectedGuards(counter, counterLength, dataText, dataLength, &expected);

  /* Inputs of odd length run with no table, as the tests do. */
  Archetype *table = (size & 1) ? nullptr : sTable;
  gGameStateNext = GS_MISSION_1;
  gGameExitStatus = 0;
  Enemy *enemies = reinterpret_cast<Enemy *>(0x1); /* the reader must overwrite both */
  int count = -5;
  const bool loaded = LoadEnemiesFromText(&enemies, table, &count, "fuzz-counter.txt", counter,
                                          counterLength, "fuzz-data.txt", dataText, dataLength);
  free(counter);
  free(dataText);

  FUZZ_CHECK(loaded == expected.usable, "the reader %s files that %s", loaded ? "took" : "refused",
             expected.usable ? "describe usable guards" : "are broken");
  if (loaded) {
    FUZZ_CHECK(gGameStateNext == GS_MISSION_1 && gGameExitStatus == 0,
               "usable files do not end the game");
    FUZZ_CHECK(count == (int)expected.points.size(), "%d guards read, the files hold %zu", count,
               expected.points.size());
    FUZZ_CHECK((enemies != nullptr) == (count > 0), "a guard array exactly when there are guards");
    for (int i = 0; i < count; ++i)
      CheckLoadedGuard(enemies[i], i, expected.points[(size_t)i], table);
    for (int i = 0; i < count; ++i) {
      InitEnemy(&enemies[i], &sPlayer);
      CheckGuardSetUp(enemies[i], i, &sPlayer);
    }
    /* Room for the paths of a small map, as the mission load gives it. */
    const int cells = 1 + (int)(size % 97);
    ReserveEnemyPaths(enemies, count, cells);
    for (int i = 0; i < count; ++i)
      FUZZ_CHECK(enemies[i].path.tiles != nullptr && enemies[i].path.capacity >= cells &&
                     enemies[i].path.count == 0 &&
                     enemies[i].path.tiles == enemies[0].path.tiles + (size_t)i * cells,
                 "guard %d has room for a path of %d tiles in the guards' one pool", i, cells);
  } else {
    CheckRefusal(enemies, count);
  }

  FreeEnemies(&enemies, &count);
  FUZZ_CHECK(enemies == nullptr && count == 0, "freeing leaves no guards");
  FreeEnemies(&enemies, &count); /* safe on released guards */
  return 0;
}
