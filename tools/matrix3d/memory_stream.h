// Streams for the library's reader and writer over bytes the tool holds:
// in memory with fmemopen (POSIX), in a temporary file deleted when it is
// closed where there is none (Windows).
#ifndef MATRIX3D_TOOL_MEMORY_STREAM_H
#define MATRIX3D_TOOL_MEMORY_STREAM_H

#include <cstddef>
#include <cstdio>

// A stream reading the `size` bytes at `bytes` from the start. Null on
// failure, with errno set.
FILE* streamReading(char* bytes, size_t size);

// An empty stream to write at most `capacity` bytes to and read them back
// (`storage` holds them, in memory). Null on failure, with errno set.
FILE* scratchStream(char* storage, size_t capacity);

// An empty stream of any size to write and read back: a temporary file
// removed when it is closed (on Windows in the user's temporary folder: the
// C runtime's tmpfile writes to the drive's root, which users may not).
// Null on failure, with errno set.
FILE* temporaryStream();

#endif
