// Doubles written without loss, as the tool writes the images of double
// points: the "%15.6f " form where six decimals read back as the same
// double, else the fewest more decimals that do. The digits are the exact
// value rounded to that many decimals, ties to even, made here in integer
// arithmetic (std::to_chars for doubles is missing from some C++
// libraries, emscripten's among them): the same bytes everywhere. Reading
// back is the reader's own parse, as for floats.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fp/default_env.h"
#include "text/real_fixed.h"

namespace {

const int kColumns = 15;
// The most decimals any double needs (the smallest subnormal's shortest
// text has 324; a normal one at most 17 significant digits past 307 zeros).
const int kMaxDecimals = 340;

// An unsigned integer of up to kLimbs 32-bit limbs, least significant
// first: m 10^d for d <= kMaxDecimals (m < 2^53), or m 2^e 10^6 (e <= 971).
class Big {
 public:
  static const int kLimbs = 40;
  explicit Big(uint64_t v) {
    limb_[0] = static_cast<uint32_t>(v);
    limb_[1] = static_cast<uint32_t>(v >> 32);
    size_ = limb_[1] != 0 ? 2 : limb_[0] != 0 ? 1 : 0;
  }
  void multiply(uint32_t v) {
    uint64_t carry = 0;
    for (int i = 0; i < size_; i++) {
      const uint64_t p = static_cast<uint64_t>(limb_[i]) * v + carry;
      limb_[i] = static_cast<uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limb_[size_++] = static_cast<uint32_t>(carry);
  }
  void multiplyByPowerOfTen(int n) {
    for (; n >= 9; n -= 9) multiply(1000000000u);
    uint32_t rest = 1;
    for (; n > 0; n--) rest *= 10;
    multiply(rest);
  }
  void shiftLeft(int bits) {
    const int words = bits / 32, rest = bits % 32;
    if (size_ == 0) return;
    limb_[size_] = 0;
    for (int i = size_; i >= 0; i--) {
      const uint64_t v = (static_cast<uint64_t>(limb_[i]) << rest) |
                         (rest != 0 && i > 0 ? limb_[i - 1] >> (32 - rest) : 0);
      limb_[i + words] = static_cast<uint32_t>(v);
    }
    for (int i = 0; i < words; i++) limb_[i] = 0;
    size_ += words + 1;
    trim();
  }
  // Divided by 2^bits, rounded to nearest, ties to even.
  void shiftRightRounded(int bits) {
    const bool half = bit(bits - 1);
    const bool sticky = anyBelow(bits - 1);
    const int words = bits / 32, rest = bits % 32;
    for (int i = 0; i + words < size_; i++) {
      uint64_t v = limb_[i + words] >> rest;
      if (rest != 0 && i + words + 1 < size_)
        v |= static_cast<uint64_t>(limb_[i + words + 1]) << (32 - rest);
      limb_[i] = static_cast<uint32_t>(v);
    }
    size_ = size_ > words ? size_ - words : 0;
    trim();
    if (half && (sticky || (size_ > 0 && (limb_[0] & 1) != 0))) addOne();
  }
  // The decimal digits, most significant first, ending before `end`;
  // returns their start ("0" for zero).
  char* digitsBackwards(char* end) {
    if (size_ == 0) {
      *--end = '0';
      return end;
    }
    for (;;) {
      uint64_t rest = 0;
      for (int i = size_ - 1; i >= 0; i--) {
        const uint64_t part = rest << 32 | limb_[i];
        limb_[i] = static_cast<uint32_t>(part / 1000000000u);
        rest = part % 1000000000u;
      }
      trim();
      if (size_ == 0) return m3dRealText::digitsBackwards(end, static_cast<uint32_t>(rest));
      end = m3dRealText::nineDigitsBackwards(end, static_cast<uint32_t>(rest));
    }
  }

 private:
  bool bit(int n) const {
    return n >= 0 && n / 32 < size_ && ((limb_[n / 32] >> (n % 32)) & 1) != 0;
  }
  bool anyBelow(int n) const {  // any of bits 0 .. n-1
    for (int i = 0; i < n / 32 && i < size_; i++)
      if (limb_[i] != 0) return true;
    return n % 32 != 0 && n / 32 < size_ && (limb_[n / 32] & ((1u << (n % 32)) - 1)) != 0;
  }
  void addOne() {
    for (int i = 0; i < size_; i++)
      if (++limb_[i] != 0) return;
    limb_[size_++] = 1;
  }
  void trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) size_--;
  }
  uint32_t limb_[kLimbs + 2] = {};
  int size_;
};

