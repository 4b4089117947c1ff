/*******************************************************************************
 * TRMtx33.cpp - Tavrel Engine: 3x3 matrices for 2D affine transforms
 *
 * Owns:   every TRMtx33 operation declared in TRMath2D.h.
 * Needs:  TRMath2D.h, <cmath>.
 * Sections: building, products and inverses, rows and columns,
 *           transforming points and directions, orthogonalising.
 *
 * Matrices are row-major (m[row][column]) and points are column vectors, so a
 * transform M moves a point p to M.p and its translation sits in m02 and m12.
 * Every operation that could overwrite an input while still reading it forms
 * its result in a local first, so the result may be any input. Row and column
 * indices outside 0..2 leave the result as it was instead of writing past the
 * matrix.
 ******************************************************************************/
#include "TRMath2D.h"

#include <cmath>

/* Determinants whose square is below this are treated as singular: the float
   1e-5 x 1e-5, 9.9999994e-11, just under the float nearest 1e-10. */
static const float TR_MTX33_SINGULAR_SQ = 1e-5f * 1e-5f;
/* The engine's degree conversion for rotations keeps this shortened pi. */
static const float TR_MTX33_DEG_PI = 3.1415f;
/* Columns shorter than this cannot be normalised. */
static const float TR_MTX33_EPSILON = 1e-5f;

/* Copies a whole matrix (a no-op when both are the same). */
static void TRMtx33Copy(TRMtx33 *pResult, const TRMtx33 *pMtx) {
  if (pResult != pMtx) *pResult = *pMtx;
}

/* ---- building --------------------------------------------------------------- */

/* The identity. Used wherever a transform starts from scratch. */
void TRMtx33Identity(TRMtx33 *pResult) { TRMtx33Scale(pResult, 1.0f, 1.0f); }

/* Translation by (x, y): the identity with m02 = x, m12 = y. Used by every game
   object's per-frame transform. */
void TRMtx33Trans(TRMtx33 *pResult, float x, float y) {
  TRMtx33Identity(pResult);
  pResult->m[0][2] = x;
  pResult->m[1][2] = y;
}

/* Scale by (x, y) about the origin. Used by every game object's transform. */
void TRMtx33Scale(TRMtx33 *pResult, float x, float y) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) pResult->m[row][col] = 0.0f;
  pResult->m[0][0] = x;
  pResult->m[1][1] = y;
  pResult->m[2][2] = 1.0f;
}

/* Counter-clockwise rotation (y up) by angle radians; sine and cosine in double
   precision. Used by turning objects (player, guards, shots, cones). */
void TRMtx33Rot(TRMtx33 *pResult, float angle) {
  float c = (float)std::cos((double)angle);
  float s = (float)std::sin((double)angle);
  TRMtx33Identity(pResult);
  pResult->m[0][0] = c;
  pResult->m[0][1] = -s;
  pResult->m[1][0] = s;
  pResult->m[1][1] = c;
}

/* As TRMtx33Rot with the angle in degrees, converted with pi taken as 3.1415
   (so a quarter turn is not exact: cos comes out near 4.6e-5). */
void TRMtx33RotDeg(TRMtx33 *pResult, float angle) {
  TRMtx33Rot(pResult, angle * TR_MTX33_DEG_PI / 180.0f);
}

/* m, then translated by (x, y): translation(x, y) x m for an affine m. */
void TRMtx33TransApply(TRMtx33 *pResult, const TRMtx33 *pMtx, float x, float y) {
  TRMtx33Copy(pResult, pMtx);
  pResult->m[0][2] += x;
  pResult->m[1][2] += y;
}

/* scale(x, y) x m: the first row times x and the second times y (translation
   included), the third row copied. */
void TRMtx33ScaleApply(TRMtx33 *pResult, const TRMtx33 *pMtx, float x, float y) {
  TRMtx33Copy(pResult, pMtx);
  for (int col = 0; col < 3; ++col) {
    pResult->m[0][col] *= x;
    pResult->m[1][col] *= y;
  }
}

/* ---- products and inverses -------------------------------------------------- */

/* The transpose; r may be m (the off-diagonal entries are then swapped). */
void TRMtx33Transpose(TRMtx33 *pResult, const TRMtx33 *pMtx) {
  TRMtx33 t;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) t.m[row][col] = pMtx->m[col][row];
  *pResult = t;
}

/* r = a x b: applying r to a point applies b first, then a. Formed in a local,
   so r may be a or b. Used to combine scale, rotation and translation. */
void TRMtx33Concat(TRMtx33 *pResult, const TRMtx33 *pMtx0, const TRMtx33 *pMtx1) {
  TRMtx33 t;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      t.m[row][col] = pMtx0->m[row][0] * pMtx1->m[0][col] + pMtx0->m[row][1] * pMtx1->m[1][col] +
                      pMtx0->m[row][2] * pMtx1->m[2][col];
  *pResult = t;
}

