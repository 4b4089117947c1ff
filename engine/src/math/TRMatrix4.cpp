/*******************************************************************************
 * TRMatrix4.cpp - Tavrel Engine: 4x4 matrices and their builders
 *
 * Owns:   the members of Matrix4 and the free functions Matrix4Translate,
 *         Matrix4FromAxes, Matrix4Transpose and Matrix4LookAt (TRMatrix4.h).
 * Needs:  TRMatrix4.h (Vector4, Point4), <cmath>, <cstdio> (Print).
 * Sections: construction, products, entry-wise arithmetic, comparison,
 *           printing, builders.
 *
 * Row-major, vectors as columns: (M x v)i = sum over j of m[i][j] v[j], and
 * (A x B)ij = sum over k of A[i][k] B[k][j]. Every in-place operation forms
 * its result in a temporary first, so its argument may be this matrix.
 ******************************************************************************/
#include "TRMatrix4.h"

#include <cmath>
#include <cstdio>

/* ---- construction ------------------------------------------------------------- */

/* The zero matrix. */
Matrix4::Matrix4() { Zero(); }

/* The sixteen entries in row order. */
/* clang-format off */
Matrix4::Matrix4(float mm00, float mm01, float mm02, float mm03,
                 float mm10, float mm11, float mm12, float mm13,
                 float mm20, float mm21, float mm22, float mm23,
                 float mm30, float mm31, float mm32, float mm33) {
  m[0][0] = mm00; m[0][1] = mm01; m[0][2] = mm02; m[0][3] = mm03;
  m[1][0] = mm10; m[1][1] = mm11; m[1][2] = mm12; m[1][3] = mm13;
  m[2][0] = mm20; m[2][1] = mm21; m[2][2] = mm22; m[2][3] = mm23;
  m[3][0] = mm30; m[3][1] = mm31; m[3][2] = mm32; m[3][3] = mm33;
}
/* clang-format on */

/* Sets every entry to 0. */
void Matrix4::Zero() {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m[row][col] = 0.0f;
}

/* Sets the identity. */
void Matrix4::Identity() {
  Zero();
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0f;
}

/* ---- products ----------------------------------------------------------------- */

/* M x v over four components. */
Vector4 Matrix4::operator*(const Vector4 &rhs) const {
  float v[4] = {rhs.x, rhs.y, rhs.z, rhs.w};
  float r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2] + m[row][3] * v[3];
  return Vector4(r[0], r[1], r[2], r[3]);
}

/* M x p over four components. */
Point4 Matrix4::operator*(const Point4 &rhs) const {
  Vector4 r = *this * Vector4(rhs.x, rhs.y, rhs.z, rhs.w);
  return Point4(r.x, r.y, r.z, r.w);
}

/* this x rhs. */
Matrix4 Matrix4::operator*(const Matrix4 &rhs) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r.m[row][col] = m[row][0] * rhs.m[0][col] + m[row][1] * rhs.m[1][col] +
                      m[row][2] * rhs.m[2][col] + m[row][3] * rhs.m[3][col];
  return r;
}

/* this = this x rhs; the product is formed in a temporary, so rhs may be this
   (squaring in place). */
Matrix4 &Matrix4::operator*=(const Matrix4 &rhs) {
  Matrix4 r = *this * rhs;
  *this = r;
  return *this;
}

/* ---- entry-wise arithmetic ---------------------------------------------------- */

/* Entry-by-entry sum and difference. */
Matrix4 Matrix4::operator+(const Matrix4 &rhs) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = m[row][col] + rhs.m[row][col];
  return r;
}

Matrix4 Matrix4::operator-(const Matrix4 &rhs) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = m[row][col] - rhs.m[row][col];
  return r;
}

/* In-place sum and difference, through a temporary. */
Matrix4 &Matrix4::operator+=(const Matrix4 &rhs) {
  Matrix4 r = *this + rhs;
  *this = r;
  return *this;
}