// x (finite) with `decimals` decimals: its sign, the digits, the point;
// writes at `out`, returns the end.
char* fixedDigits(char* out, double x, int decimals) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  // |x| = m 2^e exactly.
  const uint64_t m = biased != 0 ? fraction | (uint64_t{1} << 52) : fraction;
  const int e = biased != 0 ? biased - 1075 : -1074;
  Big n(m);
  n.multiplyByPowerOfTen(decimals);
  if (e >= 0)
    n.shiftLeft(e);
  else
    n.shiftRightRounded(-e);
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  char* const end = digits + sizeof digits;
  char* start = n.digitsBackwards(end);
  while (end - start < decimals + 1) *--start = '0';  // at least one digit before the point
  if ((bits >> 63) != 0) *out++ = '-';
  const size_t whole = static_cast<size_t>(end - start - decimals);
  std::memcpy(out, start, whole);
  out += whole;
  *out++ = '.';
  std::memcpy(out, start + whole, static_cast<size_t>(decimals));
  return out + decimals;
}

bool readsBack(const char* first, const char* end, double x) {
  char field[MATRIX3D_DOUBLE_TEXT_SIZE];
  const size_t length = static_cast<size_t>(end - first);
  std::memcpy(field, first, length);
  field[length] = '\0';
  return stringGetNthRealData(field, 1, STRING_SEPARATORS) == x;
}

// Fewer decimals than zeros after the point (and one more) read back as 0:
// no fewer are tried (one less, for log10's rounding at powers of ten).
int fewestPossible(double magnitude) {
  if (magnitude >= 1e-7 || magnitude == 0) return 7;
  const int zeros = static_cast<int>(std::floor(-std::log10(magnitude)));
  return zeros > 7 ? zeros : 7;
}

// Decimals enough for 17 significant digits, which always read back (one
// more, for log10's rounding).
int enough(double magnitude) {
  const int exponent =
      static_cast<int>(std::floor(std::log10(magnitude)));  // x = d.ddd 10^exponent
  const int decimals = 17 - exponent;
  return decimals > 7 ? decimals : 7;
}

// The fewest decimals from 7 up whose text reads back as x (|x| < 2^53,
// x not 0), into digits; returns the text's end. Where x is not a power of
// two the doubles that read as x lie symmetrically about it, so that once
// some decimals read back every larger number does: a binary search. A
// power of two (the interval below it half as wide) is searched upwards.
char* fewestDecimals(char* digits, double x) {
  const double magnitude = std::fabs(x);
  int low = fewestPossible(magnitude);
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool powerOfTwo = (bits & ((uint64_t{1} << 52) - 1)) == 0 && ((bits >> 52) & 0x7ff) > 1;
  char* end = nullptr;
  if (!powerOfTwo) {
    int high = enough(magnitude);
    if (high > kMaxDecimals) high = kMaxDecimals;
    if (high < low) high = low;
    end = fixedDigits(digits, x, high);
    if (readsBack(digits, end, x)) {
      // high reads back; find the fewest from low.
      while (low < high) {
        const int middle = low + (high - low) / 2;
        end = fixedDigits(digits, x, middle);
        if (readsBack(digits, end, x))
          high = middle;
        else
          low = middle + 1;
      }
      return fixedDigits(digits, x, high);
    }
    low = high + 1;
  }
  for (int decimals = low; decimals <= kMaxDecimals; decimals++) {
    end = fixedDigits(digits, x, decimals);
    if (readsBack(digits, end, x)) break;
  }
  return end;
}

}  // namespace

static_assert(MATRIX3D_DOUBLE_TEXT_SIZE > 1 + 2 + kMaxDecimals + 2 + kColumns,
              "a double's text is longer");
// The largest double has 309 digits before its six decimals.
static_assert(MATRIX3D_DOUBLE_TEXT_SIZE > 1 + 309 + 7 + 2, "the largest double's text is longer");

extern "C" size_t matrix3DDoubleText(char* text, double x) {
  if (!std::isfinite(x)) {
    // inf and NaN as the float writer spells them.
    char* end = m3dAppendReal(text, static_cast<float>(x));
    *end = '\0';
    return static_cast<size_t>(end - text);
  }
  // The default environment, not only rounding to nearest: with
  // denormals-are-zero a subnormal would compare equal to the 0 that six
  // decimals read back as, and lose its digits.
  const m3dDefaultFpEnv defaultEnvironment;
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  char* end = fixedDigits(digits, x, 6);
  // From 2^53 up every double is a whole number, which six decimals hold.
  if (std::fabs(x) < 0x1p53 && !readsBack(digits, end, x)) end = fewestDecimals(digits, x);
  const size_t length = static_cast<size_t>(end - digits);
  const size_t pad = length < kColumns ? kColumns - length : 0;
  std::memset(text, ' ', pad);
  std::memcpy(text + pad, digits, length);
  text[pad + length] = ' ';
  text[pad + length + 1] = '\0';
  return pad + length + 1;
}
