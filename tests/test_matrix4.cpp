/*******************************************************************************
 * test_matrix4.cpp - tests of the engine's homogeneous vectors and 4x4 matrices
 *
 * Covers: Vector4 and Point4 defaults, arithmetic, products, lengths,
 *         normalising and its tolerance, comparison at the tolerance's edge;
 *         Matrix4 construction order, products with vectors, points and
 *         matrices, in-place operations on themselves, comparison, the
 *         printed formats, and the builders (translation, axes, transpose,
 *         look-at, including the renderer's camera).
 * Needs:  TREngine.h (TRMatrix4), GoogleTest. No window.
 ******************************************************************************/
#include "TREngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Default slack for both helpers below. EXPECT_NEAR accepts a difference equal to its bound, so a
// caller that passes 0.0f instead demands exactly equal values, which the tests do where the
// arithmetic leaves no rounding.
const float kTol = 1e-5f;

// Reads the components directly rather than through operator==, so a fault in the class's own
// comparison cannot hide a wrong result. The checks are non-fatal, so one call can report several
// wrong components.
void ExpectVec4Near(const Vector4 &v, float x, float y, float z, float w, float tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
  EXPECT_NEAR(v.w, w, tol);
}

void ExpectMtx4Near(const Matrix4 &a, const Matrix4 &b, float tol = kTol) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_NEAR(a.m[row][col], b.m[row][col], tol) << "entry " << row << "," << col;
}

/* 1..16 in row order. */
const Matrix4 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
/* An invertible matrix with no structure. */
const Matrix4 kMixed(2, -1, 0, 3, 0.5f, 4, 1, -2, -3, 0, 1, 1, 0, 2, -1, 5);

// Identity() fills a matrix in place; this wrapper returns the result so that it can stand inside
// an expression.
Matrix4 IdentityMatrix() {
  Matrix4 m;
  m.Identity();
  return m;
}

/* ---- Vector4 and Point4 ------------------------------------------------------ */

TEST(Vector4, DefaultsAndZeroDifferFromPoint4InW) {
  ExpectVec4Near(Vector4(), 0, 0, 0, 0, 0.0f);
  Vector4 v(1, 2, 3, 4);
  v.Zero();
  ExpectVec4Near(v, 0, 0, 0, 0, 0.0f);

  Point4 p;
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.w, 1.0f);
  Point4 q(5, 6, 7, 8);
  // Zero() on a point resets w to 1, not 0: the 8 given here must become 1, while the same call on
  // a Vector4 above clears w.
  q.Zero();
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q.w, 1.0f);
}

TEST(Vector4, ArithmeticCoversAllFourComponents) {
  const Vector4 a(1, 2, 3, 4), b(0.5f, -1, 2, 8);
  ExpectVec4Near(-a, -1, -2, -3, -4);
  ExpectVec4Near(a + b, 1.5f, 1, 5, 12);
  ExpectVec4Near(a - b, 0.5f, 3, 1, -4);
  ExpectVec4Near(a * 2.0f, 2, 4, 6, 8);
  ExpectVec4Near(a / 4.0f, 0.25f, 0.5f, 0.75f, 1);

  Vector4 v = a;
  (v += b) *= 2.0f; /* the in-place forms return this vector */
  ExpectVec4Near(v, 3, 2, 10, 24);
  (v -= b) /= 0.5f;
  // From (3, 2, 10, 24), subtracting b gives (2.5, 3, 8, 16), and dividing by 0.5 doubles that.
  // Were a copy returned by -=, the division would be lost and v would stop at the first of these.
  ExpectVec4Near(v, 5, 6, 16, 32);
}

