/*******************************************************************************
 * Enemy.h - Vexlor: the guards' records, their files and their set-up
 *
 * Owns:   EnemyState and the one way into a state (EnterEnemyState),
 *         PatrolNode, VisionCone, EnemyPath, the alert causes, GuardAlert (the alert the
 *         guards of a mission share; the mission holds it), GuardTally (what
 *         the guards of a mission went through: detections, alerts, stuns,
 *         deaths; the mission holds it too), Enemy, the guard
 *         gunshot sound, the enemy file readers, the check of the routes against the map,
 *         the patrol route builder,
 *         the per-run set-up and the release.
 * Needs:  GameObject, Shot, TileMap (paths hold tile copies;
 *         the cells a route keeps to), Player, Audio,
 *         GameStates (refusing a broken file).
 * Sections: states and constants, records, entering a state, shared sound,
 *           loading, set-up and release.
 ******************************************************************************/
#ifndef VEXLOR_ENEMY_H
#define VEXLOR_ENEMY_H

#include <stddef.h>

#include "shell/Audio.h"
#include "shell/GameObject.h"
#include "shell/Shot.h"
#include "world/Player.h"
#include "world/TileMap.h"

/* ---- states and constants ------------------------------------------------- */

/* By value: the missions, the items and the drawing test them. */
typedef int EnemyState;
enum {
  ENEMY_STUNNED = 0, /* hit by a flashbang; stands, then resumes previousState */
  ENEMY_PATROL = 1,  /* walks its route back and forth                        */
  ENEMY_ALERTED = 2, /* has just detected the player; turns toward him        */
  ENEMY_CHASE = 3,   /* shoots a visible player, else follows a path to him   */
  ENEMY_SEARCH = 4,  /* looks left and right, then walks back to its route    */
  ENEMY_RETURN = 5,  /* walks back to its route at once                       */
  ENEMY_DEAD = 6     /* killed; fades to a faint body that stays              */
};

constexpr int ENEMY_RAY_COUNT = 180;       /* rays (and drawn strips) of a cone */
constexpr int ENEMY_FILE_MAX_COUNT = 1000; /* guards or points a file may announce */
constexpr float ENEMY_SIZE = 60.0f;
constexpr float ENEMY_TARGET_SIZE = 75.0f;
constexpr float ENEMY_POINT_REACH = 25.0f; /* object.radius: patrol point reached */

/* What a guard's cone covers: every point within reach of the guard and
   within halfAngle of its facing, up to the first wall. The one description
   of a cone: the fan of rays is built from it, the detection and the chase
   read that fan, and the fan is what is drawn. */
struct ConeShape {
  float halfAngle; /* radians either side of the facing */
  float reach;     /* world units from the guard        */
};
/* An ordinary guard: a quarter turn wide (45 degrees either side), 350
   units long; mission 1's target sees as wide, but 650 units far. */
constexpr ConeShape ENEMY_GUARD_CONE = {0.785398163f, 350.0f};
constexpr ConeShape ENEMY_TARGET_CONE = {0.785398163f, 650.0f};

/* A killed guard fades to this transparency and lies there for the rest of
   the run: his colleagues find the body, so the player sees it too. */
constexpr float ENEMY_BODY_TRANSPARENCY = 0.45f;

/* What put a guard on alert last (kept until the next alert; the trace
   names it). */
typedef int AlertCause;
enum {
  ALERT_CAUSE_NONE = 0,   /* never alerted in this run                     */
  ALERT_CAUSE_SIGHT = 1,  /* the player in its cone, or bodies touching    */
  ALERT_CAUSE_SPRINT = 2, /* the player's noise ring                       */
  ALERT_CAUSE_SHOT = 3,   /* the player's gunshot                          */
  ALERT_CAUSE_BLAST = 4,  /* an explosive shot's blast                     */
  ALERT_CAUSE_BODY = 5    /* a fallen colleague in its cone                */
};

/* ---- records -------------------------------------------------------------- */

/* The alert the guards of one mission share: every alerted guard counts on
   the same counter, and the first to find it full leaves the alert for all
   of them; chasing guards plan their paths again on one shared deadline.
   The mission holds it; each guard reaches it through enemy->alert. */
struct GuardAlert {
  float count;        /* counts up, one a frame for each alerted guard      */
  unsigned char seen; /* an alerted guard saw the player during this alert  */
  double replanTime;  /* when chasing guards plan their paths anew (game time) */
};

/* What befell the guards of one mission: a detection is a guard put on
   alert for the player (seen, touched, his sprint or his gunshot heard:
   counted by the detection), an alert entered is ENEMY_ALERTED entered for
   any cause (the player, a blast, a fallen colleague; not a stunned guard
   waking back into its alert), a stun ENEMY_STUNNED entered, a kill
   ENEMY_DEAD entered (targetKills: of those, mission 1's target); the last
   three are counted by EnterEnemyState. The mission holds it and clears it
   at its start; each guard reaches it through enemy->tally (null: nothing
   is counted). */
