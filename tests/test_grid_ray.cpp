// The grid walk that the aim line and the guards' sight share, against the
// plain walk it stands for: the walk stops early once no building still ahead
// can be nearer than the nearest hit (or, for a sight line, than its reach),
// and that must give exactly the plain walk's result (the same float, the same
// "found"; a sight line the same capped length) for every ray: the shipped
// maps, random maps of every size from one cell up, starts inside, on the
// lines of and far outside the map, directions along the axes, on the
// diagonals, nearly along an axis, zero and not a number. A straight way
// between two points finds what the plain walk finds before the way's end.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "world/GridRay.h"

namespace {

// ---- the plain walk: every pass until both axes have found a building ----
float RefHitDistance(float x, float y, float hitX, float hitY) {
  const float ddx = hitX - x;
  const float ddy = hitY - y;
  return sqrtf(ddx * ddx + ddy * ddy);
}

/* The start cell's column or row, kept in a range whose corner fits an int
   (a start far outside the map is clamped back onto it by the walk). */
int RefStartCell(float v) {
  const int cell = CellOf(v);
  if (cell < -1000000) return -1000000;
  if (cell > 1000000) return 1000000;
  return cell;
}

/* Walks the grid lines from the corner of the start cell: at each pass the
   next vertical line (x = lineX) and the next horizontal line (y = lineY)
   the ray crosses, the crossing clamped into the map, and the building
   behind each line, until both axes have found one or 100 passes are done.
   The clamps and the infinite cases are the game's own: they keep a ray
   that runs along an axis, or leaves the map, on cells of the map. Called by
   CastAimRay and by the guards' CastRay. */
float PlainWalk(const TileMap *map, float x, float y, float dx, float dy, bool *found) {
  const int mapW = map ? map->width * (int)TILE_SIZE : 0;
  const int mapH = map ? map->height * (int)TILE_SIZE : 0;
  const int cell = (int)TILE_SIZE;
  const float fMapW = (float)mapW, fMapH = (float)mapH;

  int lineX = cell * RefStartCell(x);
  int lineY = cell * RefStartCell(y);
  bool foundX = false, foundY = false;
  float hitXx = 0.0f, hitXy = 0.0f, hitYx = 0.0f, hitYy = 0.0f;

  for (int i = 0; i < GRID_RAY_STEPS && !(foundX && foundY); ++i) {
    /* The next vertical line and the ray's height there. */
    if (dx > 0) {
      lineX += cell;
    } else if (i > 0) {
      lineX -= cell;
    }
    if (lineX < cell) lineX = 0;
    if (lineX >= mapW) lineX = mapW - cell;
    float crossY = ((float)lineX - x) / dx * dy + y;
    if (crossY >= fMapH && dy >= 0) {
      crossY = fMapH - TILE_SIZE;
    } else if (crossY <= 0 && dy <= 0) {
      crossY = TILE_SIZE;
    } else if (crossY == INFINITY) {
      crossY = 0.0f;
    } else if (crossY == -INFINITY) {
      crossY = fMapH - TILE_SIZE;
    }

    /* The next horizontal line and the ray's x there (at or below one cell
       the line drops to 0, where the vertical line needs below one cell). */
    if (dy > 0) {
      lineY += cell;
    } else if (i > 0) {
      lineY -= cell;
    }
    if (lineY <= cell) lineY = 0;
    if (lineY >= mapH) lineY = mapH - cell;
    float crossX = ((float)lineY - y) / dy * dx + x;
    if (crossX >= fMapW && dx >= 0) {
      crossX = fMapW - TILE_SIZE;
    } else if (crossX <= 0 && dx <= 0) {
      crossX = TILE_SIZE;
    } else if (crossX == INFINITY) {
      crossX = TILE_SIZE;
    } else if (crossX == -INFINITY) {
      crossX = fMapW - TILE_SIZE;
    }

    /* The building behind each line; the integer divisions truncate toward
       zero, so the line at 0 looks at column (or row) 0 on either side. */
    if (!foundX) {
      if (dx < 0 && IsBuildingCell(map, (lineX - 1) / cell, CellOf(crossY))) {
        foundX = true;
        hitXx = (float)(lineX - 1);
        hitXy = crossY;
      } else if (dx > 0 && IsBuildingCell(map, lineX / cell, CellOf(crossY))) {
        foundX = true;
        hitXx = (float)lineX;
        hitXy = crossY;
      }
    }
    if (!foundY) {
      if (dy < 0 && IsBuildingCell(map, CellOf(crossX), (lineY - 1) / cell)) {
        foundY = true;
        hitYx = crossX;
        hitYy = (float)(lineY - 1);
      } else if (dy > 0 && IsBuildingCell(map, CellOf(crossX), lineY / cell)) {
        foundY = true;
        hitYx = crossX;
        hitYy = (float)lineY;
      }
    }
  }

  if (found) *found = foundX || foundY;
  if (!foundX && !foundY) return 0.0f;
  const float distX = foundX ? RefHitDistance(x, y, hitXx, hitXy) : 0.0f;
  const float distY = foundY ? RefHitDistance(x, y, hitYx, hitYy) : 0.0f;
  if (!foundX) return distY;
  if (!foundY) return distX;
  return distX < distY ? distX : distY; /* a tie gives the horizontal line's */
}

// The shipped mission's map as fixture art (1 building, anything else floor).
std::vector<std::string> ShippedArt(const char *name) {
  std::ifstream in(std::string("../Vexlor/resources/dump/") + name);
  int width = 0, height = 0;
  in >> width >> height;
  std::vector<std::string> art(height > 0 ? height : 0, std::string(width > 0 ? width : 0, '.'));
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      int code = 0;
      in >> code;
      if (code == 1) art[r][c] = '#';
    }
  return art;
}