TEST(Vector4, DotAndCrossAreThreeDimensional) {
  // 1 + 2 + 3 = 6; if w took part, 4 * 100 would be added.
  EXPECT_FLOAT_EQ(Vector4(1, 2, 3, 4).Dot(Vector4(1, 1, 1, 100)), 6.0f);
  EXPECT_FLOAT_EQ(Vector4(2, -1, 0.5f, 0).Dot(Vector4(3, 4, -2, 0)), 1.0f);

  ExpectVec4Near(Vector4(1, 0, 0, 7).Cross(Vector4(0, 1, 0, 9)), 0, 0, 1, 0);
  ExpectVec4Near(Vector4(0, 1, 0, 0).Cross(Vector4(1, 0, 0, 0)), 0, 0, -1, 0);
  const Vector4 a(1, 2, 3, 0), b(-2, 0.5f, 4, 0);
  const Vector4 c = a.Cross(b);
  // x = 2*4 - 3*0.5 = 6.5, y = 3*(-2) - 1*4 = -10, z = 1*0.5 - 2*(-2) = 4.5. The two dot products
  // after it confirm that the result is perpendicular to both inputs.
  ExpectVec4Near(c, 6.5f, -10, 4.5f, 0);
  EXPECT_NEAR(c.Dot(a), 0.0f, kTol);
  EXPECT_NEAR(c.Dot(b), 0.0f, kTol);
}

TEST(Vector4, LengthIncludesW) {
  // Unlike Dot, the length counts w: 9 + 16 = 25, whose root is 5.
  EXPECT_FLOAT_EQ(Vector4(3, 0, 0, 4).Length(), 5.0f);
  EXPECT_FLOAT_EQ(Vector4(3, 0, 0, 4).LengthSq(), 25.0f);
  EXPECT_FLOAT_EQ(Vector4(1, 2, 2, 4).Length(), 5.0f);
}

TEST(Vector4, NormalizeLeavesVectorsShorterThanTheToleranceAlone) {
  const struct {
    const char *name;
    Vector4 in, out;
  } cases[] = {
      {"3,0,0,4", Vector4(3, 0, 0, 4), Vector4(0.6f, 0, 0, 0.8f)},
      {"negative", Vector4(0, -2, 0, 0), Vector4(0, -1, 0, 0)},
      {"zero", Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0)},
      {"1e-6", Vector4(1e-6f, 0, 0, 0), Vector4(1e-6f, 0, 0, 0)},
      {"just at the tolerance", Vector4(1e-5f, 0, 0, 0), Vector4(1, 0, 0, 0)},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    Vector4 v = k.in;
    v.Normalize();
    // Compared exactly, because a slack of kTol could not tell an untouched 1e-6 from 0. A length
    // equal to the tolerance is already normalised, so only strictly shorter vectors are left
    // alone.
    EXPECT_EQ(v.x, k.out.x);
    EXPECT_EQ(v.y, k.out.y);
    EXPECT_EQ(v.z, k.out.z);
    EXPECT_NEAR(v.w, k.out.w, 1e-7f);
  }
}

TEST(Vector4, ComparisonToleranceIsStrict) {
  const Vector4 base(0, 0, 0, 0);
  // Moves a single component at a time, so a comparison that skipped one of the four would fail on
  // that pass.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    float near[4] = {0, 0, 0, 0}, far[4] = {0, 0, 0, 0};
    // The operators hold two values equal only while they differ by less than 0.00001: 0.000009
    // still matches, and 0.00001 itself does not.
    near[i] = 0.000009f;
    far[i] = 0.00001f;
    const Vector4 vNear(near[0], near[1], near[2], near[3]);
    const Vector4 vFar(far[0], far[1], far[2], far[3]);
    EXPECT_TRUE(base == vNear);
    EXPECT_FALSE(base != vNear);
    EXPECT_FALSE(base == vFar);
    EXPECT_TRUE(base != vFar);

    const Point4 pBase(0, 0, 0, 0), pNear(near[0], near[1], near[2], near[3]),
        pFar(far[0], far[1], far[2], far[3]);
    EXPECT_TRUE(pBase == pNear);
    EXPECT_FALSE(pBase != pNear);
    EXPECT_FALSE(pBase == pFar);
    EXPECT_TRUE(pBase != pFar);
  }
}

