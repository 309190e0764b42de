// stringRealNumber.h - the text of one field as a double, in the C locale
// and rounded to nearest. Private to the string module (and its tests).
#ifndef STRING_REAL_NUMBER_H
#define STRING_REAL_NUMBER_H

// [first, last) holds the whole number, without blanks; false if it is not
// one. fast_float reads the decimal forms it takes; hexadecimal numbers, inf
// and nan (with its payload) are read by stringRealFromForm; the rest (a
// leading '+', decimals fast_float leaves) goes to strtod_l.
bool stringRealFromText(const char* first, const char* last, double* value);

// The two paths on their own, so that tests can hold one against the
// other. The fast one returns false for text it does not take whole (always,
// when the module is built without fast_float).
bool stringRealFromTextFast(const char* first, const char* last, double* value);
bool stringRealFromTextC(const char* first, const char* last, double* value);

#endif
