/* TRCollision.h - placeholder, filled in by the math module. */
#ifndef TR_TRCOLLISION_H
#define TR_TRCOLLISION_H
#endif
