// MapCheckSniper.cpp -- mission 1: a firing position the player can reach
// unseen, and no shot at the target from off the screen.
//
// Owns:  the search for a spot from which the player can shoot the target:
//        a spot no guard ever notices over the checked time, with a line of
//        fire to the target's walk that a piercing shot gets through (one
//        unbroken run of building cells at most) and the target on screen,
//        reached from the start by a walk that no guard notices at any moment;
//        and the search for a blind shot: a spot the player can stand on from
//        which a normal shot meets the target while the target is wholly off
//        the screen (the game's grid walk decides where a shot stops).
// Needs: MapCheck.h, MapCheckVision.cpp (the game's detection),
//        MapCheckGuards.cpp (the game's patrol walk), MapCheckReach.cpp (the
//        game's collision square), the game's TileMap (cells).
// Sections: time grid -- line of fire -- unseen walk -- firing position --
//           blind shots -- unseen ways.
//
// The walk is searched over space and time: positions 10 units apart, one
// move to a neighbour or a wait every 6 frames (a walking player covers 11.5
// units in that time, so the search never asks for more speed than the game
// gives). A position counts as noticed in a step when a guard notices it at
// the step's first or middle frame.
#include "MapCheck.h"

#include <algorithm>
#include <cmath>

#include "missions/ShotResolution.h"
#include "shell/ScreenSize.h"
#include "world/GridRay.h"

namespace {

constexpr double SNIPER_GRID = 10.0;
constexpr int SNIPER_FRAMES_PER_STEP = 6;
constexpr double SNIPER_SECONDS = 90.0;
constexpr double SNIPER_SCREEN_HALF_X = 600.0;  // the target must be on screen to aim at it
constexpr double SNIPER_SCREEN_HALF_Y = 330.0;
constexpr double SNIPER_LINE_STEP = 5.0;
constexpr float SNIPER_NOTICE_REACH = ENEMY_GUARD_CONE.reach + 30.0f;  // beyond its cone
constexpr float SNIPER_NOTICE_REACH_TARGET = ENEMY_TARGET_CONE.reach + 40.0f;

// --- time grid ---------------------------------------------------------------

struct TimeGrid {
  double originX = 0.0, originY = 0.0;
  int minI = 0, minJ = 0, countI = 0, countJ = 0;
  std::vector<char> isFree;
};

// Lays the 10-unit grid over the map from the start and marks where the
// collision square fits. Used by SearchUnseenWalk.
TimeGrid BuildTimeGrid(const TileMap &map, double startX, double startY) {
  TimeGrid grid;
  grid.originX = startX;
  grid.originY = startY;
  grid.minI = -static_cast<int>(std::floor(startX / SNIPER_GRID));
  grid.minJ = -static_cast<int>(std::floor(startY / SNIPER_GRID));
  grid.countI =
      static_cast<int>(std::floor((map.width * TILE_SIZE - startX) / SNIPER_GRID)) - grid.minI + 1;
  grid.countJ =
      static_cast<int>(std::floor((map.height * TILE_SIZE - startY) / SNIPER_GRID)) - grid.minJ + 1;
  grid.isFree.assign(static_cast<size_t>(grid.countI) * grid.countJ, 0);
  for (int j = 0; j < grid.countJ; ++j) {
    for (int i = 0; i < grid.countI; ++i) {
      grid.isFree[j * grid.countI + i] = IsPlayerSpotFree(
          map, startX + (i + grid.minI) * SNIPER_GRID, startY + (j + grid.minJ) * SNIPER_GRID);
    }
  }
  return grid;
}

// World position of a grid column or row.
double GridX(const TimeGrid &grid, int i) { return grid.originX + (i + grid.minI) * SNIPER_GRID; }
double GridY(const TimeGrid &grid, int j) { return grid.originY + (j + grid.minJ) * SNIPER_GRID; }

// Marks every free grid position the posed viewer notices. Only positions
// within the reach of its cone are asked (hearing reaches far less).
void MarkNoticed(const TimeGrid &grid, Enemy *viewer, std::vector<char> *noticed) {
  const float reach = viewer->isTarget ? SNIPER_NOTICE_REACH_TARGET : SNIPER_NOTICE_REACH;
  const float x = viewer->object.x, y = viewer->object.y;
  const int i0 = std::max(
      0, static_cast<int>(std::floor((x - reach - grid.originX) / SNIPER_GRID)) - grid.minI);
  const int i1 =
      std::min(grid.countI - 1,
               static_cast<int>(std::ceil((x + reach - grid.originX) / SNIPER_GRID)) - grid.minI);
  const int j0 = std::max(
      0, static_cast<int>(std::floor((y - reach - grid.originY) / SNIPER_GRID)) - grid.minJ);
  const int j1 =
      std::min(grid.countJ - 1,
               static_cast<int>(std::ceil((y + reach - grid.originY) / SNIPER_GRID)) - grid.minJ);
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      const int node = j * grid.countI + i;
      if (!grid.isFree[node] || (*noticed)[node]) {
        continue;
      }
      bool heard = false;
      if (NoticesPoint(viewer, static_cast<float>(GridX(grid, i)),
                       static_cast<float>(GridY(grid, j)), &heard)) {
        (*noticed)[node] = 1;
      }
    }
  }
}