TEST(Point4, PointsAndVectorsCombineComponentWise) {
  const Point4 p(1, 2, 3, 1), q(4, 6, 3, 1);
  // Subtracting two points cancels their w (1 - 1 = 0) and leaves a direction; adding it back to p
  // restores w = 1.
  const Vector4 d = q - p;
  ExpectVec4Near(d, 3, 4, 0, 0);
  const Point4 moved = p + d;
  EXPECT_TRUE(moved == q);
  EXPECT_TRUE(q - d == p);
  const Point4 neg = -p;
  // Negation takes in w as well, so the result has w = -1.
  EXPECT_TRUE(neg == Point4(-1, -2, -3, -1));

  Point4 r = p;
  (r += Vector4(1, 1, 1, 0)) -= Vector4(0, 0, 5, 0);
  EXPECT_TRUE(r == Point4(2, 3, -1, 1));
}

TEST(Vector4, PrintFormats) {
  testing::internal::CaptureStdout();
  Vector4(1, 2.5f, -3, 0).Print();
  Point4().Print();
  Vector4(12.34567f, 0.0005f, -0.25f, 100).Print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "1.000, 2.500, -3.000, 0.000\n"
            "0.000, 0.000, 0.000, 1.000\n"
            "12.346, 0.001, -0.250, 100.000\n");
}

/* ---- Matrix4 ------------------------------------------------------------------ */

TEST(Matrix4, ConstructionIsRowOrderAndTheDefaultIsZero) {
  EXPECT_EQ(kCounting.m[0][1], 2.0f);
  EXPECT_EQ(kCounting.m[1][0], 5.0f);
  EXPECT_EQ(kCounting.m[0][3], 4.0f);
  EXPECT_EQ(kCounting.m[3][2], 15.0f);

  const Matrix4 zero;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(zero.m[row][col], 0.0f);

  // Starts from a filled matrix, so Identity() has to clear the entries off the diagonal as well
  // as set those on it.
  Matrix4 m = kCounting;
  m.Identity();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(m.m[row][col], row == col ? 1.0f : 0.0f);
  m.Zero();
  EXPECT_TRUE(m == zero);
}

TEST(Matrix4, TimesVectorAndPoint) {
  const Vector4 v = kCounting * Vector4(1, 0, -1, 2);
  // Vectors are columns on the right: the first row gives 1*1 + 2*0 + 3*(-1) + 4*2 = 6.
  ExpectVec4Near(v, 6, 14, 22, 30); /* rows . (1, 0, -1, 2) */
  const Point4 p = kCounting * Point4(1, 1, 1, 1);
  EXPECT_TRUE(p == Point4(10, 26, 42, 58));
  /* A translation moves points but not directions. */
  Matrix4 t;
  Matrix4Translate(t, Vector4(5, -6, 7, 0));
  // The offset sits in the last column and is multiplied by w, so w = 1 adds it (1 + 5 = 6) and w
  // = 0 drops it.
  EXPECT_TRUE(t * Point4(1, 2, 3, 1) == Point4(6, -4, 10, 1));
  ExpectVec4Near(t * Vector4(1, 2, 3, 0), 1, 2, 3, 0);
}

TEST(Matrix4, ProductIsRowByColumn) {
  // Entry 0,0 is row (1, 2, 3, 4) times column (2, 0.5, -3, 0): 2 + 1 - 9 + 0 = -6. The reverse
  // order below gives 36 there, so swapped operands cannot pass.
  ExpectMtx4Near(kCounting * kMixed,
                 Matrix4(-6, 15, 1, 22, -8, 35, 5, 50, -10, 55, 9, 78, -12, 75, 13, 106));
  ExpectMtx4Near(kMixed * kCounting,
                 Matrix4(36, 40, 44, 48, 3.5f, 7, 10.5f, 14, 19, 18, 17, 16, 66, 72, 78, 84));
  ExpectMtx4Near(kMixed * IdentityMatrix(), kMixed, 0.0f);
  ExpectMtx4Near(IdentityMatrix() * kMixed, kMixed, 0.0f);
  EXPECT_TRUE(kMixed * Matrix4() == Matrix4());
  EXPECT_TRUE(Matrix4() * kMixed == Matrix4());
}

