/*
 * Turns the lines of a text table into points, one call of read per line. The first line that is
 * neither blank nor a comment settles the separator; the header, or else the first point, settles
 * the columns and the field count through choose, and later lines are held to them. As these
 * choices stay in the reader, one reader serves one input, with its lines in order. Fields are
 * offsets into the caller's line, not copies. A bad line leaves its reason in fault_, worded to
 * follow the line number in the caller's message.
 */
#include "table_reader.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "StringModule.h"
#include "tool.h"

namespace {

// Unlike isspace and isdigit, these tests do not look at the locale. CR counts as a blank here.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What makes a line from another system unreadable, with what to do.
std::string foreignText(const char* line, size_t length, bool first) {
  // ASCII characters in UTF-16 carry a zero byte each, so such a line usually arrives from the NUL
  // test in read, and the mark explains why.
  if (first && length >= 2 &&
      (std::memcmp(line, "\xff\xfe", 2) == 0 || std::memcmp(line, "\xfe\xff", 2) == 0))
    return " (the input is UTF-16 text, with a byte order mark: save it as UTF-8 or ASCII)";
  const char* const end = line + length;
  for (const char* p = line; p + 2 < end; p++)
    if (std::memcmp(p, "\xef\xbb\xbf", 3) == 0)
      return " (it holds a UTF-8 byte order mark, which is skipped only at the start of the "
             "input: remove it)";
  if (std::memchr(line, '\r', length) != nullptr)
    return " (its lines end in CR alone, as on old Macs: convert the line ends to LF)";
  return "";
}

// A digit, a comma, a digit: a number written with a decimal comma.
bool hasDecimalComma(const char* text, size_t length) {
  // Both neighbours must exist, hence the start at 1 and the early end: "1,5" matches, ",5" and
  // "1," do not.
  for (size_t i = 1; i + 1 < length; i++)
    if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) return true;
  return false;
}

