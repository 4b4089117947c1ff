/*******************************************************************************
 * test_math2d.cpp - tests of the engine's 2D vectors and 3x3 matrices
 *
 * Covers: TRVec2 arithmetic, projections and lengths, aliasing of results with
 *         inputs, zero-vector behaviour; TRMtx33 building, products, inverse
 *         and its singular case, rows and columns, point and direction
 *         transforms, orthogonalising.
 * Needs:  TREngine.h (TRMath2D), GoogleTest. No window.
 ******************************************************************************/
#include "TREngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const float kTol = 1e-5f;

TRVec2 V(float x, float y) {
  TRVec2 v = {x, y};
  return v;
}

/* A matrix from nine entries in row order. */
TRMtx33 M(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  // The outer braces are the struct and its array m, the inner ones the rows. So c and f land in
  // m[0][2] and m[1][2], the slots that hold the translation.
  TRMtx33 r = {{{a, b, c}, {d, e, f}, {g, h, i}}};
  return r;
}

// Both checks are non-fatal, so a wrong x still lets y be reported. A NaN component fails at any
// tolerance, because no comparison with NaN holds.
void ExpectVecNear(const TRVec2 &actual, float x, float y, float tol = kTol) {
  EXPECT_NEAR(actual.x, x, tol);
  EXPECT_NEAR(actual.y, y, tol);
}

// With tol 0 an entry must equal the expected one, yet -0 still passes for +0, since their
// difference is 0. Use SameBits where that distinction matters.
void ExpectMtxNear(const TRMtx33 &actual, const TRMtx33 &expected, float tol = kTol) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_NEAR(actual.m[row][col], expected.m[row][col], tol) << "entry " << row << "," << col;
}

// Compares raw bytes, so unlike ExpectMtxNear it tells -0 from +0 and accepts no rounding
// difference. It serves to show that a matrix was not written, or that aliasing changed nothing in
// the arithmetic.
bool SameBits(const TRMtx33 &a, const TRMtx33 &b) {
  return std::memcmp(&a, &b, sizeof(TRMtx33)) == 0;
}

/* A general affine transform (rotation, uneven scale, shear, translation). */
const TRMtx33 kAffine = M(1.5f, -0.5f, 10.0f, 0.25f, 2.0f, -7.0f, 0.0f, 0.0f, 1.0f);

/* ---- vectors ---------------------------------------------------------------- */

/* Every binary vector operation, brought to one signature, with its expected
   result for a = (3, 4), b = (-2, 0.5). */
struct BinaryVecCase {
  const char *name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  // Operations with an extra scalar get it fixed inside their lambda.
  void (*op)(TRVec2 *, const TRVec2 *, const TRVec2 *);
  float x, y;
};

// In ScaleAdd and ScaleSub the factor applies to a, not b: 2 * (3, 4) + (-2, 0.5) = (4, 8.5). Lerp
// starts at a: 3 + 0.25 * (-2 - 3) = 1.75. Project and ProjectPerp add up to a: 1.882353 +
// 1.117647 = 3.
const BinaryVecCase kBinaryCases[] = {
    {"Add", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2Add(r, a, b); }, 1.0f, 4.5f},
    {"Sub", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2Sub(r, a, b); }, 5.0f, 3.5f},
    {"ScaleAdd", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2ScaleAdd(r, a, b, 2.0f); },
     4.0f, 8.5f},
    {"ScaleSub", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2ScaleSub(r, a, b, 2.0f); },
     8.0f, 7.5f},
    {"Lerp", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2Lerp(r, a, b, 0.25f); }, 1.75f,
     3.125f},
    /* b's direction is (-0.970142, 0.242536); a . u = -1.940285. */
    {"Project", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2Project(r, a, b); },
     1.882353f, -0.470588f},
    {"ProjectPerp", [](TRVec2 *r, const TRVec2 *a, const TRVec2 *b) { TRVec2ProjectPerp(r, a, b); },
     1.117647f, 4.470588f},
};

