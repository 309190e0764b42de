// Fuzzes the tool's table reader: any bytes, cut into lines as the tool
// cuts them, with the columns the first byte picks. Every field lies inside
// its line, in order; the line is given back as it came; a point's numbers
// are those the string module reads from its fields; the digits rule never
// reads past a field.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fuzz_support.h"
#include "table_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TableColumns given;
  const int pick = data[0] % 4;
  if (pick == 1) given.xyz[0] = 1, given.xyz[1] = 3, given.xyz[2] = 2;
  if (pick >= 2) given.normals[0] = 3, given.normals[1] = 4, given.normals[2] = 5;
  if (pick == 3) given.xyz[0] = 2, given.xyz[1] = 1, given.xyz[2] = 0;
  TableReader reader(given);
  const char* const bytes = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;
  long number = 0;
  for (size_t start = 0; start < length;) {
    const char* lf = static_cast<const char*>(std::memchr(bytes + start, '\n', length - start));
    const size_t end = lf != nullptr ? static_cast<size_t>(lf - bytes) : length;
    // Exactly the line's bytes on the heap, and a NUL, as LineInput gives
    // them: a read past them is the sanitizer's to find.
    std::vector<char> line(bytes + start, bytes + end);
    line.push_back('\0');
    const std::vector<char> before = line;
    const size_t n = end - start;
    const TableReader::Kind kind = reader.read(line.data(), n, ++number);
    require(line == before, "line changed");
    if (kind == TableReader::Kind::kBad) require(!reader.fault().empty(), "a fault without a word");
    if (kind == TableReader::Kind::kPoint) {
      for (int k = 0; k < reader.mappedCount(); k++) {
        const TableField& f = reader.field(k);
        require(f.begin <= f.valueBegin && f.valueBegin <= f.valueEnd && f.valueEnd <= f.end &&
                    f.end <= n,
                "field outside its line");
        std::string text(line.data() + f.valueBegin, f.valueEnd - f.valueBegin);
        double value;
        require(stringParseNthRealData(text.c_str(), 1, "", &value) == STRING_FIELD_OK,
                "a point field that does not read");
        const double got = k < 3 ? reader.xyz()[k] : reader.normal()[k - 3];
        requireSameDouble(got, value, "a point's number differs from its field's");
        // The rule over a copy of exactly the field's bytes.
        std::vector<char> exact(text.begin(), text.end());
        floatHoldsText(exact.data(), exact.data() + exact.size(), matrix3DRealFromDouble(value));
      }
    }
    start = end + 1;
  }
  return 0;
}