// --- line of fire --------------------------------------------------------------

// Counts the unbroken runs of building cells a shot from (ax, ay) to (bx, by)
// passes through, looking at the cell under the shot every few units.
int CountWallRuns(const TileMap &map, double ax, double ay, double bx, double by) {
  const double length = std::hypot(bx - ax, by - ay);
  const int steps = static_cast<int>(length / SNIPER_LINE_STEP) + 1;
  int runs = 0;
  bool inWall = false;
  for (int s = 0; s <= steps; ++s) {
    const double t = static_cast<double>(s) / steps;
    const bool wall = IsBuildingCell(&map, CellOf(static_cast<float>(ax + (bx - ax) * t)),
                                     CellOf(static_cast<float>(ay + (by - ay) * t)));
    if (wall && !inWall) {
      ++runs;
    }
    inWall = wall;
  }
  return runs;
}

// --- unseen walk ---------------------------------------------------------------

// The positions a careful player reaches from the start without ever being
// noticed, with the step each is first reached, and the positions some guard
// notices at some checked moment.
struct UnseenWalk {
  TimeGrid grid;
  std::vector<char> everNoticed;
  std::vector<int> firstStep;  // -1 where never reached unseen
  std::vector<std::vector<GuardPose>> walks;
  std::vector<Enemy> viewers;  // one copy of each guard's record, posed for each question
  int frames = 0;
};

// Searches the unseen walk over the given seconds. Returns false when the
// guards or the start leave nothing to search (reported by other checks).
bool SearchUnseenWalk(const CheckMission &mission, double seconds, UnseenWalk *walk) {
  const TileMap &map = mission.map;
  const int count = mission.guardCount;
  int column = 0, row = 0;
  if (!FindStart(map, &column, &row)) {
    return false;
  }
  const Tile *start = TileAt(&map, column, row);
  walk->grid = BuildTimeGrid(map, start->centreX, start->centreY);
  const TimeGrid &grid = walk->grid;
  const int steps = static_cast<int>(seconds * FRAMES_PER_SECOND) / SNIPER_FRAMES_PER_STEP;
  walk->frames = steps * SNIPER_FRAMES_PER_STEP + SNIPER_FRAMES_PER_STEP;
  walk->viewers.assign(mission.guards, mission.guards + count);
  for (int g = 0; g < count; ++g) {
    walk->walks.push_back(SimulatePatrol(mission.guards[g], walk->frames));
  }
  const size_t nodes = grid.isFree.size();
  walk->everNoticed.assign(nodes, 0);
  walk->firstStep.assign(nodes, -1);
  std::vector<char> reached(nodes, 0), noticed(nodes, 0), next(nodes, 0);
  const int startNode = (0 - grid.minJ) * grid.countI + (0 - grid.minI);
  if (!grid.isFree[startNode]) {
    return false;
  }
  reached[startNode] = 1;
  walk->firstStep[startNode] = 0;
  for (int t = 1; t <= steps; ++t) {
    std::fill(noticed.begin(), noticed.end(), 0);
    for (int g = 0; g < count; ++g) {
      for (int half = 0; half < 2; ++half) {
        PoseViewer(&walk->viewers[g],
                   walk->walks[g][t * SNIPER_FRAMES_PER_STEP + half * SNIPER_FRAMES_PER_STEP / 2]);
        MarkNoticed(grid, &walk->viewers[g], &noticed);
      }
    }
    std::fill(next.begin(), next.end(), 0);
    for (int j = 0; j < grid.countJ; ++j) {
      for (int i = 0; i < grid.countI; ++i) {
        const int node = j * grid.countI + i;
        if (noticed[node]) {
          walk->everNoticed[node] = 1;
        }
        if (!reached[node]) {
          continue;
        }
        for (int dj = -1; dj <= 1; ++dj) {
          for (int di = -1; di <= 1; ++di) {
            const int ni = i + di, nj = j + dj;
            if (ni < 0 || nj < 0 || ni >= grid.countI || nj >= grid.countJ) continue;
            const int to = nj * grid.countI + ni;
            if (!grid.isFree[to] || noticed[to] || !grid.isFree[j * grid.countI + ni] ||
                !grid.isFree[nj * grid.countI + i]) {
              continue;
            }
            next[to] = 1;
            if (walk->firstStep[to] < 0) {
              walk->firstStep[to] = t;
            }
          }
        }
      }
    }
    reached.swap(next);
  }
  return true;
}