// The name of a header field, as the columns are looked up: without a
// leading "//" (CloudCompare), blanks around it, in lower case.
std::string nameOf(const char* line, const TableField& f) {
  size_t b = f.valueBegin, e = f.valueEnd;
  // "//X" becomes "x", while a quoted "//X" keeps its slashes.
  if (!f.quoted && e - b >= 2 && line[b] == '/' && line[b + 1] == '/') b += 2;
  while (b < e && isBlank(line[b])) b++;
  while (e > b && isBlank(line[e - 1])) e--;
  std::string name(line + b, e - b);
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 are where
  // char is signed.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Unsigned integers of up to 640 bits (32-bit limbs, least significant
// first): room for the exact test of floatHoldsText.
struct Big {
  uint32_t w[20] = {};
  explicit Big(uint64_t v) {
    w[0] = static_cast<uint32_t>(v);
    w[1] = static_cast<uint32_t>(v >> 32);
  }
  // The product plus the carry is at most (2^32 - 1)^2 + 2^32 - 1, which fits 64 bits. A carry out
  // of the top limb is dropped, so values must stay below 2^640.
  void times(uint32_t k) {
    uint64_t carry = 0;
    for (uint32_t& x : w) {
      const uint64_t t = uint64_t{x} * k + carry;
      x = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  // 2^31 is the largest power of two that times can take: n = 40 multiplies by 2^31, then by 2^9.
  // n = 0 changes nothing.
  void timesPow2(int n) {
    for (; n >= 31; n -= 31) times(uint32_t{1} << 31);
    if (n > 0) times(uint32_t{1} << n);
  }
  // 10^9 is the largest power of ten in 32 bits, so n = 20 takes two big steps and two single
  // ones.
  void timesPow10(int n) {
    for (; n >= 9; n -= 9) times(1000000000u);
    for (; n > 0; n--) times(10);
  }
};

// The highest limb that differs decides, so the walk starts at the top.
int compare(const Big& a, const Big& b) {
  for (int i = 19; i >= 0; i--)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

// a - b, for a >= b.
Big minus(const Big& a, const Big& b) {
  Big d(0);
  int64_t borrow = 0;
  for (int i = 0; i < 20; i++) {
    // A negative t takes 2^32 from the next limb: 0 - 1 gives t = -1, the limb 0xffffffff and a
    // borrow of 1. With a < b the last borrow would be lost.
    const int64_t t = int64_t{a.w[i]} - b.w[i] - borrow;
    borrow = t < 0;
    d.w[i] = static_cast<uint32_t>(t + (borrow << 32));
  }
  return d;
}

const char* const kSecondNames =
    " is a second line of names (line %ld is the header, and only one may come before the "
    "points)";

}  // namespace

// The order of the tests matters: "1,5;2,5;3" is taken as ';'-separated, so its commas stay inside
// the fields and can be reported as decimal commas.
Separator separatorOf(const char* line, size_t length) {
  if (std::memchr(line, ';', length) != nullptr) return Separator::kSemicolon;
  if (std::memchr(line, ',', length) != nullptr) return Separator::kComma;
  if (std::memchr(line, '\t', length) != nullptr) return Separator::kTab;
  return Separator::kBlanks;
}

const char* separatorWords(Separator s) {
  switch (s) {
    case Separator::kSemicolon:
      return "';'-separated";
    case Separator::kComma:
      return "','-separated";
    case Separator::kTab:
      return "tab-separated";
    default:
      return "blank-separated";
  }
}

// "2,3,4" gives the indices 1, 2, 3. On failure columns may already be partly overwritten.
bool parseColumns(const char* option, const char* text, int columns[3], std::string* fault) {
  const char* p = text;
  for (int k = 0; k < 3; k++) {
    char* end = nullptr;
    // The digit test keeps out the signs and blanks that strtol would take. Without a digit n is
    // 0, and the n < 1 test below then ends the condition before the null end is read.
    const long n = isDigit(*p) ? std::strtol(p, &end, 10) : 0;
    // A number too big for long comes back as LONG_MAX and fails the upper limit. The third number
    // must end the text, so "2,3,4,5" is refused.
    if (n < 1 || n > 65536 || *end != (k < 2 ? ',' : '\0')) {
      *fault = std::string(option) + " takes three column numbers from 1, such as 2,3,4, not '" +
               shortPrintable(text) + "'";
      return false;
    }
    columns[k] = static_cast<int>(n - 1);
    p = end + 1;
  }
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < k; j++)
      if (columns[j] == columns[k]) {
        *fault = std::string(option) + " names column " + std::to_string(columns[k] + 1) + " twice";
        return false;
      }
  return true;
}

// With either group absent there is nothing to clash, so choose has to ask again once it has
// filled in the columns.
bool checkColumnsApart(const TableColumns& given, std::string* fault) {
  if (!given.hasXyz() || !given.hasNormals()) return true;
  for (int c : given.xyz)
    for (int n : given.normals)
      if (c == n) {
        *fault = "--xyz and --normals both name column " + std::to_string(c + 1);
        return false;
      }
  return true;
}

// Whether f, rounded to as many digits as the text has, gives the text's number back. The text is
// taken as mantissa times 10^e and compared with f in exact integers; a false answer makes
// applyToPoints go over to doubles.
bool floatHoldsText(const char* first, const char* last, float f) {
  // Zero and infinity are not judged here: applyToPoints hands those to its range check.
  if (f == 0 || !std::isfinite(f)) return true;
  const char* p = first;
  if (p < last && (*p == '+' || *p == '-')) p++;
  if (p == last || !(isDigit(*p) || *p == '.')) return true;                      // inf, nan
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return true;  // hexadecimal
  uint64_t mantissa = 0;
  int digits = 0;  // significant, from the first nonzero one
  int decimals = 0;
  bool point = false;
  for (; p < last && (isDigit(*p) || (*p == '.' && !point)); p++) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (point) decimals++;
    // Leading zeros are not significant, yet those after the point still count as decimals: 0.0012
    // gives mantissa 12, two digits and four decimals.
    if (digits == 0 && *p == '0') continue;
    // 19 digits fit the 64-bit mantissa, 20 may not. Trailing zeros count as digits too.
    if (++digits > 19) return false;
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  long exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const bool negative = p + 1 < last && p[1] == '-';
    p += (p + 1 < last && (p[1] == '-' || p[1] == '+')) ? 2 : 1;
    // Further digits are skipped once the exponent is this large, so it cannot overflow; the limit
    // on e below settles such texts.
    for (; p < last && isDigit(*p); p++)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  // FLT_DIG: six digits always come back from a normal float.
  if (digits <= 6 && std::fabs(f) >= FLT_MIN) return true;
  const long e = exponent - decimals;
  // Bounds the powers of ten, so that the scaled numbers stay within the limbs of Big.
  if (e > 60 || e < -60) return false;
  // f = m 2^q exactly; held when |2 m 2^q - 2 M 10^e| < 10^e, scaled to
  // integers by 2^max(-q, 0) 10^max(-e, 0).
  int binary = 0;
  const float fraction = std::frexp(std::fabs(f), &binary);
  // A float has at most 24 significant bits and fraction is in [0.5, 1), so m is a whole number
  // and nothing is rounded.
  const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 24));
  const int q = binary - 24;
  Big x(2 * m), y(2 * mantissa), t(1);
  x.timesPow2(q > 0 ? q : 0);
  x.timesPow10(e < 0 ? static_cast<int>(-e) : 0);
  y.timesPow10(e > 0 ? static_cast<int>(e) : 0);
  y.timesPow2(q < 0 ? -q : 0);
  t.timesPow10(e > 0 ? static_cast<int>(e) : 0);
  t.timesPow2(q < 0 ? -q : 0);
  const Big d = compare(x, y) >= 0 ? minus(x, y) : minus(y, x);
  // Exactly half a unit counts as not held. For "16777217" and f = 16777216, x is 33554432, y is
  // 33554434 and t is 1: the difference 2 is not below 1, so the answer is false.
  return compare(d, t) < 0;
}

