// A PLY header, read a line at a time under fixed limits, and the layout of
// its records. No input or output here: the fuzz target runs it on bytes.
#ifndef MATRIX3D_TOOL_PLY_HEADER_H
#define MATRIX3D_TOOL_PLY_HEADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PlyFormat { kAscii, kBinaryLittleEndian, kBinaryBigEndian };

// The format's scalar types, in its order (char = int8, ..., double = float64).
enum class PlyType : unsigned char {
  kInt8,
  kUint8,
  kInt16,
  kUint16,
  kInt32,
  kUint32,
  kFloat,
  kDouble
};
size_t plyTypeSize(PlyType type);
const char* plyTypeName(PlyType type);

struct PlyProperty {
  std::string name;
  PlyType type;  // of the entries, for a list
  bool list = false;
  PlyType countType = PlyType::kUint8;  // a list's length, an integer type
};

struct PlyElement {
  std::string name;
  uint64_t count = 0;
  std::vector<PlyProperty> properties;
  long line = 0;         // of the header, where it is declared
  size_t fixedSize = 0;  // the bytes of a binary record, if no property is a list
  bool hasList = false;
};

// The limits of what is read: more is refused, never held.
const size_t kPlyHeaderLineMax = 16384;        // bytes of a header line, its LF included
const size_t kPlyHeaderMax = size_t{1} << 20;  // bytes of the whole header
const size_t kPlyNameMax = 255;                // bytes of an element or property name
const size_t kPlyPropertiesMax = 4096;         // properties of an element
const size_t kPlyElementsMax = 4096;

// What the header says, once end_header is read.
struct PlyHeader {
  PlyFormat format = PlyFormat::kAscii;
  std::vector<PlyElement> elements;
  size_t vertex = 0;              // the element "vertex"
  int xyz[3] = {-1, -1, -1};      // its properties x, y, z
  int normals[3] = {-1, -1, -1};  // nx, ny, nz, all three or none
  bool doubles = false;           // x y z are double (else float)
  bool normalDoubles = false;     // nx ny nz are double
  std::string text;               // the header's bytes, end_header's line included
  size_t endLine = 0;             // where end_header's line starts in text
  long lines = 0;
};

// Reads the header a line at a time: each call takes one line, its LF
// included (or the input's last bytes, without one). kMore asks for the
// next line; kDone after end_header, the header checked whole (a vertex
// element with scalar x y z of one floating type); kBad with *error naming
// the header line and what is wrong.
class PlyHeaderReader {
 public:
  enum Status { kMore, kDone, kBad };
  Status line(const char* bytes, size_t length, std::string* error);
  // kBad for the end of the input before end_header.
  Status end(std::string* error);
  PlyHeader& header() { return header_; }

 private:
  Status bad(std::string* error, const std::string& what);
  Status finish(std::string* error);
  PlyHeader header_;
};

#endif
