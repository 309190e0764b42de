// The matrix3d tool: its subcommands and the helpers they share.
#ifndef MATRIX3D_TOOL_H
#define MATRIX3D_TOOL_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "table_reader.h"

class LineInput;

// printf-style format checks where the compiler has them (GCC, Clang).
#if defined(__GNUC__) || defined(__clang__)
#define M3D_TOOL_PRINTF(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define M3D_TOOL_PRINTF(formatIndex, firstArgument)
#endif

// Exit statuses: 2 for a command line the tool cannot take (an unknown
// command or option, operands missing or too many, an argument that is not
// a number); 1 for every other failure: a bad file, a number the tool or
// the library refuses, a write that fails.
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

// Memory that cannot be had, wherever (operator new's handler, a C library
// call): "matrix3d: out of memory" and status 1, without throwing.
// Standard output keeps what was written: nothing but the whole lines of
// apply's images, since results go out whole once made.
[[noreturn]] void outOfMemory();
// outOfMemory() when errno says that a C library call failed for want of
// memory.
void exitIfOutOfMemory();

// Called before a message goes to standard error, if set (to clear a
// progress line).
extern void (*gBeforeMessage)();
// One line on standard error, "matrix3d: ...", and the status to return.
int fail(int status, const char* format, ...) M3D_TOOL_PRINTF(2, 3);
// The message for operands a command does not take, and kExitUsage.
int wrongArguments(const char* command);
// A refusal of the library's checked forms: "matrix3d: WHAT: MESSAGE" (the
// input or option it is about, if any, then the library's line, printable),
// and kExitFailure.
int libraryRefused(const std::string& what, const char* message);
// A file name or other argument made safe to print, whole: control bytes,
// C1 controls and bidirectional overrides and isolates become '?'.
std::string printable(const char* text);
// Text from an input (a field, a line) as messages show it: printable, and
// cut to its first 40 bytes and "..." if longer.
std::string shortPrintable(const std::string& text);

// The operand that names standard input, and an input as messages name it.
extern const char kStandardInput[];
bool isStandardInput(const char* path);
std::string inputName(const char* path);
// Parses a whole argument as a number, as a field of a file is read (as a
// double, then rounded to float); false if it is not one. Warns if a float
// cannot hold it.
bool parseNumber(const char* text, matrix3DParaTypeReal* value);

// The operands of a command: every argument, an argument after "--" even if
// it starts with '-'. False after reporting an option the command does not
// take (kStandardInput is an operand).
bool operandsOf(const char* command, int argc, char** argv, std::vector<const char*>* operands);

// Reads a matrix file (or standard input), once. Every field is checked,
// so that a bad file is reported with its name, line and field; returns
// false after reporting.
bool loadMatrix(const char* path, Matrix3D m);
// The one FILE operand of a command, read into m: 0, or the status to
// return after reporting.
int loadOperandMatrix(const char* command, int argc, char** argv, Matrix3D m, const char** path);
// A 4x4 matrix row by row is refused where a matrix file is read, unless
// this was called (--as-written): then it reads as the library's matrix
// file reader reads it, with a warning.
void readMatricesAsWritten();
// Reads three lines of three numbers (rows of a 3x3 rotation).
bool loadRotation(const char* path, float rows[3][3]);
// Writes m to standard output in the matrix file format, after whatever
// the output holds already; false after reporting a write error.
bool writeMatrix(Matrix3D m);
// The same in the form a library writer writes from the start of a stream
// (at most 4096 bytes).
bool writeWith(void (*write)(FILE*, Matrix3D), Matrix3D m);

// The options of apply beyond its formats: the columns given (--xyz,
// --normals), the origin of double points (--origin X Y Z), --quiet.
struct ApplyOptions {
  TableColumns columns;
  bool hasOrigin = false;
  double origin[3] = {0, 0, 0};
  bool quiet = false;
};

// Maps the points of a table `in` (table_reader.h) through m and writes
// each line again with the images in place of the numbers (with --fixed,
// the images alone in columns; as float32 with f32Output, x y z alone);
// false after reporting a bad line, a read error or a write error.
bool applyToPoints(LineInput& in, Matrix3D m, bool f32Output, const ApplyOptions& options);
// The same for points read as packed little-endian float32 x y z; false
// also after reporting a partial point at the end.
bool applyToF32Points(LineInput& in, Matrix3D m, bool f32Output);
// Maps count points x y z of `in` through m, in place
// (matrix3DMultiplyPoints); false after reporting a refusal.
bool mapInPlace(const LineInput& in, Matrix3D m, float* xyz, size_t count);
// Images written as "%15.6f " text lines (buffered: flushTextPoints writes
// what is held) or as packed little-endian float32; false after reporting
// a write error.
bool writeTextPoints(const float* xyz, size_t count);
bool flushTextPoints();
bool writeF32Points(const float* xyz, size_t count);

// Standard output, written where it stands: false after reporting the first
// failure (and at once for any call after it).
bool writeOut(const char* bytes, size_t length);
// Flushes standard output; false after reporting a failure (once).
bool flushOut();
// Standard input and output pass bytes unchanged (Windows: binary mode).
void useBinaryStreams();
// Whether standard output is a terminal.
bool outputIsTerminal();

// The transform of the steps --translate X Y Z, --rotate AX AY AZ DEG,
// --quaternion W X Y Z (w first) and --euler SEQ A1 A2 A3, applied in the
// order given, from the identity: 0, or the status to return after reporting.
int buildTransform(const char* command, int argc, char** argv, Matrix3D m);

// Numbers as the tool writes them (matrix3DRealText): right-aligned in 15
// columns, then a space, and a NUL after them; out has room for
// kNumberTextMax bytes. Returns the end (the NUL). Without loss: six
// decimals ("%15.6f ") where they read back as the same float, else the
// fewest more that do; after useFixedOutput (--fixed), six always.
const int kNumberTextMax = MATRIX3D_REAL_TEXT_SIZE;
char* appendNumber(char* out, float x);
// A matrix file of m, from the start of stream, its numbers as appendNumber
// writes them (matrix3DFileWriteExact, or matrix3DFileWrite when fixed).
void formatMatrix(FILE* stream, Matrix3D m);
void useFixedOutput();
bool fixedOutput();

int runImport(int argc, char** argv);
int runExport(int argc, char** argv);
extern const char kImportHelp[];
extern const char kExportHelp[];
int runDemo(int argc, char** argv);
int runDescribe(int argc, char** argv);
extern const char kDescribeHelp[];
int runDraw(int argc, char** argv);
extern const char kDrawHelp[];
int runInterpolate(int argc, char** argv);
int runOrthonormalize(int argc, char** argv);
int runSelftest(int argc, char** argv);
extern const char kIdentityHelp[];

#endif