TEST(Vec2, BinaryOperationsGiveTheirFormulaWhetherOrNotTheResultAliasesAnInput) {
  const TRVec2 a = V(3.0f, 4.0f), b = V(-2.0f, 0.5f);
  for (const BinaryVecCase &c : kBinaryCases) {
    SCOPED_TRACE(c.name);
    // Starts far from every expected result, so an operation that writes nothing fails.
    TRVec2 separate = V(99.0f, 99.0f);
    c.op(&separate, &a, &b);
    ExpectVecNear(separate, c.x, c.y);

    // Result and first operand are one object. An operation that needs both components of a, as
    // the projections do for their dot product, must read them before it stores x.
    TRVec2 intoA = a;
    c.op(&intoA, &intoA, &b);
    ExpectVecNear(intoA, c.x, c.y);

    // Same for the second operand: a projection that stored x early would then work with a changed
    // direction.
    TRVec2 intoB = b;
    c.op(&intoB, &a, &intoB);
    ExpectVecNear(intoB, c.x, c.y);
  }
}

TEST(Vec2, ProjectionsSplitAVectorAlongAndAcrossANonUnitDirection) {
  // The length 5 of b is what matters here. The dot product is 15, and only dividing by the
  // squared length 25 gives 15 / 25 * 5 = 3; without that division the x part would be 75.
  const TRVec2 a = V(3.0f, 4.0f), b = V(5.0f, 0.0f);
  TRVec2 along, across;
  TRVec2Project(&along, &a, &b);
  TRVec2ProjectPerp(&across, &a, &b);
  ExpectVecNear(along, 3.0f, 0.0f);
  ExpectVecNear(across, 0.0f, 4.0f);
  /* Together they rebuild a, and the perpendicular part is at right angles. */
  TRVec2 sum;
  TRVec2Add(&sum, &along, &across);
  ExpectVecNear(sum, a.x, a.y);
  EXPECT_NEAR(TRVec2DotProduct(&across, &b), 0.0f, kTol);
}

TEST(Vec2, UnaryOperationsAndConstruction) {
  // Non-zero start values, so that TRVec2Zero has to write both components to pass.
  TRVec2 r = V(7.0f, 7.0f);
  TRVec2Zero(&r);
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);

  // Exact comparison is fair here: both numbers are representable in a float and are only stored,
  // not computed with.
  TRVec2Set(&r, -1.5f, 2.25f);
  EXPECT_EQ(r.x, -1.5f);
  EXPECT_EQ(r.y, 2.25f);

  TRVec2Scale(&r, &r, -2.0f);
  ExpectVecNear(r, 3.0f, -4.5f);

  /* Neg is a sign flip: +0 becomes -0. */
  TRVec2 zero = V(0.0f, 5.0f), neg;
  TRVec2Neg(&neg, &zero);
  // The sign bit has to be looked at directly, because -0.0f == 0.0f and an equality check would
  // pass for either zero.
  EXPECT_TRUE(std::signbit(neg.x));
  EXPECT_EQ(neg.y, -5.0f);
  TRVec2Neg(&zero, &zero);
  EXPECT_TRUE(std::signbit(zero.x));
  EXPECT_EQ(zero.y, -5.0f);

  // Length 5, so the result is (3 / 5, -4 / 5). Normalising in place needs the length taken from
  // both components before either is overwritten.
  TRVec2 n = V(3.0f, -4.0f);
  TRVec2Normalize(&n, &n);
  ExpectVecNear(n, 0.6f, -0.8f);
  EXPECT_NEAR(TRVec2Length(&n), 1.0f, kTol);
}

