/*******************************************************************************
 * test_collision.cpp - tests of the engine's distance and collision tests
 *
 * Covers: signed distances (point, circle, segment, convex polygon,
 *         rectangle), rectangle penetration and its normal, the overlap
 *         tests at their touching boundaries, and the swept point and circle
 *         tests against segments and circles: hits, misses, contact points,
 *         reflections, and motions of zero length.
 * Needs:  TREngine.h (TRCollision, TRMath2D), GoogleTest. No window.
 ******************************************************************************/
#include "TREngine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// An absolute bound, which suits results of this size: the finite distances, fractions and
// coordinates expected here stay within about 10, where a float still resolves steps of about
// 1e-6. Sentinels and untouched outputs are mostly compared exactly instead.
const float kTol = 1e-4f;

// The engine calls take their vectors by address, so a result of V must be stored in a variable or
// a table row before it can be passed on.
TRVec2 V(float x, float y) {
  TRVec2 v = {x, y};
  return v;
}

/* A segment with its unit normal and normal . start filled in, as callers do. */
TRLineSegment Segment(TRVec2 start, TRVec2 end, TRVec2 normal) {
  // The normal may come in at any length but must be perpendicular to the segment, as nothing here
  // checks it against start and end. Its direction decides which side counts as the front.
  TRLineSegment s;
  s.start = start;
  s.end = end;
  // Normalising comes first because the dot product below reads the stored unit normal. For a
  // start of (0, 2) and a normal of (0, 1) the product is 2, so a point at height 5 is 5 - 2 = 3
  // in front. A normal of another length would scale both terms and spoil every distance.
  TRVec2Normalize(&s.normal, &normal);
  s.normalDotStart = TRVec2DotProduct(&s.normal, &start);
  return s;
}

/* The segment from (-1, 0) to (1, 0) facing up. */
const TRLineSegment kFloor = Segment(V(-1, 0), V(1, 0), V(0, 1));

/* A value no test writes, to see that an output was left alone. */
const TRVec2 kUntouched = {-777.0f, 888.0f};

// Each axis is checked on its own and a failure does not stop the test. The failure is reported at
// these lines, so callers that loop over cases set a SCOPED_TRACE to show which row it came from.
void ExpectVecNear(const TRVec2 &actual, float x, float y) {
  EXPECT_NEAR(actual.x, x, kTol);
  EXPECT_NEAR(actual.y, y, kTol);
}

// The comparison is exact because the values are only ever copied from kUntouched, not computed. A
// tolerance could only hide a write.
void ExpectUntouched(const TRVec2 &v) {
  EXPECT_EQ(v.x, kUntouched.x);
  EXPECT_EQ(v.y, kUntouched.y);
}

/* ---- distances ---------------------------------------------------------------- */

TEST(CollisionDistance, PointToCircleIsNegativeInside) {
  // The distance is that to the centre less the radius: (4, 5) is offset by (3, 4), 5 long, so 5 -
  // 2 = 3, and the centre itself gives 0 - 2 = -2.
  const TRVec2 c = V(1, 1);
  const struct {
    TRVec2 p;
    float r, expected;
  } cases[] = {
      {V(4, 5), 2.0f, 3.0f}, {V(1, 1), 2.0f, -2.0f}, {V(1, 3), 2.0f, 0.0f}, {V(1, 2), 2.0f, -1.0f}};
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
    EXPECT_NEAR(TRCalcDistPointToCircle(&k.p, &c, k.r), k.expected, kTol);
  }
}

// Inside, the result is the distance to the nearest side, negated: (11, 21.5) is 0.5 below the top
// and 3 from the right side, giving -0.5. Outside, beyond a corner, both gaps count: (17, 26) is 3
// past x = 14 and 4 past y = 22, giving 5.
TEST(CollisionDistance, PointToRectOutsideOnTheBorderAndInside) {
  /* An 8 by 4 rectangle centred at (10, 20): x from 6 to 14, y from 18 to 22. */
  const TRVec2 rect = V(10, 20);
  const struct {
    const char *name;
    TRVec2 p;
    float expected;
  } cases[] = {
      {"centre: -min(w, h)/2", V(10, 20), -2.0f},
      {"inside near the top", V(11, 21.5f), -0.5f},
      {"inside near the right", V(13, 20.5f), -1.0f},
      {"on the right edge", V(14, 20), 0.0f},
      {"on the bottom edge", V(9, 18), 0.0f},
      {"on a corner", V(14, 22), 0.0f},
      {"right of it", V(17, 20), 3.0f},
      {"below it", V(10, 15), 3.0f},
      {"left of it, within its height", V(1, 21), 5.0f},
      {"off a corner", V(17, 26), 5.0f},
      {"off the lower left corner", V(3, 14), 5.0f},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(TRCalcDistPointToRect(&k.p, &rect, 8.0f, 4.0f), k.expected, kTol);
  }
}

