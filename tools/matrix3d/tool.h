// The matrix3d tool: its subcommands and the helpers they share.
#ifndef MATRIX3D_TOOL_H
#define MATRIX3D_TOOL_H

#include <cstdio>

#include "Matrix3D.h"

// Exit statuses: 1 for bad files and numbers, 2 for a wrong command line.
const int kExitFailure = 1;
const int kExitUsage = 2;

// A subcommand: runs with the arguments after its name, returns the status.
struct Command {
  const char* name;
  const char* synopsis;  // the usage line, after "matrix3d "
  const char* help;      // what it does, a few lines
  int (*run)(int argc, char** argv);
};
extern const Command kCommands[];
extern const int kCommandCount;

// One line on standard error, "matrix3d: ...", and the status to return.
int fail(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A file name or other argument made safe to print (control bytes as '?').
const char* printable(const char* text);
// Parses a whole argument as a number; false if it is not one.
bool parseNumber(const char* text, matrix3DParaTypeReal* value);

// A parsed number as a float: nearest, beyond the float range +-inf.
matrix3DParaTypeReal toReal(double d);

// Reads a matrix file ("-": standard input). Every field is checked first, so that a bad file is
// reported with its name, line and field; returns false after reporting.
bool loadMatrix(const char* path, Matrix3D m);
// Reads three lines of three numbers (rows of a 3x3 rotation).
bool loadRotation(const char* path, float rows[3][3]);
// The first `lines` lines of `in` (standard input, a pipe) in a temporary
// file, rewound; null if it cannot be made or `in` read.
FILE* copyOfLines(FILE* in, int lines);
// Writes m to standard output in the matrix file format.
void writeMatrix(Matrix3D m);

// Maps every "x y z" line of `in` (named `name` in messages) through m and
// writes the images; false after reporting a bad line.
bool applyToPoints(FILE* in, const char* name, Matrix3D m);

int runDemo(int argc, char** argv);
int runDescribe(int argc, char** argv);
extern const char kDescribeHelp[];

#endif
