// MapCheckGuards.cpp -- the guards' patrol routes and how the guards walk them.
//
// Owns:  the guards' set-up as a mission gives it them, their simulated
//        patrols (the game's own patrol step, frame by frame at the game's
//        fixed step) and the route rules: every point inside the map with
//        room around it, the whole walk over open cells, every point reached
//        in turn.
// Needs: MapCheck.h, the game's Enemy (set-up) and EnemyBehaviour (the
//        patrol step), MapCheckLayout.cpp, MapCheckVision.cpp (the probe
//        player), MapCheckMain.cpp (problem list).
// Sections: set-up -- patrol walk -- route rules.
//
// The game's guard reader has already refused a route of fewer than two
// points or whose first two points coincide.
#include "MapCheck.h"

#include <cmath>

#include "enemies/EnemyBehaviour.h"

// --- set-up -----------------------------------------------------------------

// True for the target of a mission that has one (mission 1): its last guard.
bool IsTargetGuard(const CheckMission &mission, int guard) {
  return mission.config->hasTarget && guard == mission.guardCount - 1;
}

// Gives every guard its per-run set-up, as the mission init does (InitEnemy,
// then the mission's map), and marks mission 1's target as that mission's
// update does every frame: the target flag (its farther cone) and its size.
// Called by the main step once the files are read.
void SetUpGuards(CheckMission *mission) {
  for (int g = 0; g < mission->guardCount; ++g) {
    Enemy *guard = &mission->guards[g];
    InitEnemy(guard, ProbePlayer());
    guard->map = &mission->map;
    if (IsTargetGuard(*mission, g)) {
      guard->isTarget = 1;
      guard->object.texOffsetU = 0.0f;
      guard->object.scaleX = ENEMY_TARGET_SIZE;
      guard->object.scaleY = ENEMY_TARGET_SIZE;
    }
  }
}

// --- patrol walk ------------------------------------------------------------

// The pose of a guard record.
static GuardPose PoseOf(const Enemy &guard) {
  return {guard.object.x, guard.object.y, guard.facingX, guard.facingY};
}

// The guard's pose at the start of each of the first frames of a mission,
// before that frame's patrol step. The walk runs on a copy of the guard's
// record: the patrol step only reads the route it shares. Used by the sight
// checks.
std::vector<GuardPose> SimulatePatrol(const Enemy &guard, int frames) {
  std::vector<GuardPose> poses;
  poses.reserve(frames);
  Enemy walker = guard;
  walker.player = nullptr; /* the probe player stands nowhere in its way */
  for (int f = 0; f < frames; ++f) {
    poses.push_back(PoseOf(walker));
    EnemyPatrol(&walker);
  }
  return poses;
}

// --- route rules ------------------------------------------------------------

// The first building or objective cell the square of half side `room`
// around (x, y) touches, if any.
static bool FindBlockedCell(const TileMap &map, double x, double y, double room, int *column,
                            int *row) {
  for (int r = CellOf(y - room); r <= CellOf(y + room); ++r) {
    for (int c = CellOf(x - room); c <= CellOf(x + room); ++c) {
      const int type = TypeAt(map, c, r);
      if (type == TILE_BUILDING || type == TILE_OBJECTIVE || x - room < 0.0 || y - room < 0.0) {
        *column = c;
        *row = r;
        return true;
      }
    }
  }
  return false;
}

// Half the side of the body box the guard's update gives it (half its drawn
// size: 30 x 30, the target's 37.5 x 37.5), kept off walls while walking.
static double BodyHalfSide(const Enemy &guard) { return guard.object.scaleX / 4.0; }

// The index of a point in its route.
static int IndexOfPoint(const PatrolNode *node) {
  int index = 0;
  for (; node && node->prev; node = node->prev) {
    ++index;
  }
  return index;
}

// Checks every guard's route: room at each point, and a walk of two full
// rounds that stays on open cells and keeps reaching its points. Called by
// the command's main step.
void CheckGuardRoutes(const CheckMission &mission) {
  const TileMap &map = mission.map;
  const int count = mission.guardCount;
  for (int g = 0; g < count; ++g) {
    const Enemy &guard = mission.guards[g];
    const std::string name = NameGuard(mission, g);
    double length = 0.0;
    int points = 0;
    for (const PatrolNode *pt = guard.patrolNode; pt; pt = pt->next, ++points) {
      int c = 0, r = 0;
      if (pt->x < 0.0f || pt->y < 0.0f || pt->x >= map.width * TILE_SIZE ||
          pt->y >= map.height * TILE_SIZE) {
        AddProblem("%s has patrol point %d at (%.0f, %.0f), outside the map", name.c_str(), points,
                   pt->x, pt->y);
      } else if (FindBlockedCell(map, pt->x, pt->y, GUARD_POINT_ROOM, &c, &r)) {
        AddProblem("%s has patrol point %d at (%.0f, %.0f) within %.0f units of %s cell (%d, %d)",
                   name.c_str(), points, pt->x, pt->y, GUARD_POINT_ROOM,
                   TypeAt(map, c, r) == TILE_OBJECTIVE ? "objective" : "building", c, r);
      }
      if (pt->prev) {
        length += std::hypot(pt->x - pt->prev->x, pt->y - pt->prev->y);
      }
    }
    // Two full rounds there and back, plus time for the turns.
    const int frames = static_cast<int>(4.0 * length) + 60 * points * 4 + 600;
    Enemy walker = guard;
    walker.player = nullptr; /* nobody in its way but the map */
    int lastReachFrame = 0;
    for (int f = 0; f < frames; ++f) {
      int c = 0, r = 0;
      if (FindBlockedCell(map, walker.object.x, walker.object.y, BodyHalfSide(walker), &c, &r)) {
        AddProblem(
            "%s walks over %s cell (%d, %d) near (%.0f, %.0f), %.1f seconds into its patrol; its route "
            "needs more room there",
            name.c_str(), TypeAt(map, c, r) == TILE_OBJECTIVE ? "objective" : "building", c, r,
            walker.object.x, walker.object.y, f / FRAMES_PER_SECOND);
        break;
      }
      const PatrolNode *before = walker.patrolNode;
      const double fromX = walker.object.x, fromY = walker.object.y;
      EnemyPatrol(&walker);
      // The step the patrol meant (a unit along its new facing): the game
      // keeps guards out of buildings, so a route into one shows as a step
      // cut short.
      const double meantX = fromX + walker.facingX * ENEMY_PATROL_SPEED;
      const double meantY = fromY + walker.facingY * ENEMY_PATROL_SPEED;
      if (std::hypot(walker.object.x - meantX, walker.object.y - meantY) > 1e-3 &&
          FindBlockedCell(map, meantX, meantY, BodyHalfSide(walker), &c, &r)) {
        AddProblem(
            "%s runs into %s cell (%d, %d) near (%.0f, %.0f), %.1f seconds into its patrol; its route "
            "needs more room there",
            name.c_str(), TypeAt(map, c, r) == TILE_OBJECTIVE ? "objective" : "building", c, r,
            fromX, fromY, f / FRAMES_PER_SECOND);
        break;
      }
      if (walker.patrolNode != before) {
        lastReachFrame = f;
      }
      if (f - lastReachFrame > 3 * static_cast<int>(length) + 600) {
        AddProblem("%s circles without reaching its next patrol point after point %d", name.c_str(),
                   IndexOfPoint(walker.patrolNode));
        break;
      }
    }
  }
  if (mission.config->hasTarget && count < 3) {
    AddProblem(
        "mission %d has %d guard%s; the target is the last guard and needs at least two guards before it",
        mission.number, count, count == 1 ? "" : "s");
  }
}
