// MapCheckReach.cpp -- where the player can walk, and how long it takes.
//
// Owns:  the player's walk over the map as the game moves it (its walking
//        step at the game's fixed frame time, one axis at a time, each move
//        let stand or undone by the game's own collision test), laid out as a
//        lattice of the positions a walking player steps on; the reach of
//        every item, the exit and the use points of the objective sites, and
//        mission 2's walk from each bomb site to the exit.
// Needs: MapCheck.h, the game's MapCollision (CheckPlayerMove), Player
//        (speed and reach), GameClock, MapCheckLayout.cpp (cells).
// Sections: the player's square -- step lattice -- reach rules.
#include "MapCheck.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "shell/GameClock.h"
#include "world/MapCollision.h"

// --- the player's square ----------------------------------------------------

// How far one frame of walking moves the player along an axis, as the
// player's movement step works it out from the frame time.
float PlayerWalkStep() { return static_cast<float>(GameFrameTime()) * PLAYER_WALK_SPEED; }

// True when the game's collision lets the player stand at (x, y): a move up
// onto the spot and a move down onto it are both let stand (between them
// they test all four corners of the square). A walk from a spot where the
// player stands reaches by single-axis moves exactly the spots where he
// stands. Used by the lattice here and by the firing-spot search.
bool IsPlayerSpotFree(const TileMap &map, double x, double y) {
  GameObject body = {};
  body.stepX = body.stepY = PlayerWalkStep();
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  for (int direction : {MOVE_UP, MOVE_DOWN}) {
    body.x = fx;
    body.y = fy;
    CheckPlayerMove(&map, &body, direction);
    if (body.y != fy) {
      return false;  // the game undid the move
    }
  }
  return true;
}

// --- step lattice -----------------------------------------------------------

namespace {

// Positions start + (i, j) * step that a walking player can stand on. One
// frame moves the player one step along x, along y or along both.
struct StepLattice {
  double originX = 0.0, originY = 0.0, step = PlayerWalkStep();
  int minI = 0, minJ = 0, countI = 0, countJ = 0;
  std::vector<char> isFree;
};

// Lays the lattice over the whole map from the start and marks where the
// collision square fits. Used by CheckPlayerReach.
StepLattice BuildLattice(const TileMap &map, double startX, double startY) {
  StepLattice lattice;
  lattice.originX = startX;
  lattice.originY = startY;
  lattice.minI = -static_cast<int>(std::floor(startX / lattice.step));
  lattice.minJ = -static_cast<int>(std::floor(startY / lattice.step));
  lattice.countI = static_cast<int>(std::floor((map.width * TILE_SIZE - startX) / lattice.step)) -
                   lattice.minI + 1;
  lattice.countJ = static_cast<int>(std::floor((map.height * TILE_SIZE - startY) / lattice.step)) -
                   lattice.minJ + 1;
  lattice.isFree.assign(static_cast<size_t>(lattice.countI) * lattice.countJ, 0);
  for (int j = 0; j < lattice.countJ; ++j) {
    for (int i = 0; i < lattice.countI; ++i) {
      const double x = startX + (i + lattice.minI) * lattice.step;
      const double y = startY + (j + lattice.minJ) * lattice.step;
      lattice.isFree[static_cast<size_t>(j) * lattice.countI + i] = IsPlayerSpotFree(map, x, y);
    }
  }
  return lattice;
}

// True for a node inside the lattice where the player fits.
bool IsFreeNode(const StepLattice &lattice, int i, int j) {
  return i >= 0 && j >= 0 && i < lattice.countI && j < lattice.countJ &&
         lattice.isFree[static_cast<size_t>(j) * lattice.countI + i];
}

// Frames needed from the sources to every node (-1 where none reaches). A
// diagonal frame needs both of its one-axis halves free, so it never cuts a
// corner the game's slide would stop at.
std::vector<int> CountFrames(const StepLattice &lattice, const std::vector<int> &sources) {
  std::vector<int> frames(lattice.isFree.size(), -1);
  std::deque<int> queue;
  for (int node : sources) {
    if (lattice.isFree[node] && frames[node] < 0) {
      frames[node] = 0;
      queue.push_back(node);
    }
  }
  while (!queue.empty()) {
    const int node = queue.front();
    queue.pop_front();
    const int i = node % lattice.countI;
    const int j = node / lattice.countI;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        if ((di == 0 && dj == 0) || !IsFreeNode(lattice, i + di, j + dj)) {
          continue;
        }
        if (di != 0 && dj != 0 &&
            (!IsFreeNode(lattice, i + di, j) || !IsFreeNode(lattice, i, j + dj))) {
          continue;
        }
        const int next = (j + dj) * lattice.countI + (i + di);
        if (frames[next] < 0) {
          frames[next] = frames[node] + 1;
          queue.push_back(next);
        }
      }
    }
  }
  return frames;
}