// Earliest step at which a position strictly within radius of (x, y) is
// reached unseen, or -1.
int FirstStepNear(const UnseenWalk &walk, double x, double y, double radius) {
  const TimeGrid &grid = walk.grid;
  int best = -1;
  for (int j = 0; j < grid.countJ; ++j) {
    for (int i = 0; i < grid.countI; ++i) {
      const int step = walk.firstStep[j * grid.countI + i];
      const double dx = GridX(grid, i) - x, dy = GridY(grid, j) - y;
      if (step >= 0 && dx * dx + dy * dy < radius * radius && (best < 0 || step < best)) {
        best = step;
      }
    }
  }
  return best;
}

}  // namespace

// --- firing position ---------------------------------------------------------------

// Checks that mission 1 offers a firing position on the target that a
// careful player reaches without being noticed. Called by the main step.
void CheckFiringPosition(const CheckMission &mission) {
  const TileMap &map = mission.map;
  const int count = mission.guardCount;
  UnseenWalk walk;
  if (count == 0 || !SearchUnseenWalk(mission, SNIPER_SECONDS, &walk)) {
    return;
  }
  const TimeGrid &grid = walk.grid;
  const std::vector<GuardPose> &target = walk.walks[count - 1];
  bool foundPiercing = false;
  double spotX = 0.0, spotY = 0.0;
  for (int j = 0; j < grid.countJ; ++j) {
    for (int i = 0; i < grid.countI; ++i) {
      const int node = j * grid.countI + i;
      if (walk.firstStep[node] < 0 || walk.everNoticed[node]) {
        continue;
      }
      const double px = GridX(grid, i), py = GridY(grid, j);
      for (int f = 0; f < walk.frames; f += 30) {
        const double qx = target[f].x, qy = target[f].y;
        if (std::fabs(qx - px) > SNIPER_SCREEN_HALF_X ||
            std::fabs(qy - py) > SNIPER_SCREEN_HALF_Y) {
          continue;
        }
        const int runs = CountWallRuns(map, px, py, qx, qy);
        if (runs == 0) {
          AddNote(
              "the player can reach the firing position (%.0f, %.0f) unseen and shoot the target at "
              "(%.0f, %.0f) with a normal shot",
              px, py, qx, qy);
          return;
        }
        if (runs == 1 && !foundPiercing) {
          foundPiercing = true;
          spotX = px, spotY = py;
        }
      }
    }
  }
  if (foundPiercing) {
    AddNote(
        "the player can reach the firing position (%.0f, %.0f) unseen; the target is behind one wall there, "
        "in reach of a piercing shot",
        spotX, spotY);
    return;
  }
  AddProblem(
      "the target (guard %d) offers no firing position: no spot that no guard ever notices, reached "
      "unseen from the start within %.0f seconds, has the target on screen behind at most one wall",
      count - 1, SNIPER_SECONDS);
}

// --- blind shots ---------------------------------------------------------------------

