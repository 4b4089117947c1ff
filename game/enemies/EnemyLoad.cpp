/*******************************************************************************
 * EnemyLoad.cpp - Vexlor: reading the guards' files, building their routes,
 * setting them up for a run and releasing them
 *
 * Owns:   the guard gunshot sound, the readers of the counter and data
 *         files, the patrol route builder, the guards' one path pool, the
 *         per-run set-up and the release.
 * Needs:  Enemy (EnterEnemyState), FileText (the files read whole, the
 *         lines of messages), TileMap (the cells a route must keep to),
 *         PathSearch (the line of search turns, forgotten with the guards),
 *         GameStates (refusing a broken file),
 *         Audio, ResourcePaths, Shot (InitBullet).
 * Sections: shared sound, number reading, loading, routes and paths, set-up
 *           and release.
 *
 * Both files are whitespace-separated numbers. The counter file holds the
 * number of guards, then each guard's number of patrol points; the data file
 * holds every guard's points one after another as x y. A file that cannot be
 * read or does not hold what the counter file announces ends the game with a
 * line naming the file and the guard (quoting the file's own words);
 * nothing half-read is kept. Text after the data is told, then ignored.
 ******************************************************************************/
#include "enemies/Enemy.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "enemies/PathSearch.h"
#include "shell/FileText.h"
#include "shell/GameStates.h"
#include "shell/ResourcePaths.h"

/* ---- shared sound --------------------------------------------------------- */
Sound *gEnemyShotSound = nullptr;

/* What the player is told when a guard file cannot be used. */
static const char ENEMY_FILE_MESSAGE[] = "YOU CANNOT OPEN FILE!";

/* ---- number reading ------------------------------------------------------- */

/* A cursor over a file's text, and the last word it read (for quoting the
   file's own text in a message). */
struct NumberText {
  const char *start;
  const char *at;
  const char *end;
  const char *word;
  size_t wordLength;
};

enum { NUMBER_OK, NUMBER_MISSING, NUMBER_BROKEN, NUMBER_OUT_OF_RANGE };

/* The largest coordinate either way: what a float holds, with a margin. */
static const double ENEMY_COORDINATE_LIMIT = 3.0e38;

static bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/* The next whitespace-separated word: *word and *length, or false at the
   end of the text. */
static bool NextWord(NumberText *text, const char **word, size_t *length) {
  while (text->at < text->end && IsSpace(*text->at)) text->at++;
  if (text->at >= text->end) return false;
  const char *start = text->at;
  while (text->at < text->end && !IsSpace(*text->at)) text->at++;
  *word = start;
  *length = (size_t)(text->at - start);
  text->word = start;
  text->wordLength = *length;
  return true;
}

/* The last word read, as a message quotes it (QuoteFileTextWord). */
static void QuoteLastWord(const NumberText &text, char *quoted, size_t size) {
  QuoteFileTextWord(text.word, text.wordLength, quoted, size);
}

/* Reads a decimal integer word. A value too large for the reader is
   reported as a huge value of its sign, which every caller refuses (quoting
   the word itself). */
static int ReadInteger(NumberText *text, long long *value) {
  const char *word;
  size_t length;
  if (!NextWord(text, &word, &length)) return NUMBER_MISSING;
  size_t i = 0;
  bool negative = false;
  if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
  if (i == length) return NUMBER_BROKEN;
  long long result = 0;
  for (; i < length; ++i) {
    if (!IsDigit(word[i])) return NUMBER_BROKEN;
    if (result < 1000000000000LL) result = result * 10 + (word[i] - '0');
  }
  *value = negative ? -result : result;
  return NUMBER_OK;
}

/* Reads a decimal real word (sign, digits, point, exponent) that is a
   float within ENEMY_COORDINATE_LIMIT: anything else written is
   NUMBER_BROKEN ("0x10", "nan", "inf"), a number beyond it
   NUMBER_OUT_OF_RANGE ("1e308"). A word may be of any length (leading
   zeros, many decimals): strtod reads a copy ended by a NUL, on the stack
   when it is short. */