// Cuts line[start, end) into fields_, where end is the outer end of a field and the value leaves
// out blanks and quotes around it. It returns false with fault_ set for a quote left open or
// followed by text.
bool TableReader::split(const char* line, size_t start, size_t end) {
  fields_.clear();
  fieldsSeen_ = 0;
  const bool blanks = separator_ == Separator::kBlanks;
  const char sep = separator_ == Separator::kSemicolon ? ';'
                   : separator_ == Separator::kComma   ? ','
                   : separator_ == Separator::kTab     ? '\t'
                                                       : ' ';
  // Blanks around a field (tabs too, but for a tab-separated table).
  auto around = [&](char c) { return isBlank(c) && (blanks || c != sep); };
  // In a tab-separated table a tab ends a field and is not trimmed as a blank, so two tabs in a
  // row enclose an empty field.
  auto ends = [&](char c) { return blanks ? isBlank(c) : c == sep; };
  size_t p = start;
  if (blanks)
    while (p < end && isBlank(line[p])) p++;
  for (;;) {
    TableField f{p, p, p, p, false};
    size_t v = p;
    while (v < end && around(line[v])) v++;
    size_t e = v;
    if (v < end && line[v] == '"') {
      // Up to the closing quote; "" inside stands for one.
      size_t q = v + 1;
      // A doubled quote is stepped over but not rewritten: "a""b" gives the value a""b, with both
      // inner quotes.
      for (; q < end; q++) {
        if (line[q] != '"') continue;
        if (q + 1 < end && line[q + 1] == '"') {
          q++;
          continue;
        }
        break;
      }
      if (q >= end) {
        fault_ = ", field " + std::to_string(fieldsSeen_ + 1) + " (" + separatorWords(separator_) +
                 ") opens a quote that the line does not close";
        return false;
      }
      f.quoted = true;
      f.valueBegin = v + 1;
      f.valueEnd = q;
      e = q + 1;
      while (e < end && !ends(line[e]) && around(line[e])) e++;
      if (e < end && !ends(line[e])) {
        fault_ = ", field " + std::to_string(fieldsSeen_ + 1) + " (" + separatorWords(separator_) +
                 ") has text after its closing quote";
        return false;
      }
    } else {
      while (e < end && !ends(line[e])) e++;
      // For a field of nothing but blanks v has reached its end, so the value is empty and both
      // offsets are equal.
      f.valueBegin = v;
      f.valueEnd = e;
      while (f.valueEnd > v && around(line[f.valueEnd - 1])) f.valueEnd--;
    }
    f.end = e;
    // The first kStoredFields are kept, the others counted: a hostile line
    // of 64 MiB of separators costs no more memory than a short one.
    if (fieldsSeen_++ < kStoredFields) fields_.push_back(f);
    // A run of blanks is one separator, and blanks at the end of the line start no new field.
    if (blanks) {
      while (e < end && isBlank(line[e])) e++;
      if (e == end) return true;
      p = e;
    } else {
      if (e == end) return true;
      // After a last separator p equals end, and the next round stores an empty field: "1,2,3,"
      // has four.
      p = e + 1;
    }
  }
}

