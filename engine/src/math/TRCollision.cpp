/*******************************************************************************
 * TRCollision.cpp - Tavrel Engine: distance and collision tests
 *
 * Owns:   the geometry queries declared in TRCollision.h.
 * Needs:  TRCollision.h, TRMath2D.h (vector helpers), TRMath.h (TRClamp,
 *         TRMin), <cfloat>.
 * Sections: distances, overlap tests, swept tests against segments,
 *           swept tests against circles.
 *
 * Pure functions on TRVec2 values: no state, no allocation. Square roots go
 * through TRVec2Length and friends (double precision rounded to float). Every
 * swept test reads its inputs into locals before writing an output, so the
 * outputs may alias the inputs.
 ******************************************************************************/
#include "TRCollision.h"

#include "TRMath.h"

#include <cfloat>
#include <cmath>

/* Below this a length or a rate of approach counts as zero. */
static const float TR_COLLISION_EPSILON = 1e-5f;

/* ---- distances ---------------------------------------------------------------- */

/* |P - C| - r: negative inside the circle. A point is the circle of radius 0
   (|P - C| - 0 - r is |P - C| - r, bit for bit). */
float TRCalcDistPointToCircle(const TRVec2 *pPos, const TRVec2 *pCtr, float radius) {
  return TRCalcDistCircleToCircle(pPos, 0.0f, pCtr, radius);
}

/* Signed distance from P to the rectangle centred at R: outside, the distance
   to the nearest point of the rectangle; inside or on the border, minus the
   distance to the nearest edge. */
float TRCalcDistPointToRect(const TRVec2 *pPos, const TRVec2 *pRect, float sizeX, float sizeY) {
  TRVec2 d;
  TRVec2Sub(&d, pPos, pRect);
  float halfX = sizeX * 0.5f;
  float halfY = sizeY * 0.5f;
  float absX = std::fabs(d.x);
  float absY = std::fabs(d.y);
  if (absX > halfX || absY > halfY) {
    TRVec2 nearest = {TRClamp(d.x, -halfX, halfX), TRClamp(d.y, -halfY, halfY)};
    return TRVec2Distance(&d, &nearest);
  }
  return -TRMin(halfX - absX, halfY - absY);
}

/* Distance from P to the segment A-B (never negative). A segment shorter than
   1e-5 counts as the point A. */
float TRCalcDistPointToLineSeg(const TRVec2 *pPos, const TRVec2 *pLine0, const TRVec2 *pLine1) {
  TRVec2 seg, rel;
  TRVec2Sub(&seg, pLine1, pLine0);
  TRVec2Sub(&rel, pPos, pLine0);
  float len = TRVec2Length(&seg);
  if (len < TR_COLLISION_EPSILON) return TRVec2Length(&rel);
  float along = TRVec2DotProduct(&rel, &seg) / len;
  if (along <= 0.0f) return TRVec2Length(&rel);
  if (along >= len) return TRVec2Distance(pPos, pLine1);
  float radicand = TRVec2SquareLength(&rel) - along * along;
  return (radicand > 0.0f) ? (float)std::sqrt((double)radicand) : 0.0f;
}

/* Part of the interface without a polygon test behind it: the engine has no
   convex polygons, and callers get -1 whatever they pass. */
float TRCalcDistPointToConvexPoly(const TRVec2 *pPos, const TRVec2 *pVtx, unsigned int vtxNum) {
  (void)pPos;
  (void)pVtx;
  (void)vtxNum;
  return -1.0f;
}

float TRCalcDistPointToConvexPoly(void) { return -1.0f; }

/* |A - B| - ra - rb: negative when the circles overlap. */
float TRCalcDistCircleToCircle(const TRVec2 *pCtr0, float radius0, const TRVec2 *pCtr1,
                               float radius1) {
  return TRVec2Distance(pCtr0, pCtr1) - radius0 - radius1;
}

/* The circle's centre's distance to the rectangle, less the radius. */
float TRCalcDistCircleToRect(const TRVec2 *pCtr0, float radius, const TRVec2 *pRect, float sizeX,
                             float sizeY) {
  return TRCalcDistPointToRect(pCtr0, pRect, sizeX, sizeY) - radius;
}

/* Penetration of two rectangles: 0 when they are apart or only touch (normal
   not written); otherwise minus the smaller overlap, with the normal pointing
   from B towards A along that axis (a tie goes to x). */