// Unlike the line test further down, this distance has no sign and stops at the ends. In the
// slanted case the nearest point is the middle, (2.5, 3), and the offset (-1.6, 1.2) is 2 long. A
// segment with no usable direction is measured as a point, so no division by its length may spoil
// the result.
TEST(CollisionDistance, PointToLineSegmentMeasuresToTheNearestPoint) {
  const struct {
    const char *name;
    TRVec2 p, a, b;
    float expected;
  } cases[] = {
      {"beside the middle", V(5, 3), V(0, 0), V(10, 0), 3.0f},
      {"below the middle", V(5, -3), V(0, 0), V(10, 0), 3.0f},
      {"beyond the start", V(-3, 4), V(0, 0), V(10, 0), 5.0f},
      {"beyond the end", V(13, 4), V(0, 0), V(10, 0), 5.0f},
      {"on the segment", V(5, 0), V(0, 0), V(10, 0), 0.0f},
      {"at an end", V(10, 0), V(0, 0), V(10, 0), 0.0f},
      {"slanted segment", V(0.9f, 4.2f), V(1, 1), V(4, 5), 2.0f},
      {"A equals B", V(3, 4), V(0, 0), V(0, 0), 5.0f},
      {"shorter than 1e-5", V(3, 4), V(0, 0), V(5e-6f, 0), 5.0f},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(TRCalcDistPointToLineSeg(&k.p, &k.a, &k.b), k.expected, kTol);
  }
}

// With centres 5 apart the gaps are 5 - 1 - 2 = 2, 5 - 3 - 2 = 0 and 5 - 4 - 3 = -2. Against the
// rectangle the circle's radius comes off the point distance: 3 - 1 = 2 from the right, and -2 - 1
// = -3 at the centre.
TEST(CollisionDistance, CircleDistancesSubtractTheRadii) {
  const TRVec2 a = V(0, 0), b = V(5, 0), rect = V(10, 20), c = V(17, 20);
  EXPECT_NEAR(TRCalcDistCircleToCircle(&a, 1.0f, &b, 2.0f), 2.0f, kTol);
  EXPECT_NEAR(TRCalcDistCircleToCircle(&a, 3.0f, &b, 2.0f), 0.0f, kTol);
  EXPECT_NEAR(TRCalcDistCircleToCircle(&a, 4.0f, &b, 3.0f), -2.0f, kTol);
  EXPECT_NEAR(TRCalcDistCircleToRect(&c, 1.0f, &rect, 8.0f, 4.0f), 2.0f, kTol);
  EXPECT_NEAR(TRCalcDistCircleToRect(&rect, 1.0f, &rect, 8.0f, 4.0f), -3.0f, kTol);
}

// The overlap on an axis is the sum of the half sizes less the distance of the centres. For B at
// (8, 1) that is 10 - 8 = 2 in x and 10 - 1 = 9 in y, so the result is -2 and A is pushed left.
// For the small B the half sizes sum to 6, leaving 3 in x and 2 in y.
TEST(CollisionDistance, RectToRectGivesTheSmallerOverlapAndTheNormalFromBToA) {
  const TRVec2 a = V(0, 0);
  const struct {
    const char *name;
    TRVec2 b;
    float wb, hb, expected;
    TRVec2 normal;
  } cases[] = {
      {"B overlapping to the right", V(8, 1), 10, 10, -2.0f, V(-1, 0)},
      {"B overlapping to the left", V(-8, 1), 10, 10, -2.0f, V(1, 0)},
      {"B overlapping above", V(1, 8), 10, 10, -2.0f, V(0, -1)},
      {"B overlapping below", V(1, -8), 10, 10, -2.0f, V(0, 1)},
      {"equal overlaps: x wins", V(7, 7), 10, 10, -3.0f, V(-1, 0)},
      {"same centre", V(0, 0), 10, 10, -10.0f, V(-1, 0)},
      {"small B inside near the top", V(3, 4), 2, 2, -2.0f, V(0, -1)},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 normal = kUntouched;
    EXPECT_NEAR(TRCalcDistRectToRect(&a, 10, 10, &k.b, k.wb, k.hb, &normal), k.expected, kTol);
    // Exact comparison works because the normal is one of the four axis directions. A component of
    // -0 also passes, as it equals 0.
    EXPECT_EQ(normal.x, k.normal.x);
    EXPECT_EQ(normal.y, k.normal.y);
    /* A null normal pointer is allowed. */
    EXPECT_NEAR(TRCalcDistRectToRect(&a, 10, 10, &k.b, k.wb, k.hb, nullptr), k.expected, kTol);
  }
}