static int ReadReal(NumberText *text, float *value) {
  const char *word;
  size_t length;
  if (!NextWord(text, &word, &length)) return NUMBER_MISSING;
  size_t i = 0, digits = 0;
  if (word[i] == '+' || word[i] == '-') i++;
  while (i < length && IsDigit(word[i])) i++, digits++;
  if (i < length && word[i] == '.') {
    i++;
    while (i < length && IsDigit(word[i])) i++, digits++;
  }
  if (digits == 0) return NUMBER_BROKEN;
  if (i < length && (word[i] == 'e' || word[i] == 'E')) {
    i++;
    if (i < length && (word[i] == '+' || word[i] == '-')) i++;
    size_t exponentDigits = 0;
    while (i < length && IsDigit(word[i])) i++, exponentDigits++;
    if (exponentDigits == 0) return NUMBER_BROKEN;
  }
  if (i != length) return NUMBER_BROKEN;
  char shortCopy[64];
  char *copy = length < sizeof shortCopy ? shortCopy : (char *)malloc(length + 1);
  if (!copy) return NUMBER_BROKEN;
  memcpy(copy, word, length);
  copy[length] = '\0';
  double parsed = strtod(copy, nullptr);
  if (copy != shortCopy) free(copy);
  if (!isfinite(parsed) || fabs(parsed) > ENEMY_COORDINATE_LIMIT) return NUMBER_OUT_OF_RANGE;
  *value = (float)parsed;
  return NUMBER_OK;
}

/* A file's data is read; anything after it is not, and the player is told
   where it begins (one line, then the game plays on). Not printed for a
   program that reads the files without running the game (the map checker
   reports such a file itself). */
static void ReportTextAfterData(const char *name, NumberText *text, const char *where) {
  const char *word;
  size_t length;
  if (gBrokenDataHandler || !NextWord(text, &word, &length)) return;
  char quoted[48];
  QuoteLastWord(*text, quoted, sizeof quoted);
  fprintf(stderr, "Vexlor: %s: line %d: \"%s\" and what follows %s; they are ignored\n", name,
          FileTextLineOf(text->start, (size_t)(word - text->start)), quoted, where);
}

/* ---- loading -------------------------------------------------------------- */

/* Ends the game over a guard file: the player's message, then the line on
   standard error (a program that only reads the files, with its own
   handler, gets the problem alone). */
static bool RefuseEnemyFile(const char *name, const char *problem) {
  if (gBrokenDataHandler == nullptr) {
    printf("%s\n", ENEMY_FILE_MESSAGE);
    fflush(stdout);
  }
  QuitOnBrokenData(name, problem);
  return false;
}

/* Ends the game over a guard file the reader could not read: one that
   cannot be opened or read, or one larger than a guard file may be. */
static bool RefuseUnreadEnemyFile(const char *name, const FileText &file) {
  if (file.problem != FILE_TEXT_TOO_LARGE) return RefuseEnemyFile(name, "cannot be opened");
  char problem[160], limit[64];
  DescribeFileTextLimit(FILE_TEXT_GUARDS_LARGEST, limit, sizeof limit);
  snprintf(problem, sizeof problem,
           "the guard file is larger than %s, the most a guard file may hold", limit);
  return RefuseEnemyFile(name, problem);
}

/* Reads both files and hands them to LoadEnemiesFromText, then creates the
   gunshot sound. Called by the mission load after the map. */
bool LoadEnemies(Enemy **enemies, Archetype *table, int *count, const char *counterPath,
                 const char *dataPath) {
  *enemies = nullptr;
  *count = 0;
  FileText counter, data;
  if (!ReadFileText(counterPath, FILE_TEXT_GUARDS_LARGEST, &counter))
    return RefuseUnreadEnemyFile(counterPath, counter);
  if (!ReadFileText(dataPath, FILE_TEXT_GUARDS_LARGEST, &data)) {
    FreeFileText(&counter);
    return RefuseUnreadEnemyFile(dataPath, data);
  }
  bool loaded = LoadEnemiesFromText(enemies, table, count, counterPath, counter.text,
                                    counter.length, dataPath, data.text, data.length);
  FreeFileText(&counter);
  FreeFileText(&data);
  if (loaded) CreateSound(&gEnemyShotSound, RES_AUDIO "lol.ogg");
  return loaded;
}

/* Reads the counter text (N, then N point counts) and the data text (every
   guard's points) into a new, zeroed array of N guards on patrol with their
   routes and archetypes. Refuses a broken text and keeps nothing of it.
   Used by LoadEnemies and the tests. */