struct GuardTally {
  int detections;
  int stuns;
  int kills;
  int targetKills;
  int alertsEntered;
};

/* One point of a patrol route: a doubly linked list, not circular, owned by
   its guard. */
struct PatrolNode {
  float x, y;
  PatrolNode *next; /* null for the last point  */
  PatrolNode *prev; /* null for the first point */
};

/* A guard's view as built this frame (UpdateVisionCone): a fan of
   ENEMY_RAY_COUNT rays from the guard, evenly spread from -halfAngle to
   +halfAngle of its facing, each as long as the shape's reach or cut short
   by the first wall. The detection reads the rays' lengths; the drawing
   shows a strip along each. object is not drawn itself: its archetype and
   transparency are the strips'. */
struct VisionCone {
  GameObject object;
  ConeShape shape;                        /* the shape the fan was built with    */
  float originX, originY;                 /* the guard's position then           */
  float facingX, facingY;                 /* and its facing                      */
  float rayLengths[ENEMY_RAY_COUNT];      /* from the first ray (-halfAngle) on  */
  TRMtx33 rayTransforms[ENEMY_RAY_COUNT]; /* the strip along each ray            */
  bool raysCast; /* the rays and strips are this frame's (false: left out, the fan
                    being far from the player and the screen; see Vision.h) */
};

/* A path over the grid: copies of tiles, from the guard's own tile to the
   destination. The room is the guard's share of one pool that all the
   guards of an array share (ReserveEnemyPaths, when the mission loads), as
   long as the longest path the map can hold, so searching never allocates. */
struct EnemyPath {
  Tile *tiles; /* the guard's share of the pool (the array's first guard's
                     share begins the pool, which FreeEnemies releases) */
  int count;
  int capacity;
  long turnAsked; /* the search turns' frame this path last asked in (0: not
                     waiting for a turn; see PathSearch.h) */
};

struct Enemy {
  GameObject object;            /* the body; radius = patrol reach (25)         */
  float facingX, facingY;       /* where the guard looks and walks: a unit vector */
  float startX, startY;         /* the route's first point                      */
  Player *player;               /* the mission's player; not owned              */
  int lastSeenCol, lastSeenRow; /* tile where the player was last known       */
  double stateTimer;            /* seconds, used by the states                  */
  float targetX, targetY;       /* the patrol point walked to                   */
  PatrolNode *patrolNode;       /* last reached point of the route (owned)      */
  EnemyState state;
  EnemyState previousState; /* saved on detection and on a stun             */
  VisionCone cone;
  Bullet bullet;               /* the guard's single shot; shotTimer = fire cooldown */
  unsigned char patrolForward; /* 1 toward next nodes, 0 toward prev nodes    */
  bool pathPlanned;            /* chase: the path to the last known tile is
                                  planned (false: plan it at the next step)   */
  bool pathHomeWanted;         /* search and return: plan the way home at the
                                  next step                                   */
  unsigned char alertLatch;    /* set on detection; blocks a new one until the
                                  guard searches, goes home or patrols again  */
  unsigned char playerKnown;   /* a chasing guard keeps updating the last known tile */
  unsigned char seesPlayer;    /* its cone (or its touch) held the player this
                                  frame: the detection, the alert or the chase */
  EnemyPath path;
  int pathCursor;         /* index into path; path.count = past the end   */
  TileMap *map;           /* the mission's map, read afresh at every use  */
  GuardAlert *alert;      /* the mission's shared alert; not owned         */
  GuardTally *tally;      /* the mission's count of the guards' events; not
                             owned, null for none                         */
  unsigned char isTarget; /* mission 1's target                           */
  /* What the alert turns toward: the player (seen, touched or heard, his
     sprint and his gunshot alike) or a still point (a blast, a fallen
     colleague), and why it was raised. */
  float noticeX, noticeY;      /* the still point                          */
  unsigned char noticesPlayer; /* the alert turns toward the player        */
  AlertCause alertCause;
  unsigned char bodyFound; /* dead: a colleague has found the body, which
                              alerts nobody again                        */
};

/* ---- entering a state ----------------------------------------------------- */

