/*******************************************************************************
 * test_math_scalar.cpp - tests of the engine's scalar math and random floats
 *
 * Covers: angle conversion constants, float trigonometry, power-of-two
 *         helpers at their boundaries, clamp, wrap, min, max, range test,
 *         and the range and repeatability of TRRandFloat.
 * Needs:  TREngine.h (TRMath), GoogleTest. No window.
 ******************************************************************************/
#include "TREngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

TEST(MathScalar, AngleConversionUsesTheEngineConstants) {
  // Exact equality with an input of 1 pins the constants themselves, so changing even their last
  // bit fails here. The checks below allow for the rounding they cause: half a turn in radians
  // comes back as about 180.00001 degrees.
  EXPECT_EQ(TRDegToRad(1.0f), 0.017453292f);
  EXPECT_EQ(TRRadToDeg(1.0f), 57.295784f);
  EXPECT_NEAR(TRDegToRad(180.0f), 3.14159265f, 1e-6f);
  EXPECT_NEAR(TRDegToRad(-90.0f), -1.5707963f, 1e-6f);
  EXPECT_NEAR(TRRadToDeg(3.14159265f), 180.0f, 1e-4f);
  EXPECT_NEAR(TRRadToDeg(TRDegToRad(37.0f)), 37.0f, 1e-4f);
}

TEST(MathScalar, TrigonometryMatchesTheDoublePrecisionFunctionsRounded) {
  const float inputs[] = {-3.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 2.5f};
  for (float x : inputs) {
    SCOPED_TRACE(x);
    // The engine's result must equal the double function rounded to float. Switching it to the
    // float versions could differ in the last bit and fail.
    EXPECT_EQ(TRSin(x), (float)std::sin((double)x));
    EXPECT_EQ(TRCos(x), (float)std::cos((double)x));
    EXPECT_EQ(TRTan(x), (float)std::tan((double)x));
    EXPECT_EQ(TRATan(x), (float)std::atan((double)x));
  }
  EXPECT_NEAR(TRSin(1.5707963f), 1.0f, 1e-7f);
  EXPECT_NEAR(TRCos(3.1415927f), -1.0f, 1e-7f);
  EXPECT_NEAR(TRASin(1.0f), 1.5707963f, 1e-6f);
  EXPECT_NEAR(TRACos(-1.0f), 3.1415927f, 1e-6f);
  EXPECT_NEAR(TRACos(0.5f), 1.0471976f, 1e-6f);
  EXPECT_NEAR(TRATan(1.0f), 0.7853982f, 1e-6f);
  // The arc sine is defined from -1 to 1 only. Nothing clamps the input, so a value pushed past 1
  // by rounding also gives NaN.
  EXPECT_TRUE(std::isnan(TRASin(1.5f)));
}

TEST(MathScalar, IsPowOf2) {
  // 0 needs its own case: the common test x & (x - 1) gives 0 for it as well and would count it as
  // a power of two. 0x80000000 is the highest power that fits.
  const struct {
    unsigned int x;
    int expected;
  } cases[] = {{0u, 0},          {1u, 1},          {2u, 1},         {3u, 0},
               {6u, 0},          {64u, 1},         {1023u, 0},      {1024u, 1},
               {0x80000000u, 1}, {0x80000001u, 0}, {0xFFFFFFFFu, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TRIsPowOf2(c.x), c.expected);
  }
}

TEST(MathScalar, NextPowOf2IsStrictlyGreaterAndWrapsToZeroAtTheTop) {
  // An exact power moves on to the next: 8 gives 16. To round up and keep exact powers, pass x -
  // 1, as 7 gives 8. From 0x80000000 on, the answer would be 2 to the 32nd, which does not fit, so
  // callers must expect 0.
  const struct {
    unsigned int x, expected;
  } cases[] = {{0u, 1u},
               {1u, 2u},
               {2u, 4u},
               {3u, 4u},
               {8u, 16u},
               {16u, 32u},
               {17u, 32u},
               {1000u, 1024u},
               {0x40000000u, 0x80000000u},
               {0x7FFFFFFFu, 0x80000000u},
               {0x80000000u, 0u},
               {0xFFFFFFFFu, 0u}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TRNextPowOf2(c.x), c.expected);
  }
}

TEST(MathScalar, LogBase2IsTheFloorOfTheLogarithm) {
  // 0 has no logarithm but gives 0, the same as 1, so callers that care must check for it first.
  // The pair 1023 and 1024 shows the step from 9 to 10.
  const struct {
    unsigned int x, expected;
  } cases[] = {{0u, 0u},      {1u, 0u},           {2u, 1u},          {3u, 1u},
               {4u, 2u},      {1023u, 9u},        {1024u, 10u},      {1025u, 10u},
               {65535u, 15u}, {0x80000000u, 31u}, {0xFFFFFFFFu, 31u}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TRLogBase2(c.x), c.expected);
  }
}

// One row of input and expected result, shared by the clamp and wrap tables.
struct RangeCase {
  float x, min, max, expected;
};