// Zero here means no penetration, not a distance: B at (20, 0) leaves a gap of 10 and still gives
// 0, the same as B at (10, 0), which touches. A caller must look at the result before reading the
// normal.
TEST(CollisionDistance, RectToRectApartOrTouchingIsZeroWithTheNormalUnwritten) {
  const TRVec2 a = V(0, 0);
  const TRVec2 apart[] = {V(20, 0), V(10, 0), V(0, -10), V(10, 10), V(3, 30)};
  for (const TRVec2 &b : apart) {
    SCOPED_TRACE(testing::Message() << b.x << "," << b.y);
    TRVec2 normal = kUntouched;
    EXPECT_EQ(TRCalcDistRectToRect(&a, 10, 10, &b, 10, 10, &normal), 0.0f);
    ExpectUntouched(normal);
  }
}

// The line has no ends for this test: (-20, -1) lies far beyond the start of the segment and still
// gives -1 - 2 = -3.
TEST(CollisionDistance, PointToLineIsTheSignedDistanceFromTheLine) {
  const TRLineSegment s = Segment(V(0, 2), V(10, 2), V(0, 1));
  const TRVec2 front = V(5, 5), behind = V(-20, -1), on = V(3, 2);
  EXPECT_NEAR(TRStaticPointToStaticLineSegment(&front, &s), 3.0f, kTol);
  EXPECT_NEAR(TRStaticPointToStaticLineSegment(&behind, &s), -3.0f, kTol);
  EXPECT_NEAR(TRStaticPointToStaticLineSegment(&on, &s), 0.0f, kTol);
}

/* ---- overlap tests ------------------------------------------------------------ */

TEST(CollisionOverlap, PointTests) {
  const TRVec2 c = V(0, 0);
  const struct {
    TRVec2 p;
    int circle, rect;
  } cases[] = {
      /* circle of radius 2; rectangle 4 wide, 2 high, both at the origin */
      {V(0, 0), 1, 1},     {V(2, 0), 1, 1}, {V(2.01f, 0), 0, 0},     {V(0, 1), 1, 1},
      {V(0, 1.01f), 1, 0}, {V(2, 1), 0, 1}, {V(-1.5f, -1.2f), 1, 0},
  };
  // The two shapes are told apart by the last rows: the corner (2, 1) is 2.24 from the centre,
  // outside the circle but on the rectangle, while (-1.5, -1.2) is 1.92 away, inside the circle
  // but lower than the rectangle's half height of 1.
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
    EXPECT_EQ(TRTestPointToCircle(&k.p, &c, 2.0f), k.circle);
    EXPECT_EQ(TRTestPointToRect(&k.p, &c, 4.0f, 2.0f), k.rect);
  }
}

/* The point test compares each axis: a point on the border counts, one a
   hair beside a rectangle of no size does not (its distance squares to 0),
   and a coordinate that is not a number lies in no rectangle. */
