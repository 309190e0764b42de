// Temporary streams holding given bytes, and the bytes a stream holds.
#ifndef MATRIX3D_TEST_STREAMS_H
#define MATRIX3D_TEST_STREAMS_H

#include <cstdio>
#include <string>

// A read/write temporary file holding `content`, positioned at its end.
FILE* streamWith(const std::string& content);
// Everything the stream holds, from its start.
std::string streamContent(FILE* stream);
// The bytes matrix3DFileWrite writes for m.
std::string writtenText(const float (*m)[4]);

#endif
