// stringRealForms.h - the number forms of C99's strtod beyond plain
// decimals (hexadecimal, inf, nan and its payload), read as glibc reads
// them, so that every C runtime reads them alike (msvcrt.dll stops at them,
// musl drops the sign of -nan). Hexadecimal numbers are rounded correctly,
// whatever their length and exponent: where glibc 2.36 is one ulp low (more
// than 53 bits in the double subnormal range), the correctly rounded value.
// Private to the string module (and its tests).
#ifndef STRING_REAL_FORMS_H
#define STRING_REAL_FORMS_H

enum StringRealForm {
  kStringRealDecimal,   // none of these forms: a decimal number, or not a number
  kStringRealRead,      // one of them, read into *value
  kStringRealMalformed  // starts as one of them but is not a number
};

// [first, last) holds the whole field, without blanks, rounded to nearest.
StringRealForm stringRealFromForm(const char* first, const char* last, double* value);

#endif
