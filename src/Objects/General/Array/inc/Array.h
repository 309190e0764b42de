/*
 * Array.h - the n-dimensional array record.
 *
 * Only the record is defined here: how arrays are made, filled and freed
 * is up to the program. Element (x, y) of a two-dimensional array is
 * A[x + y * n[0]]; n[0] varies fastest.
 */
#ifndef ARRAY_H
#define ARRAY_H

typedef unsigned long arrayParaTypeInteger;
typedef float arrayParaTypeReal;

typedef struct Array {
  arrayParaTypeInteger dim;  /* number of dimensions in use */
  arrayParaTypeInteger n[5]; /* extent along each dimension */
  arrayParaTypeReal* A;      /* the elements, n[0] fastest */
} Array;

#endif /* ARRAY_H */