// Tells a header from a point line; only the stored fields are looked at. The line is changed for
// a moment and restored.
bool TableReader::isNames(char* line) {
  // Fields that start with a letter or '_' (or are empty, as pandas' index
  // column), none of them a number, one at least not empty.
  bool any = false;
  for (const TableField& f : fields_) {
    const std::string name = nameOf(line, f);
    if (name.empty()) continue;
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    // The parser wants a terminated string, so a NUL replaces the byte after the value. For the
    // last field that byte may be line[length], which must therefore be writable.
    const char saved = line[f.valueEnd];
    line[f.valueEnd] = '\0';
    double value;
    const bool number =
        stringParseNthRealData(line + f.valueBegin, 1, "", &value) == STRING_FIELD_OK;
    line[f.valueEnd] = saved;
    // A field may start with a letter and still parse as a number, and then the line is no header.
    if (number) return false;
    any = true;
  }
  return any;
}

// Settles the columns once per input: those given by option come first, then the header's names,
// then the first three fields for x y z. Normals have no default and stay absent.
bool TableReader::choose(char* line, long number, bool header) {
  columns_ = given_;
  const std::string words = separatorWords(separator_);
  if (header) {
    static const char* const kNames[2][2][3] = {
        {{"x", "y", "z"}, {"x", "y", "z"}},
        {{"nx", "ny", "nz"}, {"normal_x", "normal_y", "normal_z"}}};
    for (int group = 0; group < 2; group++) {
      int* const chosen = group == 0 ? columns_.xyz : columns_.normals;
      // A group given by option is not searched for, so even doubled names of that group in the
      // header do no harm.
      if (chosen[0] >= 0) continue;  // given
      int found[3] = {-1, -1, -1};
      for (size_t c = 0; c < fields_.size(); c++) {
        const std::string name = nameOf(line, fields_[c]);
        for (int k = 0; k < 3; k++)
          for (int form = 0; form < 2 - (group == 0); form++)
            if (name == kNames[group][form][k]) {
              if (found[k] >= 0) {
                fault_ = ": the header (" + words + ") names " + name + " twice (columns " +
                         std::to_string(found[k] + 1) + " and " + std::to_string(c + 1) + ")";
                return false;
              }
              found[k] = static_cast<int>(c);
            }
      }
      // All three names or none: "x,y,w" is refused, while a header without any of x y z falls
      // back to the first three columns.
      const int named = (found[0] >= 0) + (found[1] >= 0) + (found[2] >= 0);
      if (named == 3) std::memcpy(chosen, found, sizeof found);
      if (named > 0 && named < 3) {
        const char* option = group == 0 ? "--xyz" : "--normals";
        std::string which;
        for (int k = 0; k < 3; k++)
          if (found[k] < 0) which += std::string(which.empty() ? "" : " or ") + kNames[group][0][k];
        fault_ = ": the header (" + words + ") names some of the " +
                 std::string(group == 0 ? "x y z" : "normal") + " columns, but no " + which +
                 " (give the columns with " + option + ")";
        return false;
      }
    }
  }
  if (!columns_.hasXyz())
    for (int k = 0; k < 3; k++) columns_.xyz[k] = k;
  const size_t count = fieldsSeen_;
  for (int group = 0; group < 2; group++) {
    const int* const chosen = group == 0 ? columns_.xyz : columns_.normals;
    for (int k = 0; k < 3 && chosen[0] >= 0; k++) {
      // Checked against fieldsSeen_, the full count, and not against the number of stored fields.
      if (static_cast<size_t>(chosen[k]) < count) continue;
      const bool given = (group == 0 ? given_.xyz : given_.normals)[0] >= 0;
      fault_ =
          " has " + std::to_string(count) + " field" + (count == 1 ? "" : "s") + " (" + words + ")";
      if (given)
        fault_ += ", and " + std::string(group == 0 ? "--xyz" : "--normals") + " names column " +
                  std::to_string(chosen[k] + 1);
      else
        fault_ += ": a point line holds three numbers \"x y z\" (other columns may follow)";
      fault_ += foreignText(line, std::strlen(line), number == firstNumber_);
      return false;
    }
  }
  // Defaults can clash with an option: --normals 3,4,5 with x y z in columns 1 to 3 share column
  // 3.
  if (!checkColumnsApart(columns_, &fault_)) {
    fault_ = ": " + fault_ + " (the header's names)";
    return false;
  }
  // From here on read refuses a line with any other number of fields.
  fieldCount_ = count;
  for (int k = 0; k < 3; k++) {
    mapped_[k] = columns_.xyz[k];
    mapped_[3 + k] = columns_.hasNormals() ? columns_.normals[k] : 0;
  }
  if (!header) firstLine_ = number;
  return true;
}

