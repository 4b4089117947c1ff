// MapCheckVision.cpp -- what a guard sees and hears, by the game's rules.
//
// Owns:  the grid ray cast that stops at building cells, the vision cone
//        test (far corners set back 35 units, edge normals with a 30-unit
//        tolerance, the distance margin), hearing a walking player, and the
//        check that no guard notices the player's start early in a mission.
// Needs: MapCheck.h, MapCheckGuards.cpp (patrol walk), MapCheckLayout.cpp.
// Sections: ray cast -- detection -- the start.
//
// Everything here runs in single precision, as the game's guards do.
#include "MapCheck.h"

#include <cmath>

// --- ray cast ---------------------------------------------------------------

// True when the cell is a building; outside the map counts as one.
static bool IsWallCell(const CheckMap& map, int column, int row)
{
    return TypeAt(map, column, row) == TILE_BUILDING;
}

// Cell index under a ray coordinate; a coordinate far outside the map (a
// ray almost parallel to a grid line) gives -1, which reads as a wall.
static int RayCell(float v)
{
    if (!(v > -1.0e6f && v < 1.0e6f)) {
        return -1;
    }
    return static_cast<int>(v / 50.0f);
}

// Distance from (ex, ey) along the unit direction (dx, dy) to the first
// building cell, walking the vertical and horizontal grid lines separately,
// at most 100 lines each, never more than cap. Used by the detection test.
float CastRay(const CheckMap& map, float ex, float ey, float dx, float dy, float cap)
{
    const int wpx = map.width * 50;
    const int hpx = map.height * 50;
    int gx = 50 * static_cast<int>(ex / 50.0f);
    int gy = 50 * static_cast<int>(ey / 50.0f);
    bool hitV = false, hitH = false;
    float hvx = 0.0f, hvy = 0.0f, hhx = 0.0f, hhy = 0.0f;
    for (int i = 0; i < 100 && !(hitV && hitH); ++i) {
        if (dx > 0.0f) {
            gx += 50;
        } else if (i > 0) {
            gx -= 50;
        }
        if (gx < 50) gx = 0;
        if (gx >= wpx) gx = wpx - 50;
        float yx = (static_cast<float>(gx) - ex) / dx * dy + ey;
        if (yx >= hpx && dy >= 0.0f) {
            yx = static_cast<float>(hpx - 50);
        } else if (yx <= 0.0f && dy <= 0.0f) {
            yx = 50.0f;
        } else if (std::isinf(yx) && yx > 0.0f) {
            yx = 0.0f;
        } else if (std::isinf(yx)) {
            yx = static_cast<float>(hpx - 50);
        }

        if (dy > 0.0f) {
            gy += 50;
        } else if (i > 0) {
            gy -= 50;
        }
        if (gy <= 50) gy = 0;
        if (gy >= hpx) gy = hpx - 50;
        float xy = (static_cast<float>(gy) - ey) / dy * dx + ex;
        if (xy >= wpx && dx >= 0.0f) {
            xy = static_cast<float>(wpx - 50);
        } else if (xy <= 0.0f && dx <= 0.0f) {
            xy = 50.0f;
        } else if (std::isinf(xy) && xy > 0.0f) {
            xy = 50.0f;
        } else if (std::isinf(xy)) {
            xy = static_cast<float>(wpx - 50);
        }

        if (!hitV && dx < 0.0f && IsWallCell(map, (gx - 1) / 50, RayCell(yx))) {
            hitV = true, hvx = static_cast<float>(gx - 1), hvy = yx;
        } else if (!hitV && dx > 0.0f && IsWallCell(map, gx / 50, RayCell(yx))) {
            hitV = true, hvx = static_cast<float>(gx), hvy = yx;
        }
        if (!hitH && dy < 0.0f && IsWallCell(map, RayCell(xy), (gy - 1) / 50)) {
            hitH = true, hhx = xy, hhy = static_cast<float>(gy - 1);
        } else if (!hitH && dy > 0.0f && IsWallCell(map, RayCell(xy), gy / 50)) {
            hitH = true, hhx = xy, hhy = static_cast<float>(gy);
        }
    }
    float best = cap;
    if (hitV) {
        const float d = std::sqrt((hvx - ex) * (hvx - ex) + (hvy - ey) * (hvy - ey));
        best = d < best ? d : best;
    }
    if (hitH) {
        const float d = std::sqrt((hhx - ex) * (hhx - ex) + (hhy - ey) * (hhy - ey));
        best = d < best ? d : best;
    }
    return best;
}