float TRCalcDistRectToRect(const TRVec2 *pRect0, float sizeX0, float sizeY0, const TRVec2 *pRect1,
                           float sizeX1, float sizeY1, TRVec2 *pNormal) {
  float dx = pRect1->x - pRect0->x;
  float dy = pRect1->y - pRect0->y;
  if (std::fabs(dx) >= (sizeX0 + sizeX1) * 0.5f || std::fabs(dy) >= (sizeY0 + sizeY1) * 0.5f)
    return 0.0f;

  float px = std::fabs(dx) - sizeX0 * 0.5f - sizeX1 * 0.5f;
  float py = std::fabs(dy) - sizeY0 * 0.5f - sizeY1 * 0.5f;
  float result = px;
  TRVec2 normal = {(dx >= 0.0f) ? -1.0f : 1.0f, 0.0f};
  if (py > px) {
    result = py;
    TRVec2Set(&normal, 0.0f, (dy >= 0.0f) ? -1.0f : 1.0f);
  }
  if (pNormal != nullptr) *pNormal = normal;
  return result;
}

/* normal . P - normalDotStart: the signed distance from the segment's line
   (positive in front) when the normal has unit length. */
float TRStaticPointToStaticLineSegment(const TRVec2 *pPos, const TRLineSegment *pLine) {
  return TRVec2DotProduct(&pLine->normal, pPos) - pLine->normalDotStart;
}

/* ---- overlap tests ------------------------------------------------------------ */

/* 1 when P lies in the circle or on its edge: the circle test with a radius
   of 0 for the point (0 + r is r, bit for bit). */
int TRTestPointToCircle(const TRVec2 *pPos, const TRVec2 *pCtr, float radius) {
  return TRTestCircleToCircle(pPos, 0.0f, pCtr, radius);
}

/* 1 when P lies in the rectangle or on its border. This is not the circle
   test with a radius of 0: that one asks for a circle reaching strictly in
   (a point on the border would not count), and it goes through the distance
   to the rectangle, whose square loses a point a hair outside a tiny
   rectangle (1e-30 from it squares to 0) and which takes a coordinate that
   is not a number for one inside. The point test compares each axis, and
   the rectangle test below is this test on the summed rectangle. */
int TRTestPointToRect(const TRVec2 *pPos, const TRVec2 *pRect, float sizeX, float sizeY) {
  return (std::fabs(pPos->x - pRect->x) <= sizeX * 0.5f &&
          std::fabs(pPos->y - pRect->y) <= sizeY * 0.5f)
             ? 1
             : 0;
}

/* 1 when the circles overlap or touch. */
int TRTestCircleToCircle(const TRVec2 *pCtr0, float radius0, const TRVec2 *pCtr1, float radius1) {
  return (TRVec2Distance(pCtr0, pCtr1) <= radius0 + radius1) ? 1 : 0;
}

/* 1 when the circle reaches strictly into the rectangle (touching the border
   from outside does not count, nor does a radius-0 circle on the border). */
int TRTestCircleToRect(const TRVec2 *pCtr0, float radius, const TRVec2 *pRect, float sizeX,
                       float sizeY) {
  return (radius > TRCalcDistPointToRect(pCtr0, pRect, sizeX, sizeY)) ? 1 : 0;
}

/* 1 when the rectangles overlap or touch: B's centre lies in the rectangle
   of the summed sizes around A's, or on its border. */
int TRTestRectToRect(const TRVec2 *pRect0, float sizeX0, float sizeY0, const TRVec2 *pRect1,
                     float sizeX1, float sizeY1) {
  return TRTestPointToRect(pRect1, pRect0, sizeX0 + sizeX1, sizeY0 + sizeY1);
}

/* ---- swept tests against segments ------------------------------------------- */

/* True when the contact point lies between the segment's ends. */
static bool TRCollisionWithinSegment(const TRLineSegment *pLine, const TRVec2 *pInter) {
  TRVec2 seg, fromStart, segBack, fromEnd;
  TRVec2Sub(&seg, &pLine->end, &pLine->start);
  TRVec2Sub(&fromStart, pInter, &pLine->start);
  TRVec2Sub(&segBack, &pLine->start, &pLine->end);
  TRVec2Sub(&fromEnd, pInter, &pLine->end);
  return TRVec2DotProduct(&seg, &fromStart) >= 0.0f && TRVec2DotProduct(&segBack, &fromEnd) >= 0.0f;
}