TEST(CollisionOverlap, PointInRectComparesEachAxis) {
  const TRVec2 c = V(0, 0);
  const struct {
    const char *name;
    TRVec2 p;
    float sizeX, sizeY;
    int expected;
  } cases[] = {
      {"on a corner", V(2, -1), 4, 2, 1},
      {"on a rectangle of no size", V(0, 0), 0, 0, 1},
      {"a hair beside a rectangle of no size", V(1e-30f, 0), 0, 0, 0},
      {"a hair above a rectangle of no size", V(0, -1e-30f), 0, 0, 0},
      {"x not a number", V(NAN, 0), 4, 2, 0},
      {"y not a number", V(0, NAN), 4, 2, 0},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    // Comparisons with NaN are false, so the answer 0 depends on how the test is phrased: it has
    // to ask whether the point is within the bounds. Rejecting a point only when it is greater
    // than a bound would let NaN through as inside.
    EXPECT_EQ(TRTestPointToRect(&k.p, &c, k.sizeX, k.sizeY), k.expected);
    /* A rectangle of no size at the point's place is the same question. */
    EXPECT_EQ(TRTestRectToRect(&c, k.sizeX, k.sizeY, &k.p, 0, 0), k.expected);
  }
}

// The border belongs to the overlap: 1 + 2 = 3 equals the distance of the first pair. The last
// circle lies wholly within the other, which counts although the outlines do not meet.
TEST(CollisionOverlap, CirclesThatJustTouchOverlap) {
  const TRVec2 a = V(0, 0), touching = V(3, 0), apart = V(3.01f, 0), inside = V(0.5f, 0);
  EXPECT_EQ(TRTestCircleToCircle(&a, 1.0f, &touching, 2.0f), 1);
  EXPECT_EQ(TRTestCircleToCircle(&a, 1.0f, &apart, 2.0f), 0);
  EXPECT_EQ(TRTestCircleToCircle(&a, 1.0f, &inside, 0.1f), 1);
}

// Here touching does not count, unlike in the circle and rectangle pair tests around it. At the
// corner (2, 1) the centre (2.5, 1.5) is 0.707 away, so a radius of 0.75 reaches in and 0.7 does
// not.
TEST(CollisionOverlap, CircleToRectNeedsToReachStrictlyIn) {
  /* A 4 by 2 rectangle at the origin: right edge at x = 2. */
  const TRVec2 rect = V(0, 0);
  const struct {
    const char *name;
    TRVec2 c;
    float r;
    int expected;
  } cases[] = {
      {"just touching from outside", V(3, 0), 1.0f, 0},
      {"reaching in", V(2.9f, 0), 1.0f, 1},
      {"radius 0 on the border", V(2, 0), 0.0f, 0},
      {"radius 0 inside", V(1, 0), 0.0f, 1},
      {"off a corner, reaching", V(2.5f, 1.5f), 0.75f, 1},
      {"off a corner, short", V(2.5f, 1.5f), 0.7f, 0},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(TRTestCircleToRect(&k.c, k.r, &rect, 4.0f, 2.0f), k.expected);
  }
}

// The half sizes sum to 10 in x and 100 in y, and both limits are included. Being apart on one
// axis is enough for a miss: (-9, -101) is within reach in x but not in y.
TEST(CollisionOverlap, RectanglesThatTouchOverlap) {
  const TRVec2 a = V(0, 0);
  const struct {
    TRVec2 b;
    int expected;
  } cases[] = {{V(0, 90), 1},    {V(0, 100), 1},  {V(0, 100.5f), 0}, {V(10, 0), 1},
               {V(10.5f, 0), 0}, {V(-9, -99), 1}, {V(-9, -101), 0}};
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message() << k.b.x << "," << k.b.y);
    EXPECT_EQ(TRTestRectToRect(&a, 10, 100, &k.b, 10, 100), k.expected);
  }
}

/* ---- swept tests against segments ------------------------------------------- */

struct SweepCase {
  const char *name;
  TRVec2 ps, pe;
  // The fraction of the way from ps to pe. Other negative values are not misses but contacts that
  // lie behind the start, such as -0.2, so callers cannot treat every negative t as the sentinel.
  float t;   /* -1 for no contact */
  TRVec2 pi; /* the contact point when t is not -1 */
};

