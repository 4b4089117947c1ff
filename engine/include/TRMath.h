/* TRMath.h - placeholder, filled in by the math module. */
#ifndef TR_TRMATH_H
#define TR_TRMATH_H
#endif