TEST(Matrix4, InPlaceOperationsOnThemselvesUseATemporary) {
  const Matrix4 square = kMixed * kMixed;
  Matrix4 m = kMixed;
  // Both operands are the matrix being written. Entry 0,0 becomes 3.5; if entry 0,1 then read that
  // instead of the old 2, it would come to -2.5 rather than 0.
  m *= m;
  ExpectMtx4Near(m, square, 0.0f);

  m = kMixed;
  m += m;
  ExpectMtx4Near(m, kMixed * 2.0f, 0.0f);
  m = kMixed;
  m -= m;
  EXPECT_TRUE(m == Matrix4());

  m = kCounting;
  (m *= kMixed) += IdentityMatrix(); /* the in-place forms return this matrix */
  ExpectMtx4Near(m, kCounting * kMixed + IdentityMatrix());
}

TEST(Matrix4, EntryWiseArithmetic) {
  ExpectMtx4Near(kCounting + kCounting, kCounting * 2.0f, 0.0f);
  ExpectMtx4Near(kCounting - kCounting * 2.0f, kCounting * -1.0f, 0.0f);
  const Matrix4 quarter = kCounting / 4.0f;
  EXPECT_EQ(quarter.m[0][0], 0.25f);
  EXPECT_EQ(quarter.m[3][3], 4.0f);
  Matrix4 m = kCounting;
  (m *= 3.0f) /= 2.0f;
  ExpectMtx4Near(m, kCounting * 1.5f);
  EXPECT_EQ(m.m[1][2], 10.5f);
}

TEST(Matrix4, ComparisonToleranceIsStrictInEveryEntry) {
  const Matrix4 zero;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      SCOPED_TRACE(testing::Message() << "entry " << row << "," << col);
      Matrix4 far;
      far.m[row][col] = 0.00001f;
      EXPECT_FALSE(zero == far);
      EXPECT_TRUE(zero != far);
      // A negative difference must count by its size; without the absolute value, -0.00002 would
      // pass as below the tolerance.
      far.m[row][col] = -0.00002f;
      EXPECT_TRUE(zero != far);
    }
  Matrix4 near;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) near.m[row][col] = 0.000009f;
  // Sixteen differences of 0.000009 add up to more than the tolerance, yet the matrices match,
  // because each entry is judged on its own.
  EXPECT_TRUE(zero == near);
  EXPECT_FALSE(zero != near);
  EXPECT_TRUE(kMixed == kMixed);
}

TEST(Matrix4, PrintFormat) {
  testing::internal::CaptureStdout();
  kCounting.Print();
  Matrix4(0.5f, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).Print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "--------------------------\n"
            "1.000 2.000 3.000 4.000\n"
            "5.000 6.000 7.000 8.000\n"
            "9.000 10.000 11.000 12.000\n"
            "13.000 14.000 15.000 16.000\n"
            "--------------------------\n"
            "--------------------------\n"
            "0.500 -1.000 0.000 0.000\n"
            "0.000 1.000 0.000 0.000\n"
            "0.000 0.000 1.000 0.000\n"
            "0.000 0.000 0.000 1.000\n"
            "--------------------------\n");
}

/* ---- builders ----------------------------------------------------------------- */

TEST(Matrix4Builders, TranslateOverwritesTheWholeMatrix) {
  Matrix4 t = kCounting;
  // The w of 99 must not reach the matrix: the bottom right entry stays 1.
  Matrix4Translate(t, Vector4(-1.5f, 2, 30, 99));
  ExpectMtx4Near(t, Matrix4(1, 0, 0, -1.5f, 0, 1, 0, 2, 0, 0, 1, 30, 0, 0, 0, 1), 0.0f);
}