bool LoadEnemiesFromText(Enemy **enemies, Archetype *table, int *count, const char *counterName,
                         const char *counterText, size_t counterLength, const char *dataName,
                         const char *dataText, size_t dataLength) {
  *enemies = nullptr;
  *count = 0;
  char problem[160];

  char quoted[48];
  NumberText counter = {counterText, counterText, counterText + (counterText ? counterLength : 0),
                        nullptr, 0};
  NumberText data = {dataText, dataText, dataText + (dataText ? dataLength : 0), nullptr, 0};
  long long guards = 0;
  int status = ReadInteger(&counter, &guards);
  if (status == NUMBER_MISSING)
    return RefuseEnemyFile(counterName, "the number of guards is missing");
  QuoteLastWord(counter, quoted, sizeof quoted);
  if (status != NUMBER_OK) {
    snprintf(problem, sizeof problem, "the number of guards \"%s\" is not a number", quoted);
    return RefuseEnemyFile(counterName, problem);
  }
  if (guards < 0 || guards > ENEMY_FILE_MAX_COUNT) {
    snprintf(problem, sizeof problem, "the number of guards %s is not between 0 and %d", quoted,
             ENEMY_FILE_MAX_COUNT);
    return RefuseEnemyFile(counterName, problem);
  }
  if (guards == 0) {
    ReportTextAfterData(counterName, &counter, "come after the number of guards");
    ReportTextAfterData(dataName, &data, "come where the counter file announces no guards");
    return true;
  }

  const int n = (int)guards;
  Enemy *array = (Enemy *)calloc((size_t)n, sizeof(Enemy));
  int *pointCounts = (int *)calloc((size_t)n, sizeof(int));
  float *points = (float *)malloc(sizeof(float) * 2 * ENEMY_FILE_MAX_COUNT);
  if (!array || !pointCounts || !points) {
    free(array);
    free(pointCounts);
    free(points);
    return RefuseEnemyFile(counterName, "there is no memory for its guards");
  }

  bool ok = true;
  for (int i = 0; i < n && ok; ++i) {
    long long pointCount = 0;
    status = ReadInteger(&counter, &pointCount);
    if (status == NUMBER_OK || status == NUMBER_BROKEN)
      QuoteLastWord(counter, quoted, sizeof quoted);
    if (status == NUMBER_MISSING) {
      snprintf(problem, sizeof problem, "guard %d: the number of patrol points is missing", i);
      ok = false;
    } else if (status != NUMBER_OK) {
      snprintf(problem, sizeof problem,
               "guard %d: the number of patrol points \"%s\" is not a number", i, quoted);
      ok = false;
    } else if (pointCount < 2 || pointCount > ENEMY_FILE_MAX_COUNT) {
      snprintf(problem, sizeof problem, "guard %d: %s patrol point%s, but a guard needs 2 to %d", i,
               quoted, pointCount == 1 ? "" : "s", ENEMY_FILE_MAX_COUNT);
      ok = false;
    } else {
      pointCounts[i] = (int)pointCount;
      Enemy *enemy = &array[i];
      enemy->object.archetype = table ? &table[ARCH_ENEMY] : nullptr;
      enemy->cone.object.archetype = table ? &table[ARCH_VISION_CONE] : nullptr;
      enemy->bullet.object.archetype = table ? &table[ARCH_BULLET] : nullptr;
    }
  }
  if (!ok) {
    free(array);
    free(pointCounts);
    free(points);
    return RefuseEnemyFile(counterName, problem);
  }

  for (int i = 0; i < n && ok; ++i) {
    for (int k = 0; k < 2 * pointCounts[i] && ok; ++k) {
      status = ReadReal(&data, &points[k]);
      if (status == NUMBER_OK) continue;
      QuoteLastWord(data, quoted, sizeof quoted);
      if (status == NUMBER_MISSING)
        snprintf(problem, sizeof problem, "guard %d: point %d: the file ends early", i, k / 2);
      else if (status == NUMBER_BROKEN)
        snprintf(problem, sizeof problem,
                 "guard %d: point %d: the coordinate \"%s\" is not a number", i, k / 2, quoted);
      else
        snprintf(problem, sizeof problem,
                 "guard %d: point %d: the coordinate %s is out of range (at most %g either way)", i,
                 k / 2, quoted, ENEMY_COORDINATE_LIMIT);
      ok = false;
    }
    if (ok && points[0] == points[2] && points[1] == points[3]) {
      snprintf(problem, sizeof problem,
               "guard %d: its first two patrol points are both (%g, %g), which gives it no facing",
               i, points[0], points[1]);
      ok = false;
    }
    if (ok) {
      BuildPatrolRoute(&array[i], pointCounts[i], points);
      if (!array[i].patrolNode) {
        snprintf(problem, sizeof problem, "guard %d: there is no memory for its route", i);
        ok = false;
      } else {
        EnterEnemyState(&array[i], ENEMY_PATROL);
      }
    }
  }
  free(pointCounts);
  free(points);
  if (!ok) {
    int all = n;
    FreeEnemies(&array, &all);
    return RefuseEnemyFile(dataName, problem);
  }
  ReportTextAfterData(counterName, &counter, "come after the last guard's number of patrol points");
  ReportTextAfterData(dataName, &data, "come after the last guard's last point");
  *enemies = array;
  *count = n;
  return true;
}

