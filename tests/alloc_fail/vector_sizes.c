/* Asks the float-vector module for a vector of each size given. */
#include <stdlib.h>

#include "FloatVector.h"

int main(int argc, char** argv) {
  int i;
  for (i = 1; i < argc; i++) {
    floatVector v;
    floatVectorInit(&v, atol(argv[i]));
  }
  return 0;
}
