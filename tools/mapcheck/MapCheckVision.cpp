// MapCheckVision.cpp -- what a guard sees and hears, by the game's own code.
//
// Owns:  the probe player the guards look for (a walking player at full
//        health), a guard's eyes at one pose of its walk (a copy of its
//        record with the game's cone built there), the question whether the
//        game's detection notices the probe at a point, and the check that
//        no guard notices the player's start early in a mission.
// Needs: MapCheck.h, the game's Vision (UpdateVisionCone, DetectPlayer,
//        IsInSight) and EnterEnemyState, MapCheckGuards.cpp (patrol walk),
//        MapCheckLayout.cpp.
// Sections: the probe -- a guard's eyes -- the start.
#include "MapCheck.h"

#include "enemies/Vision.h"

// --- the probe --------------------------------------------------------------

// The player the guards are asked about: alive, walking (the quiet noise
// ring). Its position is set for every question. Used by the guards' set-up
// as their player and by NoticesPoint.
Player *ProbePlayer() {
  static Player probe = [] {
    Player player = {};
    player.health = HEALTH_MAX;
    player.noiseRadius = PLAYER_NOISE_QUIET;
    return player;
  }();
  return &probe;
}

// --- a guard's eyes ---------------------------------------------------------

// Puts a viewer (a copy of a guard's record) in one pose of its patrol, on
// patrol and free to notice, and builds its cone there as the game does each
// frame. Used before NoticesPoint.
void PoseViewer(Enemy *viewer, const GuardPose &pose) {
  viewer->object.x = pose.x;
  viewer->object.y = pose.y;
  viewer->facingX = pose.fx;
  viewer->facingY = pose.fy;
  EnterEnemyState(viewer, ENEMY_PATROL); /* on patrol, the latch free */
  UpdateVisionCone(viewer);
}

// True when the game's detection lets the posed viewer notice the probe
// player standing at (px, py); heard tells whether by hearing (outside the
// cone) rather than by sight. The viewer is left as it was, free to notice
// again. Used by the start check and the firing-spot search.
bool NoticesPoint(Enemy *viewer, float px, float py, bool *heard) {
  Player *probe = viewer->player;
  probe->object.x = px;
  probe->object.y = py;
  DetectPlayer(viewer);
  const bool noticed = viewer->state == ENEMY_ALERTED;
  if (noticed) {
    *heard = !IsInSight(viewer, px, py);
    EnterEnemyState(viewer, ENEMY_PATROL);
    probe->hitFlash = 0;
  } else {
    *heard = false;
  }
  return noticed;
}

// --- the start --------------------------------------------------------------

// Checks that no guard sees or hears a player standing still on the start
// cell during the first seconds of the mission. Called by the main step.
void CheckStartUnseen(const CheckMission &mission) {
  int column = 0, row = 0;
  if (!FindStart(mission.map, &column, &row)) {
    return;
  }
  const Tile *start = TileAt(&mission.map, column, row);
  const int frames = static_cast<int>(START_WATCH_SECONDS * FRAMES_PER_SECOND);
  for (int g = 0; g < mission.guardCount; ++g) {
    Enemy viewer = mission.guards[g];
    const std::vector<GuardPose> walk = SimulatePatrol(viewer, frames);
    for (int f = 0; f < frames; ++f) {
      bool heard = false;
      PoseViewer(&viewer, walk[f]);
      if (NoticesPoint(&viewer, start->centreX, start->centreY, &heard)) {
        AddProblem(
            "%s %s the player on the start cell (%d, %d) %.2f seconds into the mission, from (%.0f, %.0f)",
            NameGuard(mission, g).c_str(), heard ? "hears" : "sees", column, row,
            f / FRAMES_PER_SECOND, walk[f].x, walk[f].y);
        break;
      }
    }
  }
}
