// Numbers that a float cannot hold: beyond its range (1e39, 1e999 read as
// inf) or nonzero but below its smallest value (1e-50 read as 0). The
// library reads them as C does; the tool says so on standard error.
#ifndef MATRIX3D_TOOL_NUMBER_RANGE_H
#define MATRIX3D_TOOL_NUMBER_RANGE_H

#include <string>
#include <utility>
#include <vector>

// Field n (from 1) of line, as the reader splits the fields, without the
// blanks around it; empty if there is none.
std::string fieldText(const char* line, long n);

// Whether `text`, read as `value`, lost its magnitude.
bool isOutOfRange(const std::string& text, float value);

// Warns if `text`, read as `value`, lost its magnitude; `where` says where
// it stands (empty for an argument). True if it warned.
bool warnIfOutOfRange(const std::string& where, const std::string& text, float value);

// Such numbers of one input: the first named in a warning as it is found,
// the others counted, and one warning more at the end of the input (finish)
// says how many and where the last stands. A point file may hold millions.
class RangeWarnings {
 public:
  explicit RangeWarnings(std::string name) : name_(std::move(name)) {}
  // Field `field` of line `line`, `text` read as `value`.
  void check(long line, long field, const std::string& text, float value);
  // Whether a number of the input lost its magnitude so far.
  bool any() const { return count_ > 0; }
  // The warning for the others, if any; once.
  void finish();

 private:
  std::string name_;
  long count_ = 0;
  long lastLine_ = 0, lastField_ = 0;
};

// The numbers of the lines of a matrix or rotation file (three numbers a
// line, `values` as read), checked so.
void warnAboutOutOfRange(const std::string& name, const std::vector<std::string>& lines,
                         const float* values);

#endif
