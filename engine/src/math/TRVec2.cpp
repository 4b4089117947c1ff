/*******************************************************************************
 * TRVec2.cpp - Tavrel Engine: 2D vector operations
 *
 * Owns:   every TRVec2 operation declared in TRMath2D.h.
 * Needs:  TRMath2D.h, <cmath>.
 * Sections: construction, arithmetic, projection and interpolation,
 *           lengths and products, angles, self-test.
 *
 * All operations read their inputs into locals before writing the result, so
 * the result pointer may be any of the inputs. Square roots, sines and cosines
 * are taken in double precision on the float value and rounded back to float.
 * Nothing here guards against a zero-length vector: normalising or projecting
 * onto (0, 0) gives not-a-number components, as the plain formula does.
 ******************************************************************************/
#include "TRMath2D.h"

#include <cmath>

/* Square root in double precision, rounded to float. */
static float TRVec2Sqrt(float value) { return (float)std::sqrt((double)value); }

/* ---- construction ----------------------------------------------------------- */

/* Sets the vector to (0, 0). Used by game code resetting positions and speeds. */
void TRVec2Zero(TRVec2 *pResult) {
  pResult->x = 0.0f;
  pResult->y = 0.0f;
}

/* Sets the vector to (x, y). Used throughout the game. */
void TRVec2Set(TRVec2 *pResult, float x, float y) {
  pResult->x = x;
  pResult->y = y;
}

/* ---- arithmetic ------------------------------------------------------------- */

/* Flips the sign of both components (0 becomes -0). */
void TRVec2Neg(TRVec2 *pResult, const TRVec2 *pVec0) {
  float x = -pVec0->x;
  float y = -pVec0->y;
  pResult->x = x;
  pResult->y = y;
}

/* Component-wise sum a + b. */
void TRVec2Add(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1) {
  float x = pVec0->x + pVec1->x;
  float y = pVec0->y + pVec1->y;
  pResult->x = x;
  pResult->y = y;
}

/* Component-wise difference a - b. */
void TRVec2Sub(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1) {
  float x = pVec0->x - pVec1->x;
  float y = pVec0->y - pVec1->y;
  pResult->x = x;
  pResult->y = y;
}

/* Unit vector along a, as a * (1 / |a|). (0, 0) gives NaN components: callers
   that can meet a zero vector test its length first. */
void TRVec2Normalize(TRVec2 *pResult, const TRVec2 *pVec0) {
  float inv = 1.0f / TRVec2Sqrt(pVec0->x * pVec0->x + pVec0->y * pVec0->y);
  float x = pVec0->x * inv;
  float y = pVec0->y * inv;
  pResult->x = x;
  pResult->y = y;
}

/* a * s. */
void TRVec2Scale(TRVec2 *pResult, const TRVec2 *pVec0, float s) {
  float x = pVec0->x * s;
  float y = pVec0->y * s;
  pResult->x = x;
  pResult->y = y;
}

/* a * s + b: moving a point b along a direction a. */
void TRVec2ScaleAdd(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float s) {
  float x = pVec0->x * s + pVec1->x;
  float y = pVec0->y * s + pVec1->y;
  pResult->x = x;
  pResult->y = y;
}

/* a * s - b. */
void TRVec2ScaleSub(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float s) {
  float x = pVec0->x * s - pVec1->x;
  float y = pVec0->y * s - pVec1->y;
  pResult->x = x;
  pResult->y = y;
}

/* ---- projection and interpolation ----------------------------------------- */

/* The projection of a on the direction of b: (a . u) u with u = b / |b|. */
void TRVec2Project(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1) {
  TRVec2 u;
  TRVec2Normalize(&u, pVec1);
  float d = pVec0->x * u.x + pVec0->y * u.y;
  pResult->x = u.x * d;
  pResult->y = u.y * d;
}

/* The part of a perpendicular to b: a - (a . u) u. The projection is formed in
   a local first, so the result may be a itself (a naive in-place version would
   overwrite a with its projection and always give (0, 0)). */
void TRVec2ProjectPerp(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1) {
  TRVec2 proj;
  TRVec2Project(&proj, pVec0, pVec1);
  float x = pVec0->x - proj.x;
  float y = pVec0->y - proj.y;
  pResult->x = x;
  pResult->y = y;
}

/* a + (b - a) * t per component; t is not clamped, so it also extrapolates. */
void TRVec2Lerp(TRVec2 *pResult, const TRVec2 *pVec0, const TRVec2 *pVec1, float t) {
  float x = pVec0->x + (pVec1->x - pVec0->x) * t;
  float y = pVec0->y + (pVec1->y - pVec0->y) * t;
  pResult->x = x;
  pResult->y = y;
}

/* ---- lengths and products --------------------------------------------------- */

/* |a|. */
float TRVec2Length(const TRVec2 *pVec0) {
  return TRVec2Sqrt(pVec0->x * pVec0->x + pVec0->y * pVec0->y);
}

/* |a|^2, for comparisons without a square root. */
float TRVec2SquareLength(const TRVec2 *pVec0) { return pVec0->x * pVec0->x + pVec0->y * pVec0->y; }

/* |a - b|. */
float TRVec2Distance(const TRVec2 *pVec0, const TRVec2 *pVec1) {
  float dx = pVec0->x - pVec1->x;
  float dy = pVec0->y - pVec1->y;
  return TRVec2Sqrt(dx * dx + dy * dy);
}

/* |a - b|^2. */
float TRVec2SquareDistance(const TRVec2 *pVec0, const TRVec2 *pVec1) {
  float dx = pVec0->x - pVec1->x;
  float dy = pVec0->y - pVec1->y;
  return dx * dx + dy * dy;
}

/* a . b. */
float TRVec2DotProduct(const TRVec2 *pVec0, const TRVec2 *pVec1) {
  return pVec0->x * pVec1->x + pVec0->y * pVec1->y;
}

/* The z of the 3D cross product a x b: positive when b lies counter-clockwise
   of a (y up). */
float TRVec2CrossProductMag(const TRVec2 *pVec0, const TRVec2 *pVec1) {
  return pVec0->x * pVec1->y - pVec0->y * pVec1->x;
}

/* ---- angles ----------------------------------------------------------------- */

/* The unit vector (cos angle, sin angle), angle in radians. */
void TRVec2FromAngle(TRVec2 *pResult, float angle) {
  pResult->x = (float)std::cos((double)angle);
  pResult->y = (float)std::sin((double)angle);
}

/* ---- self-test -------------------------------------------------------------- */

/* a + b: an entry point for checking that the library links. */
int TRVec2Test(int a, int b) { return a + b; }
