/*******************************************************************************
 * TRMath.h - Tavrel Engine: scalar math and random numbers
 *
 * Owns:   angle conversion, float trigonometry, power-of-two helpers, clamping,
 *         wrapping, minimum and maximum, the range test and the random float.
 * Needs:  nothing.
 * Sections: constants, angles and trigonometry, powers of two,
 *           ranges, random numbers.
 *
 * Trigonometric functions convert their float argument to double, call the
 * double-precision function and round the result back to float.
 ******************************************************************************/
#ifndef TR_TRMATH_H
#define TR_TRMATH_H

/* ---- constants ------------------------------------------------------------ */
#define TR_MATH_DEG_TO_RAD 0.017453292f /* degrees to radians */
#define TR_MATH_RAD_TO_DEG 57.295784f   /* radians to degrees */

/* ---- angles and trigonometry ---------------------------------------------- */
float TRDegToRad(float degrees);
float TRRadToDeg(float radians);
float TRSin(float radians);
float TRCos(float radians);
float TRTan(float radians);
float TRASin(float x);
float TRACos(float x);
float TRATan(float x);

/* ---- powers of two -------------------------------------------------------- */
int TRIsPowOf2(unsigned int x);            /* 1 for 1, 2, 4, ...; 0 otherwise (0 too) */
unsigned int TRNextPowOf2(unsigned int x); /* smallest power of two > x; 0 past 2^31 */
unsigned int TRLogBase2(unsigned int x);   /* floor(log2 x); 0 for 0 and 1 */

/* ---- ranges ---------------------------------------------------------------- */
float TRClamp(float x, float min, float max); /* the lower bound is tested first */
float TRWrap(float x, float min, float max);  /* moves x by one range width at most */
float TRMin(float a, float b);
float TRMax(float a, float b);
int TRInRange(float x, float min, float max); /* 1 when min <= x <= max */

/* ---- random numbers ---------------------------------------------------------- */
float TRRandFloat(void); /* from the C generator rand, 0 to 1 both included */

#endif