/* ---- routes and paths ----------------------------------------------------- */

/* The cell a coordinate lies in, counted from the map's corner whichever
   side of it the coordinate is (floor, not CellOf's truncation), held within
   the int range. For naming a cell outside the map. */
static int CellCountedFromCorner(float v) {
  const double cell = floor((double)v / (double)TILE_SIZE);
  if (cell >= 2147483647.0) return 2147483647;
  if (cell <= -2147483648.0) return -2147483647 - 1;
  return (int)cell;
}

bool CheckEnemyRoutes(const Enemy *enemies, int count, const TileMap *map, const char *dataName) {
  if (enemies == nullptr || map == nullptr) return true;
  for (int i = 0; i < count; ++i) {
    const PatrolNode *node = enemies[i].patrolNode;
    while (node && node->prev) node = node->prev;
    for (int k = 0; node; node = node->next, ++k) {
      const int column = CellCountedFromCorner(node->x), row = CellCountedFromCorner(node->y);
      const Tile *tile = TileAt(map, column, row);
      if (tile != nullptr && tile->type != TILE_BUILDING) continue;
      char problem[240];
      if (tile == nullptr)
        snprintf(problem, sizeof problem,
                 "guard %d: point %d (%g, %g) lies outside the map, in cell (%d, %d); the map's "
                 "cells are (0, 0) to (%d, %d)",
                 i, k, node->x, node->y, column, row, map->width - 1, map->height - 1);
      else
        snprintf(problem, sizeof problem,
                 "guard %d: point %d (%g, %g) lies inside building cell (%d, %d)", i, k, node->x,
                 node->y, column, row);
      return RefuseEnemyFile(dataName, problem);
    }
  }
  return true;
}

/* Links n points into the guard's route: patrolNode at the first, which is
   also startX/Y; the facing is the unit vector from the first point to the
   second (0, 0 for a single point or two equal ones). Used by the loader. */
void BuildPatrolRoute(Enemy *enemy, int n, const float *points) {
  enemy->patrolNode = nullptr;
  PatrolNode *previous = nullptr;
  for (int i = 0; i < n; ++i) {
    PatrolNode *node = (PatrolNode *)malloc(sizeof(PatrolNode));
    if (!node) {
      /* Give back what was linked so far: the guard has no route. */
      PatrolNode *head = enemy->patrolNode;
      while (head) {
        PatrolNode *next = head->next;
        free(head);
        head = next;
      }
      enemy->patrolNode = nullptr;
      return;
    }
    node->x = points[2 * i];
    node->y = points[2 * i + 1];
    node->next = nullptr;
    node->prev = previous;
    if (previous) previous->next = node;
    else enemy->patrolNode = node;
    previous = node;
  }
  if (n < 1) return;
  enemy->startX = points[0];
  enemy->startY = points[1];
  enemy->facingX = 0.0f;
  enemy->facingY = 0.0f;
  if (n > 1) {
    /* In double: the difference of two far-apart floats, or its square,
       can overflow a float, and the square of a tiny one can vanish. */
    const double dx = (double)points[2] - (double)points[0];
    const double dy = (double)points[3] - (double)points[1];
    const double length = sqrt(dx * dx + dy * dy);
    if (length > 0.0) {
      enemy->facingX = (float)(dx / length);
      enemy->facingY = (float)(dy / length);
    }
  }
}

/* Gives every guard's path room for roomTiles tiles (at least one, the
   single tile a guard walks home on when no path is found), all from one
   block that the first guard's path begins: guard i's room is the block's
   tiles i * roomTiles onward. A block already as large is kept; a larger
   one keeps each path's tiles. When no block can be had the paths keep
   what they had (a guard without room searches and patrols but never
   follows a path). Called by the mission load once the map and the guards
   are read, with the room PathRoomForMap gives. */