// Crossing counts from either side, and both ends of the segment and of the motion are included.
// The fraction follows from the signed distances: going from 1 to -3 the line is met after 1 / (1
// + 3) = 0.25. A motion lying in the line has distance 0 throughout and so gives no crossing.
TEST(CollisionSwept, PointAgainstSegment) {
  const SweepCase cases[] = {
      {"straight up through the middle", V(0, -1), V(0, 1), 0.5f, V(0, 0)},
      {"straight down, a quarter of the way", V(0, 1), V(0, -3), 0.25f, V(0, 0)},
      {"diagonal", V(-2, -1), V(2, 1), 0.5f, V(0, 0)},
      {"across exactly at an end", V(1, -1), V(1, 1), 0.5f, V(1, 0)},
      {"starting on the line", V(0.5f, 0), V(0.5f, 2), 0.0f, V(0.5f, 0)},
      {"ending on the line", V(0.5f, 2), V(0.5f, 0), 1.0f, V(0.5f, 0)},
      {"across the line beyond the end", V(2, -1), V(2, 1), -1.0f, V(0, 0)},
      {"across the line before the start", V(-1.5f, 1), V(-1.5f, -1), -1.0f, V(0, 0)},
      {"both in front", V(0, 1), V(0, 2), -1.0f, V(0, 0)},
      {"both behind", V(0, -2), V(0.5f, -1), -1.0f, V(0, 0)},
      {"along the line", V(-0.5f, 0), V(0.5f, 0), -1.0f, V(0, 0)},
      {"no motion on the line", V(0.5f, 0), V(0.5f, 0), -1.0f, V(0, 0)},
  };
  for (const SweepCase &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched;
    float t = TRAnimatedPointToStaticLineSegment(&k.ps, &k.pe, &kFloor, &pi);
    EXPECT_NEAR(t, k.t, kTol);
    // The exact test is sound because it reads the literal from the table, not the computed t.
    if (k.t == -1.0f) ExpectUntouched(pi);
    else ExpectVecNear(pi, k.pi.x, k.pi.y);
  }
}

// The distances from the line are -2.121 at the start and 0.707 at the end, so t = 2.121 / 2.828 =
// 0.75, and 0.75 of the motion (-2, 2) added to (3, 0) gives (1.5, 1.5).
TEST(CollisionSwept, PointAgainstASlantedSegment) {
  const TRLineSegment s = Segment(V(0, 0), V(4, 4), V(-1, 1));
  const TRVec2 ps = V(3, 0), pe = V(1, 2);
  TRVec2 pi = kUntouched;
  EXPECT_NEAR(TRAnimatedPointToStaticLineSegment(&ps, &pe, &s, &pi), 0.75f, kTol);
  ExpectVecNear(pi, 1.5f, 1.5f);
  /* The contact point may be written over the start point. */
  TRVec2 moving = ps;
  // This holds only while the engine has finished reading the start point before it stores the
  // contact.
  EXPECT_NEAR(TRAnimatedPointToStaticLineSegment(&moving, &pe, &s, &moving), 0.75f, kTol);
  ExpectVecNear(moving, 1.5f, 1.5f);
}

// The contact point is the circle's centre at the moment of touching, not the spot on the segment.
// Falling from 2 to 0 it touches at height 0.5, after 1.5 / 2 = 0.75. When it starts at 0.25 and
// moves in by 1.25, that height lies behind it: (0.25 - 0.5) / 1.25 = -0.2. The centre must also
// be beside the segment, so x = 1.5 gives no contact.
TEST(CollisionSwept, CircleAgainstSegment) {
  const float r = 0.5f;
  const SweepCase cases[] = {
      {"falling from the front", V(0, 2), V(0, 0), 0.75f, V(0, 0.5f)},
      {"rising from behind", V(0, -2), V(0, 0), 0.75f, V(0, -0.5f)},
      {"ending just touching", V(0, 2), V(0, 0.5f), 1.0f, V(0, 0.5f)},
      {"stopping short", V(0, 2), V(0, 0.6f), -1.0f, V(0, 0)},
      {"centre passing beyond the end", V(1.5f, 2), V(1.5f, 0), -1.0f, V(0, 0)},
      {"already overlapping, moving in", V(0, 0.25f), V(0, -1), -0.2f, V(0, 0.5f)},
      {"already overlapping, moving away", V(0, 0.25f), V(0, 2), -1.0f, V(0, 0)},
      {"overlapping from behind, moving away", V(0, -0.25f), V(0, -2), -1.0f, V(0, 0)},
      {"sliding along within reach", V(-1, 0.25f), V(1, 0.25f), -1.0f, V(0, 0)},
      {"both far behind", V(0, -3), V(0, -0.6f), -1.0f, V(0, 0)},
      {"no motion", V(0, 0.25f), V(0, 0.25f), -1.0f, V(0, 0)},
  };
  for (const SweepCase &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched;
    float t = TRAnimatedCircleToStaticLineSegment(&k.ps, &k.pe, r, &kFloor, &pi);
    EXPECT_NEAR(t, k.t, kTol);
    if (k.t == -1.0f) ExpectUntouched(pi);
    else ExpectVecNear(pi, k.pi.x, k.pi.y);
  }
}