TEST(Vec2, LerpIsNotClamped) {
  const TRVec2 a = V(0.0f, 10.0f), b = V(4.0f, 20.0f);
  TRVec2 r;
  TRVec2Lerp(&r, &a, &b, 0.0f);
  ExpectVecNear(r, 0.0f, 10.0f);
  TRVec2Lerp(&r, &a, &b, 1.0f);
  ExpectVecNear(r, 4.0f, 20.0f);
  // Factors outside 0 to 1 extrapolate along the line: 0 + 1.5 * 4 = 6 and 10 + 1.5 * 10 = 25. A
  // caller that wants to stay between the two points must clamp the factor first.
  TRVec2Lerp(&r, &a, &b, 1.5f);
  ExpectVecNear(r, 6.0f, 25.0f);
  TRVec2Lerp(&r, &a, &b, -0.5f);
  ExpectVecNear(r, -2.0f, 5.0f);
}

// A zero vector has no direction, and the functions report this only through NaN in both
// components. Callers must rule out zero length beforehand, as the NaN spreads through later
// arithmetic. std::isnan is needed because NaN is unequal even to itself.
TEST(Vec2, ZeroVectorNormalisesAndProjectsToNotANumber) {
  const TRVec2 zero = V(0.0f, 0.0f), a = V(1.0f, 2.0f);
  TRVec2 r;
  TRVec2Normalize(&r, &zero);
  EXPECT_TRUE(std::isnan(r.x));
  EXPECT_TRUE(std::isnan(r.y));
  TRVec2Project(&r, &a, &zero);
  EXPECT_TRUE(std::isnan(r.x));
  EXPECT_TRUE(std::isnan(r.y));
  TRVec2ProjectPerp(&r, &a, &zero);
  EXPECT_TRUE(std::isnan(r.x));
  EXPECT_TRUE(std::isnan(r.y));
}

TEST(Vec2, LengthsDistancesAndProducts) {
  const TRVec2 a = V(3.0f, -4.0f), b = V(-1.0f, -1.0f);
  EXPECT_FLOAT_EQ(TRVec2Length(&a), 5.0f);
  EXPECT_FLOAT_EQ(TRVec2SquareLength(&a), 25.0f);
  EXPECT_FLOAT_EQ(TRVec2Distance(&a, &b), 5.0f); /* (4, -3) apart */
  EXPECT_FLOAT_EQ(TRVec2Distance(&b, &a), 5.0f);
  EXPECT_FLOAT_EQ(TRVec2SquareDistance(&a, &b), 25.0f);
  EXPECT_FLOAT_EQ(TRVec2DotProduct(&a, &b), 1.0f); /* -3 + 4 */
  /* The cross product's z: positive when b is counter-clockwise of a. */
  const TRVec2 ex = V(1.0f, 0.0f), ey = V(0.0f, 1.0f);
  // Swapping the operands flips the sign, so their order matters to callers that use it to tell
  // left from right.
  EXPECT_FLOAT_EQ(TRVec2CrossProductMag(&ex, &ey), 1.0f);
  EXPECT_FLOAT_EQ(TRVec2CrossProductMag(&ey, &ex), -1.0f);
  EXPECT_FLOAT_EQ(TRVec2CrossProductMag(&a, &b), -7.0f); /* 3*-1 - (-4*-1) */
  // Unlike its neighbours this one takes no vectors; for both pairs it gives the sum of the two
  // integers.
  EXPECT_EQ(TRVec2Test(2, 3), 5);
  EXPECT_EQ(TRVec2Test(-7, 4), -3);
}

TEST(Vec2, FromAngleGivesTheUnitVectorAtThatAngle) {
  // Angles are in radians, counter-clockwise from the x axis, and the result is (cos, sin). The
  // last case, -30 degrees, shows that negative angles turn clockwise. The float nearest to pi / 2
  // has a cosine that is not quite 0, hence the tolerance in the check.
  const struct {
    float angle, x, y;
  } cases[] = {{0.0f, 1.0f, 0.0f},
               {1.5707963f, 0.0f, 1.0f},
               {3.1415927f, -1.0f, 0.0f},
               {-0.5235988f, 0.8660254f, -0.5f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.angle);
    TRVec2 r;
    TRVec2FromAngle(&r, c.angle);
    ExpectVecNear(r, c.x, c.y);
  }
}