// --- detection --------------------------------------------------------------

// True when a patrolling guard in the given pose notices a walking player at
// (px, py): inside the cone with a clear line, or, outside the cone, within
// hearing. heard tells which. isTarget selects the mission 1 target's wide
// cone. Used by the start check and the firing-spot search.
bool DetectsPoint(const CheckMap& map, const GuardPose& pose, bool isTarget, float px, float py, bool* heard)
{
    const float width = isTarget ? CONE_WIDTH_TARGET : CONE_WIDTH;
    const float margin = isTarget ? CONE_MARGIN_TARGET : CONE_MARGIN;
    const float ahead = CONE_LENGTH - CONE_SETBACK;
    const float half = width / 2.0f;
    const float fx = pose.fx, fy = pose.fy;
    // Far corners: E + R_F * (ahead, +-half).
    const float clx = pose.x + fx * ahead - fy * half, cly = pose.y + fy * ahead + fx * half;
    const float crx = pose.x + fx * ahead + fy * half, cry = pose.y + fy * ahead - fx * half;
    // Outward edge normals: unit(R_F * (-half, +-ahead)).
    float nlx = -fx * half - fy * ahead, nly = -fy * half + fx * ahead;
    float nrx = -fx * half + fy * ahead, nry = -fy * half - fx * ahead;
    const float nl = std::sqrt(nlx * nlx + nly * nly), nr = std::sqrt(nrx * nrx + nry * nry);
    nlx /= nl, nly /= nl, nrx /= nr, nry /= nr;

    const float ox = px - pose.x, oy = py - pose.y;
    const float distSq = ox * ox + oy * oy;
    const float cornerSq = (clx - pose.x) * (clx - pose.x) + (cly - pose.y) * (cly - pose.y);
    const bool inCone = nlx * (px - clx) + nly * (py - cly) < CONE_EDGE_TOLERANCE &&
                        nrx * (px - crx) + nry * (py - cry) < CONE_EDGE_TOLERANCE && cornerSq > distSq + margin;
    *heard = false;
    if (inCone) {
        const float dist = std::sqrt(distSq);
        if (dist <= 0.0f) {
            return true;
        }
        return CastRay(map, pose.x, pose.y, ox / dist, oy / dist, margin) >= dist;
    }
    if (HEARING_RADIUS * HEARING_RADIUS > distSq) {
        *heard = true;
        return true;
    }
    return false;
}

// --- the start --------------------------------------------------------------

// Checks that no guard sees or hears a player standing still on the start
// cell during the first seconds of the mission. Called by the main step.
void CheckStartUnseen(const CheckMission& mission)
{
    int column = 0, row = 0;
    if (!FindStart(mission.map, &column, &row)) {
        return;
    }
    const float px = column * TILE_SIZE + 25.0f, py = row * TILE_SIZE + 25.0f;
    const int frames = static_cast<int>(START_WATCH_SECONDS * FRAMES_PER_SECOND);
    const int count = static_cast<int>(mission.guards.size());
    for (int g = 0; g < count; ++g) {
        if (!IsRouteUsable(mission.guards[g])) {
            continue;
        }
        const bool isTarget = mission.number == 1 && g == count - 1;
        const std::vector<GuardPose> walk = SimulatePatrol(mission.guards[g], frames);
        for (int f = 0; f < frames; ++f) {
            bool heard = false;
            if (DetectsPoint(mission.map, walk[f], isTarget, px, py, &heard)) {
                AddProblem("%s %s the player on the start cell (%d, %d) %.2f seconds into the mission, from (%.0f, %.0f)",
                           NameGuard(mission, g).c_str(), heard ? "hears" : "sees", column, row,
                           f / FRAMES_PER_SECOND, walk[f].x, walk[f].y);
                break;
            }
        }
    }
}
