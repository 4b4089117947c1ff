/*******************************************************************************
 * TRMath2D.h - Tavrel Engine: 2D vectors and 3x3 matrices
 *
 * Owns:   TRVec2 (two floats) and TRMtx33 (a 2D affine transform, row-major,
 *         points as column vectors, translation in the third column).
 * Needs:  nothing.
 * Sections: types, vector operations, matrix operations.
 *
 * Every operation writes its result through the first pointer argument and
 * reads its inputs through const pointers or floats. Inputs are read before
 * the result is written, so the result may alias any input.
 * Angles are radians unless the name ends in Deg. Square roots, sines and
 * cosines are taken in double precision and rounded to float.
 * Row and column indices outside 0..2 leave the result untouched.
 ******************************************************************************/
#ifndef TR_MATH2D_H
#define TR_MATH2D_H

/* ---- types ---------------------------------------------------------------- */
typedef struct TRVec2 {
  float x, y;
} TRVec2;

typedef struct TRMtx33 {
  float m[3][3]; /* m[row][column] */
} TRMtx33;

/* ---- vector operations ---------------------------------------------------- */
void TRVec2Zero(TRVec2 *pResult);
void TRVec2Set(TRVec2 *pResult, float x, float y);
void TRVec2Neg(TRVec2 *pResult, const TRVec2 *pVec0);
void TRVec2Add(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1);
void TRVec2Sub(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1);
void TRVec2Normalize(TRVec2 *pResult, const TRVec2 *pVec0);
void TRVec2Scale(TRVec2 *pResult, const TRVec2 *pVec0, float s);
void TRVec2ScaleAdd(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float s);
void TRVec2ScaleSub(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float s);
void TRVec2Project(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1);
void TRVec2ProjectPerp(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1);
void TRVec2Lerp(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float t);
float TRVec2Length(const TRVec2 *pVec0);
float TRVec2SquareLength(const TRVec2 *pVec0);
float TRVec2Distance(const TRVec2 *pVec0, const TRVec2 *pVec1);
float TRVec2SquareDistance(const TRVec2 *pVec0, const TRVec2 *pVec1);
float TRVec2DotProduct(const TRVec2 *pVec0, const TRVec2 *pVec1);
float TRVec2CrossProductMag(const TRVec2 *pVec0, const TRVec2 *pVec1);
void TRVec2FromAngle(TRVec2 *pResult, float angle);
int TRVec2Test(int a, int b);

/* ---- matrix operations ---------------------------------------------------- */
void TRMtx33Identity(TRMtx33 *pResult);
void TRMtx33Transpose(TRMtx33 *pResult, const TRMtx33 *pMtx);
float TRMtx33Inverse(TRMtx33 *pResult, const TRMtx33 *pMtx);
void TRMtx33InvTranspose(TRMtx33 *pResult, const TRMtx33 *pMtx);
void TRMtx33Concat(TRMtx33 *pResult, const TRMtx33 *pMtx0, const TRMtx33 *pMtx1);
float TRMtx33Determinant(const TRMtx33 *pMtx);
void TRMtx33SetCol(TRMtx33 *pResult, unsigned int col, const TRVec2 *pVec);
void TRMtx33SetRow(TRMtx33 *pResult, unsigned int row, const TRVec2 *pVec);
void TRMtx33GetCol(TRVec2 *pResult, const TRMtx33 *pMtx, unsigned int col);
void TRMtx33GetRow(TRVec2 *pResult, const TRMtx33 *pMtx, unsigned int row);
void TRMtx33Trans(TRMtx33 *pResult, float x, float y);
void TRMtx33TransApply(TRMtx33 *pResult, const TRMtx33 *pMtx, float x, float y);
void TRMtx33Scale(TRMtx33 *pResult, float x, float y);
void TRMtx33ScaleApply(TRMtx33 *pResult, const TRMtx33 *pMtx, float x, float y);
void TRMtx33Rot(TRMtx33 *pResult, float angle);
void TRMtx33RotDeg(TRMtx33 *pResult, float angle);
void TRMtx33MultVec(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec);
void TRMtx33MultVecArray(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec,
                         unsigned int count);
void TRMtx33MultVecSR(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec);
void TRMtx33MultVecArraySR(TRVec2 *pResult, const TRMtx33 *pMtx, const TRVec2 *pVec,
                           unsigned int count);
/* Does nothing (kept for the interface). */
void TRMtx33Orthogonalize(TRMtx33 *pResult, const TRMtx33 *pMtx);

#endif