Matrix4 &Matrix4::operator-=(const Matrix4 &rhs) {
  Matrix4 r = *this - rhs;
  *this = r;
  return *this;
}

/* Every entry times s. */
Matrix4 Matrix4::operator*(float s) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = m[row][col] * s;
  return r;
}

/* Every entry times 1 / s. */
Matrix4 Matrix4::operator/(float s) const { return *this * (1.0f / s); }

Matrix4 &Matrix4::operator*=(float s) {
  *this = *this * s;
  return *this;
}

Matrix4 &Matrix4::operator/=(float s) {
  *this = *this / s;
  return *this;
}

/* ---- comparison --------------------------------------------------------------- */

/* Equal when every entry differs by strictly less than the tolerance. */
bool Matrix4::operator==(const Matrix4 &rhs) const {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (!(std::fabs(m[row][col] - rhs.m[row][col]) < TR_MATH4_EPSILON)) return false;
  return true;
}

bool Matrix4::operator!=(const Matrix4 &rhs) const { return !(*this == rhs); }

/* ---- printing ----------------------------------------------------------------- */

/* Prints the four rows between two rules on standard output (debugging aid). */
void Matrix4::Print() const {
  std::printf("--------------------------\n");
  for (int row = 0; row < 4; ++row)
    std::printf("%5.3f %5.3f %5.3f %5.3f\n", m[row][0], m[row][1], m[row][2], m[row][3]);
  std::printf("--------------------------\n");
}

/* ---- builders ----------------------------------------------------------------- */

/* The identity with the translation (v.x, v.y, v.z) in the fourth column. */
void Matrix4Translate(Matrix4 &result, const Vector4 &v) {
  result.Identity();
  result.m[0][3] = v.x;
  result.m[1][3] = v.y;
  result.m[2][3] = v.z;
}

/* The identity with its first three columns set to the directions a, b and c,
   each normalised by its four-component length (left as it is when shorter
   than the tolerance). The normalising works on copies: the caller's vectors
   keep their values. */
void Matrix4FromAxes(Matrix4 &result, const Vector4 &a, const Vector4 &b, const Vector4 &c) {
  Vector4 axes[3] = {a, b, c};
  result.Identity();
  for (int col = 0; col < 3; ++col) {
    axes[col].Normalize();
    result.m[0][col] = axes[col].x;
    result.m[1][col] = axes[col].y;
    result.m[2][col] = axes[col].z;
  }
}

/* The transpose; result may be mtx. */
void Matrix4Transpose(Matrix4 &result, const Matrix4 &mtx) {
  Matrix4 t;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) t.m[row][col] = mtx.m[col][row];
  result = t;
}

/* The view matrix of a camera at eye looking at target: the rows of its
   rotation are r = up x f, up and f = eye - target (each normalised), applied
   after moving eye to the origin. up is not re-orthogonalised against f, so
   pass an up perpendicular to the viewing direction for a pure rotation. For
   the renderer's camera (eye (cx, cy, 60), target (cx, cy, 0), up (0, 1, 0))
   the result is the translation by (-cx, -cy, -60). */
void Matrix4LookAt(Matrix4 &result, const Point4 &eye, const Point4 &target, const Vector4 &up) {
  Vector4 f = eye - target;
  f.Normalize();
  Vector4 u = up;
  u.Normalize();
  Vector4 r = u.Cross(f);
  r.w = 0.0f;
  float rLen = (float)std::sqrt((double)(r.x * r.x + r.y * r.y + r.z * r.z));
  if (!(rLen > -TR_MATH4_EPSILON && rLen < TR_MATH4_EPSILON)) {
    r.x /= rLen;
    r.y /= rLen;
    r.z /= rLen;
  }

  Matrix4 axes, rotation, move;
  Matrix4FromAxes(axes, r, u, f);
  Matrix4Transpose(rotation, axes);
  Matrix4Translate(move, Vector4(-eye.x, -eye.y, -eye.z, 0.0f));
  result = rotation * move;
}