TEST(MathScalar, ClampTestsTheLowerBoundFirst) {
  // The order of the two tests shows only when the bounds are swapped. For 5 with min 10 and max
  // 0, testing the lower bound first gives 10; testing the upper first would give 0.
  const RangeCase cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f},  {-1.0f, 0.0f, 10.0f, 0.0f},  {11.0f, 0.0f, 10.0f, 10.0f},
      {0.0f, 0.0f, 10.0f, 0.0f},  {10.0f, 0.0f, 10.0f, 10.0f}, {-7.5f, -8.0f, -7.0f, -7.5f},
      {5.0f, 10.0f, 0.0f, 10.0f}, /* bounds in the wrong order: min wins below it */
      {20.0f, 10.0f, 0.0f, 0.0f}, /* ... and max above min */
      {3.0f, 3.0f, 3.0f, 3.0f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in [" << c.min << ", " << c.max << "]");
    EXPECT_EQ(TRClamp(c.x, c.min, c.max), c.expected);
  }
}

TEST(MathScalar, WrapMovesByOneRangeWidthAtMost) {
  // The width is max - min, so 3.5 in -3 to 3 becomes 3.5 - 6 = -2.5. Both ends count as inside:
  // 360 stays 360 and does not become 0. Values more than one width out remain outside, so callers
  // must bring them closer first.
  const RangeCase cases[] = {
      {370.0f, 0.0f, 360.0f, 10.0f},   {-10.0f, 0.0f, 360.0f, 350.0f},
      {730.0f, 0.0f, 360.0f, 370.0f}, /* two widths out: one step only */
      {-400.0f, 0.0f, 360.0f, -40.0f}, {360.0f, 0.0f, 360.0f, 360.0f},
      {0.0f, 0.0f, 360.0f, 0.0f},      {180.0f, 0.0f, 360.0f, 180.0f},
      {3.5f, -3.0f, 3.0f, -2.5f},      {-3.5f, -3.0f, 3.0f, 2.5f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in [" << c.min << ", " << c.max << "]");
    EXPECT_EQ(TRWrap(c.x, c.min, c.max), c.expected);
  }
}

TEST(MathScalar, MinAndMax) {
  const struct {
    float a, b, min, max;
  } cases[] = {{1.0f, 2.0f, 1.0f, 2.0f},
               {2.0f, 1.0f, 1.0f, 2.0f},
               {-3.0f, -4.0f, -4.0f, -3.0f},
               {5.0f, 5.0f, 5.0f, 5.0f},
               {0.0f, -0.5f, -0.5f, 0.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(TRMin(c.a, c.b), c.min);
    EXPECT_EQ(TRMax(c.a, c.b), c.max);
  }
}

TEST(MathScalar, InRangeIncludesBothEnds) {
  // A NaN fails every comparison and so counts as outside. With swapped bounds nothing is inside:
  // 5 is not at least 10.
  const struct {
    float x, min, max;
    int expected;
  } cases[] = {{1.0f, 1.0f, 1.0f, 1},  {0.0f, 0.0f, 10.0f, 1},         {10.0f, 0.0f, 10.0f, 1},
               {5.0f, 0.0f, 10.0f, 1}, {-0.001f, 0.0f, 10.0f, 0},      {10.001f, 0.0f, 10.0f, 0},
               {5.0f, 10.0f, 0.0f, 0}, {std::nanf(""), 0.0f, 10.0f, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in [" << c.min << ", " << c.max << "]");
    EXPECT_EQ(TRInRange(c.x, c.min, c.max), c.expected);
  }
}

TEST(MathScalar, RandFloatStaysWithinZeroToOneAndCoversIt) {
  // A fixed seed makes the draws repeat from run to run, so the statistical checks below do not
  // fail at random.
  std::srand(12345);
  // The extremes start at the opposite ends, so the draws pull them apart.
  float lowest = 1.0f, highest = 0.0f, sum = 0.0f;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    float r = TRRandFloat();
    // Fatal checks, so one bad draw ends the test instead of flooding the log with up to 20000
    // failures.
    ASSERT_GE(r, 0.0f);
    // 1 itself is allowed. Code that scales a draw to an index, such as (int)(r * n), must
    // therefore cope with getting n.
    ASSERT_LE(r, 1.0f);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
    sum += r;
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  // For an even spread the mean of 20000 draws strays by about 0.002, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / draws, 0.5f, 0.02f);
}

TEST(MathScalar, RandFloatRepeatsItsSequenceForTheSameSeed) {
  float first[8], second[8];
  std::srand(77);
  for (float &r : first) r = TRRandFloat();
  // Seeding again restarts the sequence. The state belongs to the C library generator, so another
  // call to rand between draws would shift the results.
  std::srand(77);
  for (float &r : second) r = TRRandFloat();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(first[i], second[i]) << "draw " << i;
  // Rules out a generator stuck on one value, which would pass the loop above.
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