/* ---- matrices: building --------------------------------------------------------- */

TEST(Mtx33, BuildersFillTheWholeMatrix) {
  TRMtx33 r;
  std::memset(&r, 0x7f, sizeof(r)); /* garbage that each builder must overwrite */
  TRMtx33Identity(&r);
  ExpectMtxNear(r, M(1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0f);

  std::memset(&r, 0x7f, sizeof(r));
  TRMtx33Trans(&r, 12.5f, -3.0f);
  // The translation sits in the third column, which fits column vectors multiplied from the right,
  // as TRMtx33MultVec does.
  ExpectMtxNear(r, M(1, 0, 12.5f, 0, 1, -3.0f, 0, 0, 1), 0.0f);

  std::memset(&r, 0x7f, sizeof(r));
  TRMtx33Scale(&r, 2.0f, -4.0f);
  ExpectMtxNear(r, M(2, 0, 0, 0, -4, 0, 0, 0, 1), 0.0f);

  std::memset(&r, 0x7f, sizeof(r));
  TRMtx33Rot(&r, 0.5f);
  // Evaluated in double and rounded to float afterwards. The zero tolerance below holds only if
  // the engine rounds the same way; the float cosine may differ in the last bit.
  float c = (float)std::cos(0.5), s = (float)std::sin(0.5);
  ExpectMtxNear(r, M(c, -s, 0, s, c, 0, 0, 0, 1), 0.0f);
}

TEST(Mtx33, RotationTurnsCounterClockwise) {
  TRMtx33 r;
  TRMtx33Rot(&r, 1.5707963f);
  TRVec2 p = V(1.0f, 0.0f);
  // Source and result are the same vector. If the new x, about 0, were stored before y is
  // computed, y would come out as about 0 instead of 1.
  TRMtx33MultVec(&p, &r, &p);
  ExpectVecNear(p, 0.0f, 1.0f);
}

TEST(Mtx33, RotDegUsesTheShortenedPi) {
  TRMtx33 r;
  TRMtx33RotDeg(&r, 90.0f);
  /* 90 * 3.1415 / 180 = 1.57075: the cosine is about 4.6e-5, not 0. */
  float rad = 90.0f * 3.1415f / 180.0f;
  // Equality depends on rad being built in float and in this order, multiplying before dividing,
  // and widened only for the cosine. The angle falls about 4.63e-5 short of pi / 2, and for so
  // small a gap the cosine equals the gap.
  EXPECT_EQ(r.m[0][0], (float)std::cos((double)rad));
  EXPECT_NEAR(r.m[0][0], 4.63e-5f, 1e-6f);
  EXPECT_NE(r.m[0][0], 0.0f);
  EXPECT_EQ(r.m[1][0], (float)std::sin((double)rad));
  EXPECT_EQ(r.m[0][1], -r.m[1][0]);

  TRMtx33RotDeg(&r, 180.0f);
  // The cosine is flat near 180 degrees, so the short pi costs only about 4e-9 here, while the
  // sine below shows the full error of 9.27e-5.
  EXPECT_NEAR(r.m[0][0], -1.0f, 1e-7f);
  EXPECT_NEAR(r.m[1][0], 9.27e-5f, 1e-6f); /* sin(3.1415) */
}

TEST(Mtx33, TransApplyAndScaleApplyPremultiply) {
  TRMtx33 t, s, expected, r;
  TRMtx33Trans(&t, 4.0f, -6.0f);
  // The expected value is the explicit product with the new matrix on the left, so the added
  // translation acts after kAffine. The third column becomes 10 + 4 = 14 and -7 - 6 = -13.
  TRMtx33Concat(&expected, &t, &kAffine);
  TRMtx33TransApply(&r, &kAffine, 4.0f, -6.0f);
  ExpectMtxNear(r, expected);
  // r holds the previous result, so it is reloaded before the in-place call.
  r = kAffine;
  TRMtx33TransApply(&r, &r, 4.0f, -6.0f);
  ExpectMtxNear(r, expected);

  // Scaling from the left multiplies whole rows: row 0 by 3 and row 1 by -0.5, including their
  // third entries.
  TRMtx33Scale(&s, 3.0f, -0.5f);
  TRMtx33Concat(&expected, &s, &kAffine);
  TRMtx33ScaleApply(&r, &kAffine, 3.0f, -0.5f);
  ExpectMtxNear(r, expected);
  EXPECT_FLOAT_EQ(r.m[0][2], 30.0f); /* the translation is scaled too */
  EXPECT_FLOAT_EQ(r.m[1][2], 3.5f);
  r = kAffine;
  TRMtx33ScaleApply(&r, &r, 3.0f, -0.5f);
  ExpectMtxNear(r, expected);
}

/* ---- matrices: products and inverses --------------------------------------------- */

TEST(Mtx33, ConcatAppliesTheRightHandMatrixFirst) {
  TRMtx33 t, rot, r;
  TRMtx33Trans(&t, 10.0f, 0.0f);
  TRMtx33Rot(&rot, 1.5707963f);
  // The point goes (1, 0) to (0, 1) by the rotation, then to (10, 1) by the move.
  TRMtx33Concat(&r, &t, &rot); /* rotate, then move */
  TRVec2 p = V(1.0f, 0.0f);
  TRMtx33MultVec(&p, &r, &p);
  ExpectVecNear(p, 10.0f, 1.0f);

  // Now (1, 0) moves to (11, 0) first and the rotation carries it to (0, 11). The two results
  // differ, so swapped operands cannot go unnoticed.
  TRMtx33Concat(&r, &rot, &t); /* move, then rotate */
  p = V(1.0f, 0.0f);
  TRMtx33MultVec(&p, &r, &p);
  ExpectVecNear(p, 0.0f, 11.0f);
}

TEST(Mtx33, ConcatIntoAnOperandMatchesASeparateResult) {
  // The bottom row is not 0, 0, 1, so a product that took the matrices for affine and skipped that
  // row would fail. Entry (0, 0) is 1 * -1 + 2 * 3 + 3 * 0 = 5.
  const TRMtx33 a = M(1, 2, 3, 4, 5, 6, 7, 8, 10);
  const TRMtx33 b = M(-1, 0.5f, 2, 3, -2, 1, 0, 4, -3);
  TRMtx33 expected;
  TRMtx33Concat(&expected, &a, &b);
  ExpectMtxNear(expected, M(5, 8.5f, -5, 11, 16, -5, 17, 27.5f, -8));

  TRMtx33 r = a;
  TRMtx33Concat(&r, &r, &b);
  // Bit equality asks for the same arithmetic with and without aliasing, not just a close result.
  EXPECT_TRUE(SameBits(r, expected));
  r = b;
  TRMtx33Concat(&r, &a, &r);
  EXPECT_TRUE(SameBits(r, expected));
  r = a;
  TRMtx33 square;
  TRMtx33Concat(&square, &a, &a);
  // The hardest alias: both operands and the result are one matrix, so no entry may be stored
  // while it is still needed as input.
  TRMtx33Concat(&r, &r, &r);
  EXPECT_TRUE(SameBits(r, square));
}

TEST(Mtx33, TransposeSeparateAndInPlace) {
  const TRMtx33 a = M(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const TRMtx33 at = M(1, 4, 7, 2, 5, 8, 3, 6, 9);
  TRMtx33 r;
  TRMtx33Transpose(&r, &a);
  ExpectMtxNear(r, at, 0.0f);
  r = a;
  // A plain entry-by-entry copy would fail here: once m[0][1] has become 4, the 2 meant for
  // m[1][0] is lost.
  TRMtx33Transpose(&r, &r);
  ExpectMtxNear(r, at, 0.0f);
}

TEST(Mtx33, DeterminantExpandsAlongTheFirstRow) {
  // With a bottom row of 0, 0, 1 the translation drops out: 1.5 * 2 - (-0.5 * 0.25) = 3.125.
  EXPECT_FLOAT_EQ(TRMtx33Determinant(&kAffine), 3.125f);
  const TRMtx33 a = M(1, 2, 3, 4, 5, 6, 7, 8, 10);
  // 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9 = -3.
  EXPECT_FLOAT_EQ(TRMtx33Determinant(&a), -3.0f);
  // Row 1 is twice row 0, so the terms cancel: -2 - 4 + 6 = 0.
  const TRMtx33 rank2 = M(1, 2, 3, 2, 4, 6, 0, 1, 1);
  EXPECT_FLOAT_EQ(TRMtx33Determinant(&rank2), 0.0f);
}

TEST(Mtx33, InverseUndoesTheTransformAndReturnsTheDeterminant) {
  TRMtx33 inv, product, identity;
  TRMtx33Identity(&identity);
  // The value returned belongs to the input matrix, not to the inverse, whose determinant would be
  // 0.32.
  EXPECT_FLOAT_EQ(TRMtx33Inverse(&inv, &kAffine), 3.125f);
  TRMtx33Concat(&product, &kAffine, &inv);
  ExpectMtxNear(product, identity);
  TRMtx33Concat(&product, &inv, &kAffine);
  ExpectMtxNear(product, identity);

  /* In place gives the same as into a separate matrix. */
  TRMtx33 r = kAffine;
  EXPECT_FLOAT_EQ(TRMtx33Inverse(&r, &r), 3.125f);
  EXPECT_TRUE(SameBits(r, inv));

  TRMtx33 scale;
  TRMtx33Scale(&scale, 2.0f, 4.0f);
  EXPECT_FLOAT_EQ(TRMtx33Inverse(&r, &scale), 8.0f);
  // Powers of two keep every step exact, which allows the zero tolerance: 4 / 8 = 0.5 and 2 / 8 =
  // 0.25.
  ExpectMtxNear(r, M(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1), 0.0f);
}

TEST(Mtx33, SingularMatricesLeaveTheResultUntouched) {
  const struct {
    const char *name;
    TRMtx33 m;
    // Singular in the engine's sense, judged by the square of the determinant. A matrix with
    // determinant 1e-6 has an inverse mathematically but is still refused.
    bool singular;
  } cases[] = {
      {"zero", M(0, 0, 0, 0, 0, 0, 0, 0, 0), true},
      {"rank two", M(1, 2, 3, 2, 4, 6, 0, 1, 1), true},
      {"det 1e-6 (square below 1e-10)", M(1e-6f, 0, 0, 0, 1, 0, 0, 0, 1), true},
      {"det 1e-4 (square above 1e-10)", M(1e-4f, 0, 0, 0, 1, 0, 0, 0, 1), false},
      // 9.99999975e-06 squared is exactly the threshold 9.9999994e-11: not below it.
      {"det whose square is the threshold", M(9.99999975e-06f, 0, 0, 0, 1, 0, 0, 0, 1), false},
  };
  // Known content in both results, so that any write shows up in the bit comparison.
  const TRMtx33 sentinel = M(9, 8, 7, 6, 5, 4, 3, 2, 1);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TRMtx33 r = sentinel;
    float d = TRMtx33Inverse(&r, &c.m);
    TRMtx33 rt = sentinel;
    TRMtx33InvTranspose(&rt, &c.m);
    if (c.singular) {
      // The return value is exactly 0 even where the true determinant is 1e-6. Callers can test it
      // for 0 to learn that the result was not filled in.
      EXPECT_EQ(d, 0.0f);
      EXPECT_TRUE(SameBits(r, sentinel));
      EXPECT_TRUE(SameBits(rt, sentinel));
    } else {
      EXPECT_NE(d, 0.0f);
      EXPECT_FALSE(SameBits(r, sentinel));
      // Checked as a product because the inverse entry itself is large, about 1e4 or 1e5, where an
      // absolute tolerance would be too strict.
      EXPECT_NEAR(r.m[0][0] * c.m.m[0][0], 1.0f, 1e-5f);
      EXPECT_FALSE(SameBits(rt, sentinel));
    }
  }
}

TEST(Mtx33, InvTransposeIsTheTransposedInverse) {
  TRMtx33 inv, expected, r;
  TRMtx33Inverse(&inv, &kAffine);
  // Transposing moves the inverse's translation (-5.28, 4.16) from the third column into the
  // bottom row, so the result is no longer an affine transform.
  TRMtx33Transpose(&expected, &inv);
  TRMtx33InvTranspose(&r, &kAffine);
  ExpectMtxNear(r, expected);
  r = kAffine;
  TRMtx33InvTranspose(&r, &r);
  ExpectMtxNear(r, expected);
  /* A rotation is its own inverse transpose. */
  TRMtx33 rot;
  TRMtx33Rot(&rot, 0.7f);
  TRMtx33InvTranspose(&r, &rot);
  ExpectMtxNear(r, rot);
}

/* ---- matrices: rows and columns --------------------------------------------------- */

TEST(Mtx33, SetColAndSetRowPutOneOnlyInTheTranslationSlot) {
  const TRVec2 v = V(5.0f, -6.0f);
  // The index also decides the third entry: 0 for the two axes, 1 for the translation. The same
  // rule is applied to rows.
  const struct {
    unsigned int index;
    float third;
  } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 1.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    // Nines everywhere, so that a write to a neighbouring column is visible. The matrix is
    // refilled before the row half for the same reason.
    TRMtx33 r = M(9, 9, 9, 9, 9, 9, 9, 9, 9);
    TRMtx33SetCol(&r, c.index, &v);
    EXPECT_EQ(r.m[0][c.index], 5.0f);
    EXPECT_EQ(r.m[1][c.index], -6.0f);
    EXPECT_EQ(r.m[2][c.index], c.third);
    for (unsigned int col = 0; col < 3; ++col) {
      if (col == c.index) continue;
      for (int row = 0; row < 3; ++row) EXPECT_EQ(r.m[row][col], 9.0f);
    }

    r = M(9, 9, 9, 9, 9, 9, 9, 9, 9);
    TRMtx33SetRow(&r, c.index, &v);
    EXPECT_EQ(r.m[c.index][0], 5.0f);
    EXPECT_EQ(r.m[c.index][1], -6.0f);
    EXPECT_EQ(r.m[c.index][2], c.third);
    for (unsigned int row = 0; row < 3; ++row) {
      if (row == c.index) continue;
      for (int col = 0; col < 3; ++col) EXPECT_EQ(r.m[row][col], 9.0f);
    }
  }
}

