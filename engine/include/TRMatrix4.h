/* TRMatrix4.h - placeholder, filled in by the math module. */
#ifndef TR_TRMATRIX4_H
#define TR_TRMATRIX4_H
#endif