void ReserveEnemyPaths(Enemy *enemies, int count, int roomTiles) {
  if (!enemies || count <= 0) return;
  if (roomTiles < 1) roomTiles = 1;
  const int had = enemies[0].path.tiles ? enemies[0].path.capacity : 0;
  if (had >= roomTiles) return;
  Tile *block =
      (Tile *)realloc(enemies[0].path.tiles, sizeof(Tile) * (size_t)count * (size_t)roomTiles);
  if (!block) return;
  /* the last guard's tiles first, so that none is overwritten before it moved */
  for (int i = count - 1; i >= 0; --i) {
    EnemyPath *path = &enemies[i].path;
    if (path->count > roomTiles) path->count = roomTiles;
    if (had > 0 && path->count > 0)
      memmove(block + (size_t)i * roomTiles, block + (size_t)i * had,
              sizeof(Tile) * (size_t)path->count);
    else path->count = 0;
    path->tiles = block + (size_t)i * roomTiles;
    path->capacity = roomTiles;
  }
}

/* ---- set-up and release --------------------------------------------------- */

/* The tile (column, row) under a world point, truncating toward zero. */
static void TileOfPoint(float x, float y, int *column, int *row) {
  *column = CellOf(x);
  *row = CellOf(y);
}

/* Per-run set-up of one guard (the route, state and facing stay as they
   are). Called by the mission init for every guard. */
void InitEnemy(Enemy *enemy, Player *player) {
  GameObject *body = &enemy->object;
  body->x = enemy->startX;
  body->y = enemy->startY;
  body->scaleX = ENEMY_SIZE;
  body->scaleY = ENEMY_SIZE;
  body->radius = ENEMY_POINT_REACH;
  body->texOffsetU = 0.5f;
  body->texOffsetV = 0.0f;
  body->transparency = 1.0f;
  enemy->stateTimer = 0.0;
  enemy->patrolForward = 1;
  enemy->pathPlanned = false;
  enemy->pathHomeWanted = false;
  enemy->alertLatch = 0;
  enemy->playerKnown = 0;
  enemy->seesPlayer = 0;
  enemy->isTarget = 0;
  enemy->player = player;
  enemy->noticeX = enemy->startX;
  enemy->noticeY = enemy->startY;
  enemy->noticesPlayer = 1;
  enemy->alertCause = ALERT_CAUSE_NONE;
  enemy->bodyFound = 0;

  /* The guard knows no better place for the player than its own tile, and
     walks first to its route's second point. */
  TileOfPoint(body->x, body->y, &enemy->lastSeenCol, &enemy->lastSeenRow);
  const PatrolNode *second = enemy->patrolNode ? enemy->patrolNode->next : nullptr;
  enemy->targetX = second ? second->x : enemy->startX;
  enemy->targetY = second ? second->y : enemy->startY;

  GameObject *cone = &enemy->cone.object;
  cone->texOffsetU = 0.0f;
  cone->texOffsetV = 0.0f;
  cone->transparency = 1.0f;

  InitBullet(&enemy->bullet, enemy->bullet.object.archetype, enemy->startX, enemy->startY);
}

/* Frees every guard's route (each node once: back from patrolNode to the
   first node, then forward along next), the path pool the guards share
   (begun by the first guard's path), then the array; the line of paths
   waiting for a search turn is forgotten with them. Called by the mission
   unload and by the loader on a refused file. */
void FreeEnemies(Enemy **enemies, int *count) {
  if (!enemies) return;
  Enemy *array = *enemies;
  int n = count ? *count : 0;
  if (array) {
    for (int i = 0; i < n; ++i) {
      Enemy *enemy = &array[i];
      PatrolNode *node = enemy->patrolNode;
      while (node && node->prev) node = node->prev;
      while (node) {
        PatrolNode *next = node->next;
        free(node);
        node = next;
      }
      enemy->patrolNode = nullptr;
      enemy->player = nullptr;
      if (i == 0) free(enemy->path.tiles); /* the guards' one path pool */
      enemy->path.tiles = nullptr;
      enemy->path.count = 0;
      enemy->path.capacity = 0;
    }
    free(array);
    ResetPathSearchTurns();
  }
  *enemies = nullptr;
  if (count) *count = 0;
}