// The reflection is a motion measured from the contact point, not a position. The first case
// cannot show this, as its contact is the origin. In the second, the rest from (-0.5, 0.5) to (2,
// -2) is (2.5, -2.5), mirrored to (2.5, 2.5); the end position would be that added to the contact
// point.
TEST(CollisionSwept, ReflectionOnASegmentMirrorsTheRestOfTheMotion) {
  TRVec2 pi = kUntouched, refl = kUntouched;
  TRVec2 ps = V(-1, 1), pe = V(1, -1);
  EXPECT_NEAR(TRReflectAnimatedPointOnStaticLineSegment(&ps, &pe, &kFloor, &pi, &refl), 0.5f, kTol);
  ExpectVecNear(pi, 0, 0);
  ExpectVecNear(refl, 1, 1);

  /* A circle of radius 0.5 meets the line with its centre at (-0.5, 0.5). */
  pi = refl = kUntouched;
  ps = V(-2, 2);
  pe = V(2, -2);
  EXPECT_NEAR(TRReflectAnimatedCircleOnStaticLineSegment(&ps, &pe, 0.5f, &kFloor, &pi, &refl),
              0.375f, kTol);
  ExpectVecNear(pi, -0.5f, 0.5f);
  ExpectVecNear(refl, 2.5f, 2.5f);

  /* The outputs may be written over the inputs. */
  TRVec2 a = V(-1, 1), b = V(1, -1);
  // Each variable is input and output at once, so the engine must have used both ends of the
  // motion before it overwrites either.
  EXPECT_NEAR(TRReflectAnimatedPointOnStaticLineSegment(&a, &b, &kFloor, &a, &b), 0.5f, kTol);
  ExpectVecNear(a, 0, 0);
  ExpectVecNear(b, 1, 1);
}

TEST(CollisionSwept, ReflectionOnASegmentIsNotWrittenWithoutAContactAhead) {
  const struct {
    const char *name;
    TRVec2 ps, pe;
    bool circle;
  } cases[] = {
      {"point missing", V(3, 1), V(3, -1), false},
      {"point starting on the line", V(0, 0), V(0, 1), false},
      {"circle missing", V(0, 3), V(0, 2), true},
      {"circle overlapping, moving in (contact behind)", V(0, 0.25f), V(0, -1), true},
      {"circle overlapping, moving away", V(0, 0.25f), V(1, 2), true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched, refl = kUntouched;
    float t =
        k.circle
            ? TRReflectAnimatedCircleOnStaticLineSegment(&k.ps, &k.pe, 0.5f, &kFloor, &pi, &refl)
            : TRReflectAnimatedPointOnStaticLineSegment(&k.ps, &k.pe, &kFloor, &pi, &refl);
    // The bound takes in all three outcomes without a bounce: -1 for a miss, 0 for a start on the
    // line and -0.2 for a contact behind. The contact point is not checked, because a start on the
    // line does write it.
    EXPECT_LE(t, 0.0f);
    ExpectUntouched(refl);
  }
}

/* ---- swept tests against circles -------------------------------------------- */

TEST(CollisionSwept, PointAgainstCircle) {
  /* Unit circle at the origin. */
  const TRVec2 c = V(0, 0);
  // Of the two places where the line of motion crosses the circle, the earlier one is reported.
  // Moving from 3 to 5, that is x = -1, 4 units behind a motion of 2, hence -2. From 0.5 to -3 it
  // is x = 1, 0.5 behind a motion of 3.5, hence -1/7. A tangent counts as a contact.
  const SweepCase cases[] = {
      {"head on", V(-3, 0), V(3, 0), 1.0f / 3.0f, V(-1, 0)},
      {"grazing the top", V(-3, 1), V(3, 1), 0.5f, V(0, 1)},
      {"ending on the edge", V(-3, 0), V(-1, 0), 1.0f, V(-1, 0)},
      {"diagonal", V(-3, -3), V(3, 3), 0.38215f, V(-0.70711f, -0.70711f)},
      {"start inside moving to the centre: contact behind", V(0.5f, 0), V(-3, 0), -1.0f / 7.0f,
       V(1, 0)},
      {"start outside moving away: contact behind", V(3, 0), V(5, 0), -2.0f, V(-1, 0)},
  };
  for (const SweepCase &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched;
    EXPECT_NEAR(TRAnimatedPointToStaticCircle(&k.ps, &k.pe, &c, 1.0f, &pi), k.t, kTol);
    ExpectVecNear(pi, k.pi.x, k.pi.y);
  }
}

TEST(CollisionSwept, PointMissingACircle) {
  const TRVec2 c = V(0, 0);
  const struct {
    const char *name;
    TRVec2 ps, pe;
  } cases[] = {
      {"passing above", V(-3, 1.5f), V(3, 1.5f)},
      {"stopping short", V(-3, 0), V(-2, 0)},
      {"start inside moving away from the centre", V(0.5f, 0), V(3, 0)},
  };
  // From inside and moving outward the answer is the plain sentinel, not the crossing behind at x
  // = -1, which would be -1.5 / 2.5 = -0.6.
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched;
    EXPECT_EQ(TRAnimatedPointToStaticCircle(&k.ps, &k.pe, &c, 1.0f, &pi), -1.0f);
  }
  // Stopping short still writes the crossing it found beyond the end point.
  const TRVec2 ps = V(-3, 0), pe = V(-2, 0);
  TRVec2 pi = kUntouched;
  // The crossing at x = -1 is 2 units along a motion of 1, past its end, so t is -1 although the
  // point is stored. On circles a written contact point is therefore no sign of a hit; t must be
  // checked.
  TRAnimatedPointToStaticCircle(&ps, &pe, &c, 1.0f, &pi);
  ExpectVecNear(pi, -1.0f, 0);
}