// Parses the k-th mapped value, 0 to 2 for x y z and 3 to 5 for the normal, ending it with a NUL
// for the call and then putting the byte back. fault_ is set on failure.
bool TableReader::readNumber(char* line, int k, double* value) {
  const TableField& f = field(k);
  if (f.valueBegin < f.valueEnd) {
    const char saved = line[f.valueEnd];
    line[f.valueEnd] = '\0';
    const int found = stringParseNthRealData(line + f.valueBegin, 1, "", value);
    line[f.valueEnd] = saved;
    if (found == STRING_FIELD_OK) return true;
  }
  fault_ = ", field " + std::to_string(column(k) + 1) + " (" + separatorWords(separator_) + ")";
  if (f.valueBegin == f.valueEnd) {
    fault_ += " is empty (no number between its separators)";
    return false;
  }
  fault_ += " is not a number";
  // A comma can be inside a value where another separator is in use or where the field is quoted.
  if (hasDecimalComma(line + f.valueBegin, f.valueEnd - f.valueBegin))
    fault_ += " ('" + shortPrintable(std::string(line + f.valueBegin, f.valueEnd - f.valueBegin)) +
              "': numbers are read with '.' decimals in every locale: write 1.5, not 1,5)";
  return false;
}

// Blank lines, comments and the header give kKept, and a point leaves its numbers in xyz_ and
// normal_. The tests run in a fixed order, since each relies on the ones before: bytes, line end,
// separator, fields, header, field count, numbers.
TableReader::Kind TableReader::read(char* line, size_t length, long number) {
  fault_.clear();
  // The reader's first line, wherever the input stands (points after a
  // matrix on one stream).
  if (firstNumber_ == 0) firstNumber_ = number;
  const bool first = number == firstNumber_;
  if (std::memchr(line, '\0', length) != nullptr) {
    // Never part of a number or a separator: binary data, not points.
    fault_ = ": a NUL byte, not text" + foreignText(line, length, first);
    return Kind::kBad;
  }
  size_t start = 0;
  // Skipping the mark keeps it out of the first name or number; a '#' right after it still starts
  // a comment.
  if (first && length >= 3 && std::memcmp(line, "\xef\xbb\xbf", 3) == 0) start = 3;
  size_t end = length;
  if (end > start && line[end - 1] == '\r') end--;  // CR LF
  length = end;                                     // a CR of a CR LF is no CR alone
  size_t p = start;
  while (p < end && isBlank(line[p])) p++;
  if (p == end || line[p] == '#') return Kind::kKept;  // blank, or a comment
  // Decided once: a later line with other separators is split by this one and usually fails on its
  // field count.
  if (separator_ == Separator::kUnknown) separator_ = separatorOf(line + start, end - start);
  if (!split(line, start, end)) {
    fault_ += foreignText(line, length, first);
    return Kind::kBad;
  }
  if (!pointSeen_) {
    const bool names = isNames(line);
    // Only one header may come before the points. Once a point has been seen, a line of names is
    // no longer recognised and fails as an ordinary point line.
    if (names && headerLine_ != 0) {
      char text[200];
      std::snprintf(text, sizeof text, kSecondNames, headerLine_);
      fault_ = ": '" + shortPrintable(std::string(line, length)) + "'" + text;
      return Kind::kBad;
    }
    if (names) {
      headerLine_ = number;
      return choose(line, number, true) ? Kind::kKept : Kind::kBad;
    }
    // After a header the columns are already settled, so choose runs here only for an input that
    // starts with a point.
    if (headerLine_ == 0 && !choose(line, number, false)) return Kind::kBad;
    pointSeen_ = true;
  }
  if (fieldsSeen_ != fieldCount_) {
    const size_t count = fieldsSeen_;
    fault_ = " has " + std::to_string(count) + " field" + (count == 1 ? "" : "s") + " (" +
             separatorWords(separator_) + "), but " +
             (headerLine_ != 0 ? "the header, line " + std::to_string(headerLine_)
                               : "the first point, line " + std::to_string(firstLine_)) +
             ", has " + std::to_string(fieldCount_);
    // Looks for '#' among the extra fields alone: "1 2 3 # note" in a table of three columns gets
    // the hint.
    for (size_t c = fieldCount_; c < fields_.size(); c++)
      if (line[fields_[c].valueBegin] == '#') {
        fault_ += " (comments are lines of their own, starting with '#')";
        break;
      }
    // Left out for comma-separated tables, where a digit, a comma and a digit are just two
    // neighbouring fields, as in "1,2,3".
    if (separator_ != Separator::kComma && hasDecimalComma(line + start, end - start))
      fault_ += " (numbers are read with '.' decimals in every locale: write 1.5, not 1,5)";
    fault_ += foreignText(line, length, first);
    return Kind::kBad;
  }
  floatHolds_ = true;
  for (int k = 0; k < mappedCount(); k++) {
    double* const value = k < 3 ? &xyz_[k] : &normal_[k - 3];
    if (!readNumber(line, k, value)) {
      fault_ += foreignText(line, length, first);
      return Kind::kBad;
    }
    // Only x y z decide about doubles, as applyToPoints maps normals as floats in any case. One
    // coordinate that fails settles it for the line, and the rest are not tested.
    if (k < 3 && floatHolds_) {
      const TableField& f = field(k);
      floatHolds_ =
          floatHoldsText(line + f.valueBegin, line + f.valueEnd, matrix3DRealFromDouble(*value));
    }
  }
  return Kind::kPoint;
}