TEST(Mtx33, GetColAndGetRowReadTheFirstTwoEntries) {
  const TRMtx33 a = M(1, 2, 3, 4, 5, 6, 7, 8, 9);
  // The third entry is dropped, since the result has room for two: column 2 gives (3, 6) without
  // the 9.
  const struct {
    unsigned int index;
    float colX, colY, rowX, rowY;
  } cases[] = {{0, 1, 4, 1, 2}, {1, 2, 5, 4, 5}, {2, 3, 6, 7, 8}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    TRVec2 r;
    TRMtx33GetCol(&r, &a, c.index);
    ExpectVecNear(r, c.colX, c.colY, 0.0f);
    TRMtx33GetRow(&r, &a, c.index);
    ExpectVecNear(r, c.rowX, c.rowY, 0.0f);
  }
}

TEST(Mtx33, RowAndColumnIndicesPastTheMatrixWriteNothing) {
  /* The matrix sits between two guards so a stray write would show. */
  struct {
    float before[4];
    TRMtx33 m;
    float after[4];
  } guarded;
  std::memset(&guarded, 0, sizeof(guarded));
  guarded.m = M(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const auto copy = guarded;
  const TRVec2 v = V(-1.0f, -1.0f);
  // 3 is the first index out of range, and 0xFFFFFFFF is what -1 turns into when passed as
  // unsigned.
  for (unsigned int index : {3u, 4u, 100u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    TRMtx33SetCol(&guarded.m, index, &v);
    TRMtx33SetRow(&guarded.m, index, &v);
    EXPECT_EQ(std::memcmp(&guarded, &copy, sizeof(guarded)), 0);
    // The getters must leave their output alone too, so a caller that passes a bad index keeps
    // whatever the vector held before.
    TRVec2 r = V(42.0f, 43.0f);
    TRMtx33GetCol(&r, &guarded.m, index);
    TRMtx33GetRow(&r, &guarded.m, index);
    ExpectVecNear(r, 42.0f, 43.0f, 0.0f);
  }
}

/* ---- matrices: points and directions ---------------------------------------------- */

TEST(Mtx33, PointsTakeTheTranslationAndDirectionsDoNot) {
  const TRVec2 v = V(2.0f, -4.0f);
  TRVec2 r;
  TRMtx33MultVec(&r, &kAffine, &v);
  ExpectVecNear(r, 15.0f, -14.5f); /* 3 + 2 + 10, 0.5 - 8 - 7 */
  // Only the upper left 2x2 part is used: 3 + 2 = 5 and 0.5 - 8 = -7.5.
  TRMtx33MultVecSR(&r, &kAffine, &v);
  ExpectVecNear(r, 5.0f, -7.5f);

  r = v;
  // If x were stored first, y would be 0.25 * 15 - 8 - 7 = -11.25 instead of -14.5.
  TRMtx33MultVec(&r, &kAffine, &r);
  ExpectVecNear(r, 15.0f, -14.5f);
  r = v;
  TRMtx33MultVecSR(&r, &kAffine, &r);
  ExpectVecNear(r, 5.0f, -7.5f);
}

TEST(Mtx33, ArrayTransformsEveryPairInPlaceAndStopsAtCount) {
  // The fourth point lies past the count of 3 and must survive unchanged. The origin and the two
  // unit vectors make the results easy to read off: the translation, then the translation plus
  // each column.
  TRVec2 pts[4] = {V(0, 0), V(1, 0), V(0, 1), V(77, 77)};
  TRMtx33MultVecArray(pts, &kAffine, pts, 3);
  ExpectVecNear(pts[0], 10.0f, -7.0f);
  ExpectVecNear(pts[1], 11.5f, -6.75f);
  ExpectVecNear(pts[2], 9.5f, -5.0f);
  ExpectVecNear(pts[3], 77.0f, 77.0f, 0.0f);

  TRVec2 dirs[4] = {V(0, 0), V(1, 0), V(0, 1), V(77, 77)};
  TRVec2 out[4] = {V(5, 5), V(5, 5), V(5, 5), V(5, 5)};
  TRMtx33MultVecArraySR(out, &kAffine, dirs, 3);
  // Without the translation the origin stays put and the unit vectors give the bare matrix
  // columns.
  ExpectVecNear(out[0], 0.0f, 0.0f);
  ExpectVecNear(out[1], 1.5f, 0.25f);
  ExpectVecNear(out[2], -0.5f, 2.0f);
  ExpectVecNear(out[3], 5.0f, 5.0f, 0.0f);

  // A count of 0 must write nothing. out[0] still holds (0, 0) from the call before; had one point
  // been processed it would now be (10, -7).
  TRMtx33MultVecArray(out, &kAffine, dirs, 0);
  ExpectVecNear(out[0], 0.0f, 0.0f, 0.0f);
}

/* ---- matrices: orthogonalising ---------------------------------------------------- */

TEST(Mtx33, OrthogonalizeLeavesTheResultAsItWas) {
  TRMtx33 skewed = {{{2, 1, 5}, {0, 3, 6}, {0, 0, 1}}};
  TRMtx33 result = {{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};
  TRMtx33Orthogonalize(&result, &skewed);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(result.m[r][c], 7.0f);
}

}  // namespace
