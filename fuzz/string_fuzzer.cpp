// Fuzzes the string module: every line fits the buffer with its terminator
// and holds no line end, and the exiting, the reporting and the one-pass
// parse agree.
// The first byte picks the separators, so that odd sets get tried too.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "StringModule.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const separatorSets[] = {" \t,", ",", " ", ";:", "e.", "0123456789"};
  if (size == 0) return 0;
  const char* separators = separatorSets[data[0] % 6];
  FILE* stream = streamOver(data + 1, size - 1);
  if (stream == nullptr) return 0;
  // Canaries on both sides of the line buffer.
  char guarded[STRING_LINE_CAPACITY + 64];
  std::memset(guarded, 'G', sizeof guarded);
  char* s = guarded + 32;
  for (int line = 0; line < 64; line++) {
    if (stringGetFromFile(s, "", stream, stdout, 1) == nullptr) break;
    const size_t length = strnlen(s, STRING_LINE_CAPACITY);
    require(length < STRING_LINE_CAPACITY, "line not terminated within the buffer");
    require(std::memchr(s, '\n', length) == nullptr, "newline kept in a line");
    for (int i = 0; i < 32; i++) require(guarded[i] == 'G', "write before the buffer");
    for (size_t i = 32 + STRING_LINE_CAPACITY; i < sizeof guarded; i++)
      require(guarded[i] == 'G', "write past the buffer");
    double fields[4];
    long failed = 0;
    const int found = stringParseRealFields(s, 4, separators, fields, &failed);
    for (long n = 0; n <= 4; n++) {
      double value;
      const int one = stringParseNthRealData(s, n, separators, &value);
      if (one == STRING_FIELD_OK)
        requireSameDouble(stringGetNthRealData(s, n, separators), value, "parse differs");
      // The one-pass parse of the first fields agrees with the parse of each.
      if (n >= 1 && (found == STRING_FIELD_OK || n < failed)) {
        require(one == STRING_FIELD_OK, "one-pass parse took a field that fails");
        requireSameDouble(fields[n - 1], value, "one-pass parse differs");
      } else if (n >= 1 && n == failed) {
        require(one == found, "one-pass parse fails differently");
      }
    }
  }
  std::fclose(stream);
  return 0;
}