/* Puts the guard in state, resetting what that state needs on entry and
   keeping the rest; every change of a guard's state goes through here.
     waking (leaving ENEMY_STUNNED for the saved previousState): stateTimer 0;
       the state resumes with its latch, path and plans as they were.
     ENEMY_STUNNED: previousState = the state left, stateTimer 0.
     ENEMY_ALERTED: previousState = the state left, alertLatch 1 (stateTimer
       kept: the alert does not read it); the caller sets what it noticed
       (noticesPlayer or the notice point, and the cause).
     ENEMY_CHASE: stateTimer 0, no path planned, no way home wanted.
     ENEMY_SEARCH: stateTimer 0, no path planned, no way home wanted, the
       latch let go: a searching guard sees and hears as on patrol, whether
       its chase lost the player or its alert found nobody.
     ENEMY_RETURN: stateTimer 0, the latch let go (a guard going home sees
       and hears as on patrol); the way home is wanted when the chase had
       its path planned (otherwise the guard stands until its walk home is
       due and walks out what is left of its path).
     ENEMY_PATROL: alertLatch 0, and stateTimer 0 unless the guard comes
       straight from an alert (the patrol reads no timer).
     ENEMY_DEAD: the body not found yet.
   An alert, a stun or a death entered is counted in enemy->tally, when the
   guard has one.
   Called by the guards' steps, the detection, the flashbang's stun, the
   shot's kills, the loader and the mission frame. */
void EnterEnemyState(Enemy *enemy, EnemyState state);

/* ---- shared sound --------------------------------------------------------- */
extern Sound *gEnemyShotSound; /* "lol.ogg" */

/* ---- loading -------------------------------------------------------------- */

/* Reads the counter file (N, then N point counts) and the data file (every
   guard's points as x y) into a new array of N guards, each on patrol with
   its route built and the table's ARCH_ENEMY, ARCH_VISION_CONE and
   ARCH_BULLET archetypes, and creates the gunshot sound. A file that cannot
   be opened, or is larger than FILE_TEXT_GUARDS_LARGEST, prints "YOU CANNOT
   OPEN FILE!" and ends the game; so does a file that is broken (a count
   that is not a number, negative or over 1000, a point count below 2, a
   data file that ends early or holds a coordinate that is not a number or
   is out of range, a route whose first two points coincide), after one line
   on standard error naming the file and the guard and quoting the file's
   own text. Then *count is 0 and *enemies null. Text after the data is told
   in one line naming the file and its line, and ignored. Returns true when
   the guards were read. Called by the mission load after the map. */
bool LoadEnemies(Enemy **enemies, Archetype *table, int *count, const char *counterPath,
                 const char *dataPath);

/* As LoadEnemies on both files' text already in memory (the names are what
   messages name). Creates no sound. Used by LoadEnemies and by the tests and
   fuzzers of the reader. */
bool LoadEnemiesFromText(Enemy **enemies, Archetype *table, int *count, const char *counterName,
                         const char *counterText, size_t counterLength, const char *dataName,
                         const char *dataText, size_t dataLength);

/* Refuses guards that would stand in a wall: a route point inside a
   building cell or outside the map (a guard there sees and shoots out of
   the wall while the player's shots stop in it). Like a broken guard file:
   "YOU CANNOT OPEN FILE!", then one line naming the data file, the guard,
   the point and the cell, and the game ends. Returns true when every point
   lies on the map's open ground. Called by the mission load once the map
   and the guards are read. */
bool CheckEnemyRoutes(const Enemy *enemies, int count, const TileMap *map, const char *dataName);

/* Builds the guard's route from n points (x, y pairs): patrolNode at the
   first, startX/Y its point, the facing (facingX, facingY) the unit vector
   from the first point to the second. Used by the loader. */
void BuildPatrolRoute(Enemy *enemy, int n, const float *points);

/* Gives every guard's path room for roomTiles tiles, all of them from one
   block (count x roomTiles tiles) held by the first guard's path. The
   mission load sizes the room with PathRoomForMap once the map and the
   guards are read; called again with more room, the block grows and the
   paths keep their tiles. */
void ReserveEnemyPaths(Enemy *enemies, int count, int roomTiles);

/* ---- set-up and release --------------------------------------------------- */

/* Per-run set-up of one guard: at the start of its route, 60 x 60, state,
   facing and route as they are, no path planned or wanted, latch free, last
   known tile its own, not seeing the player, patrol target the route's
   second point, never alerted (no cause, no notice point but its start),
   its body (once dead) not found, cone strips
   opaque (their own faintness shows), shot resting. Called by the mission init for every guard,
   which then stores the map in enemy->map, its shared alert (cleared
   with ResetGuardAlert) in enemy->alert and its tally in enemy->tally. */
void InitEnemy(Enemy *enemy, Player *player);

/* Frees every guard's route (once, from its first node), the guards' one
   path pool, then the array; *count becomes 0; the paths waiting for a
   search turn are forgotten. Safe on null. Called by the mission unload. */
void FreeEnemies(Enemy **enemies, int *count);

#endif
