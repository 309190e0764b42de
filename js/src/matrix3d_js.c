/*
 * matrix3d_js.c - the calls of the JavaScript package that the library's own
 * functions cannot take directly from JavaScript: those with a record or a
 * stream argument. Each leaves the caller's memory as the library does and
 * never ends the process: they call the library's checked forms, as the
 * JavaScript side does for every other call that can refuse its input.
 */
#include <emscripten/heap.h>
#include <stdio.h>

#include "Matrix3D.h"

#define M3D_JS_EXPORT __attribute__((used, visibility("default")))

/* The most bytes the module's memory may grow to: no allocation can be
 * larger, and a larger size would wrap in malloc's 32-bit argument. */
M3D_JS_EXPORT size_t m3dJsHeapMax(void) { return emscripten_get_heap_max(); }

/* v (4 floats) := H(M).v through the library's floatVector call; 0, or 1
 * with its message, as the checked form returns. */
M3D_JS_EXPORT int m3dJsMultiplyVector(float* v, float* M, char* message, size_t size) {
  floatVector vector = {4, v};
  return matrix3DMultiplyVectorChecked(&vector, (float(*)[4])M, message, size);
}

/* dst := the identity with the 3x3 block of a (row-major, 9 floats). */
M3D_JS_EXPORT int m3dJsFromRotationMatrix(float* dst, float* a, char* message, size_t size) {
  Array array = {2, {3, 3, 0, 0, 0}, a};
  return matrix3DFromRotationMatrixChecked((float(*)[4])dst, array, message, size);
}

static long writeWith(void (*write)(FILE*, Matrix3D), char* text, size_t capacity, float* M) {
  FILE* stream = fmemopen(text, capacity, "w+");
  if (stream == NULL) return -1;
  write(stream, (float(*)[4])M);
  long length = ferror(stream) ? -1 : ftell(stream);
  if (fclose(stream) != 0 || length < 0 || (size_t)length >= capacity) return -1;
  return length;
}

/* Writes M as a matrix file into text (capacity bytes); returns its length,
 * or -1 if it does not fit. */
M3D_JS_EXPORT long m3dJsFileWrite(char* text, size_t capacity, float* M) {
  return writeWith(matrix3DFileWrite, text, capacity, M);
}

/* The same, without loss (matrix3DFileWriteExact). */
M3D_JS_EXPORT long m3dJsFileWriteExact(char* text, size_t capacity, float* M) {
  return writeWith(matrix3DFileWriteExact, text, capacity, M);
}

typedef int (*Reader)(FILE*, Matrix3D, char*, size_t);

static int readWith(Reader read, char* text, size_t length, float* M, char* message, size_t size) {
  /* fmemopen takes no empty buffer: an empty text is one emptied by "w+". */
  FILE* stream = length > 0 ? fmemopen(text, length, "r") : fmemopen(text, 1, "w+");
  if (stream == NULL) {
    snprintf(message, size, "matrix3d: could not open the text as a stream");
    return 2;
  }
  int status = read(stream, (float(*)[4])M, message, size);
  fclose(stream);
  return status;
}

/* Reads the matrix file text (length bytes) into M; returns 0, or the
 * reader's fault with its message in message (size bytes): 3 for a 4x4
 * matrix written row by row, which the strict reader tells apart. */
M3D_JS_EXPORT int m3dJsFileRead(char* text, size_t length, float* M, char* message, size_t size) {
  return readWith(matrix3DFileReadStrictChecked, text, length, M, message, size);
}

/* Reads the 4x4 text (H row by row) into M, as m3dJsFileRead reads. */
M3D_JS_EXPORT int m3dJsHomogeneousRead(char* text, size_t length, float* M, char* message,
                                       size_t size) {
  return readWith(matrix3DHomogeneousReadChecked, text, length, M, message, size);
}

/* Writes M as the 4x4 text (matrix3DHomogeneousWrite), as m3dJsFileWrite. */
M3D_JS_EXPORT long m3dJsHomogeneousWrite(char* text, size_t capacity, float* M) {
  return writeWith(matrix3DHomogeneousWrite, text, capacity, M);
}

static void writeFormat(FILE* stream, Matrix3D unused) {
  (void)unused;
  matrix3DFileFormat(stream);
}

/* Writes the description of the matrix file format, as m3dJsFileWrite. */
M3D_JS_EXPORT long m3dJsFileFormat(char* text, size_t capacity) {
  float unused[16] = {0};
  return writeWith(writeFormat, text, capacity, unused);
}

/* The view of matrix3DDrawOptionsInit: view[0] the azimuth, view[1] the
 * elevation (degrees), for the calls that ask for no view of their own. */
M3D_JS_EXPORT void m3dJsDrawDefaults(double* view) {
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  view[0] = options.azimuthDegrees;
  view[1] = options.elevationDegrees;
}

/* matrix3DDrawSVGChecked of count poses (16 floats each), the options
 * record made here of the view and the points (pointCount triples). */
M3D_JS_EXPORT int m3dJsDrawSVG(const float* poses, size_t count, double azimuth, double elevation,
                               const float* points, size_t pointCount, char* svg, size_t size,
                               size_t* length, char* message, size_t messageSize) {
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  options.azimuthDegrees = azimuth;
  options.elevationDegrees = elevation;
  options.points = points;
  options.pointCount = pointCount;
  return matrix3DDrawSVGChecked((const Matrix3D*)poses, count, &options, svg, size, length, message,
                                messageSize);
}
