// MapCheckGuards.cpp -- the guards' patrol routes and how the guards walk them.
//
// Owns:  the patrol walk exactly as the game moves a patrolling guard (head
//        for the next point, count it reached within 25 units, turn by
//        3 * angle * dt, step one unit a frame, back and forth along the
//        route), and the route rules: at least two points, the first two
//        distinct, every point inside the map with room around it, the whole
//        walk over open cells.
// Needs: MapCheck.h, MapCheckLayout.cpp, MapCheckMain.cpp (problem list).
// Sections: patrol walk -- route rules.
#include "MapCheck.h"

#include <cmath>

// --- patrol walk ------------------------------------------------------------

namespace {

// A guard on patrol: pose, the last reached point and the walking direction.
struct PatrolWalker {
    GuardPose pose;
    int node = 0;
    bool forward = true;
    int pointsReached = 0;
};

// A walker at the route's first point, facing the second, as the loader
// leaves a guard. Used by both walks below.
PatrolWalker StartWalker(const GuardRoute& route)
{
    PatrolWalker walker;
    const GuardPoint& a = route.points[0];
    const GuardPoint& b = route.points[1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    walker.pose = {a.x, a.y, dx / len, dy / len};
    return walker;
}

// One frame of patrol: choose the target, pass on reached points, turn, step.
void StepWalker(const GuardRoute& route, PatrolWalker* walker)
{
    const int last = static_cast<int>(route.points.size()) - 1;
    GuardPose& pose = walker->pose;
    int targetIndex = walker->forward ? walker->node + 1 : walker->node - 1;
    GuardPoint target = route.points[targetIndex];
    float ox = pose.x - target.x, oy = pose.y - target.y;
    if (ox * ox + oy * oy < GUARD_REACH_SQ) {
        const bool wasForward = walker->forward;
        if (wasForward && walker->node < last) {
            ++walker->node;
            targetIndex = walker->node < last ? walker->node + 1 : walker->node - 1;
        } else if (!wasForward && walker->node > 0) {
            --walker->node;
            targetIndex = walker->node > 0 ? walker->node - 1 : walker->node + 1;
        }
        if (walker->node == last) walker->forward = false;
        if (walker->node == 0) walker->forward = true;
        target = route.points[targetIndex];
        ++walker->pointsReached;
    }
    float tx = target.x - pose.x, ty = target.y - pose.y;
    const float tl = std::sqrt(tx * tx + ty * ty);
    if (tl > 0.0f) {
        tx /= tl, ty /= tl;
        float c = pose.fx * tx + pose.fy * ty;
        c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
        float a = std::acos(c);
        if (pose.fx * ty - pose.fy * tx < 0.0f) a = -a;
        const float turn = GUARD_TURN_RATE * a * GUARD_FRAME_TIME;
        const float nx = pose.fx * std::cos(turn) - pose.fy * std::sin(turn);
        const float ny = pose.fx * std::sin(turn) + pose.fy * std::cos(turn);
        const float nl = std::sqrt(nx * nx + ny * ny);
        pose.fx = nx / nl, pose.fy = ny / nl;
    }
    pose.x += pose.fx;
    pose.y += pose.fy;
}

}  // namespace

// True when the route can be walked at all: two points or more, the first
// two apart. Used before every simulation.
bool IsRouteUsable(const GuardRoute& route)
{
    return route.points.size() >= 2 &&
           (route.points[0].x != route.points[1].x || route.points[0].y != route.points[1].y);
}

// The guard's pose at the start of each of the first frames of a mission,
// before that frame's step. Used by the sight checks.
std::vector<GuardPose> SimulatePatrol(const GuardRoute& route, int frames)
{
    std::vector<GuardPose> poses;
    poses.reserve(frames);
    PatrolWalker walker = StartWalker(route);
    for (int f = 0; f < frames; ++f) {
        poses.push_back(walker.pose);
        StepWalker(route, &walker);
    }
    return poses;
}

// --- route rules ------------------------------------------------------------

// The first building or objective cell the square of half side `room`
// around (x, y) touches, if any.
static bool FindBlockedCell(const CheckMap& map, double x, double y, double room, int* column, int* row)
{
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

// Checks every guard's route: point counts, distinct first points, room at
// each point, and a walk of two full rounds that stays on open cells and
// keeps reaching its points. Called by the command's main step.
void CheckGuardRoutes(const CheckMission& mission)
{
    const CheckMap& map = mission.map;
    const int count = static_cast<int>(mission.guards.size());
    for (int g = 0; g < count; ++g) {
        const GuardRoute& route = mission.guards[g];
        const std::string name = NameGuard(mission, g);
        const int points = static_cast<int>(route.points.size());
        if (points < 2) {
            AddProblem("%s has %d patrol point%s; every guard needs at least two", name.c_str(), points,
                       points == 1 ? "" : "s");
            continue;
        }
        if (!IsRouteUsable(route)) {
            AddProblem("%s has its first two patrol points both at (%.0f, %.0f); they must differ to give it a facing",
                       name.c_str(), route.points[0].x, route.points[0].y);
            continue;
        }
        double length = 0.0;
        for (int p = 0; p < points; ++p) {
            const GuardPoint& pt = route.points[p];
            int c = 0, r = 0;
            if (pt.x < 0.0f || pt.y < 0.0f || pt.x >= map.width * TILE_SIZE || pt.y >= map.height * TILE_SIZE) {
                AddProblem("%s has patrol point %d at (%.0f, %.0f), outside the map", name.c_str(), p, pt.x, pt.y);
            } else if (FindBlockedCell(map, pt.x, pt.y, GUARD_POINT_ROOM, &c, &r)) {
                AddProblem("%s has patrol point %d at (%.0f, %.0f) within %.0f units of %s cell (%d, %d)", name.c_str(),
                           p, pt.x, pt.y, GUARD_POINT_ROOM,
                           TypeAt(map, c, r) == TILE_OBJECTIVE ? "objective" : "building", c, r);
            }
            if (p > 0) {
                length += std::hypot(pt.x - route.points[p - 1].x, pt.y - route.points[p - 1].y);
            }
        }
        // Two full rounds there and back, plus time for the turns.
        const int frames = static_cast<int>(4.0 * length) + 60 * points * 4 + 600;
        PatrolWalker walker = StartWalker(route);
        int lastReachFrame = 0, lastReached = 0;
        for (int f = 0; f < frames; ++f) {
            int c = 0, r = 0;
            if (FindBlockedCell(map, walker.pose.x, walker.pose.y, GUARD_ROOM, &c, &r)) {
                AddProblem("%s walks over %s cell (%d, %d) near (%.0f, %.0f), %.1f seconds into its patrol; its route "
                           "needs more room there",
                           name.c_str(), TypeAt(map, c, r) == TILE_OBJECTIVE ? "objective" : "building", c, r,
                           walker.pose.x, walker.pose.y, f / FRAMES_PER_SECOND);
                break;
            }
            StepWalker(route, &walker);
            if (walker.pointsReached != lastReached) {
                lastReached = walker.pointsReached;
                lastReachFrame = f;
            }
            if (f - lastReachFrame > 3 * static_cast<int>(length) + 600) {
                AddProblem("%s circles without reaching its next patrol point after point %d", name.c_str(),
                           walker.node);
                break;
            }
        }
    }
    if (mission.number == 1 && count < 3) {
        AddProblem("mission 1 has %d guard%s; the target is the last guard and needs at least two guards before it",
                   count, count == 1 ? "" : "s");
    }
}