TEST(Matrix4Builders, FromAxesPutsTheNormalisedAxesInTheColumns) {
  const Vector4 a(2, 0, 0, 0), b(0, 0, -3, 0), c(0, 0.5f, 0, 0);
  Matrix4 r = kCounting;
  Matrix4FromAxes(r, a, b, c);
  // The axes become (1, 0, 0), (0, 0, -1) and (0, 1, 0), read down the first three columns; the
  // last row and column are those of the identity.
  ExpectMtx4Near(r, Matrix4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
  /* The caller's vectors keep their values. */
  EXPECT_TRUE(a == Vector4(2, 0, 0, 0));
  EXPECT_TRUE(b == Vector4(0, 0, -3, 0));

  /* The four-component length is used; an axis too short to normalise is
     taken as it is. */
  Matrix4FromAxes(r, Vector4(3, 0, 0, 4), Vector4(0, 1e-6f, 0, 0), Vector4(0, 0, 1, 0));
  // The first axis has length 5 with its w, hence 3 / 5 = 0.6; its own w does not appear in the
  // bottom row. The second would show 1 had it been normalised.
  ExpectMtx4Near(r, Matrix4(0.6f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(Matrix4Builders, TransposeSeparateAndInPlace) {
  const Matrix4 expected(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
  Matrix4 r;
  Matrix4Transpose(r, kCounting);
  ExpectMtx4Near(r, expected, 0.0f);
  r = kCounting;
  // Source and result are the same matrix: writing 5 over entry 0,1 before the old 2 is saved
  // would leave 5 in entry 1,0 too.
  Matrix4Transpose(r, r);
  ExpectMtx4Near(r, expected, 0.0f);
}

TEST(Matrix4Builders, LookAtForTheRendererCameraIsAPureTranslation) {
  const struct { float cx, cy; } cameras[] = {{0, 0}, {640, 360}, {-123.5f, 987.25f}, {2500, -75}};
  for (const auto &c : cameras) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    Matrix4 view = kCounting, expected;
    Matrix4LookAt(view, Point4(c.cx, c.cy, 60, 1), Point4(c.cx, c.cy, 0, 1), Vector4(0, 1, 0, 0));
    // Looking straight down the z axis with y up, the camera's axes are the world's, so only the
    // move by minus the eye remains: (640, 360, 60) gives (-640, -360, -60).
    Matrix4Translate(expected, Vector4(-c.cx, -c.cy, -60, 0));
    ExpectMtx4Near(view, expected, 0.0f);
  }
}

TEST(Matrix4Builders, LookAtMovesTheEyeToTheOriginAndLooksDownMinusZ) {
  const struct {
    const char *name;
    Point4 eye, target;
    Vector4 up;
  } cases[] = {
      {"from +x", Point4(10, 0, 0, 1), Point4(0, 0, 0, 1), Vector4(0, 1, 0, 0)},
      {"from above, y up scaled", Point4(3, 20, 4, 1), Point4(3, 0, 4, 1), Vector4(0, 0, -5, 0)},
      {"slanted", Point4(1, 2, 3, 1), Point4(-3, 2, 6, 1), Vector4(0, 1, 0, 0)},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    Matrix4 view;
    Matrix4LookAt(view, k.eye, k.target, k.up);
    const float dist = (k.eye - k.target).Length();
    EXPECT_TRUE(view * k.eye == Point4(0, 0, 0, 1));
    const Point4 t = view * k.target;
    EXPECT_NEAR(t.x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.y, 0.0f, 1e-4f);
    // The target lies straight ahead at its full distance. In the slanted case eye minus target is
    // (4, 0, -3), of length 5, so z is -5.
    EXPECT_NEAR(t.z, -dist, 1e-4f);
    EXPECT_NEAR(t.w, 1.0f, kTol);
    /* The rotation part is orthonormal: R x R^T is the identity. */
    Matrix4 rot = view, rotT;
    // Clears the translation column, which would otherwise add its own products to the check of
    // the rotation.
    rot.m[0][3] = rot.m[1][3] = rot.m[2][3] = 0.0f;
    Matrix4Transpose(rotT, rot);
    ExpectMtx4Near(rot * rotT, IdentityMatrix());
    /* up maps to +y in view space */
    const Vector4 upView = view * k.up;
    // Only the sign is checked, since up need not have unit length: the scaled case has length 5.
    // Its x must vanish because the sideways axis is perpendicular to up.
    EXPECT_GT(upView.y, 0.0f);
    EXPECT_NEAR(upView.x, 0.0f, kTol);
  }
}

}  // namespace
