/*******************************************************************************
 * TRMath.cpp - Tavrel Engine: scalar math and random numbers
 *
 * Owns:   the helpers declared in TRMath.h.
 * Needs:  TRMath.h, <cmath>, <cstdlib> (rand).
 * Sections: angles and trigonometry, powers of two, ranges, random numbers.
 *
 * The game computes most of these inline; they are the engine's reference
 * versions and part of its interface.
 ******************************************************************************/
#include "TRMath.h"

#include <cmath>
#include <cstdlib>

/* ---- angles and trigonometry ---------------------------------------------- */

/* Degrees to radians with the engine's float constant. */
float TRDegToRad(float degrees) { return degrees * TR_MATH_DEG_TO_RAD; }

/* Radians to degrees with the engine's float constant. */
float TRRadToDeg(float radians) { return radians * TR_MATH_RAD_TO_DEG; }

/* Sine, cosine and tangent of an angle in radians, in double precision. */
float TRSin(float radians) { return (float)std::sin((double)radians); }

float TRCos(float radians) { return (float)std::cos((double)radians); }

float TRTan(float radians) { return (float)std::tan((double)radians); }

/* Arc sine, arc cosine and arc tangent in radians, in double precision. */
float TRASin(float x) { return (float)std::asin((double)x); }

float TRACos(float x) { return (float)std::acos((double)x); }

float TRATan(float x) { return (float)std::atan((double)x); }

/* ---- powers of two -------------------------------------------------------- */

/* 1 when x is a power of two (0 is not), else 0. Used when sizing textures. */
int TRIsPowOf2(unsigned int x) { return (x != 0 && (x & (x - 1)) == 0) ? 1 : 0; }

/* The smallest power of two strictly greater than x: every bit below the top
   set bit is filled in, then 1 is added. 0 gives 1; from 2^31 up the sum
   wraps to 0, the one answer that is not a power of two. */
unsigned int TRNextPowOf2(unsigned int x) {
  x |= x >> 1;
  x |= x >> 2;
  x |= x >> 4;
  x |= x >> 8;
  x |= x >> 16;
  return x + 1;
}

/* floor(log2 x): the number of halvings of x / 2 until it reaches 0; 0 for 0
   and 1. */
unsigned int TRLogBase2(unsigned int x) {
  unsigned int count = 0;
  for (x >>= 1; x != 0; x >>= 1) ++count;
  return count;
}

/* ---- ranges ---------------------------------------------------------------- */

/* x limited to [min, max]. The lower bound is tested first, so with the bounds
   swapped the result is min for any x below it. */
float TRClamp(float x, float min, float max) {
  if (min > x) return min;
  if (x > max) return max;
  return x;
}

/* x brought back into [min, max] by adding or subtracting one range width.
   Only one step is taken: a value more than one width outside stays outside. */
float TRWrap(float x, float min, float max) {
  if (min > x) return x + (max - min);
  if (x > max) return x - (max - min);
  return x;
}

/* The smaller of a and b. */
float TRMin(float a, float b) { return (b > a) ? a : b; }

/* The larger of a and b. */
float TRMax(float a, float b) { return (b > a) ? b : a; }

/* 1 when min <= x <= max, both ends included, else 0. */
int TRInRange(float x, float min, float max) { return (x >= min && x <= max) ? 1 : 0; }

/* ---- random numbers ---------------------------------------------------------- */

/* The next value of the C generator rand scaled to [0, 1], both ends included.
   The scale is the generator's own RAND_MAX (32767 on some systems, 2^31 - 1
   on glibc), so the result stays within 0 to 1 on every platform. The engine
   never seeds rand, so every run draws the same sequence. */
float TRRandFloat(void) { return (float)((double)std::rand() / (double)RAND_MAX); }
