/*
 * StringModule.h - line input and number fields of a text line.
 *
 * (Named so as not to collide, on a file system that ignores case, with the
 * standard <string.h> or <strings.h>.)
 */
#ifndef STRING_MODULE_H
#define STRING_MODULE_H

#include <stdio.h>

/* Size of the buffer stringGetFromFile fills, terminator included. */
#define STRING_LINE_CAPACITY 1024

/* The field separators of matrix files and point lines. */
#define STRING_SEPARATORS " \t,"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Reads the next line of fptIn into s (STRING_LINE_CAPACITY bytes) as a
 * NUL-terminated string without its line end (LF or CR LF). A non-empty
 * message is first written to fptOut as a prompt; mode is not used.
 * Returns s, or NULL when the stream holds no further line (a last line
 * without a newline is still a line).
 *
 * A read interrupted by a signal is retried. Any other read error returns
 * NULL, never part of a line: the stream's error indicator is then set and
 * errno says why (the indicator should be clear on entry).
 *
 * A line too long for s is cut: s holds its first STRING_LINE_CAPACITY - 2
 * bytes, then 0x7F, and the rest of the line is skipped, so a long line
 * never reads as two and a field that the cut runs through is never taken
 * for a shorter one. A NUL byte inside a line is stored as 0x7F too, so it
 * neither ends the string early nor passes for part of a number.
 */
extern char* stringGetFromFile(char* s, const char* message, FILE* fptIn, FILE* fptOut, long mode);

/*
 * Returns the number in field n (counted from 1) of s, fields being
 * separated by runs of the characters in separators (leading separators are
 * skipped). The number is read in the C locale, whatever the program's
 * locale, rounded to nearest whatever the rounding mode, and may be
 * surrounded by white space. Beyond double range it is +-inf; "inf" and
 * "nan" are read with their signs.
 * A missing field or one that is not a number as a whole ends the process:
 * one line on standard error naming the field, exit status 1.
 */
extern double stringGetNthRealData(const char* s, long n, const char* separators);

/* What stringParseNthRealData and stringParseRealFields found. */
#define STRING_FIELD_OK 0
#define STRING_FIELD_MISSING 1
#define STRING_FIELD_NOT_A_NUMBER 2

/*
 * The parse of stringGetNthRealData without ending the process: stores the
 * number in *value and returns STRING_FIELD_OK, or returns why not. For
 * callers that must check a line before trusting it.
 */
extern int stringParseNthRealData(const char* s, long n, const char* separators, double* value);

/*
 * Fields 1 to count of s, read in one pass as stringParseNthRealData reads
 * each: stores them in values[0 .. count-1] and returns STRING_FIELD_OK, or
 * returns why the first field that fails does, with its number in
 * *failedField (the values before it are stored). Fields after count are not
 * looked at.
 */
extern int stringParseRealFields(const char* s, long count, const char* separators, double* values,
                                 long* failedField);

#ifdef __cplusplus
}
#endif

#endif /* STRING_MODULE_H */