/* The determinant, expanded along the first row. */
float TRMtx33Determinant(const TRMtx33 *pMtx) {
  const float(*m)[3] = pMtx->m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

/* The inverse by the classical adjugate. Returns the determinant d; when
   d^2 < 1e-10 the matrix counts as singular: returns 0 and leaves r as it was.
   All of m is read before r is written, so r may be m. */
float TRMtx33Inverse(TRMtx33 *pResult, const TRMtx33 *pMtx) {
  float d = TRMtx33Determinant(pMtx);
  if (d * d < TR_MTX33_SINGULAR_SQ) return 0.0f;
  const float(*m)[3] = pMtx->m;
  TRMtx33 t;
  t.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / d;
  t.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / d;
  t.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / d;
  t.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / d;
  t.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / d;
  t.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / d;
  t.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / d;
  t.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / d;
  t.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / d;
  *pResult = t;
  return d;
}

/* The transpose of the inverse (for transforming normals); a singular m leaves
   r as it was. */
void TRMtx33InvTranspose(TRMtx33 *pResult, const TRMtx33 *pMtx) {
  TRMtx33 inv;
  if (TRMtx33Inverse(&inv, pMtx) == 0.0f) return;
  TRMtx33Transpose(pResult, &inv);
}

/* ---- rows and columns ------------------------------------------------------- */

/* Column col = (v.x, v.y, 1 for the translation column, else 0). */
void TRMtx33SetCol(TRMtx33 *pResult, unsigned int col, const TRVec2 *pVec) {
  if (col > 2) return;
  float x = pVec->x;
  float y = pVec->y;
  pResult->m[0][col] = x;
  pResult->m[1][col] = y;
  pResult->m[2][col] = (col == 2) ? 1.0f : 0.0f;
}

/* Row row = (v.x, v.y, 1 for the last row, else 0). */
void TRMtx33SetRow(TRMtx33 *pResult, unsigned int row, const TRVec2 *pVec) {
  if (row > 2) return;
  float x = pVec->x;
  float y = pVec->y;
  pResult->m[row][0] = x;
  pResult->m[row][1] = y;
  pResult->m[row][2] = (row == 2) ? 1.0f : 0.0f;
}

/* r = the first two entries of column col. */
void TRMtx33GetCol(TRVec2 *pResult, const TRMtx33 *pMtx, unsigned int col) {
  if (col > 2) return;
  pResult->x = pMtx->m[0][col];
  pResult->y = pMtx->m[1][col];
}

/* r = the first two entries of row row. */
void TRMtx33GetRow(TRVec2 *pResult, const TRMtx33 *pMtx, unsigned int row) {
  if (row > 2) return;
  pResult->x = pMtx->m[row][0];
  pResult->y = pMtx->m[row][1];
}

/* ---- transforming points and directions ------------------------------------- */

/* The point v (w = 1) transformed by m. Used to place corners and muzzles. */
void TRMtx33MultVec(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec) {
  float x = pMtx->m[0][0] * pVec->x + pMtx->m[0][1] * pVec->y + pMtx->m[0][2];
  float y = pMtx->m[1][0] * pVec->x + pMtx->m[1][1] * pVec->y + pMtx->m[1][2];
  pResult->x = x;
  pResult->y = y;
}

/* TRMtx33MultVec on count pairs in order; r may be v. */
void TRMtx33MultVecArray(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec,
                         unsigned int count) {
  for (unsigned int i = 0; i < count; ++i) TRMtx33MultVec(pResult + i, pMtx, pVec + i);
}

/* The direction v transformed by m's scale and rotation only. */
void TRMtx33MultVecSR(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec) {
  float x = pMtx->m[0][0] * pVec->x + pMtx->m[0][1] * pVec->y;
  float y = pMtx->m[1][0] * pVec->x + pMtx->m[1][1] * pVec->y;
  pResult->x = x;
  pResult->y = y;
}

/* TRMtx33MultVecSR on count pairs in order; r may be v. */
void TRMtx33MultVecArraySR(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec,
                           unsigned int count) {
  for (unsigned int i = 0; i < count; ++i) TRMtx33MultVecSR(pResult + i, pMtx, pVec + i);
}

/* ---- orthogonalising -------------------------------------------------------- */

/* Part of the interface that does nothing: the engine's transforms are
   rebuilt from scale, rotation and translation every frame, so none drifts
   far enough to need re-orthogonalising. The result is left as it is. */
void TRMtx33Orthogonalize(TRMtx33 *pResult, const TRMtx33 *pMtx) {
  (void)pResult;
  (void)pMtx;
}