// Every node whose position lies strictly within radius of (x, y).
std::vector<int> NodesNear(const StepLattice &lattice, double x, double y, double radius) {
  std::vector<int> nodes;
  const double s = lattice.step;
  const int i0 = static_cast<int>(std::ceil((x - radius - lattice.originX) / s)) - lattice.minI;
  const int i1 = static_cast<int>(std::floor((x + radius - lattice.originX) / s)) - lattice.minI;
  const int j0 = static_cast<int>(std::ceil((y - radius - lattice.originY) / s)) - lattice.minJ;
  const int j1 = static_cast<int>(std::floor((y + radius - lattice.originY) / s)) - lattice.minJ;
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      if (i < 0 || j < 0 || i >= lattice.countI || j >= lattice.countJ) {
        continue;
      }
      const double nx = lattice.originX + (i + lattice.minI) * s - x;
      const double ny = lattice.originY + (j + lattice.minJ) * s - y;
      if (nx * nx + ny * ny < radius * radius) {
        nodes.push_back(j * lattice.countI + i);
      }
    }
  }
  return nodes;
}

// Fewest frames of any node in the list, or -1 when none is reached.
int FewestFrames(const std::vector<int> &frames, const std::vector<int> &nodes) {
  int best = -1;
  for (int node : nodes) {
    if (frames[node] >= 0 && (best < 0 || frames[node] < best)) {
      best = frames[node];
    }
  }
  return best;
}

}  // namespace

// --- reach rules ------------------------------------------------------------

// Checks that the player can reach every item, the exit and a use point of
// every objective site, and in mission 2 that the exit lies within the
// escape walk of every bomb site. Called by the command's main step.
void CheckPlayerReach(const CheckMission &mission) {
  const TileMap &map = mission.map;
  int startColumn = 0, startRow = 0;
  if (!FindStart(map, &startColumn, &startRow)) {
    return;  // the layout check has said so already
  }
  const Tile *start = TileAt(&map, startColumn, startRow);
  const double startX = start->centreX;
  const double startY = start->centreY;
  const StepLattice lattice = BuildLattice(map, startX, startY);
  const int startNode = (0 - lattice.minJ) * lattice.countI + (0 - lattice.minI);
  if (!lattice.isFree[startNode]) {
    AddProblem(
        "the player cannot stand on the start cell (%d, %d): a building or objective cell touches it",
        startColumn, startRow);
    return;
  }
  const std::vector<int> fromStart = CountFrames(lattice, {startNode});

  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      const int type = TypeAt(map, c, r);
      if (type != TILE_AMMO && type != TILE_THROWABLE) {
        continue;
      }
      const Tile *tile = TileAt(&map, c, r);
      const std::vector<int> near = NodesNear(lattice, tile->centreX, tile->centreY, PLAYER_REACH);
      if (FewestFrames(fromStart, near) < 0) {
        AddProblem("the %s at cell (%d, %d) is out of the player's reach",
                   type == TILE_AMMO ? "ammunition box" : "throwable", c, r);
      }
    }
  }

  int exitColumn = 0, exitRow = 0;
  const bool hasExit = FindExit(map, &exitColumn, &exitRow);
  std::vector<int> exitNodes;
  if (hasExit) {
    const Tile *exit = TileAt(&map, exitColumn, exitRow);
    exitNodes = NodesNear(lattice, exit->centreX, exit->centreY, PLAYER_REACH);
    const int frames = FewestFrames(fromStart, exitNodes);
    if (frames < 0) {
      AddProblem("the exit at cell (%d, %d) is out of the player's reach", exitColumn, exitRow);
    } else {
      AddNote("the exit at cell (%d, %d) is %.1f seconds' walk from the start", exitColumn, exitRow,
              frames / FRAMES_PER_SECOND);
    }
  }

  std::vector<int> toExit;
  if (hasExit && mission.config->hasEscape) {
    toExit = CountFrames(lattice, exitNodes);
  }
  // The checker's own words for the sites of each mission.
  const char *siteName = mission.number == 2 ? "bomb site" : "objective site";
  if (mission.number == 3) {
    siteName = "table";
  }
  for (int r = map.height - 1; r >= 0; --r) {
    for (int c = 0; c < map.width; ++c) {
      if (TypeAt(map, c, r) != TILE_OBJECTIVE) {
        continue;
      }
      const double siteX = TileAt(&map, c, r)->centreX;
      const double siteY = TileAt(&map, c, r)->centreY;
      const std::vector<int> usePoints = NodesNear(lattice, siteX, siteY, SITE_USE_REACH);
      const int frames = FewestFrames(fromStart, usePoints);
      if (frames < 0) {
        AddProblem(
            "the %s at cell (%d, %d) cannot be used: no point the player reaches lies within %.0f "
            "units of its centre (%.0f, %.0f)",
            siteName, c, r, SITE_USE_REACH, siteX, siteY);
        continue;
      }
      AddNote("the %s at cell (%d, %d) is %.1f seconds' walk from the start", siteName, c, r,
              frames / FRAMES_PER_SECOND);
      if (toExit.empty()) {
        continue;
      }
      const int escape = FewestFrames(toExit, usePoints);
      if (escape < 0 || escape > ESCAPE_WALK_SECONDS * FRAMES_PER_SECOND) {
        char walk[64];
        if (escape < 0) {
          snprintf(walk, sizeof walk, "not reachable");
        } else {
          snprintf(walk, sizeof walk, "%.1f seconds' walk", escape / FRAMES_PER_SECOND);
        }
        AddProblem(
            "the exit is %s from the bomb site at cell (%d, %d); the escape allows at most %.0f seconds",
            walk, c, r, ESCAPE_WALK_SECONDS);
      } else {
        AddNote("the exit is %.1f seconds' walk from the bomb site at cell (%d, %d)",
                escape / FRAMES_PER_SECOND, c, r);
      }
    }
  }
}
