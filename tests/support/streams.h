// Temporary streams holding given bytes, and the bytes a stream holds.
#ifndef MATRIX3D_TEST_STREAMS_H
#define MATRIX3D_TEST_STREAMS_H

#include <cstdio>
#include <string>

// An empty read/write temporary file, removed when closed. Unlike
// msvcrt's tmpfile (wine's at least), safe to call from many threads at
// once: there two threads could be given the same file.
FILE* temporaryStream();
// A read/write temporary file holding `content`, positioned at its end.
FILE* streamWith(const std::string& content);
// Everything the stream holds, from its start.
std::string streamContent(FILE* stream);
// The bytes matrix3DFileWrite writes for m.
std::string writtenText(const float (*m)[4]);
// The bytes matrix3DFileWriteExact writes for m (what the tool writes).
std::string writtenExactText(const float (*m)[4]);

#endif