/* w - 2 (w . n) n: the displacement w mirrored at a line with unit normal n. */
static void TRCollisionMirror(TRVec2 *pResult, const TRVec2 *pDisp, const TRVec2 *pNormal) {
  TRVec2ScaleSub(pResult, pNormal, pDisp, 2.0f * TRVec2DotProduct(pDisp, pNormal));
  TRVec2Neg(pResult, pResult);
}

/* When a point moving from Ps to Pe crosses the segment: returns t in [0, 1]
   and writes the crossing point, or returns -1 (nothing written) when both
   ends lie on one side, the motion runs along the line, or the crossing lies
   outside the segment's ends. */
float TRAnimatedPointToStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                         const TRLineSegment *pLine, TRVec2 *pInter) {
  const TRVec2 start = *pStart;
  TRVec2 motion;
  TRVec2Sub(&motion, pEnd, pStart);
  const TRVec2 *n = &pLine->normal;
  float d = pLine->normalDotStart;
  float nStart = TRVec2DotProduct(n, &start);
  float nEnd = TRVec2DotProduct(n, pEnd);
  if (nStart < d && nEnd < d) return -1.0f;
  if (nStart > d && nEnd > d) return -1.0f;

  float nMotion = TRVec2DotProduct(n, &motion);
  if (std::fabs(nMotion) < TR_COLLISION_EPSILON) return -1.0f;

  float t = (TRVec2DotProduct(n, &pLine->start) - nStart) / nMotion;
  TRVec2 inter;
  TRVec2ScaleAdd(&inter, &motion, &start, t);
  if (!TRCollisionWithinSegment(pLine, &inter)) return -1.0f;
  *pInter = inter;
  return t;
}

/* When a circle of radius r moving from Ps to Pe first touches the segment:
   the line is moved by r towards the start's side and the centre's crossing
   of it is found as for a point; writes the centre at contact. A circle that
   already overlaps the line gives a t below 0 when it moves towards the line
   (the contact lies behind the start); when it moves away from the line it
   is leaving, and the result is -1, so a bounce never pulls it back in. */
float TRAnimatedCircleToStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd, float radius,
                                          const TRLineSegment *pLine, TRVec2 *pInter) {
  const TRVec2 start = *pStart;
  TRVec2 motion;
  TRVec2Sub(&motion, pEnd, pStart);
  const TRVec2 *n = &pLine->normal;
  float d = pLine->normalDotStart;
  float nStart = TRVec2DotProduct(n, &start);
  float nEnd = TRVec2DotProduct(n, pEnd);
  if (nStart - d < -radius && nEnd - d < -radius) return -1.0f;
  if (nStart - d > radius && nEnd - d > radius) return -1.0f;

  float nMotion = TRVec2DotProduct(n, &motion);
  if (std::fabs(nMotion) < TR_COLLISION_EPSILON) return -1.0f;

  float offset = (nStart - d < 0.0f) ? -radius : radius;
  /* Moving away from the line on the start's side: no contact ahead. */
  if ((offset > 0.0f && nMotion > 0.0f) || (offset < 0.0f && nMotion < 0.0f)) return -1.0f;

  float t = (TRVec2DotProduct(n, &pLine->start) - nStart + offset) / nMotion;
  TRVec2 inter;
  TRVec2ScaleAdd(&inter, &motion, &start, t);
  if (!TRCollisionWithinSegment(pLine, &inter)) return -1.0f;
  *pInter = inter;
  return t;
}

/* TRAnimatedPointToStaticLineSegment, and for t > 0 the rest of the motion
   after the contact (Pe - Pi) mirrored at the line into pReflect. */
float TRReflectAnimatedPointOnStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                                const TRLineSegment *pLine, TRVec2 *pInter,
                                                TRVec2 *pReflect) {
  const TRVec2 start = *pStart;
  const TRVec2 end = *pEnd;
  float t = TRAnimatedPointToStaticLineSegment(&start, &end, pLine, pInter);
  if (!(t > 0.0f)) return t;
  TRVec2 rest;
  TRVec2Sub(&rest, &end, pInter);
  TRCollisionMirror(pReflect, &rest, &pLine->normal);
  return t;
}