TEST(CollisionSwept, VeryShortMotionIsStillTested) {
  // A motion far below the usual tolerances but not zero has a direction.
  const TRVec2 c = V(0, 0), ps = V(-1.0f, 0), pe = V(-1.0f + 5e-6f, 0);
  TRVec2 pi = kUntouched;
  // The start is already on the edge, so t is 0. A rounding error in position is a large share of
  // a motion 5e-6 long, which is why t gets a wider bound than kTol.
  EXPECT_NEAR(TRAnimatedPointToStaticCircle(&ps, &pe, &c, 1.0f, &pi), 0.0f, 1e-3f);
  ExpectVecNear(pi, -1.0f, 0);
}

// The moving circle is treated as a point against a radius of 0.5 + 1 = 1.5. Its centre stops at x
// = -1.5, after 1.5 / 6 = 0.25, and a path at height 1.6 passes just clear.
TEST(CollisionSwept, CircleAgainstCircleUsesTheSummedRadii) {
  const TRVec2 c = V(0, 0), ps = V(-3, 0), pe = V(3, 0);
  TRVec2 pi = kUntouched;
  EXPECT_NEAR(TRAnimatedCircleToStaticCircle(&ps, &pe, 0.5f, &c, 1.0f, &pi), 0.25f, kTol);
  ExpectVecNear(pi, -1.5f, 0);
  const TRVec2 above = V(-3, 1.6f), aboveEnd = V(3, 1.6f);
  EXPECT_EQ(TRAnimatedCircleToStaticCircle(&above, &aboveEnd, 0.5f, &c, 1.0f, &pi), -1.0f);
}

// The resting points lie outside, inside, on the edge and at the centre, so even an overlap is no
// contact without motion. A zero motion has no direction and no length to divide by.
TEST(CollisionSwept, MotionOfZeroLengthAgainstACircleIsNoContact) {
  const TRVec2 c = V(0, 0);
  const TRVec2 resting[] = {V(5, 5), V(0.2f, 0), V(1, 0), V(0, 0)};
  for (const TRVec2 &p : resting) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    TRVec2 pi = kUntouched, refl = kUntouched;
    EXPECT_EQ(TRAnimatedPointToStaticCircle(&p, &p, &c, 1.0f, &pi), -1.0f);
    EXPECT_EQ(TRAnimatedCircleToStaticCircle(&p, &p, 0.5f, &c, 0.5f, &pi), -1.0f);
    EXPECT_EQ(TRReflectAnimatedPointOnStaticCircle(&p, &p, &c, 1.0f, &pi, &refl), -1.0f);
    EXPECT_EQ(TRReflectAnimatedCircleOnStaticCircle(&p, &p, 0.5f, &c, 0.5f, &pi, &refl), -1.0f);
    // One check after the four calls is enough, as a write by any of them would still show.
    ExpectUntouched(pi);
    ExpectUntouched(refl);
  }
}

