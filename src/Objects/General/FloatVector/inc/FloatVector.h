/*
 * FloatVector.h - a heap vector of floats.
 *
 * The record owns `size` floats at `data`. floatVectorInit gives a record
 * its storage and floatVectorFree takes it back.
 */
#ifndef FLOAT_VECTOR_H
#define FLOAT_VECTOR_H

typedef struct floatVector {
  unsigned long size; /* number of elements */
  float* data;        /* the elements */
} floatVector;

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Gives `vector` storage for `size` floats (contents unspecified) and sets
 * its size. Returns `vector`. A negative size or storage that cannot be had
 * ends the process: one line on standard error, exit status 1. It never
 * leaves `data` null.
 */
extern floatVector* floatVectorInit(floatVector* vector, long size);

/* Releases the storage of `vector`; its size becomes 0 and data null. */
extern void floatVectorFree(floatVector* vector);

#ifdef __cplusplus
}
#endif

#endif /* FLOAT_VECTOR_H */
