/*******************************************************************************
 * TRCollision.h - Tavrel Engine: distance and collision tests
 *
 * Owns:   TRLineSegment and the 2D geometry queries: signed distances between
 *         points, circles, segments, convex polygons and axis-aligned
 *         rectangles; overlap tests; swept tests of a moving point or circle
 *         against a fixed segment or circle, with reflection variants.
 * Needs:  TRMath2D.h (TRVec2).
 * Sections: types, distances, overlap tests, swept tests.
 *
 * Circles are a centre and a radius; rectangles are axis-aligned, a centre, a
 * width and a height. Distances are negative inside. Swept tests take the
 * start Ps and end Pe of one frame's motion and return the time t of the
 * first contact along it (0 at Ps, 1 at Pe) or -1 for no contact, and write
 * the contact point (for a circle: its centre at contact) through pInter.
 ******************************************************************************/
#ifndef TR_TRCOLLISION_H
#define TR_TRCOLLISION_H

#include "TRMath2D.h"

/* ---- types ---------------------------------------------------------------- */

/* A segment filled in by the caller: normal is its unit normal and
   normalDotStart = normal . start. A point P is in front of the segment's line
   when normal . P > normalDotStart, behind it when smaller. */
typedef struct TRLineSegment {
  TRVec2 start;
  TRVec2 end;
  TRVec2 normal;
  float normalDotStart;
} TRLineSegment;

/* ---- distances (negative inside) ------------------------------------------ */
float TRCalcDistPointToCircle(const TRVec2 *pPos, const TRVec2 *pCtr, float radius);
float TRCalcDistPointToRect(const TRVec2 *pPos, const TRVec2 *pRect, float sizeX, float sizeY);
float TRCalcDistPointToLineSeg(const TRVec2 *pPos, const TRVec2 *pLine0, const TRVec2 *pLine1);
/* The interface's convex-polygon distance: the engine has no polygon test
   behind it and answers -1 for any arguments. */
float TRCalcDistPointToConvexPoly(const TRVec2 *pPos, const TRVec2 *pVtx, unsigned int vtxNum);
float TRCalcDistPointToConvexPoly(void); /* the same, without arguments: always -1 */
float TRCalcDistCircleToCircle(const TRVec2 *pCtr0, float radius0, const TRVec2 *pCtr1,
                               float radius1);
float TRCalcDistCircleToRect(const TRVec2 *pCtr0, float radius, const TRVec2 *pRect, float sizeX,
                             float sizeY);
/* 0 when apart or touching; else minus the smaller overlap, with the normal
   (from B towards A along that axis) written when pNormal is not null. */
float TRCalcDistRectToRect(const TRVec2 *pRect0, float sizeX0, float sizeY0, const TRVec2 *pRect1,
                           float sizeX1, float sizeY1, TRVec2 *pNormal);
float TRStaticPointToStaticLineSegment(const TRVec2 *pPos, const TRLineSegment *pLine);

/* ---- overlap tests (1 or 0) ------------------------------------------------ */
int TRTestPointToCircle(const TRVec2 *pPos, const TRVec2 *pCtr, float radius);
int TRTestPointToRect(const TRVec2 *pPos, const TRVec2 *pRect, float sizeX, float sizeY);
int TRTestCircleToCircle(const TRVec2 *pCtr0, float radius0, const TRVec2 *pCtr1, float radius1);
int TRTestCircleToRect(const TRVec2 *pCtr0, float radius, const TRVec2 *pRect, float sizeX,
                       float sizeY);
int TRTestRectToRect(const TRVec2 *pRect0, float sizeX0, float sizeY0, const TRVec2 *pRect1,
                     float sizeX1, float sizeY1);

/* ---- swept tests (t or -1) ------------------------------------------------- */
float TRAnimatedPointToStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                         const TRLineSegment *pLine, TRVec2 *pInter);
float TRAnimatedCircleToStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd, float radius,
                                          const TRLineSegment *pLine, TRVec2 *pInter);
/* As above; when t > 0 also writes pReflect, the rest of the motion after the
   contact mirrored at the line (a displacement from the contact point). */
float TRReflectAnimatedPointOnStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                                const TRLineSegment *pLine, TRVec2 *pInter,
                                                TRVec2 *pReflect);
float TRReflectAnimatedCircleOnStaticLineSegment(const TRVec2 *pStart, const TRVec2 *pEnd,
                                                 float radius, const TRLineSegment *pLine,
                                                 TRVec2 *pInter, TRVec2 *pReflect);
float TRAnimatedPointToStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, const TRVec2 *pCtr,
                                    float radius, TRVec2 *pInter);
float TRAnimatedCircleToStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, float radius0,
                                     const TRVec2 *pCtr, float radius1, TRVec2 *pInter);
/* As above; when t > 0 also writes pReflect, the incoming motion mirrored at
   the circle's tangent through the contact point (as long as the motion up to
   the contact). */
float TRReflectAnimatedPointOnStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd,
                                           const TRVec2 *pCtr, float radius, TRVec2 *pInter,
                                           TRVec2 *pReflect);
float TRReflectAnimatedCircleOnStaticCircle(const TRVec2 *pStart, const TRVec2 *pEnd, float radius0,
                                            const TRVec2 *pCtr, float radius1, TRVec2 *pInter,
                                            TRVec2 *pReflect);

#endif