std::vector<std::string> RandomArt(std::mt19937 &random, int width, int height, float walls) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<std::string> art(height, std::string(width, '.'));
  for (auto &row : art)
    for (char &cell : row)
      if (unit(random) < walls) cell = '#';
  return art;
}

// Casts many rays over one map and counts those where the two walks differ.
int CountDifferences(const TileMap &map, std::mt19937 &random, int rays, std::string *first) {
  const float w = map.width * TILE_SIZE, h = map.height * TILE_SIZE;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float nan = nanf("");
  const float special[][2] = {{1, 0}, {-1, 0},  {0, 1},     {0, -1},     {0.70710678f, 0.70710678f},
                              {0, 0}, {nan, 0}, {1e-8f, 1}, {1, -1e-8f}, {-0.6f, 0.8f}};
  const float reaches[4] = {350.0f, 650.0f, 37.0f, 1e5f};  // the guards', the target's, short, long
  int differences = 0;
  for (int i = 0; i < rays; ++i) {
    float x, y;
    switch (i % 4) {
      case 0:  // anywhere on the map or a little around it
        x = (unit(random) * 1.2f - 0.1f) * w;
        y = (unit(random) * 1.2f - 0.1f) * h;
        break;
      case 1:  // on a grid line
        x = floorf(unit(random) * map.width) * TILE_SIZE;
        y = unit(random) * h;
        break;
      case 2:  // at a cell's centre
        x = CellCentre((int)(unit(random) * map.width));
        y = CellCentre((int)(unit(random) * map.height));
        break;
      default:  // far outside
        x = (unit(random) - 0.5f) * 1e6f;
        y = (unit(random) - 0.5f) * 1e6f;
        break;
    }
    float dx, dy;
    if (i % 7 == 0) {
      dx = special[(i / 7) % 10][0];
      dy = special[(i / 7) % 10][1];
    } else {
      const float a = unit(random) * 6.2831853f;
      dx = cosf(a);
      dy = sinf(a);
    }
    bool plainFound = false, found = false, withinFound = false;
    const float plain = PlainWalk(&map, x, y, dx, dy, &plainFound);
    const float walked = WalkGridRay(&map, x, y, dx, dy, &found);
    // A guard's sight line: the plain walk capped at the reach, as CastRay caps it.
    const float reach = reaches[i % 4];
    const float plainCapped = !plainFound ? reach : plain < reach ? plain : reach;
    const float within = WalkGridRayWithin(&map, x, y, dx, dy, reach, &withinFound);
    const float withinCapped = !withinFound ? reach : within < reach ? within : reach;
    const bool same = found == plainFound &&
                      (walked == plain || (walked != walked && plain != plain)) &&
                      (withinCapped == plainCapped ||
                       (withinCapped != withinCapped && plainCapped != plainCapped));
    if (!same) {
      if (differences == 0 && first) {
        char text[300];
        snprintf(text, sizeof text,
                 "from (%.9g, %.9g) along (%.9g, %.9g): %.9g %d, plainly %.9g %d; within %g: %.9g, "
                 "plainly %.9g",
                 x, y, dx, dy, walked, found, plain, plainFound, reach, withinCapped, plainCapped);
        *first = text;
      }
      ++differences;
    }
  }
  return differences;
}