/* TRAnimatedCircleToStaticLineSegment with the same reflection. */
float TRReflectAnimatedCircleOnStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                                 float radius, const TRLineSegment *pLine,
                                                 TRVec2 *pInter, TRVec2 *pReflect) {
  const TRVec2 start = *pStart;
  const TRVec2 end = *pEnd;
  float t = TRAnimatedCircleToStaticLineSegment(&start, &end, radius, pLine, pInter);
  if (!(t > 0.0f)) return t;
  TRVec2 rest;
  TRVec2Sub(&rest, &end, pInter);
  TRCollisionMirror(pReflect, &rest, &pLine->normal);
  return t;
}

/* ---- swept tests against circles -------------------------------------------- */

/* Where a point moving from Ps to Pe first crosses the circle's edge: t of the
   first crossing along the motion's line, with Pi written. -1 when the start
   is inside and moving away from the centre, when the line passes the circle,
   or when the crossing lies beyond Pe (Pi has been written then all the same).
   A start outside moving away whose line crosses the circle behind it, or a
   start inside moving towards the centre, gives a negative t.
   A motion of zero length has no direction to test along: it returns -1
   and leaves Pi untouched rather than producing not-a-number values. */
float TRAnimatedPointToStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, const TRVec2 *pCtr,
                                    float radius, TRVec2 *pInter) {
  const TRVec2 start = *pStart;
  const TRVec2 end = *pEnd;
  TRVec2 motion, toCentre, dir;
  TRVec2Sub(&motion, &end, &start);
  float len = TRVec2Length(&motion);
  if (!(len > 0.0f)) return -1.0f;

  TRVec2Scale(&dir, &motion, 1.0f / len);
  TRVec2Sub(&toCentre, pCtr, &start);
  float along = TRVec2DotProduct(&dir, &toCentre);
  float startSq = TRVec2SquareDistance(&start, pCtr);
  float radiusSq = radius * radius;
  if (along < 0.0f && startSq < radiusSq) return -1.0f;
  float missSq = startSq - along * along;
  if (missSq > radiusSq) return -1.0f;

  float t = (along - (float)std::sqrt((double)(radiusSq - missSq))) / len;
  TRVec2 inter;
  TRVec2ScaleAdd(&inter, &motion, &start, t);
  *pInter = inter;

  TRVec2 back, fromEnd;
  TRVec2Sub(&back, &start, &end);
  TRVec2Sub(&fromEnd, &inter, &end);
  if (TRVec2DotProduct(&back, &fromEnd) < 0.0f) return -1.0f;
  return t;
}

/* A moving circle against a fixed one: a point against a circle of the summed
   radii. Pi is the moving circle's centre at contact. */
float TRAnimatedCircleToStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, float radius0,
                                     const TRVec2 *pCtr, float radius1, TRVec2 *pInter) {
  return TRAnimatedPointToStaticCircle(pStart, pEnd, pCtr, radius0 + radius1, pInter);
}

/* TRAnimatedPointToStaticCircle, and for t > 0 the incoming motion (Pi - Ps)
   mirrored at the tangent through Pi into pReflect. A contact exactly at the
   centre (a circle of radius 0 hit dead on) has no tangent; the motion is
   then sent straight back. */
float TRReflectAnimatedPointOnStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd,
                                           const TRVec2 *pCtr, float radius, TRVec2 *pInter,
                                           TRVec2 *pReflect) {
  const TRVec2 start = *pStart;
  const TRVec2 end = *pEnd;
  const TRVec2 centre = *pCtr;
  float t = TRAnimatedPointToStaticCircle(&start, &end, &centre, radius, pInter);
  if (!(t > 0.0f)) return t;
  const TRVec2 inter = *pInter;

  TRVec2 back, normal;
  TRVec2Sub(&back, &start, &inter);
  TRVec2Sub(&normal, &inter, &centre);
  float normalLen = TRVec2Length(&normal);
  if (normalLen < TR_COLLISION_EPSILON) {
    *pReflect = back;
    return t;
  }
  TRVec2Scale(&normal, &normal, 1.0f / normalLen);
  TRVec2Scale(&normal, &normal, 2.0f * TRVec2DotProduct(&back, &normal));
  TRVec2Sub(pReflect, &normal, &back);
  return t;
}

/* TRReflectAnimatedPointOnStaticCircle with the summed radii. */
float TRReflectAnimatedCircleOnStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, float radius0,
                                            const TRVec2 *pCtr, float radius1, TRVec2 *pInter,
                                            TRVec2 *pReflect) {
  return TRReflectAnimatedPointOnStaticCircle(pStart, pEnd, pCtr, radius0 + radius1, pInter,
                                              pReflect);
}