// On a circle the reflected motion is as long as the way up to the contact, whereas on a segment
// it is as long as the way left. Head on, 2 of 6 units are used, so the result is (-2, 0) and not
// 4 long. In the second case 3 - 0.70711 = 2.29289 is travelled, then turned from right to
// straight up.
TEST(CollisionSwept, ReflectionOnACircleMirrorsTheIncomingMotionAtTheTangent) {
  const TRVec2 c = V(0, 0);
  const float s = std::sqrt(0.5f);
  const struct {
    const char *name;
    TRVec2 ps, pe;
    float t;
    TRVec2 pi, refl;
  } cases[] = {
      {"head on: straight back", V(-3, 0), V(3, 0), 1.0f / 3.0f, V(-1, 0), V(-2, 0)},
      {"45 degrees off the normal: turned a right angle", V(-3, s), V(3, s), 0.38215f, V(-s, s),
       V(0, 2.29289f)},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched, refl = kUntouched;
    EXPECT_NEAR(TRReflectAnimatedPointOnStaticCircle(&k.ps, &k.pe, &c, 1.0f, &pi, &refl), k.t,
                kTol);
    ExpectVecNear(pi, k.pi.x, k.pi.y);
    ExpectVecNear(refl, k.refl.x, k.refl.y);
    /* As long as the motion up to the contact. */
    EXPECT_NEAR(TRVec2Length(&refl), TRVec2Distance(&k.ps, &pi), kTol);

    /* The same with two circles of radius 0.5 each. */
    pi = refl = kUntouched;
    EXPECT_NEAR(TRReflectAnimatedCircleOnStaticCircle(&k.ps, &k.pe, 0.5f, &c, 0.5f, &pi, &refl),
                k.t, kTol);
    ExpectVecNear(refl, k.refl.x, k.refl.y);
  }
}

// Only the reflection is checked for being left alone, since stopping short and moving away both
// store a contact point.
TEST(CollisionSwept, ReflectionOnACircleIsNotWrittenWithoutAContactAhead) {
  const TRVec2 c = V(0, 0);
  const struct {
    const char *name;
    TRVec2 ps, pe;
  } cases[] = {
      {"missing", V(-3, 2), V(3, 2)},
      {"stopping short", V(-3, 0), V(-2, 0)},
      {"moving away (negative t)", V(3, 0), V(5, 0)},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    TRVec2 pi = kUntouched, refl = kUntouched;
    EXPECT_FALSE(TRReflectAnimatedPointOnStaticCircle(&k.ps, &k.pe, &c, 1.0f, &pi, &refl) > 0.0f);
    ExpectUntouched(refl);
  }
}

// With both radii 0 the contact falls on the centre itself, so the offset from centre to contact
// has no direction to serve as a normal. The expected result is the way travelled, 3 units, sent
// straight back.
TEST(CollisionSwept, ReflectionOnACircleOfRadiusZeroHitDeadOnIsFinite) {
  const TRVec2 c = V(0, 0), ps = V(-3, 0), pe = V(3, 0);
  TRVec2 pi = kUntouched, refl = kUntouched;
  EXPECT_NEAR(TRReflectAnimatedCircleOnStaticCircle(&ps, &pe, 0.0f, &c, 0.0f, &pi, &refl), 0.5f,
              kTol);
  ExpectVecNear(pi, 0, 0);
  ExpectVecNear(refl, -3, 0);
}

TEST(CollisionDistance, PointToConvexPolygonIsAlwaysMinusOne) {
  TRVec2 p = {3, 4}, square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(TRCalcDistPointToConvexPoly(&p, square, 4), -1.0f);
  EXPECT_EQ(TRCalcDistPointToConvexPoly(nullptr, nullptr, 0), -1.0f);
  EXPECT_EQ(TRCalcDistPointToConvexPoly(), -1.0f);
}

}  // namespace