TEST(GridRay, StoppingEarlyGivesThePlainWalksResultOnTheShippedMaps) {
  std::mt19937 random(12345);
  for (const char *name : {"MapData.txt", "MapData2.txt", "MapData3.txt"}) {
    TileMap map = MakeGridFixture(ShippedArt(name));
    ASSERT_GT(map.width, 10) << name << " was not read";
    std::string first;
    EXPECT_EQ(CountDifferences(map, random, 200000, &first), 0) << name << ", first: " << first;
    FreeGridFixture(&map);
  }
}

TEST(GridRay, StoppingEarlyGivesThePlainWalksResultOnRandomMaps) {
  std::mt19937 random(777);
  std::uniform_int_distribution<int> side(1, 40);
  for (int m = 0; m < 400; ++m) {
    const int width = m < 16 ? 1 + m % 4 : side(random), height = m < 16 ? 1 + m / 4 : side(random);
    const float walls = (m % 5) * 0.12f;  // from empty to half buildings
    TileMap map = MakeGridFixture(RandomArt(random, width, height, walls));
    std::string first;
    EXPECT_EQ(CountDifferences(map, random, 3000, &first), 0)
        << width << " x " << height << " map, " << walls << " buildings, first: " << first;
    FreeGridFixture(&map);
  }
}

// A straight way between two points (a shot's move, a blast's line to a
// guard): the plain walk along its direction, counting only a building
// boundary before the way's end.
TEST(GridRay, AWayFindsThePlainWalksBuildingOnlyBeforeItsEnd) {
  std::mt19937 random(4242);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int withWall = 0, clear = 0;
  for (int m = 0; m < 60; ++m) {
    TileMap map = MakeGridFixture(RandomArt(random, 6 + m % 20, 6 + m / 3, (m % 4) * 0.15f));
    const float w = map.width * TILE_SIZE, h = map.height * TILE_SIZE;
    for (int i = 0; i < 2000; ++i) {
      const float x0 = unit(random) * w, y0 = unit(random) * h;
      const float a = unit(random) * 6.2831853f, length = unit(random) * 200.0f;
      const float x1 = x0 + cosf(a) * length, y1 = y0 + sinf(a) * length;
      const float dx = x1 - x0, dy = y1 - y0, real = sqrtf(dx * dx + dy * dy);
      float along = -1.0f;
      const bool met = WalkGridSegment(&map, x0, y0, x1, y1, &along);
      bool plainFound = false;
      const float plain =
          real > 0.0f ? PlainWalk(&map, x0, y0, dx / real, dy / real, &plainFound) : 0.0f;
      const bool want = real > 0.0f && plainFound && plain < real;
      ASSERT_EQ(met, want) << "from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
      ASSERT_EQ(along, want ? plain : real) << "from (" << x0 << ", " << y0 << ")";
      ++(met ? withWall : clear);
    }
    FreeGridFixture(&map);
  }
  EXPECT_GT(withWall, 1000);
  EXPECT_GT(clear, 1000);
  // No length: nothing met, and the distance 0.
  TileMap solid = MakeGridFixture({"###", "#.#", "###"});
  float along = -1.0f;
  EXPECT_FALSE(WalkGridSegment(&solid, 75, 75, 75, 75, &along));
  EXPECT_EQ(along, 0.0f);
  EXPECT_TRUE(WalkGridSegment(&solid, 75, 75, 75, 175, nullptr));
  FreeGridFixture(&solid);
}

}  // namespace