namespace {

constexpr double BLIND_SPOT_GRID = 25.0;     // player spots tried, this far apart
constexpr int BLIND_POSE_FRAMES = 6;         // the target's walk, a pose every 6 frames
constexpr double BLIND_POSE_ROUNDING = 5.0;  // poses this near count as one

// Whether a normal shot fired from (px, py) at a body centred on (qx, qy)
// meets it before any building stops the shot: the shot's square meets the
// body's when the shot's way passes within the two half sides of its
// centre, so the ways aimed at the centre and at points that far to either
// side (and halfway) are walked, by the game's own grid walk that stops the
// shot at the first building its way enters.
bool ShotReachesBody(const TileMap &map, double px, double py, double qx, double qy, double half) {
  const double dx = qx - px, dy = qy - py;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return true;
  const double nx = -dy / length, ny = dx / length;
  const double side = half + PLAYER_SHOT_HALF - 1.0;  // a hair inside the touch
  for (double o : {0.0, -0.5 * side, 0.5 * side, -side, side}) {
    if (!WalkGridSegment(&map, static_cast<float>(px), static_cast<float>(py),
                         static_cast<float>(qx + nx * o), static_cast<float>(qy + ny * o),
                         nullptr)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Checks that no spot the player can stand on gives a normal shot at the
// target while the target is wholly off the screen seen from there (the
// camera is on the player): a target on his walk can only be shot by a
// player who sees him. Called by the main step for mission 1.
void CheckNoBlindShots(const CheckMission &mission) {
  const int count = mission.guardCount;
  if (count == 0) return;
  const TileMap &map = mission.map;
  const Enemy &target = mission.guards[count - 1];
  const double half = target.object.scaleX * 0.25;  // the body's hit box
  const double offX = SCREEN_WIDTH * 0.5 + target.object.scaleX * 0.5;
  const double offY = SCREEN_HEIGHT * 0.5 + target.object.scaleY * 0.5;
  const int frames = static_cast<int>(SNIPER_SECONDS * FRAMES_PER_SECOND);
  const std::vector<GuardPose> walk = SimulatePatrol(target, frames);
  std::vector<std::pair<double, double>> poses;
  for (int f = 0; f < frames; f += BLIND_POSE_FRAMES) {
    const double x = std::round(walk[f].x / BLIND_POSE_ROUNDING) * BLIND_POSE_ROUNDING;
    const double y = std::round(walk[f].y / BLIND_POSE_ROUNDING) * BLIND_POSE_ROUNDING;
    if (std::find(poses.begin(), poses.end(), std::make_pair(x, y)) == poses.end())
      poses.emplace_back(x, y);
  }
  for (double py = BLIND_SPOT_GRID * 0.5; py < map.height * TILE_SIZE; py += BLIND_SPOT_GRID) {
    for (double px = BLIND_SPOT_GRID * 0.5; px < map.width * TILE_SIZE; px += BLIND_SPOT_GRID) {
      if (!IsPlayerSpotFree(map, px, py)) continue;
      for (const auto &pose : poses) {
        if (std::fabs(pose.first - px) <= offX && std::fabs(pose.second - py) <= offY) continue;
        if (!ShotReachesBody(map, px, py, pose.first, pose.second, half)) continue;
        AddProblem(
            "the target (guard %d) can be shot from off the screen: a normal shot from (%.0f, %.0f) "
            "meets him at (%.0f, %.0f), %.0f units away, with no building between",
            count - 1, px, py, pose.first, pose.second,
            std::hypot(pose.first - px, pose.second - py));
        return;
      }
    }
  }
}

// --- unseen ways ---------------------------------------------------------------------

// With --verbose, tells for each objective site and the exit how soon a
// careful player can stand in reach of it unseen, straight from the start.
// A design aid for mission 3, which fails on the first alert; no rule.
// Called by the main step.
void NoteUnseenWays(const CheckMission &mission) {
  UnseenWalk walk;
  if (!SearchUnseenWalk(mission, SNIPER_SECONDS, &walk)) {
    return;
  }
  const TileMap &map = mission.map;
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      const int type = TypeAt(map, c, r);
      int step = -1;
      if (type == TILE_OBJECTIVE) {
        const Tile *site = TileAt(&map, c, r);
        step = FirstStepNear(walk, site->centreX, site->centreY, SITE_USE_REACH);
      } else if (type == TILE_END_POINT) {
        const Tile *exit = TileAt(&map, c, r);
        step = FirstStepNear(walk, exit->centreX, exit->centreY, PLAYER_REACH);
      } else {
        continue;
      }
      const char *what = type == TILE_OBJECTIVE ? "objective site" : "exit";
      if (step < 0) {
        AddNote("no unseen way from the start to the %s at cell (%d, %d) within %.0f seconds", what,
                c, r, SNIPER_SECONDS);
      } else {
        AddNote(
            "a careful player reaches the %s at cell (%d, %d) unseen %.1f seconds after the start",
            what, c, r, step * SNIPER_FRAMES_PER_STEP / FRAMES_PER_SECOND);
      }
    }
  }
}
