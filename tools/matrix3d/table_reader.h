// Point tables as other tools write them: comma, semicolon, tab or blank
// separated, a header line of names, x y z (and normals) in any columns,
// other columns passed through. The reader finds the fields of each line
// and reads the mapped ones; the writer (points.cpp) puts the images back
// in place of their text, every other byte kept.
#ifndef MATRIX3D_TOOL_TABLE_READER_H
#define MATRIX3D_TOOL_TABLE_READER_H

#include <cstddef>
#include <string>
#include <vector>

// The separator of a table, found from its first line of names or numbers:
// ';' if it holds one, else ',' if it holds one, else a tab if it holds
// one, else runs of blanks (spaces and tabs).
enum class Separator { kUnknown, kSemicolon, kComma, kTab, kBlanks };
Separator separatorOf(const char* line, size_t length);
// As messages name it: "','-separated", "tab-separated", "blank-separated".
const char* separatorWords(Separator s);

// A field of a line: [begin, end) the bytes between its separators,
// [valueBegin, valueEnd) its text without the blanks around it and without
// its quotes ("X" -> X).
struct TableField {
  size_t begin, end, valueBegin, valueEnd;
  bool quoted;
};

// Columns (from 0) of x y z and of the normals' x y z; -1 where none.
struct TableColumns {
  int xyz[3] = {-1, -1, -1};
  int normals[3] = {-1, -1, -1};
  bool hasXyz() const { return xyz[0] >= 0; }
  bool hasNormals() const { return normals[0] >= 0; }
};

// "2,3,4" (columns from 1, up to 65536) for --xyz or --normals (`option`):
// false with a message if it is not three distinct column numbers. (Header
// names are looked up in the first 65536 columns.)
bool parseColumns(const char* option, const char* text, int columns[3], std::string* fault);
// The columns given by --xyz and --normals together: false with a message
// if they share one.
bool checkColumnsApart(const TableColumns& given, std::string* fault);

// Whether a float holds a number to its written digits: f, the float the
// text [first, last) reads as, is within half a unit of the text's last
// digit, strictly ("0.1" is held, "4400000.12" is not: 4400000). Decimal
// text of 6 significant digits or fewer always is (FLT_DIG) where f is
// normal; elsewhere the test is exact. Hexadecimal, inf, nan and numbers a
// float reads as inf or 0 (beyond its range: the tool warns about them)
// count as held; text of more than 19 significant digits (trailing zeros
// count) or whose last digit's unit is beyond 1e+-60 does not.
bool floatHoldsText(const char* first, const char* last, float f);

// The lines of one table input, in order.
class TableReader {
 public:
  enum class Kind {
    kPoint,  // the mapped fields read (xyz(), normal(), field())
    kKept,   // blank, a comment (first non-blank byte '#') or the header
    kBad,    // fault() says why, after "line N"
  };
  // Columns given on the command line (none: by the header's names, else
  // the first three).
  explicit TableReader(const TableColumns& given) : given_(given) {}

  // Line `number` (from 1) of the input, without its LF; a CR before it is
  // not part of the last field. The first line read may start with a UTF-8
  // byte order mark. Bytes in the line may be changed while it is read, and are
  // put back.
  Kind read(char* line, size_t length, long number);

  const double* xyz() const { return xyz_; }
  const double* normal() const { return normal_; }
  // Whether the float nearest to each of x, y, z holds its written digits.
  bool floatHolds() const { return floatHolds_; }
  // The fields mapped (x, y, z, then the normals' if any), as TableField.
  const TableField& field(int k) const { return fields_[mapped_[k]]; }
  int column(int k) const { return mapped_[k]; }
  int mappedCount() const { return columns_.hasNormals() ? 6 : 3; }
  const std::string& fault() const { return fault_; }
  Separator separator() const { return separator_; }

 private:
  bool split(const char* line, size_t start, size_t length);
  bool isNames(char* line);
  bool choose(char* line, long number, bool header);
  bool readNumber(char* line, int k, double* value);

  TableColumns given_, columns_;
  Separator separator_ = Separator::kUnknown;
  static const size_t kStoredFields = 65536;  // columns beyond are counted, not kept
  std::vector<TableField> fields_;
  size_t fieldsSeen_ = 0;
  int mapped_[6] = {0, 0, 0, 0, 0, 0};
  size_t fieldCount_ = 0;  // of the header or the first point
  long headerLine_ = 0, firstLine_ = 0;
  long firstNumber_ = 0;  // of the first line read
  bool pointSeen_ = false;
  double xyz_[3] = {0, 0, 0}, normal_[3] = {0, 0, 0};
  bool floatHolds_ = true;
  std::string fault_;
};

#endif
